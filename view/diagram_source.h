#pragma once
// What the view needs of a diagram: its lists and settings, and the document's edge timing,
// label texts, lane layout and constraint checks. The program's adapter answers from
// CTimingDoc; the defaults here work from the records alone (tests, benchmarks, pictures).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"
#include "settings/clipboard_options.h"
#include "view/painted_labels.h"
#include "view/rich_text.h"

namespace view {

// The diagram's own copies of the look settings and its page texts.
struct DiagramLook {
    int undefStateHatch = 0;
    int uncertaintyHatch = 0;
    Colour invalidColour = Rgb(80, 80, 80);
    Colour uncertaintyColour = Rgb(125, 125, 125);
    int subscriptFirstChars = 1;
    int subscriptPercent = 80;
    int subscriptOffset = -10;
    std::string headerText[3];
    std::string footerText[3];
    LogFont headerFont[3];
    LogFont footerFont[3];
    Colour headerColour[3] = {Rgb(192, 192, 192), Rgb(192, 192, 192), Rgb(192, 192, 192)};
    Colour footerColour[3] = {Rgb(192, 192, 192), Rgb(192, 192, 192), Rgb(192, 192, 192)};
    int leftMarginMm = 10;
    int rightMarginMm = 10;
    int topMarginMm = 10;
    int bottomMarginMm = 10;
    int printFontRatio = 100;  // percent
    std::string snapClockName;
    HeaderFieldValues properties;
    DiagramLook();
};

// One slot of a lane: a relationship or a sample event.
struct LaneSlot {
    void* object = nullptr;  // Relationship* or SampleEvent* (told apart by KindOf)
};
// The lanes of some rows in one piece (no allocation per row or lane): rows in order, each
// row's lanes from lane 0, each lane's slots in order.
class LanesOfRows {
public:
    // Filled row after row: a lane begins, takes its slots; the row ends.
    void BeginLane() { m_laneEnds.push_back(static_cast<std::uint32_t>(m_slots.size())); }
    void Add(void* object) {
        m_slots.push_back({object});
        ++m_laneEnds.back();
    }
    void EndRow() { m_rowEnds.push_back(static_cast<std::uint32_t>(m_laneEnds.size())); }
    void Reserve(std::size_t rows, std::size_t slots) {
        m_rowEnds.reserve(rows);
        m_laneEnds.reserve(rows);
        m_slots.reserve(slots);
    }

    std::size_t Rows() const { return m_rowEnds.size(); }
    std::size_t LaneCount(std::size_t row) const { return m_rowEnds[row] - FirstLane(row); }
    // The slots of lane k of a row, [first, second).
    std::pair<const LaneSlot*, const LaneSlot*> Lane(std::size_t row, std::size_t k) const {
        const std::size_t lane = FirstLane(row) + k;
        return {m_slots.data() + (lane ? m_laneEnds[lane - 1] : 0), m_slots.data() + m_laneEnds[lane]};
    }

private:
    std::size_t FirstLane(std::size_t row) const { return row ? m_rowEnds[row - 1] : 0; }
    std::vector<LaneSlot> m_slots;
    std::vector<std::uint32_t> m_laneEnds;  // per lane: the end of its slots
    std::vector<std::uint32_t> m_rowEnds;   // per row: the end of its lanes
};

class DiagramSource {
public:
    virtual ~DiagramSource() = default;

    // Lists (none when the diagram has none).
    virtual ListHeader* Waveforms() const = 0;
    virtual ListHeader* Relationships() const { return nullptr; }
    virtual ListHeader* Annotations() const { return nullptr; }
    virtual ListHeader* Drawings() const { return nullptr; }
    virtual ListHeader* SampleEvents() const { return nullptr; }
    virtual ListHeader* FlagEvents() const { return nullptr; }
    virtual ListHeader* TimeBreaks() const { return nullptr; }

