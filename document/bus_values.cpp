// Bus values in a radix and the two derivations between an expanded bus and its bit rows.
#include "document/bus_values.h"

#include "document/bus_rows.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/edit_changes.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/label_texts.h"
#include "document/model/edge_uncertainty.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "platform/number_format.h"

namespace {

// Whole values beyond this are not written; doubles lose whole-number precision past 2^53.
constexpr double kLargestWholeValue = 9007199254740992.0;

std::string Digits(unsigned long long v, int base) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (v == 0) return "0";
    std::string s;
    while (v) {
        s.insert(s.begin(), kDigits[v % static_cast<unsigned>(base)]);
        v /= static_cast<unsigned>(base);
    }
    return s;
}

std::int32_t StateOfBit(char c) {
    switch (c) {
        case '0': return kStateLow;
        case '1': return kStateHigh;
        case 'Z': return kStateHighZ;
        default: return kStateInvalid;
    }
}

char BitOfState(std::int32_t state) {
    switch (state) {
        case kStateHigh: return '1';
        case kStateLow: return '0';
        case kStateHighZ: return 'Z';
        default: return 'X';
    }
}

Edge* EdgeOf(const SListNode* n) { return n ? static_cast<Edge*>(n->item) : nullptr; }

// Whether a bit row's record holds what the bus's record gives it, its state aside.
bool SameButState(const Edge* mine, const Edge* bus) {
    Edge alike = *mine;  // shares the texts, only read
    alike.state = bus->state;
    return StoredAlike(&alike, bus);
}

// A text of decimal digits alone (at most 15, so exact as a double) evaluates to itself; reading
// it here spares a bus of many records one evaluation per record.
bool PlainWholeNumber(const std::string& text, double* value) {
    if (text.empty() || text.size() > 15) return false;
    double v = 0.0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10.0 + (c - '0');
    }
    *value = v;
    return true;
}

// Walks one row's records with times that only grow, giving what FindEdgeCoveringTime gives.
// The uncertainties are those of the transition into the record, its row's default where the
// record has none of its own.
struct RowCursor {
    const Waveform* row = nullptr;
    SListNode* node = nullptr;
    double start = 0.0;
    const Edge* before = nullptr;  // the record before node

    Edge* Cover(double t, double s, double* mn, double* mx) {
        while (node && !(start + EdgeOf(node)->duration > t - kBusEdgeMerge)) {
            start += EdgeOf(node)->duration;
            before = EdgeOf(node);
            node = node->next;
        }
        Edge* e = EdgeOf(node);
        *mn = 0.0;
        *mx = 0.0;
        if (e && std::fabs(start - s) < kBusEdgeMerge) {
            const bool rising = GetTransitionKind(row, before, e) == kTransitionRising;
            *mn = EdgeUncertaintyInTime(row, e, rising, false);
            *mx = EdgeUncertaintyInTime(row, e, rising, true);
        }
        return e;
    }
};

}  // namespace

bool IsBusBitRangeValid(const Waveform* bus) {
    return bus->bitCount >= 1 && bus->bitCount <= kMaxBusBits && bus->lsb >= 0 && bus->lsb <= bus->msb &&
           bus->msb < bus->bitCount;
}

std::string ExtractBits(const std::string& text, int width, int lo, int hi) {
    std::string rest = text.empty() ? std::string() : text.substr(1);
    if (static_cast<int>(rest.size()) < width) rest.insert(0, static_cast<size_t>(width - static_cast<int>(rest.size())), '0');
    int from = width - hi - 1;
    if (from < 0) from = 0;
    if (from > static_cast<int>(rest.size())) from = static_cast<int>(rest.size());
    std::string out = rest.substr(static_cast<size_t>(from));
    if (lo > 0) out.resize(lo >= static_cast<int>(out.size()) ? 0 : out.size() - static_cast<size_t>(lo));
    return out;
}

