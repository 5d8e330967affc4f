#include "document/drivers/waveform_drivers.h"

#include <cmath>
#include <memory>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/driver_parts.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/edge_uncertainty.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/model/name_match.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "document/system_units.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "platform/number_readback.h"

namespace {

int PairUnitOfDisplay(const CTimingDoc& doc) {
    switch (ContentOf(doc).m_diagramSettings.shownUnit) {
        case kUnitPs: return 2;
        case kUnitNs: return 1;
        default: return 0;
    }
}

std::string DisplayText(const CTimingDoc& doc, double femtoseconds) {
    return FormatNumber(femtoseconds / ContentOf(doc).ShownUnitFactor(), ContentOf(doc).m_numberFormat);
}

void FillRow(CTimingDoc& doc, Waveform* w, RowPropFields& dlg) {
    dlg.m_document = &ContentOf(doc);
    dlg.m_waveform = w;
    dlg.m_name = w->name;
    dlg.m_heightText = dlg.m_shownHeight = FormatInt(HimetricToSystemUnits(w->height));
    dlg.m_hidden = w->hidden;
    dlg.m_locked = w->locked;
    dlg.m_sloped = w->slopedEdges;
    dlg.m_activeLow = w->activeLow;
    dlg.m_labelIndex = dlg.m_labelTypes.LabelTypeIndex(w->labelType);
    dlg.m_labelText = w->labelText ? w->labelText : "";
    dlg.m_dashedIndex = 0;
    dlg.m_dashedInitialize = 0;
    dlg.m_gridBlock = GridBlockOf(*w);
}

void FillUncertainties(CTimingDoc& doc, const Waveform* w, UncertaintyFields& dlg) {
    // An unset default shows as none; left as shown, it stays unset (TypedTime).
    dlg.m_fallingEarliest = DisplayText(doc, RowUncertaintyInTime(w, false, false));
    dlg.m_fallingLatest = DisplayText(doc, RowUncertaintyInTime(w, false, true));
    dlg.m_risingEarliest = DisplayText(doc, RowUncertaintyInTime(w, true, false));
    dlg.m_risingLatest = DisplayText(doc, RowUncertaintyInTime(w, true, true));
    dlg.m_shownUncertainty[0] = dlg.m_fallingEarliest;
    dlg.m_shownUncertainty[1] = dlg.m_fallingLatest;
    dlg.m_shownUncertainty[2] = dlg.m_risingEarliest;
    dlg.m_shownUncertainty[3] = dlg.m_risingLatest;
    dlg.m_resetEdgeUncertainty = 0;
}

void ApplyRow(CTimingDoc& doc, Waveform* copy, const RowPropFields& dlg) {
    if (dlg.m_heightText != dlg.m_shownHeight) copy->height = SystemUnitsToHimetric(LeadingInt(dlg.m_heightText.c_str()));
    copy->hidden = dlg.m_hidden;
    copy->locked = dlg.m_locked;
    copy->slopedEdges = dlg.m_sloped;
    copy->activeLow = dlg.m_activeLow;
    CopyName(copy->name, dlg.m_name.c_str());
    copy->labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
    SetHeapText(&copy->labelText, dlg.m_labelText.c_str());
    if (dlg.m_dashedInitialize) {
        copy->dashed = dlg.m_dashedIndex == 1 ? 1 : 0;
        SetEdgesDashed(copy, copy->dashed);
    }
}

void ApplyUncertainties(CTimingDoc& doc, Waveform* copy, const UncertaintyFields& dlg) {
    copy->fallingMin = TypedTime(ContentOf(doc), dlg.m_fallingEarliest, dlg.m_shownUncertainty[0], copy->fallingMin);
    copy->fallingMax = TypedTime(ContentOf(doc), dlg.m_fallingLatest, dlg.m_shownUncertainty[1], copy->fallingMax);
    copy->risingMin = TypedTime(ContentOf(doc), dlg.m_risingEarliest, dlg.m_shownUncertainty[2], copy->risingMin);
    copy->risingMax = TypedTime(ContentOf(doc), dlg.m_risingLatest, dlg.m_shownUncertainty[3], copy->risingMax);
}

void ApplyArrows(Waveform* copy, int initialize, int falling, int rising) {
    if (!initialize) return;
    copy->arrowHeads = (falling ? 1 : 0) + (rising ? 2 : 0);
    SetEdgeArrowHeads(copy);
}

// The grid block, marking the grid edges again when always is set or the grid changed.
void ApplyGrid(Waveform* copy, int shown, const GridBlock& grid, bool always) {
    bool changed = copy->gridShown != shown || copy->gridAllEdges != grid.allEdges ||
                   !SameName(copy->gridStartEvent, grid.start.c_str()) || !SameName(copy->gridEndEvent, grid.end.c_str());
    copy->gridShown = shown;
    WriteGridBlock(grid, *copy);
    if (always || changed) MarkGridEdges(copy);
}

void ClearBusFields(Waveform* copy) {
    copy->condensed = 1;
    copy->bitCount = copy->msb = copy->lsb = copy->radix = 0;
    copy->initialValue[0] = '\0';
}

void ClearClockFields(Waveform* copy) {
    copy->clockOffset = copy->clockPeriod = 0.0;
    copy->dutyCycle = 0;
}

// Whether the delays held by the clock's edges can follow its new timing, the copy. The check
// runs with the copy under the clock's old name, so that the delays find it; the table and the
// check read one delay index, as only edge durations change between them. It moves the delays'
// other ends on trial and back: through a commit of its own, reverted however the check ends.
bool DelaysFollowClock(CTimingDoc& doc, const Waveform* live, Waveform* copy, Relationship** offending) {
    DelayPropagation::DelayIndexHold index(DelaysOf(doc));
    ClockDelayTable delays = DelaysOf(doc).CollectClockDelayEdges(live);
    if (delays.empty()) return true;
    Commit trial(doc);
    trial.Open();
    BuildClockEdges(copy, ContentOf(doc).m_diagramSettings.endOfDiagram, ContentOf(doc).ValueUnitFactor());
    const std::string newName = copy->name;
    CopyName(copy->name, live->name);
    const int ok = DelaysOf(doc).CheckClockDelays(copy, std::move(delays), nullptr, offending, 0);
    CopyName(copy->name, newName.c_str());
    trial.Revert();
    return ok != 0;
}

// The same for each clock derived from the edited one, down every level, each taking the period
// its source's copy gives it.
bool DelaysFollowDerivedClocks(CTimingDoc& doc, const Waveform* live, const Waveform* copy, Relationship** offending) {
    using Copy = std::unique_ptr<Waveform, void (*)(Waveform*)>;
    const double u = ContentOf(doc).ValueUnitFactor();
    std::vector<std::pair<const Waveform*, Copy>> followers;  // the live clock, its changed copy
    auto copyOf = [&](const Waveform* w) -> const Waveform* {
        if (w == live) return copy;
        for (const auto& [l, c] : followers)
            if (l == w) return c.get();
        return w;
    };
    for (const auto& [d, from] : DerivedClocksBelow(ContentOf(doc).m_waveforms, live)) {
        Copy follower(CopyWaveform(d, 1), [](Waveform* w) { FreeWaveformItem(w); });
        if (!follower) throw -3;
        follower->clockPeriod = DerivedClockPeriod(copyOf(from), follower.get(), u);
        if (!DelaysFollowClock(doc, d, follower.get(), offending)) return false;
        followers.emplace_back(d, std::move(follower));
    }
    return true;
}

template <class Fields, class Applier>
bool CopyApplyRecord(CTimingDoc& doc, const Fields& dlg, int reset, Applier apply) {
    Waveform* live = dlg.m_waveform;
    if (!live) return false;
    Waveform* copy = CopyWaveform(live, 1);
    if (!copy) throw -3;
    apply(doc, copy, dlg);
    // Edges that already take the row's uncertainties are not changed by giving them back to it.
    if (reset)
        for (Edge* e : SItems<Edge>(copy->edges)) e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
    if (StoredAlike(copy, live)) {
        FreeWaveformItem(copy);  // nothing changed: nothing to record
        return true;
    }
    EditsOf(doc).EditWaveform(copy, live->name, reset);
    return true;
}

template <class Fields, class Filler>
void RunRowDialog(CTimingDoc& doc, Waveform* w, int templateId, LabelTypeChoices choices, Filler fill,
                  bool (*applyChanges)(CTimingDoc&, const Fields&)) {
    auto dialog = Dialogs().Make<Fields>(templateId);
    if (!dialog) return;
    dialog.fields->m_labelTypes = std::move(choices);
    fill(doc, w, *dialog.fields);
    const Fields& fields = *dialog.fields;
    int result = Dialogs().Run(*dialog.dialog, [&] { return applyChanges(doc, fields); });
    ViewsOf(doc).InvalidateAllViews();
    if (result == kDialogOk) applyChanges(doc, fields);
}

}  // namespace

