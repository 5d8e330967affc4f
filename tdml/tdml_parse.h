#pragma once
// First pass of a TDML import: the file read into parse records, without touching a diagram.
// Times are femtoseconds, converted with the units that the file declares.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tdml {

class XmlReader;

struct ParseConnection {
    std::string id;
    std::string mnemonic;
};

struct ParseEdge {
    std::string id;
    int state = 1;  // low
    int labelType = -1;
    int locked = 0;
    double te = 0.0;
    double tl = 0.0;
    std::string labelText;
    long long value = 99999999;  // none
    bool hasNominal = false;     // the edge's own time when earliest and latest are not symmetric
    double nominal = 0.0;
};

struct ParseSignal {
    int line = 0;
    std::string excerpt;
    int height = 0;
    std::string id;
    std::string connectionId;
    bool clock = false;
    bool clockInfo = false;
    bool spacer = false;
    bool show = true;
    bool inverted = false;
    bool locked = false;
    bool sloped = false;
    int labelType = -1;
    double period = 100000.0;
    int duty = 50;
    double offset = 0.0;
    double jitterFalling = 0.0;
    double jitterRising = 0.0;
    int msb = 0;
    int lsb = 0;
    int radix = 0;
    bool hasWidth = false;
    // A row may hold millions: a deque grows without moving or copying what it holds.
    std::deque<ParseEdge> edges;
};

struct ParseRelationship {
    bool show = true;
    std::string id;
    std::string type;
    std::string cc;
    std::string containing;
    std::string first;   // source.e, or target.signal.ptr
    std::string second;  // target.e, or e.ptr
    int labelType = -1;
    int fixedLane = -1;
    int inside = 0;
    std::string labelText;
    double sampleEndTime = 0.0;
    double sampleOffset = 0.0;
    // Carried by our own files so that nothing is lost on a round trip.
    std::string name;
    std::string displayName;
    std::string flagType;
    std::string comment;
    bool hasComment = false;
    std::string expression;
    bool hasTime = false;
    double time = 0.0;
    int endPoint = -1;
};

struct ParseAnnotation {
    std::string ePtr;
    std::string fontPtr;
    bool italic = false;
    bool bold = false;
    double xOffset = 0.0;
    long long yOffset = 0;
    std::string text;
    bool hasXpos = false;
    double xpos = 0.0;
    bool hasYpos = false;
    double ypos = 0.0;
    int attachMode = -1;
};

struct ParseFont {
    std::string id;
    std::string face;
    int pointSize = 10;
    std::uint32_t colour = 0;
};

struct ParseCc {
    std::string id;
    std::string symbol;
    std::string parameterName;
    std::string expression;
    bool hasExpression = false;
    std::string description;
    bool hasMin = false;
    bool hasMax = false;
    double minimum = 0.0;
    double maximum = 0.0;
    bool parameterTable = false;  // listed under "Parameter Table Data"
    bool used = false;
};

struct ParseGraduation {
    double time = 0.0;
    int shown = 0;
    int location = 0;
    int labelType = -1;
    std::string text;
};

struct ParseRuler {
    std::string name;  // with the "@&-" prefix
    int height = 0;
    int gradWidth = 0;
    double timeStart = 0.0;
    double timeEnd = 0.0;
    int steps = 0;
    std::string startSignal;
    std::string endSignal;
    int hidden = 0;
    int showLabel = 1;
    int showVertical = 1;
    int locked = 0;
    int horizStyle = 0;
    int verticStyle = 0;
    std::uint32_t horizColour = 0;
    std::uint32_t verticColour = 0;
    int labelType = -1;
    int labelLocation = 0;
    std::string labelText;
    std::string labelFont;
    std::vector<ParseGraduation> graduations;
};

enum class ParseKind { Signal, Relationship, Annotation, Cc, Ruler };

struct ParseItem {
    ParseKind kind;
    std::size_t index;
};

struct TdmlDocument {
    bool timingDiagramSeen = false;
    bool sloped = false;
    double defaultUnits = 1.0;  // seconds per file time unit
    double userUnits = 1.0;     // seconds per display unit
    double fsPerFileUnit = 1e15;
    double lastEdgeTime = 0.0;
    std::string date, description, designer, revision;
    std::vector<std::pair<std::string, std::string>> userValues;  // other top-level user-defined values

    std::vector<ParseConnection> connections;
    // A deque: moving a row's edges is not free of failure, so a growing vector would copy them.
    std::deque<ParseSignal> signals;
    std::vector<ParseRelationship> relationships;
    std::vector<ParseAnnotation> annotations;
    std::vector<ParseFont> fonts;
    std::vector<ParseCc> ccs;
    std::vector<ParseRuler> rulers;
    std::vector<ParseItem> order;  // every converted record in file order
};

struct ParseFailure {
    int line = 0;
    std::string excerpt;
    std::string reason;
};

// Reads the whole file. False on a failure, which `failure` then describes.
bool ParseTdml(XmlReader& reader, TdmlDocument& doc, ParseFailure& failure);

// Helpers shared with the conversion and tested on their own.
int LabelTypeFromKeyword(std::string_view keyword);
int StateFromLetter(std::string_view letter);
std::string CcParameterName(const std::string& symbol);
// A number field of the file (blanks around it allowed): the whole text is one decimal number, in
// range for a double, or it is no number.
enum class NumberText { Ok, NotANumber, OutOfRange };
NumberText ParseNumberText(std::string_view text, double* out);

// Largest time magnitude accepted from a file (about 31 years).
constexpr double kMaxFileTimeFs = 1e24;

}  // namespace tdml
