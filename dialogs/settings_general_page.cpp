/*
 * Shows the General settings page: project folder, display checks, labels area, decimals,
 * subscript effects, auto backup and the system unit (mils or millimetres). FillFromRecord turns
 * the copy's values into text fields, converting labels area and subscript offset into the chosen
 * unit. StoreToRecord validates those texts and clamps them back into the record's own units.
 * SwitchUnit converts both fields in place when the unit changes, writes the unit into the copy at
 * once and has the Waveforms page convert its height. The spin arrows step their fields by one
 * within fixed bounds.
 */
#include "dialogs/settings_general_page.h"

#include <algorithm>

#include "dialogs/dialog_checks.h"
#include "dialogs/settings_waveforms_page.h"
#include "document/app_services.h"
#include "platform/number_format.h"

namespace {

using namespace general_page;

// Each use multiplies this by a power of ten first. Times 10 turns SigzoneWidth (hundredths of a
// mm) into mils: 4000 × 10 × 0.03937 ≈ 1575. Times 100 turns SubscriptOffset (tenths of a mm) into
// mils: 5 → 19.7 → 20. Times 1000 turns whole mm into mils: 40 → 1575.
constexpr double kMilsPerHundredthMm = 0.03937007874015748;
// The widest name column the page stores (10 m), far beyond any screen.
constexpr long long kMaxLabelsArea = 1000000;

const DialogTemplate& GeneralTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 385;
        d.title = "General";
        auto edit = [](int id, int width) { return ControlSpec{id, ControlKind::kEdit, "", 0, ButtonRole::kNone, width}; };
        auto spin = [](int id) { return ControlSpec{id, ControlKind::kSpin, ""}; };
        auto label = [](int id, const char* text, int flags = 0) { return ControlSpec{id, ControlKind::kStatic, text, flags}; };
        d.controls = {
            label(2001, "Project Directory"), {kProjectDir, ControlKind::kEdit, "", kCtlWide, ButtonRole::kNone, 28},
            {kBrowse, ControlKind::kButton, "Browse ..."},
            {kShowPalette, ControlKind::kCheck, "Show Palette"}, {kShowCursor, ControlKind::kCheck, "Show Time Cursor"},
            {kShowHidden, ControlKind::kCheck, "Show Hidden"}, {kAutoPan, ControlKind::kCheck, "Auto Pan"},
            {kShowLocked, ControlKind::kCheck, "Show Locked Edges"}, {kShowPrintHF, ControlKind::kCheck, "Show Print H/F"},
            label(2002, "Labels Area"), edit(kLabelsArea, 6), label(kLabelsUnit, "mm", kCtlUnitLabel),
            label(2003, "# Decimals"), edit(kDecimals, 3), spin(kSpinDecimals),
            {kMils, ControlKind::kRadio, "Mils", kCtlGroupStart}, {kMm, ControlKind::kRadio, "Mm"},
            label(2004, "# First Char."), edit(kFirstChars, 3), spin(kSpinFirstChars),
            label(2005, "Percent"), edit(kPercent, 3), spin(kSpinPercent),
            label(2006, "Offset"), edit(kOffset, 4), spin(kSpinOffset), label(kOffsetUnit, "1/10 mm", kCtlUnitLabel),
            {kBackup, ControlKind::kCheck, "Enable"},
            label(2007, "Every"), edit(kInterval, 3), spin(kSpinInterval), label(2008, "min", kCtlUnitLabel),
            label(2009, "Keep"), edit(kRevisions, 3), spin(kSpinRevisions), label(2010, "Revisions", kCtlUnitLabel),
        };
        d.sections = {
            {"", 0, {{2001, kProjectDir, kBrowse}}},
            {"Display", 0, {{kShowPalette, kShowCursor}, {kShowHidden, kAutoPan}, {kShowLocked, kShowPrintHF}}},
            {"", 0, {{2002, kLabelsArea, kLabelsUnit}, {2003, kDecimals, kSpinDecimals}}},
            {"System Units", 0, {{kMils, kMm}}},
            {"Subscript effects", 1,
             {{2004, kFirstChars, kSpinFirstChars}, {2005, kPercent, kSpinPercent}, {2006, kOffset, kSpinOffset, kOffsetUnit}}},
            {"Auto Backup", 1,
             {{kBackup}, {2007, kInterval, kSpinInterval, 2008}, {2009, kRevisions, kSpinRevisions, 2010}}},
        };
        return d;
    }();
    return t;
}

