/*
 * Builds the Sample Event and Flag Event Properties dialogs from templates made once, routes each
 * control's notifications to handlers, and turns the fields into shown text and back. At start,
 * the lists and trigger fields are filled before the base initialisation, and the controls outside
 * the data exchange are set after it. Edits to the offset, end, edge kind or trigger recompute the
 * summary lines live, and those handlers also keep the times that the checks read. OK and Apply
 * both pass through CheckValues, which pulls the controls into the fields, refuses bad or
 * out-of-range values and stores what the exchange does not carry. Delete removes the event from
 * the document and closes with Cancel.
 */
#include "dialogs/event_prop_dlg.h"

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/flag_types.h"
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/unique_names.h"
#include "platform/number_format.h"

namespace {
using namespace event_dlg;
// Caption statics that only the two templates place; no handler reads or changes them.
constexpr int kNameCaption = 2001, kCommentCaption = 2002, kLabelCaption = 2003, kTriggerCaption = 2004,
              kOffsetCaption = 2005, kColourCaption = 2006, kFontCaption = 2007, kShapeCaption = 2008,
              kBoxMinCaption = 2009, kBoxMaxCaption = 2010, kArrowCaption = 2011, kTypeCaption = 2012,
              kTackCaption = 2013, kEdgeCaption = 2014;

// Built on the first call and shared afterwards, so every sample dialog gets the same template
// object.
const DialogTemplate& SampleTemplate() {
    using namespace sample_dlg;
    // A function-local static is initialised once, even when first reached from several threads,
    // and lives until the program exits.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kSampleEventPropTemplate;
        d.title = "Sample Event Properties";
        // The three "ns" unit labels are only placeholders: OnInitDialog replaces them with the
        // document's display unit. The end unit starts empty and ShowTrigger fills it only for a
        // typed time.
        d.controls = {
            {kStartLine, ControlKind::kStatic, ""},
            {kEndLine, ControlKind::kStatic, ""},
            {kNameCaption, ControlKind::kStatic, "Name"},
            {kName, ControlKind::kEdit, "", 0, ButtonRole::kNone, 14},
            {kOffsetCaption, ControlKind::kStatic, "Start Offset"},
            {kOffset, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kOffsetUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kTriggerCaption, ControlKind::kStatic, "Triggered by"},
            {kTrigger, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 12},
            {kEdgeCaption, ControlKind::kStatic, "Edge"},
            {kEdgeKind, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kEndCaption, ControlKind::kStatic, "Number of transitions"},
            {kEnd, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kEndUnit, ControlKind::kStatic, "", kCtlUnitLabel},
            {kShapeCaption, ControlKind::kStatic, "Box Shape"},
            {kBoxShape, ControlKind::kDropList, "", 0, ButtonRole::kNone, 6},
            {kBoxMinCaption, ControlKind::kStatic, "Box Min"},
            {kBoxMin, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kBoxMinUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kBoxMaxCaption, ControlKind::kStatic, "Box Max"},
            {kBoxMax, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kBoxMaxUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kBoxWidth, ControlKind::kStatic, "", kCtlWide},
            {kArrowCaption, ControlKind::kStatic, "Arrow head"},
            {kArrow, ControlKind::kLineStyle, "", 0, ButtonRole::kNone, 0, 0},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 10},
            {kFontCaption, ControlKind::kStatic, "Font"},
            {kFont, ControlKind::kButton, "font"},
            {kColourCaption, ControlKind::kStatic, "Color"},
            {kColour, ControlKind::kColourSwatch, ""},
            {kDefaultPosition, ControlKind::kCheck, "Default Position"},
            {kCommentCaption, ControlKind::kStatic, "Comment"},
            {kComment, ControlKind::kEdit, "", kCtlWide, ButtonRole::kNone, 20},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kDelete, ControlKind::kButton, "Delete"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // Each section lists rows of caption, control and optional unit ids from the controls
        // above. A 0 caption leaves a row with no caption, and the last row puts Hide and Delete
        // side by side.
        d.sections = {
            {"", 0, {{kNameCaption, kName, 0}, {kCommentCaption, kComment, 0}}},
            {"Start", 0, {{kStartLine, 0, 0}, {kOffsetCaption, kOffset, kOffsetUnit}}},
            {"End", 0,
             {{kEndLine, 0, 0}, {kTriggerCaption, kTrigger, 0}, {kEdgeCaption, kEdgeKind, 0},
              {kEndCaption, kEnd, kEndUnit}}},
            {"Box", 1,
             {{kShapeCaption, kBoxShape, 0}, {kBoxMinCaption, kBoxMin, kBoxMinUnit},
              {kBoxMaxCaption, kBoxMax, kBoxMaxUnit}, {0, kBoxWidth, 0}, {kArrowCaption, kArrow, 0}}},
            {"Label", 1,
             {{kLabelCaption, kLabel}, {kFontCaption, kFont}, {kColourCaption, kColour}, {0, kDefaultPosition}}},
            {"", 1, {{kHidden, kDelete}}},
        };
        return d;
    }();
    return t;
}