Edge* FindEdgeCoveringTime(const Waveform* w, double t, double s, double* minOut, double* maxOut) {
    RowCursor c{w, SFirst(w ? w->edges : nullptr)};
    double mn, mx;
    Edge* e = c.Cover(t, s, &mn, &mx);
    if (minOut) *minOut = mn;
    if (maxOut) *maxOut = mx;
    return e;
}

void InsertEdgeTime(std::set<double>& times, double t) {
    auto it = times.lower_bound(t - kBusEdgeMerge);
    if (it != times.end() && *it <= t + kBusEdgeMerge) return;
    times.insert(t);
}

std::string BusBaseName(const char* busName) {
    std::string base(busName ? busName : "");
    size_t bracket = base.find('[');
    if (bracket != std::string::npos) base.resize(bracket);
    return base;
}

std::string BitRowName(const char* busName, int bit) { return BusBaseName(busName) + "_" + std::to_string(bit); }

bool ShowsBitRow(const Waveform* bus, int bit) {
    return bus->kind == kKindBus && !bus->bitRow && !bus->condensed && IsBusBitRangeValid(bus) && bit >= bus->lsb &&
           bit <= bus->msb;
}

int FormatValueInRadix(const DiagramContent& diagram, std::string& text, double* value, int radix, int bitWidth) {
    if (value) *value = 0.0;
    if (radix >= kRadixAscii) return 1;
    double v = 0.0, second = 0.0;
    int status = PlainWholeNumber(text, &v) ? kEvalSingle
                                            : EvaluateExpression(diagram.m_parameters, text.c_str(), &v, &second, bitWidth);
    if (value) *value = v;
    if (status != kEvalSingle || !std::isfinite(v) || std::fabs(v) > kLargestWholeValue) {
        text = kBusValueError;
        return status == kEvalSingle ? kEvalError : status;
    }
    // Whole values are kept in 64 bits, so a 32-bit bus value above 2^31 is written as it is.
    long long n = static_cast<long long>(RoundHalfAway(v));
    if (radix == kRadixDec) {
        text = FormatInt(n);
        return kEvalSingle;
    }
    unsigned long long mag = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = Digits(mag, radix == kRadixHex ? 16 : 2);
    if (bitWidth != -1) {
        size_t want = static_cast<size_t>(radix == kRadixHex ? bitWidth / 4 : bitWidth);
        if (digits.size() < want) digits.insert(0, want - digits.size(), '0');
    }
    text = (n < 0 ? "-" : "") + std::string(radix == kRadixHex ? "X#" : "B#") + digits;
    return kEvalSingle;
}

namespace {
std::string ValueTextOf(const Edge* e) {
    return e->ValueExpr() && e->ValueExpr()[0] ? e->ValueExpr() : (e->ShownLabel() ? e->ShownLabel() : "");
}
}  // namespace

std::string GetEdgeBitSlice(const DiagramContent& diagram, const Edge* e, int width, int lo, int hi) {
    const size_t n = hi >= lo ? static_cast<size_t>(hi - lo + 1) : 0;
    if (!e) return std::string(n, 'X');
    switch (e->state) {
        case kStateInvalid:
            if (e->Text() && e->Text()[0] == 'B') return std::string(e->Text() + 1);
            return std::string(n, 'X');
        case kStateLow: return std::string(n, '0');
        case kStateHigh: return std::string(n, '1');
        case kStateHighZ: return std::string(n, 'Z');
        default: break;
    }
    // The record's value: its value expression, else its label as last worked out. A valid state
    // given no value has bits no one knows.
    std::string text = ValueTextOf(e);
    if (text.empty()) return std::string(n, 'X');
    double v = 0.0;
    if (FormatValueInRadix(diagram, text, &v, kRadixBin, width) != kEvalSingle || width < 1) return kBusValueError;
    long long value = static_cast<long long>(RoundHalfAway(v));
    // Within the bus width only: a value needing more bits is an error, and a negative value is
    // taken in two's complement of the width when it fits.
    if (width < 63) {
        long long top = 1LL << width;
        if (value >= top || value < -(top / 2)) return kBusValueError;
    }
    std::string bits(static_cast<size_t>(width), '0');
    for (int i = 0; i < width; ++i) {
        int bit = i < 63 ? static_cast<int>((value >> i) & 1) : (value < 0 ? 1 : 0);
        bits[static_cast<size_t>(width - 1 - i)] = bit ? '1' : '0';
    }
    return ExtractBits("B#" + bits, width, lo, hi);
}

