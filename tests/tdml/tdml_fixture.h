/*
 * Gives the TDML tests one owner, TdmlLists, for the eight lists the library reads and fills, plus
 * builders that append rows, parameters and relationships. Bind registers the addresses of the
 * list members, so the library writes new lists straight into them. ExportLists and ImportLists
 * call the library's Fmt_Out and Fmt_In functions in a fixed order and end with the matching reset
 * whether or not a step failed. ExportToText and ImportText run those sequences through a
 * temporary file. A TdmlLists must stay in place and alive until that reset has run, and its
 * destructor frees whatever the lists hold.
 */
#pragma once
// A diagram's lists as the host hands them to the TDML library, with builders for its objects and
// the export and import call sequences of the library's functions.
#include <cstdio>
#include <string>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"
#include "tdml/inout_api.h"

// Copying is deleted because two copies would destroy the same lists. With the copy constructor
// declared, no move is generated either, so the addresses Bind registers stay valid.
struct TdmlLists {
    // Each pointer stays null until a builder appends the first item or the library creates the
    // list through the address Bind gave it.
    ListHeader* waveforms = nullptr;
    ListHeader* breaks = nullptr;
    ListHeader* annotations = nullptr;
    ListHeader* relationships = nullptr;
    ListHeader* samples = nullptr;
    ListHeader* flags = nullptr;
    ListHeader* parameters = nullptr;
    MessageList* messages = nullptr;

