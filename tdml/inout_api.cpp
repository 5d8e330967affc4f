// The exported functions. Every one catches what the code below throws (the integer codes, out of
// memory) and returns it as its result, so that no exception crosses the library's boundary.
#include "tdml/inout_api.h"

#include <cstring>
#include <new>

#include "tdml/inout_state.h"
#include "tdml/tdml_convert.h"
#include "tdml/tdml_write.h"
#include "tdml/xml_reader.h"

using namespace inout;

namespace {

// Runs one exported step: an int thrown below becomes the return value as it is, while bad_alloc
// and any other exception both become -3.
template <class F>
std::int32_t Guard(F&& f) {
    try {
        return f();
    } catch (int code) {
        return code;
    } catch (const std::bad_alloc&) {
        return -3;
    } catch (...) {
        return -3;
    }
}

// A null destination is skipped. Text longer than size-1 bytes is cut there and a terminator
// follows the copied bytes; with size 16 and a 20-character text, 15 bytes are copied and dst[15]
// becomes the terminator.
void CopyOut(char* dst, std::size_t size, const std::string& text) {
    if (!dst) return;
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

}  // namespace

extern "C" {

std::int32_t SetInOutFormat(std::FILE* stream, std::int32_t format, std::int32_t defaultHeight,
                            ListHeader** waveforms, ListHeader** timeBreaks, ListHeader** annotations,
                            ListHeader** relationships, ListHeader** sampleEvents, ListHeader** flagEvents,
                            ListHeader** parameters, MessageList** messages) {
    // Only the TDML format is accepted, and every list pointer must be given; otherwise the call
    // returns -4 and leaves the state untouched.
    if (format != kInOutFormatTdml) return -4;
    if (!waveforms || !timeBreaks || !annotations || !relationships || !sampleEvents || !flagEvents ||
        !parameters || !messages)
        return -4;
    // Binds the stream and the caller's list heads into the shared state that the Out and In calls
    // use; bound is what Fmt_OutUserValue and Fmt_InHeader check before working.
    State& s = S();
    s.stream = stream;
    s.bound = true;
    g_defaultWaveformHeight = defaultHeight;
    s.waveforms = waveforms;
    s.timeBreaks = timeBreaks;
    s.annotations = annotations;
    s.relationships = relationships;
    s.sampleEvents = sampleEvents;
    s.flagEvents = flagEvents;
    s.parameters = parameters;
    s.messages = messages;
    // What an earlier run left is forgotten, not freed (its reset call freed it).
    s.fonts.clear();
    s.userValues.clear();
    s.spacerWritten = s.bounceConverted = s.othersReadDifferently = false;
    s.earlyElementStarts.clear();
    s.internalCc = nullptr;
    // Counters and the unit go back to their start values, and any document or failure from an
    // earlier read is dropped, so each binding starts a fresh run.
    s.idCounter = 1000000;
    s.unitFs = 1e6;
    s.doc.reset();
    s.failure = tdml::ParseFailure();
    s.errorExcerpt.clear();
    return 0;
}

// Clears the collected fonts, user values and early element starts and destroys the internal
// object through DestroyInternalCc; unlike SetInOutFormat it leaves the binding, the parsed
// document and the failure as they are.
void Fmt_OutReset() {
    State& s = S();
    s.fonts.clear();
    s.userValues.clear();
    s.earlyElementStarts.clear();
    DestroyInternalCc();
}

std::int32_t Fmt_OutHeader(std::int32_t timeUnit, const LogFont* labelFont, Colour labelColour) {
    // Each Out wrapper below only forwards to its inout function under Guard, so its result is
    // that function's result or a caught code.
    return Guard([&] { return OutHeader(timeUnit, labelFont, labelColour); });
}
std::int32_t Fmt_OutSignals(void* item) {
    return Guard([&] { return OutSignals(item); });
}
std::int32_t Fmt_OutFooter(const char* date, const char* description, const char* designer, const char* revision) {
    return Guard([&] { return OutFooter(date, description, designer, revision); });
}
// Needs a bound state, else -4. A null or empty key is ignored with success and a null value is
// stored as the empty string; pairs are only collected here, in call order, with duplicates kept.
std::int32_t Fmt_OutUserValue(const char* key, const char* value) {
    State& s = S();
    if (!s.bound) return -4;
    if (!key || !*key) return 0;
    s.userValues.emplace_back(key, value ? value : "");
    return 0;
}
std::int32_t Fmt_OutStartRelation(double endTime) {
    return Guard([&] { return OutStartRelation(endTime); });
}
std::int32_t Fmt_OutDelay(Relationship* relationship) {
    return Guard([&] { return OutDelay(relationship); });
}
std::int32_t Fmt_OutBreak(TimeBreak* timeBreak) {
    return Guard([&] { return OutBreak(timeBreak); });
}
std::int32_t Fmt_OutEvent(SampleEvent* event) {
    return Guard([&] { return OutEvent(event); });
}
std::int32_t Fmt_OutFlag(FlagEvent* flag) {
    return Guard([&] { return OutFlag(flag); });
}
std::int32_t Fmt_OutEndRelation() {
    return Guard([&] { return OutEndRelation(); });
}
std::int32_t Fmt_OutAnnotation(Annotation* annotation) {
    return Guard([&] { return OutAnnotation(annotation); });
}

std::int32_t Fmt_InParams(std::int32_t breakStyle, const LogFont* delayFont, Colour delayColour,
                          const LogFont* constraintFont, Colour constraintColour, const LogFont* flagFont,
                          Colour flagColour, const LogFont* sampleFont, Colour sampleColour,
                          const LogFont* annotationFont, Colour annotationColour, const LogFont* rulerFont,
                          Colour rulerColour, const LogFont* measureFont, Colour measureColour) {
    // Stores the style, fonts and colours for the reading that follows; a null font pointer resets
    // that font to a default LogFont. The binding is not checked here.
    State& s = S();
    s.breakStyle = breakStyle;
    auto set = [](LogFont& dst, const LogFont* src) { dst = src ? *src : LogFont{}; };
    set(s.delayFont, delayFont);
    set(s.constraintFont, constraintFont);
    set(s.flagFont, flagFont);
    set(s.sampleFont, sampleFont);
    set(s.annotationFont, annotationFont);
    set(s.rulerFont, rulerFont);
    set(s.measureFont, measureFont);
    s.delayColour = delayColour;
    s.constraintColour = constraintColour;
    s.flagColour = flagColour;
    s.sampleColour = sampleColour;
    s.annotationColour = annotationColour;
    s.rulerColour = rulerColour;
    s.measureColour = measureColour;
    return 0;
}

std::int32_t Fmt_InHeader(std::int32_t* timeUnit, const LogFont* labelFont, Colour labelColour, double* endTime) {
    return Guard([&]() -> std::int32_t {
        State& s = S();
        if (!s.bound || !s.stream) return -4;
        // Each call parses from scratch into a new document, replacing any earlier one.
        s.doc = std::make_unique<tdml::TdmlDocument>();
        s.failure = tdml::ParseFailure();
        tdml::XmlReader reader(s.stream);
        bool ok = tdml::ParseTdml(reader, *s.doc, s.failure);
        // A well-formed file without a timing.diagram element still fails, reported at the
        // reader's position when parsing stopped.
        if (ok && !s.doc->timingDiagramSeen) {
            ok = false;
            s.failure.line = reader.Line();
            s.failure.excerpt = reader.Excerpt();
            s.failure.reason = "no timing.diagram element";
        }
        // A failure is logged with its line and returns -6; Fmt_InErr then gives that line and the
        // excerpt.
        if (!ok) {
            Log("ERROR: " + s.failure.reason + " (line " + std::to_string(s.failure.line) + ")");
            return -6;
        }
        // The file's user units pick the unit: 1e-9 is not below 1e-10 but is below 1e-8, so it
        // becomes kUnitNs, and anything from 0.01 up becomes kUnitS.
        double u = s.doc->userUnits;
        std::int32_t unit = u < 1e-10 ? kUnitPs : u < 1e-8 ? kUnitNs : u < 1e-5 ? kUnitUs : u < 0.01 ? kUnitMs : kUnitS;
        s.unitFs = TimeUnitFemtoseconds(unit);
        double end = 0.0;
        if (!ConvertTdml(*s.doc, s.failure, &end)) {
            Log("ERROR: " + s.failure.reason + " (line " + std::to_string(s.failure.line) + ")");
            return -6;
        }
        // Outputs are written only on success and only through non-null pointers.
        if (timeUnit) *timeUnit = unit;
        if (endTime) *endTime = end;
        return 0;
    });
}

std::int32_t Fmt_InFooter(char* date, char* description, char* designer, char* revision) {
    // Without a parsed document every field is set to the empty string; otherwise each is copied,
    // cut to the caller's buffer size.
    State& s = S();
    const tdml::TdmlDocument* d = s.doc.get();
    CopyOut(date, kInDateSize, d ? d->date : std::string());
    CopyOut(description, kInTextSize, d ? d->description : std::string());
    CopyOut(designer, kInTextSize, d ? d->designer : std::string());
    CopyOut(revision, kInTextSize, d ? d->revision : std::string());
    return 0;
}

const char* Fmt_InErr(std::int32_t* line) {
    State& s = S();
    // The excerpt is copied into the state so the returned pointer stays valid until the next
    // Fmt_InErr or SetInOutFormat, even after another read resets the failure.
    if (line) *line = s.failure.line;
    s.errorExcerpt = s.failure.excerpt;
    return s.errorExcerpt.c_str();
}

const char* Fmt_InUserValue(const char* key) {
    const tdml::TdmlDocument* d = S().doc.get();
    if (!d || !key) return nullptr;
    // Returns the first pair whose name matches by SameName; the pointer refers into the parsed
    // document and lasts until Fmt_InReset, Fmt_InHeader or SetInOutFormat drops that document.
    for (const auto& [k, v] : d->userValues)
        if (tdml::SameName(k, key)) return v.c_str();
    return nullptr;
}

// Drops only the parsed document; the binding, the failure and the read parameters stay.
void Fmt_InReset() { S().doc.reset(); }

}  // extern "C"