// ---- bus to bit rows ----

void BusRows::ExpandBusToBitRows(SListNode* busNode) {
    if (!busNode || KindOf(busNode->item) != kKindBus) return;
    auto* bus = static_cast<Waveform*>(busNode->item);
    BeforeChange(bus);
    // 1. Take the bit rows standing directly above the bus out of the list.
    std::vector<Waveform*> byIndex(kMaxBusBits, nullptr);
    for (int taken = 0; taken < kMaxBusBits; ++taken) {
        SListNode* prev = FindPreviousNode(m_content.m_waveforms, busNode);
        if (!prev || !IsWaveformKind(KindOf(prev->item))) break;
        auto* row = static_cast<Waveform*>(prev->item);
        if (!row->bitRow) break;
        ListRemove(m_content.m_waveforms, prev, nullptr);
        if (row->bitIndex >= 0 && row->bitIndex < kMaxBusBits && !byIndex[static_cast<size_t>(row->bitIndex)])
            byIndex[static_cast<size_t>(row->bitIndex)] = row;
        else
            FreeWaveformItem(row);
    }
    auto freeAside = [&]() {
        for (Waveform*& row : byIndex)
            if (row) {
                FreeWaveformItem(row);
                row = nullptr;
            }
    };
    // 2. A condensed bus, or one whose bit range cannot be laid out, has no bit rows.
    if (bus->condensed || !IsBusBitRangeValid(bus)) {
        freeAside();
        return;
    }
    // 3. The rows lsb..msb, lsb topmost. A row that comes back keeps its settings; its records
    // are the bus's (durations, bands, texts and all), each with its bit's state: in place while
    // their durations line up, else copied afresh.
    std::vector<Waveform*> rows;
    for (int i = bus->lsb; i <= bus->msb; ++i) {
        Waveform* row = byIndex[static_cast<size_t>(i)];
        byIndex[static_cast<size_t>(i)] = nullptr;
        if (!row) {
            row = CopyWaveform(bus, 1);
            if (!row) throw -3;
            row->height = GetDefaultWaveformHeight();
            row->bitRow = 1;
        } else {
            // A row that comes back is the bit of the bus as it is now, whatever it was before.
            StampEdges(row);
            row->bitCount = bus->bitCount;
            row->msb = bus->msb;
            row->lsb = bus->lsb;
            if (!RecordsLineUp(row, bus)) {
                if (row->edges) ListDestroy(row->edges, FreeEdge);
                row->edges = CopyEdgeList(bus->edges);
            } else {
                SListNode* mine = SFirst(row->edges);
                for (const Edge* r : SItems<const Edge>(bus->edges)) {
                    if (!SameButState(EdgeOf(mine), r)) AssignEdge(row, EdgeOf(mine), r);
                    mine = mine->next;
                }
            }
        }
        row->bitIndex = i;
        CopyName(row->name, BitRowName(bus->name, i).c_str());
        if (!ListInsert(m_content.m_waveforms, busNode, kInsertBefore, row)) {
            FreeWaveformItem(row);
            throw -3;
        }
        if (!row->edges) row->edges = ListCreate();
        rows.push_back(row);
    }
    // 4. Rows outside lsb..msb go.
    freeAside();
    std::vector<SListNode*> current;
    for (Waveform* row : rows) current.push_back(SFirst(row->edges));
    // 5. Each bus record gives its bits to the rows' records at the same place.
    auto stateOn = [&](size_t k, std::int32_t state, double duration) {
        if (current[k]) EdgeOf(current[k])->state = state;
        else current[k] = ListAppend(rows[k]->edges, NewEdge(nullptr, kLabelDefault, state, duration)) ;
    };
    for (Edge* r : SItems<Edge>(bus->edges)) {
        const std::vector<std::int32_t> states = BitStatesOf(bus, r, rows.size());
        for (size_t k = 0; k < rows.size(); ++k) stateOn(k, states[k] >= 0 ? states[k] : r->state, r->duration);
        for (SListNode*& c : current) c = c ? c->next : nullptr;
    }
    // 6. Records a row has beyond the bus's end go, so no row runs longer than its bus.
    for (size_t k = 0; k < rows.size(); ++k) {
        while (current[k]) {
            SListNode* next = current[k]->next;
            ListRemove(rows[k]->edges, current[k], FreeEdge);
            current[k] = next;
        }
        RenumberEdges(rows[k]);
    }
}

