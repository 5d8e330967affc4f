#include "view/interaction/edge_drag.h"

#include <algorithm>
#include <cmath>

#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/live_edge_edits.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/relationship_layout.h"

namespace view {
namespace {
double R(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }
}  // namespace

EdgeDrag::~EdgeDrag() { End(); }

void EdgeDrag::Begin(CTimingDoc& doc, Waveform* w, int record, double unit) {
    End();
    // A shown bus and its bit rows end together: a bit row's end is its bus's, whose drag the bit
    // rows follow (a bit row lengthened alone would leave the other bits unknown up to it). A
    // locked or hidden bus keeps its end.
    bool busKeepsItsEnd = false;
    if (w && w->bitRow && record == GetLastEdgeIndex(w)) {
        SListNode* own = ContentOf(doc).FindWaveformNode(w->name);
        SListNode* bus = own ? FindOwnerBusNode(own) : nullptr;
        if (bus && bus != own && KindOf(bus->item) == kKindBus) {
            w = static_cast<Waveform*>(bus->item);
            record = GetLastEdgeIndex(w);
            busKeepsItsEnd = w->locked || w->hidden;
        }
    }
    m_started = false;
    m_endsAllowDrag = true;
    m_others.clear();
    m_bits.clear();
    m_rows.clear();
    m_lastMoved.clear();
    m_doc = &doc;
    m_row = w;
    m_record = record;
    m_edge = FindEdgeByIndex(w, record);
    m_unit = unit;
    m_pressTime = EdgeTimeNow();
    m_commit.emplace(doc);
    m_commit->Open();
    m_endsAllowDrag = !busKeepsItsEnd && FindOtherEnds();
    FindBitRowsAtEnd();
}

void EdgeDrag::FindBitRowsAtEnd() {
    if (!m_edge || m_row->kind != kKindBus || m_row->bitRow || m_row->condensed || m_record != GetLastEdgeIndex(m_row))
        return;
    const double end = EdgeTimeNow();
    std::vector<Waveform*> above;  // the bit rows met since the last other row
    for (void* item : SItems<void>(ContentOf(*m_doc).m_waveforms)) {
        if (item == m_row) break;
        auto* w = IsWaveformKind(KindOf(item)) ? static_cast<Waveform*>(item) : nullptr;
        if (w && w->bitRow) above.push_back(w);
        else above.clear();
    }
    // Bit rows that no longer end with the bus are left to follow it when the drag is recorded.
    for (Waveform* b : above) {
        const Edge* last = FindEdgeByIndex(b, GetLastEdgeIndex(b));
        if (!last || std::fabs(GetEdgeTime(b, last->index) + last->duration - end) > 0.5) return;
    }
    m_bits = std::move(above);
}

double EdgeDrag::EdgeTimeNow() const {
    if (!m_edge) return 0.0;
    return GetEdgeTime(m_row, m_record) + m_edge->duration;
}

void EdgeDrag::Shift(Waveform* w, int record, double delta) {
    SListNode* n = FindEdgeNodeByIndex(w, record);
    if (!n) return;
    ShiftTransition(*m_commit, w, n, delta);
    if (std::find(m_rows.begin(), m_rows.end(), w) == m_rows.end()) m_rows.push_back(w);
    if (std::find(m_lastMoved.begin(), m_lastMoved.end(), w) == m_lastMoved.end()) m_lastMoved.push_back(w);
}

bool EdgeDrag::FindOtherEnds() {
    std::vector<OtherEnd>& out = m_others;
    const DiagramContent& content = ContentOf(*m_doc);
    const int room = std::max(1, ListCount(content.m_relationships));
    std::vector<MovedEdgeEntry> found;
    found.reserve(std::min(room, 64));
    while (static_cast<int>(found.size()) < room) {
        int startsHere = 0;
        SListNode* n = LayoutOf(*m_doc).FindDelayAtEdge(m_row->name, m_record + 1, &startsHere, found.data(),
                                                        static_cast<int>(found.size()));
        if (!n) break;
        auto* r = static_cast<Relationship*>(n->item);
        const char* name = startsHere ? r->endRow : r->startRow;
        const int transition = startsHere ? r->endEdge : r->startEdge;
        SListNode* wn = FindWaveformByName(name, content.m_waveforms);
        Waveform* w = wn && IsWaveformKind(KindOf(wn->item)) ? static_cast<Waveform*>(wn->item) : nullptr;
        found.push_back({w, transition - 1, r});
        if (!w) continue;
        const Edge* after = FindEdgeByIndex(w, transition + 1);
        if (w->kind == kKindClock || w->locked || (after && after->locked)) return false;
        // Each transition moves once, however many delays tie it (the dragged one moves anyway).
        if (w == m_row && transition - 1 == m_record) continue;
        const bool shifts = r->valueExpr && r->valueExpr[0];
        auto known = std::find_if(out.begin(), out.end(),
                                  [&](const OtherEnd& o) { return o.row == w && o.record == transition - 1; });
        if (known == out.end())
            out.push_back({w, transition - 1, shifts});
        else
            known->shifts = known->shifts || shifts;
    }
    return true;
}

EdgeDrag::Step EdgeDrag::MoveTo(double t) {
    m_lastMoved.clear();
    if (!m_doc || !m_edge) return Step::Refused;
    const DiagramContent& content = ContentOf(*m_doc);
    const DiagramSettings& s = content.m_diagramSettings;
    const bool snap = s.markedWaveform[0] != 0;
    t = std::min(t, s.endOfDiagram);
    const double now = EdgeTimeNow();
    const double k = R((t - now) / m_unit);
    if (std::fabs(k) < (snap ? 3 : 1)) return Step::BelowThreshold;
    m_started = true;
    if (snap) {
        if (SListNode* ref = FindWaveformByName(s.markedWaveform, content.m_waveforms))
            if (IsWaveformKind(KindOf(ref->item)))
                t = content.FindEdgeTimeFrom(static_cast<Waveform*>(ref->item), t, s.snapEdges, k >= 0 ? 1 : -1);
    }
    const double delta = t - now;
    if (FindEdgeByIndex(m_row, m_record) != m_edge) return Step::Refused;
    const double slope = m_row->slopedEdges ? m_unit : 0.0;
    const double d = m_edge->duration;
    double lower = GetEdgeMinDuration(m_row, m_record) + slope;
    double upper = GetEdgeDragLimit(m_row, m_record) - slope;
    if (!m_endsAllowDrag) return Step::Refused;
    for (const OtherEnd& o : m_others) {
        const Edge* e = FindEdgeByIndex(o.row, o.record);
        const double D = e ? e->duration : 0.0;
        const double w2 = o.row->slopedEdges ? m_unit : 0.0;
        lower = std::max(lower, d - D + GetEdgeMinDuration(o.row, o.record) + w2);
        upper = std::min(upper, d - D + GetEdgeDragLimit(o.row, o.record) - w2);
    }
    for (Waveform* b : m_bits) {
        const int last = GetLastEdgeIndex(b);
        const Edge* e = FindEdgeByIndex(b, last);
        const double w2 = b->slopedEdges ? m_unit : 0.0;
        lower = std::max(lower, d - e->duration + GetEdgeMinDuration(b, last) + w2);
        upper = std::min(upper, d - e->duration + GetEdgeDragLimit(b, last) - w2);
    }
    if (d + delta < lower || d + delta > upper) return Step::Refused;
    Shift(m_row, m_record, delta);
    // The bit rows show the bus's end as it goes, not only once the drag is recorded.
    for (Waveform* b : m_bits) Shift(b, GetLastEdgeIndex(b), delta);
    for (const OtherEnd& o : m_others)
        if (o.shifts) Shift(o.row, o.record, delta);
    return Step::Moved;
}

void EdgeDrag::Restore() {
    if (m_commit) m_commit->Revert();
    m_lastMoved = m_rows;
    End();
}

bool EdgeDrag::Commit() {
    if (!m_doc || !m_commit) return true;
    CTimingDoc& doc = *m_doc;
    // The drag is over before the views hear of its step, as of any other edit; its commit
    // stays until pushed. The model changed during the drag: the views lay out again only the
    // rows it changed.
    m_doc = nullptr;
    const bool recorded = EditsOf(doc).EditEdgeDragged(*m_commit, m_row);
    if (!recorded) m_lastMoved = m_rows;
    End();
    return recorded;
}

void EdgeDrag::End() {
    m_commit.reset();
    m_doc = nullptr;
}

}  // namespace view
