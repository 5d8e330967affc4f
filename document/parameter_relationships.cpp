// What a parameter change means for the relationships whose value is that parameter: whether
// their delays still hold, and applying those delays again.
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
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
            // A failure leaves its text in EvalErrorText.
            EvalErrorText = SecondBandRefusal(r);
            answer = EvalErrorText.empty() ? DelaysOf(m_doc).CheckDelayApplies(r, 1, 0) : 0;
        } else {
            DelaysOf(m_doc).CheckConstraintMargin(r);  // updates the violated state only
        }
    }
    if (users) ListDestroy(users, nullptr);
    return answer;
}

Waveform* DiagramParameters::DropBandOfDelay(const Relationship* r, ListHeader** changed, KeptEdgeTimes* kept) {
    if (r->relKind != kRelDelay || ValueIsRange(r->valueExpr) || DelayGivingUncertainty(r->endRow, r->endEdge))
        return nullptr;
    SListNode* row = FindWaveformByName(r->endRow, ContentOf(m_doc).m_waveforms);
    Waveform* w = row ? static_cast<Waveform*>(row->item) : nullptr;
    Edge* e = w ? FindEdgeByIndex(w, r->endEdge + 1) : nullptr;
    if (!e || (e->minUncertainty == kUncertaintyUnset && e->maxUncertainty == kUncertaintyUnset)) return nullptr;
    DelaysOf(m_doc).KeepBeforeWrite(w, e, changed, kept);
    CommitOf(m_doc).Modify(w);
    e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
    return w;
}

int DiagramParameters::ApplyParameterDelays(const char* name, KeptEdgeTimes* kept, bool rangeEnded) {
    ListHeader* users = FindRelationshipsUsingParameter(name);
    // The propagations change only edge records: one delay index serves them all.
    DelayPropagation::DelayIndexHold index(DelaysOf(m_doc));
    DelayPropagation::DelaySeries series(DelaysOf(m_doc));
    int found = 0;
    for (Relationship* r : SItems<Relationship>(users)) {
        if (r->relKind != kRelDelay) continue;
        found = 1;
        if (rangeEnded) DropBandOfDelay(r, nullptr, kept);
        Relationship* offending = nullptr;
        if (kept)
            DelaysOf(m_doc).PropagateDelayKeeping(r, *kept, &offending);
        else
            DelaysOf(m_doc).PropagateDelayFresh(r, 1, 1, nullptr, nullptr, &offending);
    }
    if (users) ListDestroy(users, nullptr);
    return found;
}