std::vector<std::int32_t> BusRows::BitStatesOf(const Waveform* bus, const Edge* r, std::size_t rows) const {
    std::vector<std::int32_t> states(rows, r->state);
    std::string bits;
    if (r->state == kStateValid)
        bits = GetEdgeBitSlice(m_content, r, bus->bitCount, bus->lsb, bus->msb);
    else if (r->state == kStateInvalid && r->Text() && r->Text()[0])
        bits = ExtractBits(r->Text(), bus->bitCount, bus->lsb, bus->msb);
    else
        return states;
    if (bits == kBusValueError) {
        states.assign(rows, kStateInvalid);
        return states;
    }
    // The bits are read from the right, bit lsb first; a row left without one is given none.
    std::size_t k = 0;
    for (auto c = bits.rbegin(); c != bits.rend() && k < rows; ++c, ++k) states[k] = StateOfBit(*c);
    for (; k < rows; ++k) states[k] = -1;
    return states;
}

bool BusRows::RecordsLineUp(const Waveform* row, const Waveform* bus) {
    SListNode* a = SFirst(row->edges);
    SListNode* b = SFirst(bus->edges);
    for (; a && b; a = a->next, b = b->next)
        if (std::fabs(EdgeOf(a)->duration - EdgeOf(b)->duration) > kBusEdgeMerge) return false;
    return !b;  // the row covers every bus record
}

// ---- bit rows to bus ----

namespace {

// The end times of every record of the rows, ascending, those closer than kBusEdgeMerge merged.
std::set<double> RecordEndTimes(const std::vector<Waveform*>& rows) {
    std::set<double> grid;
    for (Waveform* row : rows) {
        double t = 0.0;
        for (const Edge* e : SItems<Edge>(row->edges)) {
            t += e->duration;
            InsertEdgeTime(grid, t);
        }
    }
    return grid;
}

// The bits of the bus record before, w characters (bit w-1 first); X where it had none.
std::string BitsBefore(const DiagramContent& content, const Edge* oldRecord, int w) {
    std::string oldBits = GetEdgeBitSlice(content, oldRecord, w, 0, w - 1);
    if (oldBits == kBusValueError) oldBits.assign(static_cast<size_t>(w), 'X');
    if (static_cast<int>(oldBits.size()) > w) oldBits.erase(0, oldBits.size() - static_cast<size_t>(w));
    if (static_cast<int>(oldBits.size()) < w) oldBits.insert(0, static_cast<size_t>(w) - oldBits.size(), 'X');
    return oldBits;
}

// The rows' states (rows bit msb first) replace bits msb..lsb; a row with no record over the
// interval gets an invalid one and gives X.
void PutRowBits(std::string& bits, const std::vector<Waveform*>& rows, const std::vector<Edge*>& over,
                const Waveform* bus, double duration) {
    const int w = bus->bitCount;
    for (size_t k = 0; k < rows.size(); ++k) {
        char c;
        if (over[k]) {
            c = BitOfState(over[k]->state);
        } else {
            SListNode* made = ListAppend(rows[k]->edges, NewEdge(nullptr, kLabelDefault, kStateInvalid, duration));
            if (!made) throw -3;
            c = 'X';
        }
        int bit = bus->msb - static_cast<int>(k);
        bits[static_cast<size_t>(w - 1 - bit)] = c;
    }
}

}  // namespace