    virtual double EndTime() const = 0;               // end of diagram, fs
    virtual int NameColumnWidth() const = 0;          // 0.01 mm
    virtual int Unit() const = 0;                     // TimeUnit the times are shown in
    virtual int ValueUnit() const { return Unit(); }  // TimeUnit the values are read in and the zoom counts
    virtual double Zoom() const { return 1.0; }
    // The zoom that fits the whole diagram into a width in mm (the document's Full View zoom).
    virtual double FullViewZoom(int widthMm) const { return Zoom(); }
    virtual const DiagramLook& Look() const = 0;
    virtual const ClipboardOptions& Clipboard() const = 0;

    // Edge timing (the document's engine when there is one).
    virtual double EdgeTime(const Waveform* w, int index) const;
    virtual double EdgeTimeBound(const Waveform* w, int transition, int late) const;
    virtual double EdgeUncertainty(const Waveform* w, const Edge* e, int which) const;
    virtual int TransitionKind(const Waveform* w, const Edge* from, const Edge* to) const;
    virtual int StateAfterLastEdge(const Waveform* w) const;

    // Label texts. Edge labels are worked out along the row, record after record: the walk
    // carries the text template, the running count, the sequence number and the time.
    struct LabelWalk {
        std::string value;
        int count = 0;
        int sequence = 0;
        double time = 0.0;
        const Edge* previous = nullptr;
    };
    // The label of e, the next record of w's walk, in out; returns the label type used.
    virtual int EdgeLabel(LabelWalk& walk, const Waveform* w, const Edge* e, std::string& out) const;
    virtual std::string RelationshipLabelText(const Relationship* r) const;
    virtual std::string SampleEventLabelText(const SampleEvent* e) const;
    virtual std::string FlagLabelText(const FlagEvent* f) const;
    // The label of a ruler's graduation: its number in the ruler and its time (fs).
    virtual std::string RulerLabelText(const CustomRuler* r, int labelType, const std::string& templ, int number,
                                       double time) const;

    // 0 when the relationship's measured value m (display units) violates it.
    virtual int CheckConstraintValue(Relationship* r, double m) const { return 1; }

    // Lanes of each row of the waveform list, then one entry for the pseudo-row below all rows.
    virtual LanesOfRows ArrowLayout(int showHidden) const;
    // The same for the rows given only (indices into the waveform list, its length for the row
    // below all rows; ascending): each as ArrowLayout gives it, in the order given. A row's lanes
    // follow only the objects it hosts, so an edit re-lays the rows hosting what it moved.
    // items, when given, are the waveform list's items in order (their names spare a walk down it).
    virtual LanesOfRows ArrowLayoutOfRows(int showHidden, const std::vector<std::size_t>& rows,
                                          const std::vector<const void*>* items = nullptr) const;
    // Rows were hidden or shown for an output job: lanes and annotation places follow.
    virtual void RecalcLayout() {}
    // Depth of the diagram's bottom (rows, lanes and annotations) and its end time. Annotations
    // reach as far down as boxes has their text boxes painted, else as their records say.
    virtual void DiagramExtent(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                               const PaintedLabels* boxes = nullptr) const;
    // The same from the y below all shown rows.
    void DiagramExtentBelow(double& depth, double& end, std::int32_t belowY, const PaintedLabels* boxes = nullptr) const;
    // The same, for a view whose lanes and row depths are current: unhostedLanes are the lanes of
    // the row below all rows in them, belowY the y below all shown rows, which spares laying the
    // arrows out and walking the rows again.
    // Counts the layouts that gave a row another lane count: rows below it then stand lower.
    virtual std::uint64_t LaneCountChanges() const { return 0; }
    virtual void DiagramExtentWithLanes(double& depth, double& end, int showHidden, std::int32_t defaultHeight,
                                        int unhostedLanes, std::int32_t belowY,
                                        const PaintedLabels* boxes = nullptr) const {
        (void)showHidden, (void)defaultHeight, (void)unhostedLanes;
        DiagramExtentBelow(depth, end, belowY, boxes);
    }

    // While one lives, the record-based edge times above look records up by index instead of
    // walking each row from its start (a layout pass asks for thousands of them).
    class IndexedTimes {
    public:
        explicit IndexedTimes(const DiagramSource& doc);
        ~IndexedTimes();
        IndexedTimes(const IndexedTimes&) = delete;
        IndexedTimes& operator=(const IndexedTimes&) = delete;

