#pragma once
// CTimingDoc: the document of one timing diagram. It owns the diagram's object lists, its own
// settings block, its clipboard picture options, the action history, the defaults of the Contact
// Bounce and Clock Cycles dialogs, and the save point that decides whether it is modified.
//
// The class is shared by several areas of the document subsystem. Each area declares its own
// members in its own section below and defines them in its own source files (timing_doc_*.cpp
// and the files named in the section). Add to your section; leave the others' alone.
#include <cstdint>
#include <string>

#include "document/design_file.h"
#include "document/diagram_settings.h"
#include "document/diagram_view_sink.h"
#include "document/doc_view.h"
#include "shell/settings/clipboard_options.h"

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
struct CustomRuler;
struct Parameter;
struct SettingsRecord;
class CVarDoc;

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
    ListHeader* m_annotations = nullptr;    // Annotation; none until the first one
    ListHeader* m_relationships = nullptr;  // Relationship; none until the first one
    ListHeader* m_waveforms = nullptr;      // Waveform, CustomRuler, WaveformSeparator in display order; never none
    ListHeader* m_sampleEvents = nullptr;
    ListHeader* m_flagEvents = nullptr;
    ListHeader* m_drawings = nullptr;
    ListHeader* m_timeBreaks = nullptr;     // TimeBreak
    DListNode* m_currentAction = nullptr;   // history node of the last performed action; none when none
    ListHeader* m_history = nullptr;        // doubly linked EditAction records; none until the first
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
    std::int32_t m_notLoading = 1;        // 0 while a design file is being read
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
    double GetFullViewZoom(int widthMm);
    void ZoomToFit(DiagramViewSink* view, int widthMm);
    // Times in display units; the y values are not used.
    void ZoomToTimeRange(double x1, double y1, double x2, double y2);
    // Zooms to the range [start, end] (display units) on the first view and scrolls every view
    // to its start; a range that is empty leaves the zoom as it is.
    void ZoomToRange(double start, double end);

    // =========================================================================================
    // Command routing (timing_doc_commands.cpp): add your command's case there.
    // =========================================================================================
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    // =========================================================================================
    // Object lookups and copies
    // =========================================================================================

    // =========================================================================================
    // Design file, loading and saving, backups (load_save.cpp)
    // Failures are reported to the user here; a false result means the message was shown.
    // =========================================================================================
    // File/Open: reads the design file into this new document and makes it the document's
    // file; a file that cannot be read leaves the document as it was.
    bool OnOpenDocument(const std::string& path);
    // Reads the file's settings and objects into the document (appended to its lists), then
    // regenerates clocks, converts older designs, fits the view and lays the diagram out.
    bool LoadDesign(const std::string& path);
    // Writes the document (only the objects of m_selectionNames while that is set) through a
    // temporary file renamed over path.
    bool StoreDesign(const std::string& path);
    // Reads a design file into the given settings and lists without touching the document;
    // reports a failure (the lists then hold what was read before it).
    bool ReadDesignInto(const std::string& path, DiagramSettings& settings, ClipboardOptions& clipboard,
                        DesignLists& lists);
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
    // TDML export and import
    // =========================================================================================

    // =========================================================================================
    // Action history: recording, undo, redo, repeat
    // =========================================================================================
    // Sequence number of the action in the current history node; 0 when none.
    std::int32_t GetCurrentSequence() const;
    // Frees the history with every action record (the destructor calls it).
    void DestroyHistory();

    // =========================================================================================
    // Edit operations; performing and undoing actions
    // =========================================================================================

    // =========================================================================================
    // Cut, copy, paste and merge
    // =========================================================================================

    // =========================================================================================
    // Edge timing and clocks
    // =========================================================================================
    void RegenerateClockEdges();

    // =========================================================================================
    // Delay propagation and constraint checks
    // =========================================================================================

    // =========================================================================================
    // Relationship lanes, layout and row lookup
    // =========================================================================================
    // Arrow lanes of every shown row; with anchorAnnotations the annotations are re-anchored.
    void RecalcLayout(int anchorAnnotations);
    // Height of the whole diagram and its end time.
    void GetDiagramExtent(std::int32_t* height, double* endTime);

    // =========================================================================================
    // Bus values and derived waveforms
    // =========================================================================================

    // =========================================================================================
    // Name references: renaming and removal cascades
    // =========================================================================================

    // =========================================================================================
    // Label texts
    // =========================================================================================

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

    // =========================================================================================
    // Property-dialog drivers
    // =========================================================================================

    // =========================================================================================
    // View-option commands
    // =========================================================================================

private:
    // Largest sequence number handed out or seen; only grows.
    std::int32_t m_lastSequence = 0;
    // A change outside the history since the last save.
    bool m_modifiedOutsideHistory = false;
};

// Lengths in hundredths of a millimetre to and from the unit of lengths shown in dialogs
// (mils when the "System Unit" setting is on, else millimetres).
std::int32_t HimetricToSystemUnits(std::int32_t value);
std::int32_t SystemUnitsToHimetric(std::int32_t value);