// ---- signal ----

void FillSignalPropDlg(CTimingDoc& doc, Waveform* w, SignalPropFields& dlg) {
    FillRow(doc, w, dlg);
    FillUncertainties(doc, w, dlg);
    dlg.m_initialState = StateChoiceIndex(w->initialState);
    const int arrows = w->arrowHeads < 0 ? 0 : w->arrowHeads;
    dlg.m_arrowFalling = (arrows & 1) ? 1 : 0;
    dlg.m_arrowRising = (arrows & 2) ? 1 : 0;
    dlg.m_arrowInitialize = 0;
    dlg.m_grid = w->gridShown;
}

void ApplySignalPropDlg(CTimingDoc& doc, Waveform* copy, const SignalPropFields& dlg) {
    ApplyRow(doc, copy, dlg);
    ApplyUncertainties(doc, copy, dlg);
    copy->kind = kKindSignal;
    copy->initialState = StateFromChoiceIndex(dlg.m_initialState);
    ApplyArrows(copy, dlg.m_arrowInitialize, dlg.m_arrowFalling, dlg.m_arrowRising);
    // A row made of a bus or a clock keeps those fields, which this dialog neither shows nor
    // changes; a new row starts without them.
    if (!dlg.m_waveform) {
        ClearBusFields(copy);
        ClearClockFields(copy);
    }
    ApplyGrid(copy, dlg.m_grid, dlg.m_gridBlock, false);
}

