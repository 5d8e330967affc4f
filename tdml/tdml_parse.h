#pragma once
// First pass of a TDML import: the file read into parse records, without touching a diagram.
// Times are femtoseconds, converted with the units that the file declares.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tdml {

class XmlReader;

struct ParseConnection {
    std::string id;
    std::string mnemonic;
};

// Plain values only: its id and label text are kept by the row's edge list.
struct ParseEdge {
    double te = 0.0;
    double tl = 0.0;
    double nominal = 0.0;
    long long value = 99999999;  // none
    std::size_t idAt = 0;        // in the list's id texts; no id when idLength is 0
    std::uint32_t label = kNoLabel;  // in the list's texts: the value label
    std::uint32_t text = kNoLabel;   // and the edge's own value text (ours only)
    std::uint32_t idLength = 0;
    std::int8_t state = 1;  // low
    std::int8_t labelType = -1;
    bool locked = false;
    bool hasNominal = false;  // the edge's own time when earliest and latest are not symmetric

    static constexpr std::uint32_t kNoLabel = static_cast<std::uint32_t>(-1);
};

// A row's edges, in blocks that grow to thousands: growing never moves what was read, a million
// edges take a few hundred allocations, and a row of a few edges takes little memory.
class ParseEdgeList {
public:
    void push_back(const ParseEdge& edge) {
        if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
            const std::size_t slots =
                m_blocks.empty() ? kFirstBlockEdges : std::min(2 * m_blocks.back().capacity(), kMostBlockEdges);
            m_blocks.emplace_back();
            m_blocks.back().reserve(slots);
        }
        m_blocks.back().push_back(edge);
        ++m_size;
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // An edge's id and label text, kept here for every edge of the row (an edge given one twice
    // keeps the later).
    void SetId(ParseEdge& edge, std::string_view id) {
        edge.idAt = m_ids.size();
        edge.idLength = static_cast<std::uint32_t>(id.size());
        m_ids.append(id);
    }
    std::string_view Id(const ParseEdge& edge) const {
        return std::string_view(m_ids).substr(edge.idAt, edge.idLength);
    }
    // False when the row holds more texts than an edge can number.
    bool SetLabel(ParseEdge& edge, std::string_view text) { return Keep(edge.label, text); }
    bool SetText(ParseEdge& edge, std::string_view text) { return Keep(edge.text, text); }
    const std::string& Label(const ParseEdge& edge) const { return Kept(edge.label); }
    const std::string& Text(const ParseEdge& edge) const { return Kept(edge.text); }

    class const_iterator {
    public:
        const_iterator(const std::vector<ParseEdge>* block, std::size_t index) : m_block(block), m_index(index) {}
        const ParseEdge& operator*() const { return (*m_block)[m_index]; }
        const ParseEdge* operator->() const { return &(*m_block)[m_index]; }
        const_iterator& operator++() {
            if (++m_index == m_block->size()) {
                ++m_block;
                m_index = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_block == o.m_block && m_index == o.m_index; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const std::vector<ParseEdge>* m_block;
        std::size_t m_index;
    };
    // No block is empty, so the end is the start of the block after the last.
    const_iterator begin() const { return {m_blocks.data(), 0}; }
    const_iterator end() const { return {m_blocks.data() + m_blocks.size(), 0}; }

private:
    bool Keep(std::uint32_t& at, std::string_view text) {
        if (m_labels.size() >= ParseEdge::kNoLabel) return false;
        at = static_cast<std::uint32_t>(m_labels.size());
        m_labels.emplace_back(text);
        return true;
    }
    const std::string& Kept(std::uint32_t at) const {
        static const std::string kNone;
        return at == ParseEdge::kNoLabel ? kNone : m_labels[at];
    }

    static constexpr std::size_t kFirstBlockEdges = 8;
    static constexpr std::size_t kMostBlockEdges = 4096;
    std::vector<std::vector<ParseEdge>> m_blocks;
    std::size_t m_size = 0;
    std::string m_ids;
    std::vector<std::string> m_labels;
};

// A contact bounce that our own files write as a run of plain e elements: the run's first
// element carries what the record needs besides its times.
struct ParseBounce {
    std::size_t first = 0;     // position of the run's first element in the row's list
    std::size_t elements = 0;  // elements in the run
    int peaks = 0;
    double startJitter = 0.0;  // fs
    double endJitter = 0.0;
    bool gridAtEnd = false;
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
    int arrowHeads = 0;                       // the row's arrow-head bits
    std::vector<long long> arrowHeadEdges;    // records whose arrow head differs from the bits
    bool slopedKept = false;                  // sloped, though written square for a bounce
    std::string sourceClock;                  // a derived clock's
    double frequencyFactor = 1.0;
    std::string labelText;
    std::string initialValue;
    bool condensed = true;  // a bus drawn as one row
    bool bitRow = false;    // one bit of the bus above it
    int bitIndex = -1;
    // Default uncertainties in their own values: rising min, max, falling min, max; negative
    // where the file says "Unset".
    std::optional<std::array<double, 4>> uncertainties;
    // A row may hold millions.
    ParseEdgeList edges;
    std::vector<ParseBounce> bounces;  // in list order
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
    int subscript = 0;  // the label's name drawn with subscripts
    int arrowHeadStyle = -1;  // none given
    double windowBefore = 0.0;  // a sample event's window: before and after its time, fs
    double windowAfter = 0.0;
    int windowShape = 0;
    int transitions = 0;  // a sample event's number of transitions choice
    int labelPosition = 0;
    std::string hostRow;  // a sample event's, by name
    int typeChoice = -1;  // a flag's; none given
    int breakStyle = -1;  // a time break's own; none given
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
    bool defaultFont = false;  // drawn in the settings' annotation font and colour
    double ypos = 0.0;
    int attachMode = -1;
    // The edge a free annotation names (kept for when it is attached again): none given, or
    // the row and transition.
    bool hasTie = false;
    std::string tieRow;
    int tieEdge = -2;  // any edge
    int snapTarget = 0;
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

// Growing the list of rows moves them rather than copying every edge read so far.
static_assert(std::is_nothrow_move_constructible_v<ParseSignal>);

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
    std::string toolName;  // of the tool that wrote the file
    std::string date, description, designer, revision;
    std::vector<std::pair<std::string, std::string>> userValues;  // other top-level user-defined values

    std::vector<ParseConnection> connections;
    std::vector<ParseSignal> signals;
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
// Where a ruler's or a graduation's labels stand: 0 at the boundary ("Boundary"), 1 centred
// ("Center"), and for a graduation also where its ruler's stand ("Ruler"); any other word
// reads as centred.
constexpr int kFollowRulerLocation = 2;
int LocationFromKeyword(std::string_view keyword);
int StateFromLetter(std::string_view letter);
std::string CcParameterName(const std::string& symbol);
// A number field of the file (blanks around it allowed): the whole text is one decimal number, in
// range for a double, or it is no number.
enum class NumberText { Ok, NotANumber, OutOfRange };
NumberText ParseNumberText(std::string_view text, double* out);

// Largest time magnitude accepted from a file (about 31 years).
constexpr double kMaxFileTimeFs = 1e24;

}  // namespace tdml