const DialogTemplate& FlagTemplate() {
    using namespace flag_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kFlagEventPropTemplate;
        d.title = "Flag Event Properties";
        // Only the offset unit is relabelled at start. The end unit is set by ShowTrigger, and the
        // end line is set to the end waveform's name.
        d.controls = {
            {kStartLine, ControlKind::kStatic, ""},
            {kTypeCaption, ControlKind::kStatic, "Type"},
            {kType, ControlKind::kCombo, "", 0, ButtonRole::kNone, 12},
            {kAddType, ControlKind::kButton, "Add"},
            {kDeleteType, ControlKind::kButton, "Del"},
            {kNameCaption, ControlKind::kStatic, "Name"},
            {kName, ControlKind::kEdit, "", 0, ButtonRole::kNone, 14},
            {kCommentCaption, ControlKind::kStatic, "Comment"},
            {kComment, ControlKind::kEdit, "", kCtlWide, ButtonRole::kNone, 20},
            {kOffsetCaption, ControlKind::kStatic, "Start Offset"},
            {kOffset, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kOffsetUnit, ControlKind::kStatic, "ns", kCtlUnitLabel},
            {kTriggerCaption, ControlKind::kStatic, "Triggered by"},
            {kTrigger, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 12},
            {kEdgeCaption, ControlKind::kStatic, "Edge"},
            {kEdgeKind, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kEndCaption, ControlKind::kStatic, "Number of transitions"},
            {kEnd, ControlKind::kEdit, "", 0, ButtonRole::kNone, 8},
            {kEndUnit, ControlKind::kStatic, "", kCtlUnitLabel},
            {kEndLine, ControlKind::kStatic, ""},
            {kTackCaption, ControlKind::kStatic, "Tack head"},
            {kTack, ControlKind::kLineStyle, "", 0, ButtonRole::kNone, 0, 2},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 10},
            {kFontCaption, ControlKind::kStatic, "Font"},
            {kFont, ControlKind::kButton, "font"},
            {kColourCaption, ControlKind::kStatic, "Color"},
            {kColour, ControlKind::kColourSwatch, ""},
            {kDefaultPosition, ControlKind::kCheck, "Default Position"},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kDelete, ControlKind::kButton, "Delete"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // The first row holds the type combo with its Add and Del buttons, and the "Time" section
        // holds both summary lines around the trigger fields.
        d.sections = {
            {"", 0, {{kTypeCaption, kType, kAddType, kDeleteType}, {kNameCaption, kName}, {kCommentCaption, kComment}}},
            {"Time", 0,
             {{kStartLine, 0, 0}, {kOffsetCaption, kOffset, kOffsetUnit}, {kTriggerCaption, kTrigger, 0},
              {kEdgeCaption, kEdgeKind, 0}, {kEndCaption, kEnd, kEndUnit}, {kEndLine, 0, 0}}},
            {"Label", 1,
             {{kTackCaption, kTack}, {kLabelCaption, kLabel}, {kFontCaption, kFont}, {kColourCaption, kColour},
              {0, kDefaultPosition}}},
            {"", 1, {{kHidden, kDelete}}},
        };
        return d;
    }();
    return t;
}