// One spin arrow: its id, the edit field it steps, and the lowest and highest values the arrow can
// reach.
struct SpinBounds {
    int spin, edit, lowest, highest;
};

std::string IntText(long long v) { return FormatInt(v); }

// The integer of a text as the page reads it, bounded to int32.
long long TextInt(const std::string& text) { return LeadingInt(text.c_str()); }

}  // namespace

CGeneralPage::CGeneralPage(CSettingsDlg& owner) : SettingsPage(GeneralTemplate(), owner) {
    Route(kBrowse, Notification::kClicked, [this] { OnBrowseProjectDir(); });
    Route(kBackup, Notification::kClicked, [this] { OnAutoBackup(); });
    Route(kMils, Notification::kClicked, [this] { OnUnitMils(); });
    Route(kMm, Notification::kClicked, [this] { OnUnitMm(); });
    // Both arrows of each spin go to OnVScroll with the spin's id, and down means a step towards
    // lower values.
    for (int spin : {kSpinInterval, kSpinRevisions, kSpinPercent, kSpinOffset, kSpinFirstChars, kSpinDecimals}) {
        Route(spin, Notification::kSpinUp, [this, spin] { OnVScroll(spin, false); });
        Route(spin, Notification::kSpinDown, [this, spin] { OnVScroll(spin, true); });
    }
}

void CGeneralPage::Exchange(DataExchange& dx) {
    dx.Text(kProjectDir, m_projectDir);
    dx.Check(kShowPalette, m_showPalette);
    dx.Check(kShowCursor, m_showCursor);
    dx.Check(kAutoPan, m_autoPan);
    dx.Check(kShowHidden, m_showHidden);
    dx.Check(kShowLocked, m_showLocked);
    dx.Text(kInterval, m_interval);
    dx.Check(kBackup, m_backup);
    dx.Text(kRevisions, m_revisions);
    dx.Text(kDecimals, m_decimals);
    dx.Text(kOffset, m_offset);
    dx.Text(kPercent, m_percent);
    dx.Text(kFirstChars, m_firstChars);
    dx.Radio({kMils, kMm}, m_unitChoice);
    dx.Text(kLabelsArea, m_labelsArea);
    dx.Check(kShowPrintHF, m_showPrintHF);
}

void CGeneralPage::FillFromRecord() {
    const SettingsRecord& s = Settings();
    // m_unitChoice is the index in the kMils, kMm radio group, so 0 is mils; any SystemUnit other
    // than 1 shows millimetres.
    const bool mils = s.SystemUnit == 1;
    m_unitChoice = mils ? 0 : 1;
    m_projectDir = s.DesignPath;
    m_showPalette = s.ShowPalette;
    m_showCursor = s.ShowCursor;
    m_autoPan = s.Autopan;
    m_showHidden = s.ShowHidden;
    m_showLocked = s.ShowLockedEdge;
    m_showPrintHF = s.ShowPrintHeadersFooters;
    m_backup = s.DoAutoBackup;
    m_interval = IntText(s.AutoBackupInterval);
    m_revisions = IntText(s.AutoBackupRevision);
    m_firstChars = IntText(s.SubscriptNumberOfFirstChar);
    m_percent = IntText(s.SubscriptPercent);
    m_decimals = IntText(s.NumberOfDecimals);
    // The offset is kept in tenths of a mm. In mils, 5 becomes 19.685 and is shown rounded to 20;
    // in mm it is shown as is.
    m_offset = IntText(mils ? RoundToInt(s.SubscriptOffset * 100 * kMilsPerHundredthMm) : s.SubscriptOffset);
    // SigzoneWidth is kept in hundredths of a mm, so 4000 shows as 1575 mils or 40 mm. The integer
    // division drops any remainder, so 4050 also shows as 40 mm.
    m_labelsArea = IntText(mils ? RoundToInt(s.SigzoneWidth * 10 * kMilsPerHundredthMm) : s.SigzoneWidth / 100);
    // This needs m_backup, set just above, to enable or grey the backup fields.
    EnableBackupFields();
    SetText(kOffsetUnit, mils ? "mils" : "1/10 mm");
    SetText(kLabelsUnit, mils ? "mils" : "mm");
    UpdateData(false);
}

