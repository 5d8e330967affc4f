/*
 * Builds a timing diagram document and frees it again. The constructor creates each part with
 * references to the document and to the siblings it calls on, creates the waveform list, and fills
 * the diagram settings with fixed values and settings defaults. It stamps today's UTC date, then
 * applies the user's looks through ApplyDefaultSettings. The destructor frees every object list
 * with its own free function. ApplyDefaultSettings can also run later, rewriting the diagram
 * settings and the font, colour and line looks of every existing object from the current settings.
 */
#include "document/timing_doc.h"

#include <ctime>
#include <new>

#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/clipboard_transfer.h"
#include "document/delay_propagation.h"
#include "document/design_files.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/dialog_defaults.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/doc_commands.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/label_texts.h"
#include "document/modified_state.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/name_references.h"
#include "document/parameter_sheet_link.h"
#include "document/relationship_layout.h"
#include "settings/settings_record.h"

CTimingDoc::CTimingDoc()
    : m_sheet(std::make_unique<ParameterSheetLink>(*this)),
      m_files(std::make_unique<DesignFiles>(*this)),
      m_history(std::make_unique<EditHistory>(*this)),
      m_edits(std::make_unique<EditOperations>(*this)),
      m_clipboard(std::make_unique<ClipboardTransfer>(*this)),
      m_delays(std::make_unique<DelayPropagation>(*this)),
      m_layout(std::make_unique<RelationshipLayout>(*this)),
      m_parameterPart(std::make_unique<DiagramParameters>(*this)) {
    // The parts that work on the contents alone, given the siblings they call on.
    m_modified = std::make_unique<ModifiedState>(*this, *m_history);
    m_views = std::make_unique<DiagramViews>(*this, *this, *m_layout);
    m_timing = std::make_unique<DiagramTiming>(*this, *m_layout);
    m_zoom = std::make_unique<DiagramZoom>(*this, *m_views, *m_layout);
    m_references = std::make_unique<RowReferences>(*this, *m_layout, m_history->Changes());
    m_labels = std::make_unique<LabelTexts>(*this, *m_timing);
    m_buses = std::make_unique<BusRows>(*this, *m_labels);
    const SettingsRecord& s = App().Settings();

    m_waveforms = ListCreate();
    // A throw here means the document's destructor never runs, though the parts already made are
    // still freed by their unique_ptrs.
    if (!m_waveforms) throw std::bad_alloc();  // every other part of the document relies on it

    DiagramSettings& d = m_diagramSettings;
    d.markedWaveform[0] = '\0';
    d.snapEdges = 2;  // both edges
    d.endOfDiagram = s.EndDiagram;
    d.valueUnit = d.shownUnit = s.DocumentUnit;
    d.zoom = 1.0;
    m_numberFormat = NumberFormat{s.NumberOfDecimals};

    // The dialogs' defaults receive the value unit as its length in femtoseconds.
    m_defaults = std::make_unique<DialogDefaults>(TimeUnitFemtoseconds(d.valueUnit));
    d.firstInt = 1;
    // Starting widths for the four columns of the parameters sheet.
    const std::int32_t columnWidths[4] = {80, 250, 90, 400};
    for (int i = 0; i < 4; ++i) d.paramColumnWidths[i] = columnWidths[i];
    d.printFontRatio = 100;
    d.marginTop = d.marginBottom = d.marginLeft = d.marginRight = 0;

    for (std::string& text : d.headerFooterText) text.clear();
    for (std::string& text : d.properties) text.clear();
    d.properties[kPropAuthor] = s.Author;
    d.properties[kPropCompany] = s.Company;

    // The creation date is today's in UTC: tm_mon stays 0-based (January is 0), while tm_year,
    // counted from 1900, becomes a full year. If gmtime_r fails, the date fields are left unset
    // here.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) {
        d.day = utc.tm_mday;
        d.month = utc.tm_mon;
        d.year = utc.tm_year + 1900;
    }

    // Runs last, so the settings' looks overlay the values above, for example the name column
    // width and the hatch and grid fields.
    ApplyDefaultSettings();

    // Only when a main window exists, so a document made without one touches no toolbar.
    if (App().HasMainWindow()) App().SetToolBarButtonImage(doc_cmd::kAddVariable, kAddVariableBitmap);
}

// Each list is freed with the function for its item type; the parameters' doubly linked list is
// walked forward.
CTimingDoc::~CTimingDoc() {
    ListDestroy(m_drawings, FreeDrawing);
    ListDestroy(m_sampleEvents, FreeSampleEvent);
    ListDestroy(m_flagEvents, FreeFlagEvent);
    ListDestroy(m_annotations, FreeAnnotation);
    ListDestroy(m_timeBreaks, FreeTimeBreak);
    ListDestroy(m_relationships, FreeRelationship);
    ListDestroy(m_waveforms, FreeWaveformItem);
    DListDestroy(m_parameters, kDestroyForward, FreeParameter);
    m_history->Clear();
    ListDestroy(m_selectionNames, FreeHeapTextItem);
}

