// Long random runs of edits on real diagrams, with Undo, Redo and File/Save among them: drags
// through the view's mouse code, the property dialogs through their drivers, adds, deletes,
// copy and paste, row moves, clock and delay changes. After every step the diagram a save would
// write is the one its place in the history stands for, byte for byte, and the "*" shows exactly
// when that differs from the file last saved.
//
// A few seeds run by default. For long runs: VELMORA_RANDOM_EDITS_SEEDS (seeds per diagram),
// VELMORA_RANDOM_EDITS_STEPS (steps per seed), VELMORA_RANDOM_EDITS_FIRST_SEED (replays one run
// with SEEDS=1), VELMORA_RANDOM_EDITS_KEEP=folder (the two files of a failed comparison are left
// there).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/clock_prop_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/dialog_base.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/property_dialogs.h"
#include "document/dialog_runner.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/diagram_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "document/model/unique_names.h"
#include "interaction_fixture.h"
#include "platform/message_service.h"
#include "saved_diagram.h"
#include "tests/document/design_fields.h"
#include "tests/unique_temp.h"
#include "view/commands/waveform_commands.h"

using namespace viewtest;
namespace fs = std::filesystem;

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// A small generator of our own, so that a seed replays the same run on every library.
struct Random {
    std::uint64_t state;
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 16);
    }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(n)) : 0; }
    // A point of the range in steps of a ten-thousandth, so that moves land between whole units.
    double Between(double low, double high) { return low + (high - low) * Below(10001) / 10000.0; }
    template <class T>
    T& Pick(std::vector<T>& items) { return items[Below(static_cast<int>(items.size()))]; }
};

std::string Number(double v) {
    std::ostringstream out;
    out.precision(6);
    out << v;
    return out.str();
}

// A delay from a transition to another, hosted by the row it moves, as the Delay tool makes it.
Relationship* NewDelay(const ListHeader* relationships, const char* from, std::int32_t fromEdge, const char* to,
                       std::int32_t toEdge, const std::string& value) {
    Relationship* r = MakeRelationship(MakeUniqueRelationshipName("Delay1", relationships, nullptr), kRelDelay, from,
                                       fromEdge, to, toEdge, value.c_str());
    CopyName(r->hostRow, to);
    r->fixedLane = kAutomaticLane;
    r->font = MakeLogFont("Arial", 10);
    r->labelOffsetY = kLabelOffsetDefaultY;
    r->labelType = kLabelName;
    return r;
}

// One document opened from a copy of a file, in a view painted after every change, driven by
// one seed.
class EditRun : public InteractionTest {
public:
    EditRun(const fs::path& file, std::uint64_t seed) : random(seed) {
        app.programFolder = (folder / "program").string() + "/";  // the clipboard's file, our own
        fs::create_directories(app.programFolder);
        const fs::path copy = folder / file.filename();
        fs::copy_file(file, copy);
        opened = doc.Files().OnOpenDocument(copy.string());
        if (!opened) return;
        doc.SetTitle(copy.filename().string());
        Make(doc.m_diagramSettings.zoom > 0 ? doc.m_diagramSettings.zoom : 1.0);
        painting = std::make_unique<PaintingView>(*this);
        doc.AddView(painting.get());
        // The file as this program writes it is the save point every later state is held to.
        file_ = SaveDiagram(doc);
        savedAt = doc.History().CurrentSequence();
        states[savedAt] = file_;
    }
    ~EditRun() override {
        if (painting) doc.RemoveView(painting.get());
        fs::remove_all(folder);
    }
    void TestBody() override {}

    // Runs the steps; "" when every check held, else what failed first.
    std::string Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            const std::string failure = Step();
            if (!failure.empty()) return failure;
        }
        return "";
    }
    std::string Steps() const {
        std::string out;
        for (std::size_t i = 0; i < log.size(); ++i) out += "  " + std::to_string(i + 1) + ". " + log[i] + "\n";
        return out;
    }

    bool opened = false;
    int recorded = 0;  // steps that recorded an edit
    std::vector<std::string> log;