bool ApplySignalChanges(CTimingDoc& doc, const SignalPropFields& dlg) {
    return CopyApplyRecord(doc, dlg, dlg.m_resetEdgeUncertainty, ApplySignalPropDlg);
}

// ---- bus ----

void FillBusPropDlg(CTimingDoc& doc, Waveform* w, BusPropFields& dlg) {
    FillRow(doc, w, dlg);
    FillUncertainties(doc, w, dlg);
    dlg.m_initialState = w->initialState == kStateHighZ ? 0 : w->initialState == kStateValid ? 1 : 2;
    dlg.m_bitCountText = FormatInt(w->bitCount);
    dlg.m_msbText = FormatInt(w->msb);
    dlg.m_lsbText = FormatInt(w->lsb);
    dlg.m_expanded = w->condensed ? 0 : 1;
    dlg.m_radix = w->radix;
    // Shown so that OK and Apply keep it.
    dlg.m_initialValue = w->initialValue;
}

void ApplyBusPropDlg(CTimingDoc& doc, Waveform* copy, const BusPropFields& dlg) {
    ApplyRow(doc, copy, dlg);
    ApplyUncertainties(doc, copy, dlg);
    copy->kind = kKindBus;
    static const std::int32_t states[] = {kStateHighZ, kStateValid, kStateInvalid};
    // A row made a bus keeps an initial state of its own the dialog cannot show while it is left.
    const int shown = copy->initialState == kStateHighZ ? 0 : copy->initialState == kStateValid ? 1 : 2;
    if (dlg.m_initialState != shown)
        copy->initialState = states[dlg.m_initialState >= 0 && dlg.m_initialState <= 2 ? dlg.m_initialState : 2];
    copy->bitCount = LeadingInt(dlg.m_bitCountText.c_str());
    copy->msb = LeadingInt(dlg.m_msbText.c_str());
    copy->lsb = LeadingInt(dlg.m_lsbText.c_str());
    copy->condensed = dlg.m_expanded ? 0 : 1;
    copy->radix = dlg.m_radix >= 0 && dlg.m_radix <= 3 ? dlg.m_radix : 0;
    CopyName(copy->initialValue, dlg.m_initialValue.c_str());
    if (!dlg.m_waveform) ClearClockFields(copy);  // a row made of a clock keeps them, as above
    ApplyGrid(copy, 0, dlg.m_gridBlock, false);
}

