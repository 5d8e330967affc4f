#pragma once
// The format library's one module-wide state: the binding made by SetInOutFormat, element ids,
// registered fonts, the writer's internal cc list, time conversion and the reader's results.
// One export or import at a time, from one thread.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/model/records.h"
#include "tdml/tdml_parse.h"

namespace inout {

extern std::int32_t g_defaultWaveformHeight;  // tdml/inout_default_height.cpp

struct FontEntry {
    LogFont font;
    Colour colour;
    std::int32_t id;
};

struct State {
    std::FILE* stream = nullptr;
    bool bound = false;
    // Addresses of the host's list pointers, read through at each use.
    ListHeader** waveforms = nullptr;
    ListHeader** timeBreaks = nullptr;
    ListHeader** annotations = nullptr;
    ListHeader** relationships = nullptr;
    ListHeader** sampleEvents = nullptr;
    ListHeader** flagEvents = nullptr;
    ListHeader** parameters = nullptr;
    MessageList** messages = nullptr;

    std::int32_t idCounter = 1000000;
    std::vector<FontEntry> fonts;
    ListHeader* internalCc = nullptr;  // Parameter records (doubly linked)
    double unitFs = 1e6;               // femtoseconds per display unit of the diagram
    // Diagram texts that TDML has no element for, written as top-level user-defined values.
    std::vector<std::pair<std::string, std::string>> userValues;
    // What a reader of the file's standard content sees differently, for the log's closing lines.
    bool spacerWritten = false;
    bool bounceConverted = false;
    bool othersReadDifferently = false;  // any line said what another reader moves or changes
    // The earliest time (te, fs) of each edge element written earlier than its edge: a reader
    // places what points at the element there.
    std::unordered_map<std::int32_t, double> earlyElementStarts;

    // Reader.
    std::unique_ptr<tdml::TdmlDocument> doc;
    tdml::ParseFailure failure;
    std::string errorExcerpt;
    std::int32_t breakStyle = 0;
    LogFont delayFont{}, constraintFont{}, flagFont{}, sampleFont{}, annotationFont{}, rulerFont{}, measureFont{};
    Colour delayColour = 0, constraintColour = 0, flagColour = 0, sampleColour = 0, annotationColour = 0,
           rulerColour = 0, measureColour = 0;
};

State& S();

// "KD%d" of a number, and the next id of the export.
std::string FormatElementId(std::int32_t id);
std::string NextElementId();
// A new font entry with its id; fonts are never compared.
std::int32_t RegisterFont(const LogFont& font, Colour colour);
// A new entry of the internal cc list; returns its id number.
std::int32_t AddInternalCc(const char* name, double minimum, double maximum, int couple, int valid);
void DestroyInternalCc();

// Output: every piece goes to the stream at once; false when the stream reports a failure.
bool Out(const std::string& text);
// Text escaped for XML element content and attribute values.
std::string Esc(const char* text);
inline std::string Esc(const std::string& text) { return Esc(text.c_str()); }

// File times: picoseconds (the default time units that every file declares), as exact decimals.
std::string FileTime(double fs);
// A value in the diagram's display unit, in picoseconds with two decimals.
std::string UnitValueAsFileTime(double value);
// Colour as six hexadecimal digits red, green, blue.
std::string HexColour(Colour c);

void Log(const std::string& line);
// A line about what a reader of the file's standard content moves or changes (one that does not
// take our own user-defined values and attributes).
void LogOtherReaders(const std::string& line);

// Label keywords and state letters of the file.
const char* LabelTypeKeyword(std::int32_t type, bool relationshipForm);
// The word for where a ruler's or a graduation's labels stand (read by LocationFromKeyword).
const char* LocationKeyword(std::int32_t location);
const char* StateLetter(std::int32_t state);

// Uncertainty of the transition into `edge` from `prevState`, waveform defaults applied, 0 for a
// contact bounce.
double EdgeMinUncertainty(const Waveform* w, std::int32_t prevState, const Edge* edge);
double EdgeMaxUncertainty(const Waveform* w, std::int32_t prevState, const Edge* edge);

}  // namespace inout
