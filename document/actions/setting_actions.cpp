// The diagram's own settings that a view command or the print dialog changes: the width of the
// name column, the snap-to-clock reference and the print font ratio. Each record keeps the value
// that stood before it, so that undo puts it back and redo sets the new one again.
#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"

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

}  // namespace

std::span<const ActionKind> SettingActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActResizeNameColumn, .texts = {{62193, "Resize Name Column"}},
         .complete = CompleteNothing, .perform = PerformNameColumn, .undo = UndoNameColumn},
        {.code = kActSnapToClock, .texts = {{62194, "Snap to Clock"}},
         .complete = CompleteSnapToClock, .perform = PerformSnapToClock, .undo = UndoSnapToClock},
        {.code = kActPrintFontRatio, .texts = {{62195, "Print Font Ratio"}},
         .complete = CompleteNothing, .perform = PerformFontRatio, .undo = UndoFontRatio},
    };
    return kinds;
}
