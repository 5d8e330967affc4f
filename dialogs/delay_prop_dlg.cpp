/*
 * Runs the Delay Properties dialog for one relationship, from building its control layout to
 * checking the values on OK and Apply. The constructor routes control notifications to handlers.
 * OnInitDialog fills the lists, shows the two edges' times, works out the measured distance
 * between them and shows or hides controls by dialog kind. Typing a value evaluates it through the
 * document's parameters for the preview line. CheckValues evaluates the value, then TryDelay
 * propagates a copy of the relationship, which ListSwap puts in the live record's list place only
 * for the trial.
 */
#include "dialogs/delay_prop_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/app_services.h"
#include "document/delay_propagation.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/object_copies.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

namespace {
using namespace delay_dlg;
// Ids of the caption labels that no handler touches; they are kept apart from the delay_dlg ids,
// with kValueUnit taking the next one, 2011.
constexpr int kNameCaption = 2001, kFromCaption = 2002, kToCaption = 2003, kLabelCaption = 2004,
              kPositionCaption = 2005, kStyleCaption = 2006, kArrowCaption = 2007, kColourCaption = 2008,
              kCommentCaption = 2009, kFontCaption = 2010;

// Built once in a function-local static: Dialog keeps only a reference to its template, so the
// template must outlive every dialog made from it, which the static does.
const DialogTemplate& DelayTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kDelayPropTemplate;
        d.title = "Delay Properties";
        // kType starts hidden and OnInitDialog shows it again only for a new relationship of the
        // constraint family; the last number on the two line-style entries is their lineMode, 1
        // for the style list and 0 for the arrow list.
        d.controls = {
            {kStartEdge, ControlKind::kStatic, ""},
            {kEndEdge, ControlKind::kStatic, ""},
            {kNameCaption, ControlKind::kStatic, "Name"},
            {kType, ControlKind::kDropList, "", kCtlHidden, ButtonRole::kNone, 10},
            {kName, ControlKind::kCombo, "", 0, ButtonRole::kNone, 16},
            {kValueCaption, ControlKind::kStatic, "Value"},
            {kValue, ControlKind::kEdit, "", 0, ButtonRole::kNone, 16},
            {kValueUnit, ControlKind::kStatic, "", kCtlUnitLabel},
            {kParameters, ControlKind::kButton, "Parameters ..."},
            {kPreview, ControlKind::kStatic, "", kCtlWide},
            {kFromCaption, ControlKind::kStatic, "From"},
            {kFrom, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kToCaption, ControlKind::kStatic, "To"},
            {kTo, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 10},
            {kPositionCaption, ControlKind::kStatic, "Label Position"},
            {kLabelPosition, ControlKind::kDropList, "", 0, ButtonRole::kNone, 8},
            {kFontCaption, ControlKind::kStatic, "Font"},
            {kFont, ControlKind::kButton, "font"},
            {kSubscript, ControlKind::kCheck, "SubScript effects"},
            {kDefaultPosition, ControlKind::kCheck, "Default Position"},
            {kStyleCaption, ControlKind::kStatic, "Style"},
            {kStyle, ControlKind::kLineStyle, "", 0, ButtonRole::kNone, 0, 1},
            {kArrowCaption, ControlKind::kStatic, "Arrow head"},
            {kArrow, ControlKind::kLineStyle, "", 0, ButtonRole::kNone, 0, 0},
            {kColourCaption, ControlKind::kStatic, "Color"},
            {kColour, ControlKind::kColourSwatch, ""},
            {kCommentCaption, ControlKind::kStatic, "Comment"},
            {kComment, ControlKind::kEdit, "", kCtlWide, ButtonRole::kNone, 24},
            {kHidden, ControlKind::kCheck, "Hide"},
            {kDelete, ControlKind::kButton, "Delete"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        // Column 0 holds the edges, the name and value block and the comment block; column 1 holds
        // the Label and Line groups. A 0 in a row leaves that grid cell empty.
        d.sections = {
            {"Edges", 0, {{kStartEdge}, {kEndEdge}, {kFromCaption, kFrom}, {kToCaption, kTo}}},
            {"", 0, {{kNameCaption, kName}, {0, kType}, {kValueCaption, kValue, kValueUnit}, {0, kPreview}, {0, kParameters}}},
            {"", 0, {{kCommentCaption, kComment}, {0, kHidden}, {0, kDelete}}},
            {"Label", 1,
             {{kLabelCaption, kLabel},
              {kPositionCaption, kLabelPosition},
              {kFontCaption, kFont},
              {0, kSubscript},
              {0, kDefaultPosition}}},
            {"Line", 1, {{kStyleCaption, kStyle}, {kArrowCaption, kArrow}, {kColourCaption, kColour}}},
        };
        return d;
    }();
    return t;
}

// The relationship kind listed for a type position of the constraint family.
int KindOfType(int typeIndex) {
    switch (typeIndex) {
        case 0: return kRelHold;
        case 1: return kRelSetup;
        case 2: return kRelConstraint;
        case 3: return kRelGuarantee;
        // Any other position, such as -1 for no selection, gives -1, and FillNameList and
        // OnNameChange then list or look up nothing.
        default: return -1;
    }
}

// The display name wins when it is non-empty; with displayName "" the plain name is shown.
const char* ShownName(const Relationship* r) { return r->displayName[0] ? r->displayName : r->name; }

// Puts the live record back in its list node however the trial ends.
class ListSwap {
public:
    // A null node makes both constructor and destructor do nothing, which is the case for a
    // relationship not yet in the list; copying is deleted so the live item is put back exactly
    // once.
    ListSwap(SListNode* node, void* stand) : m_node(node), m_live(node ? node->item : nullptr) {
        if (m_node) m_node->item = stand;
    }
    ~ListSwap() {
        if (m_node) m_node->item = m_live;
    }
    ListSwap(const ListSwap&) = delete;
    ListSwap& operator=(const ListSwap&) = delete;

private:
    SListNode* m_node;
    void* m_live;
};
}  // namespace

