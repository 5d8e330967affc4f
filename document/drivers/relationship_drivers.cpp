// Drivers of the Delay Properties dialog (every relationship kind) and of the Annotation
// Properties dialog.
#include <cmath>
#include <cstdlib>

#include "document/action_history.h"
#include "document/app_services.h"
#include "document/commit.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/drivers/run_property_dialog.h"
#include "document/drivers/driver_parts.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_operations.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/row_heights.h"
#include "document/model/name_match.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "platform/number_format.h"

namespace {

// The kind a Delay Properties dialog stores.
std::int32_t KindOfDialog(const DelayPropFields& dlg, std::int32_t formerKind) {
    if (dlg.m_kind == kDelayDialogConstraint)
        return dlg.m_typeIndex == 0 ? kRelHold : dlg.m_typeIndex == 1 ? kRelSetup : kRelConstraint;
    // A guarantee opens as a delay and stays a guarantee.
    if (dlg.m_kind == kDelayDialogDelay && formerKind == kRelGuarantee) return kRelGuarantee;
    return dlg.m_kind;
}

// A new parameter named after the relationship holding the typed value, for the diagram's list:
// the edit that records the relationship adds it.
Parameter* MakeValueParameter(CTimingDoc& doc, const Relationship* r, const std::string& text) {
    Parameter* p = NewParameter();
    if (!p) throw -3;
    const char* base = r->displayName[0] ? r->displayName : r->name;
    SetHeapText(&p->name, base);
    if (FindParameterByName(base, ContentOf(doc).m_parameters)) ParametersOf(doc).MakeUniqueParameterName(p);
    SetHeapText(&p->expression, text.c_str());
    double minimum = 0.0, maximum = 0.0;
    const int status = ParametersOf(doc).EvaluateParameterValue(text.c_str(), &minimum, &maximum);
    p->valueValid = 1;
    p->isCouple = status == kEvalCouple ? 1 : 0;
    p->minimum = minimum;
    p->maximum = status == kEvalCouple ? maximum : 0.0;
    return p;
}

}  // namespace

LabelTypeChoices RelationshipLabelChoices(int dialogKind) {
    std::vector<int> leftOut = {kLabelDefault, kLabelSkip,      kLabelTime,        kLabelSequential,
                                kLabelText,    kLabelIncrement, kLabelUncertainty};
    if (dialogKind == kDelayDialogDelay || dialogKind == kDelayDialogMeasure) leftOut.push_back(kLabelMargin);
    if (dialogKind == kDelayDialogMeasure) leftOut.push_back(kLabelValue);
    LabelTypeChoices c;
    c.Fill(leftOut, LabelTypeChoices::Shortening::kRelationship);
    return c;
}

// ---- relationships ----