std::vector<Waveform*> BusRows::BitRowsAbove(SListNode* busNode, const Waveform* bus) const {
    const int n = bus->msb - bus->lsb + 1;
    std::vector<Waveform*> rows;
    SListNode* at = busNode;
    for (int k = 0; k < n; ++k) {
        at = FindPreviousNode(m_content.m_waveforms, at);
        if (!at || !IsWaveformKind(KindOf(at->item))) return {};
        auto* row = static_cast<Waveform*>(at->item);
        if (!row->bitRow || row->bitIndex != bus->msb - k) return {};
        rows.push_back(row);
    }
    return rows;
}

void BusRows::SetStateFromBits(Waveform* bus, Edge* e, const Edge* oldRecord, const std::string& bits) {
    bool same = bits.find_first_not_of(bits[0]) == std::string::npos;
    // A valid state with no value gave its bits no value either: while none was given one, it
    // stays valid with none.
    if (oldRecord && oldRecord->state == kStateValid && ValueTextOf(oldRecord).empty() && same && bits[0] == 'X') {
        e->state = kStateValid;
        return;
    }
    bool keepValid = oldRecord && oldRecord->state == kStateValid && bits[0] != 'Z';
    if (same && !keepValid) {
        e->state = StateOfBit(bits[0]);
    } else if (bits.find_first_of("XZ") != std::string::npos) {
        e->state = kStateInvalid;
    } else {
        e->state = kStateValid;
        std::string value = "B#" + bits;
        FormatValueInRadix(m_content, value, nullptr, bus->radix, -1);
        m_labels.SetEdgeValueExpression(bus, e, value.c_str());
    }
}

void BusRows::RemapTransitionReferences(const std::vector<std::pair<const Waveform*, Waveform*>>& rows) {
    // Each row as it is, by the name references hold, with its copy from before.
    auto find = [&](const char* name) -> const std::pair<const Waveform*, Waveform*>* {
        for (const auto& row : rows)
            if (NamesEqual(name, row.second->name)) return &row;
        return nullptr;
    };
    auto remap = [](const std::pair<const Waveform*, Waveform*>& row, std::int32_t number) {
        double t = GetEdgeTime(row.second, number);
        if (Edge* at2 = FindEdgeAtTime(row.first, t)) return at2->index - 1;
        return GetLastEdgeIndex(row.first) + 1;
    };
    for (Relationship* r : SItems<Relationship>(m_content.m_relationships)) {
        if (const auto* row = find(r->startRow)) r->startEdge = remap(*row, r->startEdge);
        if (const auto* row = find(r->endRow)) r->endEdge = remap(*row, r->endEdge);
    }
    for (Annotation* a : SItems<Annotation>(m_content.m_annotations))
        if (const auto* row = find(a->rowName); row && a->edgeIndex != kAnyEdge) a->edgeIndex = remap(*row, a->edgeIndex);
    for (SampleEvent* s : SItems<SampleEvent>(m_content.m_sampleEvents))
        if (const auto* row = find(s->triggerRow)) s->edge = remap(*row, s->edge);
}

