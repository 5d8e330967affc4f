// Second pass of a TDML import: parse records turned into the diagram's own records, appended to
// the host's lists through the bound slots; warnings and errors go to the message list.
#include "tdml/tdml_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/model/arrow_heads.h"
#include "document/model/text_limits.h"
#include "document/model/edge_blocks.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/model/text_utils.h"
#include "document/model/unique_names.h"
#include "platform/number_format.h"
#include "tdml/inout_state.h"
#include "tdml/xml_reader.h"

namespace inout {

namespace {

using tdml::ParseCc;
using tdml::ParseEdge;
using tdml::ParseBounce;
using tdml::ParseSignal;
using tdml::TdmlDocument;

// The id as the lookups compare it, into a string kept by the caller (one per edge of a file).
void KeyInto(std::string& k, std::string_view id) {
    k = id;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string Key(const std::string& id) {
    std::string k;
    KeyInto(k, id);
    return k;
}

// The edge ids that relationships and annotations name, with a quick first test: nearly every
// edge of a large file has an id that nothing names.
class WantedIds {
public:
    void Add(const std::string& id) {
        m_bits[Hash(id) % kBits] = true;
        m_keys.insert(Key(id));
    }
    bool Empty() const { return m_keys.empty(); }
    // Whether id is named; its key is then in `key`.
    bool Has(std::string_view id, std::string& key) const {
        if (!m_bits[Hash(id) % kBits]) return false;
        KeyInto(key, id);
        return m_keys.count(key) != 0;
    }

private:
    static constexpr std::size_t kBits = std::size_t{1} << 16;
    // FNV-1a of the id without case.
    static std::size_t Hash(std::string_view id) {
        std::uint32_t h = 2166136261u;
        for (char c : id) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        return h;
    }
    std::vector<bool> m_bits = std::vector<bool>(kBits);
    std::unordered_set<std::string> m_keys;
};

struct EdgeRef {
    std::size_t signal;
    std::int32_t transition;
    double te, tl;
};

// Transition opened at time t on a clock: its records start at the offset and alternate
// between the duty part and the rest of the period.
std::int32_t ClockTransitionAt(const ParseSignal& s, double t) {
    if (t < 1.0) return -1;
    const double p = s.period, o = s.offset, first = s.duty * p * 0.01;
    if (t < o - 1.0) return -1;
    double m = std::floor((t - o + 1.0) / p);
    if (m > 1000.0) m = 1000.0;
    double start = o + m * p;
    std::int32_t k = static_cast<std::int32_t>(2 * m);
    if (t >= start + first - 1.0) ++k;
    return 2 * k - 1;
}

void Append(ListHeader** slot, void* item, bool doubly = false) {
    if (!*slot) {
        *slot = ListCreate();
        if (!*slot) throw -3;
    }
    if (!(doubly ? static_cast<void*>(DListAppend(*slot, item)) : static_cast<void*>(ListAppend(*slot, item))))
        throw -3;
}

// The head of a text as a log line quotes it: its first 15 bytes (never cut inside a character)
// and "..." from 15 on, on one line.
std::string Quoted(const std::string& text) {
    std::string head = text.substr(0, CharacterCut(text, 15));
    if (text.size() >= 15) head += "...";
    for (char& c : head)
        if (c == '\r' || c == '\n') c = ' ';
    return head;
}

// Texts of the file as the diagram's fields hold them, which a design file holds as they are: a
// name field its capacity less its end, a heap text kMaxFieldTextLength characters. What is
// longer is cut there (never inside a character) and the log names it.
class FittedTexts {
public:
    template <std::size_t N>
    void Name(char (&field)[N], const std::string& text, const char* what) {
        CopyName(field, Fit(text, N - 1, what).c_str());
    }
    std::string Text(const std::string& text, const char* what) { return Fit(text, kMaxFieldTextLength, what); }
    // None for an empty text, as CopyHeapTextOrNone.
    char* Heap(const std::string& text, const char* what) { return CopyHeapTextOrNone(Text(text, what).c_str()); }
    // The wanted name of an object named anew (NameSet::Unique cuts it to fit): logged when cut.
    const std::string& Wanted(const std::string& text, const char* what) {
        if (text.size() > kNameSize - 1) Tell(text, kNameSize - 1, what);
        return text;
    }

    // A name cut to fit its field.
    std::string Fit(const std::string& text, std::size_t most, const char* what) {
        if (text.size() <= most) return text;
        Tell(text, most, what);
        return text.substr(0, CharacterCut(text, most));
    }
    // A bus name cut to fit keeps its range ("[7:0]") at its end: the cut falls before it.
    std::string FitBusName(const std::string& text, std::size_t most, const char* what) {
        const std::size_t open = text.rfind('[');
        if (text.size() <= most || open == std::string::npos || open == 0 || text.back() != ']' ||
            text.size() - open >= most)
            return Fit(text, most, what);
        Tell(text, most, what);
        const std::string base = text.substr(0, open);
        return base.substr(0, CharacterCut(base, most - (text.size() - open))) + text.substr(open);
    }

private:
    static void Tell(const std::string& text, std::size_t most, const char* what) {
        Log(std::string("WARNING: ") + what + " '" + Quoted(text) + "' is longer than the " + std::to_string(most) +
            " characters a design file holds: cut to them");
    }
};

// Unique names within one list, "%s_%d" from the first free number, without searching the
// list again for every name: files may hold many thousands of objects.
class NameSet {
public:
    void Add(const std::string& name) { m_taken.insert(Key(name)); }
    bool Has(const std::string& name) const { return m_taken.count(Key(name)) != 0; }
    std::string Unique(const std::string& wanted) {
        std::string base = wanted.substr(0, CharacterCut(wanted, kNameSize - 1));
        if (!Has(base)) {
            Add(base);
            return base;
        }
        int& next = m_next[Key(base)];
        for (;;) {
            std::string suffix = "_" + std::to_string(++next);
            std::string name = base.substr(0, CharacterCut(base, kNameSize - 1 - suffix.size())) + suffix;
            if (!Has(name)) {
                Add(name);
                return name;
            }
        }
    }

private:
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, int> m_next;
};

// The lower boundary of each row by name (the first row of a name, as the lookups find it), for
// annotations placed at an edge: one walk down the list as rows are appended, not one per
// annotation. Rows are only appended while a file converts, so a row's top stays as walked.
class RowTops {
public:
    // The row's lower boundary; none when no row of the list has the name yet.
    const std::int32_t* Find(const ListHeader* waveforms, const char* name) {
        for (SListNode* n = m_last ? m_last->next : SFirst(waveforms); n; n = n->next) {
            AdvanceRowY(n->item, &m_y, waveforms, 1, g_defaultWaveformHeight);
            if (IsWaveformKind(KindOf(n->item))) m_tops.emplace(Key(static_cast<const Waveform*>(n->item)->name), m_y);
            m_last = n;
        }
        auto it = m_tops.find(Key(name));
        return it == m_tops.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, std::int32_t> m_tops;
    SListNode* m_last = nullptr;
    std::int32_t m_y = kDiagramTopY;
};

// A parameter name as the lookups compare it: without its argument list, any case.
std::string ParameterKey(const char* name) {
    std::string n = name ? name : "";
    std::size_t paren = n.find('(');
    if (paren != std::string::npos) n.erase(paren);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return Key(n);
}

// Each record's arrow head from its row's bits, then the records the file names as differing.
void ArrowHeads(Waveform* w, const std::vector<long long>& differing) {
    std::vector<Edge*> records;
    std::int32_t before = w->initialState;
    for (Edge* e : SItems<Edge>(w->edges)) {
        if (const int head = RowArrowHead(w->arrowHeads, before, e->state); head >= 0) e->arrowHead = head;
        before = e->state;
        records.push_back(e);
    }
    for (long long place : differing)
        if (place >= 0 && static_cast<std::size_t>(place) < records.size())
            records[static_cast<std::size_t>(place)]->arrowHead = !records[static_cast<std::size_t>(place)]->arrowHead;
}

// A clock's records are made by the host from its settings, each keeping the arrow head of the
// record at its place: records standing for those places carry the file's arrow heads there.
void ClockArrowHeads(Waveform* w, const std::vector<long long>& differing) {
    long long last = -1;
    for (long long place : differing)
        if (place < kMaxClockRecords) last = std::max(last, place);
    if (last < 0) return;
    w->edges = ListCreate();
    if (!w->edges) throw -3;
    std::int32_t state = w->initialState;
    for (long long k = 0; k <= last; ++k) {
        state = state == kStateHigh ? kStateLow : kStateHigh;
        Edge* e = NewEdge(nullptr, kLabelDefault, state, 0.0);
        e->index = static_cast<std::int32_t>(2 * k);
        e->gridMark = w->gridShown;
        e->dashed = w->dashed;
        if (!ListAppend(w->edges, e)) {
            FreeEdge(e);
            throw -3;
        }
    }
    ArrowHeads(w, differing);
}

class Converter {
public:
    Converter(TdmlDocument& d, tdml::ParseFailure& f) : d(d), f(f), st(S()) {}
    bool Run(double* endTime);

private:
    bool Fail(const ParseSignal& s, const std::string& reason) {
        f.line = s.line;
        f.excerpt = s.excerpt;
        f.reason = reason;
        return false;
    }
    const std::string* SignalName(std::size_t index) const {
        return index < names.size() && names[index].ok ? &names[index].name : nullptr;
    }
    const EdgeRef* FindEdge(const std::string& id) const {
        auto it = edges.find(Key(id));
        // An edge of a row that has no name (its connection is missing) counts as missing.
        return it == edges.end() || !SignalName(it->second.signal) ? nullptr : &it->second;
    }
    const std::string* SignalById(const std::string& id) const {
        auto it = signalIds.find(Key(id));
        return it == signalIds.end() ? nullptr : SignalName(it->second);
    }
    void UniqueRowNames();
    // A row the file names by its name, as the diagram names it: a name cut to fit, or made
    // unique, as its row's was.
    std::string RowName(const std::string& text, const char* what);
    bool ConvertSignal(std::size_t index);
    void ConvertRelationship(const tdml::ParseRelationship& r);
    void ConvertAnnotation(const tdml::ParseAnnotation& a);
    void ConvertCc(const ParseCc& c);
    void ConvertRuler(const tdml::ParseRuler& r);
    std::string MeasuredParameter(const std::string& base, double minimum, double maximum, bool couple);
    double Unit(double fs) const { return RoundHalfAway(fs / st.unitFs); }

    TdmlDocument& d;
    tdml::ParseFailure& f;
    State& st;
    struct Name {
        std::string name;
        bool ok = false;
        bool activeLow = false;
    };
    std::vector<Name> names;
    std::unordered_map<std::string, std::size_t> signalIds, ccs, fonts;
    std::unordered_map<std::string, EdgeRef> edges;
    std::unordered_map<std::string, std::string> connections;
    std::unordered_map<std::string, std::string> rowNames;  // the file's name (Key) -> the first row's
    bool ownFile = false;  // written by this program
    bool uncertaintyWarning = false;
    double endRelationTime = 0.0;
    // Parameters made from measured delays, reused when another delay measures the same.
    struct Measured {
        std::string base, name;
        double minimum, maximum;
    };
    std::vector<Measured> measured;
    NameSet relationshipNames, sampleNames, flagNames;
    FittedTexts fitted;
    std::unordered_set<std::string> parameterKeys;
    std::unordered_map<std::string, int> measuredNext;
    std::int32_t nextAnnotationId = 1;
    EdgeBlocks edgeBlocks;  // the rows' edges share blocks
    RowTops rowTops;        // where annotations at an edge are placed
};

// Rows are found by their names: a name cut to fit its field, or met before, would make two rows
// one and send what refers to the second to the first. Such a row gets a name of its own, as a
// pasted copy does, and everything the file ties to it takes that name.
void Converter::UniqueRowNames() {
    NameSet taken;
    // Where the search for the next copy of a name goes on: a file may hold thousands of one name.
    std::unordered_map<std::string, long> next;
    for (const void* item : SItems<const void>(*st.waveforms))
        if (IsWaveformKind(KindOf(item))) taken.Add(static_cast<const Waveform*>(item)->name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].ok || d.signals[i].spacer) continue;
        const std::string& given = names[i].name;
        std::string name = d.signals[i].hasWidth ? fitted.FitBusName(given, kNameSize - 1, "Signal name")
                                                 : fitted.Fit(given, kNameSize - 1, "Signal name");
        if (taken.Has(name)) {
            char fresh[kNameSize];
            auto inUse = [&](const char* candidate) { return taken.Has(candidate); };
            long& from = next[Key(name)];
            if (d.signals[i].hasWidth) MakeUniqueBusCopyName(name.c_str(), fresh, sizeof fresh, inUse, &from);
            else MakeUniqueCopyName(name.c_str(), fresh, sizeof fresh, inUse, &from);
            Log("WARNING: Signal name '" + name + "' is taken by another signal: renamed '" + fresh + "'");
            name = fresh;
        }
        taken.Add(name);
        rowNames.emplace(Key(given), name);
        names[i].name = name;
    }
}

std::string Converter::RowName(const std::string& text, const char* what) {
    const auto at = rowNames.find(Key(text));
    return at != rowNames.end() ? at->second : fitted.Fit(text, kNameSize - 1, what);
}

bool Converter::ConvertSignal(std::size_t index) {
    const ParseSignal& s = d.signals[index];
    const std::string* name = SignalName(index);
    if (!name) {
        Log("ERROR: Cannot find Source Value '" + s.connectionId + "'");
        return Fail(s, "signal without its connection");
    }
    std::int32_t height = s.height ? s.height : g_defaultWaveformHeight;
    if (s.spacer) {
        WaveformSeparator* sep = NewWaveformSeparator();
        fitted.Name(sep->name, "@&-" + *name, "Separator name");
        sep->height = height;
        Append(st.waveforms, sep);
        return true;
    }
    Waveform* w = NewWaveform();
    try {
        w->activeLow = names[index].activeLow;
        fitted.Name(w->name, *name, "Signal name");
        w->height = height;
        w->locked = s.locked;
        w->hidden = !s.show;
        w->slopedEdges = s.sloped || s.slopedKept;
        w->labelType = s.labelType;
        // A clock's jitter is split evenly; the file gives other rows no defaults: none. Our own
        // files name the defaults that these would not give back.
        w->risingMin = w->risingMax = s.clock ? s.jitterRising / 2 : 0.0;
        w->fallingMin = w->fallingMax = s.clock ? s.jitterFalling / 2 : 0.0;
        if (const auto& u = s.uncertainties) {
            auto value = [](double v) { return v < 0.0 ? kUncertaintyUnset : v; };
            w->risingMin = value((*u)[0]);
            w->risingMax = value((*u)[1]);
            w->fallingMin = value((*u)[2]);
            w->fallingMax = value((*u)[3]);
        }
        w->labelText = fitted.Heap(s.labelText, "Signal label text");
        w->condensed = 1;
        w->bitRow = s.bitRow;
        w->bitIndex = s.bitRow ? s.bitIndex : -1;
        w->arrowHeads = s.arrowHeads;
        w->gridLineWidth = 1;
        w->frequencyFactor = 1.0;
        w->initialState = kStateHigh;
        if (s.clock) {
            w->kind = kKindClock;
            w->dutyCycle = s.duty;
            w->clockOffset = s.offset;
            w->clockPeriod = s.period;
            fitted.Name(w->sourceClock, s.sourceClock, "Source clock");
            w->frequencyFactor = s.frequencyFactor;
            w->initialState = s.inverted ? kStateHigh : kStateLow;
            if (!s.arrowHeadEdges.empty()) ClockArrowHeads(w, s.arrowHeadEdges);
        } else {
            w->edges = ListCreate();
            if (!w->edges) throw -3;
            bool bus = s.hasWidth;
            // Pending values: those of the element that opens the next record.
            const ParseEdge* pending = nullptr;
            double prevMid = 0.0, prevMin = 0.0, prevMax = 0.0;
            bool initialOnly = false, first = true;
            std::int32_t made = 0;
            // A bounce written as a run of elements: the run opens one bounce record, whose
            // inner elements are passed over.
            auto bounce = s.bounces.begin();
            const ParseBounce* pendingBounce = nullptr;
            std::size_t position = 0, skip = 0;
            for (const ParseEdge& e : s.edges) {
                const std::size_t at = position++;
                if (skip > 0) {
                    --skip;
                    continue;
                }
                const ParseBounce* opens = nullptr;
                while (bounce != s.bounces.end() && bounce->first < at) ++bounce;
                if (bounce != s.bounces.end() && bounce->first == at) opens = &*bounce;
                // Our own files give every bus its width: a signal of ours may hold such states too.
                if (!ownFile && (e.state == kStateHighZ || e.state == kStateValid || e.state == kStateInvalid))
                    bus = true;
                double mid = e.hasNominal ? e.nominal : (e.te + e.tl) / 2;
                double emin = mid - e.te, emax = e.tl - mid;
                if (first && e.te <= 0.1 && e.tl <= 0.1) {
                    w->initialState = e.state;
                    pending = &e;
                    prevMid = 0.0;
                    prevMin = prevMax = 0.0;
                    initialOnly = s.edges.Id(e).empty();
                } else if (initialOnly && made == 0 && std::fabs(mid) <= 0.1) {
                    // The state at time zero differs from the initial state.
                    pending = &e;
                    prevMin = emin;
                    prevMax = emax;
                    initialOnly = false;
                } else {
                    if (mid < prevMid - 0.1) {
                        FreeWaveformItem(w);
                        return Fail(s, "edge times out of order on '" + *name + "'");
                    }
                    std::string label;
                    std::int32_t labelType = pending ? std::int32_t{pending->labelType} : std::int32_t{kLabelDefault};
                    if (pending) label = s.edges.Label(*pending);
                    if (pending && pending->value != 99999999) {
                        labelType = kLabelValue;
                        label = FormatInt(pending->value);
                    }
                    Edge* edge = edgeBlocks.Append(w->edges, labelType, pending ? pending->state : w->initialState,
                                                   mid - prevMid);
                    TakeEdgeHeapText(edge, &EdgeTexts::valueExpr, fitted.Heap(label, "Edge label"));
                    if (pending) TakeEdgeHeapText(edge, &EdgeTexts::text, fitted.Heap(s.edges.Text(*pending), "Edge text"));
                    edge->index = 2 * made;
                    edge->locked = pending ? pending->locked : 0;
                    if (pendingBounce) {
                        edge->state = kStateBounce;
                        edge->peakCount = pendingBounce->peaks;
                        edge->maxUncertainty = pendingBounce->startJitter;
                        edge->minUncertainty = pendingBounce->endJitter;
                        edge->gridPosition = pendingBounce->gridAtEnd;
                    } else if (prevMin + prevMax >= 0.1) {
                        edge->minUncertainty = prevMin;
                        edge->maxUncertainty = prevMax;
                        if (pending && !pending->hasNominal) uncertaintyWarning = true;
                    }
                    ++made;
                    pending = &e;
                    prevMid = mid;
                    prevMin = emin;
                    prevMax = emax;
                    initialOnly = false;
                }
                // Every branch made this element the pending one.
                pendingBounce = opens;
                if (opens) skip = opens->elements - 1;
                first = false;
            }
            ArrowHeads(w, s.arrowHeadEdges);
            if (bus) {
                w->kind = kKindBus;
                w->msb = s.msb;
                w->lsb = s.lsb;
                w->radix = s.radix;
                w->bitCount = s.msb - s.lsb + 1;
                fitted.Name(w->initialValue, s.initialValue, "Initial value");
                w->condensed = s.condensed;
            }
        }
        Append(st.waveforms, w);
    } catch (...) {
        FreeWaveformItem(w);
        throw;
    }
    return true;
}

std::string Converter::MeasuredParameter(const std::string& base, double minimum, double maximum, bool couple) {
    for (const Measured& m : measured)
        if (NamesEqual(m.base.c_str(), base.c_str()) && std::fabs(m.minimum - minimum) < 1e-9 &&
            std::fabs(m.maximum - maximum) < 1e-9)
            return m.name;
    std::string name;
    int& k = measuredNext[Key(base)];
    do {
        name = base + "_" + std::to_string(++k);
    } while (parameterKeys.count(ParameterKey(name.c_str())));
    Parameter* p = NewParameter();
    p->name = CopyHeapText(name.c_str());
    p->minimum = minimum;
    p->maximum = maximum;
    p->isCouple = couple;
    std::string expr = couple ? FormatFixed(minimum, 2) + "," + FormatFixed(maximum, 2) : FormatFixed(minimum, 2);
    p->expression = CopyHeapText(expr.c_str());
    try {
        Append(st.parameters, p, true);
    } catch (...) {
        FreeParameter(p);
        throw;
    }
    parameterKeys.insert(ParameterKey(name.c_str()));
    measured.push_back({base, name, minimum, maximum});
    return name;
}

void Converter::ConvertRelationship(const tdml::ParseRelationship& r) {
    auto cit = ccs.find(Key(r.cc));
    if (cit == ccs.end()) {
        Log("ERROR: Cannot find Relation Value '" + r.cc + "' for relation '" + r.id + "'");
        return;
    }
    ParseCc& cc = d.ccs[cit->second];
    const std::string& type = r.type;
    auto missing = [&](const std::string& ptr) {
        Log("ERROR: Cannot find Signal Value '" + ptr + "' for relation '" + r.id + "'");
    };
    if (tdml::SameName(type, "End")) {
        if (r.second.empty()) {
            endRelationTime = RoundHalfAway(cc.minimum);
        } else if (const EdgeRef* e = FindEdge(r.second)) {
            endRelationTime = e->te;
        } else {
            missing(r.second);
            endRelationTime = RoundHalfAway(cc.maximum);
        }
        return;
    }
    int relKind = -1;
    if (tdml::SameName(type, "Delay")) relKind = kRelDelay;
    else if (tdml::SameName(type, "Constraint")) relKind = kRelConstraint;
    else if (tdml::SameName(type, "Measure")) relKind = kRelMeasure;
    else if (tdml::SameName(type, "Setup")) relKind = kRelSetup;
    else if (tdml::SameName(type, "Hold")) relKind = kRelHold;
    else if (tdml::SameName(type, "Guarantee")) relKind = kRelGuarantee;
    const std::string& symbol = cc.symbol;
    const std::string baseName = r.name.empty() ? symbol : r.name;
    if (relKind >= 0) {
        const EdgeRef* a = FindEdge(r.first);
        const EdgeRef* b = FindEdge(r.second);
        if (!a || !b) {
            missing(!a ? r.first : r.second);
            return;
        }
        std::string host;
        if (!r.containing.empty()) {
            const std::string* h = SignalById(r.containing);
            if (!h) {
                missing(r.containing);
                return;
            }
            host = *h;
        }
        // Which end of each uncertain edge the relationship measures from and to. In another
        // tool's file a span that runs backwards between those ends is turned round, the ends
        // going with their edges; our own files (which name their relationships) hold what
        // the program drew, and come back as they were.
        const bool ownFile = !r.name.empty();
        std::int32_t startPoint = r.inside, endPoint = r.endPoint >= 0 ? r.endPoint : 0;
        auto at = [](const EdgeRef* e, std::int32_t late) { return late ? e->tl : e->te; };
        bool swapped = !ownFile && at(a, startPoint) > at(b, endPoint) && relKind != kRelSetup && relKind != kRelHold;
        if (swapped) {
            std::swap(a, b);
            std::swap(startPoint, endPoint);
        }
        Relationship* rel = NewRelationship();
        try {
            rel->relKind = relKind;
            const LogFont& font = relKind == kRelDelay ? st.delayFont : relKind == kRelMeasure ? st.measureFont : st.constraintFont;
            rel->font = font;
            rel->colour = relKind == kRelDelay ? st.delayColour : relKind == kRelMeasure ? st.measureColour : st.constraintColour;
            CopyName(rel->startRow, SignalName(a->signal)->c_str());
            rel->startEdge = a->transition;
            CopyName(rel->endRow, SignalName(b->signal)->c_str());
            rel->endEdge = b->transition;
            rel->startPoint = startPoint;
            rel->endPoint = endPoint;
            rel->subscriptEffects = r.subscript;
            rel->fixedLane = r.fixedLane;
            if (ownFile && !r.name.empty()) {
                fitted.Name(rel->hostRow, host, "Relationship row");  // as the diagram held it, the end row included
            } else if (!host.empty() && !NamesEqual(host.c_str(), rel->endRow)) {
                fitted.Name(rel->hostRow, host, "Relationship row");
                if (r.fixedLane == -1 && r.name.empty()) rel->fixedLane = 0;
            }
            CopyName(rel->name, relationshipNames.Unique(fitted.Wanted(baseName, "Relationship id")).c_str());
            fitted.Name(rel->displayName, r.displayName, "Relationship name");
            if (r.hasComment) rel->comment = fitted.Heap(r.comment, "Relationship comment");
            else if (r.name.empty()) rel->comment = fitted.Heap(cc.description, "Relationship comment");
            rel->labelType = r.labelType == -1 ? kLabelName : r.labelType;
            rel->hidden = !r.show;
            if (r.arrowHeadStyle >= 0) rel->arrowHeadStyle = r.arrowHeadStyle;
            rel->labelPosition = r.labelPosition;
            if (swapped)
                Log("WARNING: on Delay/Constraint/Measure '" + cc.parameterName +
                    "', negative Delays not allowed in Velmora, input\nSource and Target switched round.");
            std::string value;
            if (!r.expression.empty()) {
                value = r.expression;
            } else if (relKind == kRelMeasure) {
                // A measure has no value of its own.
            } else if (cc.hasMin || cc.parameterTable) {
                value = cc.parameterName;
                cc.used = true;
            } else if (relKind == kRelDelay && !ownFile) {
                // No value to go by: the delay keeps what the edges show. (A delay of our own
                // without a value had none in the diagram either.)
                const double from = Unit(at(a, startPoint));
                double mn = std::max(0.0, Unit(b->te) - from);
                double mx = std::max(mn, Unit(b->tl) - from);
                value = MeasuredParameter(cc.parameterName, mn, mx, b->te != b->tl);
                Log("WARNING: on Delay '" + value +
                    "', Source/Target incompatible with the\n'Expression' information. Delay source and target "
                    "information are used only,\nExpression information discarded.");
            }
            rel->valueExpr = fitted.Heap(value, "Relationship value");
            Append(st.relationships, rel);
        } catch (...) {
            FreeRelationship(rel);
            throw;
        }
        return;
    }
    if (tdml::SameName(type, "Break")) {
        const EdgeRef* e = FindEdge(r.second);
        if (!e && !r.hasTime) {
            missing(r.second);
            return;
        }
        TimeBreak* br = NewTimeBreak();
        br->time = r.hasTime ? r.time : e->te;
        br->style = r.breakStyle >= 0 ? r.breakStyle : st.breakStyle;
        try {
            Append(st.timeBreaks, br);
        } catch (...) {
            FreeTimeBreak(br);
            throw;
        }
        return;
    }
    const std::string* firstRow = SignalById(r.first);
    const EdgeRef* e = FindEdge(r.second);
    if (!firstRow || !e) {
        missing(!firstRow ? r.first : r.second);
        return;
    }
    const std::string& comment = r.hasComment ? r.comment : !r.labelText.empty() ? r.labelText : cc.description;
    std::int32_t labelType = r.labelType;
    if (!r.hasComment && !r.labelText.empty()) labelType = kLabelComment;
    if (tdml::SameName(type, "SampleEvent")) {
        SampleEvent* ev = NewSampleEvent();
        try {
            CopyName(ev->secondRow, firstRow->c_str());
            CopyName(ev->triggerRow, SignalName(e->signal)->c_str());
            ev->edge = e->transition;
            CopyName(ev->name, sampleNames.Unique(fitted.Wanted(baseName, "Sample event id")).c_str());
            fitted.Name(ev->displayName, r.displayName, "Sample event name");
            ev->time = r.sampleEndTime;
            ev->startOffset = r.sampleOffset;
            ev->arrowHeadStyle = r.arrowHeadStyle >= 0 ? r.arrowHeadStyle : 1;
            ev->boxMin = r.windowBefore;
            ev->boxMax = r.windowAfter;
            ev->boxShape = r.windowShape;
            ev->transitionsChoice = r.transitions;
            ev->font = st.sampleFont;
            ev->colour = st.sampleColour;
            ev->labelType = labelType;
            ev->hidden = !r.show;
            ev->fixedLane = r.fixedLane;
            CopyName(ev->hostRow, RowName(r.hostRow, "Sample event row").c_str());
            ev->comment = fitted.Heap(comment, "Sample event comment");
            Append(st.sampleEvents, ev);
        } catch (...) {
            FreeSampleEvent(ev);
            throw;
        }
        return;
    }
    FlagEvent* fl = NewFlagEvent();
    try {
        CopyName(fl->hostRow, firstRow->c_str());
        CopyName(fl->triggerRow, SignalName(e->signal)->c_str());
        fitted.Name(fl->flagType, r.flagType.empty() ? type : r.flagType, "Flag type");
        CopyName(fl->name, flagNames.Unique(fitted.Wanted(baseName, "Flag id")).c_str());
        fitted.Name(fl->displayName, r.displayName, "Flag name");
        fl->time = r.hasTime ? r.time : e->te;
        fl->startOffset = r.sampleOffset;
        fl->typeChoice = r.typeChoice >= 0 ? r.typeChoice : 2;
        fl->tackHeadStyle = r.arrowHeadStyle >= 0 ? r.arrowHeadStyle : 1;
        fl->font = st.flagFont;
        fl->colour = st.flagColour;
        fl->labelType = labelType;
        fl->hidden = !r.show;
        fl->comment = fitted.Heap(comment, "Flag comment");
        Append(st.flagEvents, fl);
    } catch (...) {
        FreeFlagEvent(fl);
        throw;
    }
}

void Converter::ConvertAnnotation(const tdml::ParseAnnotation& a) {
    Annotation* an = NewAnnotation(nullptr, st.annotationFont);
    an->id = nextAnnotationId++;
    try {
        an->colour = st.annotationColour;
        auto fit = fonts.find(Key(a.fontPtr));
        if (fit == fonts.end()) {
            Log("ERROR: Cannot find Font '" + a.fontPtr + "' for Annotation");
        } else {
            const tdml::ParseFont& font = d.fonts[fit->second];
            fitted.Name(an->font.faceName, font.face, "Font face");
            an->font.height = font.pointSize;
            an->colour = font.colour;
        }
        if (a.italic) an->font.italic = 1;
        if (a.bold) an->font.weight = kFontWeightBold;
        an->x = a.xOffset;
        an->attachMode = 0;
        an->y = (2.0 - static_cast<double>(a.yOffset)) * 500.0;
        an->edgeIndex = kAnyEdge;
        if (!a.ePtr.empty()) {
            const EdgeRef* e = FindEdge(a.ePtr);
            if (!e) {
                Log("ERROR: Cannot find State Value '" + a.ePtr + "' for Annotation");
            } else {
                const std::string* row = SignalName(e->signal);
                CopyName(an->rowName, row->c_str());
                an->edgeIndex = e->transition;
                an->attachMode = a.attachMode >= 1 ? a.attachMode : 2;
                an->x = a.xOffset + e->te;
                const std::int32_t* found = rowTops.Find(*st.waveforms, an->rowName);
                const std::int32_t top = found ? *found : 0;
                an->y = -static_cast<double>(top) - 500.0 * (static_cast<double>(a.yOffset) + 2.0);
            }
        }
        if (a.hasXpos) an->x = a.xpos;
        if (a.hasYpos) an->y = a.ypos;
        an->snapTarget = a.snapTarget;
        if (a.ePtr.empty() && a.hasTie) {
            CopyName(an->rowName, RowName(a.tieRow, "Annotation row").c_str());
            an->edgeIndex = a.tieEdge;
        }
        an->text = CopyHeapText(fitted.Text(a.text, "Annotation text").c_str());
        an->hidden = 0;
        an->useDefaultFont = a.defaultFont ? 1 : 0;
        Append(st.annotations, an);
    } catch (...) {
        FreeAnnotation(an);
        throw;
    }
    // Our own values (xpos, ypos) give the place itself; the standard's offsets only steps near it.
    if (!a.text.empty() && !(a.hasXpos && a.hasYpos)) {
        Log("WARNING: Annotation positioning incompatibility with TDML - Annotation '" + Quoted(a.text) +
            "' has been displaced");
    }
}

void Converter::ConvertCc(const ParseCc& c) {
    // Every parameter of the diagram comes back, used or not; the writer's own entries only
    // where a relationship takes its value from them.
    if (!c.used && !c.parameterTable) return;
    if (parameterKeys.count(ParameterKey(c.parameterName.c_str()))) return;
    parameterKeys.insert(ParameterKey(c.parameterName.c_str()));
    Parameter* p = NewParameter();
    try {
        p->name = CopyHeapText(fitted.Text(c.parameterName, "Parameter name").c_str());
        p->description = fitted.Heap(c.description, "Parameter description");
        double mn = c.minimum / st.unitFs, mx = (c.hasMax ? c.maximum : c.minimum) / st.unitFs;
        p->minimum = mn;
        p->maximum = mx;
        p->isCouple = std::fabs(mx - mn) > 0.1 && std::fabs(mx) > 0.1;
        std::string expr = c.hasExpression && !c.expression.empty()
                               ? c.expression
                               : p->isCouple ? FormatFixed(mn, 2) + "," + FormatFixed(mx, 2) : FormatFixed(mn, 2);
        p->expression = CopyHeapText(fitted.Text(expr, "Parameter expression").c_str());
        p->valueValid = c.hasMin ? 1 : 0;
        Append(st.parameters, p, true);
    } catch (...) {
        FreeParameter(p);
        throw;
    }
}

void Converter::ConvertRuler(const tdml::ParseRuler& r) {
    auto fit = fonts.find(Key(r.labelFont));
    if (fit == fonts.end()) {
        Log("ERROR: Cannot find Font '" + r.labelFont + "' for Ruler");
        return;
    }
    const tdml::ParseFont& font = d.fonts[fit->second];
    CustomRuler* ru = NewCustomRuler();
    try {
        fitted.Name(ru->name, r.name, "Ruler name");
        ru->font = st.rulerFont;
        fitted.Name(ru->font.faceName, font.face, "Font face");
        ru->font.height = font.pointSize;
        ru->fontColour = font.colour;
        ru->height = r.height;
        ru->graduationWidth = r.gradWidth;
        ru->startTime = r.timeStart;
        ru->endTime = r.timeEnd;
        ru->steps = r.steps;
        CopyName(ru->startWaveform, RowName(r.startSignal, "Ruler row").c_str());
        CopyName(ru->endWaveform, RowName(r.endSignal, "Ruler row").c_str());
        ru->hidden = r.hidden;
        ru->showLabel = r.showLabel;
        ru->showVerticalLines = r.showVertical;
        ru->locked = r.locked;
        ru->barStyle = r.horizStyle;
        ru->barColour = r.horizColour;
        ru->verticalLineStyle = r.verticStyle;
        ru->verticalLineColour = r.verticColour;
        ru->labelType = r.labelType;
        ru->labelPosition = r.labelLocation;
        ru->labelText = fitted.Heap(r.labelText, "Ruler label text");
        for (const tdml::ParseGraduation& g : r.graduations) {
            RulerGraduation* gr = NewRulerGraduation();
            gr->time = g.time;
            gr->location = g.location;
            gr->labelType = g.labelType;
            gr->shown = g.shown;
            gr->text = fitted.Heap(g.text, "Ruler graduation text");
            if (!ListAppend(ru->graduations, gr)) {
                FreeRulerGraduation(gr);
                throw -3;
            }
        }
        Append(st.waveforms, ru);
    } catch (...) {
        FreeCustomRuler(ru);
        throw;
    }
}

bool Converter::Run(double* endTime) {
    for (Relationship* r : SItems<Relationship>(*st.relationships)) relationshipNames.Add(r->name);
    for (SampleEvent* e : SItems<SampleEvent>(*st.sampleEvents)) sampleNames.Add(e->name);
    for (FlagEvent* f : SItems<FlagEvent>(*st.flagEvents)) flagNames.Add(f->name);
    for (Parameter* p : DItems<Parameter>(*st.parameters)) parameterKeys.insert(ParameterKey(p->name));
    for (Annotation* a : SItems<Annotation>(*st.annotations))
        if (a->id >= nextAnnotationId) nextAnnotationId = a->id + 1;
    {
        std::string tool = d.toolName;
        while (!tool.empty() && (tool.back() == ' ' || tool.back() == '\n' || tool.back() == '\r')) tool.pop_back();
        while (!tool.empty() && (tool.front() == ' ' || tool.front() == '\n')) tool.erase(0, 1);
        ownFile = tdml::SameName(tool, "Velmora");
    }
    for (const auto& c : d.connections) connections[Key(c.id)] = c.mnemonic;
    names.resize(d.signals.size());
    for (std::size_t i = 0; i < d.signals.size(); ++i) {
        const ParseSignal& s = d.signals[i];
        auto it = connections.find(Key(s.connectionId));
        if (it != connections.end()) {
            // "/" in front marks an active-low name.
            const std::string& m = it->second;
            bool activeLow = !s.spacer && m.size() > 1 && m[0] == '/';
            names[i] = {activeLow ? m.substr(1) : m, true, activeLow};
        }
        if (!s.id.empty()) signalIds.emplace(Key(s.id), i);
    }
    UniqueRowNames();
    // Where the e elements that something refers to stand: signal and transition.
    WantedIds wanted;
    for (const auto& r : d.relationships) {
        if (!r.first.empty()) wanted.Add(r.first);
        if (!r.second.empty()) wanted.Add(r.second);
    }
    for (const auto& a : d.annotations)
        if (!a.ePtr.empty()) wanted.Add(a.ePtr);
    std::string key;
    for (std::size_t i = 0; i < d.signals.size() && !wanted.Empty(); ++i) {
        const ParseSignal& s = d.signals[i];
        if (s.spacer) continue;
        std::int32_t made = 0;
        bool first = true, initialOnly = false;
        for (const ParseEdge& e : s.edges) {
            double mid = e.hasNominal ? e.nominal : (e.te + e.tl) / 2;
            std::int32_t transition;
            if (s.clock) {
                transition = ClockTransitionAt(s, mid);
            } else if (first && e.te <= 0.1 && e.tl <= 0.1) {
                transition = -1;
                initialOnly = s.edges.Id(e).empty();
            } else if (initialOnly && made == 0 && std::fabs(mid) <= 0.1) {
                transition = -1;
                initialOnly = false;
            } else {
                ++made;
                transition = 2 * made - 1;
                initialOnly = false;
            }
            first = false;
            const std::string_view id = s.edges.Id(e);
            if (!id.empty() && wanted.Has(id, key)) edges.emplace(key, EdgeRef{i, transition, e.te, e.tl});
        }
    }
    for (std::size_t i = 0; i < d.ccs.size(); ++i) ccs.emplace(Key(d.ccs[i].id), i);
    for (std::size_t i = 0; i < d.fonts.size(); ++i) fonts.emplace(Key(d.fonts[i].id), i);

    for (const tdml::ParseItem& item : d.order) {
        switch (item.kind) {
            case tdml::ParseKind::Signal:
                if (!ConvertSignal(item.index)) return false;
                break;
            case tdml::ParseKind::Relationship: ConvertRelationship(d.relationships[item.index]); break;
            case tdml::ParseKind::Annotation: ConvertAnnotation(d.annotations[item.index]); break;
            case tdml::ParseKind::Ruler: ConvertRuler(d.rulers[item.index]); break;
            case tdml::ParseKind::Cc: break;
        }
    }
    // Parameters come last: only the entries that some relationship uses.
    for (const ParseCc& c : d.ccs) ConvertCc(c);
    if (uncertaintyWarning) {
        Log("WARNING: The project contains edge earliest and latest uncertainty values,");
        Log("          Velmora does not support earliest and latest uncertainties, while it");
        Log("          supports Min and Max uncertainty values. These earliest and Latest values");
        Log("          have been converted in the following way :");
        Log("                   (earliest value + latest value) / 2 = mean value.");
        Log("          +mean value and -mean value have been added to the left and right sides of the edge position.");
    }
    *endTime = endRelationTime > 1.0 ? endRelationTime : d.lastEdgeTime;
    return true;
}

}  // namespace

bool ConvertTdml(tdml::TdmlDocument& doc, tdml::ParseFailure& failure, double* endTime) {
    Converter c(doc, failure);
    return c.Run(endTime);
}

}  // namespace inout