int FillDelayPropDlg(CTimingDoc& doc, Relationship* r, DelayPropFields& dlg) {
    dlg.m_document = &doc;
    // Dialog kind, type position and caption by the relationship's kind; a guarantee opens as a
    // delay.
    struct Opening {
        std::int32_t relKind;
        int dialogKind, typeIndex;
        const char* caption;
    };
    static const Opening openings[] = {
        {kRelMeasure, kDelayDialogMeasure, -1, "Measure Properties"},
        {kRelConstraint, kDelayDialogConstraint, 2, "Constraint Properties"},
        {kRelSetup, kDelayDialogConstraint, 1, "Setup Properties"},
        {kRelHold, kDelayDialogConstraint, 0, "Hold Properties"},
    };
    Opening opening{r->relKind, kDelayDialogDelay, -1, "Delay Properties"};
    for (const Opening& o : openings)
        if (o.relKind == r->relKind) opening = o;
    dlg.m_kind = opening.dialogKind;
    dlg.m_typeIndex = opening.typeIndex;
    dlg.m_caption = opening.caption;
    dlg.m_labelTypes = RelationshipLabelChoices(dlg.m_kind);
    dlg.m_relationship = r;
    dlg.m_startWaveform = RowNamed(ContentOf(doc), r->startRow);
    dlg.m_startEdge = r->startEdge;
    dlg.m_endWaveform = RowNamed(ContentOf(doc), r->endRow);
    dlg.m_endEdge = r->endEdge;
    dlg.m_labelIndex = dlg.m_labelTypes.LabelTypeIndex(r->labelType);
    dlg.m_value = r->valueExpr ? r->valueExpr : "";
    dlg.m_name = ShownName(r);
    dlg.m_comment = r->comment ? r->comment : "";
    dlg.m_arrowHead = r->arrowHeadStyle;
    dlg.m_style = r->lineStyle;
    dlg.m_hidden = r->hidden;
    dlg.m_labelPosition = r->labelPosition;
    dlg.m_font = r->font;
    dlg.m_colour = r->colour;
    dlg.m_subscript = r->subscriptEffects;
    dlg.m_fromBound = r->startPoint ? 1 : 0;
    dlg.m_toBound = r->endPoint ? 1 : 0;
    dlg.m_defaultPosition = r->labelOffsetY > kLabelOffsetDefaultLimit ? 1 : 0;
    return dlg.m_defaultPosition;
}

void ApplyDelayPropDlg(CTimingDoc& doc, Relationship* copy, const DelayPropFields& dlg, Parameter** valueParameter) {
    copy->relKind = KindOfDialog(dlg, copy->relKind);
    copy->hidden = dlg.m_hidden;
    copy->arrowHeadStyle = dlg.m_arrowHead;
    copy->lineStyle = dlg.m_style;
    copy->labelPosition = dlg.m_labelPosition;
    copy->subscriptEffects = dlg.m_subscript;
    copy->font = dlg.m_font;
    copy->colour = dlg.m_colour;
    // A name left as shown keeps the relationship as it was: with no display name of its own, its
    // name shows.
    if (dlg.m_name != ShownName(copy)) CopyName(copy->displayName, dlg.m_name.c_str());
    SetHeapText(&copy->comment, dlg.m_comment.c_str());
    // The formatted label goes with a new label type only.
    const std::int32_t labelType = dlg.m_labelTypes.LabelTypeAt(dlg.m_labelIndex);
    if (labelType != copy->labelType) SetHeapText(&copy->labelText, nullptr);
    copy->labelType = labelType;
    copy->startPoint = dlg.m_fromBound > 0 ? 1 : 0;
    copy->endPoint = dlg.m_toBound > 0 ? 1 : 0;
    copy->newFlag = 0;
    if (dlg.m_defaultPosition && copy->labelOffsetY < kLabelOffsetDefaultLimit) copy->labelOffsetY = kLabelOffsetDefaultY;
    if (dlg.m_value.empty()) {
        SetHeapText(&copy->valueExpr, nullptr);
        return;
    }
    SetHeapText(&copy->valueExpr, dlg.m_value.c_str());
    if (valueParameter && !FindParameterByName(dlg.m_value.c_str(), ContentOf(doc).m_parameters)) {
        *valueParameter = MakeValueParameter(doc, copy, dlg.m_value);
        SetHeapText(&copy->valueExpr, (*valueParameter)->name);
    }
}

void SetRelationshipEnds(CTimingDoc& doc, Relationship* r, const char* startRow, std::int32_t startTransition,
                         const char* endRow, std::int32_t endTransition) {
    const Waveform* s = RowNamed(ContentOf(doc), startRow);
    const Waveform* e = RowNamed(ContentOf(doc), endRow);
    const double span = ContentOf(doc).GetEdgeTimeBound(e, endTransition, 1) - ContentOf(doc).GetEdgeTimeBound(s, startTransition, 1);
    SetHeapText(&r->valueExpr, FormatNumber(span / ContentOf(doc).ValueUnitFactor(), ContentOf(doc).m_numberFormat).c_str());
    CopyName(r->startRow, startRow ? startRow : "");
    CopyName(r->endRow, endRow ? endRow : "");
    r->startEdge = startTransition;
    r->endEdge = endTransition;
}

