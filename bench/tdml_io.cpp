// TDML export and import of a generated diagram (about 10 MB of file per step of the argument:
// 10 gives a file of about 130 MB), and xmllint's streaming parse of the same file for
// comparison. The import into a new document should stay within 1.2 times xmllint's time in the
// same run, and ten times the file should cost at most twelve times as much.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <unistd.h>
#include <string>
#include <sys/stat.h>

#include "bench/run_tool.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/design_files.h"
#include "document/timing_doc.h"
#include "tdml/inout_api.h"
#include "fixtures/tdml_lists.h"

namespace {

// About 10 MB of TDML per step: 14 signals of 10000 edges with uncertainties, a value label on
// every tenth edge, and a delay between each pair of neighbouring rows.
void Generate(TdmlLists& d, int steps) {
    d.waveforms = ListCreate();
    d.relationships = ListCreate();
    d.parameters = ListCreate();
    Parameter* p = NewParameter();
    p->name = CopyHeapText("tpd");
    p->expression = CopyHeapText("2,3");
    p->minimum = 2;
    p->maximum = 3;
    p->isCouple = 1;
    DListAppend(d.parameters, p);
    for (int s = 0; s < 14 * steps; ++s) {
        Waveform* w = NewWaveform();
        w->kind = s % 5 == 4 ? kKindBus : kKindSignal;
        std::snprintf(w->name, sizeof w->name, "SIG%d", s);
        w->height = 700;
        w->initialState = kStateLow;
        w->labelType = kLabelDefault;
        w->condensed = 1;
        w->msb = 7;
        w->bitCount = 8;
        w->edges = ListCreate();
        for (int i = 0; i < 10000; ++i) {
            int state = w->kind == kKindBus ? (i % 2 ? kStateValid : kStateInvalid) : (i % 2 ? kStateLow : kStateHigh);
            Edge* e = NewEdge(i % 10 == 0 ? "0x2A" : nullptr, kLabelDefault, state, 10e6 + (i % 7) * 1e6);
            e->index = 2 * i;
            e->minUncertainty = e->maxUncertainty = (i % 3) * 0.5e6;
            ListAppend(w->edges, e);
        }
        ListAppend(d.waveforms, w);
        if (s > 0) {
            Relationship* r = NewRelationship();
            std::snprintf(r->name, sizeof r->name, "D%d", s);
            std::snprintf(r->startRow, sizeof r->startRow, "SIG%d", s - 1);
            std::snprintf(r->endRow, sizeof r->endRow, "SIG%d", s);
            r->startEdge = 1;
            r->endEdge = 3;
            r->valueExpr = CopyHeapText("tpd");
            ListAppend(d.relationships, r);
        }
    }
}

// A folder of this run's own, so that two runs on one machine never share a file; removed at exit.
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-tdml-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // Empty when the folder could not be made.
    std::string File(const std::string& name) const { return m_path.empty() ? std::string() : m_path + "/" + name; }

private:
    std::string m_path;
};

std::string RunFile(const std::string& name) {
    static RunFolder folder;
    return folder.File(name);
}

std::string FileFor(int steps) { return RunFile("steps_" + std::to_string(steps) + ".tdml"); }

std::int32_t Export(TdmlLists& d, const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (!f) return -5;
    std::int32_t r = ExportLists(d, f, kUnitNs, 1e12);
    if (std::fclose(f) != 0 && !r) r = -5;
    return r;
}

void BM_TdmlExport(benchmark::State& state) {
    TdmlLists d;
    Generate(d, static_cast<int>(state.range(0)));
    std::string path = FileFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (Export(d, path) != 0) state.SkipWithError("export failed");
    struct stat st {};
    stat(path.c_str(), &st);
    ReportCounts(state, d.waveforms, d.relationships);
    state.counters["MB"] = static_cast<double>(st.st_size) / 1e6;
    state.SetBytesProcessed(state.iterations() * st.st_size);
}

// Reads the file at path into d; false when the reader fails.
bool Import(TdmlLists& d, const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (!f) return false;
    const bool read = ImportLists(d, f).code == 0;
    std::fclose(f);
    return read;
}