bool CGeneralPage::StoreToRecord() {
    UpdateData(true);
    // The backup fields are checked only while backup is on, so a disabled field cannot block
    // leaving the page.
    if (m_backup && !ValidateNonZeroInt(m_interval, "Auto Backup Interval")) return false;
    if (m_backup && !ValidateNonZeroInt(m_revisions, "Auto Backup revision")) return false;
    if (!ValidateNonNegativeInt(m_decimals, "Number of decimals")) return false;
    if (!ValidateNonNegativeInt(m_firstChars, "Subscript first character")) return false;
    if (!ValidateNonZeroInt(m_percent, "Subscript percent")) return false;
    if (!ValidateNonZeroInt(m_labelsArea, "Label Area")) return false;
    const bool mils = m_unitChoice == 0;
    const long long area = TextInt(m_labelsArea);
    // The smallest width is compared in mils whatever the unit: 40 mm gives 40 × 1000 × 0.03937 =
    // 1574.8, which rounds to 1575 and passes.
    const long long areaMils = mils ? area : RoundToInt(area * 1000 * kMilsPerHundredthMm);
    if (areaMils < 1575) {
        // The same smallest width (40 mm) that loading the settings accepts.
        ShowCheckMessage("Label Area too small (must be at least 1575 mils or 40mm)");
        return false;
    }
    SettingsRecord& s = Settings();
    // The width is stored in hundredths of a mm and capped at kMaxLabelsArea: 40 mm gives 4000,
    // and 1600 mils gives 1600 × 2.54 = 4064.
    s.SigzoneWidth = static_cast<std::int32_t>(std::min(mils ? static_cast<long long>(RoundToInt(area * 2.54)) : area * 100, kMaxLabelsArea));
    // While backup is off these two are stored unchecked; a text without digits gives 0.
    s.AutoBackupInterval = static_cast<std::int32_t>(std::clamp(TextInt(m_interval), 0LL, 60LL));
    s.AutoBackupRevision = static_cast<std::int32_t>(std::clamp(TextInt(m_revisions), 0LL, 6LL));
    // Only upper bounds are applied to these three, and the lower side rests on the Validate calls
    // above.
    s.NumberOfDecimals = static_cast<std::int32_t>(std::min(TextInt(m_decimals), 6LL));
    s.SubscriptNumberOfFirstChar = static_cast<std::int32_t>(std::min(TextInt(m_firstChars), 50LL));
    s.SubscriptPercent = static_cast<std::int32_t>(std::min(TextInt(m_percent), 100LL));
    const long long offset = TextInt(m_offset);
    // A mils offset is turned back into tenths of a mm before the clamp. For example, 20 mils
    // gives 5.08, which rounds to 5, and 40 mils gives 10.16, which becomes 10; anything beyond
    // ±10 is cut to the limit.
    s.SubscriptOffset = static_cast<std::int32_t>(std::clamp(mils ? static_cast<long long>(RoundToInt(offset * 0.254)) : offset, -10LL, 10LL));
    s.DesignPath = m_projectDir;
    s.ShowCursor = m_showCursor;
    s.ShowPalette = m_showPalette;
    s.ShowHidden = m_showHidden;
    s.ShowPrintHeadersFooters = m_showPrintHF;
    s.Autopan = m_autoPan;
    s.ShowLockedEdge = m_showLocked;
    s.DoAutoBackup = m_backup;
    // The unit is taken from the radio choice, and SwitchUnit may already have written the same
    // value into the copy.
    s.SystemUnit = mils ? 1 : 0;
    return true;
}