void BusRows::BuildBusFromBitRows(SListNode* busNode) {
    if (!busNode || KindOf(busNode->item) != kKindBus) return;
    auto* bus = static_cast<Waveform*>(busNode->item);
    if (!IsBusBitRangeValid(bus)) return;
    const int w = bus->bitCount;
    // 1. The n rows directly above the bus, bit msb first; anything else there stops the rebuild.
    const std::vector<Waveform*> rows = BitRowsAbove(busNode, bus);
    if (rows.empty()) return;
    BeforeChange(bus);
    // 2. The time grid: every record end of every row, closer than 100 fs merged.
    const std::set<double> grid = RecordEndTimes(rows);
    // 3. The bus's records before, and a fresh list.
    Waveform* before = CopyWaveform(bus, 1);
    if (!before) throw -3;
    ListHeader* fresh = ListCreate();
    if (!fresh) {
        FreeWaveformItem(before);
        throw -3;
    }
    if (bus->edges) ListDestroy(bus->edges, FreeEdge);
    bus->edges = fresh;
    StampEdges(bus);
    std::vector<RowCursor> cursors;
    for (Waveform* row : rows) cursors.push_back({row, SFirst(row->edges)});
    RowCursor old{before, SFirst(before->edges)};
    double p = 0.0;
    for (double t : grid) {
        // a. The rows' records over the interval and the widest uncertainties at its start.
        double widestMin = 0.0, widestMax = 0.0;
        std::vector<Edge*> over(rows.size(), nullptr);
        for (size_t k = 0; k < rows.size(); ++k) {
            double mn, mx;
            over[k] = cursors[k].Cover(t, p, &mn, &mx);
            widestMin = std::max(widestMin, mn);
            widestMax = std::max(widestMax, mx);
        }
        // b. The bus record that covered the interval, or a new valid record.
        double oldMin, oldMax;
        Edge* oldRecord = old.Cover(t, p, &oldMin, &oldMax);
        const bool sameStart = oldRecord && std::fabs(old.start - p) < kBusEdgeMerge;
        Edge* e = oldRecord ? CopyEdge(oldRecord) : NewEdge(nullptr, kLabelDefault, kStateValid, 0.0);
        if (!e) throw -3;
        // c. Its bits before, w characters (bit w-1 first).
        std::string bits = BitsBefore(m_content, oldRecord, w);
        const std::string bitsBefore = bits;
        // d. A band the bits give as the bus had it stays as it was stored (unset stays unset).
        e->duration = t - p;
        if (!sameStart || widestMin != oldMin) e->minUncertainty = widestMin;
        if (!sameStart || widestMax != oldMax) e->maxUncertainty = widestMax;
        // e, f. The rows' states replace bits msb..lsb.
        PutRowBits(bits, rows, over, bus, e->duration);
        // The same bits keep the record's state and value as they were written.
        const bool sameBits = oldRecord && bits == bitsBefore;
        // g.
        if (!sameBits) SetEdgeHeapText(e, &EdgeTexts::text, ("B#" + bits).c_str());
        // i. (appended first: the label of a record is worked out along its row)
        if (!ListAppend(bus->edges, e)) {
            FreeEdge(e);
            throw -3;
        }
        e->index = 2 * (ListCount(bus->edges) - 1);
        if (!oldRecord) m_labels.SetEdgeValueExpression(bus, e, nullptr);
        // h.
        if (!sameBits) SetStateFromBits(bus, e, oldRecord, bits);
        p = t;
    }
    for (Waveform* row : rows) RenumberEdges(row);
    RenumberEdges(bus);
    // 5. References to the bus's transitions follow their times; annotations and sample events
    // as well as relationships, so that none keeps a number that now means another edge.
    std::vector<std::pair<const Waveform*, Waveform*>> renumbered{{bus, before}};
    // 6. The bit rows take the bus's records as built, as expanding it gives them: a row split
    // where another bit changes keeps what names its transitions at their times.
    for (Waveform* row : rows) {
        if (RecordsLineUp(row, bus)) continue;
        Waveform* was = CopyWaveform(row, 1);
        if (!was) {
            for (auto& [r, copy] : renumbered) FreeWaveformItem(copy);
            throw -3;
        }
        renumbered.emplace_back(row, was);
    }
    ExpandBusToBitRows(busNode);
    RemapTransitionReferences(renumbered);
    for (auto& [row, copy] : renumbered) FreeWaveformItem(copy);
}

// ---- updates and removal ----

SListNode* BusRows::FindNodeOf(const void* item) const {
    for (SListNode* n = SFirst(m_content.m_waveforms); n; n = n->next)
        if (n->item == item) return n;
    return nullptr;
}

void BusRows::UpdateBusRows(Waveform* w) {
    if (!w || (w->kind != kKindBus && !w->bitRow)) return;
    UpdateBusRows(FindNodeOf(w));
}