// The path of the file of the benchmark's size, written once per run; none (the benchmark
// skipped) when it cannot be written.
std::string EnsureFile(benchmark::State& state, struct stat* st) {
    const int steps = static_cast<int>(state.range(0));
    const std::string path = FileFor(steps);
    if (stat(path.c_str(), st) == 0) return path;
    TdmlLists d;
    Generate(d, steps);
    if (Export(d, path) == 0 && stat(path.c_str(), st) == 0) return path;
    state.SkipWithError("cannot write the TDML file");
    return {};
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// File/Import of the file into a new document, as the program runs it (the format library's
// read, then the clocks, delays and layout of the document), and beside each import xmllint's
// streaming parse of the same file (not timed by the benchmark itself): the counters give the
// medians of both and of their ratio.
void BM_TdmlImport(benchmark::State& state) {
    struct stat st {};
    const std::string path = EnsureFile(state, &st);
    if (path.empty()) return;
    std::vector<double> imports, lints, ratios;
    DiagramCounts imported;
    for (auto _ : state) {
        auto doc = std::make_unique<CTimingDoc>();
        doc->OnNewDocument();
        const auto start = std::chrono::steady_clock::now();
        const bool read = doc->Files().ImportTdml(path);
        const double importSeconds = Seconds(start);
        state.PauseTiming();
        if (!read) {
            state.SkipWithError("import failed");
            break;
        }
        imported = CountDiagram(doc->m_waveforms, doc->m_relationships);
        doc.reset();
        const auto lintStart = std::chrono::steady_clock::now();
        if (!RunTool({"xmllint", "--noout", "--stream", path.c_str()})) {
            state.SkipWithError("xmllint failed");
            break;
        }
        const double lintSeconds = Seconds(lintStart);
        imports.push_back(importSeconds);
        lints.push_back(lintSeconds);
        ratios.push_back(importSeconds / lintSeconds);
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(st.st_size) / 1e6;
    state.counters["import_ms"] = Median(imports) * 1e3;
    state.counters["xmllint_ms"] = Median(lints) * 1e3;
    state.counters["ratio_to_xmllint"] = Median(ratios);
    ReportCounts(state, imported);
    state.SetBytesProcessed(state.iterations() * st.st_size);
}

// The format library's read alone, into bare lists.
void BM_TdmlReadLists(benchmark::State& state) {
    struct stat st {};
    const std::string path = EnsureFile(state, &st);
    if (path.empty()) return;
    DiagramCounts read;
    for (auto _ : state) {
        TdmlLists d;
        if (!Import(d, path)) state.SkipWithError("import failed");
        read = CountDiagram(d.waveforms, d.relationships);
    }
    ReportCounts(state, read);
    state.counters["MB"] = static_cast<double>(st.st_size) / 1e6;
    state.SetBytesProcessed(state.iterations() * st.st_size);
}

void BM_XmllintStream(benchmark::State& state) {
    std::string path = FileFor(static_cast<int>(state.range(0)));
    struct stat written {};
    if (stat(path.c_str(), &written) != 0) {
        state.SkipWithError("the TDML file of the import benchmark is missing");
        return;
    }
    for (auto _ : state)
        if (!RunTool({"xmllint", "--noout", "--stream", path.c_str()})) state.SkipWithError("xmllint failed");
    struct stat st {};
    stat(path.c_str(), &st);
    state.SetBytesProcessed(state.iterations() * st.st_size);
}


// The file's text written at path; false when it could not be.
bool WriteText(const std::string& path, const std::string& t) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    const bool written = f && std::fwrite(t.data(), 1, t.size(), f) == t.size();
    return f && std::fclose(f) == 0 && written;
}

// The file imported once an iteration, with the counts of what was read (annotations too).
void TimeImports(benchmark::State& state, const std::string& path) {
    DiagramCounts read;
    double annotations = 0;
    for (auto _ : state) {
        TdmlLists d;
        if (!Import(d, path)) state.SkipWithError("import failed");
        read = CountDiagram(d.waveforms, d.relationships);
        annotations = static_cast<double>(ListCount(d.annotations));
    }
    ReportCounts(state, read);
    state.counters["annotations"] = annotations;
}

// A file of many objects with one name each kind (flags, annotations, measured delays): unique
// names and annotation ids must not cost a search of everything made so far.
void BM_TdmlImportManyObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string path = RunFile("objects_" + std::to_string(n) + ".tdml");
    {
        std::string t = "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\">\n"
                        "<sources><connection id=\"c\"><conn.mnemonic>A</conn.mnemonic></connection></sources>\n"
                        "<signal id=\"s\"><conn.ptr conn.id=\"c\"/><waveform><e id=\"e0\" s=\"0\" te=\"0\"/>"
                        "<e id=\"e1\" s=\"1\" te=\"1000\"/><e id=\"e2\" s=\"0\" te=\"5000\"/></waveform></signal>\n"
                        "<edge.relationships>\n";
        for (int i = 0; i < n; ++i) {
            t += "<relationship type=\"Pause\" tdml.cc.ptr=\"k\"><one.edge target.signal.ptr=\"s\" e.ptr=\"e1\"/>"
                 "</relationship>\n";
            t += "<relationship type=\"Delay\" tdml.cc.ptr=\"k\"><two.edge source.e=\"e1\" target.e=\"e2\"/>"
                 "<user.defined><key>Time</key><user.value>" + std::to_string(i) + "</user.value></user.defined>"
                 "</relationship>\n";
        }
        t += "</edge.relationships>\n";
        for (int i = 0; i < n; ++i) t += "<annotation x.offset=\"1\"><code.listing><line>a</line></code.listing></annotation>\n";
        t += "<cc.list><tdml.cc id=\"k\"><parm><parm.symbol>x</parm.symbol></parm></tdml.cc></cc.list>\n</timing.diagram>\n";
        if (!WriteText(path, t)) {
            state.SkipWithError("cannot write the TDML file");
            return;
        }
    }
    TimeImports(state, path);
    state.SetComplexityN(n);
}

// A file of many rows, each with an annotation at one of its edges: placing an annotation at
// its row must not cost a walk down the rows made so far.
void BM_TdmlImportAnnotatedRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string path = RunFile("annotated_" + std::to_string(n) + ".tdml");
    {
        std::string t = "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\">\n<sources>";
        for (int i = 0; i < n; ++i)
            t += "<connection id=\"c" + std::to_string(i) + "\"><conn.mnemonic>A" + std::to_string(i) +
                 "</conn.mnemonic></connection>";
        t += "</sources>\n";
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            t += "<signal id=\"s" + k + "\"><conn.ptr conn.id=\"c" + k + "\"/><waveform><e id=\"a" + k +
                 "\" s=\"0\" te=\"0\"/><e id=\"b" + k + "\" s=\"1\" te=\"1000\"/></waveform></signal>\n";
            t += "<annotation e.ptr=\"b" + k + "\" x.offset=\"1\"><code.listing><line>a</line></code.listing>"
                 "</annotation>\n";
        }
        t += "</timing.diagram>\n";
        if (!WriteText(path, t)) {
            state.SkipWithError("cannot write the TDML file");
            return;
        }
    }
    TimeImports(state, path);
}

}  // namespace

BENCHMARK(BM_TdmlExport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TdmlImport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_TdmlReadLists)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_XmllintStream)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TdmlImportManyObjects)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TdmlImportAnnotatedRows)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
