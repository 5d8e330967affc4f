#pragma once
// ViewCaches: what a diagram view keeps between paints, and the one rule by which a change drops
// it. A change reaches the view through ViewUpdater with its change set, which hands it to Apply:
// a whole change drops everything the view keeps of the diagram, a local one lays out again only
// the rows hosting what it touched and marks where the picture changed. A new zoom or unit, a
// print and a picture drop the layout (DropLayout) but keep the painted places and labels.
//   lanes (Lanes): the lanes of relationships and sample events; made at the first paint that
//     asks, dropped by DropLayout; RowsChanged lays out again only the rows hosting what the
//     change touched.
//   culling: the lane entries by place (and those of sample events), for a window paint to find
//     what shows; made at the first window paint after the lanes change, dropped with them;
//     RowsChanged marks the entries it laid out again.
//   entries of a row, entry of an object: kept with the lanes, brought up to date by
//     RowsChanged, dropped with the lanes (the object index is made when a change first asks).
//   row index: per row, its record nodes and end times; made when a paint first reads the row;
//     the rows of a change are dropped, all of them by DropLayout.
//   depths: the rows' depths, kept while what they read stays; dropped by DropLayout, by
//     RowsChanged when a row told of took another shape, and by a paint for another output.
//   changed parts: what the changes since the last screen paint touched (boxes, start places), or
//     whole; the view's ChangedArea reads it, a screen paint clears it, DropLayout makes it whole.
//   kept start spans: the start connectors of the last window paint, under the key of what they
//     were made from; an area paint merges again only those at the changed starts.
//   painted labels and places: each label's extent and each arrow's, lane's and flag's place as
//     the last paint left them (the records hold none); a paint writes those it draws, a whole
//     change drops them (notes keep their boxes).
//   fitted labels: the edge and state labels as the window's paint fitted them; a whole paint of
//     the window and a whole change drop them.
//   tallest label: the tallest relationship label painted so far; it only grows.
//   moved since paint: the objects a live drag moved since the last paint, cleared by it.
//   geometry generation: grows whenever the layout is dropped or a paint placed labels again;
//     the mouse code's indexes are kept under it.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "view/connector_spans.h"
#include "view/fitted_edge_labels.h"
#include "view/lane_culling.h"
#include "view/lanes.h"
#include "view/painted_labels.h"
#include "view/painted_places.h"
#include "view/pointer_table.h"
#include "view/view_transform.h"

struct ChangeSet;

namespace view {

class ViewCaches {
public:
    // view: the transform, document and settings the cached layout is made from.
    explicit ViewCaches(const ViewTransform& view) : m_view(view) {}
    const ViewTransform& Transform() const { return m_view; }
    ViewCaches(const ViewCaches&) = delete;
    ViewCaches& operator=(const ViewCaches&) = delete;

    // ---- the validity rule ----
    // An edit, undo or redo: a whole change set drops everything; else rows (the set's rows with
    // those the layout made again after it) and the set's moved objects are laid out again.
    void Apply(const ChangeSet& change, const std::vector<const Waveform*>& rows);
    // The layout goes: lanes and the edge times they tie are worked out again at the next paint.
    void DropLayout();
    // The edges of w moved (a live drag): only its row index and the lane times tied to it are
    // worked out again.
    void RowTimesChanged(const Waveform* w);
    // An edit moved the edges of these rows and the ends of these relationships or sample events
    // (rows neither came nor went): the lanes of the rows hosting what they tie are laid out
    // again, the rest is kept. The next paint then gives what a paint after DropLayout gives.
    void RowsChanged(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects = {});