void BusRows::UpdateBusRows(SListNode* node) {
    auto* w = node ? static_cast<Waveform*>(node->item) : nullptr;
    if (!w || (w->kind != kKindBus && !w->bitRow)) return;
    if (w->bitRow) {
        SListNode* owner = FindOwnerBusNode(node);
        if (owner && owner != node) BuildBusFromBitRows(owner);
    } else {
        ExpandBusToBitRows(node);
    }
}

void BusRows::UpdateAllBusRows() {
    SListNode* n = SFirst(m_content.m_waveforms);
    while (n) {
        SListNode* next = n->next;
        if (IsWaveformKind(KindOf(n->item))) {
            auto* w = static_cast<Waveform*>(n->item);
            if (w->bitRow) {
                // The bus built from its bit rows gives them their records again: go on at the bus,
                // past the bit rows put back.
                SListNode* owner = FindOwnerBusNode(n);
                if (owner && owner != n) {
                    BuildBusFromBitRows(owner);
                    next = owner;
                }
            } else if (w->kind == kKindBus) {
                ExpandBusToBitRows(n);
            }
        }
        n = next;
    }
}

void BusRows::RemoveBusBitRows(SListNode* busNode) {
    if (!busNode || KindOf(busNode->item) != kKindBus) return;
    auto* bus = static_cast<Waveform*>(busNode->item);
    if (bus->condensed || bus->bitCount <= 0) return;
    BeforeChange(bus);
    for (int i = 0; i < bus->bitCount; ++i) {
        SListNode* prev = FindPreviousNode(m_content.m_waveforms, busNode);
        if (!prev || !IsWaveformKind(KindOf(prev->item)) || !static_cast<Waveform*>(prev->item)->bitRow) break;
        ListRemove(m_content.m_waveforms, prev, FreeWaveformItem);
    }
}

void BusRows::RemoveAllBitRows() {
    if (m_observer) m_observer->BeforeAnyChange();
    SListNode* n = SFirst(m_content.m_waveforms);
    while (n) {
        SListNode* next = n->next;
        if (IsWaveformKind(KindOf(n->item)) && static_cast<Waveform*>(n->item)->bitRow)
            ListRemove(m_content.m_waveforms, n, FreeWaveformItem);
        n = next;
    }
}

BusRows::BitRowsAside BusRows::TakeBitRowsAside() {
    if (m_observer) m_observer->BeforeAnyChange();
    BitRowsAside aside;
    std::vector<Waveform*> above;
    SListNode* n = SFirst(m_content.m_waveforms);
    while (n) {
        SListNode* next = n->next;
        auto* w = IsWaveformKind(KindOf(n->item)) ? static_cast<Waveform*>(n->item) : nullptr;
        if (w && w->bitRow) {
            above.push_back(w);
            ListRemove(m_content.m_waveforms, n, nullptr);
        } else if (!above.empty()) {
            if (w && w->kind == kKindBus)
                aside.emplace_back(w, std::move(above));
            else
                for (Waveform* row : above) FreeWaveformItem(row);
            above.clear();
        }
        n = next;
    }
    for (Waveform* row : above) FreeWaveformItem(row);
    return aside;
}

void BusRows::PutBitRowsBack(BitRowsAside& aside) {
    std::unordered_map<const void*, SListNode*> nodes;
    if (!aside.empty())
        for (SListNode* n = SFirst(m_content.m_waveforms); n; n = n->next) nodes.emplace(n->item, n);
    for (auto& [bus, rows] : aside) {
        const auto at = nodes.find(bus);
        for (Waveform*& row : rows) {
            if (at == nodes.end() || !ListInsert(m_content.m_waveforms, at->second, kInsertBefore, row))
                FreeWaveformItem(row);
            row = nullptr;
        }
    }
    aside.clear();
}

// ---- bit rows that no longer show their bus ----

