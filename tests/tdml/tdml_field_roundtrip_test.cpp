// The shipped examples and the diagrams users made, exported as TDML and imported again, compared
// record by record and field by field with what they were: every field that differs is named in
// the export's log, and nothing the log names comes back whole. The same file read by its
// standard content only (as a reader that follows the format reads it) is held against the lines
// that say what such a reader moves or changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "document/bus_rows.h"
#include "document/commit.h"
#include "document/design_files.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "tests/tdml/log_capturing_app.h"
#include "tests/user_diagrams.h"

namespace fs = std::filesystem;

namespace {

// One field of one record: its value as text, or as a number compared with a tolerance.
struct Field {
    std::string text;
    double number = 0.0;
    bool isNumber = false;
    bool operator==(const Field& o) const {
        if (isNumber != o.isNumber) return false;
        if (!isNumber) return text == o.text;
        return number == o.number || std::fabs(number - o.number) <= std::max(0.5, std::fabs(number) * 1e-9);
    }
};

// Every stored field of every record, keyed "object|field" ("row 'A'|sourceClock"). Left out:
// what the program works out again at each layout or export, and what is in effect in no state
// the record is in (a row's grid settings while it draws no grid line, the clock fields of a row
// that is no clock, a base clock's factor, the bit number of a row that is no bit row, the font
// of an annotation in the default font, the maximum of a parameter of one value).
class Fields {
public:
    std::map<std::string, Field> all;

