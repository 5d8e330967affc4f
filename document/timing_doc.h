#pragma once
// CTimingDoc: the document of one timing diagram: its contents (DiagramContent, whose lists it
// owns), the action history, the defaults of the Contact Bounce and Clock Cycles dialogs, and the
// save point that decides whether it is modified.
//
// Its members are grouped by area below; each section names the source files that define them.
// What the document does with its data lives here; what acts on it from outside has its own
// home: the action kinds in document/actions/, the property-dialog drivers in
// document/drivers/ (functions over the document and the dialog runner).
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "document/change_set.h"
#include "document/design_file.h"
#include "document/diagram_content.h"
#include "document/diagram_view_sink.h"
#include "document/edit_changes.h"
#include "platform/doc_view.h"

struct ListHeader;
struct SListNode;
struct DListNode;
struct Waveform;
struct Edge;
struct Relationship;
struct Annotation;
struct SampleEvent;
struct FlagEvent;
struct Drawing;
struct TimeBreak;
struct WaveformSeparator;
struct CustomRuler;
struct Parameter;
struct EditAction;
class EditHistory;
struct SettingsRecord;
class CVarDoc;
class DiagramParameters;
struct ClockCyclesRequest;
class DelayPropagation;
class ListNameIndex;
class DesignFiles;
class ClipboardTransfer;
class RelationshipLayout;
class DiagramTiming;
class BusRows;
class RowReferences;
class LabelTexts;

class CTimingDoc : public Document, public DiagramContent {
public:
    // =========================================================================================
    // Construction and destruction (timing_doc.cpp)
    // =========================================================================================
    CTimingDoc();
    ~CTimingDoc() override;
    bool OnNewDocument() override;

    // =========================================================================================
    // Members, in order (timing_doc.cpp initialises every one)
    // =========================================================================================
    // The diagram's lists, settings block, clipboard options and number format are DiagramContent's.
    CVarDoc* m_pVarDoc = nullptr;  // the parameters spreadsheet showing this diagram, none while closed
    // Last values of the Contact Bounce dialog.
    std::int32_t m_bouncePeaks = 3;
    double m_bounceTime = 0.0;         // femtoseconds; 10 display units after construction
    double m_bounceEndJitter = 0.0;
    double m_bounceStartJitter = 0.0;
    // Last values of the Clock Cycles dialog.
    std::int32_t m_cyclesPeriods = 1;
    double m_cyclesPeriod = 0.0;       // femtoseconds; 4 display units after construction
    std::int32_t m_cyclesDuty = 50;    // percent
    double m_cyclesRisingJitter = 0.0;
    double m_cyclesFallingJitter = 0.0;
    EditChanges m_editChanges;            // runtime: what the action being run touched
    std::int32_t m_notLoading = 1;        // 0 while a design file is being read
    bool m_fitAwaitsView = false;         // the last Full View had no view to measure
    // Sequence number of the action that was current at the last save (0: none).
    std::int32_t m_savePoint = 0;
    ListHeader* m_selectionNames = nullptr;  // names written while only a selection is saved

    // =========================================================================================
    // Views of the document (timing_doc_views.cpp). Each walks the views in the order they
    // were added; views that are no diagram views are skipped.
    // =========================================================================================
    DiagramViewSink* GetFirstDiagramView() const;
    void InvalidateAllViews();
    void ClearSelectionInViews();
    void DrawMarkedWaveformIcons(bool draw);
    // With busFlag a bit row stands for its bus, and an expanded bus redraws its bit rows too.
    void SelectWaveformInViews(Waveform* waveform, bool busFlag, bool keepSelection);
    // value is a time in display units when isTime, else a vertical position.
    void ScrollAllViews(int value, bool isTime);
    void UpdateAllScrollSizes();
    void RegenerateClocksAndLayout();

    // =========================================================================================
    // Settings and modified state (timing_doc.cpp, timing_doc_modified.cpp)
    // =========================================================================================
    // Gives the diagram and every object in it the user's defaults; records nothing and does
    // not mark the document modified (the caller does).
    void ApplyDefaultSettings();
    // Recomputes the modified state from the save point and the current action, and puts the
    // "*" in the title accordingly.
    void UpdateModifiedState();
    // Shows the diagram as modified for a change made outside the action history; the mark
    // stays until the diagram is saved.
    void MarkModified();
    // A new action's sequence number: larger than every number this document gave before, so
    // that an action made after an undo never takes the number of the saved one.
    std::int32_t NextActionSequence();
    // After a successful save: the current action becomes the save point.
    void TakeSavePoint();
    // Title without any "*".
    std::string GetTitleWithoutMark() const;

