// File/Export/Bitmap to a PNG of the whole diagram, as the user's command runs it after the file
// was chosen and the Copy to Clipboard dialog was answered with OK: rows hidden and restored, the
// picture painted through the wx surface, converted, encoded and written. A diagram of 200
// signals of 500 cycles, and one of 20 signals of 50 cycles; each picture gives a cycle 2.5 mm
// (so that every edge is drawn) and is as tall as the diagram. The painting and the encoding are
// also timed alone to show where the time goes. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"
#include "bench/display_main.h"
#include "bench/run_tool.h"
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include "document/app_services.h"
#include "document/design_file_io.h"
#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/picture_copy.h"
#include "view/wx/picture_commands.h"
#include "view/wx/picture_output.h"
#include "view/wx/timing_view_window.h"

namespace {

constexpr double kCycleNs = 20.0;
constexpr double kMmPerCycle = 2.5;

struct Scene {
    std::unique_ptr<CTimingDoc> doc;
    wxFrame* frame = nullptr;
    view::TimingViewWindow* window = nullptr;
    std::string path;
};

// rows signals (every tenth a clock) of cycles high-low cycles, each a little shifted.
Scene MakeScene(int rows, int cycles) {
    Scene s;
    s.doc = std::make_unique<CTimingDoc>();
    CTimingDoc& doc = *s.doc;
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.m_diagramSettings.endOfDiagram = cycles * kCycleNs * 1e6;
    for (int r = 0; r < rows; ++r) {
        Waveform* w = NewWaveform();
        w->kind = r % 10 == 0 ? kKindClock : kKindSignal;
        CopyName(w->name, ("S" + std::to_string(r)).c_str());
        w->height = 700;
        w->condensed = 1;
        w->bitIndex = -1;
        w->initialState = kStateLow;
        w->edges = ListCreate();
        const double shift = (r % 7) * 1.0;
        AddEdge(nullptr, kLabelDefault, w->edges, kStateLow, (kCycleNs / 2 + shift) * 1e6);
        for (int i = 1; i < 2 * cycles; ++i)
            AddEdge(nullptr, kLabelDefault, w->edges, i % 2 ? kStateHigh : kStateLow, kCycleNs / 2 * 1e6);
        RenumberEdges(w);
        ListAppend(doc.m_waveforms, w);
    }
    s.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 700));
    s.window = new view::TimingViewWindow(s.frame, doc);
    s.frame->Show();
    wxYield();
    // The whole diagram: every cycle 2.5 mm wide, as tall as the rows are.
    double cx = 0, cy = 0;
    s.window->GetView().Transform().GetDiagramExtent(cx, cy);
    ClipboardOptions& o = doc.m_clipboardOptions;
    o.timeFrom = 0;
    o.timeTo = 0;
    o.sizeUnit = kSizeMm;
    o.sizeX = doc.m_diagramSettings.nameColumnWidth / 100 + static_cast<int>(std::ceil((cycles + 10) * kMmPerCycle));
    o.sizeY = static_cast<int>(std::ceil(cy / 100.0)) + 10;
    s.path = (std::filesystem::temp_directory_path() /
              ("velmora-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rows) + ".png"))
                 .string();
    return s;
}

Scene& Large() {
    static Scene s = MakeScene(200, 500);
    return s;
}
Scene& Small() {
    static Scene s = MakeScene(20, 50);
    return s;
}

view::PictureGeometry Geometry(const Scene& s) {
    return view::ComputePictureGeometry(s.doc->m_clipboardOptions, s.doc->m_diagramSettings.nameColumnWidth,
                                        s.doc->m_diagramSettings.endOfDiagram / 1e6, view::ScreenPixelsPerInch());
}

void Counters(benchmark::State& state, const Scene& s) {
    ReportCounts(state, s.doc->m_waveforms, s.doc->m_relationships);
    const view::PictureGeometry g = Geometry(s);
    state.counters["width_px"] = g.pixels[0];
    state.counters["height_px"] = g.pixels[1];
    std::error_code ec;
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(s.path, ec));
}

// The command: dialog answered, picture made and written.
void Export(benchmark::State& state, Scene& s) {
    for (auto _ : state)
        if (!view::ExportPicture(*s.window, s.path)) state.SkipWithError("the export failed");
    Counters(state, s);
    // 1 when the file is, byte for byte, the PNG of the picture's rows as wx converts the bitmap.
    const view::PictureGeometry g = Geometry(s);
    const wxImage rows = view::PaintPicture(s.window->GetView(), g, view::ScreenPixelsPerInch()).ConvertToImage();
    std::vector<std::uint8_t> written;
    state.counters["same_png"] = ReadFileBytes(s.path, written, nullptr) &&
                                 written == view::EncodePng(view::ToRasterImage(rows), view::kPicturePngLevel);
    std::filesystem::remove(s.path);
}

void BM_ExportPngLarge(benchmark::State& state) { Export(state, Large()); }
void BM_ExportPngSmall(benchmark::State& state) { Export(state, Small()); }