// Route keeps one handler per control and notification, so each entry here is the only one for its
// pair.
CDelayPropDlg::CDelayPropDlg() : Dialog(DelayTemplate()) {
    Route(kApply, Notification::kClicked, [this] { OnApply(); });
    Route(kDelete, Notification::kClicked, [this] { OnDelete(); });
    Route(kHelp, Notification::kClicked,
          [this] { App().ShowHelpTopic(m_kind == kDelayDialogConstraint ? 1045 : m_kind == kDelayDialogMeasure ? 1065 : 1044); });
    RouteLabelFontAndColour(*this, m_font, kFont, kColour);
    Route(kParameters, Notification::kClicked, [this] { OnParameters(); });
    Route(kValue, Notification::kChanged, [this] { UpdateValuePreview(); });
    Route(kType, Notification::kSelChange, [this] {
        m_typeIndex = Selection(kType);
        FillNameList();
    });
    Route(kName, Notification::kSelChange, [this] { OnNameChange(); });
}

// UpdateData(true) reads the controls into the members in this order. Arrow, style and colour are
// not exchanged: OnInitDialog sets them and CheckValues reads them by hand.
void CDelayPropDlg::Exchange(DataExchange& dx) {
    dx.Text(kComment, m_comment);
    dx.Check(kHidden, m_hidden);
    dx.ListIndex(kLabel, m_labelIndex);
    dx.Text(kEndEdge, m_endEdgeText);
    dx.Text(kStartEdge, m_startEdgeText);
    dx.ListIndex(kLabelPosition, m_labelPosition);
    dx.Text(kValue, m_value);
    dx.Check(kSubscript, m_subscript);
    dx.ListIndex(kFrom, m_fromBound);
    dx.ListIndex(kTo, m_toBound);
    dx.ListIndex(kType, m_typeIndex);
    dx.Text(kName, m_name);
    dx.Check(kDefaultPosition, m_defaultPosition);
}