    TdmlLists() = default;
    TdmlLists(const TdmlLists&) = delete;
    TdmlLists& operator=(const TdmlLists&) = delete;
    ~TdmlLists() { Clear(); }
    // Frees each list with the freer for its item type, then nulls every pointer, so Clear
    // followed by the destructor frees nothing twice.
    void Clear() {
        if (waveforms) ListDestroy(waveforms, FreeWaveformItem);
        if (breaks) ListDestroy(breaks, FreeTimeBreak);
        if (annotations) ListDestroy(annotations, FreeAnnotation);
        if (relationships) ListDestroy(relationships, FreeRelationship);
        if (samples) ListDestroy(samples, FreeSampleEvent);
        if (flags) ListDestroy(flags, FreeFlagEvent);
        // Parameters are kept in a doubly linked list, filled with DListAppend in AddParameter, so
        // they need DListDestroy.
        if (parameters) DListDestroy(parameters, kDestroyForward, FreeParameter);
        if (messages) ListDestroy(messages, FreeHeapTextItem);
        waveforms = breaks = annotations = relationships = samples = flags = parameters = messages = nullptr;
    }
    // height is what the reader gives rows that carry no height of their own; the default of 700
    // matches the height AddSignal sets.
    std::int32_t Bind(std::FILE* f, std::int32_t height = 700) {
        return SetInOutFormat(f, kInOutFormatTdml, height, &waveforms, &breaks, &annotations, &relationships,
                              &samples, &flags, &parameters, &messages);
    }
    // Copies each line into a std::string so the result survives Clear.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (char* line : SItems<char>(messages)) out.push_back(line);
        return out;
    }

    // Builders.
    Waveform* AddSignal(const char* name, std::int32_t initial, std::vector<std::pair<int, double>> records,
                        std::int32_t kind = kKindSignal) {
        // Each (state, duration) pair becomes one edge, in the order given; an empty vector leaves
        // an empty edge list, which AddClock fills.
        Waveform* w = NewWaveform();
        w->kind = kind;
        CopyName(w->name, name);
        w->height = 700;
        w->initialState = initial;
        w->labelType = kLabelDefault;
        w->condensed = 1;
        w->bitIndex = -1;
        w->edges = ListCreate();
        int i = 0;
        for (auto [state, duration] : records) {
            Edge* e = NewEdge(nullptr, kLabelDefault, state, duration);
            // Edges get even indices: three records are numbered 0, 2 and 4.
            e->index = 2 * i++;
            ListAppend(w->edges, e);
        }
        Append(&waveforms, w);
        return w;
    }
    // Generates the records instead of taking them. duty is a percentage, and period and offset
    // use the same units as durations.
    Waveform* AddClock(const char* name, double period, double offset, int duty, bool startsHigh, double end) {
        Waveform* w = AddSignal(name, startsHigh ? kStateHigh : kStateLow, {}, kKindClock);
        w->clockPeriod = period;
        w->clockOffset = offset;
        w->dutyCycle = duty;
        // The records a clock carries: from its offset, alternating duty part and rest.
        double t = offset;
        // p swaps between duty and 100 - duty. For period 10, duty 30, offset 0, starting low and
        // end 25, the records are High 3, Low 7, High 3, Low 7, High 3, Low 7; the last runs to
        // 30, past end. The 501 cap also ends the loop when chunks are 0 and t never grows.
        int p = duty, i = 0;
        std::int32_t z = w->initialState;
        while (t < end && i < 501) {
            double chunk = p * period * 0.01;
            p = 100 - p;
            // The toggle comes before the edge is made, so the first record holds the opposite of
            // the initial state.
            z = z == kStateHigh ? kStateLow : kStateHigh;
            Edge* e = NewEdge(nullptr, kLabelDefault, z, chunk);
            e->index = 2 * i++;
            ListAppend(w->edges, e);
            t += chunk;
        }
        return w;
    }
    // Both strings are copied to the heap. A parameter counts as a couple exactly when minimum and
    // maximum differ.
    Parameter* AddParameter(const char* name, const char* expr, double mn, double mx) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(name);
        p->expression = CopyHeapText(expr);
        p->minimum = mn;
        p->maximum = mx;
        p->isCouple = mn != mx;
        if (!parameters) parameters = ListCreate();
        DListAppend(parameters, p);
        return p;
    }
    // Ends are row names plus edge indices in AddSignal's numbering.
    Relationship* AddRelationship(int kind, const char* name, const char* from, int fromEdge, const char* to,
                                  int toEdge, const char* value) {
        Relationship* r = NewRelationship();
        r->relKind = kind;
        CopyName(r->name, name);
        CopyName(r->startRow, from);
        r->startEdge = fromEdge;
        CopyName(r->endRow, to);
        r->endEdge = toEdge;
        r->labelType = kLabelName;
        r->valueExpr = CopyHeapTextOrNone(value);
        Append(&relationships, r);
        return r;
    }
    static void Append(ListHeader** slot, void* item) {
        if (!*slot) *slot = ListCreate();
        ListAppend(*slot, item);
    }
};

// The opening of a file with rows A (rising at 10 ns, falling at 20 ns) and B (13 ns, 23 ns),
// their e elements a0-a2 and b0-b2, up to the relationships.
inline const std::string kRowsAAndB =
    "<timing.diagram default.time.units=\"1e-12\" user.time.units=\"1e-9\">"
    "<sources><connection id=\"c1\"><conn.mnemonic>A</conn.mnemonic></connection>"
    "<connection id=\"c2\"><conn.mnemonic>B</conn.mnemonic></connection></sources>"
    "<signal id=\"s1\"><conn.ptr conn.id=\"c1\"/><waveform>"
    "<e id=\"a0\" s=\"0\" te=\"0\"/><e id=\"a1\" s=\"1\" te=\"10000\"/><e id=\"a2\" s=\"0\" te=\"20000\"/>"
    "</waveform></signal>"
    "<signal id=\"s2\"><conn.ptr conn.id=\"c2\"/><waveform>"
    "<e id=\"b0\" s=\"0\" te=\"0\"/><e id=\"b1\" s=\"1\" te=\"13000\"/><e id=\"b2\" s=\"0\" te=\"23000\"/>"
    "</waveform></signal>";