// Where the time goes: the paint into the bitmap, the bitmap into rows of pixels, the encoding.
void BM_PaintPictureLarge(benchmark::State& state) {
    Scene& s = Large();
    const view::PictureGeometry g = Geometry(s);
    for (auto _ : state) benchmark::DoNotOptimize(view::PaintPicture(s.window->GetView(), g, view::ScreenPixelsPerInch()));
    ReportCounts(state, s.doc->m_waveforms, s.doc->m_relationships);
}

void BM_ConvertPictureLarge(benchmark::State& state) {
    Scene& s = Large();
    const view::PictureGeometry g = Geometry(s);
    const wxBitmap picture = view::PaintPicture(s.window->GetView(), g, view::ScreenPixelsPerInch());
    for (auto _ : state) benchmark::DoNotOptimize(view::ToRasterImage(picture));
    ReportCounts(state, s.doc->m_waveforms, s.doc->m_relationships);
}

void BM_EncodePngLarge(benchmark::State& state) {
    Scene& s = Large();
    const view::PictureGeometry g = Geometry(s);
    const view::RasterImage raster =
        view::ToRasterImage(view::PaintPicture(s.window->GetView(), g, view::ScreenPixelsPerInch()));
    std::size_t bytes = 0;
    for (auto _ : state) bytes = view::EncodePng(raster, static_cast<int>(state.range(0))).size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
    ReportCounts(state, s.doc->m_waveforms, s.doc->m_relationships);
}

// The same rows as WaveJSON for the open-source waveform renderer's command-line tool: one
// character per half cycle, sampled in its middle, each row's shift as a negative phase.
std::string RowsAsWaveJson(const CTimingDoc& doc, int cycles) {
    const double slot = kCycleNs / 2 * 1e6;
    std::string json = "{\"signal\": [";
    int r = 0;
    for (const SListNode* n = SFirst(doc.m_waveforms); n; n = n->next, ++r) {
        const auto* w = static_cast<const Waveform*>(n->item);
        const double shift = (r % 7) * 1e6;
        std::string wave;
        const SListNode* e = SFirst(w->edges);
        double end = e ? static_cast<const Edge*>(e->item)->duration : 0.0;
        for (int i = 0; i < 2 * cycles; ++i) {
            const double t = shift + (i + 0.5) * slot;
            while (e && e->next && t >= end) {
                e = e->next;
                end += static_cast<const Edge*>(e->item)->duration;
            }
            const int state = e ? static_cast<const Edge*>(e->item)->state : w->initialState;
            wave += state == kStateHigh ? '1' : '0';
        }
        json += std::string(r ? ", " : "") + "{\"name\": \"" + w->name + "\", \"wave\": \"" + wave +
                "\", \"phase\": " + std::to_string(-(r % 7) / 10.0) + "}";
    }
    return json + "]}\n";
}

// The peer tool, wavedrom-cli 3.2.0 as make bench installs it into the benchmarks' own folder,
// on the large diagram's rows, each of its runs followed by one run of our own export, so that
// the ratio is measured in one run. Without the tool it is skipped, saying so.
void BM_PeerToolSvgLarge(benchmark::State& state) {
    const std::string tool = std::string(VELMORA_PEER_TOOLS) + "/node_modules/.bin/wavedrom-cli";
    if (::access(tool.c_str(), X_OK) != 0) {
        state.SkipWithError(("skipped: " + tool + " is not installed (make bench installs wavedrom-cli@3.2.0)").c_str());
        return;
    }
    Scene& s = Large();
    const std::string in = s.path + ".json", out = s.path + ".svg";
    std::ofstream(in) << RowsAsWaveJson(*s.doc, 500);
    double ownMs = 0, peerMs = 0;
    for (auto _ : state) {
        const auto p0 = std::chrono::steady_clock::now();
        const bool ran = RunTool({tool.c_str(), "-i", in.c_str(), "-s", out.c_str()});
        peerMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count();
        if (!ran) {
            state.SkipWithError(("the peer tool " + tool + " failed").c_str());
            break;
        }
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!view::ExportPicture(*s.window, s.path)) state.SkipWithError("the export failed");
        ownMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    ReportCounts(state, s.doc->m_waveforms, s.doc->m_relationships);
    std::error_code ec;
    state.counters["svg_bytes"] = static_cast<double>(std::filesystem::file_size(out, ec));
    state.counters["own_export_ms"] = ownMs / static_cast<double>(state.iterations());
    state.counters["own_to_peer"] = peerMs > 0 ? ownMs / peerMs : 0.0;
    for (const std::string& f : {in, out, s.path}) std::filesystem::remove(f, ec);
}

}  // namespace

BENCHMARK(BM_PeerToolSvgLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportPngLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportPngSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPictureLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConvertPictureLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EncodePngLarge)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(3)->Arg(6);

int main(int argc, char** argv) {
    if (!StartWxOnDisplay(argv[0])) return 1;
    wxInitAllImageHandlers();
    // The dialog answers OK with the diagram's own picture options.
    view::SetPictureDialog([](const DiagramContent&, ScreenPpi, CopyToClipboardFields&) { return true; });
    return RunBenchmarks(argc, argv);
}
