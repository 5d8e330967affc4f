#pragma once
// The property-dialog drivers of waveform rows, edges and states: each fills its dialog from a
// record, runs it through the dialog runner, and records what comes back as one edit action.
// Apply buttons run the same apply as OK, while the dialog stays open.
#include <cstdint>
#include <string>

#include "document/drivers/waveform_dialogs.h"

class CTimingDoc;
struct Waveform;

// Runs the Signal, Clock or Bus Properties dialog by the row's kind (others: nothing).
void EditWaveformProperties(CTimingDoc& doc, Waveform* waveform);
void EditEdgeProperties(CTimingDoc& doc, Waveform* waveform, std::int32_t edgeIndex);
void EditStateProperties(CTimingDoc& doc, Waveform* waveform, std::int32_t edgeIndex);

void FillSignalPropDlg(CTimingDoc& doc, Waveform* waveform, SignalPropFields& dlg);
void FillClockPropDlg(CTimingDoc& doc, Waveform* waveform, ClockPropFields& dlg);
void FillBusPropDlg(CTimingDoc& doc, Waveform* waveform, BusPropFields& dlg);
// Write the dialog into a copy of the row and set its kind.
void ApplySignalPropDlg(CTimingDoc& doc, Waveform* copy, const SignalPropFields& dlg);
void ApplyClockPropDlg(CTimingDoc& doc, Waveform* copy, const ClockPropFields& dlg);
void ApplyBusPropDlg(CTimingDoc& doc, Waveform* copy, const BusPropFields& dlg);
// Copy, apply and record "Edit Signal" for the dialog's row; false when nothing was recorded (a
// clock whose new timing a delay cannot follow: "Cannot apply. Offending delay '%s': " and what
// is in its way).
bool ApplySignalChanges(CTimingDoc& doc, const SignalPropFields& dlg);
bool ApplyClockChanges(CTimingDoc& doc, const ClockPropFields& dlg);
// Why the dialog's clock could not be applied ("Cannot apply. Offending delay '%s': " and what is
// in its way), or empty when it can (or nothing changes). Changes nothing.
std::string ClockChangeRefusal(CTimingDoc& doc, const ClockPropFields& dlg);
bool ApplyBusChanges(CTimingDoc& doc, const BusPropFields& dlg);

void FillEdgePropDlg(CTimingDoc& doc, Waveform* waveform, std::int32_t edgeIndex, EdgePropFields& dlg);
void FillStatePropDlg(CTimingDoc& doc, Waveform* waveform, std::int32_t edgeIndex, StatePropFields& dlg);
// An edge's bound as typed in display units ("Default": unset), or the stored bound when kept
// (EdgePropFields::EarliestKept, LatestKept).
double TypedEdgeBound(const CTimingDoc& doc, const std::string& text, bool kept, double stored);
// Record the edge's or state's dialog as one "Edit Edge" or "Edit State" action.
bool ApplyToEdge(CTimingDoc& doc, const EdgePropFields& dlg);
bool ApplyToState(CTimingDoc& doc, const StatePropFields& dlg);