void CGeneralPage::SwitchUnit(int systemUnit) {
    // A click on the unit already chosen converts nothing (it would convert the fields twice).
    if (Settings().SystemUnit == systemUnit) return;
    // The copy is updated at once, before any store, so a second switch to the same unit finds it
    // set and returns early.
    Settings().SystemUnit = systemUnit;
    const bool toMils = systemUnit == 1;
    SetText(kOffsetUnit, toMils ? "mils" : "1/10 mm");
    // At most the first 14 characters are parsed, and the field is read as it stands, unstored.
    // For example, 5 tenths of a mm becomes 19.685 and shows as 20 mils, and 20 mils back gives
    // 5.08, shown as 5.
    const double offset = LeadingDouble(Text(kOffset).substr(0, 14).c_str());
    SetText(kOffset, IntText(RoundToInt(offset * (toMils ? 3.937007874015748 : 0.254))));
    // The labels area and the Waveforms page height are converted in the same step, so every field
    // with a unit follows the new one.
    ConvertLabelsArea(toMils);
    m_owner.PageAs<CWaveformsPage>(settings_dlg::kWaveforms).ConvertHeight();
}

void CGeneralPage::ConvertLabelsArea(bool toMils) {
    const double area = LeadingDouble(Text(kLabelsArea).substr(0, 14).c_str());
    SetText(kLabelsArea, IntText(RoundToInt(area * (toMils ? 39.37007874015748 : 0.0254))));
    SetText(kLabelsUnit, toMils ? "mils" : "mm");
}

void CGeneralPage::OnVScroll(int spinId, bool down) {
    // The bounds depend on the unit now in the copy: the offset range is ±197 in mils and ±50 in
    // tenths of a mm.
    const bool mils = Settings().SystemUnit == 1;
    const SpinBounds bounds[] = {
        {kSpinInterval, kInterval, 1, 60},       {kSpinRevisions, kRevisions, 1, 6},
        {kSpinFirstChars, kFirstChars, 1, 50},   {kSpinOffset, kOffset, mils ? -197 : -50, mils ? 197 : 50},
        {kSpinPercent, kPercent, 1, 100},        {kSpinDecimals, kDecimals, 0, 6},
    };
    for (const SpinBounds& b : bounds) {
        if (b.spin != spinId) continue;
        // Steps from the field's current text, whatever it holds. For example, an interval of 70
        // goes up to 60 but down to 69. An id that matches no row leaves every field unchanged.
        const long long value = TextInt(Text(b.edit).substr(0, 14));
        const long long next = down ? std::max(value - 1, static_cast<long long>(b.lowest))
                                    : std::min(value + 1, static_cast<long long>(b.highest));
        SetText(b.edit, IntText(next));
        return;
    }
}

void CGeneralPage::OnBrowseProjectDir() {
    // Starts from the stored folder, not from what the field shows.
    std::string path = Settings().DesignPath;
    // The path is written into the copy and the field whatever AskFolder returns, before any
    // store. StoreToRecord later takes the field's text.
    App().AskFolder(path, "Select Folder");
    Settings().DesignPath = path;
    SetText(kProjectDir, path);
}

void CGeneralPage::OnAutoBackup() {
    // Reads the controls first, so m_backup holds the check's new state before the fields are
    // enabled or greyed.
    UpdateData(true);
    EnableBackupFields();
}

void CGeneralPage::EnableBackupFields() {
    // The arrows go with their fields: they would change a value that is not in use.
    for (int id : {kInterval, kSpinInterval, kRevisions, kSpinRevisions}) Enable(id, m_backup != 0);
}