bool ApplyBusChanges(CTimingDoc& doc, const BusPropFields& dlg) {
    return CopyApplyRecord(doc, dlg, dlg.m_resetEdgeUncertainty, ApplyBusPropDlg);
}

// ---- clock ----

void FillClockPropDlg(CTimingDoc& doc, Waveform* w, ClockPropFields& dlg) {
    FillRow(doc, w, dlg);
    // Each number as the clock holds it, so that it reads back as it was typed.
    const double unit = ContentOf(doc).ShownUnitFactor();
    dlg.m_risingJitter = dlg.m_shownRisingJitter = FormatExactIn(RowUncertaintySpread(w, true), unit);
    dlg.m_fallingJitter = dlg.m_shownFallingJitter = FormatExactIn(RowUncertaintySpread(w, false), unit);
    // The period reads in the time unit of the radio pair (us for diagrams in us, ms and s).
    dlg.m_unitIndex = PairUnitOfDisplay(doc);
    const double pairUnit = PairUnitFemtoseconds(dlg.m_unitIndex);
    dlg.m_period = FormatExactIn(w->clockPeriod, pairUnit);
    dlg.m_frequency = FrequencyOfPeriodText(dlg.m_period, pairUnit);
    dlg.m_offset = dlg.m_shownOffset = FormatExactIn(w->clockOffset, unit);
    dlg.m_duty = FormatInt(w->dutyCycle);
    dlg.m_inverted = w->initialState == kStateHigh ? 1 : 0;
    const int arrows = w->arrowHeads < 0 ? 0 : w->arrowHeads;
    dlg.m_arrowFalling = (arrows & 1) ? 1 : 0;
    dlg.m_arrowRising = (arrows & 2) ? 1 : 0;
    dlg.m_arrowInitialize = 0;
    dlg.m_grid = w->gridShown;
    dlg.m_sourceClock = w->sourceClock;
    dlg.m_factor = w->frequencyFactor;
    dlg.m_timingRefusal = [&doc, &dlg] { return ClockChangeRefusal(doc, dlg); };
}

// The period the dialog's text gives, or stored when the text is what the stored period shows
// as in the pair the radios chose (as filled, or as the radios wrote it in another pair).
double TypedPeriod(const ClockPropFields& dlg, double stored) {
    const double pairUnit = PairUnitFemtoseconds(dlg.m_unitIndex);
    if (dlg.m_period == FormatExactIn(stored, pairUnit)) return stored;
    return LeadingDouble(dlg.m_period.c_str()) * pairUnit;
}

