#pragma once
// RelationshipLayout: the arrow lanes of a diagram's relationships and sample events, the lane
// counts and bottoms of its rows, its extent, and the row and relationship lookups by position
// and edge. It belongs to one CTimingDoc (Layout()) and reads the document's lists; what it keeps
// between layouts is its own. Definitions: relationship_lanes.cpp, kept_layout.cpp,
// row_lookups.cpp, lane_table.cpp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CTimingDoc;
class EdgeTimeCache;
struct ListHeader;
struct SListNode;
struct Waveform;
struct ArrowRow;
struct ArrowSpan;
struct LaneTable;

// An edge that the view's drag is moving: delays on it are looked up by FindDelayAtEdge.
struct MovedEdgeEntry {
    Waveform* waveform;
    std::int32_t edgeIndex;
    void* object;
};

class RelationshipLayout {
public:
    explicit RelationshipLayout(CTimingDoc& doc);
    ~RelationshipLayout();
    RelationshipLayout(const RelationshipLayout&) = delete;
    RelationshipLayout& operator=(const RelationshipLayout&) = delete;

    // Arrow lanes of every shown row; with anchorAnnotations the annotations are re-anchored.
    void RecalcLayout(int anchorAnnotations);
    // The layout keeps each row's edge times while the row's edge stamp stays; records changed
    // without a commit's Modify need this before the next layout.
    void ForgetLayoutTimes();
    // Clocks and layout after a change, as far as what is kept allows (kept_layout.cpp).
    void RegenerateClocksAndLayout();
    // Height of the whole diagram and its end time; either may be null (no height: no layout).
    void GetDiagramExtent(std::int32_t* height, double* endTime);
    // The diagram's height when the arrows below every row take unhostedLanes lanes (what a view
    // that keeps its own lanes knows), without laying the arrows out again.
    std::int32_t DiagramHeightWithLanes(std::int32_t unhostedLanes);
    // The arrow spans of every relationship and sample event that is drawn; none when none.
    // Free with FreeArrowLayout.
    ListHeader* BuildArrowLayout();
    ArrowSpan* AddArrowSpan(ListHeader* layout, void* object, const char* rowName, std::int32_t x1, std::int32_t x2);
    std::int32_t AssignArrowLanes(const ListHeader* layout, const char* rowName, LaneTable& table);
    // AssignArrowLanes for the rows of these names, from one layout pass that makes no list:
    // each(i, table, lanes) is called for rowNames[i] in turn.
    void AssignArrowLanesOfRows(const std::vector<const char*>& rowNames,
                                const std::function<void(std::size_t, const LaneTable&, std::int32_t)>& each);
    SListNode* FindRelationshipBesideEdge(const char* rowName, std::int32_t record) const;
    SListNode* FindRelationshipAtEdge(const char* rowName, std::int32_t transition) const;
    SListNode* FindRelationshipOnRow(const char* rowName) const;
    SListNode* FindDelayAtEdge(const char* rowName, std::int32_t transition, int* startsHere,
                               const MovedEdgeEntry* entries, int count) const;
    // The next annotation attached to the row (and edge, unless kAnyEdge) after `after`.
    SListNode* FindEdgeAnnotation(SListNode* after, const char* rowName, std::int32_t edgeIndex) const;
    // Waveform-list items at a y position (y negative downwards); rowY gets the row's bottom.
    void* WaveformAtY(std::int32_t y, std::int32_t* rowY) const;
    void* FindRowAtY(std::int32_t y, std::int32_t* rowY) const;
    // v is a positive depth; nameBuffer (kNameSize bytes) gets the row's name or "".
    void* GetRowAndLaneAtY(std::int32_t v, std::int32_t* lane, char* nameBuffer) const;
    // The diagram's height from the y below all rows (as the row walk gives it) and the lanes of
    // the row below all rows, annotations included.
    std::int32_t DiagramHeight(std::int32_t unhostedLanes, std::int32_t below) const;
    // The transition's time widened by its uncertainty (the latest when late, else the earliest),
    // read from the running sums the layout keeps per row: a walk of the row's records only when
    // they changed since.
    double KeptEdgeTimeBound(const Waveform* w, std::int32_t transition, int late);
    // Inside a local edit, brings what was kept up to date with the rows whose edges changed and
    // the relationships the edit reports, giving the rows their lane counts; false when what was
    // kept cannot serve (the whole pass is due). With clocks, the clocks are made again
    // (RegenerateClockEdges) in the same walk down the rows.
    bool RelayoutTouched(bool clocks = false);

