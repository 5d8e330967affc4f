#pragma once
// CTimingDoc: the document of one timing diagram. It owns the diagram's object lists, its own
// settings block, its clipboard picture options, the action history, the defaults of the Contact
// Bounce and Clock Cycles dialogs, and the save point that decides whether it is modified.
//
// Its members are grouped by area below; each section names the source files that define them.
// What the document does with its data lives here; what acts on it from outside has its own
// home: the action kinds in document/actions/, the property-dialog drivers in
// document/drivers/ (functions over the document and the dialog runner).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/change_set.h"
#include "document/delay_propagation.h"
#include "document/design_file.h"
#include "document/diagram_settings.h"
#include "document/diagram_view_sink.h"
#include "document/edit_changes.h"
#include "platform/doc_view.h"
#include "platform/number_format.h"
#include "settings/clipboard_options.h"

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
class EditRequest;
class ActionKindTable;
struct SettingsRecord;
class CVarDoc;
struct ArrowRow;
struct ArrowSpan;
struct LaneTable;
struct ClockCyclesRequest;
class DelayNetwork;
class EdgeTimeCache;
class ListNameIndex;

void DeleteDelayNetwork(DelayNetwork* network);

// An edge that the view's drag is moving: delays on it are looked up by FindDelayAtEdge.
struct MovedEdgeEntry {
    Waveform* waveform;
    std::int32_t edgeIndex;
    void* object;
};

// Command ids of the document's commands.
namespace doc_cmd {
constexpr int kEditRedo = 57644;
constexpr int kEditUndo = 32856;
constexpr int kEditRepeat = 57640;
constexpr int kViewFullView = 32773;
constexpr int kViewGrow = 32772;
constexpr int kViewShrink = 32771;
constexpr int kViewRangeView = 32774;
constexpr int kViewShowHidden = 32833;
constexpr int kViewShowLockedEdges = 32849;
constexpr int kUnhideAllWaveforms = 32828;
constexpr int kEditSearchReplaceWaveformName = 32836;
constexpr int kRefresh = 32850;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFileClose = 57602;
constexpr int kOptionsAutobackup = 32795;
constexpr int kFileDiagramProperties = 32870;
constexpr int kExportTdml = 32854;
constexpr int kAddVariable = 32807;  // toolbar button whose image a new document puts back
}  // namespace doc_cmd

constexpr int kAddVariableBitmap = 346;

// Zoom limits of Grow and Shrink.
constexpr double kMinZoom = 0.001;
constexpr double kMaxZoom = 128.0;

class CTimingDoc : public Document {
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
    CVarDoc* m_pVarDoc = nullptr;  // the parameters spreadsheet showing this diagram, none while closed
    DiagramSettings m_diagramSettings;
    ClipboardOptions m_clipboardOptions;
    NumberFormat m_numberFormat;  // how its values are shown: the settings' "Number of Decimals"
    ListHeader* m_annotations = nullptr;    // Annotation; none until the first one
    ListHeader* m_relationships = nullptr;  // Relationship; none until the first one
    ListHeader* m_waveforms = nullptr;      // Waveform, CustomRuler, WaveformSeparator in display order; never none
    ListHeader* m_sampleEvents = nullptr;
    ListHeader* m_flagEvents = nullptr;
    ListHeader* m_drawings = nullptr;
    ListHeader* m_timeBreaks = nullptr;     // TimeBreak
    DListNode* m_currentAction = nullptr;   // history node of the last performed action; none when none
    ListHeader* m_history = nullptr;        // doubly linked EditAction records; none until the first
    const ActionKindTable* m_actionKinds = nullptr;  // what its records can do; none: the standard kinds
    ListHeader* m_parameters = nullptr;     // doubly linked Parameter records; none until the first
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
    std::int32_t m_lastRowLaneCount = 0;  // runtime, kept by the layout
    // Counts the layouts that gave a row another lane count (rows then stand elsewhere).
    std::uint64_t m_laneCountChanges = 0;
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
    // Object lookups and copies (object_copies.cpp; the free copies are in object_copies.h)
    // =========================================================================================
    void AssignWaveform(Waveform* dst, const Waveform* src);
    void AssignEdge(Waveform* waveform, Edge* dst, const Edge* src);  // every field, the index included
    CustomRuler* CopyCustomRuler(const CustomRuler* src);  // none when memory runs out
    void AssignCustomRuler(CustomRuler* dst, const CustomRuler* src);
    Annotation* CopyAnnotation(const Annotation* src);  // the copy gets a free id of this document
    ListHeader* CopyGraduationList(const ListHeader* graduations) const;
    void CountWaveformKinds(std::int32_t* clocks, std::int32_t* signals, std::int32_t* buses) const;
    SListNode* FindClockGridByWaveform(const char* name) const;
    SListNode* FindRulerByWaveform(const char* name) const;
    // What FindWaveformByName and FindRelationshipByName find in the document's lists, through
    // indexes kept over them (list_name_index.cpp).
    SListNode* FindRowByName(const char* name);
    SListNode* FindRelationshipNode(const char* name);