private:
    // Where two saved diagrams part, field by field (as far as the first few fields).
    std::string Explain(const std::vector<char>& now, const std::vector<char>& expected) {
        auto fields = [&](const std::vector<char>& bytes, const char* name) {
            const fs::path path = folder / name;
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (const char* keep = std::getenv("VELMORA_RANDOM_EDITS_KEEP"))  // both files, for a closer look
                fs::copy_file(path, fs::path(keep) / name, fs::copy_options::overwrite_existing);
            CTimingDoc read;
            EXPECT_TRUE(read.Files().LoadDesign(path.string()));
            return design_fields::AllFields(read);
        };
        std::string out = Difference(now, expected) + "; fields expected -> now:\n" +
                          design_fields::Differences(fields(expected, "expected.vld"), fields(now, "now.vld"));
        return out.size() > 2000 ? out.substr(0, 2000) + "..." : out;
    }

    // The unit the diagram shows, in femtoseconds.
    double Unit() const { return TimeUnitFemtoseconds(doc.m_diagramSettings.displayUnit); }
    double End() const { return doc.m_diagramSettings.endOfDiagram; }

    std::vector<Waveform*> Rows(bool editable) {
        std::vector<Waveform*> out;
        for (void* item : SItems<void>(doc.m_waveforms)) {
            if (!IsWaveformKind(KindOf(item))) continue;
            auto* w = static_cast<Waveform*>(item);
            if (w->hidden) continue;
            if (editable && (w->locked || w->kind == kKindClock)) continue;
            out.push_back(w);
        }
        return out;
    }
    std::vector<Waveform*> Clocks() {
        std::vector<Waveform*> out;
        for (Waveform* w : Rows(false))
            if (w->kind == kKindClock) out.push_back(w);
        return out;
    }
    // The records of a row that end inside the diagram: {record index, end time in fs}.
    std::vector<std::pair<std::int32_t, double>> Ends(const Waveform* w) const {
        std::vector<std::pair<std::int32_t, double>> out;
        double t = GetWaveformStartTime(w);
        for (const Edge* e : SItems<const Edge>(w->edges)) {
            t += e->duration;
            if (t < End()) out.push_back({e->index, t});
        }
        return out;
    }
    std::vector<Relationship*> Relationships(bool delaysOnly) {
        std::vector<Relationship*> out;
        for (Relationship* r : SItems<Relationship>(doc.m_relationships))
            if (!delaysOnly || r->relKind == kRelDelay) out.push_back(r);
        return out;
    }
    double Middle(const Waveform* w) { return view->Caches().Depths().Of(w) - w->height / 2.0; }
    void MouseTo(double t, double depth, bool held) {
        const DevPoint p = ui->ToClient(t, depth);
        ui->OnMouseMove(p.x, p.y, {held});
    }
    void Press(double t, double depth) {
        MouseTo(t, depth, false);
        const DevPoint p = ui->ToClient(t, depth);
        ui->OnLButtonDown(p.x, p.y, {true});
    }
    void Release(double t, double depth) {
        const DevPoint p = ui->ToClient(t, depth);
        ui->OnLButtonUp(p.x, p.y, {});
    }
    // A press, a few moves and the release; the way there is logged as times in display units.
    void Drag(double from, double to, double depth) {
        Press(from, depth);
        const int moves = 1 + random.Below(3);
        for (int m = 1; m <= moves; ++m) MouseTo(from + (to - from) * m / moves, depth, true);
        Release(to, depth);
        view->Selection().ClearSelection();
        view->Selection().ClearSelectedWaveforms();
    }
    // A dialog opened by open, its field typed and OK pressed (Cancel when the check refuses).
    void TypeInDialog(int field, const std::string& text, const std::function<void()>& open) {
        const std::size_t before = dialogs.Pending();
        dialogs.Then([field, text](Dialog& d) {
            d.Type(field, text);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        open();
        EXPECT_EQ(dialogs.Pending(), before) << "the dialog did not open";
    }

    // One random step, then the checks; "" when they held.
    std::string Step() {
        const std::int32_t sequence = doc.History().CurrentSequence();
        const EditAction* current = doc.History().Current();
        enum Kind { kEdit, kUndo, kRedo, kSave } kind = kEdit;
        const int roll = random.Below(100);
        std::string what;
        if (roll < 18) {
            kind = kUndo;
            what = "Undo";
            doc.History().Undo();
        } else if (roll < 28) {
            kind = kRedo;
            what = "Redo";
            doc.History().Redo();
        } else if (roll < 32) {
            kind = kSave;
            what = "File/Save";
        } else {
            what = Edit();
        }
        if (what.empty()) return "";  // nothing to do it on
        log.push_back(what);

        const std::vector<char> now = viewtest::WouldSave(doc, folder / "scratch.vld");
        const std::int32_t at = doc.History().CurrentSequence();
        std::string failure;
        if (kind == kSave) {
            file_ = SaveDiagram(doc);
            savedAt = at;
            if (file_ != now) failure = "the save wrote another diagram than the one shown: " + Explain(file_, now);
        } else if (kind == kEdit && (at != sequence || doc.History().Current() != current)) {
            ++recorded;
            states[at] = now;
        } else {
            // Undo and Redo come back to the state recorded at that place; an edit that recorded
            // nothing leaves the diagram as it was.
            const auto known = states.find(at);
            if (known == states.end())
                failure = "no state known for step " + std::to_string(at);
            else if (!Difference(now, known->second).empty())
                failure = std::string(kind == kEdit ? "an edit that recorded nothing changed the diagram: "
                                                    : "the diagram is not the one of its place in the history: ") +
                          Explain(now, known->second);
        }
        // The "*" shows whenever the diagram differs from its file, and never at the place in the
        // history the file was saved at. Elsewhere, edits that happen to cancel out may leave it.
        const bool differs = now != file_;
        if (!failure.empty()) return failure;
        if (differs && !Starred(doc)) return "no \"*\" while the diagram differs from its file: " + Explain(now, file_);
        if (at == savedAt && Starred(doc)) return "a \"*\" at the place the file was saved at";
        if (kind == kEdit && at != sequence && states.count(sequence) && states[sequence] == now)
            return "an edit recorded a step that changes nothing";
        return "";
    }

    // One random edit; the text says what it was, "" when the diagram had nothing to do it on.
    std::string Edit() {
        switch (random.Below(15)) {
            case 0:
            case 1:
            case 2: {  // an edge dragged
                std::vector<Waveform*> rows = Rows(true);
                if (rows.empty()) return "";
                Waveform* w = random.Pick(rows);
                auto ends = Ends(w);
                if (ends.empty()) return "";
                const double from = random.Pick(ends).second;
                const double to = from + random.Between(-0.05, 0.05) * End();
                Drag(from, to, Middle(w));
                return "drag on '" + std::string(w->name) + "' from " + Number(from / Unit()) + " to " +
                       Number(to / Unit());
            }
            case 3: {  // a press anywhere on a row, dragged
                std::vector<Waveform*> rows = Rows(false);
                if (rows.empty()) return "";
                Waveform* w = random.Pick(rows);
                const double from = random.Between(0, 1) * End();
                const double to = from + random.Between(-0.1, 0.1) * End();
                const double depth = Middle(w) + random.Between(-1.5, 1.5) * w->height;
                Drag(from, to, depth);
                return "drag at depth " + Number(depth) + " from " + Number(from / Unit()) + " to " +
                       Number(to / Unit());
            }
            case 4: {  // a state added, deleted or its level changed, or a pulse
                std::vector<Waveform*> rows = Rows(true);
                if (rows.empty()) return "";
                Waveform* w = random.Pick(rows);
                auto ends = Ends(w);
                const std::string row = "'" + std::string(w->name) + "'";
                switch (random.Below(4)) {
                    case 0: {
                        const double length = random.Between(0.001, 0.05) * End();
                        doc.Edits().AddState(w, length);
                        return "Add State of " + Number(length / Unit()) + " on " + row;
                    }
                    case 1: {
                        if (ends.empty()) return "";
                        const std::int32_t record = random.Pick(ends).first;
                        doc.Edits().DeleteState(w, record);
                        return "Delete State " + std::to_string(record) + " of " + row;
                    }
                    case 2: {
                        if (ends.empty()) return "";
                        const std::int32_t record = random.Pick(ends).first;
                        doc.Edits().SetStateLevel(w, record, -1);
                        return "next level of state " + std::to_string(record) + " of " + row;
                    }
                    default: {
                        if (ends.empty()) return "";
                        const std::int32_t record = random.Pick(ends).first;
                        const double offset = random.Between(0.001, 0.02) * End();
                        doc.Edits().AddPulse(w, record, offset);
                        return "pulse in state " + std::to_string(record) + " of " + row + " at " + Number(offset / Unit());
                    }
                }
            }
            case 5: {  // Edge Properties: a time typed
                std::vector<Waveform*> rows = Rows(true);
                if (rows.empty()) return "";
                Waveform* w = random.Pick(rows);
                auto ends = Ends(w);
                if (ends.empty()) return "";
                const auto picked = random.Pick(ends);
                const std::int32_t record = picked.first;
                const double time = picked.second;
                const std::string typed = Number(std::round((time / Unit() + random.Between(-0.03, 0.03) * End() / Unit()) * 100) / 100);
                TypeInDialog(edge_dlg::kTime, typed, [&] { EditEdgeProperties(doc, w, record); });
                return "Edge Properties of record " + std::to_string(record) + " of '" + std::string(w->name) +
                       "': time " + typed;
            }
            case 6: {  // Delay Properties: a value typed
                std::vector<Relationship*> delays = Relationships(true);
                if (delays.empty()) return "";
                Relationship* r = random.Pick(delays);
                const std::string typed = Number(std::round(random.Between(0, 0.05) * End() / Unit() * 100) / 100);
                TypeInDialog(delay_dlg::kValue, typed, [&] { EditRelationshipProperties(doc, r); });
                return "Delay Properties of '" + std::string(r->name) + "': value " + typed;
            }
            case 7: {  // Clock Properties: a period or a factor typed
                std::vector<Waveform*> clocks = Clocks();
                if (clocks.empty()) return "";
                Waveform* w = random.Pick(clocks);
                if (w->sourceClock[0]) {
                    const std::string typed = std::to_string(1 + random.Below(4));
                    TypeInDialog(derived_dlg::kFactor, typed, [&] { EditWaveformProperties(doc, w); });
                    return "Derived Clock Properties of '" + std::string(w->name) + "': factor " + typed;
                }
                const std::string typed = Number(std::round(w->clockPeriod / Unit() * random.Between(0.5, 1.5) * 100) / 100);
                TypeInDialog(clock_dlg::kPeriod, typed, [&] { EditWaveformProperties(doc, w); });
                return "Clock Properties of '" + std::string(w->name) + "': period " + typed;
            }
            case 8: {  // a delay inserted between two edges
                std::vector<Waveform*> rows = Rows(false);
                if (rows.size() < 2) return "";
                Waveform* from = random.Pick(rows);
                Waveform* to = random.Pick(rows);
                auto fromEnds = Ends(from), toEnds = Ends(to);
                if (from == to || fromEnds.empty() || toEnds.empty() || to->kind == kKindClock) return "";
                // The relationship tools take no end on a bus's bit row.
                if (from->bitRow || to->bitRow) return "";
                const std::string value = Number(std::round(random.Between(0, 0.03) * End() / Unit()));
                Relationship* r = NewDelay(doc.m_relationships, from->name, random.Pick(fromEnds).first + 1, to->name,
                                           random.Pick(toEnds).first + 1, value);
                const std::string text = "Add Delay '" + std::string(r->name) + "' from '" + from->name + "' " +
                                         std::to_string(r->startEdge) + " to '" + to->name + "' " +
                                         std::to_string(r->endEdge) + " of " + value;
                // The value stands in a parameter named after the delay, as the Delay tool keeps it.
                Parameter* parameter = NewParameter();
                SetHeapText(&parameter->name, r->name);
                if (FindParameterByName(r->name, doc.m_parameters)) doc.Parameters().MakeUniqueParameterName(parameter);
                SetHeapText(&parameter->expression, r->valueExpr);
                double minimum = 0.0, maximum = 0.0;
                const int status = doc.Parameters().EvaluateParameterValue(parameter->expression, &minimum, &maximum);
                parameter->valueValid = 1;
                parameter->isCouple = status == kEvalCouple ? 1 : 0;
                parameter->minimum = minimum;
                parameter->maximum = status == kEvalCouple ? maximum : minimum;
                SetHeapText(&r->valueExpr, parameter->name);
                doc.Edits().InsertRelationship(r, parameter);
                return text;
            }
            case 9: {  // a relationship deleted
                std::vector<Relationship*> all = Relationships(false);
                if (all.empty()) return "";
                Relationship* r = random.Pick(all);
                const std::string text = "Delete Relationship '" + std::string(r->name) + "'";
                doc.Edits().DeleteRelationship(r);
                return text;
            }
            case 10: {  // a row deleted
                std::vector<Waveform*> rows = Rows(false);
                if (rows.empty()) return "";
                Waveform* w = random.Pick(rows);
                const std::string text = "Delete Signal '" + std::string(w->name) + "'";
                doc.Edits().DeleteWaveform(w->name);
                return text;
            }
            case 11: {  // a row copied and pasted
                std::vector<Waveform*> rows = Rows(false);
                if (rows.empty()) return "";
                Waveform* w = random.Pick(rows);
                view->Selection().SelectSingleWaveform(w);
                const std::string text = "Copy '" + std::string(w->name) + "', Paste";
                ui->OnCommand(view_cmd::kEditCopyWaveform);
                MouseTo(random.Between(0, 1) * End(), Middle(w), false);
                ui->OnCommand(view_cmd::kEditPasteWaveform);
                view->Selection().ClearSelection();
                view->Selection().ClearSelectedWaveforms();
                return text;
            }
            case 12: {  // a row moved
                std::vector<Waveform*> rows = Rows(false);
                if (rows.size() < 2) return "";
                Waveform* w = random.Pick(rows);
                Waveform* after = random.Below(5) ? random.Pick(rows) : nullptr;
                if (after == w) return "";
                const std::string text =
                    "Move '" + std::string(w->name) + "' after " + (after ? "'" + std::string(after->name) + "'" : "none");
                doc.Edits().MoveWaveform(w->name, after ? after->name : nullptr);
                return text;
            }
            default: {  // the end of the diagram dragged, in or out
                const double to = End() * random.Between(0.8, 1.2);
                const double from = End();
                Drag(from, to, 300);
                return "drag the end from " + Number(from / Unit()) + " to " + Number(to / Unit());
            }
        }
    }

    Random random;
    fs::path folder = [] {
        const fs::path p = UniqueTempPath("random-edits");
        fs::create_directories(p);
        return p;
    }();
    ScopedMessageCapture messages;
    ScriptedDialogHost dialogs;
    HostDialogRunner runner;
    std::unique_ptr<PaintingView> painting;
    std::vector<char> file_;                          // the file as last saved
    std::int32_t savedAt = 0;                         // the history's place when it was saved
    std::map<std::int32_t, std::vector<char>> states;  // what a save writes at each history place
};

// Times between whole units, a bus shown with its bit rows, and a clock derived from another.
void BuildShownBits(CTimingDoc& doc) {
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.displayUnit = kUnitNs;
    doc.m_diagramSettings.endOfDiagram = 200.5 * kNs;
    doc.m_diagramSettings.zoom = 1.0;
    Waveform* clk = AppendTimingRow(doc, "CLK", kKindClock, kStateLow, {});
    clk->clockPeriod = 12.5 * kNs;
    clk->clockOffset = 1.25 * kNs;
    clk->dutyCycle = 50;
    Waveform* half = AppendTimingRow(doc, "CLK2", kKindClock, kStateLow, {});
    CopyName(half->sourceClock, "CLK");
    half->frequencyFactor = 0.5;
    half->clockPeriod = 25 * kNs;
    half->dutyCycle = 50;
    AppendTimingRow(doc, "A", kKindSignal, kStateLow,
                    {{kStateLow, 10.25}, {kStateHigh, 40.0 / 3}, {kStateLow, 30.6}, {kStateHigh, 50}});
    AppendTimingRow(doc, "B", kKindSignal, kStateHigh, {{kStateHigh, 30.5}, {kStateLow, 69.75}, {kStateHigh, 20}});
    AppendExpandedBus(doc, "D", 1, {{kStateValid, 12.75}, {kStateValid, 20.5}, {kStateValid, 40}, {kStateHighZ, 33.3}}, 1);
    doc.m_relationships = ListCreate();
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "A", 1, "B", 1, "20.25"));
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "CLK", 3, "A", 3, "2.5"));
    doc.Timing().RegenerateClockEdges();
}

