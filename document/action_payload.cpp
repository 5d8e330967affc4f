/*
 * Checks and frees the typed slots of an action record. Holds tells whether a slot's object may be
 * read as the requested kind: as any object, as any list kind, or as exactly one kind, with a
 * borrowed object matched by the kind it was lent as; any mismatch is traced. Reset empties the
 * slot and then frees what it held through the freeing routine of its kind, leaving borrowed
 * objects to their owner.
 */
#include "document/action_payload.h"

#include <cstdlib>

#include "document/object_copies.h"
#include "platform/trace.h"

namespace {

// Relies on every list kind being declared at or after kRowList in PayloadKind.
bool IsListKind(PayloadKind kind) { return kind >= PayloadKind::kRowList; }

}  // namespace

bool Payload::Holds(Wanted wanted) const {
    if (!m_object) return false;
    switch (wanted.accepts) {
        case Accepts::kAnyObject: return true;
        case Accepts::kAnyList: return IsListKind(m_kind);
        case Accepts::kExactly: break;
    }
    if (m_kind == wanted.kind) return true;
    if (m_kind == PayloadKind::kBorrowed && m_lentAs == wanted.kind) return true;
    // Read as another type than it was handed in as: a fault of the action's code.
    Trace("Action payload read as another type\n");
    return false;
}

void Payload::RefuseLent() { Trace("Action payload lent, not handed over\n"); }

void Payload::Reset() {
    // The slot is emptied before anything is freed, so it never keeps a pointer to a freed object.
    void* p = m_object;
    const PayloadKind kind = m_kind;
    m_object = nullptr;
    m_kind = PayloadKind::kNone;
    m_lentAs = PayloadKind::kNone;
    if (!p) return;
    switch (kind) {
        case PayloadKind::kNone:
        case PayloadKind::kBorrowed: break;
        case PayloadKind::kText: FreeHeapText(static_cast<char*>(p)); break;
        case PayloadKind::kBytes:
        // These two kinds are freed as plain blocks with std::free.
        case PayloadKind::kClockCycles: std::free(p); break;
        case PayloadKind::kRow: FreeWaveformItem(p); break;
        case PayloadKind::kEdge: FreeEdge(p); break;
        case PayloadKind::kRelationship: FreeRelationship(p); break;
        case PayloadKind::kAnnotation: FreeAnnotation(p); break;
        case PayloadKind::kGraduation: FreeRulerGraduation(p); break;
        case PayloadKind::kSampleEvent: FreeSampleEvent(p); break;
        case PayloadKind::kFlagEvent: FreeFlagEvent(p); break;
        case PayloadKind::kDrawing: FreeDrawing(p); break;
        case PayloadKind::kTimeBreak: FreeTimeBreak(p); break;
        case PayloadKind::kRowList: ListDestroy(static_cast<ListHeader*>(p), FreeWaveformItem); break;
        case PayloadKind::kGraduationList: ListDestroy(static_cast<ListHeader*>(p), FreeRulerGraduation); break;
        case PayloadKind::kObjectList: FreeObjectList(static_cast<ListHeader*>(p)); break;
        case PayloadKind::kSimpleList: FreeSimpleList(static_cast<ListHeader*>(p)); break;
        case PayloadKind::kRemovedList: FreeRemovedObjectList(static_cast<ListHeader*>(p)); break;
        case PayloadKind::kNamePairList: FreeNamePairList(static_cast<ListHeader*>(p)); break;
        // The parameter list is doubly linked; it is destroyed forward, with each parameter freed.
        case PayloadKind::kParameterList:
            DListDestroy(static_cast<ListHeader*>(p), kDestroyForward, FreeParameter);
            break;
    }
}