// The export sequence of the host; the first non-zero result ends it.
inline std::int32_t ExportLists(TdmlLists& d, std::FILE* f, std::int32_t unit, double end,
                                const LogFont& labelFont = MakeLogFont("Verdana", 9), Colour colour = 0,
                                const char* date = "", const char* subject = "", const char* author = "",
                                const char* revision = "") {
    // Each later step runs only while r is 0, so the first failing code is returned; after a
    // failure the loops still walk their lists but call nothing.
    std::int32_t r = d.Bind(f);
    if (!r) r = Fmt_OutHeader(unit, &labelFont, colour);
    for (void* item : SItems<void>(d.waveforms))
        if (!r) r = Fmt_OutSignals(item);
    // Delays, breaks, samples and flags go inside the relationship block opened here; annotations
    // come after it is closed.
    if (!r) r = Fmt_OutStartRelation(end);
    for (Relationship* x : SItems<Relationship>(d.relationships))
        if (!r) r = Fmt_OutDelay(x);
    for (TimeBreak* x : SItems<TimeBreak>(d.breaks))
        if (!r) r = Fmt_OutBreak(x);
    for (SampleEvent* x : SItems<SampleEvent>(d.samples))
        if (!r) r = Fmt_OutEvent(x);
    for (FlagEvent* x : SItems<FlagEvent>(d.flags))
        if (!r) r = Fmt_OutFlag(x);
    if (!r) r = Fmt_OutEndRelation();
    for (Annotation* x : SItems<Annotation>(d.annotations))
        if (!r) r = Fmt_OutAnnotation(x);
    if (!r) r = Fmt_OutFooter(date, subject, author, revision);
    Fmt_OutReset();
    return r;
}

// code is 0 on success; the tests expect -6 for malformed input and -3 when memory runs out.
// errorLine and excerpt are set only on failure, the footer fields only on success, and unit stays
// -1 unless the header read sets it.
struct ImportResult {
    std::int32_t code = 0;
    std::int32_t unit = -1;
    double end = 0.0;
    std::int32_t errorLine = 0;
    std::string excerpt;
    char date[kInDateSize] = {}, description[kInTextSize] = {}, designer[kInTextSize] = {},
         revision[kInTextSize] = {};
};

inline ImportResult ImportLists(TdmlLists& d, std::FILE* f) {
    ImportResult res;
    LogFont font = MakeLogFont("Arial", 8);
    d.Bind(f);
    Fmt_InParams(1, &font, 1, &font, 2, &font, 3, &font, 4, &font, 5, &font, 6, &font, 7);
    // This call reads the whole file into the bound lists, as the height test that calls only
    // Fmt_InHeader shows.
    res.code = Fmt_InHeader(&res.unit, &font, 0, &res.end);
    // On failure, Fmt_InErr supplies the line and returns the nearby text, which is copied into
    // excerpt.
    if (res.code == 0) Fmt_InFooter(res.date, res.description, res.designer, res.revision);
    else res.excerpt = Fmt_InErr(&res.errorLine);
    // Runs on both paths, before ImportText closes the stream.
    Fmt_InReset();
    return res;
}

// Text through a temporary stream.
inline std::string ExportToText(TdmlLists& d, std::int32_t unit, double end, std::int32_t* result = nullptr) {
    // result, when given, receives the export's code, so the text can be inspected even after a
    // failure.
    std::FILE* f = std::tmpfile();
    std::int32_t r = ExportLists(d, f, unit, end);
    if (result) *result = r;
    std::fflush(f);
    // Flushing and rewinding let the loop below read back every byte the export wrote.
    std::rewind(f);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

inline ImportResult ImportText(TdmlLists& d, const std::string& text) {
    // The rewind makes the reader start at the first byte. The file is closed only after
    // ImportLists has reset the library.
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    ImportResult r = ImportLists(d, f);
    std::fclose(f);
    return r;
}

template <class T>
inline std::vector<T*> Items(const ListHeader* list) {
    std::vector<T*> out;
    for (T* x : SItems<T>(list)) out.push_back(x);
    return out;
}
