/*
 * Three property dialogs for waveform shapes (contact bounce, clock cycles and drawings), each
 * built from a static template made on first use. Members carry values in and out through
 * Exchange. The bounce and clock OnOK read the fields with UpdateData(true), check them, return on
 * the first failure with its message, and end with kIdOk only once all checks pass. The clock
 * dialog keeps its frequency and period fields derived from each other, guarded by m_updating so
 * that one rewrite does not echo back. The drawing dialog shows controls by drawing kind, and its
 * OnOK only normalises values and always ends.
 */
#include "dialogs/shape_prop_dlgs.h"

#include <algorithm>
#include <cmath>

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/app_services.h"
#include "document/drivers/shape_drivers.h"
#include "document/drivers/waveform_dialogs.h"
#include "document/model/records.h"
#include "document/message_times.h"
#include "platform/number_format.h"
#include "platform/number_readback.h"

namespace {
// Caption ids shared by all three templates; they name static labels only and are reused in each
// dialog.
constexpr int kCaption1 = 2001, kCaption2 = 2002, kCaption3 = 2003, kCaption4 = 2004, kCaption5 = 2005,
              kCaption6 = 2006;

const DialogTemplate& BounceTemplate() {
    using namespace bounce_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kContactBouncePropTemplate;
        d.title = "Contact Bounce Properties";
        d.controls = {
            {kCaption1, ControlKind::kStatic, "Bounce Time"},
            {kBounceTime, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kCaption2, ControlKind::kStatic, "Peaks Numbers"},
            {kPeaks, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kCaption3, ControlKind::kStatic, "Start Jitter"},
            {kStartJitter, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kCaption4, ControlKind::kStatic, "End Jitter"},
            {kEndJitter, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {{"", 0,
                       {{kCaption1, kBounceTime, 0},
                        {kCaption2, kPeaks, 0},
                        {kCaption3, kStartJitter, 0},
                        {kCaption4, kEndJitter, 0}}}};
        return d;
    }();
    return t;
}

const DialogTemplate& CyclesTemplate() {
    using namespace cycles_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kClockCyclesPropTemplate;
        d.title = "Clock Cycles Properties";
        d.controls = {
            {kCaption1, ControlKind::kStatic, "Number of Periods"},
            {kPeriods, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kCaption2, ControlKind::kStatic, "Frequency"},
            {kFrequency, ControlKind::kEdit, "", 0, ButtonRole::kNone, 12},
            {kCaption3, ControlKind::kStatic, "Period"},
            {kPeriod, ControlKind::kEdit, "", 0, ButtonRole::kNone, 12},
            {kUs, ControlKind::kRadio, "KHz / us", kCtlGroupStart},
            {kNs, ControlKind::kRadio, "MHz / ns"},
            {kPs, ControlKind::kRadio, "GHz / ps"},
            {kCaption4, ControlKind::kStatic, "Duty Cycle"},
            {kDuty, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kCaption6, ControlKind::kStatic, "%", kCtlUnitLabel},
            {kCaption5, ControlKind::kStatic, "Rising Jitter"},
            {kRisingJitter, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {2007, ControlKind::kStatic, "Falling Jitter"},
            {kFallingJitter, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // The unit radios sit in a section of their own with no captions, and Duty carries its %
        // label in the third place of its row.
        d.sections = {
            {"", 0, {{kCaption1, kPeriods, 0}, {kCaption2, kFrequency, 0}, {kCaption3, kPeriod, 0}}},
            {"Unit", 0, {{0, kUs, 0}, {0, kNs, 0}, {0, kPs, 0}}},
            {"", 1, {{kCaption4, kDuty, kCaption6}, {kCaption5, kRisingJitter, 0}, {2007, kFallingJitter, 0}}},
        };
        return d;
    }();
    return t;
}

const DialogTemplate& DrawingTemplate() {
    using namespace drawing_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kDrawingPropTemplate;
        d.title = "Drawing Properties";
        d.controls = {
            {kCaption1, ControlKind::kStatic, "Color"},
            {kColour, ControlKind::kColourSwatch, ""},
            {kCaption2, ControlKind::kStatic, "Width"},
            {kWidth, ControlKind::kEdit, "", 0, ButtonRole::kNone, 4},
            {kStyleCaption, ControlKind::kStatic, "Style"},
            {kStyle, ControlKind::kLineStyle, "", kCtlNoneEntry, ButtonRole::kNone, 0, 1},
            {kStartArrow, ControlKind::kCheck, "Start Arrow"},
            {kEndArrow, ControlKind::kCheck, "End Arrow"},
            {kSideFirst, ControlKind::kRadio, "Up", kCtlGroupStart},
            {kSideSecond, ControlKind::kRadio, "Down"},
            {kCaption3, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kEdit, "", kCtlWide, ButtonRole::kNone, 24},
            {kCaption4, ControlKind::kStatic, "Font"},
            {kFont, ControlKind::kButton, "font"},
            {kFontColour, ControlKind::kColourSwatch, ""},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kFilled, ControlKind::kCheck, "Filled"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // Style and arrows both sit in Line; OnInitDialog hides those that do not apply to the
        // drawing kind.
        d.sections = {
            {"Line", 0,
             {{kCaption1, kColour, 0},
              {kCaption2, kWidth, 0},
              {kStyleCaption, kStyle, 0},
              {0, kStartArrow, 0},
              {0, kEndArrow, 0},
              {0, kSideFirst, 0},
              {0, kSideSecond, 0}}},
            {"Label", 1, {{kCaption3, kLabel, 0}, {kCaption4, kFont, kFontColour}}},
            {"", 1, {{0, kHidden, 0}, {0, kFilled, 0}}},
        };
        return d;
    }();
    return t;
}

}  // namespace

// ---- contact bounce ----

CContactBouncePropDlg::CContactBouncePropDlg() : Dialog(BounceTemplate()) {
    Route(bounce_dlg::kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1188); });
}

void CContactBouncePropDlg::Exchange(DataExchange& dx) {
    using namespace bounce_dlg;
    dx.Text(kEndJitter, m_endJitter);
    dx.Text(kStartJitter, m_startJitter);
    dx.Text(kPeaks, m_peaks);
    dx.Text(kBounceTime, m_bounceTime);
}

void CContactBouncePropDlg::OnOK() {
    UpdateData(true);
    // A bounce left as it was shown is the stored one, which these checks do not judge again.
    if (m_ownLength > 0.0 && Unchanged()) {
        EndDialog(kIdOk);
        return;
    }
    // Each check reports its own message, and the first failure leaves the dialog open.
    if (!ValidateNonZeroInt(m_bounceTime, "Time") || !ValidateNonZeroInt(m_peaks, "Number of Peeks") ||
        !ValidateNonNegativeInt(m_startJitter, "Uncertainty") || !ValidateNonNegativeInt(m_endJitter, "Uncertainty"))
        return;
    const long long time = LeadingInt(m_bounceTime.c_str());
    // Both jitters plus one per peak: the time must exceed this sum. With jitters 2 and 3 and 4
    // peaks the least is 9, so a time of 10 passes and 9 is refused.
    const long long least = static_cast<long long>(LeadingInt(m_endJitter.c_str())) + LeadingInt(m_startJitter.c_str()) +
                            LeadingInt(m_peaks.c_str());
    std::int32_t unit = kUnitNs;
    // Finds the unit whose factor equals m_unitFactor, used only to name it in the messages; ns
    // stands when none matches.
    for (std::int32_t u = kUnitPs; u <= kUnitS; ++u)
        if (TimeUnitFemtoseconds(u) == m_unitFactor) unit = u;
    const char* label = TimeUnitLabel(unit);
    // Both refusals name the unit found above beside each number.
    if (time <= least) {
        ShowRefusal("Time Value too small",
                    StringPrintf("A bounce of %lld %s leaves no room for its jitters and its %d peaks: type more than "
                                 "%lld %s.",
                                 time, label, LeadingInt(m_peaks.c_str()), least, label));
        return;
    }
    // A new bounce is cut from the state after the edge; an edited one grows into the state after
    // it, from its own length.
    const double length = m_bounceTime == m_shownBounceTime && m_ownLength > 0.0 ? m_ownLength : time * m_unitFactor;
    // When the time text is as shown, length is the stored m_ownLength rather than the typed
    // number times the unit. Only growth beyond the bounce's own length must fit the next state:
    // with own length 0 and a next state of 50 ns, 49 ns passes and 50 is refused. With no next
    // edge there is no upper limit.
    if (m_nextEdge && length - m_ownLength >= m_nextEdge->duration) {
        ShowRefusal("Time Value too big",
                    StringPrintf("A bounce of %lld %s does not fit the state after the edge, %s long: type less "
                                 "than that.",
                                 time, label, ReadableTime(m_ownLength + m_nextEdge->duration, unit).c_str()));
        return;
    }
    EndDialog(kIdOk);
}

// ---- clock cycles ----

CClockCyclesPropDlg::CClockCyclesPropDlg() : Dialog(CyclesTemplate()) {
    using namespace cycles_dlg;
    // Frequency and period each rewrite the other as they are typed, and the radios change the
    // unit the period is read in.
    Route(kFrequency, Notification::kChanged, [this] { OnFrequencyChange(); });
    Route(kPeriod, Notification::kChanged, [this] { OnPeriodChange(); });
    Route(kUs, Notification::kClicked, [this] { OnUnit(0); });
    Route(kNs, Notification::kClicked, [this] { OnUnit(1); });
    Route(kPs, Notification::kClicked, [this] { OnUnit(2); });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1190); });
}