namespace {
// The dialog written into a copy of the clock, touching nothing else of the diagram.
void WriteClockFields(CTimingDoc& doc, Waveform* copy, const ClockPropFields& dlg) {
    ApplyRow(doc, copy, dlg);
    copy->kind = kKindClock;
    copy->locked = 0;
    if (dlg.m_risingJitter != dlg.m_shownRisingJitter)
        copy->risingMin = copy->risingMax = LeadingDouble(dlg.m_risingJitter.c_str()) * ContentOf(doc).ShownUnitFactor() / 2.0;
    if (dlg.m_fallingJitter != dlg.m_shownFallingJitter)
        copy->fallingMin = copy->fallingMax = LeadingDouble(dlg.m_fallingJitter.c_str()) * ContentOf(doc).ShownUnitFactor() / 2.0;
    if (dlg.m_offset != dlg.m_shownOffset) copy->clockOffset = LeadingDouble(dlg.m_offset.c_str()) * ContentOf(doc).ShownUnitFactor();
    copy->dutyCycle = LeadingInt(dlg.m_duty.c_str());
    copy->initialState = dlg.m_inverted ? kStateHigh : kStateLow;
    ApplyArrows(copy, dlg.m_arrowInitialize, dlg.m_arrowFalling, dlg.m_arrowRising);
    const bool derivedAlike = copy->sourceClock[0] && SameName(copy->sourceClock, dlg.m_sourceClock.c_str()) &&
                              copy->frequencyFactor == dlg.m_factor;
    CopyName(copy->sourceClock, dlg.m_sourceClock.c_str());
    copy->frequencyFactor = dlg.m_factor;
    if (dlg.m_sourceClock.empty()) {
        copy->clockPeriod = TypedPeriod(dlg, copy->clockPeriod);
    } else if (!derivedAlike) {
        // A derived clock's period is not typed: it is its source's times the factor, worked
        // out as the diagram works it out when the source changes.
        SListNode* n = ContentOf(doc).FindWaveformNode(dlg.m_sourceClock.c_str());
        if (n && KindOf(n->item) == kKindClock)
            copy->clockPeriod = DerivedClockPeriod(static_cast<const Waveform*>(n->item), copy,
                                                   ContentOf(doc).ValueUnitFactor());
    }
    ClearBusFields(copy);
    ApplyGrid(copy, dlg.m_grid, dlg.m_gridBlock, true);
}

// Whether the delays on the clock and on the clocks derived from it can follow the copy; when
// not, the refusal's text.
std::string RefusalOfCopy(CTimingDoc& doc, const Waveform* live, Waveform* copy) {
    Relationship* offending = nullptr;
    if (DelaysFollowClock(doc, live, copy, &offending) && DelaysFollowDerivedClocks(doc, live, copy, &offending))
        return {};
    return ClockRefusalText(DelaysOf(doc).Obstacle(), offending ? offending->name : "", copy->clockPeriod,
                            copy->clockPeriod < live->clockPeriod, ContentOf(doc).m_diagramSettings.shownUnit);
}

using WaveformCopy = std::unique_ptr<Waveform, void (*)(Waveform*)>;
WaveformCopy ClockCopy(CTimingDoc& doc, const ClockPropFields& dlg) {
    WaveformCopy copy(CopyWaveform(dlg.m_waveform, 1), [](Waveform* w) { FreeWaveformItem(w); });
    if (!copy) throw -3;
    WriteClockFields(doc, copy.get(), dlg);
    return copy;
}
}  // namespace

void ApplyClockPropDlg(CTimingDoc& doc, Waveform* copy, const ClockPropFields& dlg) {
    WriteClockFields(doc, copy, dlg);
}

std::string ClockChangeRefusal(CTimingDoc& doc, const ClockPropFields& dlg) {
    if (!dlg.m_waveform) return {};
    WaveformCopy copy = ClockCopy(doc, dlg);
    return StoredAlike(copy.get(), dlg.m_waveform) ? std::string() : RefusalOfCopy(doc, dlg.m_waveform, copy.get());
}

bool ApplyClockChanges(CTimingDoc& doc, const ClockPropFields& dlg) {
    Waveform* live = dlg.m_waveform;
    if (!live) return false;
    WaveformCopy copy = ClockCopy(doc, dlg);
    if (StoredAlike(copy.get(), live)) return true;
    const std::string refusal = RefusalOfCopy(doc, live, copy.get());
    if (!refusal.empty()) {
        ShowMessage(refusal, "Error found", kMsgOk | kMsgIconError);
        return false;
    }
    EditsOf(doc).EditWaveform(copy.release(), live->name, 0);
    return true;
}

// ---- edge and state ----

void FillEdgePropDlg(CTimingDoc& doc, Waveform* w, std::int32_t edgeIndex, EdgePropFields& dlg) {
    dlg.m_document = &doc;
    dlg.m_waveform = w;
    dlg.m_edgeIndex = edgeIndex;
    dlg.m_edgeNode = FindEdgeNodeByIndex(w, edgeIndex);
    const Edge* e = dlg.m_edgeNode ? static_cast<const Edge*>(dlg.m_edgeNode->item) : nullptr;
    if (!e) return;
    auto bound = [&](double value) { return value < 0.0 ? std::string("Default") : DisplayText(doc, value); };
    dlg.m_earliestText = dlg.m_shownEarliest = bound(e->minUncertainty);
    dlg.m_latestText = dlg.m_shownLatest = bound(e->maxUncertainty);
    dlg.m_bandGiven = w->bitRow || ParametersOf(doc).IsEdgeUncertaintyFromDelay(w, &edgeIndex);
    dlg.m_labelIndex = dlg.m_labelTypes.ShownIndex(e->labelType);
    dlg.m_locked = e->locked;
    dlg.m_arrowHead = e->arrowHead;
    dlg.m_showGrid = e->gridMark;
    dlg.m_labelText = e->ValueExpr() ? e->ValueExpr() : "";
    dlg.m_rowGridShown = w->gridShown;
    dlg.m_rowGrid = GridBlockOf(*w);
}

