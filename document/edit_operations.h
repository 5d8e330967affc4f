#pragma once
// EditOperations: the document's edit operations (CTimingDoc::Edits()). Each turns a request of
// the view, a dialog or a driver into one recorded action through a Commit; what the action then
// does is its kind's, in document/actions/. Objects passed as new, edited or owned are taken over
// by the record. An operation that would leave the diagram as it is (a move to where the object
// stands, a value it already has) records nothing, so the diagram does not show as modified.
// Definitions: edit_operations.cpp (Search & Replace's check with its action in
// actions/row_actions.cpp).
#include <cstdint>

class CTimingDoc;
class Commit;
struct Annotation;
struct ClockCyclesRequest;
struct CustomRuler;
struct Drawing;
struct Edge;
struct FlagEvent;
struct ListHeader;
struct Parameter;
struct Relationship;
struct SampleEvent;
struct TimeBreak;
struct Waveform;
struct WaveformSeparator;

class EditOperations {
public:
    explicit EditOperations(CTimingDoc& doc);
    EditOperations(const EditOperations&) = delete;
    EditOperations& operator=(const EditOperations&) = delete;

    // Asks about each clock derived from the row first; Cancel changes nothing.
    void DeleteWaveform(const char* name);
    // With reset, every edge of the edited waveform loses its uncertainties first.
    void EditWaveform(Waveform* edited, const char* liveName, int reset);
    void AddWaveform(Waveform* w);
    // after: the row the moved one is to follow; none moves it to the top.
    void MoveWaveform(const char* moved, const char* after);
    void ReplaceWaveformNames(const char* search, const char* replacement, int caseSensitive, int includeLocked);
    // 1 when the replacement leaves every renamed row a non-empty name that no other row has.
    // Whether the search renames any row (a bit row, named after its bus, is never taken).
    bool ReplacesAnyName(const char* search, const char* replacement, int caseSensitive, int includeLocked) const;
    int CanReplaceNames(const char* search, const char* replacement, int caseSensitive, int includeLocked) const;
    void InsertTimeBreak(double time, int style);
    void AddState(Waveform* w, double duration);
    // Moves transition k (the end of record k) to newTime, in whole shown units: the move a
    // drag of the edge ends with, made in one step. Recorded as the drag's step is.
    void EditEdge(Waveform* w, std::int32_t k, std::int32_t newTime);
    // The move of an edge when the drag has already made it in the diagram through drag, the
    // live commit it opened at the press: pushed as one step recorded as performed, whose change
    // set is what the drag wrote, and which keeps every edge record the drag wrote as it was and
    // as the drag left it. The delays tied to the rows it moved are propagated into it first;
    // when they cannot settle there (propagating again would move edges still), or the drag left
    // every record as it found it, the drag is put back and false returned (nothing recorded).
    bool EditEdgeDragged(Commit& drag, Waveform* w);
    // state -1: the next state of the cycle.
    void SetStateLevel(Waveform* w, std::int32_t index, std::int32_t state);
    void DeleteState(Waveform* w, std::int32_t index);
    // style -1 keeps the style; nothing is recorded without a break at exactly oldTime. With
    // asDefault the style also becomes the diagram's break style, the one the next break takes.
    void ModifyTimeBreak(double newTime, double oldTime, std::int32_t style, bool asDefault = false);
    void DeleteTimeBreak(TimeBreak* b);
    void AddPulse(Waveform* w, std::int32_t index, double offset);
    // rows: the selected rows (items are row records), or none for every row.
    void SmoothWaveforms(const ListHeader* rows);
    // valueParameter: a parameter made of the value typed for the relationship, which its value
    // names (taken over); added in the same undo step, ahead of the relationship. A delay that
    // cannot hold, or whose range would give a band to an edge another delay's range gives one,
    // is refused with a message (false; both are freed).
    bool InsertRelationship(Relationship* r, Parameter* valueParameter = nullptr);
    // edited: the live relationship's copy with the dialog applied (taken over). A delay whose
    // range would give a band to an edge another delay's range gives one is refused with a
    // message (false; both are freed).
    bool EditRelationship(Relationship* edited, Relationship* live, Parameter* valueParameter = nullptr);
    void DeleteRelationship(Relationship* r);
    void AddAnnotation(Annotation* a);
    void SetAnnotationText(Annotation* a, const char* text);
    void DeleteAnnotation(Annotation* a);
    void MoveAnnotation(Annotation* a, double x, double y);
    void AddCustomRuler(CustomRuler* r);
    // edited: the live ruler's copy with the dialog applied (taken over).
    void EditCustomRuler(CustomRuler* edited, CustomRuler* live, int relabel);
    void DeleteCustomRuler(const char* name);
    // position in whole shown units.
    void MoveRulerGraduation(const char* ruler, std::int32_t number, std::int32_t position);
    // kind: 0 signal, 1 clock, 2 bus, 3 custom ruler. Asks first for clocks.
    void ConvertWaveform(Waveform* w, std::int32_t kind);
    void AddWaveformSeparator(WaveformSeparator* s);
    void DeleteWaveformSeparator(WaveformSeparator* s);
    void AddSampleEvent(SampleEvent* e);
    void DeleteSampleEvent(SampleEvent* e);
    void AddFlagEvent(FlagEvent* f);
    void DeleteFlagEvent(FlagEvent* f);
    // v: the depth where the object was dropped; snapped to a row and kept below the time scale.
    void MoveRelationship(Relationship* r, std::int32_t v);
    void MoveFlagEvent(FlagEvent* f, std::int32_t v);
    std::int32_t SnapVerticalPosition(std::int32_t v) const;
    void AddContactBounce(Waveform* w, Edge* bounce);
    void AddClockCycles(Waveform* w, ClockCyclesRequest* request, std::int32_t index, double time);
    // end in whole shown units.
    void SetDiagramEnd(std::int32_t end);
    // Consumes the selection: its list (nodes only) is destroyed and *selection set to none.
    std::int32_t DeleteSelection(ListHeader** selection);
    void HideWaveforms(const ListHeader* rows, std::int32_t hidden);
    void LockWaveforms(const ListHeader* rows, std::int32_t locked);
    void MoveFlagText(FlagEvent* f, double x, double y);
    void MoveSampleEventText(SampleEvent* e, double x, double y);
    void MoveRelationshipText(Relationship* r, double x, double y);
    void InsertDrawing(Drawing* d);
    void MoveDrawing(Drawing* d, double dx, double dy);
    void DeleteDrawing(Drawing* d);
    void MoveDrawingText(Drawing* d, double x, double y);
    // handle 1 (x1, y1), 2 (x2, y2), 3 (x2, y1), 4 (x1, y2).
    void ResizeDrawing(Drawing* d, double x, double y, std::int32_t handle);
    // edited: the live drawing's copy with the dialog applied (taken over).
    void EditDrawing(Drawing* live, Drawing* edited);
    // The diagram's settings that a view or the print dialog changes; nothing is recorded when
    // the value stays. width: of the name column, at least 40 mm.
    void SetNameColumnWidth(std::int32_t width);
    // clock: the snap-to-clock reference row, empty for none; edges -1 keeps the snap edges.
    void SetSnapReference(const char* clock, std::int32_t edges);
    void SetPrintFontRatio(std::int32_t ratio);
    // A new name list (heap names in selection order); *content ends as 1 after a drawing, 2
    // after an annotation, 0 when there is neither.
    static ListHeader* SelectionToNameList(const ListHeader* selection, std::int32_t* content);
    // A new name-pair list {0, name} of the rows.
    static ListHeader* WaveformSelectionToList(const ListHeader* rows);

private:
    // Whether the delay may be inserted; when not, the message says why.
    bool DelayFits(const Relationship* r, const Parameter* valueParameter);
    CTimingDoc& m_doc;
};

// The edit operations of doc, for a caller that holds the document only to edit it.
EditOperations& EditsOf(CTimingDoc& doc);
