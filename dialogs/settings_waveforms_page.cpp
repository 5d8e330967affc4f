/*
 * Builds the Waveforms page of the Settings dialog and moves its values between the settings
 * record and the fields. The record keeps the end of diagram in femtoseconds and the row height in
 * hundredths of a millimetre. FillFromRecord shows them in the chosen time unit and in mm or mils
 * according to SystemUnit; StoreToRecord checks the three number fields, converts back and clamps.
 * ConvertHeight rewrites the height field when the General page switches units, while the unit
 * list only relabels End of Diagram.
 */
#include "dialogs/settings_waveforms_page.h"

#include <algorithm>

#include "dialogs/dialog_checks.h"
#include "dialogs/line_style_items.h"
#include "platform/number_format.h"

namespace {

using namespace waveforms_page;

// Femtoseconds in one of each unit, indexed like kUnitLabels and the Unit list: from 1e3 for ps up
// to 1e15 for s.
constexpr double kUnitFemtoseconds[] = {1e3, 1e6, 1e9, 1e12, 1e15};
const char* const kUnitLabels[] = {"ps", "ns", "us", "ms", "s"};
// Mils in one thousandth of a millimetre; the code multiplies hundredths by 10, or millimetres by
// 1000, before applying it.
constexpr double kMilsPerHundredthMm = 0.03937007874015748;
constexpr long long kMaxLength = 1000000;  // 10 m: the most a length setting holds

// Keeps any stored or selected unit a valid index into the two arrays above.
int UnitIndex(int unit) { return std::clamp(unit, 0, 4); }

const DialogTemplate& WaveformsTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 387;
        d.title = "Waveforms";
        auto label = [](int id, const char* text, int flags = 0) { return ControlSpec{id, ControlKind::kStatic, text, flags}; };
        auto edit = [](int id, int width) { return ControlSpec{id, ControlKind::kEdit, "", 0, ButtonRole::kNone, width}; };
        ControlSpec gridStyle{kGridStyle, ControlKind::kLineStyle, "", kCtlNoneEntry};
        gridStyle.lineMode = static_cast<int>(LineStyleMode::kDashStyles);
        ControlSpec invalid{kInvalidStyle, ControlKind::kLineStyle, ""};
        invalid.lineMode = static_cast<int>(LineStyleMode::kHatches);
        ControlSpec uncertainty{kUncertaintyStyle, ControlKind::kLineStyle, ""};
        uncertainty.lineMode = static_cast<int>(LineStyleMode::kHatches);
        d.controls = {
            label(2001, "Unit"), {kUnit, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            label(2002, "End of Diagram"), edit(kEnd, 10), label(kEndUnit, "ns", kCtlUnitLabel),
            label(2003, "Height Display"), edit(kHeight, 6), label(kHeightUnit, "mm", kCtlUnitLabel),
            {kSloped, ControlKind::kCheck, "Sloped"},
            label(2004, "Break Style"), {kBreakStyle, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            label(2005, "Grid Style"), gridStyle,
            label(2006, "Width"), edit(kGridWidth, 4),
            label(2007, "Invalid Style"), invalid, {kInvalidColour, ControlKind::kColourSwatch, ""},
            label(2008, "Uncertainty Style"), uncertainty, {kUncertaintyColour, ControlKind::kColourSwatch, ""},
        };
        d.sections = {
            {"", 0, {{2001, kUnit}, {2002, kEnd, kEndUnit}, {2003, kHeight, kHeightUnit}, {0, kSloped}, {2004, kBreakStyle}}},
            {"Grid", 1, {{2005, kGridStyle}, {2006, kGridWidth}}},
            {"States", 1, {{2007, kInvalidStyle, kInvalidColour}, {2008, kUncertaintyStyle, kUncertaintyColour}}},
        };
        return d;
    }();
    return t;
}

}  // namespace

CWaveformsPage::CWaveformsPage(CSettingsDlg& owner) : SettingsPage(WaveformsTemplate(), owner) {
    Route(kUnit, Notification::kSelChange, [this] { OnSelchangeUnit(); });
    Route(kInvalidColour, Notification::kClicked, [this] { PickButtonColor(*this, kInvalidColour); });
    Route(kUncertaintyColour, Notification::kClicked, [this] { PickButtonColor(*this, kUncertaintyColour); });
}

void CWaveformsPage::Exchange(DataExchange& dx) {
    dx.Text(kEnd, m_endText);
    dx.Text(kHeight, m_heightText);
    dx.Text(kGridWidth, m_widthText);
    dx.ListIndex(kBreakStyle, m_breakStyle);
    dx.Check(kSloped, m_sloped);
    dx.ListIndex(kUnit, m_unit);
}

