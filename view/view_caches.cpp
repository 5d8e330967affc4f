// What the view keeps between paints: its lanes, their culling index, the rows' depths and
// record indexes, and how an edit of some rows brings them up to date.
#include "view/view_caches.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "document/change_set.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"

namespace view {

const LaneLayout& ViewCaches::Lanes() {
    // A row added with no redraw (the add actions only scroll the views) leaves lanes laid out
    // for fewer rows.
    if (m_lanesValid && m_lanes.rows.size() != static_cast<std::size_t>(ListCount(m_view.Doc().Waveforms())))
        DropLayout();
    if (!m_lanesValid) {
        m_lanes = BuildLaneLayout(m_view.Doc(), m_view.HiddenShown());
        m_lanesValid = true;
        m_culling.Drop();
        IndexLaneEntries();
    }
    return m_lanes;
}

const LaneCulling& ViewCaches::CurrentCulling() {
    const LaneLayout& lanes = Lanes();
    if (!m_culling.Current()) m_culling.Build(lanes);
    return m_culling;
}

const std::vector<std::uint32_t>& ViewCaches::EntriesNear(double t0, double t1, const std::vector<LRect>& shown,
                                                         const std::vector<std::uint32_t>* also, LaneCulling::RowSpan span) {
    const LaneLayout& lanes = Lanes();
    if (!m_culling.Current()) m_culling.Build(lanes);
    const RowDepths& depths = Depths();
    m_culling.Clear();
    // With every row shown, a row's depth follows its place in the list: an entry reaches the
    // shown depths only when its rows reach the rows near them.
    const bool listOrder = depths.ordered.size() == lanes.rows.size() && depths.items.size() == lanes.rows.size();
    if (!listOrder) m_culling.MarkTimes(t0, t1);
    // A lane lies above its host row's bottom by the row's height setting and half of it a lane:
    // the host rows whose bottom lies that near the shown depths (with the labels' reach).
    int most = 0;
    for (int c : lanes.laneCounts) most = std::max(most, c);
    const int H = m_view.Settings().Height;
    const double reach = 2001.0 + std::abs(H) + most * (std::abs(H) / 2.0);
    for (const LRect& r : shown) MarkEntriesNearDepths(t0, t1, r, reach, listOrder, span);
    m_culling.MarkAlways();
    if (also) m_culling.MarkEntries(*also);
    return m_culling.Marked();
}

void ViewCaches::MarkEntriesNearDepths(double t0, double t1, const LRect& shown, double reach, bool listOrder,
                                       LaneCulling::RowSpan span) {
    const LaneLayout& lanes = m_lanes;
    const RowDepths& depths = m_depths;
    const int H = m_view.Settings().Height;
    const double d0 = -shown.top - reach, d1 = -shown.bottom + reach;
    const std::size_t k0 = depths.FirstReaching(d0), k1 = depths.FirstReaching(std::floor(d1) + 1);
    // The entries whose rows reach the rows from k0 up to k1 (those of the lanes and labels
    // there), the row below all rows when none does.
    if (listOrder)
        m_culling.MarkTimesNearRows(t0, t1, k0, k1 < depths.ordered.size() ? k1 : lanes.rows.size() + 1, span);
    if (k0 < k1) m_culling.MarkHostRows(depths.orderedRow[k0], depths.orderedRow[k1 - 1] + 1);
    // Rows not shown stand at the bottom, and so does the row below all rows.
    if (depths.below >= d0 && depths.below <= d1)
        for (std::size_t r = 0; r < depths.byRow.size(); ++r)
            if (depths.byRow[r] == depths.below) m_culling.MarkHostRows(r, r + 1);
    const double unhosted = depths.below + StackedRowsHeight(lanes.laneCounts.empty() ? 0 : lanes.laneCounts.back()) + H;
    if (unhosted >= d0 && unhosted <= d1) m_culling.MarkHostRows(lanes.rows.size(), lanes.rows.size() + 1);
}

const std::vector<std::uint32_t>& ViewCaches::SampleEntries() {
    const LaneLayout& lanes = Lanes();
    if (!m_culling.Current()) m_culling.Build(lanes);
    return m_culling.SampleEntries();
}

void ViewCaches::IndexLaneEntries() {
    for (auto& [row, entries] : m_laneEntriesOfRow) entries.clear();  // keeps what they hold
    for (std::size_t i = 0; i < m_lanes.entries.size(); ++i) {
        const LaneEntry& e = m_lanes.entries[i];
        m_laneEntriesOfRow[e.first].push_back(i);
        if (e.second != e.first) m_laneEntriesOfRow[e.second].push_back(i);
    }
    m_objectEntries = ObjectEntries::kUnmade;
}

bool ViewCaches::IndexObjectEntries() {
    if (m_objectEntries == ObjectEntries::kUnmade) {
        m_entryOfObject.Clear(m_lanes.entries.size());
        m_objectEntries = ObjectEntries::kMade;
        for (std::size_t i = 0; i < m_lanes.entries.size(); ++i)
            if (m_entryOfObject.Insert(m_lanes.entries[i].object, static_cast<std::uint32_t>(i)) != i) {
                m_objectEntries = ObjectEntries::kDoubled;
                break;
            }
    }
    return m_objectEntries == ObjectEntries::kMade;
}

void ViewCaches::ReindexLaneEntries(const std::vector<std::size_t>& hosts, const std::vector<LaneEntry>& replaced) {
    auto drop = [this](const Waveform* row, std::size_t i) {
        std::vector<std::size_t>& list = m_laneEntriesOfRow[row];
        const auto at = std::lower_bound(list.begin(), list.end(), i);
        if (at != list.end() && *at == i) list.erase(at);
    };
    auto add = [this](const Waveform* row, std::size_t i) {
        std::vector<std::size_t>& list = m_laneEntriesOfRow[row];
        list.insert(std::lower_bound(list.begin(), list.end(), i), i);
    };
    // Each entry written over, with its index and what replaced it.
    auto relaid = [&](auto&& each) {
        std::size_t j = 0;
        for (std::size_t h : hosts) {
            const auto [from, to] = m_lanes.EntriesOf(h);
            for (std::size_t i = from; i < to; ++i, ++j) each(i, replaced[j], m_lanes.entries[i]);
        }
    };
    relaid([&](std::size_t i, const LaneEntry& was, const LaneEntry& now) {
        m_culling.Relaid(static_cast<std::uint32_t>(i), was, now);
        if (was.first == now.first && was.second == now.second) return;
        drop(was.first, i);
        if (was.second != was.first) drop(was.second, i);
        add(now.first, i);
        if (now.second != now.first) add(now.second, i);
    });
    if (m_objectEntries != ObjectEntries::kMade) return;
    // Objects that left an entry first, so that one found elsewhere afterwards is there twice.
    relaid([&](std::size_t i, const LaneEntry& was, const LaneEntry& now) {
        if (was.object == now.object) return;
        if (const std::uint32_t* at = m_entryOfObject.Find(was.object); at && *at == i) m_entryOfObject.Erase(was.object);
    });
    relaid([&](std::size_t i, const LaneEntry& was, const LaneEntry& now) {
        if (was.object != now.object && m_entryOfObject.Insert(now.object, static_cast<std::uint32_t>(i)) != i)
            m_objectEntries = ObjectEntries::kDoubled;
    });
}

namespace {
// The moved objects as the lane entries know them, by the record they stand for.
std::vector<const void*> RecordsOf(const std::vector<MovedObject>& moved) {
    std::vector<const void*> records;
    records.reserve(moved.size());
    for (const MovedObject& object : moved)
        records.push_back(std::visit([](const auto* record) -> const void* { return record; }, object));
    return records;
}
}  // namespace

void ViewCaches::Apply(const ChangeSet& change, const std::vector<const Waveform*>& rows) {
    if (change.whole) {
        DropLayout();
        m_paintedLabels.DropAllBut(m_view.Doc().Annotations());
        m_paintedPlaces.Drop();
        m_fittedLabels.Drop();
    } else {
        RowsChanged(rows, RecordsOf(change.moved));
    }
}

void ViewCaches::DropLayout() {
    ++m_geometryGeneration;
    m_lanesValid = false;
    m_culling.Drop();
    m_depthsValid = false;
    m_rowIndex.clear();
    m_changed.whole = true;
}

const LaneLayout* ViewCaches::CurrentLanes() const {
    if (!m_lanesValid || m_lanes.rows.size() != static_cast<std::size_t>(ListCount(m_view.Doc().Waveforms()))) return nullptr;
    return &m_lanes;
}

const LaneEntry* ViewCaches::CurrentEntryOf(const void* object) {
    if (!CurrentLanes() || !IndexObjectEntries()) return nullptr;
    const std::uint32_t* i = m_entryOfObject.Find(object);
    return i ? &m_lanes.entries[*i] : nullptr;
}

void ViewCaches::KeepDepthsFor(bool screen) {
    if (!screen || !(m_depthsFrom == DepthsSourceNow())) m_depthsValid = false;
}

void ViewCaches::ScreenPainted() {
    m_changed.Clear();  // keeps what its lists hold for the next edit
    m_movedSincePaint.clear();
    ++m_screenPaints;
}

bool ViewCaches::SameRowsAsLanes() {
    // The list's links tell when it still holds the rows last compared.
    const ListHeader* list = m_view.Doc().Waveforms();
    if (m_lanes.RowsOf(list)) return true;
    bool sameRows = m_lanes.rows.size() == static_cast<std::size_t>(ListCount(list));
    std::size_t at = 0;
    for (SListNode* n = SFirst(list); n && sameRows; n = n->next) sameRows = m_lanes.rows[at++] == n->item;
    if (!sameRows) return false;
    m_lanes.list = list;
    m_lanes.links = list ? list->links : 0;
    return true;
}

void ViewCaches::CollectHosts(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects) {
    // The rows hosting an object tied to a changed row whose times moved with it, or a changed
    // object, are laid out again. An edit moves few of a row's edges: the objects at the others
    // keep their spans, and the rows hosting only such objects keep their lanes.
    std::vector<std::size_t>& hosts = m_relay.hosts;
    hosts.clear();
    // Entries whose object the edit did not touch keep their rows, and each of their times whose
    // row kept its edges.
    EditTouched& touched = m_relay.touched;
    touched.rows.assign(rows.begin(), rows.end());
    touched.objects.assign(objects.begin(), objects.end());
    touched.Sort();
    {
        const DiagramSource::IndexedTimes indexed(m_view.Doc());
        for (const Waveform* w : rows) {
            auto it = m_laneEntriesOfRow.find(w);
            if (it == m_laneEntriesOfRow.end()) continue;
            for (std::size_t i : it->second) {
                const LaneEntry& e = m_lanes.entries[i];
                LaneEntry now = e;
                FillLaneEntryTimes(m_view.Doc(), now, e, touched);
                // A time that is not a number never counts as the same.
                if (!(now.t1 == e.t1 && now.t2 == e.t2)) hosts.push_back(e.row);
            }
        }
    }
    if (!objects.empty()) {
        if (!m_lanes.names) m_lanes.names = std::make_shared<const WaveformNames>(m_view.Doc().Waveforms());
        const WaveformNames& names = *m_lanes.names;
        // A source may host an object on its own row or on one of its ends: all three are taken.
        for (const void* o : objects) {
            if (KindOf(o) == kKindRelationship) {
                const auto* r = static_cast<const Relationship*>(o);
                for (const char* row : {r->hostRow, r->startRow, r->endRow}) hosts.push_back(names.RowOf(row));
            } else if (KindOf(o) == kKindSampleEvent) {
                const auto* e = static_cast<const SampleEvent*>(o);
                for (const char* row : {e->hostRow, e->triggerRow, e->secondRow}) hosts.push_back(names.RowOf(row));
            }
        }
        // Where it was hosted before.
        if (IndexObjectEntries()) {
            for (const void* o : objects)
                if (const std::uint32_t* i = m_entryOfObject.Find(o)) hosts.push_back(m_lanes.entries[*i].row);
        } else {
            for (const LaneEntry& e : m_lanes.entries)
                if (std::find(objects.begin(), objects.end(), e.object) != objects.end()) hosts.push_back(e.row);
        }
    }
    std::sort(hosts.begin(), hosts.end());
    hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
    // The host rows' entries lie apart in a large layout: asked for all at once, their reads
    // overlap instead of waiting one after another.
    for (std::size_t h : hosts) {
        const auto [from, to] = m_lanes.EntriesOf(h);
        const char* first = reinterpret_cast<const char*>(m_lanes.entries.data() + from);
        const char* end = reinterpret_cast<const char*>(m_lanes.entries.data() + to);
        for (const char* p = first; p < end; p += 64) __builtin_prefetch(p);
    }
}

void ViewCaches::RowsChanged(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects) {
    ++m_geometryGeneration;
    for (const Waveform* w : rows) m_rowIndex.erase(w);
    // Rows keep their places while those told of keep their heights, flags and lanes (the
    // document counts the lane counts it changes).
    if (m_depthsValid)
        for (const Waveform* w : rows)
            if (!m_depths.Keeps(w)) m_depthsValid = false;
    if (!m_lanesValid) {
        m_depthsValid = false;
        m_changed.whole = true;
        return;
    }
    // Rows that came, went or were made again (bit rows of a bus): not an edit of edges alone.
    if (!SameRowsAsLanes()) {
        DropLayout();
        return;
    }
    CollectHosts(rows, objects);
    const std::vector<std::size_t>& hosts = m_relay.hosts;
    // What the changed rows showed, and what moved in the lanes laid out again, before and after.
    if (ChangesReachFurther(rows)) m_changed.whole = true;
    if (!m_changed.whole)
        for (const Waveform* w : rows) MarkRowChanged(w);
    PointerTable<Place>& before = m_relay.before;
    std::vector<LaneEntry>& gone = m_relay.gone;
    gone.clear();
    if (!m_changed.whole) {
        before.Clear(gone.capacity());
        ForHostEntries([&](const LaneEntry& e) {
            before[e.object] = {e.lane, e.t1, e.t2, e.row};
            gone.push_back(e);
        });
    }
    // Only the rows laid out again take other lane counts.
    std::vector<int>& countsBefore = m_relay.countsBefore;
    countsBefore.clear();
    for (std::size_t h : hosts) countsBefore.push_back(h < m_lanes.laneCounts.size() ? m_lanes.laneCounts[h] : 0);
    std::vector<LaneEntry>& replaced = m_relay.replaced;
    replaced.clear();
    if (RelayLaneRows(m_view.Doc(), m_view.HiddenShown(), hosts, m_lanes, &replaced, &m_relay.touched)) {
        ReindexLaneEntries(hosts, replaced);
    } else {
        IndexLaneEntries();
        m_culling.Drop();
    }
    // Rows stand lower when a row above them took or gave up a lane.
    bool countsKept = true;
    for (std::size_t k = 0; k < hosts.size() && countsKept; ++k)
        countsKept = countsBefore[k] == (hosts[k] < m_lanes.laneCounts.size() ? m_lanes.laneCounts[hosts[k]] : 0);
    if (!countsKept) {
        m_depthsValid = false;
        m_changed.whole = true;
    }
    if (!m_changed.whole) MarkMovedEntries(objects);
    if (m_changed.boxes.size() > 4096) m_changed.whole = true;  // edits with no paint between them
}

void ViewCaches::MarkMovedEntries(const std::vector<const void*>& objects) {
    // An edited object may show another label, and one a drag moved since the last paint
    // stands elsewhere than its entry was before: they count as moved, with what took another
    // place. The start connector of what was edited or took another place may stand elsewhere
    // too (a drag told its places as it went).
    constexpr char kRepainted = 1, kRestarted = 2;
    const std::vector<LaneEntry>& gone = m_relay.gone;
    const PointerTable<Place>& before = m_relay.before;
    PointerTable<char>& moved = m_relay.moved;
    PointerTable<char>& present = m_relay.present;
    moved.Clear(gone.size());
    present.Clear(gone.size());
    for (const void* o : objects) moved.Insert(o) = kRepainted | kRestarted;
    for (const auto& [o, marked] : m_movedSincePaint) moved.Insert(o) |= kRepainted;
    ForHostEntries([&](const LaneEntry& e) {
        present.Insert(e.object);
        const Place* was = before.Find(e.object);
        if (!was || !(*was == Place{e.lane, e.t1, e.t2, e.row})) moved.Insert(e.object) |= kRepainted | kRestarted;
        if (const char* how = moved.Find(e.object)) {
            MarkEntryChanged(e);
            if (*how & kRestarted) NoteStartChanged(e.t1);
        }
    });
    // Where what moved or went was: the rows hosting it kept their lane counts, so its old
    // lane stands where it stood.
    for (const LaneEntry& e : gone) {
        const char* how = moved.Find(e.object);
        const bool went = !present.Contains(e.object);
        if (!how && !went) continue;
        MarkEntryChanged(e);
        if (went || (*how & kRestarted)) NoteStartChanged(e.t1);
    }
}

const RowDepths& ViewCaches::Depths() const {
    // A layout that gave a row other lanes moved the rows below it.
    if (!m_depthsValid || m_depthsFrom.laneCountChanges != m_view.Doc().LaneCountChanges()) {
        m_depthsFrom = DepthsSourceNow();
        m_depths = ComputeRowDepths(m_depthsFrom.list, m_depthsFrom.showHidden, m_depthsFrom.defaultHeight);
        m_depthsValid = true;
        ++m_depthsMade;
    }
    return m_depths;
}

void ViewCaches::PlaceRows() {
    const RowDepths& depths = Depths();
    if (m_rowsPlacedFor == m_depthsMade) return;
    m_rowsPlacedFor = m_depthsMade;
    for (const auto& [bottom, item] : depths.ordered)
        if (IsWaveformKind(KindOf(item))) m_paintedPlaces.At(item).depth = bottom;
}

ViewCaches::DepthsSource ViewCaches::DepthsSourceNow() const {
    const ListHeader* list = m_view.Doc().Waveforms();
    return {list, ListCount(list), m_view.HiddenShown(), m_view.Settings().Height, m_view.Doc().LaneCountChanges(), m_view.Output().IsWindow()};
}

double ViewCaches::LaneDepth(const LaneEntry& e) {
    // The entry is one of m_lanes: laying them out again here would free it under the caller.
    const int H = m_view.Settings().Height;
    const std::vector<int>& counts = m_lanes.laneCounts;
    double B;
    if (e.host) B = Depths().OfRow(e.row, e.host);
    else B = Depths().below + StackedRowsHeight(counts.empty() ? 0 : counts.back()) + H;
    return B - H - static_cast<double>(e.lane) * (H / 2);
}

void ViewCaches::RowTimesChanged(const Waveform* w) {
    m_rowIndex.erase(w);
    if (!m_lanesValid) return;
    // Rows added or moved with no paint since: the entries name rows by their old places, so
    // the lanes go whole (the next paint lays them out) rather than be brought up to date.
    if (!SameRowsAsLanes()) {
        DropLayout();
        return;
    }
    auto it = m_laneEntriesOfRow.find(w);
    if (it == m_laneEntriesOfRow.end()) return;
    for (std::size_t i : it->second) {
        // The window shows it where it stood at the last paint: that place is painted again
        // with the edit that ends the drag.
        if (!m_changed.whole && m_movedSincePaint.emplace(m_lanes.entries[i].object, true).second) {
            MarkEntryChanged(m_lanes.entries[i]);
            NoteStartChanged(m_lanes.entries[i].t1);
        }
        FillLaneEntryTimes(m_view.Doc(), m_lanes.entries[i]);
        m_culling.Moved(static_cast<std::uint32_t>(i), m_lanes.entries[i]);  // its times moved
        if (!m_changed.whole) NoteStartChanged(m_lanes.entries[i].t1);
    }
}

const ViewCaches::RowIndex& ViewCaches::RowIndexOf(const Waveform* w) {
    auto it = m_rowIndex.find(w);
    if (it != m_rowIndex.end() && it->second.count == static_cast<std::size_t>(std::max<std::int32_t>(0, ListCount(w->edges))))
        return it->second;
    RowIndex& ix = m_rowIndex[w];
    ix = RowIndex{};
    ix.labelled = w->labelType != kLabelBlank && w->labelType != kLabelDefault;
    const auto marks = static_cast<std::size_t>(std::max<std::int32_t>(0, ListCount(w->edges))) / RowIndex::kStride + 1;
    ix.marks.reserve(marks);
    ix.before.reserve(marks);
    ix.starts.reserve(marks);
    double end = 0.0;
    SListNode* prev = nullptr;
    for (SListNode* n = SFirst(w->edges); n; prev = n, n = n->next) {
        const Edge* e = static_cast<const Edge*>(n->item);
        if (ix.count % RowIndex::kStride == 0) {
            ix.marks.push_back(n);
            ix.before.push_back(prev);
            ix.starts.push_back(end);
        }
        end += e->duration;
        ++ix.count;
        ix.labelled = ix.labelled || (e->labelType != kLabelBlank && e->labelType != kLabelDefault);
    }
    ix.total = end;
    return ix;
}

}  // namespace view