// "Triggered by": "Unclocked", then every shown waveform's name; the one named by the event's
// trigger is chosen, and the count the end field shows for a waveform is set once here.
void FillTriggerList(Dialog& dialog, int listId, EventPropFields& fields) {
    // FillWaveformCombos fills two lists; this dialog keeps only the first, after its "Unclocked"
    // entry.
    std::vector<std::string> items = {"Unclocked"}, unused;
    // With no document, the list holds only "Unclocked".
    if (fields.m_document) FillWaveformCombos(ContentOf(*fields.m_document), items, unused, false, false);
    dialog.SetItems(listId, items);
    // A trigger name not in the list gives a negative index, which is raised to 0 so that
    // "Unclocked" is chosen.
    fields.m_triggerIndex = std::max(0, FindComboString(items, fields.m_triggerName));
    // If the event starts triggered by a waveform, its end text is the count, so an end text of
    // "3" keeps 3 transitions. If it starts unclocked, the count starts at "1" for a later switch
    // to a waveform.
    fields.m_transitions = fields.m_triggerIndex > 0 ? fields.m_endText : "1";
}

Waveform* RowNamed(const CTimingDoc* doc, const std::string& name) {
    // Gives null with no document or no waveform of that name, and callers then keep the time they
    // had.
    SListNode* n = doc ? FindWaveformByName(name.c_str(), ContentOf(*doc).m_waveforms) : nullptr;
    return n ? static_cast<Waveform*>(n->item) : nullptr;
}

// Whole display units of a stored time, or 0 with no document.
int Units(const CTimingDoc* doc, double femtoseconds) { return doc ? WholeDisplayUnits(ContentOf(*doc), femtoseconds) : 0; }
// With no document there is no unit to show, so the label is empty.
const char* UnitLabel(const CTimingDoc* doc) { return doc ? DisplayUnitLabel(ContentOf(*doc)) : ""; }

// A time the diagram holds, as the dialog's lines show it.
std::string TimeText(const CTimingDoc* doc, double femtoseconds) {
    // Gives "0" with no document, so the lines still read sensibly.
    return doc ? FormatDisplayTime(ContentOf(*doc), femtoseconds) : "0";
}

// "Signal: %s   Edge : %s%s %s": the edge's time, the offset shown as "+%d" unless it is 0.
std::string StartLine(const CTimingDoc* doc, const Waveform* w, double time, int offset) {
    // With an edge shown as "40", an offset of 5 and unit "ns", this gives "Signal: <name>   Edge
    // : 40+5 ns". With offset 0, the "+0" is left out.
    return StringPrintf("Signal: %s   Edge : %s%s %s", w ? w->name : "", TimeText(doc, time).c_str(),
                        offset ? StringPrintf("+%d", offset).c_str() : "", UnitLabel(doc));
}

// The end of a waveform's last edge, whole display units.
int RowEndUnits(const CTimingDoc* doc, const Waveform* w) { return Units(doc, GetEdgeTime(w, kEndOfEdges)); }

// Triggered by "Unclocked" (any case).
bool IsUnclocked(const std::string& trigger) { return FindComboString({"Unclocked"}, trigger) == 0; }

// The controls of the end field by what triggers it.
void ShowTrigger(Dialog& d, const CTimingDoc* doc, bool unclocked, int captionId, const char* timeCaption,
                 int endId, const std::string& endText, int edgeKindId) {
    // A typed time shows the display unit; a count of transitions has none.
    d.SetText(kEndUnit, unclocked ? UnitLabel(doc) : "");
    d.SetText(captionId, unclocked ? timeCaption : "Number of transitions");
    d.SetText(endId, endText);
    // Falling, Rising or Both only matters when transitions of a waveform are counted.
    d.Enable(edgeKindId, !unclocked);
}
}  // namespace