// Without a waveform or a document the line shows edge time 0; otherwise it shows the edge's time
// at bound 1, formatted in the content's display unit.
std::string CDelayPropDlg::EdgeLine(const Waveform* w, int transition) const {
    const DiagramContent* content = m_document ? &ContentOf(*m_document) : nullptr;
    if (!w || !content) return StringPrintf("Signal: %s   Edge : 0 %s", w ? w->name : "", content ? DisplayUnitLabel(*content) : "");
    return StringPrintf("Signal: %s   Edge : %s %s", w->name,
                        FormatDisplayTime(*content, content->GetEdgeTimeBound(w, transition, 1)).c_str(),
                        DisplayUnitLabel(*content));
}

// The items must be set before Dialog::OnInitDialog: SetSelection turns a position outside a
// list's items into -1, so exchanging list positions into empty lists would lose them.
void CDelayPropDlg::OnInitDialog() {
    SetItems(kArrow, {"0", "1", "2", "3"});
    SetItems(kStyle, {"0", "1", "2", "3", "4", "5"});
    SetItems(kType, {"Hold", "Setup", "Constraint"});
    SetItems(kFrom, {"Earliest", "Latest"});
    SetItems(kTo, {"Earliest", "Latest"});
    SetItems(kLabel, m_labelTypes.Names());
    SetItems(kLabelPosition, {"Middle", "Top", "Bottom"});
    SetCaption(m_caption);
    Dialog::OnInitDialog();
    SetSelection(kArrow, m_arrowHead);
    SetSelection(kStyle, m_style);
    SetSelection(kType, m_typeIndex < 0 ? 0 : m_typeIndex);
    SetColour(kColour, m_colour);
    // The base exchange ran before these texts existed, so they are set on the controls here;
    // later saves read them back into the members unchanged.
    m_startEdgeText = EdgeLine(m_startWaveform, m_startEdge);
    m_endEdgeText = EdgeLine(m_endWaveform, m_endEdge);
    SetText(kStartEdge, m_startEdgeText);
    SetText(kEndEdge, m_endEdgeText);
    // The distance the value is compared with, in units of the value as the check counts.
    m_measured = 0.0;
    // For example, edge times of 1000 and 3500 with a ValueUnitFactor of 1000 give a measured
    // distance of 2.5, whichever edge comes first.
    if (m_document && m_startWaveform && m_endWaveform) {
        const DiagramContent& content = ContentOf(*m_document);
        m_measured = std::fabs(content.GetEdgeTimeBound(m_endWaveform, m_endEdge, 1) -
                               content.GetEdgeTimeBound(m_startWaveform, m_startEdge, 1)) /
                     content.ValueUnitFactor();
    }
    if (m_document) SetText(kValueUnit, ValueUnitLabel(ContentOf(*m_document)));
    // Delete is shown and Apply enabled only when an existing relationship is being edited.
    Show(kDelete, m_relationship != nullptr);
    Enable(kApply, m_relationship != nullptr);
    SetText(kFont, FontDescription(m_font));
    UpdateValuePreview();
    Show(kType, false);
    FillNameList();
    if (m_kind == kDelayDialogMeasure) {
        SetText(kValue, "");
        Show(kValue, false);
        Show(kValueUnit, false);
        m_value.clear();
        Show(kParameters, false);
        SetText(kValueCaption, "");
    } else if (m_kind != kDelayDialogDelay && m_typeIndex == -1) {
        Show(kType, true);
    }
    // FillNameList's SetItems cleared the combo text, so the name is put back afterwards; SetText
    // also selects the matching item when there is one.
    SetText(kName, m_name);
    // The box can be ticked only while it is off; a label already at its default position cannot
    // be unticked here.
    Enable(kDefaultPosition, m_defaultPosition == 0);
}