    // =========================================================================================
    // Design file, loading and saving, backups (load_save.cpp)
    // Failures are reported to the user here; a false result means the message was shown.
    // =========================================================================================
    // File/Open: reads the design file into this new document and makes it the document's
    // file; a file that cannot be read leaves the document as it was.
    bool OnOpenDocument(const std::string& path);
    // Reads the file's settings and objects into the document (appended to its lists), then
    // regenerates clocks, converts older designs, fits the view and lays the diagram out.
    // With error, a failure's message is put there instead of being shown.
    bool LoadDesign(const std::string& path, std::string* error = nullptr);
    // Writes the document (only the objects of m_selectionNames while that is set) through a
    // temporary file renamed over path.
    bool StoreDesign(const std::string& path, std::string* error = nullptr);
    // Reads a design file into the given settings and lists without touching the document;
    // reports a failure (the lists then hold what was read before it).
    bool ReadDesignInto(const std::string& path, DiagramSettings& settings, ClipboardOptions& clipboard,
                        DesignLists& lists);
    // The same over bytes already in memory; path names the file in the messages.
    bool ReadDesignBytes(const std::uint8_t* data, std::size_t size, const std::string& path,
                         DiagramSettings& settings, ClipboardOptions& clipboard, DesignLists& lists);
    // Makes what a read gave the document's own and runs the steps that follow a load.
    void TakeLoadedDesign(const DiagramSettings& settings, const ClipboardOptions& clipboard, DesignLists& lists);
    // Appends every loaded list to the document's own (the loaded headers are freed).
    void AppendLoadedLists(DesignLists& lists);
    // The document's lists as the design file sees them (not owned).
    DesignLists DocumentLists() const;
    void ConvertOldDesign();
    // Relationships and sample events of old files kept a row's y in their fixed lane.
    void ConvertOldFixedLanes();
    // The loader's messages for the codes -1, -2 and -3.
    static void ReportDesignReadError(int code, const std::string& path);
    // A file that could not be opened or written; silent while a load runs.
    void ReportSaveLoadException(const std::string& path, const std::string& reason, bool saving);
    // True when the diagram was written.
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileClose();
    // 0: an ordinary save; otherwise a backup copy "%s-1.bak" (older ones shifted up to the
    // "Auto Backup Revision" setting) that changes neither the path nor the modified mark.
    void AutoBackup(int flag);
    // 0 when the user cancelled the close.
    int CloseDiagram();
    // Closing goes through OnFileClose, never the framework's own question.
    bool SaveModified() override { return false; }
    void OnOptionsAutobackup();
    void OnUpdateOptionsAutobackup(CommandState& state);
    void CloseParametersDocument();

    // =========================================================================================
    // TDML export and import (tdml_commands.cpp)
    // =========================================================================================
    // File/Export/Tdml: asks for the target (the title with ".tdml"), then ExportTdml.
    void OnExportTdml();
    // Writes the diagram as a TDML file at path, its messages to the ".log" beside it and in the
    // Log Output dialog. False when the export failed (reported; an earlier file is kept).
    bool ExportTdml(const std::string& path);
    // File/Import on a new diagram: reads the TDML file into the document, recomputes it and
    // marks it modified; what was read before a failure stays. False when the import failed
    // (reported and logged).
    bool ImportTdml(const std::string& path);