// ---- sample event ----

CSampleEventPropDlg::CSampleEventPropDlg() : Dialog(SampleTemplate()) {
    using namespace sample_dlg;
    // Help opens a fixed topic without touching the fields.
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1185); });
    Route(kDelete, Notification::kClicked, [this] { OnDelete(); });
    // Apply stores the changes but leaves the dialog open, and only after every check passes.
    Route(kApply, Notification::kClicked, [this] {
        if (CheckValues()) ApplyChanges();
    });
    // The font button and colour swatch are handled by a shared helper that keeps the chosen font
    // in m_font.
    RouteLabelFontAndColour(*this, m_font, kFont, kColour);
    Route(kTrigger, Notification::kSelChange, [this] { OnTriggerChange(); });
    // Each of these edits rebuilds the summary lines at once, so the end and start times the
    // checks read stay current.
    Route(kEnd, Notification::kChanged, [this] { UpdateEndText(); });
    Route(kEdgeKind, Notification::kSelChange, [this] { UpdateEndText(); });
    Route(kOffset, Notification::kChanged, [this] { UpdateStartText(); });
    Route(kBoxMin, Notification::kChanged, [this] { UpdateBoxWidth(); });
    Route(kBoxMax, Notification::kChanged, [this] { UpdateBoxWidth(); });
}

// Arrow head and colour are not exchanged. They are set in OnInitDialog and read back in
// CheckValues.
void CSampleEventPropDlg::Exchange(DataExchange& dx) {
    using namespace sample_dlg;
    dx.Text(kBoxMin, m_boxMin);
    dx.Text(kComment, m_comment);
    dx.Check(kHidden, m_hidden);
    dx.ListIndex(kLabel, m_labelIndex);
    dx.Text(kName, m_name);
    dx.Text(kEnd, m_endText);
    dx.ListIndex(kBoxShape, m_boxShape);
    dx.ListIndex(kTrigger, m_triggerIndex);
    dx.ListIndex(kEdgeKind, m_edgeKind);
    dx.Text(kBoxMax, m_boxMax);
    dx.Text(kOffset, m_startOffset);
    dx.Check(kDefaultPosition, m_defaultPosition);
}

// The lists are filled and m_triggerIndex and m_transitions are set before the base
// initialisation, so that it has them.
void CSampleEventPropDlg::OnInitDialog() {
    using namespace sample_dlg;
    SetItems(kLabel, m_labelTypes.Names());
    SetItems(kArrow, {"0", "1", "2", "3"});
    SetItems(kBoxShape, {"Oval", "Box"});
    SetItems(kEdgeKind, {"Falling", "Rising", "Both"});
    // This dialog serves both as the control owner and as the event fields FillTriggerList sets.
    FillTriggerList(*this, kTrigger, *this);
    Dialog::OnInitDialog();
    SetSelection(kArrow, m_arrowHead);
    SetColour(kColour, m_colour);
    // Runs after the base initialisation and overwrites the end field with a time or a count to
    // match the trigger, then builds both lines.
    OnTriggerChange();
    for (int id : {kBoxMinUnit, kBoxMaxUnit, kOffsetUnit}) SetText(id, UnitLabel(m_document));
    UpdateBoxWidth();
    SetText(kFont, FontDescription(m_font));
    // Delete only applies to an existing event, not to one being created.
    Enable(kDelete, m_sampleEvent != nullptr);
    // The box can only be enabled if it starts unchecked, so an event already at its default
    // position cannot be taken off it here.
    Enable(kDefaultPosition, m_defaultPosition == 0);
}

