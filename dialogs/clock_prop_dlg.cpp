/*
 * Runs the Clock Properties dialog and the Derived Clock Properties dialog it opens. Frequency and
 * period are kept in step: editing one rewrites the other, and the unit radios rescale the period
 * into the chosen pair. Around each programmatic write, m_updating makes the other handlers return
 * at once. OnInitDialog records the opening text of the timing and name fields, so ValidateFields
 * skips the checks for any value left as it was. The Derived button runs the second dialog modally
 * and takes its source and factor; ShowDerivedTiming then shows the source's timing and locks it.
 * OK and Apply both run ValidateFields, whose last step is m_timingRefusal.
 */
#include "dialogs/clock_prop_dlg.h"

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/grid_prop_dlg.h"
#include "document/app_services.h"
#include "document/diagram_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/edge_uncertainty.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/diagram_content.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "platform/number_readback.h"

namespace {
using namespace clock_dlg;
// Ids for captions and unit labels, used only in this template; the unit labels are rewritten in
// OnInitDialog.
constexpr int kNameCaption = 2001, kHeightCaption = 2002, kFrequencyCaption = 2003, kPeriodCaption = 2004,
              kDutyCaption = 2005, kDutyUnit = 2006, kOffsetCaption = 2007, kOffsetUnit = 2008,
              kRisingCaption = 2009, kRisingUnit = 2010, kFallingCaption = 2011, kFallingUnit = 2012,
              kLabelCaption = 2013, kDashedCaption = 2014, kArrowCaption = 2015;

const DialogTemplate& ClockTemplate() {
    // Built on the first call and shared by every Clock Properties dialog after it.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kClockPropTemplate;
        d.title = "Clock Properties";
        // kLabelEdit starts disabled; OnInitDialog and OnLabelTypeChanged enable it only for label
        // types that take text.
        d.controls = {
            {kNameCaption, ControlKind::kStatic, "Name"},
            {kName, ControlKind::kEdit, "", kCtlWide, ButtonRole::kNone, 16},
            {kHeightCaption, ControlKind::kStatic, "Height Display"},
            {kHeight, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kHeightUnit, ControlKind::kStatic, "mm"},
            {kHide, ControlKind::kCheck, "Hide"},
            {kSloped, ControlKind::kCheck, "Sloped Edges"},
            {kActiveLow, ControlKind::kCheck, "Active Low"},
            {kInverted, ControlKind::kCheck, "Inverted"},
            {kKHz, ControlKind::kRadio, "KHz / us", kCtlGroupStart},
            {kMHz, ControlKind::kRadio, "MHz / ns"},
            {kGHz, ControlKind::kRadio, "GHz / ps"},
            {kFrequencyCaption, ControlKind::kStatic, "Frequency"},
            {kFrequency, ControlKind::kEdit, "", 0, ButtonRole::kNone, 12},
            {kPeriodCaption, ControlKind::kStatic, "Period"},
            {kPeriod, ControlKind::kEdit, "", 0, ButtonRole::kNone, 12},
            {kDutyCaption, ControlKind::kStatic, "Duty Cycle"},
            {kDuty, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kDutyUnit, ControlKind::kStatic, "%"},
            {kOffsetCaption, ControlKind::kStatic, "Offset"},
            {kOffset, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kOffsetUnit, ControlKind::kStatic, "ns"},
            {kRisingCaption, ControlKind::kStatic, "Rising Jitter"},
            {kRisingJitter, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kRisingUnit, ControlKind::kStatic, "ns"},
            {kFallingCaption, ControlKind::kStatic, "Falling Jitter"},
            {kFallingJitter, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kFallingUnit, ControlKind::kStatic, "ns"},
            {kDerived, ControlKind::kButton, "Derived ..."},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 18},
            {kTextCaption, ControlKind::kStatic, "Text/Value"},
            {kLabelEdit, ControlKind::kEdit, "", kCtlDisabled, ButtonRole::kNone, 12},
            {kDashedCaption, ControlKind::kStatic, "Dashed"},
            {kDashedNo, ControlKind::kRadio, "No", kCtlGroupStart},
            {kDashedYes, ControlKind::kRadio, "Yes"},
            {kDashedInitialize, ControlKind::kCheck, "Initialize"},
            {kArrowCaption, ControlKind::kStatic, "Arrow Head"},
            {kArrowFalling, ControlKind::kCheck, "Falling"},
            {kArrowRising, ControlKind::kCheck, "Rising"},
            {kArrowInitialize, ControlKind::kCheck, "Initialize"},
            {kGrid, ControlKind::kCheck, "Grid"},
            {kGridButton, ControlKind::kButton, "Grid ..."},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"", 0, {{kNameCaption, kName}, {kHeightCaption, kHeight, kHeightUnit}}},
            {"Timing", 0,
             {{kKHz, kMHz, kGHz},
              {kFrequencyCaption, kFrequency},
              {kPeriodCaption, kPeriod},
              {kDutyCaption, kDuty, kDutyUnit},
              {kOffsetCaption, kOffset, kOffsetUnit},
              {kRisingCaption, kRisingJitter, kRisingUnit},
              {kFallingCaption, kFallingJitter, kFallingUnit},
              {0, kDerived}}},
            {"Options", 1, {{kHide, kSloped}, {kActiveLow, kInverted}}},
            {"Label", 1, {{kLabelCaption, kLabel}, {kTextCaption, kLabelEdit}}},
            {"Look", 1,
             {{kDashedCaption, kDashedNo, kDashedYes, kDashedInitialize},
              {kArrowCaption, kArrowFalling, kArrowRising, kArrowInitialize}}},
            {"", 1, {{kGrid, kGridButton}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

CClockPropDlg::CClockPropDlg() : Dialog(ClockTemplate()) {
    // Apply validates and applies, but leaves the dialog open.
    Route(kApply, Notification::kClicked, [this] {
        if (ValidateFields()) ApplyChanges();
    });
    // Frequency and period each rewrite the other when edited. m_updating, set around every
    // programmatic SetText, stops the rewrite from bouncing back.
    Route(kFrequency, Notification::kChanged, [this] { OnFrequencyChanged(); });
    Route(kPeriod, Notification::kChanged, [this] { OnPeriodChanged(); });
    // The index is the radio's place in its group: 0 KHz/us, 1 MHz/ns, 2 GHz/ps, the same order as
    // PairUnitFemtoseconds and Exchange use.
    Route(kKHz, Notification::kClicked, [this] { OnUnit(0); });
    Route(kMHz, Notification::kClicked, [this] { OnUnit(1); });
    Route(kGHz, Notification::kClicked, [this] { OnUnit(2); });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1034); });
    Route(kLabel, Notification::kSelChange, [this] { OnLabelTypeChanged(); });
    // The grid dialog needs the document, so without one the button does nothing.
    Route(kGridButton, Notification::kClicked, [this] {
        if (m_document) OpenGridPropDlg(*m_document, m_waveform, m_gridBlock, false);
    });
    // UpdateData(true) reads all controls to get m_grid; the unit radios are left out of that read
    // (see Exchange).
    Route(kGrid, Notification::kClicked, [this] {
        UpdateData(true);
        Enable(kGridButton, m_grid != 0);
    });
    Route(kDerived, Notification::kClicked, [this] { OnDerivedButton(); });
    Route(kInverted, Notification::kClicked, [this] { OnInvertedClick(); });
    Route(kDashedInitialize, Notification::kClicked,
          [this] { EnableAll(*this, {kDashedNo, kDashedYes}, IsChecked(kDashedInitialize)); });
    // Only this checkbox is read, straight into m_arrowInitialize, rather than through a whole
    // UpdateData.
    Route(kArrowInitialize, Notification::kClicked, [this] {
        m_arrowInitialize = IsChecked(kArrowInitialize) ? 1 : 0;
        EnableAll(*this, {kArrowFalling, kArrowRising}, m_arrowInitialize != 0);
    });
}