    void Add(const std::string& object, const char* field, double v) { Put(object, field, Field{"", v, true}); }
    void Add(const std::string& object, const char* field, std::int64_t v) {
        Put(object, field, Field{std::to_string(v), 0.0, false});
    }
    void Add(const std::string& object, const char* field, const char* v) {
        Put(object, field, Field{v ? std::string("'") + v + "'" : "(none)", 0.0, false});
    }
    void Add(const std::string& object, const char* field, const LogFont& f) {
        Put(object, field,
            Field{std::string(f.faceName, strnlen(f.faceName, kFaceNameSize)) + " " + std::to_string(f.height) + " " +
                      std::to_string(f.weight) + " " + std::to_string(f.italic) + std::to_string(f.underline) +
                      std::to_string(f.strikeOut),
                  0.0, false});
    }

private:
    void Put(const std::string& object, const char* field, Field value) { all[object + "|" + field] = value; }
};

#define INT(f) out.Add(o, #f, static_cast<std::int64_t>(x->f))
#define NUM(f) out.Add(o, #f, static_cast<double>(x->f))
#define TXT(f) out.Add(o, #f, static_cast<const char*>(x->f))
#define FONT(f) out.Add(o, #f, x->f)

// A row's grid settings show only while it draws a grid line somewhere.
bool DrawsGrid(const Waveform* w) {
    bool marked = w->gridShown != 0;
    for (const Edge* e : SItems<Edge>(w->edges)) marked = marked || e->gridMark;
    return marked;
}

void RowFields(const Waveform* x, const std::string& o, Fields& out) {
    INT(kind); INT(locked); INT(hidden); INT(slopedEdges); INT(activeLow); INT(bitRow); INT(gridShown);
    INT(dashed); INT(arrowHeads); INT(height); INT(initialState); INT(labelType); TXT(labelText);
    INT(condensed); INT(bitCount); INT(msb); INT(lsb); INT(radix); TXT(initialValue);
    // An unset default uncertainty reads as none, in the row's dialog and for every edge.
    for (const auto& [field, value] : {std::pair{"risingMin", x->risingMin}, std::pair{"risingMax", x->risingMax},
                                       std::pair{"fallingMin", x->fallingMin}, std::pair{"fallingMax", x->fallingMax}})
        out.Add(o, field, std::max(value, 0.0));
    if (DrawsGrid(x)) {
        INT(gridLineStyle); INT(gridColour); INT(gridAllEdges); INT(gridEdges); INT(gridToEndEvent);
        TXT(gridStartWaveform); TXT(gridEndWaveform); TXT(gridStartEvent); TXT(gridEndEvent); INT(gridLineWidth);
    }
    if (x->kind == kKindClock) {
        NUM(clockOffset); NUM(clockPeriod); INT(dutyCycle); TXT(sourceClock);
        if (x->sourceClock[0]) NUM(frequencyFactor);
    }
    if (x->bitRow) INT(bitIndex);
    out.Add(o, "edges", static_cast<std::int64_t>(ListCount(x->edges)));
    std::int64_t n = 0;
    for (const Edge* e : SItems<Edge>(x->edges)) {
        const std::string eo = o + " edge " + std::to_string(n++);
        const Edge* const saved = e;
        {
            const Edge* x = saved;
            const std::string& o = eo;
            INT(state); INT(labelType); INT(locked); INT(gridMark); INT(dashed); INT(arrowHead); INT(gridPosition);
            INT(peakCount); NUM(duration); NUM(minUncertainty); NUM(maxUncertainty);
            out.Add(o, "text", x->Text());
            out.Add(o, "valueExpr", x->ValueExpr());
        }
    }
}

void RulerFields(const CustomRuler* x, const std::string& o, Fields& out) {
    INT(height); NUM(startTime); NUM(endTime); INT(steps); INT(graduationWidth); INT(barStyle); INT(barColour);
    TXT(startWaveform); TXT(endWaveform); INT(verticalLineStyle); INT(verticalLineColour); INT(labelPosition);
    INT(labelType); FONT(font); INT(fontColour); TXT(labelText); INT(showLabel); INT(hidden);
    INT(showVerticalLines); INT(locked);
    std::int64_t n = 0;
    for (const RulerGraduation* g : SItems<RulerGraduation>(x->graduations)) {
        const RulerGraduation* x = g;
        const std::string o2 = o + " graduation " + std::to_string(n++);
        const std::string& o = o2;
        INT(shown); NUM(time); INT(location); INT(labelType); TXT(text);
    }
}

void SeparatorFields(const WaveformSeparator* x, const std::string& o, Fields& out) {
    INT(height); INT(style); INT(hidden); INT(extendToWorkArea);
    for (int b = 0; b < 3; ++b) {
        const std::string ob = o + " text " + std::to_string(b);
        out.Add(ob, "text", x->blocks[b].text);
        out.Add(ob, "font", x->blocks[b].font);
        out.Add(ob, "colour", static_cast<std::int64_t>(x->blocks[b].colour));
    }
}

Fields FieldsOf(const CTimingDoc& d) {
    Fields out;
    for (const void* item : SItems<const void>(d.m_waveforms)) {
        const std::string o = std::string(KindOf(item) == kKindSeparator ? "separator" : KindOf(item) == kKindCustomRuler ? "ruler" : "row") +
                              " '" + GetObjectNamePtr(item) + "'";
        if (KindOf(item) == kKindSeparator) SeparatorFields(static_cast<const WaveformSeparator*>(item), o, out);
        else if (KindOf(item) == kKindCustomRuler) RulerFields(static_cast<const CustomRuler*>(item), o, out);
        else RowFields(static_cast<const Waveform*>(item), o, out);
    }
    for (const Relationship* x : SItems<Relationship>(d.m_relationships)) {
        const std::string o = std::string("relationship '") + x->name + "'";
        INT(relKind); INT(hidden); INT(lineStyle); TXT(displayName); TXT(comment); TXT(startRow); INT(startEdge);
        INT(startPoint); INT(endPoint); TXT(endRow); INT(fixedLane); TXT(hostRow); INT(endEdge); INT(arrowHeadStyle);
        INT(subscriptEffects); INT(labelPosition); INT(labelType); TXT(valueExpr); FONT(font); INT(colour);
        NUM(labelOffsetX); NUM(labelOffsetY);
    }
    for (const SampleEvent* x : SItems<SampleEvent>(d.m_sampleEvents)) {
        const std::string o = std::string("sample event '") + x->name + "'";
        INT(hidden); TXT(displayName); TXT(triggerRow); INT(edge); TXT(secondRow); INT(fixedLane); TXT(hostRow);
        NUM(startOffset); NUM(time); NUM(boxMin); NUM(boxMax); INT(transitionsChoice); INT(arrowHeadStyle);
        INT(boxShape); INT(labelType); FONT(font); INT(colour); TXT(comment); NUM(labelOffsetX); NUM(labelOffsetY);
    }
    for (const FlagEvent* x : SItems<FlagEvent>(d.m_flagEvents)) {
        const std::string o = std::string("flag '") + x->name + "'";
        INT(storedTop); INT(hidden); TXT(flagType); TXT(displayName); TXT(triggerRow); TXT(hostRow);
        NUM(startOffset); NUM(time); INT(typeChoice); INT(tackHeadStyle); INT(labelType); FONT(font); INT(colour);
        TXT(comment); NUM(labelOffsetX); NUM(labelOffsetY);
    }
    std::int64_t n = 0;
    for (const TimeBreak* x : SItems<TimeBreak>(d.m_timeBreaks)) {
        const std::string o = "time break " + std::to_string(n++);
        NUM(time); INT(style);
    }
    n = 0;
    for (const Annotation* x : SItems<Annotation>(d.m_annotations)) {
        const std::string o = "annotation " + std::to_string(n++);
        // A free annotation keeps the edge it names too: attaching it again starts there.
        INT(hidden); NUM(x); NUM(y); INT(attachMode); INT(useDefaultFont); TXT(text); INT(snapTarget); TXT(rowName);
        INT(edgeIndex);
        if (!x->useDefaultFont) {
            FONT(font); INT(colour);
        }
    }
    for (const Parameter* x : DItems<Parameter>(d.m_parameters)) {
        const std::string o = std::string("parameter '") + x->name + "'";
        TXT(expression); TXT(description); TXT(unit); INT(valueValid); INT(isCouple); NUM(minimum);
        if (x->isCouple) NUM(maximum);
    }
    out.Add("drawings", "count", static_cast<std::int64_t>(ListCount(d.m_drawings)));
    return out;
}

#undef INT
#undef NUM
#undef TXT
#undef FONT

// What a log line of the export names, and the fields it stands for.
struct LogTopic {
    const char* line;        // the text the line holds
    bool perObject;          // it names each object ('name')
    const char* objects;     // the kind of object ("row", "separator", ...), or any of several
    std::vector<std::string> fields;  // none: every field of those objects
};

const LogTopic kTopics[] = {
    {"TDML has no grid lines or dashed edges: not carried for", true, "row",
     {"gridShown", "dashed", "gridLineStyle", "gridColour", "gridAllEdges", "gridEdges", "gridToEndEvent",
      "gridStartWaveform", "gridEndWaveform", "gridStartEvent", "gridEndEvent", "gridLineWidth", "gridMark"}},
    {"TDML has no separator styles or texts: not carried for", true, "separator", {}},
    {"TDML has no line styles, fonts or colours of relationships and events", false,
     "relationship sample event flag", {"font", "colour", "lineStyle"}},
    {"drawing(s) not carried", false, "drawings", {}},
};

const LogTopic* TopicOf(const std::string& object, const std::string& field) {
    // "row 'A' edge 3" is of a row, "annotation 2" an annotation.
    std::string kind = object.substr(0, object.find(" '"));
    if (kind.rfind("annotation", 0) == 0) kind = "annotation";
    for (const LogTopic& t : kTopics) {
        if (std::string(t.objects).find(kind) == std::string::npos) continue;
        if (t.fields.empty() || std::find(t.fields.begin(), t.fields.end(), field) != t.fields.end()) return &t;
    }
    return nullptr;
}

// The name an object goes by in the log: "separator '@&-Spacer1' text 0" is 'Spacer1'.
std::string ShownName(const std::string& object) {
    const std::size_t open = object.find('\''), close = object.find('\'', open + 1);
    if (open == std::string::npos || close == std::string::npos) return object;
    std::string name = object.substr(open + 1, close - open - 1);
    return name.rfind("@&-", 0) == 0 ? name.substr(3) : name;
}

std::string ValueText(const Fields& f, const std::string& key) {
    const auto at = f.all.find(key);
    if (at == f.all.end()) return "nothing";
    return at->second.isNumber ? std::to_string(at->second.number) : at->second.text;
}

// The file as a reader that follows the standard reads it: our own user-defined values, and the
// attributes only our reader knows (a bounce's run, an edge's nominal time and value text),
// taken out.
std::string StandardContent(std::string text) {
    static const std::string kOpen = "<user.defined>", kClose = "</user.defined>";
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
        const std::size_t end = text.find(kClose, at);
        if (end == std::string::npos) break;
        text.erase(at, end + kClose.size() - at);
    }
    static const std::regex kOwnAttributes(R"re( (bounce\.[a-z.]+|nominal\.t|edge\.text)="[^"]*")re");
    return std::regex_replace(text, kOwnAttributes, "");
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines that say what another reader moves or changes.
bool SpeaksOfOtherReaders(const std::string& line) {
    for (const char* part : {"snapped to closest source edge", "has no equivalent in TDML, written as",
                             "Annotation positioning incompatibility",
                             "contains Contact Bounces", "All Contact Bounces converted", "ALL Spacers converted"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& log, const char* part) {
    std::vector<std::string> found;
    for (const std::string& l : log)
        if (l.find(part) != std::string::npos) found.push_back(l);
    return Sorted(found);
}

bool SameTime(double a, double b) { return std::fabs(a - b) <= std::max(1.0, std::fabs(a) * 1e-9); }

std::string Displaced(const char* text) {
    std::string head = std::strlen(text) >= 15 ? std::string(text, 15) + "..." : text;
    for (char& c : head)
        if (c == '\r' || c == '\n') c = ' ';
    return "WARNING: Annotation positioning incompatibility with TDML - Annotation '" + head + "' has been displaced";
}

// The "displaced" lines that `after`'s annotations call for: those with a text whose place or tie
// is not what it was in `before`.
std::vector<std::string> DisplacedLines(const CTimingDoc& before, const CTimingDoc& after) {
    std::vector<std::string> lines;
    SListNode* b = SFirst(after.m_annotations);
    for (const Annotation* a : SItems<Annotation>(before.m_annotations)) {
        const Annotation* x = b ? static_cast<const Annotation*>(b->item) : nullptr;
        if (b) b = b->next;
        if (!a->text || !*a->text) continue;  // a line could not name it
        const bool moved = !x || !SameTime(a->x, x->x) || std::fabs(a->y - x->y) > 0.5 ||
                           a->attachMode != x->attachMode ||
                           (a->attachMode != 0 && (std::strcmp(a->rowName, x->rowName) != 0 || a->edgeIndex != x->edgeIndex));
        if (moved) lines.push_back(Displaced(a->text));
    }
    return Sorted(lines);
}

// The export's lines for what a reader of `standard` (the file's standard content read back)
// moves or changes of `src`.
std::vector<std::string> OtherReaderLines(const CTimingDoc& src, const CTimingDoc& standard) {
    std::vector<std::string> lines;
    const double unit = TimeUnitFemtoseconds(src.m_diagramSettings.valueUnit);
    auto snapped = [&](const std::string& type, const std::string& name, double at) {
        lines.push_back("WARNING: TDML incompatibility - " + type + " '" + name + "' snapped to closest source edge #" +
                        std::to_string(std::llround(at / unit)));
    };
    for (const FlagEvent* f : SItems<FlagEvent>(src.m_flagEvents)) {
        const FlagEvent* read = nullptr;
        for (const FlagEvent* g : SItems<FlagEvent>(standard.m_flagEvents))
            if (std::strcmp(g->name, f->name) == 0) read = g;
        if (!read) {
            ADD_FAILURE() << "another reader loses flag '" << f->name << "'";
            continue;
        }
        const std::string written = NamesEqual(f->flagType, "Wait") ? "Wait" : "Sample";
        if (!SameTime(f->time, read->time)) snapped(written, f->name, read->time);
        if (!NamesEqual(f->flagType, read->flagType))
            lines.push_back(std::string("WARNING: TDML incompatibility - Flag '") + f->name + "' of type '" + f->flagType +
                            "' has no equivalent in TDML, written as '" + written + "'");
    }
    SListNode* readBreak = SFirst(standard.m_timeBreaks);
    int n = 0;
    for (const TimeBreak* b : SItems<TimeBreak>(src.m_timeBreaks)) {
        ++n;
        if (!readBreak) {
            ADD_FAILURE() << "another reader loses time break " << n;
            continue;
        }
        const double at = static_cast<const TimeBreak*>(readBreak->item)->time;
        readBreak = readBreak->next;
        if (!SameTime(b->time, at)) snapped("Break", "Break" + std::to_string(n), at);
    }
    const std::vector<std::string> displaced = DisplacedLines(src, standard);
    lines.insert(lines.end(), displaced.begin(), displaced.end());
    bool separators = false, bounces = false;
    for (const void* item : SItems<const void>(src.m_waveforms)) {
        if (KindOf(item) == kKindSeparator) {
            // An empty signal in its place.
            const std::string name = GetObjectNamePtr(item) + 3;
            SListNode* read = FindWaveformByName(name.c_str(), standard.m_waveforms);
            EXPECT_TRUE(read && KindOf(read->item) == kKindSignal &&
                        ListCount(static_cast<const Waveform*>(read->item)->edges) == 0)
                << "separator '" << name << "' is read as an empty signal";
            separators = true;
        }
        if (!IsWaveformKind(KindOf(item))) continue;
        const auto* w = static_cast<const Waveform*>(item);
        SListNode* node = FindWaveformByName(w->name, standard.m_waveforms);
        if (!node) continue;
        const auto* read = static_cast<const Waveform*>(node->item);
        auto bounceCount = [](const Waveform* x) {
            int count = 0;
            for (const Edge* e : SItems<Edge>(x->edges)) count += e->state == kStateBounce;
            return count;
        };
        if (bounceCount(read) < bounceCount(w)) {
            bounces = true;
            if (w->slopedEdges && !read->slopedEdges)
                lines.push_back("WARNING: '" + std::string(w->name) +
                                "' contains Contact Bounces, converted to Squared signal edges (un-sloped)");
        }
    }
    if (separators) lines.push_back("WARNING: ALL Spacers converted to Signal (Empty waveform)");
    if (bounces)
        lines.push_back("All Contact Bounces converted to signal edges. Contact Bounce has no equivalent definition in TDML");
    return Sorted(lines);
}

// The diagrams compared: the shipped examples and the users' diagrams beside the clone.
const fs::path kRoot = fs::path(VELMORA_TEST_DATA) / ".." / "..";

class FieldRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // A test of a table is named "Name/case": one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("velmora_tdml_fields_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exports src, imports the file, and holds the log against the fields that differ.
    void ExpectTheLogNamesWhatDiffers(CTimingDoc& src) {
        const std::string file = (dir / "round.tdml").string();
        ASSERT_TRUE(src.Files().ExportTdml(file));
        ASSERT_FALSE(app.shown.empty());
        const std::vector<std::string> log = app.shown.back();
        CTimingDoc back;
        ASSERT_TRUE(back.Files().ImportTdml(file));
        // Our reader says "displaced" of an annotation only when it does not come back in place.
        EXPECT_EQ(LinesWith(app.shown.back(), "has been displaced"), DisplacedLines(src, back));
        ExpectTheLogNamesWhatOtherReadersChange(src, file, log);

        const Fields before = FieldsOf(src), after = FieldsOf(back);
        std::set<std::string> differing;
        for (const auto& [key, value] : before.all) {
            const auto at = after.all.find(key);
            if (at == after.all.end() || !(at->second == value)) differing.insert(key);
        }
        for (const auto& [key, value] : after.all)
            if (!before.all.count(key)) differing.insert(key);

        // Every differing field is named by a log line of its topic; every such line names a
        // field that differs.
        std::set<const LogTopic*> named;
        for (const std::string& key : differing) {
            const std::string object = key.substr(0, key.find('|')), field = key.substr(key.find('|') + 1);
            const LogTopic* topic = TopicOf(object, field);
            const auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
                return topic && l.find(topic->line) != std::string::npos &&
                       (!topic->perObject || l.find("'" + ShownName(object) + "'") != std::string::npos);
            });
            if (topic && line != log.end()) named.insert(topic);
            else ADD_FAILURE() << key << " comes back as " << ValueText(after, key) << " (was "
                               << ValueText(before, key) << "), and the log does not say so";
        }
        for (const std::string& line : log) {
            const auto topic = std::find_if(std::begin(kTopics), std::end(kTopics),
                                            [&](const LogTopic& t) { return line.find(t.line) != std::string::npos; });
            if (topic == std::end(kTopics)) {
                // Lines about other readers are held against the standard reading (above).
                EXPECT_TRUE(SpeaksOfOtherReaders(line) || line.rfind("WARNING", 0) != 0)
                    << "a warning this test does not know: " << line;
                continue;
            }
            EXPECT_TRUE(named.count(&*topic)) << "the log names what comes back whole: " << line;
        }
    }

    // The file read by its standard content: every line of the export log about another reader
    // names something that such a reader moves or changes, and everything it moves or changes
    // has its line; rows that are no clocks have no default uncertainties there.
    void ExpectTheLogNamesWhatOtherReadersChange(const CTimingDoc& src, const std::string& file,
                                                 const std::vector<std::string>& log) {
        const fs::path standardFile = dir / "standard.tdml";
        {
            std::ofstream out(standardFile, std::ios::binary);
            out << StandardContent(ReadText(file));
        }
        CTimingDoc standard;
        ASSERT_TRUE(standard.Files().ImportTdml(standardFile.string()));
        std::vector<std::string> said;
        for (const std::string& line : log)
            if (SpeaksOfOtherReaders(line)) said.push_back(line);
        EXPECT_EQ(Sorted(said), OtherReaderLines(src, standard)) << "the export log against the standard reading";
        EXPECT_EQ(LinesWith(app.shown.back(), "has been displaced"), DisplacedLines(src, standard))
            << "the import log of the standard reading";
        for (const void* item : SItems<const void>(standard.m_waveforms)) {
            const auto* w = static_cast<const Waveform*>(item);
            if (IsWaveformKind(KindOf(item)) && KindOf(item) != kKindClock) {
                EXPECT_TRUE(w->risingMin == 0.0 && w->risingMax == 0.0 && w->fallingMin == 0.0 && w->fallingMax == 0.0)
                    << "row '" << w->name << "' has default uncertainties in a file that gives none";
            }
        }
    }

    fs::path dir;
    LogCapturingApp app;
    ScopedMessageCapture messages;
};

class ExamplesAndCases : public FieldRoundTrip, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExamplesAndCases, TheLogNamesEveryFieldThatComesBackDifferent) {
    const fs::path source = GetParam();
    if (!fs::exists(source))
        GTEST_SKIP() << source << " is absent: the users' diagrams come with a copy of shared/ beside the clone";
    CTimingDoc src;
    ASSERT_TRUE(src.Files().OnOpenDocument(source.string()));
    ExpectTheLogNamesWhatDiffers(src);
}