DesignFiles& CTimingDoc::Files() { return *m_files; }
const DesignFiles& CTimingDoc::Files() const { return *m_files; }
// The document is its own DiagramContent, so these return it through that base.
DiagramContent& ContentOf(CTimingDoc& doc) { return doc; }
const DiagramContent& ContentOf(const CTimingDoc& doc) { return doc; }
DiagramParameters& ParametersOf(CTimingDoc& doc) { return doc.Parameters(); }
ModifiedState& ModifiedOf(CTimingDoc& doc) { return doc.Modified(); }
DiagramViews& ViewsOf(CTimingDoc& doc) { return doc.Views(); }
DiagramZoom& ZoomOf(CTimingDoc& doc) { return doc.Zoom(); }
DialogDefaults& DialogDefaultsOf(CTimingDoc& doc) { return doc.Defaults(); }
const DialogDefaults& DialogDefaultsOf(const CTimingDoc& doc) { return doc.Defaults(); }
ParameterSheetLink& ParameterSheetOf(CTimingDoc& doc) { return doc.Sheet(); }

ClipboardTransfer& CTimingDoc::Clipboard() { return *m_clipboard; }
const ClipboardTransfer& CTimingDoc::Clipboard() const { return *m_clipboard; }

// Adds nothing to the framework's new-document handling; the contents were already set up by the
// constructor.
bool CTimingDoc::OnNewDocument() { return Document::OnNewDocument(); }

void CTimingDoc::ApplyDefaultSettings() {
    const SettingsRecord& s = App().Settings();
    DiagramSettings& d = m_diagramSettings;

    // Clipboard options come from the settings with the row and time range emptied, so they start
    // with no range selected.
    m_clipboardOptions = s.GetClipboardBlock();
    m_clipboardOptions.fromWaveform.clear();
    m_clipboardOptions.toWaveform.clear();
    m_clipboardOptions.timeFrom = 0;
    m_clipboardOptions.timeTo = 0;

    d.nameColumnWidth = s.SigzoneWidth;
    for (int i = 0; i < kHeaderFooterCount; ++i) {
        d.headerFooterFont[i] = s.PrintHeaderFooterFont;
        d.headerFooterColour[i] = s.HeaderFooterFontColor;
    }
    d.subscriptFirstChar = s.SubscriptNumberOfFirstChar;
    d.subscriptPercent = s.SubscriptPercent;
    d.subscriptOffset = s.SubscriptOffset;
    d.undefinedHatch = s.UndefStateHatch;
    d.uncertaintyHatch = s.UncertaintyHatch;
    d.breakStyle = s.BreakStyle;
    d.gridWidth = s.GridWidth;
    d.gridType = s.GridType;
    d.invalidColour = s.InvalidColor;
    d.uncertaintyColour = s.UncertaintyColor;

    // Existing objects are reset as well: each time break takes the break style just read.
    for (TimeBreak* b : SItems<TimeBreak>(m_timeBreaks)) b->style = d.breakStyle;

    // Rows and custom rulers take the grid type and width; other kinds in the waveform list keep
    // theirs.
    for (void* item : SItems<void>(m_waveforms)) {
        const std::int32_t kind = KindOf(item);
        if (IsWaveformKind(kind)) {
            Waveform* w = static_cast<Waveform*>(item);
            w->gridLineStyle = d.gridType;
            w->gridLineWidth = d.gridWidth;
        } else if (kind == kKindCustomRuler) {
            CustomRuler* r = static_cast<CustomRuler*>(item);
            r->verticalLineStyle = d.gridType;
            r->graduationWidth = d.gridWidth;
        }
    }

    // Relationship looks change only when the list exists, and the layout is recalculated after
    // the fonts change.
    if (m_relationships) {
        for (Relationship* r : SItems<Relationship>(m_relationships)) {
            if (r->relKind == kRelDelay) {
                r->font = s.DelayFont;
                r->colour = s.DelayColor;
            } else if (r->relKind == kRelMeasure) {
                r->font = s.MeasureFont;
                r->colour = s.MeasureColor;
            } else {
                r->font = s.ConstraintFont;
                r->colour = s.ConstraintColor;
            }
        }
        Layout().RecalcLayout(1);
    }

    // Annotations, flag events, sample events and drawings each take their kind's font and colour,
    // replacing any set on the object.
    for (Annotation* a : SItems<Annotation>(m_annotations)) {
        a->font = s.AnnotationFont;
        a->colour = s.AnnotationColor;
    }
    for (FlagEvent* f : SItems<FlagEvent>(m_flagEvents)) {
        f->font = s.FlagEventFont;
        f->colour = s.FlagEventColor;
    }
    for (SampleEvent* e : SItems<SampleEvent>(m_sampleEvents)) {
        e->font = s.SampleEventFont;
        e->colour = s.SampleEventColor;
    }
    for (Drawing* dr : SItems<Drawing>(m_drawings)) {
        dr->font = s.DrawingFont;
        dr->colour = s.DrawingTextColor;
    }
}
