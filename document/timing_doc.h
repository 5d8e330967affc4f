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
class EditOperations;
class DiagramViews;
class DiagramZoom;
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
    // Sequence number of the action that was current at the last save (0: none).
    std::int32_t m_savePoint = 0;
    ListHeader* m_selectionNames = nullptr;  // names written while only a selection is saved

    // =========================================================================================
    // Views of the document (DiagramViews) and zoom (DiagramZoom)
    // =========================================================================================
    DiagramViews& Views() { return *m_views; }
    const DiagramViews& Views() const { return *m_views; }
    DiagramZoom& Zoom() { return *m_zoom; }
    const DiagramZoom& Zoom() const { return *m_zoom; }
    // Clocks and layout after a change, as far as what is kept allows (timing_doc.cpp).
    void RegenerateClocksAndLayout();

private:
    std::unique_ptr<DiagramViews> m_views;
    std::unique_ptr<DiagramZoom> m_zoom;

public:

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
    // Edit operations (EditOperations): each records one action
    // =========================================================================================
    EditOperations& Edits() { return *m_edits; }
    const EditOperations& Edits() const { return *m_edits; }

private:
    std::unique_ptr<EditOperations> m_edits;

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