void CWaveformsPage::FillFromRecord() {
    const SettingsRecord& s = Settings();
    SetColour(kInvalidColour, s.InvalidColor);
    SetColour(kUncertaintyColour, s.UncertaintyColor);
    // Filled again after Factory Setting or Import: the lists are replaced, never appended to.
    SetItems(kInvalidStyle, {"0", "1", "2", "3"});
    SetItems(kUncertaintyStyle, {"0", "1", "2", "3"});
    SetItems(kGridStyle, {"0", "1", "2", "3", "4", "5"});
    SetItems(kBreakStyle, {"Curved", "Wave", "Dotted"});
    SetItems(kUnit, {"P Sec", "N Sec", "U Sec", "M Sec", "Sec"});
    SetSelection(kInvalidStyle, s.UndefStateHatch);
    SetSelection(kUncertaintyStyle, s.UncertaintyHatch);
    SetSelection(kGridStyle, s.GridType);
    m_breakStyle = s.BreakStyle;
    m_unit = UnitIndex(s.DocumentUnit);
    const bool mils = s.SystemUnit == 1;
    // A height of 700 (7 mm) shows as "7" in mm, or in mils as 700 × 10 × 0.03937 = 275.6, rounded
    // to 276. The mm path drops any fraction of a millimetre.
    m_heightText = FormatInt(mils ? RoundToInt(s.Height * 10 * kMilsPerHundredthMm) : s.Height / 100);
    // An end of 5e9 femtoseconds with unit 2 (us) shows as "5", with no decimals.
    m_endText = FormatFixed(s.EndDiagram / kUnitFemtoseconds[m_unit], 0);
    m_widthText = FormatInt(s.GridWidth);
    SetText(kEndUnit, kUnitLabels[m_unit]);
    SetText(kHeightUnit, mils ? "mils" : "mm");
    m_sloped = s.SlopedEdge;
    UpdateData(false);
}

void CWaveformsPage::OnSelchangeUnit() {
    const int unit = Selection(kUnit);
    // The number in the field is kept, so switching from ns to us with "100" typed stores 100 us.
    if (unit >= 0 && unit <= 4) SetText(kEndUnit, kUnitLabels[unit]);
}

void CWaveformsPage::ConvertHeight() {
    // The target is the unit SystemUnit already holds, so this must run after that field changes.
    // At most 14 characters of the field are read.
    const bool toMils = Settings().SystemUnit == 1;
    const double height = LeadingDouble(Text(kHeight).substr(0, 14).c_str());
    // 7 mm becomes 7 × 39.37 = 275.6, shown as 276 mils; 276 mils back is 276 × 0.0254 = 7.01,
    // shown as 7 mm.
    SetText(kHeight, FormatInt(RoundToInt(height * (toMils ? 39.37007874015748 : 0.0254))));
    SetText(kHeightUnit, toMils ? "mils" : "mm");
}

bool CWaveformsPage::StoreToRecord() {
    UpdateData(true);
    // The checks run in this order, and the first failure returns false before anything is stored.
    if (!ValidateNonZeroInt(m_widthText, "Width")) return false;
    if (!ValidateNonZeroInt(m_endText, "End of Diagram")) return false;
    if (!ValidateNonZeroInt(m_heightText, "Height")) return false;
    SettingsRecord& s = Settings();
    const bool mils = s.SystemUnit == 1;
    const long long height = LeadingInt(m_heightText.c_str());
    // The comparison is in mils whatever the unit: 7 mm is 7000 × 0.03937 = 275.6, rounded to 276,
    // and passes, while 6 mm gives 236 and is refused.
    const long long heightMils = mils ? height : RoundToInt(height * 1000 * kMilsPerHundredthMm);
    if (heightMils < 276) {
        ShowCheckMessage("Height too small (must be greater than 276 mils or 7mm)");
        return false;
    }
    if (!CheckHeightNotTooBig(heightMils)) return false;
    const int unit = UnitIndex(m_unit);
    s.DocumentUnit = unit;
    s.BreakStyle = std::clamp(m_breakStyle, 0, 2);
    // "250" with ns stores 250 × 1e6 = 2.5e8 femtoseconds.
    s.EndDiagram = LeadingDouble(m_endText.c_str()) * kUnitFemtoseconds[unit];
    // Stored in hundredths of a millimetre: 7 mm is 700, and 276 mils is 276 × 2.54 = 701.04,
    // rounded to 701. Both are capped at kMaxLength.
    s.Height = static_cast<std::int32_t>(std::min(mils ? static_cast<long long>(RoundToInt(height * 2.54)) : height * 100, kMaxLength));
    s.GridWidth = static_cast<std::int32_t>(std::min(static_cast<long long>(LeadingInt(m_widthText.c_str())), kMaxLength));
    // A style list with no selection (-1) stores 0.
    s.GridType = std::max(Selection(kGridStyle), 0);
    s.UncertaintyHatch = std::max(Selection(kUncertaintyStyle), 0);
    s.UndefStateHatch = std::max(Selection(kInvalidStyle), 0);
    s.SlopedEdge = m_sloped;
    s.UncertaintyColor = State(kUncertaintyColour).colour;
    s.InvalidColor = State(kInvalidColour).colour;
    return true;
}