bool ApplyDelayChanges(CTimingDoc& doc, DelayPropFields& dlg) {
    Relationship* live = dlg.m_relationship;
    if (!live) return false;
    if (ShownNameTaken(ContentOf(doc).m_relationships, dlg.m_name.c_str(), live)) {
        ShowNameInUse();
        return false;
    }
    Relationship* copy = CopyRelationship(live);
    if (!copy) throw -3;
    Parameter* valueParameter = nullptr;
    // Only a value the user typed becomes a parameter: the one the relationship holds stays as it is.
    const bool valueTyped = dlg.m_value != (live->valueExpr ? live->valueExpr : "");
    try {
        ApplyDelayPropDlg(doc, copy, dlg, valueTyped ? &valueParameter : nullptr);
    } catch (...) {
        FreeRelationship(copy);
        throw;
    }
    // A measure's dialog shows no value: the one it holds stays.
    if (dlg.m_kind == kDelayDialogMeasure) SetHeapText(&copy->valueExpr, live->valueExpr);
    dlg.m_value = copy->valueExpr ? copy->valueExpr : "";
    // The new flag only tells that no dialog applied yet: clearing it is no change of its own.
    copy->newFlag = live->newFlag;
    if (!valueParameter && StoredAlike(copy, live)) {
        FreeRelationship(copy);
        return true;
    }
    copy->newFlag = 0;
    EditsOf(doc).EditRelationship(copy, live, valueParameter);
    return true;
}

void EditRelationshipProperties(CTimingDoc& doc, Relationship* r) {
    if (!r) return;
    RunPropertyDialog<DelayPropFields>(
        doc, kDelayPropTemplate, [&](DelayPropFields& dlg) { FillDelayPropDlg(doc, r, dlg); }, ApplyDelayChanges);
}

// ---- annotations ----

void FillAnnotationPropDlg(CTimingDoc& doc, Annotation* a, AnnotationPropFields& dlg) {
    dlg.m_document = &doc;
    dlg.m_annotation = a;
    dlg.m_hidden = a->hidden;
    dlg.m_text = a->text ? a->text : "";
    dlg.m_mode = a->attachMode;
    dlg.m_target = a->snapTarget;
    dlg.m_carriedFlag = a->keptInt;
    dlg.m_useDefaultFont = a->useDefaultFont;
    if (a->useDefaultFont) {
        dlg.m_font = App().Settings().AnnotationFont;
        dlg.m_color = App().Settings().AnnotationColor;
    } else {
        dlg.m_font = a->font;
        dlg.m_color = a->colour;
    }
}

void ApplyAnnotationPropDlg(CTimingDoc&, Annotation* copy, const AnnotationPropFields& dlg) {
    copy->hidden = dlg.m_hidden;
    copy->attachMode = dlg.m_mode < 0 ? 0 : dlg.m_mode;
    copy->snapTarget = dlg.m_target < 0 ? 0 : dlg.m_target;
    copy->keptInt = dlg.m_carriedFlag;
    copy->clearedOnApply = 0;
    copy->useDefaultFont = dlg.m_useDefaultFont;
    // While the default font is used, the dialog shows the settings' font: the record's own stays.
    if (!dlg.m_useDefaultFont) {
        copy->font = dlg.m_font;
        copy->colour = dlg.m_color;
    }
    SetHeapText(&copy->text, dlg.m_text.c_str());
}