Waveform* AddRow(CTimingDoc& doc, const char* name, std::int32_t kind, std::vector<std::pair<int, double>> records) {
    Waveform* w = NewWaveform();
    w->kind = kind;
    CopyName(w->name, name);
    w->height = 700;
    w->initialState = kStateLow;
    w->labelType = kLabelDefault;
    w->condensed = 1;
    w->bitIndex = -1;
    w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = kUncertaintyUnset;
    w->edges = ListCreate();
    for (auto [state, duration] : records) ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, state, duration));
    RenumberEdges(w);
    ListAppend(doc.m_waveforms, w);
    return w;
}

// What a diagram holds that the standard's elements have no place for comes back all the same:
// a derived clock's source and factor, a row's label text, a bus's initial value and bit rows,
// a clock's uneven jitter, a graduation that follows its ruler's label place, a sample event's
// host row, a contact bounce on a sloped row, the bits a folded bus's records keep, a flag's own
// type and a break's own style.
TEST_F(FieldRoundTrip, WhatTheStandardHasNoPlaceForComesBack) {
    CTimingDoc src;
    src.m_diagramSettings.valueUnit = src.m_diagramSettings.shownUnit = kUnitNs;
    src.m_diagramSettings.endOfDiagram = 200e6;
    Waveform* clk = AddRow(src, "CLK", kKindClock, {});
    clk->clockPeriod = 20e6;
    clk->dutyCycle = 50;
    clk->risingMin = 1e6;
    clk->risingMax = 3e6;
    clk->fallingMin = clk->fallingMax = 0.5e6;
    Waveform* half = AddRow(src, "HALF", kKindClock, {});
    half->clockPeriod = 40e6;
    half->dutyCycle = 50;
    CopyName(half->sourceClock, "CLK");
    half->frequencyFactor = 0.5;
    Waveform* a = AddRow(src, "A", kKindSignal, {{kStateHigh, 30e6}, {kStateBounce, 10e6}, {kStateLow, 50e6}});
    a->labelText = CopyHeapText("ready %v");
    a->slopedEdges = 1;
    Edge* bounce = static_cast<Edge*>(SFirst(a->edges)->next->item);
    bounce->peakCount = 2;
    bounce->minUncertainty = bounce->maxUncertainty = 0.0;
    Waveform* bus = AddRow(src, "D[1:0]", kKindBus, {{kStateValid, 40e6}, {kStateInvalid, 40e6}});
    bus->msb = 1;
    bus->bitCount = 2;
    CopyName(bus->initialValue, "3");
    bus->condensed = 0;
    // Bits a bus keeps from its rows after they are folded away: nothing makes them again.
    Waveform* folded = AddRow(src, "Q[3:0]", kKindBus, {{kStateValid, 40e6}, {kStateInvalid, 40e6}});
    folded->msb = 3;
    folded->bitCount = 4;
    SListNode* record = SFirst(folded->edges);
    SetEdgeHeapText(static_cast<Edge*>(record->item), &EdgeTexts::text, "B#0101");
    SetEdgeHeapText(static_cast<Edge*>(record->next->item), &EdgeTexts::text, "B#01X0");
    {
        CommitScope scope(src);
        src.Timing().RegenerateClockEdges();
        src.Buses().UpdateAllBusRows();
    }
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, "@&-Ruler1");
    ruler->height = 600;
    ruler->endTime = 100e6;
    ruler->labelPosition = 1;
    RulerGraduation* g = NewRulerGraduation();  // follows the ruler's label place
    g->time = 50e6;
    ListAppend(ruler->graduations, g);
    ListAppend(src.m_waveforms, ruler);
    src.m_sampleEvents = ListCreate();
    SampleEvent* sample = NewSampleEvent();
    CopyName(sample->name, "S1");
    CopyName(sample->triggerRow, "CLK");
    sample->edge = 1;
    CopyName(sample->secondRow, "A");
    CopyName(sample->hostRow, "A");
    sample->time = 60e6;
    sample->font = app.Settings().SampleEventFont;
    sample->colour = app.Settings().SampleEventColor;
    ListAppend(src.m_sampleEvents, sample);
    // Flags at uncertain clock edges and a break between edges: other readers place them at the
    // earliest time of the edge element they point at, and take a flag of a type the standard
    // does not name (Go) for a Sample.
    src.m_flagEvents = ListCreate();
    for (const auto& [name, type, time] : {std::tuple{"W1", "Wait", 20e6}, std::tuple{"G1", "Go", 40e6}}) {
        FlagEvent* flag = NewFlagEvent();
        CopyName(flag->name, name);
        CopyName(flag->flagType, type);
        CopyName(flag->triggerRow, "CLK");
        CopyName(flag->hostRow, "A");
        flag->time = time;
        flag->font = app.Settings().FlagEventFont;
        flag->colour = app.Settings().FlagEventColor;
        ListAppend(src.m_flagEvents, flag);
    }
    // A break of its own style, not the diagram's.
    src.m_timeBreaks = ListCreate();
    TimeBreak* cut = NewTimeBreak();
    cut->time = 125.5e6;
    cut->style = 2;
    ListAppend(src.m_timeBreaks, cut);
    // An annotation at an edge, and a free one that names an edge, each keep their edge.
    src.m_annotations = ListCreate();
    for (const auto& [mode, edge, text] : {std::tuple{2, 1, "at the rise"}, std::tuple{0, 3, "free, naming an edge"}}) {
        Annotation* note = NewAnnotation(nullptr, app.Settings().AnnotationFont);
        note->id = mode + 1;
        note->attachMode = mode;
        note->snapTarget = mode ? 1 : 0;
        CopyName(note->rowName, "A");
        note->edgeIndex = edge;
        note->x = 35.5e6;
        note->y = 2300.0;
        note->text = CopyHeapText(text);
        ListAppend(src.m_annotations, note);
    }
    ExpectTheLogNamesWhatDiffers(src);
}

