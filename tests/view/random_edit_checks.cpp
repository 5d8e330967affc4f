// The checks a random edit run makes after every step (see random_edit_run.h).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "dialogs/param_sheet.h"
#include "document/action_history.h"
#include "document/bus_rows.h"
#include "document/delay_propagation.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "document/model/parameter_marks.h"
#include "random_edit_run.h"
#include "tests/document/hand_written_edges.h"
#include "view/lanes.h"

namespace random_edits {
namespace {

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

// The row's records (" edge ..." fields) or its own fields, by name.
design_fields::Fields RowFields(const Waveform& w, bool records) {
    design_fields::Fields all, out;
    design_fields::AddRow(all, "", w);
    for (auto& [field, value] : all)
        if ((field.rfind(" edge ", 0) == 0 || field == ".edges") == records) out[field] = value;
    return out;
}

const Waveform* RowNamed(const CTimingDoc& doc, const char* name) {
    const SListNode* n = name && name[0] ? FindWaveformByName(name, doc.m_waveforms) : nullptr;
    return n ? static_cast<const Waveform*>(n->item) : nullptr;
}

// Whether transition (an odd index: the one after record index - 1; -1 the row's start) of the
// row is one it has: the record before it is there, and the records either side of it are not
// one state merged (two equal levels; a bus's valid values differ by their values).
bool HasTransition(const Waveform* w, std::int32_t transition) {
    if (transition == -1) return true;
    if (transition < -1 || transition % 2 == 0) return false;
    const Edge* before = FindEdgeByIndex(w, transition - 1);
    if (!before) return false;
    const Edge* after = FindEdgeByIndex(w, transition + 1);
    return !after || after->state != before->state || before->state == kStateValid || before->state == kStateInvalid;
}

}  // namespace

std::vector<std::string> DanglingReferences(const CTimingDoc& doc) {
    std::vector<std::string> out;
    // A row named by a reference: "" when it is there.
    auto row = [&](const std::string& who, const char* field, const char* name) -> std::string {
        if (!name || !name[0]) return who + " names no row in its " + field;
        return RowNamed(doc, name) ? "" : who + "'s " + field + " names row '" + name + "', which is not there";
    };
    // A lane of its own may be under any row of the list, a ruler's or a separator's too.
    auto host = [&](const std::string& who, const char* name) -> std::string {
        if (!name || !name[0]) return "";  // a lane below every row
        for (const void* item : SItems<const void>(doc.m_waveforms))
            if (NamesEqual(GetObjectNamePtr(item), name)) return "";
        return who + "'s lane is under row '" + std::string(name) + "', which is not there";
    };
    auto edge = [&](const std::string& who, const char* field, const char* name, std::int32_t transition) -> std::string {
        if (std::string missing = row(who, field, name); !missing.empty()) return missing;
        return HasTransition(RowNamed(doc, name), transition)
                   ? ""
                   : who + "'s " + field + " names transition " + std::to_string(transition) + " of '" + name +
                         "', which the row does not have";
    };
    auto add = [&](std::string failure) {
        if (!failure.empty()) out.push_back(std::move(failure));
    };
    for (const Relationship* r : SItems<const Relationship>(doc.m_relationships)) {
        const std::string who = "relationship '" + std::string(r->name) + "'";
        add(edge(who, "start", r->startRow, r->startEdge));
        add(edge(who, "end", r->endRow, r->endEdge));
        // The host row places an arrow kept in a lane of its own.
        if (r->fixedLane != kAutomaticLane) add(host(who, r->hostRow));
    }
    for (const SampleEvent* e : SItems<const SampleEvent>(doc.m_sampleEvents)) {
        const std::string who = "sample event '" + std::string(e->name) + "'";
        add(edge(who, "trigger", e->triggerRow, e->edge));
        add(row(who, "second row", e->secondRow));
        if (e->fixedLane != kAutomaticLane) add(host(who, e->hostRow));
    }
    for (const FlagEvent* f : SItems<const FlagEvent>(doc.m_flagEvents)) {
        const std::string who = "flag '" + std::string(f->name) + "'";
        add(row(who, "trigger", f->triggerRow));
        add(row(who, "host row", f->hostRow));
    }
    for (const Annotation* a : SItems<const Annotation>(doc.m_annotations)) {
        if (a->attachMode == 0) continue;
        const std::string who = "annotation '" + std::string(a->text ? a->text : "") + "'";
        add(a->edgeIndex == kAnyEdge || a->snapTarget != 0 ? row(who, "anchor", a->rowName)
                                                         : edge(who, "anchor", a->rowName, a->edgeIndex));
    }
    // Rulers and grid lines may also name the first and the last row.
    auto named = [&](const char* name) { return !name[0] || NamesEqual(name, "First") || NamesEqual(name, "Last") || RowNamed(doc, name); };
    std::set<std::string> separators;
    for (const void* item : SItems<const void>(doc.m_waveforms)) {
        if (KindOf(item) == kKindSeparator) {
            // Rows are found by name: a second separator of a name is one no edit can reach.
            const auto* s = static_cast<const WaveformSeparator*>(item);
            if (!separators.insert(FoldedName(s->name)).second) add("two separators are named '" + std::string(s->name) + "'");
        } else if (KindOf(item) == kKindCustomRuler) {
            const auto* r = static_cast<const CustomRuler*>(item);
            const std::string who = "custom ruler '" + std::string(r->name) + "'";
            // A ruler's lines may start at the ruler itself.
            if (!named(r->startWaveform) && !NamesEqual(r->startWaveform, "Ruler"))
                add(who + " names row '" + r->startWaveform + "', which is not there");
            if (!named(r->endWaveform)) add(who + " names row '" + r->endWaveform + "', which is not there");
        } else if (KindOf(item) == kKindClock) {
            const auto* w = static_cast<const Waveform*>(item);
            const std::string who = "clock '" + std::string(w->name) + "'";
            if (w->sourceClock[0] && !RowNamed(doc, w->sourceClock))
                add(who + " is derived from '" + w->sourceClock + "', which is not there");
            for (const char* name : {w->gridStartWaveform, w->gridEndWaveform})
                if (!named(name)) add(who + "'s grid names row '" + name + "', which is not there");
        }
    }
    const char* marked = doc.m_diagramSettings.markedWaveform;
    if (marked[0] && !RowNamed(doc, marked)) add("the snap reference names row '" + std::string(marked) + "', which is not there");
    return out;
}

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

std::string SheetDifference(CTimingDoc& shown, CTimingDoc& reopened) {
    CVarView a(shown), b(reopened);
    const int rows = std::max(a.Grid().GetRowCount(), b.Grid().GetRowCount());
    for (int row = 1; row < rows; ++row) {
        for (int column : {param_grid::kFlag, param_grid::kVariable, param_grid::kExpression, param_grid::kValue,
                           param_grid::kUnit, param_grid::kDescription}) {
            static const ParamCell kNone{"(no row)"};
            const ParamCell& x = row < a.Grid().GetRowCount() ? a.Grid().Cell(row, column) : kNone;
            const ParamCell& y = row < b.Grid().GetRowCount() ? b.Grid().Cell(row, column) : kNone;
            // Until the spreadsheet keeps a refused value out of the diagram, the file holds the
            // value and loses its mark.
            if (!kRefusedValuesMended && a.Grid().Cell(row, param_grid::kFlag).text == "!" &&
                (column == param_grid::kFlag || x.text == y.text))
                continue;
            if (x.text != y.text || x.red != y.red)
                return "the spreadsheet's row " + std::to_string(row) + " column " + std::to_string(column) + " shows '" +
                       x.text + "'" + (x.red ? " (red)" : "") + ", reopened '" + y.text + "'" + (y.red ? " (red)" : "");
        }
    }
    return "";
}

// The first reference that names what is not there, and that no fault being mended elsewhere
// explains: those are said once and then borne (an undo and redo may bring them back).
std::string EditRun::NewDanglingReference() {
    // Bit rows and shown buses, whose names references to them keep after a rename and its undo.
    for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
        if (!IsWaveformKind(KindOf(n->item))) continue;
        const auto* w = static_cast<const Waveform*>(n->item);
        if (w->bitRow || (w->kind == kKindBus && !BitRowsAbove(doc.m_waveforms, n).empty()))
            formerBitRows.insert(FoldedName(w->name));
    }
    for (const std::string& problem : DanglingReferences(doc)) {
        if (borne.count(problem)) continue;
        const std::string step = log.empty() ? "" : log.back();
        std::string fault;
        // The rows named in the problem, between quotes (any text between two quotes is tried).
        bool bitRow = false;
        std::size_t from = 0;
        for (std::size_t at = problem.find('\''); at != std::string::npos; at = problem.find('\'', from)) {
            bitRow = bitRow || formerBitRows.count(FoldedName(problem.substr(from, at - from)));
            from = at + 1;
        }
        if (!kDeleteStateMended && (step.find("select state") != std::string::npos || step.find("Delete State") != std::string::npos))
            fault = "delete-state: Delete State keeps what names a transition it took away";
        else if (!kBusReferencesMended && bitRow)
            fault = "bus-refs: a reference to a bit row or shown bus by a name it no longer has";
        if (fault.empty()) return problem;
        borne.insert(problem);
        knownFaults.push_back(fault + " (after step " + std::to_string(log.size()) + ": " + problem + ")");
    }
    return "";
}