// With dx.Saving() true the controls are read into the fields; with it false the fields are
// written to the controls.
void CClockPropDlg::Exchange(DataExchange& dx) {
    dx.Text(kDuty, m_duty);
    dx.Text(kFallingJitter, m_fallingJitter);
    dx.Text(kRisingJitter, m_risingJitter);
    dx.Text(kFrequency, m_frequency);
    dx.Check(kHide, m_hidden);
    dx.Text(kHeight, m_heightText);
    dx.Text(kName, m_name);
    dx.Text(kOffset, m_offset);
    dx.Text(kPeriod, m_period);
    // The unit pair is kept by the radios' handlers, never read back from the group.
    if (!dx.Saving()) dx.Radio({kKHz, kMHz, kGHz}, m_unitIndex);
    dx.Check(kSloped, m_sloped);
    dx.Check(kActiveLow, m_activeLow);
    dx.ListIndex(kLabel, m_labelIndex);
    dx.Text(kLabelEdit, m_labelText);
    dx.Check(kGrid, m_grid);
    dx.Check(kInverted, m_inverted);
    dx.Radio({kDashedNo, kDashedYes}, m_dashedIndex);
    dx.Check(kDashedInitialize, m_dashedInitialize);
    dx.Check(kArrowFalling, m_arrowFalling);
    dx.Check(kArrowRising, m_arrowRising);
    dx.Check(kArrowInitialize, m_arrowInitialize);
}