void CSampleEventPropDlg::OnTriggerChange() {
    using namespace sample_dlg;
    // Index 0 is "Unclocked", and no selection (-1) is treated the same way.
    const bool unclocked = Selection(kTrigger) <= 0;
    // Unclocked shows m_endTime in whole units. Since UpdateEndText may have set m_endTime from a
    // waveform, switching back shows the time that was found. Otherwise it shows the count saved
    // at start, not one typed since.
    ShowTrigger(*this, m_document, unclocked, kEndCaption, "Ending Time", kEnd,
                unclocked ? FormatInt(Units(m_document, m_endTime)) : m_transitions, kEdgeKind);
    UpdateStartText();
    UpdateEndText();
}

void CSampleEventPropDlg::UpdateStartText() {
    using namespace sample_dlg;
    // Only the first 10 characters are read, and the offset is in whole display units.
    const int offset = LeadingInt(Text(kOffset).substr(0, 10).c_str());
    const double time = GetEdgeTime(m_startWaveform, m_startEdge);
    const int t = Units(m_document, time);
    SetText(kStartLine, StartLine(m_document, m_startWaveform, time, offset));
    // With the edge at 40 units and an offset of 5, the start is 45. CheckValues compares this
    // against the end of the diagram.
    m_startUnits = t + offset;
}

void CSampleEventPropDlg::UpdateEndText() {
    using namespace sample_dlg;
    // Reads at most 19 characters. The number is a time in units when unclocked, or a count of
    // transitions otherwise.
    const int n = LeadingInt(Text(kEnd).substr(0, 19).c_str());
    // Unclocked: the typed number is the end, and m_endTime is left for CheckValues to convert.
    if (Selection(kTrigger) <= 0) {
        m_endUnits = n;
        SetText(kEndLine, StringPrintf("Signal: %s   Time : %d %s", m_endWaveform ? m_endWaveform->name : "",
                                       m_endUnits, UnitLabel(m_document)));
        return;
    }
    // The trigger's text is a waveform name. If it matches none, m_endTime keeps its last value.
    const Waveform* w = RowNamed(m_document, Text(kTrigger));
    // Finds the n-th transition of the chosen kind (0 Falling, 1 Rising, 2 Both, in list order),
    // counting from the start edge's time without the offset.
    if (w && m_document)
        m_endTime = ContentOf(*m_document).FindEdgeTimeFrom(w, GetEdgeTime(m_startWaveform, m_startEdge), Selection(kEdgeKind), n);
    // The found time is turned back into whole units for the end checks.
    m_endUnits = Units(m_document, m_endTime);
    SetText(kEndLine, StringPrintf("Signal: %s   Edge : %s %s", w ? w->name : "", TimeText(m_document, m_endTime).c_str(),
                                   UnitLabel(m_document)));
}

void CSampleEventPropDlg::UpdateBoxWidth() {
    using namespace sample_dlg;
    // Box Min and Box Max add up: "3" and "4" show "Box Width : 7 ns".
    const int width = LeadingInt(Text(kBoxMin).c_str()) + LeadingInt(Text(kBoxMax).c_str());
    SetText(kBoxWidth, StringPrintf("Box Width : %d %s", width, UnitLabel(m_document)));
}

