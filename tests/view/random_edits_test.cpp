// Long random runs of edits on real diagrams, with Undo, Redo and File/Save among them: drags
// through the view's mouse code, the property dialogs through their drivers, adds, deletes,
// copy and paste, row moves, clock and delay changes. After every step the diagram a save would
// write is the one its place in the history stands for, byte for byte, and the "*" shows exactly
// when that differs from the file last saved. After every step the diagram is also whole: its save
// read back is the same diagram, every shown bus's bit rows are what expanding the bus afresh
// gives in every field, bands included (their own heights and labels kept), propagating the
// delays again moves no edge and no band, and the display unit switched and back changes nothing.
//
// A few seeds run by default. For long runs: VELMORA_RANDOM_EDITS_SEEDS (seeds per diagram),
// VELMORA_RANDOM_EDITS_STEPS (steps per seed), VELMORA_RANDOM_EDITS_FIRST_SEED (replays one run
// with SEEDS=1), VELMORA_RANDOM_EDITS_KEEP=folder (the two files of a failed comparison are left
// there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/clock_prop_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/dialog_base.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/param_sheet.h"
#include "dialogs/property_dialogs.h"
#include "document/bus_rows.h"
#include "document/bus_values.h"
#include "document/delay_propagation.h"
#include "document/dialog_runner.h"
#include "document/drivers/diagram_dialogs.h"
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
#include "tests/document/hand_written_edges.h"
#include "tests/unique_temp.h"
#include "view/commands/waveform_commands.h"
#include "view/lanes.h"

using namespace viewtest;
namespace fs = std::filesystem;