void CClockCyclesPropDlg::Exchange(DataExchange& dx) {
    using namespace cycles_dlg;
    dx.Text(kDuty, m_duty);
    dx.Text(kFallingJitter, m_fallingJitter);
    dx.Text(kRisingJitter, m_risingJitter);
    dx.Text(kFrequency, m_frequency);
    dx.Text(kPeriod, m_period);
    dx.Text(kPeriods, m_periods);
    // The unit stays in the member: with a ms or s display unit no radio is on, which a radio
    // group cannot read back.
    if (!dx.Saving()) dx.Radio({kUs, kNs, kPs}, m_unitIndex);
}

void CClockCyclesPropDlg::OnInitDialog() {
    // The guard keeps the change handlers idle while the base sets up the fields. After that the
    // frequency is derived once from the period, so the period wins when the two disagree.
    m_updating = 1;
    Dialog::OnInitDialog();
    m_updating = 0;
    OnPeriodChange();
}

void CClockCyclesPropDlg::OnFrequencyChange() {
    // The flag stops OnPeriodChange, if writing the period raises a change, from rewriting the
    // frequency being typed.
    if (m_updating) return;
    m_updating = 1;
    SetText(cycles_dlg::kPeriod, PeriodOfFrequencyText(Text(cycles_dlg::kFrequency),
                                                       ClockCyclesPeriodUnit(m_unitIndex, m_displayUnitFactor)));
    m_updating = 0;
}