bool CSampleEventPropDlg::CheckValues() {
    using namespace sample_dlg;
    // Pulls every exchanged control into its field first, so the checks below see what is typed.
    UpdateData(true);
    if (!ValidateNonNegativeInt(m_startOffset, "Offset") || !ValidateNonNegativeInt(m_boxMin, "Box Limit") ||
        !ValidateNonNegativeInt(m_boxMax, "Box Limit"))
        return false;
    // The end is a count or a time: a negative or broken one is refused before it is used.
    if (!ValidateNonNegativeInt(m_endText, Selection(kTrigger) <= 0 ? "Time" : "Number of transitions")) return false;
    // Without a document only the number formats can be checked, and the values are accepted.
    if (!m_document) return true;
    // m_startUnits is the start plus offset, as UpdateStartText last left it.
    if (m_startUnits > Units(m_document, ContentOf(*m_document).m_diagramSettings.endOfDiagram)) {
        ShowCheckMessage("Specified Starting Time greater than End Diagram");
        return false;
    }
    // This compares the start edge's own time, without the offset, against the end.
    if (Units(m_document, GetEdgeTime(m_startWaveform, m_startEdge)) > m_endUnits) {
        ShowCheckMessage("Specified Ending Time less than Start Signal Time");
        return false;
    }
    // The end may not pass the end of the end waveform's last edge.
    if (m_endWaveform && m_endUnits > RowEndUnits(m_document, m_endWaveform)) {
        ShowCheckMessage("Specified Ending Time greater than End Signal Max Time");
        return false;
    }
    // The trigger is stored by name, not by index, since the list order depends on the shown
    // waveforms.
    m_triggerName = Text(kTrigger);
    // A typed time left at its shown whole number keeps the stored time exactly; one found from
    // transitions is kept as found.
    if (Selection(kTrigger) <= 0)
        m_endTime = m_endUnits == Units(m_document, m_filledEndTime) ? m_filledEndTime
                                                                      : m_endUnits * ContentOf(*m_document).ShownUnitFactor();
    // Arrow head and colour are read from their controls here, since the exchange does not carry
    // them.
    m_arrowHead = Selection(kArrow);
    m_colour = State(kColour).colour;
    return true;
}

// Nothing happens for an event not yet in the document or with no document.
void CSampleEventPropDlg::OnDelete() {
    if (!m_sampleEvent || !m_document) return;
    EditsOf(*m_document).DeleteSampleEvent(m_sampleEvent);
    // After the event is deleted the pointer is cleared, and the dialog closes with Cancel instead
    // of OK.
    m_sampleEvent = nullptr;
    EndDialog(kIdCancel);
}

// OK closes only when every check passes; otherwise the dialog stays open on the message.
void CSampleEventPropDlg::OnOK() {
    if (CheckValues()) EndDialog(kIdOk);
}

// ---- flag event ----

CFlagEventPropDlg::CFlagEventPropDlg() : Dialog(FlagTemplate()) {
    using namespace flag_dlg;
    // Help opens a fixed topic without touching the fields.
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1061); });
    Route(kDelete, Notification::kClicked, [this] { OnDelete(); });
    // Apply stores the changes but leaves the dialog open, and only after every check passes.
    Route(kApply, Notification::kClicked, [this] {
        if (CheckValues()) ApplyChanges();
    });
    RouteLabelFontAndColour(*this, m_font, kFont, kColour);
    Route(kTrigger, Notification::kSelChange, [this] { OnTriggerChange(); });
    // Offset and edge kind only change the line. A change to the end field goes through
    // OnTimeChange, which first takes a typed time as the new base.
    Route(kOffset, Notification::kChanged, [this] { UpdateTimeText(); });
    Route(kEdgeKind, Notification::kSelChange, [this] { UpdateTimeText(); });
    Route(kEnd, Notification::kChanged, [this] { OnTimeChange(); });
    // Picking a type replaces the name with a new one made from that type.
    Route(kType, Notification::kSelChange, [this] { OnTypeChange(); });
    Route(kAddType, Notification::kClicked, [this] { OnAddType(); });
    Route(kDeleteType, Notification::kClicked, [this] { OnDeleteType(); });
}

// Tack head and colour are not exchanged. They are set in OnInitDialog and read back in
// CheckValues.
void CFlagEventPropDlg::Exchange(DataExchange& dx) {
    using namespace flag_dlg;
    dx.Text(kComment, m_comment);
    dx.Check(kHidden, m_hidden);
    dx.ListIndex(kLabel, m_labelIndex);
    dx.Text(kName, m_name);
    dx.Text(kEnd, m_endText);
    dx.Text(kOffset, m_startOffset);
    dx.ListIndex(kTrigger, m_triggerIndex);
    dx.ListIndex(kType, m_flagTypeIndex);
    dx.ListIndex(kEdgeKind, m_edgeKind);
    dx.Check(kDefaultPosition, m_defaultPosition);
}