void CClockPropDlg::OnInitDialog() {
    // The label list is filled before the base call, so it already holds its items when Exchange
    // selects m_labelIndex.
    FillLabelCombo(*this, kLabel, m_labelTypes, m_labelIndex);
    Dialog::OnInitDialog();
    // The frequency shows 1000 / period, as the period's own change would have written it.
    ShowFrequencyOfPeriod();
    // Only text and increment labels take typed text, so every other label type leaves the field
    // disabled.
    int code = m_labelTypes.LabelTypeAt(m_labelIndex);
    Enable(kLabelEdit, code == kLabelText || code == kLabelIncrement);
    SetValueLabelCaption(*this, kTextCaption, code);
    SetText(kHeightUnit, GetUnitLabel());
    // Offset and jitters are typed in the diagram's display unit, while the period and frequency
    // follow the radio pair.
    if (m_document)
        for (int id : {kOffsetUnit, kRisingUnit, kFallingUnit}) SetText(id, DisplayUnitLabel(*m_document));
    Enable(kApply, m_waveform != nullptr);
    Enable(kGridButton, m_grid != 0);
    // For an existing clock, Derived needs a second clock to derive from, and no clock may already
    // derive from this one; with clocks A and B, A can derive from B unless some C already derives
    // from A. A new clock needs only one clock.
    bool derivable = false;
    if (m_document) {
        std::int32_t clocks = 0, signals = 0, buses = 0;
        m_document->CountWaveformKinds(&clocks, &signals, &buses);
        derivable = m_waveform ? clocks >= 2 && !m_document->FindClockDerivedFrom(m_waveform->name) : clocks >= 1;
    }
    Enable(kDerived, derivable);
    EnableAll(*this, {kArrowFalling, kArrowRising}, m_arrowInitialize != 0);
    // A derived clock opens with its source's timing shown and locked.
    if (!m_sourceClock.empty()) ShowDerivedTiming();
    // Only an existing clock records its opening text; for a new one the map stays empty, so Kept
    // is false for every field and every check runs.
    m_opened.clear();
    if (m_waveform)
        for (int id : {kName, kFrequency, kPeriod, kDuty, kOffset, kRisingJitter, kFallingJitter}) m_opened[id] = Text(id);
    m_openedUnit = m_unitIndex;
}

// Kept means the field is unchanged since opening. Period and frequency also need the same unit
// pair, since "10" in the ns pair and "10" in the us pair are different times.
bool CClockPropDlg::Kept(int id) const {
    auto it = m_opened.find(id);
    if (it == m_opened.end() || Text(id) != it->second) return false;
    return !(id == kPeriod || id == kFrequency) || m_unitIndex == m_openedUnit;
}

void CClockPropDlg::ShowFrequencyOfPeriod() {
    // The guard keeps OnFrequencyChanged from writing the period back from the frequency just
    // computed.
    m_updating = 1;
    SetText(kFrequency, FrequencyOfPeriodText(Text(kPeriod), PairUnitFemtoseconds(m_unitIndex)));
    m_updating = 0;
}

void CClockPropDlg::OnFrequencyChanged() {
    if (m_updating) return;
    m_updating = 1;
    SetText(kPeriod, PeriodOfFrequencyText(Text(kFrequency), PairUnitFemtoseconds(m_unitIndex)));
    m_updating = 0;
}

void CClockPropDlg::OnPeriodChanged() {
    if (m_updating) return;
    ShowFrequencyOfPeriod();
}

