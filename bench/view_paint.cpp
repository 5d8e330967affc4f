// One paint of a 1920 x 1080 window on the recording surface: a diagram of 1,000 rows of 10,000
// edges with 5,000 relationships, and one a hundred times smaller (100 rows of 1,000 edges, 50
// relationships). The cost of a paint should follow what the window shows, not the diagram.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/model/list.h"
#include "document/model/records.h"
#include "view/recording_surface.h"
#include "view/timing_view.h"

using namespace view;

namespace {

class BenchDiagram : public BasicDiagram {
public:
    BenchDiagram(int rows, int edges, int relations) {
        waveforms = ListCreate();
        relationships = ListCreate();
        endTime = edges * 10e6;
        for (int r = 0; r < rows; ++r) {
            Waveform* w = NewWaveform();
            w->kind = r % 10 == 0 ? kKindClock : kKindSignal;
            CopyName(w->name, ("W" + std::to_string(r)).c_str());
            w->height = 700;
            w->condensed = 1;
            w->initialState = kStateLow;
            w->edges = ListCreate();
            for (int i = 0; i < edges; ++i) {
                Edge* e = NewEdge(nullptr, -1, i % 2 ? kStateLow : kStateHigh, (10 + (r + i) % 7) * 1e6 * 10 / 13);
                e->index = 2 * i;
                ListAppend(w->edges, e);
            }
            ListAppend(waveforms, w);
        }
        for (int i = 0; i < relations; ++i) {
            Relationship* rel = NewRelationship();
            const int start = (i * 7) % rows, end = (start + 1) % rows;
            CopyName(rel->name, ("D" + std::to_string(i)).c_str());
            CopyName(rel->startRow, ("W" + std::to_string(start)).c_str());
            CopyName(rel->endRow, ("W" + std::to_string(end)).c_str());
            CopyName(rel->hostRow, ("W" + std::to_string(end)).c_str());
            rel->startEdge = 2 * ((i * 13) % (edges - 2)) + 1;
            rel->endEdge = rel->startEdge + 2;
            rel->fixedLane = kAutomaticLane;
            rel->labelType = kLabelName;
            rel->font = MakeLogFont("Arial", 10);
            rel->labelOffsetY = kLabelOffsetDefaultY;
            ListAppend(relationships, rel);
        }
        for (Relationship* rel : SItems<Relationship>(relationships)) {
            const SListNode* host = FindHost(rel->hostRow);
            if (host) static_cast<Waveform*>(host->item)->laneCount = 1;
        }
    }
    ~BenchDiagram() override {
        ListDestroy(waveforms, FreeWaveformItem);
        ListDestroy(relationships, FreeRelationship);
    }

private:
    SListNode* FindHost(const char* name) {
        for (SListNode* n = SFirst(waveforms); n; n = n->next)
            if (std::string(static_cast<Waveform*>(n->item)->name) == name) return n;
        return nullptr;
    }
};

void Paint(benchmark::State& state, BenchDiagram& doc) {
    CTimingView view(doc, ViewEnvironment{});
    view.SetClientSize(1920, 1080);
    // Scrolled into the middle of the diagram, where a paint is dearest.
    view.SetScrollPos(static_cast<int>(doc.endTime / 1e6 * 80 / 2 * 96 / 2540), 1500);
    RecordingSurface dc(1920, 1080);
    dc.SetRecording(false);
    view.OnDraw(dc);  // the first paint lays out the lanes, as a document change would
    for (auto _ : state) {
        view.OnDraw(dc);
        benchmark::DoNotOptimize(dc.Count());
    }
    state.counters["ops"] = static_cast<double>(dc.Count()) / static_cast<double>(state.iterations() + 1);
}

void BM_PaintLarge(benchmark::State& state) {
    static BenchDiagram doc(1000, 10000, 5000);
    Paint(state, doc);
}

void BM_PaintSmall(benchmark::State& state) {
    static BenchDiagram doc(100, 1000, 50);
    Paint(state, doc);
}

// A paint right after a document change: the lanes and their edge times are worked out again.
void BM_PaintAfterChangeLarge(benchmark::State& state) {
    static BenchDiagram doc(1000, 10000, 5000);
    CTimingView view(doc, ViewEnvironment{});
    view.SetClientSize(1920, 1080);
    view.SetScrollPos(static_cast<int>(doc.endTime / 1e6 * 80 / 2 * 96 / 2540), 1500);
    RecordingSurface dc(1920, 1080);
    dc.SetRecording(false);
    for (auto _ : state) {
        view.InvalidateLayout();
        view.OnDraw(dc);
    }
}

}  // namespace

BENCHMARK(BM_PaintAfterChangeLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaintLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSmall)->Unit(benchmark::kMillisecond);