// The type is copied into a name-sized buffer, then made unique among the document's flag events.
// With no document, null is passed as the list.
std::string CFlagEventPropDlg::NewName(const std::string& type) const {
    char name[kNameSize] = "";
    CopyName(name, type.c_str());
    MakeUniqueName(kUniqueKindFlagType, name, m_document ? ContentOf(*m_document).m_flagEvents : nullptr);
    return name;
}

void CFlagEventPropDlg::OnInitDialog() {
    using namespace flag_dlg;
    // m_baseTime is where counting starts when triggered, and the time itself when unclocked.
    // m_time then moves with the trigger.
    m_baseTime = m_time;
    // Writes the six default types if the settings hold none yet, so the list below is not empty
    // on first use.
    EnsureDefaultFlagTypes();
    std::vector<std::string> types = ReadFlagTypes();
    m_typeCount = static_cast<int>(types.size());
    // A flag whose type is not in the user's list still shows that type, appended to the combo
    // only. m_typeCount does not count it.
    m_flagTypeIndex = FindComboString(types, m_flagType);
    if (m_flagTypeIndex < 0 && !m_flagType.empty()) {
        types.push_back(m_flagType);
        m_flagTypeIndex = static_cast<int>(types.size()) - 1;
    }
    SetItems(kType, types);
    // A new flag with no name gets a unique one made from its type.
    if (m_name.empty() && m_flagTypeIndex >= 0) m_name = NewName(types[static_cast<std::size_t>(m_flagTypeIndex)]);
    SetItems(kLabel, m_labelTypes.Names());
    SetItems(kTack, {"0", "1", "2", "3", "4", "5", "6", "7"});
    SetItems(kEdgeKind, {"Falling", "Rising", "Both"});
    // The lists and trigger fields are set before the base initialisation, so that it has them.
    FillTriggerList(*this, kTrigger, *this);
    Dialog::OnInitDialog();
    SetSelection(kTack, m_tackHead);
    SetColour(kColour, m_colour);
    // Runs after the base initialisation and sets the end field to a time or count, then the time
    // line.
    OnTriggerChange();
    // This line shows only the end waveform's name, or is empty with none.
    SetText(kEndLine, m_endWaveform ? m_endWaveform->name : "");
    SetText(kOffsetUnit, UnitLabel(m_document));
    SetText(kFont, FontDescription(m_font));
    Enable(kDelete, m_flagEvent != nullptr);
    Enable(kDefaultPosition, m_defaultPosition == 0);
}

void CFlagEventPropDlg::OnTriggerChange() {
    using namespace flag_dlg;
    const bool unclocked = Selection(kTrigger) <= 0;
    // Unclocked shows m_time in whole units, which may be a time an earlier trigger found, not the
    // typed base.
    ShowTrigger(*this, m_document, unclocked, kEndCaption, "Time", kEnd,
                unclocked ? FormatInt(Units(m_document, m_time)) : m_transitions, kEdgeKind);
    UpdateTimeText();
}

void CFlagEventPropDlg::UpdateTimeText() {
    using namespace flag_dlg;
    // Triggered: m_time becomes the n-th transition of the chosen kind counted from m_baseTime. If
    // the waveform is missing, m_time stays as it was.
    if (Selection(kTrigger) > 0) {
        const Waveform* w = RowNamed(m_document, Text(kTrigger));
        const int n = LeadingInt(Text(kEnd).substr(0, 19).c_str());
        if (w && m_document) m_time = ContentOf(*m_document).FindEdgeTimeFrom(w, m_baseTime, Selection(kEdgeKind), n);
    } else {
        // Unclocked: the time is the base, which OnTimeChange keeps in step with the typed value.
        m_time = m_baseTime;
    }
    // The offset is only shown here. CheckValues adds it to m_time when it checks the limits.
    const int offset = LeadingInt(Text(kOffset).substr(0, 10).c_str());
    SetText(kStartLine, StartLine(m_document, m_startWaveform, m_time, offset));
}