void CClockCyclesPropDlg::OnPeriodChange() {
    if (m_updating) return;
    m_updating = 1;
    // The frequency follows the period in the unit m_unitIndex now selects.
    SetText(cycles_dlg::kFrequency, FrequencyOfPeriodText(Text(cycles_dlg::kPeriod),
                                                          ClockCyclesPeriodUnit(m_unitIndex, m_displayUnitFactor)));
    m_updating = 0;
}

void CClockCyclesPropDlg::OnUnit(int unitIndex) {
    // Ignored while fields are being written or when the unit does not change, so clicking the
    // radio already on leaves the text as typed.
    if (m_updating || unitIndex == m_unitIndex) return;
    // The same period in the other unit, as the applier will read it there.
    const double period = LeadingDouble(Text(cycles_dlg::kPeriod).substr(0, 49).c_str()) *
                          ClockCyclesPeriodUnit(m_unitIndex, m_displayUnitFactor);
    // m_unitIndex changes before the rewrite so that OnPeriodChange below derives the frequency in
    // the new unit. At most 49 characters of the period are read.
    m_unitIndex = unitIndex;
    m_updating = 1;
    SetText(cycles_dlg::kPeriod, FormatExactIn(period, ClockCyclesPeriodUnit(unitIndex, m_displayUnitFactor)));
    m_updating = 0;
    OnPeriodChange();
}

