// Opening and saving a large design file: 200 rows of 5,000 edges (and ten times that) written
// through the save path and read back through the load path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/model/records.h"

namespace {

DesignLists MakeDiagram(int rows, int edges) {
    DesignLists lists;
    lists.waveforms = ListCreate();
    for (int r = 0; r < rows; ++r) {
        Waveform* w = NewWaveform();
        w->kind = r % 3;
        std::snprintf(w->name, sizeof w->name, "Sig%d", r);
        w->height = 900;
        w->condensed = 1;
        w->bitIndex = -1;
        w->edges = ListCreate();
        for (int e = 0; e < edges; ++e)
            ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, e % 2 ? kStateHigh : kStateLow, 10000.0 + e));
        ListAppend(lists.waveforms, w);
    }
    return lists;
}

// VELMORA_BENCH_DIR picks the folder (a RAM folder keeps the disk's write-back out of the figures).
std::string BenchPath() {
    const char* dir = std::getenv("VELMORA_BENCH_DIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/velmora_bench_" + std::to_string(getpid()) + ".vld";
}

std::vector<std::uint8_t> Serialise(const DesignLists& lists, const DiagramSettings& s) {
    std::vector<std::uint8_t> bytes;
    BinaryWriter w(bytes);
    WriteDesign(w, DesignProducerText("1.00", "bench"), nullptr, false, ClipboardOptions{}, s, lists);
    return bytes;
}

void BM_SaveDesign(benchmark::State& state) {
    DesignLists lists = MakeDiagram(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DiagramSettings s;
    const std::string path = BenchPath();
    std::size_t size = 0;
    for (auto _ : state) {
        bool ok = SaveAtomically(path, [&](BinaryWriter& out) {
            WriteDesign(out, DesignProducerText("1.00", "bench"), nullptr, false, ClipboardOptions{}, s, lists);
            size = out.Written();
        });
        if (!ok) state.SkipWithError("save failed");
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    std::remove(path.c_str());
    FreeDesignLists(lists);
}

void BM_OpenDesign(benchmark::State& state) {
    const std::string path = BenchPath();
    {
        DesignLists lists = MakeDiagram(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        SaveBytesAtomically(path, Serialise(lists, DiagramSettings{}));
        FreeDesignLists(lists);
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes;
        if (!ReadFileBytes(path, bytes)) state.SkipWithError("read failed");
        DiagramSettings s;
        ClipboardOptions c;
        DesignLists lists;
        BinaryReader in(bytes);
        ReadDesign(in, s, c, lists, LogFont{});
        benchmark::DoNotOptimize(lists.waveforms);
        state.PauseTiming();
        FreeDesignLists(lists);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_SaveDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
namespace {
// The writer alone, without the file system.
void BM_SerialiseDesign(benchmark::State& state) {
    DesignLists lists = MakeDiagram(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DiagramSettings s;
    for (auto _ : state) {
        std::FILE* f = std::fopen("/dev/null", "wb");
        BinaryWriter out(f);
        WriteDesign(out, "x", nullptr, false, ClipboardOptions{}, s, lists);
        std::fclose(f);
    }
    FreeDesignLists(lists);
}
}  // namespace
BENCHMARK(BM_SerialiseDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
