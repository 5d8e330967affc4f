#include "document/parameter_edit.h"

#include <cstring>
#include <set>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/diagram_parameters.h"
#include "document/edit_changes.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/parameter_list.h"
#include "document/timing_doc.h"

ParameterEdit::ParameterEdit(CTimingDoc& doc)
    : m_doc(doc), m_before(CopyParameterList(doc.m_parameters)), m_stampBefore(LastEdgeStamp()) {}

ParameterEdit::~ParameterEdit() { FreeParameterList(&m_before); }

void ParameterEdit::Renamed(const std::string& oldName, const std::string& newName) {
    m_oldName = oldName;
    m_newName = newName;
    m_renamed = true;
}

void ParameterEdit::ValuesChanged(const ListHeader* changed) {
    m_local = m_doc.Parameters().FindRelationshipsNaming(FoldedParameterStems(changed), m_relationships);
}

namespace {
bool SameLists(const ListHeader* a, const ListHeader* b) {
    if (ListCount(a) != ListCount(b)) return false;
    DListNode* m = DFirst(b);
    for (DListNode* n = DFirst(a); n; n = n->next, m = m->next) {
        auto* p = static_cast<const Parameter*>(n->item);
        auto* q = static_cast<const Parameter*>(m->item);
        auto same = [](const char* x, const char* y) { return std::strcmp(x ? x : "", y ? y : "") == 0; };
        if (!same(p->name, q->name) || !same(p->expression, q->expression) ||
            !same(p->description, q->description) || !same(p->unit, q->unit) || p->minimum != q->minimum ||
            p->maximum != q->maximum || p->isCouple != q->isCouple || p->valueValid != q->valueValid ||
            p->violated != q->violated)
            return false;
    }
    return true;
}
}  // namespace

bool ParameterEdit::Commit() {
    if (!m_before && !m_doc.m_parameters) return false;
    if (SameLists(m_before, m_doc.m_parameters)) return false;
    // The views hear of the change when it is recorded: as a local edit when it was one.
    struct LocalChange {
        EditChanges& changes;
        bool on;
        ~LocalChange() {
            if (on) changes.Reset();
        }
    } local{m_doc.m_editChanges, m_local};
    const std::uint64_t editBefore = m_doc.m_editChanges.edit;
    if (m_local) {
        local.changes.Begin();
        local.changes.stampBefore = m_stampBefore;
        local.changes.EdgesModified();  // the rows stamped since the edit began
        for (void* r : m_relationships) local.changes.Moved(r);
    }
    ListHeader* before = m_before;
    m_before = nullptr;
    ::Commit(m_doc)
        .Stage(EditRequest(kActModifParameters)
                   .TargetList(PayloadKind::kParameterList, CopyParameterList(m_doc.m_parameters))
                   .WithList(PayloadKind::kParameterList, before))
        .PushPerformed();
    // Relationships renamed with the parameter were reported (Unreported) when they changed.
    m_doc.Parameters().KeepParameterUsesThrough(editBefore);
    if (m_renamed) {
        EditAction* act = m_doc.History().Current();
        if (act && act->doCode == kActModifParameters) {
            ListHeader* names = ListCreate();
            if (names) {
                ListAppend(names, CopyHeapText(m_oldName.c_str()));
                ListAppend(names, CopyHeapText(m_newName.c_str()));
                act->kept.TakeList(PayloadKind::kSimpleList, names);
            }
        }
    }
    return true;
}
