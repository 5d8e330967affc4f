// Weak stand-ins for the name-reference cascades and the clipboard
// actions that the action performers call, so that the library links before those parts land.
// A real definition replaces its stand-in; delete each stand-in once its real definition is in
// the library. Until then the lists they would hand over are only freed.
#include <cmath>

#include "document/model/list.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/timing_doc.h"

__attribute__((weak)) TimeBreak* CTimingDoc::FindTimeBreakAt(double time) {
    for (TimeBreak* b : SItems<TimeBreak>(m_timeBreaks))
        if (b->time == time) return b;
    return nullptr;
}

__attribute__((weak)) void CTimingDoc::RenameReferences(const char*, const char*) {}

__attribute__((weak)) ListHeader* CTimingDoc::DetachReferencesOfMergedStates(Waveform*, std::int32_t) {
    return nullptr;
}

__attribute__((weak)) ListHeader* CTimingDoc::RemoveRowReferences(const char*) { return nullptr; }

__attribute__((weak)) void CTimingDoc::RestoreRowReferences(ListHeader* detached, SListNode*) {
    FreeObjectList(detached);
}

__attribute__((weak)) void CTimingDoc::RestoreEdgeReferences(ListHeader* detached) { FreeObjectList(detached); }

__attribute__((weak)) ListHeader* CTimingDoc::TruncateWaveformAtEnd(Waveform*, Waveform* savedCopy) {
    FreeWaveformItem(savedCopy);
    return nullptr;
}

__attribute__((weak)) ListHeader* CTimingDoc::ClipToDiagramEnd() { return nullptr; }

__attribute__((weak)) void CTimingDoc::RestoreClippedObjects(ListHeader* clipped) { FreeObjectList(clipped); }

__attribute__((weak)) ListHeader* CTimingDoc::RemoveNamedObjects(ListHeader*) { return nullptr; }

__attribute__((weak)) void CTimingDoc::RestoreRemovedObjects(ListHeader** removed) {
    if (!removed) return;
    FreeRemovedObjectList(*removed);
    *removed = nullptr;
}

__attribute__((weak)) CTimingDoc::ActionOutcome CTimingDoc::PerformClipboardAction(EditAction*, bool) {
    return ActionOutcome::kUnknown;
}