    std::int32_t m_lastRowLaneCount = 0;  // runtime, kept by the layout
    // Counts the layouts that gave a row another lane count (rows then stand elsewhere).
    std::uint64_t m_laneCountChanges = 0;

    // While a LayoutBatch lives, RecalcLayout only notes that it is due; the last batch to end
    // runs it once (with re-anchoring when any call asked for it).
    class LayoutBatch {
    public:
        explicit LayoutBatch(RelationshipLayout& layout);
        ~LayoutBatch();
        LayoutBatch(const LayoutBatch&) = delete;
        LayoutBatch& operator=(const LayoutBatch&) = delete;

    private:
        RelationshipLayout& m_layout;
    };
    // True while a LayoutBatch lives.
    bool InBatch() const { return m_layoutBatchDepth > 0; }

private:
    CTimingDoc& m_doc;
    class ArrowLayoutBuilder;
    ArrowSpan* AppendArrowSpan(ArrowRow* row, void* object, std::int32_t x1, std::int32_t x2);
    void FillArrowLayout(ArrowLayoutBuilder& builder);
    // A span's end moved past its label when a view shows the labels.
    void WidenArrowSpan(ArrowSpan& span, std::int32_t x1, std::int32_t x2);
    std::int32_t AssignBuiltRowLanes(ArrowLayoutBuilder& builder, const char* rowName, LaneTable& table);
    // Edge times of the rows, kept from layout to layout (see EdgeTimeCache), and each
    // relationship's span ends with the row versions they were taken at.
    std::shared_ptr<EdgeTimeCache> m_layoutTimes;
    struct LayoutMemo;
    std::shared_ptr<LayoutMemo> m_layoutMemo;
    std::int32_t AssignRowLanes(const ArrowRow* row, LaneTable& table);
    // Keeps what a whole pass found for the local edits that follow, and gives the rows their
    // lane counts.
    void KeepLayout(ArrowLayoutBuilder& builder);
    // Walks the rows down once: the y below them (returned and kept) and, when asked, every
    // annotation anchored to a row placed at that row's bottom.
    std::int32_t PlaceRowBottoms(bool anchorAnnotations);
    // The steps of RelayoutTouched (kept_layout.cpp). Within one edit, with no edge changed and
    // nothing more reported since the kept layout was last brought up to date, it still is.
    bool KeptLayoutUpToDate() const;
    void NoteKeptLayoutUpToDate();
    // The rows compared with what was kept (only those stamped since, when sameRows): false when
    // one changed but in its edges. A row whose edges changed adds the relationships ending on it
    // to touched and itself to moved. With clocks the clocks of the whole walk are made again,
    // with regenerating those of the rows stamped since.
    bool CompareKeptRows(bool sameRows, bool clocks, bool regenerating, std::vector<std::int32_t>& touched,
                         std::vector<std::int32_t>& moved);
    // The positions of the relationships the edit reports, added to touched; false when it
    // reports anything else.
    bool AddReportedRelationships(std::vector<std::int32_t>& touched);
    // The spans of the touched relationships taken again and moved to their host rows' groups;
    // the groups whose spans changed, ascending.
    std::vector<std::int32_t> PlaceTouchedSpans(const std::vector<std::int32_t>& touched,
                                                const std::vector<std::int32_t>& moved);
    // The lanes of these groups counted again and given to their rows.
    void RecountLanes(const std::vector<std::int32_t>& changedGroups);
    int m_layoutBatchDepth = 0;
    // The depth of the lowest annotation placed at its place (none: the lowest int), found once
    // for the list's links and the annotations' place stamp it holds: an edit that moves none
    // does not look through them all again.
    struct LowestNote {
        const ListHeader* list = nullptr;
        std::uint64_t links = 0, placed = 0;
        bool known = false;
        std::int32_t y = 0;
    };
    mutable LowestNote m_lowestNote;
    std::int32_t LowestNoteDepth() const;
    bool m_layoutPending = false;
    int m_layoutPendingAnchor = 0;
};

// The layout part of doc, for a caller that holds the document only to reach it.
RelationshipLayout& LayoutOf(CTimingDoc& doc);
