// The diagram's own settings that a view command or the print dialog changes: the width of the
// name column, the snap-to-clock reference, the print font ratio and the display unit. Each
// record keeps the value that stood before it, so that undo puts it back and redo sets the new
// one again.
#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/parameter_list.h"
#include "document/unit_values.h"

using namespace actions;

namespace {

// ---- Resize Name Column and Print Font Ratio: a the new value, b the former one ----

// Exchanges field with the record's a and b: perform sets a and keeps the former value in b;
// undo sets b back.
Outcome SetNumber(std::int32_t& field, EditAction* act, bool undo) {
    if (!undo) act->b = field;
    field = undo ? act->b : act->a;
    return Outcome::kRedraw;
}

Outcome PerformNameColumn(CTimingDoc& doc, EditAction* act) {
    return SetNumber(doc.m_diagramSettings.nameColumnWidth, act, false);
}
Outcome UndoNameColumn(CTimingDoc& doc, EditAction* act) {
    return SetNumber(doc.m_diagramSettings.nameColumnWidth, act, true);
}
Outcome PerformFontRatio(CTimingDoc& doc, EditAction* act) {
    return SetNumber(doc.m_diagramSettings.printFontRatio, act, false);
}
Outcome UndoFontRatio(CTimingDoc& doc, EditAction* act) {
    return SetNumber(doc.m_diagramSettings.printFontRatio, act, true);
}

// ---- Snap to Clock: target the reference clock's name (empty: none), a its snap edges (-1
// keeps them); perform keeps the former name in before and the former edges in b ----

bool CompleteSnapToClock(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    return static_cast<bool>(act->target);
}

void SetReference(CTimingDoc& doc, const char* clock, std::int32_t edges) {
    DiagramSettings& s = doc.m_diagramSettings;
    CopyName(s.markedWaveform, clock ? clock : "");
    if (edges >= 0) s.snapEdges = edges;
}

Outcome PerformSnapToClock(CTimingDoc& doc, EditAction* act) {
    act->before.Take(HeapName(doc.m_diagramSettings.markedWaveform));
    act->b = doc.m_diagramSettings.snapEdges;
    SetReference(doc, act->target.Text(), act->a);
    return Outcome::kRedraw;
}

Outcome UndoSnapToClock(CTimingDoc& doc, EditAction* act) {
    SetReference(doc, act->before.Text(), act->b);
    return Outcome::kRedraw;
}

// ---- Display Unit: a the new unit; perform keeps the former one in b, the former zoom in t1,
// the parameters as they were in before and every relationship's value text, in list order, in
// kept. The values are written for the new unit (WriteValuesForUnit), so that nothing moves and
// no check changes; redo writes them again from the texts undo put back. ----

Outcome PerformDisplayUnit(CTimingDoc& doc, EditAction* act) {
    DiagramSettings& s = doc.m_diagramSettings;
    act->b = s.displayUnit;
    act->t1 = s.zoom;
    act->before.TakeList(PayloadKind::kParameterList, CopyParameterList(doc.m_parameters));
    ListHeader* texts = ListCreate();
    for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) {
        char* text = CopyHeapText(r->valueExpr ? r->valueExpr : "");
        if (!ListAppend(texts, text)) FreeHeapText(text);
    }
    act->kept.TakeList(PayloadKind::kSimpleList, texts);
    WriteValuesForUnit(doc, s.displayUnit, act->a);
    // The zoom counts display units: it follows, so that the views show the same stretch of time.
    s.zoom *= TimeUnitFemtoseconds(act->a) / TimeUnitFemtoseconds(s.displayUnit);
    s.displayUnit = act->a;
    return Outcome::kRedraw;
}

Outcome UndoDisplayUnit(CTimingDoc& doc, EditAction* act) {
    DiagramSettings& s = doc.m_diagramSettings;
    AssignChangedParameters(doc.m_parameters, act->before.List());
    SListNode* text = SFirst(act->kept.List());
    for (SListNode* n = SFirst(doc.m_relationships); n && text; n = n->next, text = text->next)
        SetHeapText(&static_cast<Relationship*>(n->item)->valueExpr, static_cast<const char*>(text->item));
    s.displayUnit = act->b;
    s.zoom = act->t1;
    return Outcome::kRedraw;
}

}  // namespace

std::span<const ActionKind> SettingActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActResizeNameColumn, .texts = {{62193, "Resize Name Column"}},
         .complete = CompleteNothing, .perform = PerformNameColumn, .undo = UndoNameColumn},
        {.code = kActSnapToClock, .texts = {{62194, "Snap to Clock"}},
         .complete = CompleteSnapToClock, .perform = PerformSnapToClock, .undo = UndoSnapToClock},
        {.code = kActPrintFontRatio, .texts = {{62195, "Print Font Ratio"}},
         .complete = CompleteNothing, .perform = PerformFontRatio, .undo = UndoFontRatio},
        {.code = kActDisplayUnit, .texts = {{62197, "Display Unit"}},
         .complete = CompleteNothing, .perform = PerformDisplayUnit, .undo = UndoDisplayUnit},
    };
    return kinds;
}
