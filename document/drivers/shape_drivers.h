#pragma once
// The property-dialog drivers of contact bounces, clock cycles and drawings: fill and apply
// steps for the view's insertion tools, and the Edit... entry points that record the change of
// an existing bounce or drawing as one action.
#include <cstdint>

#include "document/drivers/shape_dialogs.h"

struct ClockCyclesRequest;

// ---- contact bounces ----
void FillContactBouncePropDlg(CTimingDoc& doc, const Edge& bounce, ContactBouncePropFields& dlg);
// Writes the dialog into a bounce record (state contact bounce) and keeps its values as the
// document's defaults for the next bounce.
void ApplyContactBouncePropDlg(CTimingDoc& doc, Edge* copy, const ContactBouncePropFields& dlg);
// A new bounce record from the document's defaults (not in any list; free with FreeEdge).
Edge* NewDefaultBounce(const CTimingDoc& doc, std::int32_t index);
// Records "Edit Bounce" for the bounce at the record index.
void EditContactBounceProperties(CTimingDoc& doc, Waveform* w, std::int32_t edgeIndex);

// ---- clock cycles ----
ClockCyclesRequest ClockCyclesDefaults(const CTimingDoc& doc);
void FillClockCyclesPropDlg(CTimingDoc& doc, const ClockCyclesRequest& request, ClockCyclesPropFields& dlg);
// Reads the dialog into the request and keeps it as the document's clock-cycles defaults.
void ApplyClockCyclesPropDlg(CTimingDoc& doc, ClockCyclesRequest& request, const ClockCyclesPropFields& dlg);
// Femtoseconds of the dialog's period unit (that of the radio pair, else the display unit).
double ClockCyclesPeriodUnit(int unitIndex, double displayUnitFactor);

// ---- drawings ----
// "Line Properties", "Brace Properties" or "Box Properties" by the drawing kind.
const char* DrawingCaption(int drawingKind);
void FillDrawingPropDlg(CTimingDoc& doc, const Drawing& d, DrawingPropFields& dlg);
void ApplyDrawingPropDlg(CTimingDoc& doc, Drawing* copy, const DrawingPropFields& dlg);
// Applies the fields to a copy of dlg.m_drawing and records "Edit Draw".
void CommitDrawingPropDlg(CTimingDoc& doc, const DrawingPropFields& dlg);
// Records "Edit Draw".
void EditDrawingProperties(CTimingDoc& doc, Drawing* d);