    // =========================================================================================
    // Action history: recording, undo, redo, repeat
    // =========================================================================================
    // Sequence number of the action in the current history node; 0 when none.
    std::int32_t GetCurrentSequence() const;
    // Frees the history with every action record (the destructor calls it).
    void DestroyHistory();
    // Builds a record of the request's code, completes it from the request (the kind's family
    // file under document/actions/ says what each slot holds; objects handed over are taken over
    // by the record, and freed with the request when the record cannot be made), pushes and
    // performs it, and says what changed. A code the table lacks is traced and refused; out of
    // memory: nothing recorded. Edits reach it through a Commit (document/commit.h).
    ChangeSet RecordAction(EditRequest&& request);
    // The same for a change a drag has already made in the diagram: the request's second slot
    // is the copy of what was there before the drag, and the record is pushed without performing
    // it. Only kinds whose undo needs nothing from perform accept it
    // (ActionKind::performedByDrag).
    ChangeSet RecordPerformedAction(EditRequest&& request);
    // Cuts the redo branch, numbers the record, drops the oldest beyond the undo depth, appends
    // it as the current record and performs it (unless told it is already performed). Takes
    // the record over.
    ChangeSet PushAction(EditAction* action, bool perform = true);
    ChangeSet PerformAction();
    ChangeSet UndoAction();
    // The kinds this document's records are made and run by (the standard table until told).
    const ActionKindTable& ActionKinds() const;
    void UseActionKinds(const ActionKindTable& kinds) { m_actionKinds = &kinds; }
    // Pushes the next repetition of the history's last record (Add signal, Insert Break, Add
    // State, Add Custom Ruler, Add Waveform Separator).
    void RepeatLastAction();
    void OnEditUndo();
    // Undo (also the view's context menu) and redo say what they changed (nothing done:
    // ChangeSet::nothing).
    ChangeSet Undo();
    ChangeSet Redo();
    void OnEditRedo();
    void OnEditRepeat();
    void OnUpdateEditRepeat(CommandState& state) const;
    // Texts of the Undo and Redo items; none when there is nothing to undo or redo.
    const char* GetUndoDescription() const;
    const char* GetRedoDescription() const;
    // Every view redraws (a full update, no hint).
    void RedrawAllViews();

    // What a performer did: redraw all views afterwards, or nothing more (it stopped, or
    // selected or scrolled itself).
    enum class ActionOutcome { kRedraw, kDone, kUnknown };
    // Cut, paste and merge (codes 99, 101, 103), defined with the clipboard code.
    ActionOutcome PerformClipboardAction(EditAction* action, bool undo);

private:
    // A completed record, or none when the code is unknown or the record cannot be made.
    EditAction* MakeActionRecord(EditRequest& request);
    // Performs or undoes the current record through its kind; what it changed.
    ChangeSet RunCurrentAction(bool undo);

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
    // Cut, copy, paste and merge (clipboard_merge.cpp). Rows, annotations and drawings travel
    // through the temporary design file in the user's own folder.
    // =========================================================================================
    // Writes the selected objects (items are object records) to the temporary file.
    void CopySelection(const ListHeader* selection);
    // Records a cut once the selected objects are in the temporary file (nothing when it could
    // not be written). Consumes the selection: its list (nodes only) is destroyed.
    void CutSelection(ListHeader** selection);
    // Pastes the temporary file's objects; annotations and drawings land at (x, y).
    void Paste(double x, double y);
    // Asks for a design file and merges its objects into the diagram.
    void MergeDiagrams();
    std::string TempDesignPath() const;
    // Writes only the named objects to the temporary file; false (reported) when it failed.
    bool SaveToTempFile(ListHeader* names);
    // Takes the named rows, drawings and annotations ("@&-Annot%d") out of the diagram (also for
    // Del Waveforms); the removal list (RemovedObjectEntry items) gives them back through
    // RestoreRemovedObjects, which frees it and sets the pointer to none.
    ListHeader* RemoveNamedObjects(ListHeader* names);
    void RestoreRemovedObjects(ListHeader** removed);
    // With the loaded objects standing in the document's lists: renames the loaded rows whose
    // names the set-aside list has (and their references), listing every row in added.
    void MergeWaveformRows(ListHeader* setAside, ListHeader* added);
    // The same for the loaded objects of one kind; position (x, y) places annotations and
    // drawings of a paste.
    void MergeLoadedList(std::int32_t kind, ListHeader* setAside, ListHeader* added, const double* position);
    // Takes out every object a paste or merge added that is still there; frees the list.
    void RemovePastedObjects(ListHeader** added);

private:
    ActionOutcome PerformPasteOrMerge(EditAction* action);
    // Reports a design file that cannot be read.
    bool CanReadForMerge(const std::string& path);
    void FitLoadedObjects(EditAction* action, const DesignLists& own, ListHeader* added, bool* orphanedClock);

public:

    // =========================================================================================
    // Edge timing and clocks (edge_timing_doc.cpp, edge_smoothing.cpp; free functions in
    // edge_timing.h)
    // =========================================================================================
    void RegenerateClockEdges();
    // The item of that name: separators and rulers by their own names, waveforms by theirs.
    SListNode* FindWaveformNode(const char* name, const ListHeader* list = nullptr) const;
    SListNode* FindClockDerivedFrom(const char* clockName) const;
    SListNode* FindFlagOnRow(const char* rowName) const;
    SListNode* FindSampleEventOnRow(const char* rowName) const;
    // The transition's time widened by its uncertainty: the latest when late, else the earliest.
    double GetEdgeTimeBound(const Waveform* w, std::int32_t transition, int late) const;
    // The same bound, read from the running sums the layout keeps per row: a walk of the row's
    // records only when they changed since.
    double KeptEdgeTimeBound(const Waveform* w, std::int32_t transition, int late);
    void GetRelationshipEdgeTimes(const Relationship* r, Waveform** ws, Waveform** we, double* ts, double* te) const;
    void GetRelationshipEdgeTimeRanges(const Relationship* r, Waveform** ws, Waveform** we, double* startEarliest,
                                       double* startLatest, double* endEarliest, double* endLatest) const;
    void UpdateDerivedClockPeriods(const Waveform* source);
    void InsertClockCycles(Waveform* w, const ClockCyclesRequest& request, SListNode* node, double splitTime);
    // Merges neighbouring records of equal high, low or high-impedance state.
    void SmoothWaveform(Waveform* w);
    // SmoothWaveform of each row, with one pass over the references and one layout at the end.
    void SmoothRows(const std::vector<Waveform*>& rows);
    // Splits merged records again after the waveform's earlier copy in the list.
    void UnsmoothWaveform(Waveform* w, const ListHeader* earlier);
    // References to w's transitions above index move by 2 x count.
    void ShiftEdgeReferences(const Waveform* w, std::int32_t index, std::int32_t count);
    void NormalizeFlagRows();
    Waveform* CopyWaveform(const Waveform* w, int withEdges) const;  // none when memory runs out
    // kind 0 falling, 1 rising, 2 any; the n-th such edge after (n > 0) or before (n < 0) time.
    double FindEdgeTimeFrom(const Waveform* w, double time, std::int32_t kind, std::int32_t n) const;
    double FindNearestEdgeTime(double time, std::int32_t n) const;
    double DisplayUnitFactor() const;  // femtoseconds of the display unit

    // While a LayoutBatch lives, RecalcLayout only notes that it is due; the last batch to end
    // runs it once (with re-anchoring when any call asked for it).
    class LayoutBatch {
    public:
        explicit LayoutBatch(CTimingDoc& doc);
        ~LayoutBatch();
        LayoutBatch(const LayoutBatch&) = delete;
        LayoutBatch& operator=(const LayoutBatch&) = delete;

    private:
        CTimingDoc& m_doc;
    };

private:
    void SmoothRecords(Waveform* w);
    void ShiftMergedReferences(const Waveform* w, const std::vector<std::int32_t>& merges);
    // Row (folded name) -> the merges of each smoothing of it, while SmoothRows runs.
    using PendingShifts = std::unordered_map<std::string, std::vector<std::vector<std::int32_t>>>;
    PendingShifts* m_pendingShifts = nullptr;
    int m_layoutBatchDepth = 0;
    bool m_layoutPending = false;
    int m_layoutPendingAnchor = 0;

public:

    // =========================================================================================
    // Delay propagation and constraint checks (delay_propagation.cpp)
    // =========================================================================================
    // side 1 moves the end transition, 0 the start transition; override stands for the row of
    // its name (a changed copy of a clock). Returns 0.0 or a DelayStatus.
    double PropagateDelay(Relationship* r, int apply, int side, Waveform* override, ListHeader** changed,
                          Relationship** offending);
    // Clears the visited marks first. Also fails with kDelayCannotHold when, once applied, a
    // delay it reached still does not hold (a cycle of delays).
    double PropagateDelayFresh(Relationship* r, int apply, int side, Waveform* override, ListHeader** changed,
                               Relationship** offending);
    Relationship* NextUnpropagatedDelay();
    // With moves, a "WARNING:" line goes there for each edge a delay moved (its row, its time
    // before and after), so that an import says where the file's edges did not fit its delays.
    void PropagateAllDelays(MessageList** moves = nullptr);
    double PropagateDelaysAtEdge(Waveform* w, std::int32_t transition, ListHeader** changed, Relationship** offending);
    int CheckDelayApplies(Relationship* r, int side, int show);
    void RestoreWaveformEdges(ListHeader** changed);
    ClockDelayTable CollectClockDelayEdges(const Waveform* clock);
    // Moves the end of r that lies on another row by shift display units; 1 when that state
    // stays within its bounds. With changed, the row is copied there first (for undo).
    int MoveDelayOtherEnd(const Waveform* clock, Relationship* r, std::int32_t shift, ListHeader** changed = nullptr);
    int CheckClockDelays(Waveform* clock, ClockDelayTable before, ListHeader** changed, Relationship** offending,
                         int apply);
    class DelayNetworkScope;  // one propagation's hold on the index (delay_propagation.cpp)
    // While one lives, the clock functions and propagations share one delay index instead of each
    // bringing it up to date again: between them only edge records may change (no row, no
    // relationship or name comes, goes or changes).
    class DelayIndexHold {
    public:
        explicit DelayIndexHold(CTimingDoc& doc);
        ~DelayIndexHold();
        DelayIndexHold(const DelayIndexHold&) = delete;
        DelayIndexHold& operator=(const DelayIndexHold&) = delete;

    private:
        std::unique_ptr<DelayNetworkScope> m_scope;
    };
    int CheckConstraintValue(Relationship* r, std::int32_t measured);
    int CheckConstraintMargin(Relationship* r);
    int CheckClockCycleInsertion(Waveform* w, std::int32_t transition);
    // Appends a copy of w with its edges unless one of that name is there; creates the list.
    void AddUniqueWaveformCopy(ListHeader** list, const Waveform* w);
    // Delays that the last apply-mode propagation left as they were (they could not hold).
    std::vector<Relationship*> m_skippedDelays;

private:
    struct SavedDurations {
        struct Values {
            double duration, minUncertainty, maxUncertainty;
        };
        Waveform* waveform;
        std::vector<Values> values;
    };
    Waveform* FindDelayRow(const char* name) const;
    void ClearVisitedMarks();
    void NoteSkippedDelay(Relationship* r);
    void SaveBeforeChange(Waveform* w, ListHeader** changed);
    Relationship* FirstBrokenVisitedDelay(Waveform* override);
    bool DelayHolds(Relationship* r, Waveform* override);
    void MarkVisited(Relationship* r);
    int DelayValue(const Relationship* r, double* minimum, double* maximum);
    DelayNetwork* m_delayNetwork = nullptr;  // the network of the propagation running now
    std::unique_ptr<DelayNetwork, void (*)(DelayNetwork*)> m_networkCache{nullptr, DeleteDelayNetwork};
    std::vector<SavedDurations>* m_trialSave = nullptr;

public:

    // =========================================================================================
    // Relationship lanes, layout and row lookup (relationship_lanes.cpp, kept_layout.cpp,
    // row_lookups.cpp, lane_table.cpp)
    // =========================================================================================
    // Arrow lanes of every shown row; with anchorAnnotations the annotations are re-anchored.
    void RecalcLayout(int anchorAnnotations);
    // The layout keeps each row's edge times while the row's edge stamp stays; records changed
    // without MarkEdgesChanged need this before the next layout.
    void ForgetLayoutTimes();
    // What the last layout kept for the next local edit is dropped: an edit that is not local
    // (or changed what it did not report) lays everything out again.
    void DropKeptLayout();
    // Height of the whole diagram and its end time.
    void GetDiagramExtent(std::int32_t* height, double* endTime);
    // The diagram's height when the arrows below every row take unhostedLanes lanes (what a view
    // that keeps its own lanes knows), without laying the arrows out again.
    std::int32_t DiagramHeightWithLanes(std::int32_t unhostedLanes);
    // The arrow spans of every relationship and sample event that is drawn; none when none.
    // Free with FreeArrowLayout.
    ListHeader* BuildArrowLayout();
    ArrowSpan* AddArrowSpan(ListHeader* layout, void* object, const char* rowName, std::int32_t x1, std::int32_t x2);
    std::int32_t AssignArrowLanes(const ListHeader* layout, const char* rowName, LaneTable& table);
    // AssignArrowLanes for the rows of these names, from one layout pass that makes no list:
    // each(i, table, lanes) is called for rowNames[i] in turn.
    void AssignArrowLanesOfRows(const std::vector<const char*>& rowNames,
                                const std::function<void(std::size_t, const LaneTable&, std::int32_t)>& each);
    SListNode* FindRelationshipBesideEdge(const char* rowName, std::int32_t record) const;
    SListNode* FindRelationshipAtEdge(const char* rowName, std::int32_t transition) const;
    SListNode* FindRelationshipOnRow(const char* rowName) const;
    SListNode* FindDelayAtEdge(const char* rowName, std::int32_t transition, int* startsHere,
                               const MovedEdgeEntry* entries, int count) const;
    // The next annotation attached to the row (and edge, unless kAnyEdge) after `after`.
    SListNode* FindEdgeAnnotation(SListNode* after, const char* rowName, std::int32_t edgeIndex) const;
    // Waveform-list items at a y position (y negative downwards); rowY gets the row's bottom.
    void* WaveformAtY(std::int32_t y, std::int32_t* rowY) const;
    void* FindRowAtY(std::int32_t y, std::int32_t* rowY) const;
    // v is a positive depth; nameBuffer (kNameSize bytes) gets the row's name or "".
    void* GetRowAndLaneAtY(std::int32_t v, std::int32_t* lane, char* nameBuffer) const;

private:
    std::shared_ptr<ListNameIndex> m_rowNames, m_relationshipNames;
    class ArrowLayoutBuilder;
    ArrowSpan* AppendArrowSpan(ArrowRow* row, void* object, std::int32_t x1, std::int32_t x2);
    void FillArrowLayout(ArrowLayoutBuilder& builder);
    // A span's end moved past its label when a view shows the labels.
    void WidenArrowSpan(ArrowSpan& span, std::int32_t x1, std::int32_t x2);
    std::int32_t AssignBuiltRowLanes(ArrowLayoutBuilder& builder, const char* rowName, LaneTable& table);
    // Edge times of the rows, kept from layout to layout (see EdgeTimeCache), and each
    // relationship's span ends with the row versions they were taken at.
    std::shared_ptr<EdgeTimeCache> m_layoutTimes;
    struct LayoutMemo;
    std::shared_ptr<LayoutMemo> m_layoutMemo;
    std::int32_t AssignRowLanes(const ArrowRow* row, LaneTable& table);
    // Keeps what a whole pass found for the local edits that follow, and gives the rows their
    // lane counts.
    void KeepLayout(ArrowLayoutBuilder& builder);
    // Inside a local edit, brings what was kept up to date with the rows whose edges changed and
    // the relationships the edit reports, giving the rows their lane counts; false when what was
    // kept cannot serve (the whole pass is due). With clocks, the clocks are made again
    // (RegenerateClockEdges) in the same walk down the rows.
    bool RelayoutTouched(bool clocks = false);
    // Walks the rows down once: the y below them (returned and kept) and, when asked, every
    // annotation anchored to a row placed at that row's bottom.
    std::int32_t PlaceRowBottoms(bool anchorAnnotations);

public:
    // The diagram's height from the y below all rows (as the row walk gives it) and the lanes of
    // the row below all rows, annotations included.
    std::int32_t DiagramHeight(std::int32_t unhostedLanes, std::int32_t below) const;