namespace {

// The fields of the Search & Replace dialog.
constexpr int kSearchText = 1056, kReplaceText = 1057;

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

// The bit rows standing directly above the row of node.
std::vector<Waveform*> BitRowsAbove(const ListHeader* rows, SListNode* node) {
    std::vector<Waveform*> out;
    for (SListNode* b = FindPreviousNode(rows, node); b && IsWaveformKind(KindOf(b->item)); b = FindPreviousNode(rows, b)) {
        auto* row = static_cast<Waveform*>(b->item);
        if (!row->bitRow) break;
        out.push_back(row);
    }
    return out;
}

// Femtoseconds two times may part by and still be one: a propagation recomputes an edge it does
// not move from the delay's start, which may land a rounding away.
constexpr double kSameTime = 1.0;
struct EdgeAt {
    std::string row;
    std::int32_t index;
    double time, early, late;  // the edge's time and its band
};
std::vector<EdgeAt> AllEdges(const CTimingDoc& doc) {
    std::vector<EdgeAt> out;
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        const auto* w = static_cast<const Waveform*>(item);
        double t = GetWaveformStartTime(w);
        for (const Edge* e : SItems<const Edge>(w->edges)) {
            out.push_back({w->name, e->index, t, e->minUncertainty, e->maxUncertainty});
            t += e->duration;
        }
    }
    return out;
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

// The row's records (" edge ..." fields) or its own fields, by name.
design_fields::Fields RowFields(const Waveform& w, bool records) {
    design_fields::Fields all, out;
    design_fields::AddRow(all, "", w);
    for (auto& [field, value] : all)
        if ((field.rfind(" edge ", 0) == 0 || field == ".edges") == records) out[field] = value;
    return out;
}
design_fields::Fields OwnFields(const Waveform& w) { return RowFields(w, false); }

// "" when every shown bus's bit rows hold the records expanding the bus afresh gives, in every
// field: times, states, bands and texts; else the first that parts. (Their own fields, which a
// fresh expansion does not give, are checked against the step before.) The bus's bits are built
// afresh into the rows of doc, which the check then holds.
std::string BitRowsAsTheirBusExpands(CTimingDoc& doc) {
    std::map<std::string, design_fields::Fields> before;
    for (Waveform* w : SItems<Waveform>(doc.m_waveforms))
        if (IsWaveformKind(w->kind) && w->bitRow) before[w->name] = RowFields(*w, true);
    WriteEdgesByHand([&] {
        for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
            if (KindOf(n->item) != kKindBus) continue;
            auto* bus = static_cast<Waveform*>(n->item);
            if (bus->bitRow || BitRowsAbove(doc.m_waveforms, n).empty()) continue;
            doc.Buses().RemoveBusBitRows(n);
            doc.Buses().ExpandBusToBitRows(n);
        }
    });
    for (Waveform* w : SItems<Waveform>(doc.m_waveforms)) {
        if (!IsWaveformKind(w->kind) || !w->bitRow) continue;
        const auto was = before.find(w->name);
        const std::string row = "bit row '" + std::string(w->name) + "'";
        if (was == before.end()) return row + " was missing above its bus";
        const design_fields::Fields records = RowFields(*w, true);
        for (const auto& [field, value] : records)
            if (was->second[field] != value) return row + field + " is " + was->second[field] + ", its bus gives " + value;
        if (was->second.size() != records.size()) return row + " has records its bus does not give";
    }
    return "";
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
        KeepBitRowFields();
        atStart = Whole(doc.GetPathName(), file_);
    }
    ~EditRun() override {
        if (painting) doc.RemoveView(painting.get());
        fs::remove_all(folder);
    }
    void TestBody() override {}

    // Runs the steps; "" when every check held, else what failed first.
    std::string Run(int steps) {
        if (!atStart.empty()) return "as opened: " + atStart;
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

    // The unit the diagram shows its times in, in femtoseconds; its values read in ValueUnit.
    double Unit() const { return doc.ShownUnitFactor(); }
    double ValueUnit() const { return doc.ValueUnitFactor(); }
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

    // The fields of each bit row's own (not its records), by name.
    std::map<std::string, design_fields::Fields> BitRowFields() {
        std::map<std::string, design_fields::Fields> out;
        for (Waveform* w : Rows(false))
            if (w->bitRow) out[w->name] = OwnFields(*w);
        return out;
    }
    void KeepBitRowFields() {
        for (auto& [name, fields] : BitRowFields()) bitRows[name] = fields;
    }
    // A bit row whose own fields a step changed; none do.
    std::string BitRowFieldChanged() {
        for (auto& [name, fields] : BitRowFields()) {
            const auto known = bitRows.find(name);
            if (known == bitRows.end()) continue;
            for (auto& [field, value] : fields)
                if (known->second[field] != value)
                    return "bit row '" + name + "'" + field + " went from " + known->second[field] + " to " + value;
        }
        return "";
    }
    // The diagram agrees with itself, asked of a document read from its save through the
    // program's own reading, bit rows and propagation: the save read back saves the same
    // bytes, building every shown bus's bit rows from its records changes none, and
    // propagating every delay again moves no edge and no band.
    std::string Whole(const fs::path& saved, const std::vector<char>& now) {
        CTimingDoc copy;
        if (!copy.Files().LoadDesign(saved.string())) return "the save cannot be read back";
        // Opening a file fits the diagram into the window: the zoom is the one setting a load
        // does not take from the file.
        copy.m_diagramSettings.zoom = doc.m_diagramSettings.zoom;
        auto same = [&](const std::string& what) {
            const std::vector<char> again = WouldSave(copy, folder / "again.vld");
            return again == now ? std::string() : what + ": " + Explain(again, now);
        };
        if (std::string failure = same("the save read back is another diagram"); !failure.empty()) return failure;
        if (std::string differs = BitRowsAsTheirBusExpands(copy); !differs.empty()) return differs;
        // Every edge and band as it is, then after every delay is propagated again.
        const std::vector<EdgeAt> before = AllEdges(copy);
        MessageList* moves = nullptr;
        WriteEdgesByHand([&] { copy.Delays().PropagateAllDelays(&moves); });
        std::string moved;
        for (const char* line : SItems<const char>(moves)) moved += "; " + std::string(line);
        if (moves) ListDestroy(moves, FreeHeapTextItem);
        const std::vector<EdgeAt> after = AllEdges(copy);
        for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
            if (i >= before.size() || i >= after.size())
                return "propagating the delays again changed the number of edges" + moved;
            const EdgeAt& a = before[i];
            const EdgeAt& b = after[i];
            if (a.row != b.row || a.index != b.index || std::fabs(a.time - b.time) > kSameTime ||
                std::fabs(a.early - b.early) > kSameTime || std::fabs(a.late - b.late) > kSameTime)
                return "propagating the delays again moved edge " + std::to_string(a.index) + " of '" + a.row +
                       "' from " + Number(a.time / Unit()) + " [" + Number(a.early / Unit()) + ", " +
                       Number(a.late / Unit()) + "] to " + Number(b.time / Unit()) + " [" + Number(b.early / Unit()) +
                       ", " + Number(b.late / Unit()) + "]" + moved;
        }
        return "";
    }

    // The view's lanes, kept through local changes, are those a layout made afresh gives: the
    // arrows a save stores stand where their ends do.
    std::string LanesAsLaidOutAfresh() {
        const LaneLayout* lanes = view->Caches().CurrentLanes();
        if (!lanes) return "";
        const LaneLayout fresh = BuildLaneLayout(source, view->Transform().HiddenShown());
        if (fresh.entries.size() != lanes->entries.size())
            return "the view keeps " + std::to_string(lanes->entries.size()) + " lane entries, laid out afresh " +
                   std::to_string(fresh.entries.size());
        auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        for (const LaneEntry& e : fresh.entries) {
            const std::string name = KindOf(e.object) == kKindRelationship
                                         ? "relationship '" + std::string(static_cast<const Relationship*>(e.object)->name) + "'"
                                         : "sample event '" + std::string(static_cast<const SampleEvent*>(e.object)->name) + "'";
            const LaneEntry* kept = view->Caches().CurrentEntryOf(e.object);
            if (!kept) return "the view's lanes lack " + name;
            if (kept->row != e.row || kept->lane != e.lane || !same(kept->t1, e.t1) || !same(kept->t2, e.t2))
                return "the view keeps " + name + " on row " + std::to_string(kept->row) + " lane " +
                       std::to_string(kept->lane) + " from " + Number(kept->t1 / Unit()) + " to " +
                       Number(kept->t2 / Unit()) + ", laid out afresh on row " + std::to_string(e.row) + " lane " +
                       std::to_string(e.lane) + " from " + Number(e.t1 / Unit()) + " to " + Number(e.t2 / Unit());
        }
        return "";
    }

    // One random step, then the checks; "" when they held.
    std::string Step() {
        const std::int32_t sequence = doc.History().CurrentSequence();
        const EditAction* current = doc.History().Current();
        enum Kind { kEdit, kUndo, kRedo, kSave } kind = kEdit;
        const int roll = random.Below(100);
        std::string what, action;  // the step, and the edit it did, undid or redid
        unchanged = false;
        switchedBack = false;
        if (roll < 18) {
            kind = kUndo;
            what = "Undo";
            action = actions[sequence];
            doc.History().Undo();
        } else if (roll < 28) {
            kind = kRedo;
            what = "Redo";
            doc.History().Redo();
            action = actions[doc.History().CurrentSequence()];
        } else if (roll < 32) {
            kind = kSave;
            what = "File/Save";
        } else {
            what = action = Edit();
        }
        if (what.empty()) return "";  // nothing to do it on
        log.push_back(what);

        const fs::path scratch = folder / "scratch.vld";
        const std::vector<char> now = viewtest::WouldSave(doc, scratch);
        const std::int32_t at = doc.History().CurrentSequence();
        if (kind == kEdit && at != sequence) actions[at] = action;
        std::string failure = Whole(scratch, now);
        if (failure.empty()) failure = LanesAsLaidOutAfresh();
        if (failure.empty()) failure = BitRowFieldChanged();
        if (failure.empty()) failure = UnitSwitchedAndBack(now);
        KeepBitRowFields();
        if (failure.empty() && unchanged && now != states[sequence])
            failure = "a dialog OK'd unchanged changed the diagram: " + Explain(now, states[sequence]);
        if (!failure.empty()) return failure;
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
        if (kind == kEdit && !switchedBack && at != sequence && states.count(sequence) && states[sequence] == now)
            return "an edit recorded a step that changes nothing";
        return "";
    }

    // One random edit; the text says what it was, "" when the diagram had nothing to do it on.
    std::string Edit() { return EditOfKind(random.Below(24)); }
    std::string EditOfKind(int kind) {
        switch (kind) {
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
                return "drag at depth " + Number(depth) + " (by '" + std::string(w->name) + "') from " + Number(from / Unit()) + " to " +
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
                    static const char* const factors[] = {"2", "3", "0.5", "0.25", "1.5", "0.125", "2.75"};
                    const std::string typed = factors[random.Below(7)];
                    TypeInDialog(derived_dlg::kFactor, typed, [&] { EditWaveformProperties(doc, w); });
                    return "Derived Clock Properties of '" + std::string(w->name) + "': factor " + typed;
                }
                const std::string typed = Number(std::round(w->clockPeriod / Unit() * random.Between(0.5, 1.5) * 100) / 100);
                TypeInDialog(clock_dlg::kPeriod, typed, [&] { EditWaveformProperties(doc, w); });
                return "Clock Properties of '" + std::string(w->name) + "': period " + typed;
            }
            case 8:  // a delay inserted between two edges
                return AddDelay(false);
            case 9: {  // a relationship deleted
                std::vector<Relationship*> all = Relationships(false);
                if (all.empty()) return "";
                Relationship* r = random.Pick(all);
                const std::string text = "Delete Relationship '" + std::string(r->name) + "'";
                doc.Edits().DeleteRelationship(r);
                return text;
            }
            case 10:  // a row deleted or cut
                return DeleteOrCut(Rows(false));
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
            case 14:  // a delay to a row's last edge
                return AddDelay(true);
            case 15:  // Derived Clock Properties OK'd as they open
                return DerivedOk(false);
            case 16:  // a row beside an annotation deleted or cut
                return DeleteOrCut(RowsBesideAnnotations());
            case 18:  // Delay Properties: a single value, a range or a negative one, on a bus or its bits
                return DelayValueOnBuses();
            case 19:  // the spreadsheet: a delay's parameter given another value
                return ParameterValueInSheet();
            case 20:  // the unit switched, edits in it, and switched back
                return EditsInAnotherUnit();
            case 21:  // Search & Replace renames a row
                return SearchAndReplace();
            case 22:  // Delete State of a state two or more relationships stand beside
                return DeleteStateBesideRelationships();
            case 23:  // Derived Clock Properties OK'd as they open, on a clock with an offset of its own
                return DerivedOk(true);
            default: {  // the end of the diagram dragged, in or out
                const double to = End() * random.Between(0.8, 1.2);
                const double from = End();
                Drag(from, to, 300);
                return "drag the end from " + Number(from / Unit()) + " to " + Number(to / Unit());
            }
        }
    }

    // The Derived Clock Properties of a derived clock (one with an offset of its own when
    // withOffset) OK'd as they open: nothing may change.
    std::string DerivedOk(bool withOffset) {
        std::vector<Waveform*> derived;
        for (Waveform* w : Clocks())
            if (w->sourceClock[0] && (!withOffset || w->clockOffset != 0.0)) derived.push_back(w);
        if (derived.empty()) return "";
        Waveform* w = random.Pick(derived);
        const std::size_t before = dialogs.Pending();
        dialogs.Then([](Dialog& d) {
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        EditWaveformProperties(doc, w);
        EXPECT_EQ(dialogs.Pending(), before) << "the dialog did not open";
        unchanged = true;
        return "Derived Clock Properties of '" + std::string(w->name) + "' (factor " + Number(w->frequencyFactor) +
               ", offset " + Number(w->clockOffset / Unit()) + "): OK";
    }

    // Whether the row named name is a bus shown with its bit rows, or one of those bit rows.
    bool BusOrBits(const char* name) {
        SListNode* n = FindWaveformByName(name, doc.m_waveforms);
        if (!n || !IsWaveformKind(KindOf(n->item))) return false;
        const auto* w = static_cast<const Waveform*>(n->item);
        return w->bitRow || (w->kind == kKindBus && !BitRowsAbove(doc.m_waveforms, n).empty());
    }
    // The delays that end on a shown bus or a bit row, or start on a bit row; every delay when
    // none does.
    std::vector<Relationship*> DelaysOnBuses() {
        std::vector<Relationship*> all = Relationships(true), out;
        for (Relationship* r : all)
            if (BusOrBits(r->endRow) || BusOrBits(r->startRow)) out.push_back(r);
        return out.empty() ? all : out;
    }
    // A delay's next value: a range when it has a single one, a single one when it has a range
    // (either may be negative).
    std::string NextDelayValue(const Relationship* r) {
        double minimum = 0.0, maximum = 0.0;
        const bool range = r->valueExpr && doc.Parameters().EvaluateParameterValue(r->valueExpr, &minimum, &maximum) ==
                                               kEvalCouple;
        auto value = [&] { return std::round(random.Between(-0.01, 0.03) * End() / ValueUnit() * 100) / 100; };
        const double low = value();
        if (range) return Number(low);
        return Number(low) + "," + Number(low + std::round(random.Between(0, 0.01) * End() / ValueUnit() * 100) / 100);
    }
    std::string DelayValueOnBuses() {
        std::vector<Relationship*> delays = DelaysOnBuses();
        if (delays.empty()) return "";
        Relationship* r = random.Pick(delays);
        const std::string typed = NextDelayValue(r);
        const std::string name = r->name;
        TypeInDialog(delay_dlg::kValue, typed, [&] { EditRelationshipProperties(doc, r); });
        return "Delay Properties of '" + name + "' (to '" + r->endRow + "'): value " + typed;
    }
    // The parameter a delay's value names, typed another value in the parameters spreadsheet.
    std::string ParameterValueInSheet() {
        std::vector<Relationship*> delays;
        for (Relationship* r : DelaysOnBuses())
            if (r->valueExpr && FindParameterByName(r->valueExpr, doc.m_parameters)) delays.push_back(r);
        if (delays.empty()) return "";
        Relationship* r = random.Pick(delays);
        const std::string name = r->valueExpr, typed = NextDelayValue(r);
        CVarView sheet(doc);
        for (int row = 1; row < sheet.Grid().GetRowCount(); ++row) {
            if (sheet.Grid().Cell(row, param_grid::kVariable).text != name) continue;
            sheet.Grid().OnEndEditCell(row, param_grid::kExpression, typed);
            return "spreadsheet: parameter '" + name + "' of '" + std::string(r->name) + "' typed " + typed;
        }
        ADD_FAILURE() << "the spreadsheet shows no row of '" << name << "'";
        return "";
    }

    // The display unit switched as a click on the unit selector in the corner above the names
    // switches it. The one place the driver says what a switch is: should a switch become a step
    // of the history, or ask something, this is where the driver follows.
    void SwitchUnit(int unit) { ui->OnSelchangeTimeUnit(unit); }
    // The unit next above the shown one (below it for the largest).
    int NextUnit() const {
        const int unit = doc.m_diagramSettings.shownUnit;
        return unit >= kUnitS ? kUnitMs : unit + 1;
    }
    // After every step: the unit switched and back leaves the diagram as it was, byte for byte.
    // A switch is no step of the history: it runs on the driven document.
    std::string UnitSwitchedAndBack(const std::vector<char>& now) {
        const int unit = doc.m_diagramSettings.shownUnit;
        SwitchUnit(NextUnit());
        SwitchUnit(unit);
        const std::vector<char> again = WouldSave(doc, folder / "unit.vld");
        return again == now ? "" : "the unit switched and back changed the diagram: " + Explain(again, now);
    }
    // The unit switched one up or down, one to three clock, edge or delay edits made in it, and
    // the unit switched back. A switch is no step: every place in the history an edit reaches is
    // known by its save.
    std::string EditsInAnotherUnit() {
        const int unit = doc.m_diagramSettings.shownUnit;
        const int other = unit == kUnitPs ? kUnitNs : unit == kUnitS ? kUnitMs : unit + (random.Below(2) ? 1 : -1);
        static const char* const kUnitNames[] = {"ps", "ns", "us", "ms", "s"};
        auto known = [&](std::int32_t sequence, const std::string& what) {
            const std::int32_t at = doc.History().CurrentSequence();
            if (at == sequence) return;
            states[at] = WouldSave(doc, folder / "between.vld");
            actions[at] = what;
        };
        std::string text = std::string("unit to ") + kUnitNames[other];
        std::int32_t sequence = doc.History().CurrentSequence();
        SwitchUnit(other);
        known(sequence, text);
        const int edits = 1 + random.Below(3);
        for (int k = 0; k < edits; ++k) {
            static const int kKinds[] = {5, 6, 7, 8, 18, 19};
            sequence = doc.History().CurrentSequence();
            const std::string edit = EditOfKind(kKinds[random.Below(6)]);
            if (edit.empty()) continue;
            text += "; " + edit;
            known(sequence, edit);
        }
        SwitchUnit(unit);
        switchedBack = true;
        return text + "; unit back to " + kUnitNames[unit];
    }

    // Search & Replace of a row's whole name: another name, or the name less its last character.
    std::string SearchAndReplace() {
        std::vector<Waveform*> rows = Rows(false);
        if (rows.empty()) return "";
        const std::string name = random.Pick(rows)->name;
        const std::string replacement =
            name.size() > 1 && random.Below(2) ? name.substr(0, name.size() - 1) : name + "_R";
        dialogs.Then([name, replacement](Dialog& d) {
            d.Type(kSearchText, name);
            d.Type(kReplaceText, replacement);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        SearchReplaceWaveformName(doc);
        return "Search & Replace '" + name + "' with '" + replacement + "'";
    }

    // Delete State of a state whose start or end two or more relationships stand on.
    std::string DeleteStateBesideRelationships() {
        std::vector<std::pair<Waveform*, std::int32_t>> candidates;
        std::vector<Relationship*> all = Relationships(false);
        for (Waveform* w : Rows(true)) {
            for (const auto& ends : Ends(w)) {
                const std::int32_t record = ends.first;  // a plain name: lambdas cannot take a binding
                int beside = 0;
                for (const Relationship* r : all) {
                    auto at = [&](const char* row, std::int32_t edge) {
                        return NamesEqual(row, w->name) && (edge == record - 1 || edge == record + 1);
                    };
                    if (at(r->startRow, r->startEdge) || at(r->endRow, r->endEdge)) ++beside;
                }
                if (beside >= 2) candidates.push_back({w, record});
            }
        }
        if (candidates.empty()) return "";
        const auto [w, record] = random.Pick(candidates);
        const std::string text = "Delete State " + std::to_string(record) + " of '" + std::string(w->name) +
                                 "' beside two or more relationships";
        doc.Edits().DeleteState(w, record);
        return text;
    }

    // A delay from an edge of a row to one of another, to its last edge when toLast; its value a
    // number or a range, either side of zero.
    std::string AddDelay(bool toLast) {
        std::vector<Waveform*> rows = Rows(false);
        if (rows.size() < 2) return "";
        Waveform* from = random.Pick(rows);
        Waveform* to = random.Pick(rows);
        auto fromEnds = Ends(from), toEnds = Ends(to);
        if (from == to || fromEnds.empty() || toEnds.empty() || to->kind == kKindClock) return "";
        // The relationship tools take no end on a bus's bit row.
        if (from->bitRow || to->bitRow) return "";
        // The row's last edge is the last one inside the diagram.
        const std::int32_t toEdge = (toLast ? toEnds.back() : random.Pick(toEnds)).first + 1;
        auto value = [&] { return std::round(random.Between(-0.01, 0.03) * End() / Unit()); };
        std::string text = Number(value());
        if (random.Below(3) == 0) {
            const double low = value();
            text = Number(low) + "," + Number(low + std::round(random.Between(0, 0.01) * End() / Unit()));
        }
        Relationship* r =
            NewDelay(doc.m_relationships, from->name, random.Pick(fromEnds).first + 1, to->name, toEdge, text);
        const std::string what = "Add Delay '" + std::string(r->name) + "' from '" + from->name + "' " +
                                 std::to_string(r->startEdge) + " to '" + to->name + "' " +
                                 std::to_string(r->endEdge) + " of " + text;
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
        parameter->maximum = status == kEvalCouple ? maximum : 0.0;
        SetHeapText(&r->valueExpr, parameter->name);
        doc.Edits().InsertRelationship(r, parameter);
        return what;
    }

    // The rows an annotation is tied to, and those each annotation stands right under.
    std::vector<Waveform*> RowsBesideAnnotations() {
        std::vector<Waveform*> out;
        for (const Annotation* a : SItems<const Annotation>(doc.m_annotations)) {
            Waveform* over = nullptr;
            for (Waveform* w : Rows(false)) {
                if (a->attachMode != 0 && NamesEqual(a->rowName, w->name)) out.push_back(w);
                if (view->Caches().Depths().Of(w) <= a->y) over = w;
            }
            if (over) out.push_back(over);
        }
        return out;
    }
    // Delete Signal, or the row selected and Edit/Cut.
    std::string DeleteOrCut(std::vector<Waveform*> rows) {
        if (rows.empty()) return "";
        Waveform* w = random.Pick(rows);
        if (random.Below(2)) {
            const std::string text = "Delete Signal '" + std::string(w->name) + "'";
            doc.Edits().DeleteWaveform(w->name);
            return text;
        }
        const std::string text = "Cut '" + std::string(w->name) + "'";
        view->Selection().SelectSingleWaveform(w);
        ui->OnCommand(view_cmd::kEditCutWaveform);
        view->Selection().ClearSelection();
        view->Selection().ClearSelectedWaveforms();
        return text;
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
    std::map<std::int32_t, std::string> actions;       // the edit that led to each history place
    std::map<std::string, design_fields::Fields> bitRows;  // each bit row's own fields, as last seen
    bool unchanged = false;                            // the step must leave the diagram as it was
    bool switchedBack = false;  // the step's unit switches may cancel what its edits did
    std::string atStart;                               // what was not whole as opened
};

// Bit rows of heights of their own, which no step but their removal may change.
void GiveBitRowsHeights(CTimingDoc& doc) {
    int k = 0;
    for (void* item : SItems<void>(doc.m_waveforms))
        if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->bitRow)
            static_cast<Waveform*>(item)->height = GetDefaultWaveformHeight() + 40 * (1 + k++ % 3);
}

// Times between whole units, a bus shown with its bit rows, and a clock derived from another.
void BuildShownBits(CTimingDoc& doc) {
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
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
    GiveBitRowsHeights(doc);
    doc.m_relationships = ListCreate();
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "A", 1, "B", 1, "20.25"));
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "CLK", 3, "A", 3, "2.5"));
    doc.Timing().RegenerateClockEdges();
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });  // the delays hold, as the tool leaves them
    // A note tied to an edge of B, and one standing free under A.
    auto bottom = [&](const char* name) {
        double depth = 0;
        for (const Waveform* w : SItems<const Waveform>(doc.m_waveforms)) {
            depth += w->height;
            if (NamesEqual(w->name, name)) break;
        }
        return depth;
    };
    doc.m_annotations = ListCreate();
    Annotation* tied = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    tied->x = 35 * kNs;
    tied->y = bottom("B") + 100;
    tied->attachMode = 1;
    CopyName(tied->rowName, "B");
    tied->edgeIndex = 1;
    tied->text = CopyHeapText("tied to B");
    ListAppend(doc.m_annotations, tied);
    Annotation* free = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    free->x = 120 * kNs;
    free->y = bottom("A") + 50;
    free->text = CopyHeapText("free under A");
    ListAppend(doc.m_annotations, free);
}