    private:
        const DiagramSource& m_doc;
        bool m_owner = false;  // the outermost scope keeps the index for the inner ones
    };

    // Values the paint leaves for the mouse code.
    virtual void SetDrawnDiagramDepth(int depth) { m_drawnDepth = depth; }
    virtual void SetFooterPreviewHeight(int height) { m_footerPreviewHeight = height; }
    int DrawnDiagramDepth() const { return m_drawnDepth; }
    int FooterPreviewHeight() const { return m_footerPreviewHeight; }

protected:
    struct RowTimes {
        std::vector<const Edge*> records;  // list order; record i carries index 2i
        std::vector<double> prefix;        // prefix[i]: durations of the records before record i
        bool numbered = true;
    };
    const RowTimes* TimesOf(const Waveform* w) const;
    const Edge* RecordOf(const Waveform* w, int index) const;

private:
    // How far down the annotations reach with their boxes (none: minus infinity), found once for
    // the list's links, the annotations' place stamp and the boxes it was worked out from.
    double LowestNoteBottom(const PaintedLabels* boxes) const;
    struct LowestNote {
        const ListHeader* list = nullptr;
        std::uint64_t links = 0, placed = 0, boxStamp = 0;
        const PaintedLabels* boxes = nullptr;
        bool known = false;
        double depth = 0.0;
    };

    int m_drawnDepth = 0;
    int m_footerPreviewHeight = 0;
    mutable std::unique_ptr<std::unordered_map<const Waveform*, RowTimes>> m_times;
    mutable LowestNote m_lowestNote;
};

// Signals, clocks and buses of a list by name, case ignored, first of equal names: a lookup
// that does not walk the list each time.
class WaveformNames {
public:
    explicit WaveformNames(const ListHeader* list);
    const Waveform* Find(const char* name) const;
    // The same, with the row's index in the list.
    const Waveform* Find(const char* name, std::size_t* row) const;
    // Row index in the list of any item by its name (rows.size() when none), first match.
    std::size_t RowOf(const char* name) const;

private:
    // Open addressing by folded-name hash, names compared as well; built without copying names.
    struct Slot {
        std::uint64_t hash = 0;
        const char* name = nullptr;  // none: empty
        std::size_t row = 0;
        const Waveform* wave = nullptr;  // the first signal, clock or bus of the name
        std::size_t waveRow = 0;
    };
    const Slot* Lookup(const char* name) const;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

// Edge helpers over the records (list order, even indices).
Edge* EdgeByIndex(const Waveform* w, int index);
Edge* NextEdge(const Waveform* w, const Edge* e);
int TransitionKindOfStates(int from, int to);  // 0 none, 1 falling, 2 rising
// The kind that picks a transition's uncertainty pair where its time is bounded (relationships).
int EdgeTransitionKindOfStates(int from, int to);

// A diagram held in plain lists: owns nothing but the lists given to it.
class BasicDiagram : public DiagramSource {
public:
    ListHeader* waveforms = nullptr;
    ListHeader* relationships = nullptr;
    ListHeader* annotations = nullptr;
    ListHeader* drawings = nullptr;
    ListHeader* sampleEvents = nullptr;
    ListHeader* flagEvents = nullptr;
    ListHeader* timeBreaks = nullptr;
    double endTime = 5e8;
    int nameColumnWidth = 4000;
    int unit = kUnitNs;
    double zoom = 1.0;
    DiagramLook look;
    ClipboardOptions clipboard;

    ListHeader* Waveforms() const override { return waveforms; }
    ListHeader* Relationships() const override { return relationships; }
    ListHeader* Annotations() const override { return annotations; }
    ListHeader* Drawings() const override { return drawings; }
    ListHeader* SampleEvents() const override { return sampleEvents; }
    ListHeader* FlagEvents() const override { return flagEvents; }
    ListHeader* TimeBreaks() const override { return timeBreaks; }
    double EndTime() const override { return endTime; }
    int NameColumnWidth() const override { return nameColumnWidth; }
    int Unit() const override { return unit; }
    double Zoom() const override { return zoom; }
    const DiagramLook& Look() const override { return look; }
    const ClipboardOptions& Clipboard() const override { return clipboard; }
};

}  // namespace view