// The number checks run before any conversion, so the LeadingDouble and LeadingInt reads below
// work on text that has already passed them.
void CClockCyclesPropDlg::OnOK() {
    UpdateData(true);
    if (!ValidateNonZeroInt(m_periods, "Number of Periods") || !ValidatePositiveNumber(m_frequency, "Frequency") ||
        !ValidatePositiveNumber(m_period, "Period") || !ValidateNonZeroInt(m_duty, "Duty") ||
        !ValidateNonNegativeInt(m_fallingJitter, "Uncertainty") || !ValidateNonNegativeInt(m_risingJitter, "Uncertainty"))
        return;
    // Both limits are in display units, whatever unit the period was typed in.
    const double period =
        LeadingDouble(m_period.c_str()) * ClockCyclesPeriodUnit(m_unitIndex, m_displayUnitFactor) / m_displayUnitFactor;
    // The period in display units must be at least 4; the 1e-9 margin lets a value that converts
    // to 3.9999999999 pass.
    if (period < 4.0 - 1e-9) {
        ShowCheckMessage("Period too small");
        return;
    }
    // The period must be at least the sum of the two jitters: jitters 3 and 2 refuse a period of 4
    // but accept 5.
    if (period < static_cast<double>(LeadingInt(m_fallingJitter.c_str())) + LeadingInt(m_risingJitter.c_str())) {
        ShowCheckMessage("Specified Jitter too big");
        return;
    }
    // A duty above 99 is refused here; 99 passes.
    if (LeadingInt(m_duty.c_str()) > 99) {
        ShowCheckMessage("Duty value cannot be greater than 99%");
        return;
    }
    EndDialog(kIdOk);
}

// ---- drawing ----

CDrawingPropDlg::CDrawingPropDlg() : Dialog(DrawingTemplate()) {
    using namespace drawing_dlg;
    Route(kHelp, Notification::kClicked,
          [this] { App().ShowHelpTopic(m_drawingKind == kDrawBrace ? 1244 : m_drawingKind == kDrawBox ? 1245 : 1243); });
    Route(kColour, Notification::kClicked, [this] { PickButtonColor(*this, kColour); });
    RouteLabelFontAndColour(*this, m_font, kFont, kFontColour);
}

void CDrawingPropDlg::Exchange(DataExchange& dx) {
    using namespace drawing_dlg;
    dx.Check(kEndArrow, m_endArrow);
    dx.Check(kStartArrow, m_startArrow);
    dx.Text(kLabel, m_label);
    dx.Text(kWidth, m_widthText);
    dx.Radio({kSideFirst, kSideSecond}, m_braceSide);
    dx.Check(kHidden, m_hidden);
    dx.Check(kFilled, m_filled);
}

void CDrawingPropDlg::OnInitDialog() {
    using namespace drawing_dlg;
    SetCaption(m_caption);
    SetItems(kStyle, {"0", "1", "2", "3", "4", "5"});
    Dialog::OnInitDialog();
    SetSelection(kStyle, m_style);
    SetColour(kColour, m_colour);
    SetColour(kFontColour, m_fontColour);
    SetText(kFont, FontDescription(m_font));
    // A brace shows the side radios and no style. A box shows the style but neither arrows nor
    // sides. Any other kind is a line, with style and both arrows.
    const bool brace = m_drawingKind == kDrawBrace, line = !brace && m_drawingKind != kDrawBox;
    Show(kStyle, !brace);
    Show(kStyleCaption, !brace);
    Show(kStartArrow, line);
    Show(kEndArrow, line);
    Show(kSideFirst, brace);
    Show(kSideSecond, brace);
    // The side captions follow the orientation: Left and Right for a horizontal drawing, Up and
    // Down otherwise.
    SetText(kSideFirst, m_horizontal ? "Left" : "Up");
    SetText(kSideSecond, m_horizontal ? "Right" : "Down");
}

void CDrawingPropDlg::OnOK() {
    using namespace drawing_dlg;
    UpdateData(true);
    // No style selected stores 0, and the colours are read from the swatches as they stand.
    m_style = std::max(0, Selection(kStyle));
    m_colour = State(kColour).colour;
    m_fontColour = State(kFontColour).colour;
    // A width that is not a number of at least 1 becomes 1; the widest line a drawing takes is 10.
    const int width = IsNumberText(m_widthText) ? LeadingInt(m_widthText.c_str()) : 0;
    // "abc" gives 0 and becomes "1"; "25" becomes "10".
    m_widthText = FormatInt(std::clamp(width, 1, 10));
    EndDialog(kIdOk);
}