void CClockPropDlg::OnUnit(int index) {
    // Same unit, or a change made by the code itself, leaves the period alone.
    if (m_updating || m_unitIndex == index) return;
    // The same period in the other pair (us, ns, ps), as the applier will read it there.
    const double period = LeadingDouble(Text(kPeriod).substr(0, 49).c_str()) *
                          (m_unitIndex >= 0 ? PairUnitFemtoseconds(m_unitIndex) : PairUnitFemtoseconds(index));
    m_unitIndex = index;
    m_updating = 1;
    SetText(kPeriod, FormatExactIn(period, PairUnitFemtoseconds(index)));
    m_updating = 0;
    // Called after the guard is cleared, because ShowFrequencyOfPeriod sets and clears the guard
    // itself.
    ShowFrequencyOfPeriod();
}

void CClockPropDlg::OnInvertedClick() {
    // The warning applies only when the clock has a grid.
    if (!m_grid) return;
    int answer = ShowMessage(
        "A Grid has been defined on this clock waveform.\nChanging this option value will clear the actual Grid "
        "settings\nDo you want to continue?",
        "Warning", kMsgYesNo | kMsgIconQuestion);
    // The click has already flipped the checkbox, so No flips it back; Yes keeps the new state and
    // clears both the Grid checkbox and m_grid.
    if (answer == kAnswerNo) {
        SetCheck(kInverted, IsChecked(kInverted) ? 0 : 1);
        return;
    }
    SetCheck(kGrid, 0);
    m_grid = 0;
}

void CClockPropDlg::OnLabelTypeChanged() {
    UpdateLabelTextField(*this, kLabelEdit, kTextCaption, m_labelTypes.LabelTypeAt(Selection(kLabel)),
                         {kLabelText, kLabelIncrement}, {kLabelText});
}

// The timing a derived clock takes from its source, shown and locked. A source that is no longer
// in the diagram leaves the fields as they are.
void CClockPropDlg::ShowDerivedTiming() {
    if (!m_document) return;
    SListNode* n = m_document->FindWaveformNode(m_sourceClock.c_str());
    const Waveform* source = n && KindOf(n->item) == kKindClock ? static_cast<const Waveform*>(n->item) : nullptr;
    // Nothing changes when the source is gone or is not a clock, or when its period or the factor
    // is zero or less.
    if (!source || source->clockPeriod <= 0.0 || m_factor <= 0.0) return;
    // The period the applier gives the clock: the one it holds while its source and factor stay.
    const bool held = m_waveform && SameName(m_waveform->sourceClock, m_sourceClock.c_str()) &&
                      m_waveform->frequencyFactor == m_factor;
    // Otherwise the period is worked out again from the source period, the factor and the
    // document's value unit.
    const double period =
        held ? m_waveform->clockPeriod : DerivedClockPeriod(source->clockPeriod, m_factor, m_document->ValueUnitFactor());
    m_updating = 1;
    SetText(kPeriod, FormatExactIn(period, PairUnitFemtoseconds(m_unitIndex)));
    // The duty cycle is always the source's, derived or held.
    SetText(kDuty, FormatInt(source->dutyCycle));
    m_updating = 0;
    ShowFrequencyOfPeriod();
    // Locked so that no edit can move the timing away from what the source and factor give.
    EnableAll(*this, {kFrequency, kPeriod, kDuty, kKHz, kMHz, kGHz}, false);
}