// Where two saved diagrams part, field by field (as far as the first few fields).
design_fields::Fields EditRun::FieldsOf(const std::vector<char>& bytes, const char* name) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (const char* keep = std::getenv("VELMORA_RANDOM_EDITS_KEEP"))  // both files, for a closer look
        fs::copy_file(path, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    CTimingDoc read;
    EXPECT_TRUE(read.Files().LoadDesign(path.string()));
    return design_fields::AllFields(read);
}

std::string EditRun::Explain(const std::vector<char>& now, const std::vector<char>& expected) {
    std::string named = design_fields::Differences(FieldsOf(expected, "expected.vld"), FieldsOf(now, "now.vld"));
    if (named.empty() && now != expected) {
        // No field the reading gives tells them apart: the bytes where they part, for a closer look.
        std::size_t at = 0;
        while (at < now.size() && at < expected.size() && now[at] == expected[at]) ++at;
        auto bytes = [&](const std::vector<char>& file) {
            std::string text;
            for (std::size_t k = at - std::min<std::size_t>(at, 16); k < std::min(file.size(), at + 32); ++k)
                text += std::isprint(static_cast<unsigned char>(file[k])) ? file[k] : '.';
            return text;
        };
        named = "(no stored field named) bytes there: '" + bytes(expected) + "' -> '" + bytes(now) + "'\n";
    }
    std::string out = viewtest::Difference(now, expected) + "; fields expected -> now:\n" + named;
    return out.size() > 2000 ? out.substr(0, 2000) + "..." : out;
}

