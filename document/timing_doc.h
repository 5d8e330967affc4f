#pragma once
// CTimingDoc: the document of one timing diagram: its contents (DiagramContent, whose lists it
// owns) and the parts that act on them, each handed out by an accessor here and by a free one
// beside its class (ViewsOf, HistoryOf, ModifiedOf, ...) for callers that need nothing else.
//
// Its members are grouped by area below; each section names the source files that define them.
// What acts on the document from outside has its own home: the action kinds in
// document/actions/, the property-dialog drivers in document/drivers/ (functions over the
// document and the dialog runner).
#include <cstdint>
#include <memory>

#include "document/diagram_content.h"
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
class ModifiedState;
class ParameterSheetLink;
struct DialogDefaults;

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
    std::int32_t m_notLoading = 1;        // 0 while a design file is being read
    ListHeader* m_selectionNames = nullptr;  // names written while only a selection is saved

    // =========================================================================================
    // Views of the document (DiagramViews) and zoom (DiagramZoom)
    // =========================================================================================
    DiagramViews& Views() { return *m_views; }
    const DiagramViews& Views() const { return *m_views; }
    DiagramZoom& Zoom() { return *m_zoom; }
    const DiagramZoom& Zoom() const { return *m_zoom; }

private:
    std::unique_ptr<DiagramViews> m_views;
    std::unique_ptr<DiagramZoom> m_zoom;

public:
    // =========================================================================================
    // Settings, modified state (ModifiedState), the dialogs' defaults (DialogDefaults) and the
    // parameters spreadsheet (ParameterSheetLink) (timing_doc.cpp)
    // =========================================================================================
    // Gives the diagram and every object in it the user's defaults; records nothing and does
    // not mark the document modified (the caller does).
    void ApplyDefaultSettings();
    ModifiedState& Modified() { return *m_modified; }
    const ModifiedState& Modified() const { return *m_modified; }
    DialogDefaults& Defaults() { return *m_defaults; }
    const DialogDefaults& Defaults() const { return *m_defaults; }
    ParameterSheetLink& Sheet() { return *m_sheet; }

private:
    std::unique_ptr<ModifiedState> m_modified;
    std::unique_ptr<DialogDefaults> m_defaults;
    std::unique_ptr<ParameterSheetLink> m_sheet;

public:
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

    // What a performer did: redraw all views afterwards, or nothing more (it stopped, or
    // selected or scrolled itself).
    // kRefused: the perform changed nothing and said why (a file it could not read); a step
    // just pushed is taken out of the history again.
    enum class ActionOutcome { kRedraw, kDone, kUnknown, kRefused };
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
};