    // =========================================================================================
    // Bus values and derived waveforms (bus_values.cpp; helpers in bus_values.h)
    // =========================================================================================
    // text becomes the value in the radix (0 Dec, 1 Hex, 2 Bin) or "!ERR"; Ascii (3) leaves it
    // and returns 1. Returns the evaluation's status.
    int FormatValueInRadix(std::string& text, double* value, int radix, int bitWidth);
    // Bits hi..lo of a bus record as a bit string (most significant first), or "!ERR".
    std::string GetEdgeBitSlice(const Edge* e, int width, int lo, int hi);
    void ExpandBusToBitRows(SListNode* busNode);
    void BuildBusFromBitRows(SListNode* busNode);
    void UpdateBusRows(Waveform* w);
    void UpdateAllBusRows();
    void RemoveBusBitRows(SListNode* busNode);
    void RemoveAllBitRows();
    // After a propagation that moved the rows copied in changed: RemoveAllBitRows and
    // UpdateAllBusRows when one of them is a bus or a bit row; otherwise no bus changed and the
    // bit rows are left as they are.
    void RebuildBitRowsAfter(const ListHeader* changed);

private:
    SListNode* FindNodeOf(const void* item) const;
    static bool RecordsLineUp(const Waveform* row, const Waveform* bus);

public:

    // =========================================================================================
    // Name references: renaming and removal cascades
    // =========================================================================================
    // (name_references.cpp) Detached objects go into lists that the caller (an edit action) owns
    // until a restore takes them back; each restore frees the list itself.
    SListNode* FindTimeBreakNodeAt(double time, const ListHeader* list = nullptr) const;
    TimeBreak* FindTimeBreakAt(double time) const;
    void RenameReferences(const char* oldName, const char* newName);
    void DetachEdgeReferences(ListHeader** list, const char* rowName, std::int32_t transition);
    ListHeader* DetachReferencesOfMergedStates(const Waveform* w, std::int32_t record);
    void DetachRowReferences(const char* rowName, ListHeader** list);
    ListHeader* RemoveRowReferences(const char* rowName);
    // Rows come back after `after` (in their former order), the rest to their lists.
    void RestoreRowReferences(ListHeader* list, SListNode* after);
    void RestoreEdgeReferences(ListHeader* list);
    ListHeader* TruncateWaveformAtEnd(Waveform* w, Waveform* saved);
    ListHeader* ClipToDiagramEnd();
    void RestoreClippedObjects(ListHeader* list);

    // =========================================================================================
    // Label texts (label_texts.cpp). Values are written with the document's number format
    // (its decimals, ties away from zero); times in whole display units.
    // =========================================================================================
    // The label of one record along a row (a waveform, or a custom ruler for its graduations).
    // value and count are carried from record to record: the text or number template, and the
    // running Increment count (0 = not started). Returns the label type used (the row's when
    // labelType is -1); the label goes to out.
    int FormatLabelText(const void* row, int labelType, std::string& value, std::string& out, int& count,
                        int sequence, double time, double uncertainty);
    // Recomputes and stores the edge's shown label.
    void RebuildEdgeLabel(Waveform* w, Edge* e);
    // Sets the edge's value expression with label type Value, or clears it (none) with label
    // type -1; then rebuilds the edge's label.
    void SetEdgeValueExpression(Waveform* w, Edge* e, const char* text);
    // Replaces the text by its value ("2.000" or "2.000,5.000"), or by "!ERR".
    void FormatExpressionValue(std::string& text);
    std::string GetRelationshipLabelText(const Relationship* r);
    // The relationship's comment template with every key ("%name", "%value.min", "%measure", ...)
    // replaced once, in table order.
    void ExpandLabelTemplate(const Relationship* r, std::string& out, ListHeader* parameters);
    std::string GetSampleEventLabelText(const SampleEvent* e);
    std::string GetFlagLabelText(const FlagEvent* f);