// The shown bits' diagram with delays from a bit row (which only a file gives: the Delay tool
// takes no end on one), a delay with a range to the shown bus, two relationships on one edge of a
// bit row, and a derived clock with an offset of its own.
void BuildBitRowDelays(CTimingDoc& doc) {
    BuildShownBits(doc);
    static_cast<Waveform*>(FindWaveformByName("CLK2", doc.m_waveforms)->item)->clockOffset = 2 * kNs;
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "D_0", 1, "A", 5, "41.5"));
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "D_0", 1, "B", 3, "87.5"));
    ListAppend(doc.m_relationships, NewDelay(doc.m_relationships, "A", 1, "D", 3, "20,23"));
    doc.Timing().RegenerateClockEdges();
    WriteEdgesByHand([&] {
        doc.Delays().PropagateAllDelays();
        Waveform* bus = static_cast<Waveform*>(FindWaveformByName("D", doc.m_waveforms)->item);
        doc.Buses().UpdateBusRows(bus);  // the bits follow their bus as it settled
        GiveBitRowsHeights(doc);
    });
}

// A file's diagram with the bits of each of its buses of up to eight bits shown.
void ShowBusBits(CTimingDoc& doc) {
    WriteEdgesByHand([&] {
        for (void* item : SItems<void>(doc.m_waveforms)) {
            if (KindOf(item) != kKindBus) continue;
            auto* bus = static_cast<Waveform*>(item);
            if (bus->bitRow || !IsBusBitRangeValid(bus) || bus->msb - bus->lsb >= 8) continue;
            bus->condensed = 0;
            doc.Buses().UpdateBusRows(bus);
        }
        GiveBitRowsHeights(doc);
    });
}