std::string EditRun::OnlyMarked(const std::vector<char>& now, std::int32_t sequence, const std::string& parameter) {
    const DListNode* current = doc.History().CurrentNode();
    const DListNode* before = current ? current->prev : nullptr;
    if ((before ? static_cast<const EditAction*>(before->item)->sequence : 0) != sequence)
        return "recorded more than the one step of the spreadsheet";
    const DListNode* n = FindParameterByName(parameter.c_str(), doc.m_parameters);
    if (!n || !ParameterExpressionRefused(*static_cast<const Parameter*>(n->item)))
        return "recorded a step, and the parameter '" + parameter + "' is not marked refused";
    const auto known = states.find(sequence);
    if (known == states.end()) return "";
    // Only the parameter's text and its mark may differ: the reason, kept in its unit, and which
    // mark it is ("?" for no value, "!" for a value refused, told apart by valueValid).
    const design_fields::Fields was = FieldsOf(known->second, "expected.vld"), is = FieldsOf(now, "now.vld");
    auto mayDiffer = [&](const std::string& field) {
        const std::size_t dot = field.rfind('.');
        if (field.rfind("parameter ", 0) != 0 || dot == std::string::npos) return false;
        const std::string name = field.substr(0, dot) + ".name", rest = field.substr(dot);
        const auto a = was.find(name), b = is.find(name);
        return (rest == ".expression" || rest == ".unit" || rest == ".valueValid") && a != was.end() && b != is.end() &&
               NamesEqual(a->second.c_str(), parameter.c_str()) && NamesEqual(b->second.c_str(), parameter.c_str());
    };
    for (const design_fields::Fields* side : {&was, &is})
        for (const auto& [field, value] : *side) {
            const design_fields::Fields& other = side == &was ? is : was;
            const auto there = other.find(field);
            if ((there == other.end() || there->second != value) && !mayDiffer(field))
                return "recorded a step that changes more than the text and mark of '" + parameter + "': " +
                       Explain(now, known->second);
        }
    return "";
}