// The examples' export logs say what another reader moves or changes: bus_write's break from
// 330 to 320 ns, events_and_drawings' flags from 100, 160 and 260 ns to 60, 60 and 200 ns, its
// bounce and its separator, and the annotations of both. (ExamplesAndCases holds each line
// against the file's standard content read back.)
TEST_F(FieldRoundTrip, TheExamplesLogsSayWhatAnotherReaderMovesOrChanges) {
    const struct {
        const char* file;
        std::vector<std::string> lines;
    } kExamples[] = {
        {"bus_write.vld",
         {"WARNING: TDML incompatibility - Break 'Break1' snapped to closest source edge #320",
          "WARNING: Annotation positioning incompatibility with TDML - Annotation 'Acknowledge  re...' has been "
          "displaced"}},
        {"events_and_drawings.vld",
         {"WARNING: TDML incompatibility - Wait 'F1' snapped to closest source edge #60",
          "WARNING: TDML incompatibility - Wait 'F2' snapped to closest source edge #60",
          "WARNING: TDML incompatibility - Wait 'F3' snapped to closest source edge #200",
          "WARNING: Annotation positioning incompatibility with TDML - Annotation 'Free text with ...' has been "
          "displaced",
          "WARNING: ALL Spacers converted to Signal (Empty waveform)",
          "All Contact Bounces converted to signal edges. Contact Bounce has no equivalent definition in TDML"}},
    };
    for (const auto& example : kExamples) {
        SCOPED_TRACE(example.file);
        CTimingDoc src;
        ASSERT_TRUE(src.Files().OnOpenDocument((kRoot / "resources" / "examples" / example.file).string()));
        ASSERT_TRUE(src.Files().ExportTdml((dir / "example.tdml").string()));
        const std::vector<std::string>& log = app.shown.back();
        for (const std::string& line : example.lines)
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Diagrams, ExamplesAndCases, ::testing::ValuesIn(user_diagrams::ExamplesAndCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return user_diagrams::DiagramTestName(info.param, info.index);
                         });

}  // namespace
