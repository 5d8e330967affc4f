#include "document/note_anchors.h"

#include <algorithm>
#include <cmath>

#include "document/app_services.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/list_changes.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/row_heights.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace {

bool AnchoredByPaint(const Annotation* a) {
    return a->anchorMode == 0 && a->drawn && !a->editor && (!a->hidden || AreHiddenObjectsShown());
}

// The rows' lower boundaries as a paint finds an annotation's anchor row: each item of the row
// list with the boundary above it (the last shown row's before it) and whether it is shown.
class AnchorRows {
public:
    explicit AnchorRows(const CTimingDoc& doc) {
        std::int32_t y = GetDiagramTopY();
        RowWalk walk(doc.m_waveforms, AreHiddenObjectsShown() ? 1 : 0, GetDefaultWaveformHeight());
        for (SListNode* node = SFirst(doc.m_waveforms); node; node = node->next) {
            const std::int32_t above = y;
            const bool shown = walk.Advance(node, &y) != 0;
            m_items.push_back({GetObjectNamePtr(node->item), above});
            if (shown) m_shown.push_back({y, m_items.size() - 1});
        }
        m_below = y;
    }
    // The anchor row's name ("" for none) and the distance of a text whose top lies at depth.
    std::pair<std::string, std::int32_t> Of(double depth) const {
        const std::int32_t top = RoundToInt(depth);
        const std::int32_t y = -top;
        // The first shown row whose boundary lies less than 150 above the text's top: boundaries
        // only go down the list.
        const auto at = std::partition_point(m_shown.begin(), m_shown.end(),
                                             [y](const Shown& s) { return y < s.bottom - 150; });
        if (at == m_shown.end())
            return m_items.empty() ? std::pair<std::string, std::int32_t>{"", top}
                                   : std::pair<std::string, std::int32_t>{Name(m_items.back().name), top + m_below};
        if (at->item == 0) return {"", top};
        return {Name(m_items[at->item - 1].name), top + m_items[at->item].above};
    }

private:
    static std::string Name(const char* name) { return name ? name : ""; }
    struct Item {
        const char* name;
        std::int32_t above;  // the boundary of the last shown row before it
    };
    struct Shown {
        std::int32_t bottom;
        std::size_t item;
    };
    std::vector<Item> m_items;
    std::vector<Shown> m_shown;
    std::int32_t m_below = 0;
};

thread_local std::uint64_t g_copied = 0;

}  // namespace

std::uint64_t NoteAnchors::Copied() { return g_copied; }

std::unique_ptr<NoteAnchors> NoteAnchors::Take(const CTimingDoc& doc) {
    if (ListCount(doc.m_annotations) == 0) return nullptr;
    // What moves an annotation between steps: a step that did not stay local (or a rename), one
    // that gave a row another lane count, a change of the list, a placing. A list's links are
    // never taken again by another list.
    struct Key {
        const ListHeader* list;
        std::uint64_t links, generation, laneCountChanges, placed;
        bool operator==(const Key&) const = default;
    };
    thread_local Key kept{};
    thread_local std::shared_ptr<const std::vector<Anchor>> anchors;
    const Key now{doc.m_annotations, doc.m_annotations->links, ChangesOf(doc).NamesGeneration(),
                  doc.Layout().m_laneCountChanges, AnnotationPlaceStamp()};
    if (!anchors || !(now == kept)) {
        auto all = std::make_shared<std::vector<Anchor>>();
        all->reserve(static_cast<std::size_t>(ListCount(doc.m_annotations)));
        for (const Annotation* a : SItems<const Annotation>(doc.m_annotations))
            all->push_back({a->id, a->anchorRow, a->anchorDistance, a->y});
        g_copied += all->size();
        anchors = std::move(all);
        kept = now;
    }
    auto taken = std::make_unique<NoteAnchors>();
    taken->m_laneCountChanges = now.laneCountChanges;
    taken->m_taken = anchors;
    return taken;
}

std::shared_ptr<const NoteAnchors> NoteAnchors::Changed(std::unique_ptr<NoteAnchors> before, const CTimingDoc& doc,
                                                       bool whole) {
    if (!before || !before->m_taken || before->m_taken->empty()) return nullptr;
    if (!whole && doc.Layout().m_laneCountChanges == before->m_laneCountChanges) return nullptr;
    std::vector<const Annotation*> byId;
    for (const Annotation* a : SItems<const Annotation>(doc.m_annotations)) {
        if (a->id < 0) continue;
        if (byId.size() <= static_cast<std::size_t>(a->id)) byId.resize(static_cast<std::size_t>(a->id) + 1);
        byId[static_cast<std::size_t>(a->id)] = a;
    }
    // Of the annotations a paint anchors, those it would anchor otherwise now.
    const AnchorRows rows(doc);
    std::vector<Anchor>& kept = before->m_anchors;
    for (const Anchor& k : *before->m_taken) {
        const Annotation* a = static_cast<std::size_t>(k.id) < byId.size() ? byId[static_cast<std::size_t>(k.id)] : nullptr;
        if (!a || !AnchoredByPaint(a)) continue;
        const auto [row, distance] = rows.Of(a->y);
        if (!NamesEqual(row.c_str(), k.row.c_str()) || distance != k.distance) kept.push_back(k);
    }
    before->m_taken.reset();
    if (kept.empty()) return nullptr;
    return std::shared_ptr<const NoteAnchors>(std::move(before));
}

void NoteAnchors::Restore(CTimingDoc& doc) const {
    for (Annotation* a : SItems<Annotation>(doc.m_annotations)) {
        const auto k = std::find_if(m_anchors.begin(), m_anchors.end(), [a](const Anchor& k) { return k.id == a->id; });
        if (k == m_anchors.end()) continue;
        CopyName(a->anchorRow, k->row.c_str());
        a->anchorDistance = k->distance;
        a->y = k->y;
    }
    MarkAnnotationsPlaced();
}