    // ---- what a paint reads and writes ----
    const LaneLayout& Lanes();
    // The lanes when they are laid out for the rows there are now; none otherwise.
    const LaneLayout* CurrentLanes() const;
    const RowDepths& Depths() const;
    std::uint64_t DepthsMade() const { return m_depthsMade; }  // how many times they were worked out
    // A paint keeps the depths worked out for the screen only while it paints the screen with
    // what they read.
    void KeepDepthsFor(bool screen);
    double LaneDepth(const LaneEntry& e);
    // The entry of object in the lanes laid out for the rows there are now, when it has one.
    const LaneEntry* CurrentEntryOf(const void* object);
    // The entries of the lanes a window or area paint showing times t0..t1 and the depths of
    // any of shown may show, with those given as also, in layout order. With span EndRows an
    // entry counts only by its end row and host row (its start connector is not painted again).
    const std::vector<std::uint32_t>& EntriesNear(double t0, double t1, const std::vector<LRect>& shown,
                                                  const std::vector<std::uint32_t>* also = nullptr,
                                                  LaneCulling::RowSpan span = LaneCulling::RowSpan::Whole);
    // The entries of the lanes that hold sample events, in layout order.
    const std::vector<std::uint32_t>& SampleEntries();
    const LaneCulling& Culling() const { return m_culling; }
    // The culling index, made again first when the lanes changed.
    const LaneCulling& CurrentCulling();
    // Per row: every kStride-th record's node with the record before it and its start time from
    // the row's start, to find the first record a window shows without walking from time 0. A
    // mark per record would cost a long row as much memory as its records, all of it fresh pages
    // the first paint of an opened diagram faults in.
    struct RowIndex {
        static constexpr std::size_t kStride = 64;
        std::vector<SListNode*> marks;   // record j * kStride
        std::vector<SListNode*> before;  // the record before it (none for the first)
        std::vector<double> starts;      // its start: the durations before it, summed in order
        std::size_t count = 0;           // records in the row
        double total = 0.0;              // their durations, summed in order
        bool labelled = false;
    };
    const RowIndex& RowIndexOf(const Waveform* w);
    PaintedLabels& Labels() { return m_paintedLabels; }
    const PaintedLabels& Labels() const { return m_paintedLabels; }
    PaintedPlaces& Places() { return m_paintedPlaces; }
    // Every shown row's bottom as its painted place, written again only when the depths were
    // worked out again: a paint then writes the places of the rows it draws alone.
    void PlaceRows();
    const PaintedPlaces& Places() const { return m_paintedPlaces; }
    FittedEdgeLabels& Fitted() { return m_fittedLabels; }
    const FittedEdgeLabels& Fitted() const { return m_fittedLabels; }
    // The depths a custom ruler's graduation lines run between as the last paint found them; as
    // loaded before it was painted.
    std::pair<int, int> RulerSpan(const CustomRuler* r) const {
        const PaintedPlace* p = m_paintedPlaces.Find(r);
        return p ? std::pair<int, int>{static_cast<int>(p->depth), static_cast<int>(p->bottom)}
                 : std::pair<int, int>{r->spanTop, r->spanBottom};
    }
    // An annotation's text box as the last paint measured it; as loaded before it was painted.
    DiagPoint AnnotationBox(const Annotation* a) const {
        const LabelExtent* e = m_paintedLabels.Find(a);
        return e ? DiagPoint{e->width, e->height} : DiagPoint{a->boxWidth, a->boxHeight};
    }
    double TallestLabel() const { return m_tallestLabel; }
    void LabelPainted(double height) { m_tallestLabel = std::max(m_tallestLabel, height); }
    long GeometryGeneration() const { return m_geometryGeneration; }
    void GeometryWritten() { ++m_geometryGeneration; }

    // ---- what changed since the last screen paint ----
    // What the changes did to the picture, as boxes of times and depths (a row's band spans all
    // times); everything when whole.
    struct ChangedBox {
        double t0, t1, d0, d1;
    };
    bool ChangedWhole() const { return m_changed.whole; }
    const std::vector<ChangedBox>& ChangedBoxes() const { return m_changed.boxes; }
    // A screen paint showed every change so far.
    void ScreenPainted();
    // The start connectors of the last window paint, when made under key by the paint just before.
    const ConnectorSpans* KeptSpansBefore(const KeptStartSpans::Key& key) const {
        return m_keptSpans.Before(key, m_screenPaints);
    }
    void KeepSpans(const KeptStartSpans::Key& key, ConnectorSpans&& spans) {
        m_keptSpans.Keep(key, m_screenPaints, std::move(spans));
    }
    // What the start spans of a paint are made from: its map, margin, window and times.
    KeptStartSpans::Key StartSpansKey(const ViewTransform::LogicalMap& toLogical, double margin, const LRect& window,
                                      double t0, double t1);
    // The places whose start connectors an area paint merges again, and the entries that may
    // start there; false when the spans kept cannot serve.
    bool StartPlacesChanged(const ViewTransform::LogicalMap& toLogical, std::vector<int>& xs,
                            std::vector<std::uint32_t>& entries) const;

private:
    struct ChangedParts {
        bool whole = true;
        std::vector<ChangedBox> boxes;
        // The start times of the lane entries marked, before and after the edit: the start
        // connectors merged at those places are merged again. Too many: lost, and all are.
        std::vector<double> starts;
        bool startsLost = false;
        void Clear() {
            whole = startsLost = false;
            boxes.clear();
            starts.clear();
        }
    };
    // A screen paint keeps the depths worked out for the screen while the list, settings and
    // lane counts they read stay.
    struct DepthsSource {
        const ListHeader* list = nullptr;
        std::int32_t count = 0;
        int showHidden = 0;
        std::int32_t defaultHeight = 0;
        std::uint64_t laneCountChanges = 0;
        bool screen = false;
        bool operator==(const DepthsSource&) const = default;
    };
    // An entry's place, before and after RowsChanged lays its row out again.
    struct Place {
        int lane;
        double t1, t2;
        std::size_t row;
        bool operator==(const Place&) const = default;
    };
    // What RowsChanged works with, kept between edits so that it allocates nothing once grown.
    struct RelayScratch {
        std::vector<std::size_t> hosts;
        PointerTable<Place> before;  // of the entries in the rows laid out again
        std::vector<LaneEntry> gone, replaced;
        std::vector<int> countsBefore;
        EditTouched touched;
        PointerTable<char> moved, present;
    };