void AttachAnnotationToNearestEdge(CTimingDoc& doc, Annotation* a, const double* point) {
    // Distances are measured in the view's logical units, so that a time and a depth weigh as
    // they do on the screen.
    const DiagramViewSink* view = ViewsOf(doc).GetFirstDiagramView();
    double perUnit = view ? view->XDistanceToTime(1000) / 1000.0 : 0.0;
    if (!(perUnit > 0.0)) perUnit = ContentOf(doc).ValueUnitFactor() / 100.0;
    const double px = RoundHalfAway((point ? point[0] : a->x) / perUnit);
    const double py = RoundHalfAway(point ? point[1] : a->y);
    const bool toRow = a->attachMode != 0 && a->snapTarget == 1;
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    double best = 1e50;
    const Waveform* nearest = nullptr;
    std::int32_t nearestEdge = 0;
    for (SListNode* n = SFirst(ContentOf(doc).m_waveforms); n; n = n->next) {
        if (!IsWaveformKind(KindOf(n->item))) continue;
        const auto* w = static_cast<const Waveform*>(n->item);
        if (!w->edges || (w->hidden && !showHidden)) continue;
        const double y = -GetWaveformTop(w, ContentOf(doc).m_waveforms, showHidden, GetDefaultWaveformHeight());
        for (const Edge* e : SItems<Edge>(w->edges)) {
            // Where the state does not change there is no transition to tie to (the row's start is one).
            if (!toRow && e->index != 0 && !TransitionShows(w, e->index - 1)) continue;
            const double x = toRow ? 0.0 : GetEdgeTime(w, e->index - 1);
            const double dx = RoundHalfAway(x / perUnit) - px, dy = y - py;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                nearest = w;
                nearestEdge = e->index - 1;
            }
            if (toRow) break;
        }
    }
    if (!nearest) {
        a->attachMode = 0;
        return;
    }
    CopyName(a->rowName, nearest->name);
    a->edgeIndex = nearestEdge;
}

namespace {
bool AnchorExists(const CTimingDoc& doc, const Annotation& a) {
    const SListNode* n = a.rowName[0] ? FindWaveformByName(a.rowName, ContentOf(doc).m_waveforms) : nullptr;
    if (!n) return false;
    // As the nearest edge is sought: a record that opens a transition the row shows.
    const auto* w = static_cast<const Waveform*>(n->item);
    return a.edgeIndex == kAnyEdge || a.snapTarget != 0 ||
           (FindEdgeByIndex(w, a.edgeIndex + 1) && (a.edgeIndex == -1 || TransitionShows(w, a.edgeIndex)));
}
}  // namespace

bool ApplyAnnotationChanges(CTimingDoc& doc, const AnnotationPropFields& dlg) {
    Annotation* live = dlg.m_annotation;
    if (!live) return false;
    Annotation* copy = CopyAnnotation(ContentOf(doc).m_annotations, live);
    if (!copy) throw -3;
    try {
        ApplyAnnotationPropDlg(doc, copy, dlg);
        // A tie the dialog left as it was keeps the edge it names, wherever the note stands: only a
        // new tie, or one whose edge is gone, is made to the nearest edge.
        const bool tieKept = live->attachMode != 0 && copy->attachMode == live->attachMode &&
                             copy->snapTarget == live->snapTarget && AnchorExists(doc, *live);
        if (copy->attachMode != 0 && !tieKept) AttachAnnotationToNearestEdge(doc, copy, nullptr);
    } catch (...) {
        FreeAnnotation(copy);
        throw;
    }
    if (StoredAlike(copy, live)) {
        FreeAnnotation(copy);
        return true;
    }
    Commit(doc).Stage(EditRequest(kActEditAnnotation).Target(copy).Numbers(live->id)).Push();
    return true;
}

void EditAnnotationProperties(CTimingDoc& doc, Annotation* a) {
    if (!a) return;
    RunPropertyDialog<AnnotationPropFields>(
        doc, kAnnotationPropTemplate, [&](AnnotationPropFields& dlg) { FillAnnotationPropDlg(doc, a, dlg); },
        ApplyAnnotationChanges);
}