// Reads at most 200 characters of the value and clears the preview first, so a blank value or a
// missing document leaves the preview empty. A delay shows what the expression evaluates to, one
// value or a min,max couple. A constraint shows text only when the measured distance falls outside
// the value or range. A measure shows nothing.
void CDelayPropDlg::UpdateValuePreview() {
    const std::string text = Text(kValue).substr(0, 200);
    SetText(kPreview, "");
    if (text.empty() || !m_document) return;
    double minimum = 0.0, maximum = 0.0;
    const int status = ParametersOf(*m_document).EvaluateParameterValue(text.c_str(), &minimum, &maximum);
    if (status == kEvalError) {
        SetText(kPreview, "Err!");
        return;
    }
    auto shown = [](double value) { return FormatShown(value, NumberFormat{0}); };
    const std::string low = shown(minimum), high = shown(maximum), measured = shown(m_measured);
    if (m_kind == kDelayDialogDelay) {
        SetText(kPreview, status == kEvalCouple ? StringPrintf("%s = %s,%s", text.c_str(), low.c_str(), high.c_str())
                                                : StringPrintf("%s = %s", text.c_str(), low.c_str()));
    } else if (m_kind == kDelayDialogConstraint) {
        const char* unit = ValueUnitLabel(ContentOf(*m_document));
        // Apart by more than half a femtosecond, the finest a time is held to.
        const double tolerance = 0.5 / ContentOf(*m_document).ValueUnitFactor();
        // For example, a range of [2,3] with a measured distance of 2.5 shows nothing, while 3.1
        // shows the margin message.
        if (status == kEvalCouple) {
            if (m_measured < minimum - tolerance || m_measured > maximum + tolerance)
                SetText(kPreview, StringPrintf("Time:%s %s not in given margin [%s,%s]", measured.c_str(), unit,
                                               low.c_str(), high.c_str()));
        } else if (std::fabs(minimum - m_measured) > tolerance) {
            SetText(kPreview, StringPrintf("Time:%s %s Different than given value %s", measured.c_str(), unit, low.c_str()));
        }
    }
}

// Delay and measure dialogs list the relationships whose kind equals m_kind itself; the constraint
// family takes its kind from the type position.
int CDelayPropDlg::ListedKind() const {
    if (m_kind == kDelayDialogDelay || m_kind == kDelayDialogMeasure) return m_kind;
    return KindOfType(ShownTypeIndex());
}

int CDelayPropDlg::ShownTypeIndex() const {
    // A new relationship's type is undecided, but the type list already shows its first entry
    // (and OK takes it): its names are the ones to offer.
    return m_typeIndex >= 0 ? m_typeIndex : std::max(Selection(kType), 0);
}

void CDelayPropDlg::FillNameList() {
    std::vector<std::string> names;
    // Each name once, in any case; looked up by its folded form, as a diagram holds thousands.
    std::unordered_set<std::string> listed;
    const int kind = ListedKind();
    if (kind >= 0 && m_document)
        for (const Relationship* r : SItems<Relationship>(ContentOf(*m_document).m_relationships)) {
            const char* shown = ShownName(r);
            // Skips relationships of another kind and those with no name; for names equal when
            // folded, only the first one met in list order is kept, in its own spelling.
            if (r->relKind != kind || !shown[0] || !listed.insert(FoldedName(shown)).second) continue;
            names.push_back(shown);
        }
    SetItems(kName, names);
}

// Only the constraint dialog reacts. Picking a name copies the value expression of the first
// relationship of that kind whose shown name matches and that has an expression; with no match the
// typed value stays.
void CDelayPropDlg::OnNameChange() {
    const std::string text = Text(kName);
    const int kind = m_kind == kDelayDialogConstraint ? KindOfType(ShownTypeIndex()) : -1;
    if (kind < 0 || !m_document) return;
    for (const Relationship* r : SItems<Relationship>(ContentOf(*m_document).m_relationships)) {
        if (r->relKind != kind || !SameName(ShownName(r), text.c_str()) || !r->valueExpr) continue;
        SetText(kValue, r->valueExpr);
        UpdateValuePreview();
        return;
    }
}

// The parameter dialog starts from the first 100 characters of the value; an empty returned name
// means nothing was chosen and the value is left as it was.
void CDelayPropDlg::OnParameters() {
    if (!m_document) return;
    const std::string name = OpenParamPropertiesDlg(*m_document, Text(kValue).substr(0, 100));
    if (name.empty()) return;
    SetText(kValue, name);
    UpdateValuePreview();
}