void CClockPropDlg::OnDerivedButton() {
    if (!m_document) return;
    CDerivedClockPropDlg derived(*m_document);
    derived.m_clock = m_waveform;
    derived.m_sourceName = m_sourceClock;
    // The factor as held, not in the number format: read back, it must give the same clock.
    derived.m_factorText = FormatExact(m_factor);
    if (derived.DoModal() != kIdOk) return;
    SListNode* n = m_document->FindWaveformNode(derived.m_sourceName.c_str());
    const Waveform* source = n && KindOf(n->item) == kKindClock ? static_cast<const Waveform*>(n->item) : nullptr;
    if (!source) return;  // nothing chosen
    // The offset, the jitters and the look come from a new source; a clock that keeps its
    // source keeps its own (an offset of its own from the source, say).
    const bool newSource = !SameName(m_sourceClock.c_str(), derived.m_sourceName.c_str());
    m_sourceClock = derived.m_sourceName;
    m_factor = LeadingDouble(derived.m_factorText.c_str());
    if (newSource) {
        // Offset and jitters are written in the display unit, as Exchange reads them.
        const double unit = m_document->ShownUnitFactor();
        SetText(kOffset, FormatExactIn(source->clockOffset, unit));
        SetText(kRisingJitter, FormatExactIn(RowUncertaintySpread(source, true), unit));
        SetText(kFallingJitter, FormatExactIn(RowUncertaintySpread(source, false), unit));
        // Inverted mirrors a source that starts high.
        SetCheck(kInverted, source->initialState == kStateHigh ? 1 : 0);
        SetCheck(kActiveLow, source->activeLow ? 1 : 0);
    }
    ShowDerivedTiming();
}

bool CClockPropDlg::JittersFitPeriod() {
    // All in femtoseconds: the period reads in the unit of its radio pair, the jitters in the
    // diagram's unit. Each of a cycle's two states keeps at least a femtosecond besides the
    // jitters, so that every period a clock can be drawn with (derived ones far below a display
    // unit, or one the edge limit stops early) passes.
    constexpr double kStatesMargin = 2.0;
    const double pairUnit = PairUnitFemtoseconds(m_unitIndex);
    // With no document the jitters are taken in the period's pair. Worked case: a period of 10 in
    // the ns pair is 1e7 fs; jitters 2 and 3 ns add to 5e6 fs, plus 2, so it passes. Jitters of 5
    // and 5 give 1e7 + 2, and the period must be greater, so it is refused.
    const double jitterUnit = m_document ? m_document->ShownUnitFactor() : pairUnit;
    const char* jitterLabel = m_document ? DisplayUnitLabel(*m_document) : PairUnitLabel(m_unitIndex);
    const double period = LeadingDouble(m_period.c_str()), rising = LeadingDouble(m_risingJitter.c_str()),
                 falling = LeadingDouble(m_fallingJitter.c_str());
    if (period * pairUnit > (rising + falling) * jitterUnit + kStatesMargin) return true;
    ShowCheckMessage(StringPrintf("Specified Jitter too big: the period %s %s must exceed the rising jitter %s %s "
                                  "+ the falling jitter %s %s + 2 fs",
                                  FormatExact(period).c_str(), PairUnitLabel(m_unitIndex), FormatExact(rising).c_str(),
                                  jitterLabel, FormatExact(falling).c_str(), jitterLabel)
                         .c_str());
    return false;
}

bool CClockPropDlg::ValidateFields() {
    // Each check shows its own message and stops at the first failure, so their order decides
    // which message is seen. Every check is skipped for a field left as it was opened.
    UpdateData(true);
    if (!Kept(kName)) {
        // An unchanged name is not checked against the others again.
        if (!CheckNameNotEmpty(m_name)) return false;
        if (m_document && !CheckNameFree(*m_document, m_name, m_waveform)) return false;
    }
    if (!CheckRowHeight(m_heightText, m_shownHeight)) return false;
    // Frequency and period are checked together because each is worked out from the other; a
    // change to either one checks both.
    const bool timingKept = Kept(kFrequency) && Kept(kPeriod);
    if (!timingKept && !ValidatePositiveNumber(m_frequency, "Frequency")) return false;
    if (!timingKept && !ValidatePositiveNumber(m_period, "Period")) return false;
    if (!Kept(kDuty) && !ValidateNonZeroInt(m_duty, "Duty")) return false;
    if (!Kept(kRisingJitter) && !ValidateNonNegativeNumber(m_risingJitter, "Rising Jitter")) return false;
    if (!Kept(kFallingJitter) && !ValidateNonNegativeNumber(m_fallingJitter, "Falling Jitter")) return false;
    // The jitter fit is skipped only when the period and both jitters are all as opened.
    if (!(timingKept && Kept(kRisingJitter) && Kept(kFallingJitter)) && !JittersFitPeriod()) return false;
    if (!Kept(kOffset) && !OffsetIsNumber()) return false;
    if (m_document && !Kept(kOffset)) {
        const DiagramContent& doc = *m_document;
        // The offset is compared as a whole number of display units. With an end of 1e8 fs and a
        // unit of 1e6 fs the limit is 100, so an offset of 150 is refused.
        if (LeadingInt(m_offset.c_str()) > RoundToInt(doc.m_diagramSettings.endOfDiagram / doc.ShownUnitFactor())) {
            ShowCheckMessage("Specified Offset greater than End Diagram");
            return false;
        }
    }
    // The upper limit on duty; ValidateNonZeroInt above has already refused zero.
    if (!Kept(kDuty) && LeadingInt(m_duty.c_str()) > 99) {
        ShowCheckMessage("Duty value cannot be greater than 99%");
        return false;
    }
    // Last, as it tries the new timing on the delays: refused, the dialog stays as typed.
    if (m_timingRefusal) {
        const std::string refusal = m_timingRefusal();
        if (!refusal.empty()) {
            ShowRefusal(refusal, "Change the clock so that the delay keeps its room, or change the delay first.");
            return false;
        }
    }
    return true;
}