    // The steps of RowsChanged.
    bool SameRowsAsLanes();
    void CollectHosts(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects);
    void MarkMovedEntries(const std::vector<const void*>& objects);
    // Each entry of the rows RowsChanged lays out again.
    template <class Each>
    void ForHostEntries(Each&& each) {
        for (std::size_t h : m_relay.hosts) {
            const auto [from, to] = m_lanes.EntriesOf(h);
            for (std::size_t i = from; i < to; ++i) each(m_lanes.entries[i]);
        }
    }
    void NoteStartChanged(double t);
    void MarkRowChanged(const Waveform* w);
    void MarkEntryChanged(const LaneEntry& e);
    // Rows whose edges moved and that something outside their band and lanes follows: grids,
    // notes anchored to their edges.
    bool ChangesReachFurther(const std::vector<const Waveform*>& rows) const;
    void IndexLaneEntries();
    bool IndexObjectEntries();  // true when m_entryOfObject holds every object's entry
    // After RelayLaneRows kept every entry's place: the entries of the host rows given that now
    // tie other rows than the replaced ones (in the same order) are indexed under them, and the
    // culling index looks at every entry written over with other times or label placing.
    void ReindexLaneEntries(const std::vector<std::size_t>& hosts, const std::vector<LaneEntry>& replaced);
    DepthsSource DepthsSourceNow() const;
    // Marks in the culling index the entries that may show at the depths of shown, their rows
    // reach rows within reach of them (list order: every row shown).
    void MarkEntriesNearDepths(double t0, double t1, const LRect& shown, double reach, bool listOrder,
                               LaneCulling::RowSpan span);

    const ViewTransform& m_view;
    LaneLayout m_lanes;
    bool m_lanesValid = false;
    LaneCulling m_culling;  // of m_lanes, made again at the first window paint after they change
    std::unordered_map<const Waveform*, std::vector<std::size_t>> m_laneEntriesOfRow;  // entries tied to a row
    // The entry of each object of m_lanes, made when an edit of objects first asks and kept with
    // the entries; left unmade while the lanes hold an object twice.
    PointerTable<std::uint32_t> m_entryOfObject;
    enum class ObjectEntries { kUnmade, kMade, kDoubled } m_objectEntries = ObjectEntries::kUnmade;
    RelayScratch m_relay;  // RowsChanged's working space; holds nothing from one change to the next
    std::unordered_map<const Waveform*, RowIndex> m_rowIndex;
    mutable RowDepths m_depths;
    mutable bool m_depthsValid = false;
    mutable std::uint64_t m_depthsMade = 0;
    mutable DepthsSource m_depthsFrom;
    ChangedParts m_changed;
    std::unordered_map<const void*, bool> m_movedSincePaint;  // objects a live drag moved, their old places marked
    KeptStartSpans m_keptSpans;
    std::uint64_t m_screenPaints = 0;  // the window paints so far
    PaintedLabels m_paintedLabels;
    PaintedPlaces m_paintedPlaces;
    std::uint64_t m_rowsPlacedFor = 0;  // the depths (DepthsMade) the rows' places were written from
    FittedEdgeLabels m_fittedLabels;
    double m_tallestLabel = 0.0;  // of the relationship labels painted so far, in depth
    long m_geometryGeneration = 0;
};

}  // namespace view