void FillStatePropDlg(CTimingDoc& doc, Waveform* w, std::int32_t edgeIndex, StatePropFields& dlg) {
    dlg.m_document = &doc;
    dlg.m_waveform = w;
    dlg.m_edgeIndex = edgeIndex;
    dlg.m_edgeNode = FindEdgeNodeByIndex(w, edgeIndex);
    const Edge* e = dlg.m_edgeNode ? static_cast<const Edge*>(dlg.m_edgeNode->item) : nullptr;
    if (!e) return;
    dlg.m_dashed = e->dashed;
    dlg.m_stateIndex = StateChoiceIndex(e->state);
    dlg.m_labelIndex = dlg.m_labelTypes.ShownIndex(e->labelType);
    dlg.m_labelText = e->ValueExpr() ? e->ValueExpr() : "";
}

double TypedEdgeBound(const CTimingDoc& doc, const std::string& text, bool kept, double stored) {
    if (kept) return stored;
    return FoldedName(text).find("default") != std::string::npos ? kUncertaintyUnset
                                                                  : LeadingDouble(text.c_str()) * ContentOf(doc).ShownUnitFactor();
}

int EdgePropFields::TypedTime() const { return TimeKept() ? m_initialTime : LeadingInt(m_timeText.c_str()); }

bool ApplyToEdge(CTimingDoc& doc, const EdgePropFields& dlg) {
    Waveform* w = dlg.m_waveform;
    const Edge* live = w ? FindEdgeByIndex(w, dlg.m_edgeIndex) : nullptr;
    if (!live) return false;
    // A bit row holds its bus's records in every field but the state: only the edge's time is its
    // own, the rest the bus decides (the dialog shows it greyed).
    const bool ownRecord = !w->bitRow;
    // The row's grid, as Show Grid and Grid ... left it: the row's change goes first in the step,
    // so that the edge's is made on the row as it then stands.
    Commit commit(doc);
    Waveform* row = CopyWaveform(w, 1);
    if (!row) throw -3;
    row->gridShown = dlg.m_rowGridShown;
    WriteGridBlock(dlg.m_rowGrid, *row);
    const bool rowChanged = !StoredAlike(static_cast<const void*>(row), static_cast<const void*>(w));
    if (rowChanged)
        commit.Stage(EditRequest(kActEditSignal).Target(row).WithName(w->name));
    else
        FreeWaveformItem(row);
    Edge* copy = CopyEdge(live);
    double sum = dlg.m_initialUncertaintySum;
    if (ownRecord) {
        copy->arrowHead = dlg.m_arrowHead;
        copy->locked = dlg.m_locked;
        copy->gridMark = dlg.m_showGrid;
        // No label picked: the edge keeps its own label, type and text, which this dialog cannot show.
        if (dlg.m_labelIndex >= 0) {
            copy->labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
            SetEdgeHeapText(copy, &EdgeTexts::valueExpr, dlg.m_labelText.c_str());
        }
    }
    if (!dlg.m_bandGiven) {
        copy->maxUncertainty = TypedEdgeBound(doc, dlg.m_latestText, dlg.LatestKept(), live->maxUncertainty);
        copy->minUncertainty = TypedEdgeBound(doc, dlg.m_earliestText, dlg.EarliestKept(), live->minUncertainty);
        sum = LeadingDouble(dlg.m_earliestText.c_str()) + LeadingDouble(dlg.m_latestText.c_str());
    }
    const int time = dlg.TypedTime();
    if (time == dlg.m_initialTime && std::fabs(sum - dlg.m_initialUncertaintySum) <= 0.0001) {
        if (StoredAlike(copy, live)) {
            FreeEdge(copy);  // nothing changed of the edge: its row's grid alone, or nothing
            if (rowChanged) commit.Push();
            return true;
        }
        commit.Also(EditRequest(kActEditEdge).TargetName(w->name).With(copy).NamesStep());
    } else {
        commit.Also(EditRequest(kActEditEdgeTime).TargetName(w->name).With(copy).Numbers(time, -1).NamesStep());
    }
    commit.Push();
    return true;
}