// The diagram agrees with itself, asked of a document read from its save through the program's
// own reading, bit rows and propagation: the save read back saves the same bytes (save, reopen and
// save), shows the same parameters in the spreadsheet, names only rows and transitions it has,
// building every shown bus's bit rows from its records changes none, and propagating every delay
// again moves no edge and no band.
std::string EditRun::Whole(const fs::path& saved, const std::vector<char>& now) {
    CTimingDoc copy;
    if (!copy.Files().LoadDesign(saved.string())) return "the save cannot be read back";
    // Opening a file fits the diagram into the window: the zoom is the one setting a load does
    // not take from the file.
    copy.m_diagramSettings.zoom = doc.m_diagramSettings.zoom;
    const std::vector<char> again = viewtest::WouldSave(copy, folder / "again.vld");
    if (again != now) return "the save read back is another diagram: " + Explain(again, now);
    if (std::string dangling = NewDanglingReference(); !dangling.empty()) return dangling;
    copy.m_numberFormat = doc.m_numberFormat;  // the program's setting, not the file's
    if (std::string differs = SheetDifference(doc, copy); !differs.empty()) return differs + " (after save and reopen)";
    if (!kRefusedValuesMended && !refusedValueSeen) {
        CVarView sheet(doc);
        for (int row = 1; row < sheet.Grid().GetRowCount() && !refusedValueSeen; ++row)
            if (sheet.Grid().Cell(row, param_grid::kFlag).text == "!") {
                refusedValueSeen = true;
                knownFaults.push_back("delete-state: the spreadsheet's refused value '" +
                                      sheet.Grid().Cell(row, param_grid::kExpression).text +
                                      "' is held in the diagram and reaches the file (after step " + std::to_string(log.size()) + ")");
            }
    }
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
        if (i >= before.size() || i >= after.size()) return "propagating the delays again changed the number of edges" + moved;
        const EdgeAt& a = before[i];
        const EdgeAt& b = after[i];
        if (a.row != b.row || a.index != b.index || std::fabs(a.time - b.time) > kSameTime ||
            std::fabs(a.early - b.early) > kSameTime || std::fabs(a.late - b.late) > kSameTime)
            return "propagating the delays again moved edge " + std::to_string(a.index) + " of '" + a.row + "' from " +
                   Number(a.time / Unit()) + " [" + Number(a.early / Unit()) + ", " + Number(a.late / Unit()) + "] to " +
                   Number(b.time / Unit()) + " [" + Number(b.early / Unit()) + ", " + Number(b.late / Unit()) + "]" + moved;
    }
    return "";
}