bool CDelayPropDlg::CheckValues() {
    m_arrowHead = Selection(kArrow);
    m_style = Selection(kStyle);
    m_colour = State(kColour).colour;
    UpdateData(true);
    // An empty value passes with no trial; the measure dialog always clears its value, so it is
    // never tried.
    if (m_value.empty() || !m_document) return true;
    double minimum = 0.0, maximum = 0.0;
    const int status = ParametersOf(*m_document).EvaluateParameterValue(m_value.c_str(), &minimum, &maximum);
    if (status == kEvalError) {
        ShowCheckMessage("Enter a valid expression");
        return false;
    }
    // Equal minimum and maximum pass; only a reversed couple is refused.
    if (status == kEvalCouple && maximum < minimum) {
        ShowCheckMessage("Max value must be greater than Min value");
        return false;
    }
    return TryDelay();
}

// The relationship as the dialog would make it is propagated as a check only: an edited one
// stands in its record's place in the list for the trial, a new one between the two edges; the
// live record is never written, and the message shows once the diagram is as it was.
bool CDelayPropDlg::TryDelay() {
    // ApplyDelayPropDlg writes the dialog's fields into the trial copy. ListSwap is destroyed at
    // the end of the try block, before either FreeRelationship call, so the list never points at a
    // freed trial. On an exception, unwinding restores the list before the catch frees the copy
    // and rethrows.
    CTimingDoc& doc = *m_document;
    Relationship* trial = m_relationship ? CopyRelationship(m_relationship) : NewRelationship();
    if (!trial) throw -3;
    int ok = 1;
    std::string refusal;
    try {
        // A new relationship gets its ends from the two edges here; a missing waveform gives an
        // empty name.
        if (!m_relationship)
            SetRelationshipEnds(doc, trial, m_startWaveform ? m_startWaveform->name : "", m_startEdge,
                                m_endWaveform ? m_endWaveform->name : "", m_endEdge);
        ApplyDelayPropDlg(doc, trial, *this, nullptr);
        SListNode* node = nullptr;
        // Runs only when editing an existing relationship; for a new one the node stays null and
        // the swap does nothing.
        for (SListNode* n = SFirst(ContentOf(doc).m_relationships); n && m_relationship; n = n->next)
            if (n->item == m_relationship) node = n;
        ListSwap swap(node, trial);
        // An edge has one band: a second range on it is refused here, with the values kept.
        refusal = ParametersOf(doc).SecondBandRefusal(trial);
        // When a refusal is set, CheckDelayApplies is not called at all.
        ok = refusal.empty() && DelaysOf(doc).CheckDelayApplies(trial, 1, 0);
    } catch (...) {
        FreeRelationship(trial);
        throw;
    }
    FreeRelationship(trial);
    if (ok) return true;
    // The refusal text is preferred over the evaluation error text.
    ShowMessage(refusal.empty() ? EvalErrorText : refusal, kDelayErrorCaption, kMsgOk | kMsgIconError);
    return false;
}

// A failed check or apply returns with the dialog open and the typed values kept.
void CDelayPropDlg::OnApply() {
    if (!CheckValues() || !ApplyChanges()) return;
    // The value now names what the relationship holds (a parameter made from a typed value).
    SetText(kValue, m_value);
    UpdateValuePreview();
}

// The relationship is deleted through the edit path and the pointer cleared. The dialog then ends
// with kIdCancel, so a driver that applies the fields after an OK run does not apply them to the
// deleted record.
void CDelayPropDlg::OnDelete() {
    if (!m_relationship || !m_document) return;
    EditsOf(*m_document).DeleteRelationship(m_relationship);
    m_relationship = nullptr;
    EndDialog(kIdCancel);
}

// Dialog::OnOK is not called: CheckValues already saved the controls into the members, and a
// failed check keeps the dialog open.
void CDelayPropDlg::OnOK() {
    if (CheckValues()) EndDialog(kIdOk);
}