struct DiagramCase {
    const char* name;
    fs::path file;                                // or, when build is set, the name it is saved under
    std::function<void(CTimingDoc&)> build = {};
};
void PrintTo(const DiagramCase& c, std::ostream* os) { *os << c.name; }

const fs::path kData = VELMORA_TEST_DATA;
const fs::path kExamples = kData / ".." / ".." / "resources" / "examples";

class RandomEdits : public ::testing::TestWithParam<DiagramCase> {};

TEST_P(RandomEdits, UndoRedoAndSaveKeepTheFileAndItsMarkTrue) {
    const int seeds = EnvNumber("VELMORA_RANDOM_EDITS_SEEDS", 3);
    const int steps = EnvNumber("VELMORA_RANDOM_EDITS_STEPS", 60);
    const int first = EnvNumber("VELMORA_RANDOM_EDITS_FIRST_SEED", 1);
    fs::path file = GetParam().file;
    const fs::path built = UniqueTempPath("random-edits-built");
    if (GetParam().build) {
        fs::create_directories(built);
        file = built / file;
        CTimingDoc doc;
        GetParam().build(doc);
        ASSERT_TRUE(doc.Files().StoreDesign(file.string()));
    }
    int recorded = 0;
    for (int seed = first; seed < first + seeds; ++seed) {
        EditRun run(file, static_cast<std::uint64_t>(seed));
        ASSERT_TRUE(run.opened) << file;
        const std::string failure = run.Run(steps);
        recorded += run.recorded;
        if (EnvNumber("VELMORA_RANDOM_EDITS_VERBOSE", 0))
            std::printf("%s seed %d: %d recorded\n%s", GetParam().name, seed, run.recorded, run.Steps().c_str());
        if (!failure.empty())
            ADD_FAILURE() << GetParam().name << ", seed " << seed << ", after step " << run.log.size() << ": "
                          << failure << "\nReplay with VELMORA_RANDOM_EDITS_FIRST_SEED=" << seed
                          << " VELMORA_RANDOM_EDITS_SEEDS=1 VELMORA_RANDOM_EDITS_STEPS=" << steps << "; the steps:\n"
                          << run.Steps();
    }
    fs::remove_all(built);
    // The runs did edit the diagram, not just fail to find what to edit.
    EXPECT_GT(recorded, seeds * steps / 10);
    RecordProperty("recorded", recorded);
}

INSTANTIATE_TEST_SUITE_P(Diagrams, RandomEdits,
                         ::testing::Values(DiagramCase{"bus_write", kExamples / "bus_write.vld"},
                                           DiagramCase{"events_and_drawings", kExamples / "events_and_drawings.vld"},
                                           DiagramCase{"sram_read", kData / "sram_read.vld"},
                                           DiagramCase{"rgmii_tx", kData / "rgmii_tx.vld"},
                                           DiagramCase{"shown_bits", "shown_bits.vld", BuildShownBits}),
                         [](const ::testing::TestParamInfo<DiagramCase>& info) { return std::string(info.param.name); });

}  // namespace