// The view's lanes, kept through local changes, are those a layout made afresh gives: the arrows a
// save stores stand where their ends do.
std::string EditRun::LanesAsLaidOutAfresh() {
    const view::LaneLayout* lanes = view->Caches().CurrentLanes();
    if (!lanes) return "";
    const view::LaneLayout fresh = view::BuildLaneLayout(source, view->Transform().HiddenShown());
    if (fresh.entries.size() != lanes->entries.size())
        return "the view keeps " + std::to_string(lanes->entries.size()) + " lane entries, laid out afresh " +
               std::to_string(fresh.entries.size());
    auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    for (const view::LaneEntry& e : fresh.entries) {
        const std::string name = KindOf(e.object) == kKindRelationship
                                     ? "relationship '" + std::string(static_cast<const Relationship*>(e.object)->name) + "'"
                                     : "sample event '" + std::string(static_cast<const SampleEvent*>(e.object)->name) + "'";
        const view::LaneEntry* kept = view->Caches().CurrentEntryOf(e.object);
        if (!kept) return "the view's lanes lack " + name;
        if (kept->row != e.row || kept->lane != e.lane || !same(kept->t1, e.t1) || !same(kept->t2, e.t2))
            return "the view keeps " + name + " on row " + std::to_string(kept->row) + " lane " + std::to_string(kept->lane) +
                   " from " + Number(kept->t1 / Unit()) + " to " + Number(kept->t2 / Unit()) + ", laid out afresh on row " +
                   std::to_string(e.row) + " lane " + std::to_string(e.lane) + " from " + Number(e.t1 / Unit()) + " to " +
                   Number(e.t2 / Unit());
    }
    return "";
}

// The fields of each bit row's own (not its records, nor what its bus gives it), by name.
std::map<std::string, design_fields::Fields> EditRun::BitRowFields() {
    std::map<std::string, design_fields::Fields> out;
    for (Waveform* w : Rows(false)) {
        if (!w->bitRow) continue;
        design_fields::Fields fields = RowFields(*w, false);
        for (const char* given : {".bitCount", ".msb", ".lsb", ".bitIndex", ".name"}) fields.erase(given);
        out[w->name] = std::move(fields);
    }
    return out;
}
void EditRun::KeepBitRowFields() {
    for (auto& [name, fields] : BitRowFields()) bitRows[name] = fields;
}
// A bit row whose own fields a step changed; none do but an edit of that very row.
std::string EditRun::BitRowFieldChanged() {
    const std::string step = (log.empty() ? "" : log.back()) + stepAction;
    for (auto& [name, fields] : BitRowFields()) {
        const auto known = bitRows.find(name);
        if (known == bitRows.end() || step.find("'" + name + "'") != std::string::npos) continue;
        for (auto& [field, value] : fields)
            if (known->second[field] != value)
                return "bit row '" + name + "'" + field + " went from " + known->second[field] + " to " + value;
    }
    return "";
}

namespace {
// Whether two texts are the same list of numbers ("-115.00" and "-115").
bool SameNumbers(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string u, v;
    bool any = false;
    while (true) {
        const bool more = static_cast<bool>(std::getline(x, u, ','));
        if (more != static_cast<bool>(std::getline(y, v, ','))) return false;
        if (!more) return any;
        char *endU = nullptr, *endV = nullptr;
        const double p = std::strtod(u.c_str(), &endU), q = std::strtod(v.c_str(), &endV);
        if (u.empty() || v.empty() || *endU || *endV || std::fabs(p - q) > 1e-9 * std::max(1.0, std::fabs(p))) return false;
        any = true;
    }
}
}  // namespace

// The driven diagram's unit switched (as the selector above the names switches it) records no
// step, leaves the "*" as it was and the values read in their unit; switched back, the save gives
// the same bytes as before.
std::string EditRun::UnitSwitchRewritesNothing(const std::vector<char>& now) {
    const std::int32_t sequence = Sequence();
    const bool starred = viewtest::Starred(doc);
    const double valueUnit = ValueUnit();
    const int unit = doc.m_diagramSettings.shownUnit;
    const int to = random.OneIn(2) ? NextUnit() : (unit + 2) % (kUnitS + 1);
    SwitchUnit(to);
    log.back() += "; shown unit switched to " + std::to_string(to) + " and back";
    if (Sequence() != sequence) return "the unit switch recorded a step";
    if (viewtest::Starred(doc) != starred) return "the unit switch changed the \"*\"";
    if (ValueUnit() != valueUnit) return "the unit switch changed the unit values read in";
    SwitchUnit(unit);
    const std::vector<char> back = viewtest::WouldSave(doc, folder / "unit.vld");
    return back == now ? "" : "the unit switched and back changed the file: " + Explain(back, now);
}

}  // namespace random_edits
