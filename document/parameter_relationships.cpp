// What a parameter change means for the relationships whose value is that parameter: whether
// their delays still hold, and applying those delays again.
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/model/list.h"
#include "document/model/records.h"

int DiagramParameters::CheckRelationshipsOfParameter(const char* name) {
    ListHeader* users = FindRelationshipsUsingParameter(name);
    // The checks change no row or relationship: one delay index serves them all.
    DelayPropagation::DelayIndexHold index(DelaysOf(m_doc));
    DelayPropagation::DelaySeries series(DelaysOf(m_doc));
    int answer = 1;
    for (Relationship* r : SItems<Relationship>(users)) {
        if (answer != 1) break;
        if (r->relKind == kRelMeasure) continue;
        if (r->relKind == kRelDelay) {
            answer = DelaysOf(m_doc).CheckDelayApplies(r, 1, 0);  // a failure leaves its text in EvalErrorText
        } else {
            DelaysOf(m_doc).CheckConstraintMargin(r);  // updates the violated state only
        }
    }
    if (users) ListDestroy(users, nullptr);
    return answer;
}

int DiagramParameters::ApplyParameterDelays(const char* name, ListHeader** changed) {
    ListHeader* users = FindRelationshipsUsingParameter(name);
    // The propagations change only edge records: one delay index serves them all.
    DelayPropagation::DelayIndexHold index(DelaysOf(m_doc));
    DelayPropagation::DelaySeries series(DelaysOf(m_doc));
    int found = 0;
    for (Relationship* r : SItems<Relationship>(users)) {
        if (r->relKind != kRelDelay) continue;
        found = 1;
        Relationship* offending = nullptr;
        DelaysOf(m_doc).PropagateDelayFresh(r, 1, 1, nullptr, changed, &offending);
    }
    if (users) ListDestroy(users, nullptr);
    return found;
}