    // =========================================================================================
    // Zoom commands (timing_doc_zoom.cpp)
    // =========================================================================================
    void OnViewShrink();
    void OnViewGrow();
    void OnViewFullView();
    void OnViewRangeView();
    // The view now shows at its real width. A diagram fitted while it had no view (as on
    // opening) fits again on its first view, unless a zoom was chosen since.
    void OnViewShown(DiagramViewSink* view);
    // View/Show Hidden and View/Show Locked Edges (display_switches.cpp): toggle the application's
    // setting, its check mark (and the toolbar picture), then redraw; the diagram stays unmodified.
    void OnViewShowHidden();
    void OnUpdateViewShowHidden(CommandState& state) const;
    void OnViewShowLockedEdges();
    void OnUpdateViewShowLockedEdges(CommandState& state) const;
    double GetFullViewZoom(int widthMm);
    void ZoomToFit(DiagramViewSink* view, int widthMm);
    // Times in display units; the y values are not used.
    void ZoomToTimeRange(double x1, double y1, double x2, double y2);
    // Zooms to the range [start, end] (display units) on the first view and scrolls every view
    // to its start; a range that is empty leaves the zoom as it is.
    void ZoomToRange(double start, double end);

    // =========================================================================================
    // Command routing (timing_doc_commands.cpp): each command id reaches its handler there.
    // =========================================================================================
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    // =========================================================================================
    // Lookups by name (list_name_index.cpp): what FindWaveformByName and FindRelationshipByName
    // find in the document's lists, through indexes kept over them. Copies are in object_copies.h.
    // =========================================================================================
    SListNode* FindRowByName(const char* name);
    SListNode* FindRelationshipNode(const char* name);

    // =========================================================================================
    // Design file, loading and saving, backups, TDML export and import (DesignFiles)
    // =========================================================================================
    DesignFiles& Files();
    const DesignFiles& Files() const;
    // Closing goes through Files().OnFileClose, never the framework's own question.
    bool SaveModified() override { return false; }

private:
    std::unique_ptr<DesignFiles> m_files;

public:

    // =========================================================================================
    // Action history: recording, undo, redo, repeat (EditHistory, edit_history.h)
    // =========================================================================================
    EditHistory& History() { return *m_history; }
    const EditHistory& History() const { return *m_history; }
    // Every view redraws (a full update, no hint).
    void RedrawAllViews();

    // What a performer did: redraw all views afterwards, or nothing more (it stopped, or
    // selected or scrolled itself).
    enum class ActionOutcome { kRedraw, kDone, kUnknown };
    // Cut, paste and merge (codes 99, 101, 103), defined with the clipboard code.
    ActionOutcome PerformClipboardAction(EditAction* action, bool undo);

private:
    std::unique_ptr<EditHistory> m_history;

public:

    // =========================================================================================
    // Edit operations (edit_operations.cpp; Search & Replace's check with its action in
    // actions/row_actions.cpp). Each operation records one action; objects passed as new,
    // edited or owned are taken over by the record.
    // =========================================================================================
    // Asks about each clock derived from the row first; Cancel changes nothing.
    void DeleteWaveform(const char* name);
    // With reset, every edge of the edited waveform loses its uncertainties first.
    void EditWaveform(Waveform* edited, const char* liveName, int reset);
    void AddWaveform(Waveform* w);
    // after: the row the moved one is to follow; none moves it to the top.
    void MoveWaveform(const char* moved, const char* after);
    void ReplaceWaveformNames(const char* search, const char* replacement, int caseSensitive, int includeLocked);
    // 1 when the replacement leaves every renamed row a non-empty name that no other row has.
    int CanReplaceNames(const char* search, const char* replacement, int caseSensitive, int includeLocked);
    void InsertTimeBreak(double time, int style);
    void AddState(Waveform* w, double duration);
    // Moves transition k (its state record is k + 2) from oldTime to newTime, whole display
    // units: the move a drag of the edge ends with. The record makes the change.
    void EditEdge(Waveform* w, std::int32_t k, std::int32_t oldTime, std::int32_t newTime);
    // The same move when the drag has already made it in the diagram: before is a copy of the
    // state record k + 2 as it was before the drag (none at the end of the row), taken over.
    // stampAtPress, the last edge stamp when the drag began, lets the views lay out again only
    // the rows the drag changed and what is tied to them; 0 (unknown): everything.
    void EditEdgeDragged(Waveform* w, std::int32_t k, std::int32_t oldTime, std::int32_t newTime, Edge* before,
                         std::uint64_t stampAtPress = 0);
    // state -1: the next state of the cycle.
    void SetStateLevel(Waveform* w, std::int32_t index, std::int32_t state);
    void DeleteState(Waveform* w, std::int32_t index);
    // style -1 keeps the style; nothing is recorded without a break at exactly oldTime.
    void ModifyTimeBreak(double newTime, double oldTime, std::int32_t style);
    void DeleteTimeBreak(TimeBreak* b);
    void AddPulse(Waveform* w, std::int32_t index, double offset);
    // rows: the selected rows (items are row records), or none for every row.
    void SmoothWaveforms(const ListHeader* rows);
    void InsertRelationship(Relationship* r);
    void DeleteRelationship(Relationship* r);
    void AddAnnotation(Annotation* a);
    void SetAnnotationText(Annotation* a, const char* text);
    void DeleteAnnotation(Annotation* a);
    void MoveAnnotation(Annotation* a, double x, double y);
    void AddCustomRuler(CustomRuler* r);
    // edited: the live ruler's copy with the dialog applied (taken over).
    void EditCustomRuler(CustomRuler* edited, CustomRuler* live, int relabel);
    void DeleteCustomRuler(const char* name);
    // position in display units.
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
    // end in display units.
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
    void EditDrawing(Drawing* edited);
    // A new name list (heap names in selection order); *content ends as 1 after a drawing, 2
    // after an annotation, 0 when there is neither.
    ListHeader* SelectionToNameList(const ListHeader* selection, std::int32_t* content);
    // A new name-pair list {0, name} of the rows.
    ListHeader* WaveformSelectionToList(const ListHeader* rows);

public:

    // =========================================================================================
    // Cut, copy, paste and merge (ClipboardTransfer)
    // =========================================================================================
    ClipboardTransfer& Clipboard();
    const ClipboardTransfer& Clipboard() const;

private:
    std::unique_ptr<ClipboardTransfer> m_clipboard;

public:

    // =========================================================================================
    // Edge timing and clocks, smoothing (DiagramTiming, diagram_timing.h)
    // =========================================================================================
    DiagramTiming& Timing() { return *m_timing; }
    const DiagramTiming& Timing() const { return *m_timing; }

private:
    std::unique_ptr<DiagramTiming> m_timing;

public:

    // =========================================================================================
    // Delay propagation and constraint checks (delay_propagation.h)
    // =========================================================================================
    // The part that moves edges so that delays hold, and checks delays and constraints.
    DelayPropagation& Delays() { return *m_delays; }
    const DelayPropagation& Delays() const { return *m_delays; }

private:
    std::unique_ptr<DelayPropagation> m_delays;

public:

    // =========================================================================================
    // Relationship lanes, layout and row lookup (RelationshipLayout, relationship_layout.h)
    // =========================================================================================
    RelationshipLayout& Layout() { return *m_layout; }
    const RelationshipLayout& Layout() const { return *m_layout; }

private:
    std::unique_ptr<RelationshipLayout> m_layout;
    std::shared_ptr<ListNameIndex> m_rowNames, m_relationshipNames;

public:
    // =========================================================================================
    // Bus values and bit rows (BusRows, bus_rows.h), name references: renaming and removal
    // cascades (RowReferences, name_references.h), label texts (LabelTexts, label_texts.h)
    // =========================================================================================
    BusRows& Buses() { return *m_buses; }
    RowReferences& References() { return *m_references; }
    LabelTexts& Labels() { return *m_labels; }

private:
    std::unique_ptr<BusRows> m_buses;
    std::unique_ptr<RowReferences> m_references;
    std::unique_ptr<LabelTexts> m_labels;

public:
    // =========================================================================================
    // Expression evaluator and parameters: the operations on m_parameters, the relationships
    // that use a parameter and the kept index of what value texts name (document/diagram_parameters.h)
    // =========================================================================================
    DiagramParameters& Parameters() { return *m_parameterPart; }
    const DiagramParameters& Parameters() const { return *m_parameterPart; }
    // Inside a DiagramParameters::ParameterUseScope, once the delay network was found to match the
    // lists: it serves every propagation of the scope without being checked again, and keeps its
    // visited marks. The scope's end clears it.
    bool m_networkTrusted = false;

private:
    std::unique_ptr<DiagramParameters> m_parameterPart;

private:
    // Largest sequence number handed out or seen; only grows.
    std::int32_t m_lastSequence = 0;
    // A change outside the history since the last save.
    bool m_modifiedOutsideHistory = false;
};

// Clears the hidden flag of every signal, clock and bus (rulers and separators keep theirs).
void UnhideAllWaveforms(CTimingDoc& doc);
