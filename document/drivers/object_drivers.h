#pragma once
// The property-dialog drivers of relationships, annotations, custom rulers, graduations, waveform
// separators, sample events and flags: one Edit... entry point per object kind fills its dialog,
// runs it through the dialog runner and records what comes back as one edit action. The fill and
// apply steps stand alone for the view's insert and context commands; Apply buttons run the same
// apply as OK while the dialog stays open.
#include <cstdint>

#include "document/drivers/object_dialogs.h"

class CTimingDoc;
struct Parameter;

// Runs the property dialog of any record by its kind: a waveform row, custom ruler, separator,
// annotation, relationship, sample event or flag (others: nothing). False when it has none.
bool EditObjectProperties(CTimingDoc& doc, void* object);

// ---- relationships ----
void EditRelationshipProperties(CTimingDoc& doc, Relationship* r);
// Fills the dialog (its label choices by the kind); the "Default Position" state it set.
int FillDelayPropDlg(CTimingDoc& doc, Relationship* r, DelayPropFields& dlg);
// Writes the dialog into a relationship (a copy, or a scratch one). With valueParameter, a value
// that names no parameter becomes a new parameter named after the relationship, handed back
// there (not yet in the diagram's list) and named by the record's value: the caller records it
// with the relationship.
void ApplyDelayPropDlg(CTimingDoc& doc, Relationship* copy, const DelayPropFields& dlg, Parameter** valueParameter);
// Sets both ends and the value to the time between them.
void SetRelationshipEnds(CTimingDoc& doc, Relationship* r, const char* startRow, std::int32_t startTransition,
                         const char* endRow, std::int32_t endTransition);
// Copy, apply (making a parameter of a typed value) and record "Edit Delay"/"Edit Measure"/
// "Edit RelationShip"; false when the shown name is another relationship's. The dialog's value
// then names what the relationship holds, so that a second Apply makes no second parameter.
bool ApplyDelayChanges(CTimingDoc& doc, DelayPropFields& dlg);

// ---- annotations ----
void EditAnnotationProperties(CTimingDoc& doc, Annotation* a);
void FillAnnotationPropDlg(CTimingDoc& doc, Annotation* a, AnnotationPropFields& dlg);
void ApplyAnnotationPropDlg(CTimingDoc& doc, Annotation* copy, const AnnotationPropFields& dlg);
// Ties the annotation to the nearest transition (or row) to the point (time, depth), or to its
// own position when point is none; free when no row has edges.
void AttachAnnotationToNearestEdge(CTimingDoc& doc, Annotation* a, const double* point);
// Copy, apply, attach when tied, record "Edit Annotation".
bool ApplyAnnotationChanges(CTimingDoc& doc, const AnnotationPropFields& dlg);

// ---- custom rulers and graduations ----
void EditCustomRulerProperties(CTimingDoc& doc, CustomRuler* ruler);
void FillCustomRulerPropDlg(CTimingDoc& doc, CustomRuler* ruler, CustomRulerPropFields& dlg);
void ApplyCustomRulerPropDlg(CTimingDoc& doc, CustomRuler* copy, const CustomRulerPropFields& dlg);
// Copy the dialog's ruler, apply, record "Edit Ruler" (graduations regenerated when Initialize
// is ticked).
bool ApplyCustomRulerChanges(CTimingDoc& doc, const CustomRulerPropFields& dlg);
void EditGraduationMarkerProperties(CTimingDoc& doc, CustomRuler* ruler, std::int32_t number);
void FillGraduationMarkerPropDlg(CTimingDoc& doc, CustomRuler* ruler, std::int32_t number, GraduationPropFields& dlg);
// Records "Edit Ruler Grad".
bool ApplyGraduationMarkerPropDlg(CTimingDoc& doc, const GraduationPropFields& dlg);

// ---- waveform separators ----
void EditSeparatorProperties(CTimingDoc& doc, WaveformSeparator* separator);
void FillSeparatorPropDlg(CTimingDoc& doc, WaveformSeparator* separator, SeparatorPropFields& dlg);
void ApplySeparatorPropDlg(CTimingDoc& doc, WaveformSeparator* copy, const SeparatorPropFields& dlg);
bool ApplySeparatorChanges(CTimingDoc& doc, const SeparatorPropFields& dlg);

// ---- sample events and flags ----
void EditSampleEventProperties(CTimingDoc& doc, SampleEvent* e);
int FillSampleEventPropDlg(CTimingDoc& doc, SampleEvent* e, SampleEventPropFields& dlg);
void ApplySampleEventPropDlg(CTimingDoc& doc, SampleEvent* copy, const SampleEventPropFields& dlg);
// Edits the dialog's event ("Edit Sample Event"), or adds a new uniquely named one when it has
// none ("Add Sample Event"), which the dialog then edits on its next Apply; false when the name
// is another event's.
bool CommitSampleEventPropDlg(CTimingDoc& doc, SampleEventPropFields& dlg);
// Moves an event's sample to a time and its arrow to the row and lane at a depth, recorded as an
// edit of its dialog's record; false when the time is not after its start edge.
bool ReplaceSampleEvent(CTimingDoc& doc, SampleEvent* e, double time, std::int32_t depth);
void EditFlagEventProperties(CTimingDoc& doc, FlagEvent* f);
int FillFlagEventPropDlg(CTimingDoc& doc, FlagEvent* f, FlagEventPropFields& dlg);
void ApplyFlagEventPropDlg(CTimingDoc& doc, FlagEvent* copy, const FlagEventPropFields& dlg);
bool CommitFlagEventPropDlg(CTimingDoc& doc, FlagEventPropFields& dlg);