void CFlagEventPropDlg::OnTimeChange() {
    using namespace flag_dlg;
    // A typed time may have decimals. With a unit factor of 1000, "12.5" becomes a base of 12500.
    if (Selection(kTrigger) <= 0 && m_document)
        m_baseTime = LeadingDouble(Text(kEnd).substr(0, 19).c_str()) * ContentOf(*m_document).ShownUnitFactor();
    UpdateTimeText();
}

// Any type choice overwrites the name, including one the user typed.
void CFlagEventPropDlg::OnTypeChange() { SetText(flag_dlg::kName, NewName(Text(flag_dlg::kType))); }

void CFlagEventPropDlg::OnAddType() {
    using namespace flag_dlg;
    // The combo's edit text, cut to 50 characters, is the new type.
    const std::string text = Text(kType).substr(0, 50);
    // An empty text, or one AddFlagType refuses as already listed, changes nothing.
    if (text.empty() || !AddFlagType(text)) return;
    ++m_typeCount;
    // Added to the combo's current items, so an unlisted type shown at start stays in the list
    // too.
    std::vector<std::string> items = State(kType).items;
    items.push_back(text);
    SetItems(kType, items);
    // The new type is selected at the end of the list.
    SetSelection(kType, static_cast<int>(items.size()) - 1);
}

void CFlagEventPropDlg::OnDeleteType() {
    using namespace flag_dlg;
    const std::string text = Text(kType);
    // Only a type of the user's list goes; an unlisted one shown for this flag stays out of it.
    if (!DeleteFlagType(text)) return;
    std::vector<std::string> items = State(kType).items;
    // The combo entry goes too, if it is there. "Wait" is never deleted, because DeleteFlagType
    // refuses it.
    const int at = FindComboString(items, text);
    if (at >= 0) items.erase(items.begin() + at);
    --m_typeCount;
    SetItems(kType, items);
    // The first type is selected afterwards, but the name is not remade here.
    SetSelection(kType, 0);
}

bool CFlagEventPropDlg::CheckValues() {
    using namespace flag_dlg;
    UpdateData(true);
    // Pulls the exchanged controls into their fields before any check.
    if (!ValidateNonNegativeInt(m_startOffset, "Offset")) return false;
    // The time or count is refused before it is used.
    if (!ValidateNonNegativeInt(m_endText, IsUnclocked(Text(kTrigger)) ? "Time" : "Number of transitions"))
        return false;
    if (m_document) {
        // The flag's time in whole units plus its offset: with m_time at 90 units and an offset of
        // "15", this gives 105, which is refused if the diagram ends at 100.
        const int t = Units(m_document, m_time) + LeadingInt(m_startOffset.c_str());
        if (t > Units(m_document, ContentOf(*m_document).m_diagramSettings.endOfDiagram)) {
            ShowCheckMessage("Specified Ending Time greater than End Diagram");
            return false;
        }
        if (m_endWaveform && t > RowEndUnits(m_document, m_endWaveform)) {
            ShowCheckMessage("Specified Ending Time greater than End Signal Max Time");
            return false;
        }
    }
    // The type is stored as typed, cut to 50 characters, even if it is not in the user's list.
    m_flagType = Text(kType).substr(0, 50);
    // The trigger, tack head and colour are taken from their controls, since the exchange does not
    // carry them.
    m_triggerName = Text(kTrigger);
    m_tackHead = Selection(kTack);
    m_colour = State(kColour).colour;
    return true;
}

// Nothing happens for a flag not yet in the document or with no document.
void CFlagEventPropDlg::OnDelete() {
    if (!m_flagEvent || !m_document) return;
    EditsOf(*m_document).DeleteFlagEvent(m_flagEvent);
    // After the flag is deleted the pointer is cleared, and the dialog closes with Cancel instead
    // of OK.
    m_flagEvent = nullptr;
    EndDialog(kIdCancel);
}

// OK closes only when every check passes.
void CFlagEventPropDlg::OnOK() {
    if (CheckValues()) EndDialog(kIdOk);
}