// The offset is a number of the clock in the display unit: a parameter's name, or any other
// text, would read as 0.
bool CClockPropDlg::OffsetIsNumber() {
    double offset = 0.0;
    // Any text that ParseDouble accepts passes; the message names the display unit, or ns when
    // there is no document.
    if (ParseDouble(m_offset, &offset)) return true;
    const char* unit = m_document ? DisplayUnitLabel(*m_document) : "ns";
    ShowRefusal("'Offset' should be numeric",
                StringPrintf("You typed \"%s\": the Offset is a number of the clock, not a parameter or an "
                             "expression. Type it in %s, such as 0 or 2.5.",
                             m_offset.c_str(), unit));
    return false;
}

void CClockPropDlg::OnOK() {
    if (ValidateFields()) EndDialog(kIdOk);
}

// ---- derived clock ----

namespace {
// Ids 2001 and 2002 are captions, used only in this template.
const DialogTemplate& DerivedTemplate() {
    using namespace derived_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kDerivedClockTemplate;
        d.title = "Derived Clock Properties";
        d.controls = {
            {2001, ControlKind::kStatic, "Derive From"},
            {kSource, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 16},
            {2002, ControlKind::kStatic, "Frequency Factor"},
            {kFactor, ControlKind::kEdit, "", 0, ButtonRole::kNone, 10},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {derived_dlg::kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {{"", 0, {{2001, kSource}, {2002, kFactor}}}};
        return d;
    }();
    return t;
}
}  // namespace

CDerivedClockPropDlg::CDerivedClockPropDlg(const DiagramContent& doc) : Dialog(DerivedTemplate()), m_doc(doc) {
    // The source name follows each selection at once, before OK reads it again.
    Route(derived_dlg::kSource, Notification::kSelChange, [this] { m_sourceName = Text(derived_dlg::kSource); });
    Route(derived_dlg::kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1189); });
}

void CDerivedClockPropDlg::Exchange(DataExchange& dx) {
    dx.Text(derived_dlg::kFactor, m_factorText);
    dx.ListIndex(derived_dlg::kSource, m_sourceIndex);
}

void CDerivedClockPropDlg::OnInitDialog() {
    std::vector<std::string> names;
    // Lists only clocks that are not derived themselves (empty sourceClock), and never the clock
    // being edited, so a derived clock cannot be picked as a source and a clock cannot derive from
    // itself.
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next) {
        if (KindOf(n->item) != kKindClock) continue;
        const Waveform* w = static_cast<const Waveform*>(n->item);
        if (w->sourceClock[0] || (m_clock && SameName(w->name, m_clock->name))) continue;
        names.push_back(w->name);
    }
    SetItems(derived_dlg::kSource, names);
    // A name missing from the list selects the first entry; the items are set before the base
    // call, so Exchange's ListIndex selects in a filled list.
    int at = FindComboString(names, m_sourceName);
    m_sourceIndex = at >= 0 ? at : 0;
    Dialog::OnInitDialog();
}

void CDerivedClockPropDlg::OnOK() {
    UpdateData(true);
    // A factor that is not positive keeps the dialog open; OnDerivedButton drops the result when
    // the chosen name finds no clock.
    if (!ValidatePositiveNumber(m_factorText, "Frequency Factor")) return;
    m_sourceName = Text(derived_dlg::kSource);
    EndDialog(kIdOk);
}