struct DiagramCase {
    const char* name;
    fs::path file;                                // or, when build is set, the name it is saved under
    std::function<void(CTimingDoc&)> build = {};
    std::function<void(CTimingDoc&)> change = {};  // made to the file's diagram before the runs
};
void PrintTo(const DiagramCase& c, std::ostream* os) { *os << c.name; }

const fs::path kData = VELMORA_TEST_DATA;
const fs::path kExamples = kData / ".." / ".." / "resources" / "examples";

class RandomEdits : public ::testing::TestWithParam<DiagramCase> {};

TEST_P(RandomEdits, UndoRedoAndSaveKeepTheFileAndItsMarkTrue) {
    const int seeds = EnvNumber("VELMORA_RANDOM_EDITS_SEEDS", 3);
    const int steps = EnvNumber("VELMORA_RANDOM_EDITS_STEPS", 50);
    const int first = EnvNumber("VELMORA_RANDOM_EDITS_FIRST_SEED", 5001);
    fs::path file = GetParam().file;
    const fs::path built = UniqueTempPath("random-edits-built");
    if (GetParam().build || GetParam().change) {
        fs::create_directories(built);
        CTimingDoc doc;
        if (GetParam().build) {
            GetParam().build(doc);
        } else {
            ASSERT_TRUE(doc.Files().LoadDesign(file.string()));
            GetParam().change(doc);
        }
        file = built / file.filename();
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
                         ::testing::Values(DiagramCase{"bus_write", kExamples / "bus_write.vld", {}, ShowBusBits},
                                           DiagramCase{"events_and_drawings", kExamples / "events_and_drawings.vld"},
                                           DiagramCase{"sram_read", kData / "sram_read.vld", {}, ShowBusBits},
                                           DiagramCase{"rgmii_tx", kData / "rgmii_tx.vld", {}, ShowBusBits},
                                           DiagramCase{"shown_bits", "shown_bits.vld", BuildShownBits},
                                           DiagramCase{"bit_row_delays", "bit_row_delays.vld", BuildBitRowDelays}),
                         [](const ::testing::TestParamInfo<DiagramCase>& info) { return std::string(info.param.name); });

}  // namespace