bool BusRows::BitRowsAgree(const Waveform* bus, const std::vector<Waveform*>& rows) const {
    if (!IsBusBitRangeValid(bus)) return rows.empty();
    const std::size_t n = static_cast<std::size_t>(bus->msb - bus->lsb + 1);
    if (rows.size() != n) return false;
    for (std::size_t k = 0; k < n; ++k) {
        const Waveform* row = rows[k];
        if (row->bitIndex != bus->lsb + static_cast<int>(k) || row->bitCount != bus->bitCount ||
            row->msb != bus->msb || row->lsb != bus->lsb || ListCount(row->edges) != ListCount(bus->edges))
            return false;
    }
    // Each row's records are the bus's in every field, each with its bit's state: what expanding
    // the bus gives them.
    std::vector<SListNode*> at;
    for (const Waveform* row : rows) at.push_back(SFirst(row->edges));
    for (const Edge* r : SItems<const Edge>(bus->edges)) {
        const std::vector<std::int32_t> states = BitStatesOf(bus, r, n);
        for (std::size_t k = 0; k < n; ++k) {
            const Edge* e = EdgeOf(at[k]);
            if (!e || e->state != (states[k] >= 0 ? states[k] : r->state) || !SameButState(e, r)) return false;
            at[k] = at[k]->next;
        }
    }
    return true;
}

const std::vector<SListNode*>& BusRows::Places::Of(const ListHeader* list) {
    if (list == m_list && list && list->links == m_links) return m_nodes;
    m_list = list;
    m_links = list ? list->links : 0;
    m_nodes.clear();
    m_places.clear();
    for (SListNode* n = SFirst(list); n; n = n->next) {
        m_places.emplace(n->item, m_nodes.size());
        m_nodes.push_back(n);
    }
    return m_nodes;
}

std::size_t BusRows::Places::PlaceOf(const void* item) const {
    const auto at = m_places.find(item);
    return at == m_places.end() ? m_nodes.size() : at->second;
}

BusRows::ShownGroup BusRows::ShownGroupOf(const Waveform* row) {
    ShownGroup g;
    if (!row || (!row->bitRow && (row->kind != kKindBus || row->condensed))) return g;
    const std::vector<SListNode*>& nodes = m_places.Of(m_content.m_waveforms);
    std::size_t at = m_places.PlaceOf(row);
    while (at < nodes.size() && IsWaveformKind(KindOf(nodes[at]->item)) &&
           static_cast<Waveform*>(nodes[at]->item)->bitRow)
        ++at;
    if (at >= nodes.size()) return g;
    auto* bus = IsWaveformKind(KindOf(nodes[at]->item)) ? static_cast<Waveform*>(nodes[at]->item) : nullptr;
    if (!bus || bus->kind != kKindBus || bus->condensed) return g;
    g.bus = nodes[at];
    for (std::size_t k = at; k-- > 0;) {
        auto* above = IsWaveformKind(KindOf(nodes[k]->item)) ? static_cast<Waveform*>(nodes[k]->item) : nullptr;
        if (!above || !above->bitRow) break;
        g.above.insert(g.above.begin(), above);
    }
    return g;
}

void BusRows::FollowChangedBuses(std::uint64_t stamp) {
    // The shown buses of the rows stamped since, each once, found by the rows' places in the list
    // rather than by a walk of it.
    std::vector<ShownGroup> groups;
    std::unordered_set<const void*> seen;
    for (Waveform* w : RowsChangedSince(m_content.m_waveforms, stamp)) {
        ShownGroup g = ShownGroupOf(w);
        if (g.bus && seen.insert(g.bus->item).second) groups.push_back(std::move(g));
    }
    // Expanding or rebuilding one bus leaves the others' rows where they were.
    for (ShownGroup& g : groups) {
        auto* bus = static_cast<Waveform*>(g.bus->item);
        if (BitRowsAgree(bus, g.above)) continue;
        // The side that changed is followed; a bus whose bit rows are not all there, or that
        // changed with them, gives them its bits.
        if (bus->edgeStamp > stamp || BitRowsAbove(g.bus, bus).empty())
            ExpandBusToBitRows(g.bus);
        else
            BuildBusFromBitRows(g.bus);
    }
}
