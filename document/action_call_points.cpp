// Weak stand-ins for the clipboard
// actions that the action performers call, so that the library links before those parts land.
// A real definition replaces its stand-in; delete each stand-in once its real definition is in
// the library. Until then the lists they would hand over are only freed.
#include <cmath>

#include "document/model/list.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/timing_doc.h"

__attribute__((weak)) ListHeader* CTimingDoc::RemoveNamedObjects(ListHeader*) { return nullptr; }

__attribute__((weak)) void CTimingDoc::RestoreRemovedObjects(ListHeader** removed) {
    if (!removed) return;
    FreeRemovedObjectList(*removed);
    *removed = nullptr;
}

__attribute__((weak)) CTimingDoc::ActionOutcome CTimingDoc::PerformClipboardAction(EditAction*, bool) {
    return ActionOutcome::kUnknown;
}