    // =========================================================================================
    // Expression evaluator and parameters (parameter_list.cpp, parameter_dependencies.cpp)
    // Dependant lists are new doubly linked lists of pointers into m_parameters, ordered so that
    // each parameter comes after the ones it names: evaluate them in list order (or with
    // ReevaluateParameters). The caller frees the list without an item deleter.
    // =========================================================================================
    // Appends, transitively, every parameter that names an entry of *list, then orders the list.
    void CollectDependentParameters(const char* name, ListHeader** list);
    // The dependants of the deleted parameter; empty when no parameter has the name.
    ListHeader* DeleteParameter(const char* name);
    // The renamed parameter and every parameter naming the old or the new name. Expressions are
    // not rewritten; relationships keep the old name until the caller changes them.
    ListHeader* RenameParameter(const char* oldName, const char* newName);
    // The parameter and its dependants; an empty or none text leaves no expression.
    ListHeader* SetParameterExpression(const char* name, const char* expression);
    // Evaluates every entry of a dependant list in order into its record (user functions are
    // skipped); the number that failed.
    int ReevaluateParameters(ListHeader* dependants);
    // Renames the parameter to the first free "name_n" (n = 1..999); unchanged when none is free.
    void MakeUniqueParameterName(Parameter* parameter);
    // Replaces *list by a new list of the same records sorted by name, any case, stable.
    void SortParameters(ListHeader** list);
    // Relationships whose value expression is the name (any case); none when there are none.
    ListHeader* FindRelationshipsUsingParameter(const char* name);
    bool IsParameterUsedByRelationship(const char* name);
    // True when a delay ending at the transition before *edgeIndex gives it a range.
    bool IsEdgeUncertaintyFromDelay(const Waveform* waveform, const std::int32_t* edgeIndex);
    // A relationship's value: a parameter's stored values when text names one, else text
    // evaluated over the parameters. An EvalStatus.
    int EvaluateParameterValue(const char* text, double* minimum, double* maximum);
    // 1 when every delay using the parameter still applies (else 0, its message in
    // EvalErrorText); constraints using it get their violated state updated.
    int CheckRelationshipsOfParameter(const char* name);
    // Propagates every delay that uses the parameter; 1 when at least one does. changed: none, or
    // the list that gets a copy of each row before it first moves.
    int ApplyParameterDelays(const char* name, ListHeader** changed);
    // The relationships whose value text names one of foldedStems (names folded to lower case and
    // cut before their argument lists), in list order, into out; false (out empty) when an edge
    // value of a bus or bit row names one. Answered from the kept index of what value texts name.
    bool FindRelationshipsNaming(const std::set<std::string>& foldedStems, std::vector<void*>& out);
    // Called by the record of a parameter edit that changed no relationship and no edge, with the
    // edit count read before it began: what is kept about value texts stands through it.
    void KeepParameterUsesThrough(std::uint64_t editBefore);
    // While one lives, FindRelationshipsUsingParameter answers from the kept index of the
    // relationships by value: for checking and applying the relationships of many dependants after
    // one change. Relationships are not added, removed or given another value meanwhile
    // (propagating delays does neither). The index is kept from one scope to the next while the
    // lists hold the same nodes and no edit ran since (EditChanges: code that changes
    // relationships outside the history calls Unreported()).
    class ParameterUseScope {
    public:
        explicit ParameterUseScope(CTimingDoc& doc);
        ~ParameterUseScope();
        ParameterUseScope(const ParameterUseScope&) = delete;
        ParameterUseScope& operator=(const ParameterUseScope&) = delete;

    private:
        CTimingDoc& m_doc;
    };

private:
    struct ParameterUseIndex;
    std::shared_ptr<ParameterUseIndex> m_parameterUses;  // kept while it stands (see above)
    int m_parameterUseDepth = 0;
    // The kept index, started again when it no longer stands.
    ParameterUseIndex& KeptParameterUses();
    // Inside a ParameterUseScope, once the delay network was found to match the lists: it serves
    // every propagation of the scope without being checked again, and keeps its visited marks.
    bool m_networkTrusted = false;
    // Under a ParameterUseScope whose index is made: the relationship list's items in order.
    const std::vector<Relationship*>* ScopedRelationships() const;

private:
    // Largest sequence number handed out or seen; only grows.
    std::int32_t m_lastSequence = 0;
    // A change outside the history since the last save.
    bool m_modifiedOutsideHistory = false;
};

// Lengths in hundredths of a millimetre to and from the unit of lengths shown in dialogs
// (mils when the "System Unit" setting is on, else millimetres).
std::int32_t HimetricToSystemUnits(std::int32_t value);
// Clears the hidden flag of every signal, clock and bus (rulers and separators keep theirs).
void UnhideAllWaveforms(CTimingDoc& doc);
std::int32_t SystemUnitsToHimetric(std::int32_t value);