bool ApplyToState(CTimingDoc& doc, const StatePropFields& dlg) {
    Waveform* w = dlg.m_waveform;
    const Edge* live = w ? FindEdgeByIndex(w, dlg.m_edgeIndex) : nullptr;
    if (!live) return false;
    Edge* copy = CopyEdge(live);
    // A contact bounce shows as Invalid; left so, it stays a bounce with its peaks and jitters.
    if (!(live->state == kStateBounce && dlg.m_stateIndex == StateChoiceIndex(kStateBounce)))
        copy->state = StateFromChoiceIndex(dlg.m_stateIndex);
    // A bit row holds its bus's records in every field but the state (the dialog shows the rest
    // greyed): what else it was given, the bus would take back.
    if (!w->bitRow) copy->dashed = dlg.m_dashed;
    // No label picked: the state keeps its own label, type and text, which this dialog cannot show.
    if (dlg.m_labelIndex >= 0 && !w->bitRow) {
        copy->labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
        SetEdgeExpressionText(copy, dlg.m_labelText.c_str());
    }
    if (StoredAlike(copy, live)) {
        FreeEdge(copy);
        return true;
    }
    Commit(doc).Stage(EditRequest(kActEditState).TargetName(w->name).With(copy)).Push();
    return true;
}

// ---- drivers ----

void EditWaveformProperties(CTimingDoc& doc, Waveform* w) {
    if (!w) return;
    switch (w->kind) {
        case kKindSignal:
            RunRowDialog<SignalPropFields>(doc, w, kSignalPropTemplate, SignalLabelChoices(), FillSignalPropDlg,
                                           ApplySignalChanges);
            break;
        case kKindClock:
            RunRowDialog<ClockPropFields>(doc, w, kClockPropTemplate, ClockLabelChoices(), FillClockPropDlg,
                                          ApplyClockChanges);
            break;
        case kKindBus:
            RunRowDialog<BusPropFields>(doc, w, kBusPropTemplate, BusLabelChoices(), FillBusPropDlg, ApplyBusChanges);
            break;
        default: break;
    }
}

void EditEdgeProperties(CTimingDoc& doc, Waveform* w, std::int32_t edgeIndex) {
    if (!w || !FindEdgeByIndex(w, edgeIndex)) return;
    auto dialog = Dialogs().Make<EdgePropFields>(kEdgePropTemplate);
    if (!dialog) return;
    dialog.fields->m_labelTypes = EdgeLabelChoices();
    FillEdgePropDlg(doc, w, edgeIndex, *dialog.fields);
    const EdgePropFields& fields = *dialog.fields;
    int result = Dialogs().Run(*dialog.dialog, [&] { return ApplyToEdge(doc, fields); });
    ViewsOf(doc).InvalidateAllViews();
    if (result == kDialogOk) ApplyToEdge(doc, fields);
}

void EditStateProperties(CTimingDoc& doc, Waveform* w, std::int32_t edgeIndex) {
    const Edge* e = w ? FindEdgeByIndex(w, edgeIndex) : nullptr;
    if (!e) return;
    auto dialog = Dialogs().Make<StatePropFields>(kStatePropTemplate);
    if (!dialog) return;
    dialog.fields->m_labelTypes = StateLabelChoices(w->kind == kKindBus && e->state == kStateValid);
    FillStatePropDlg(doc, w, edgeIndex, *dialog.fields);
    const StatePropFields& fields = *dialog.fields;
    int result = Dialogs().Run(*dialog.dialog, [&] { return ApplyToState(doc, fields); });
    ViewsOf(doc).InvalidateAllViews();
    if (result == kDialogOk) ApplyToState(doc, fields);
}
