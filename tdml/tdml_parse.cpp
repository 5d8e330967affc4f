/*
 * Reads a TDML file as a stream of XML events and builds the parse records of a TdmlDocument from
 * them. The Parser keeps one flag or optional record for each kind of open element. Run pulls
 * events from the reader and sends text to an active capture, or otherwise sends start and end
 * tags to OnStart and OnEnd. When a record's end tag arrives, the record is appended to the
 * document's lists, and signals, relationships, annotations, cc entries and rulers also get an
 * entry in d.order. Nothing is recorded until the timing.diagram element has been seen, and the
 * first error fills the ParseFailure with the reader's line, excerpt and a reason.
 */
#include "tdml/tdml_parse.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "tdml/xml_reader.h"

namespace tdml {

namespace {

// Lowercases only the ASCII letters of hay and then searches for needle as it is, so needle must
// already be lowercase to match. For example, "Style=Bold " becomes "style=bold ", which contains
// "bold".
bool Contains(const std::string& hay, const char* needle) {
    std::string h, n(needle);
    for (char c : hay) h += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return h.find(n) != std::string::npos;
}

// Leading blanks are skipped and exactly six hex digits are read as three pairs; any text after
// them is ignored. The first pair goes into the low byte, so "FF8000" gives 0x0080FF. On failure
// *out keeps its previous value.
bool ParseHexColour(std::string_view text, std::uint32_t* out) {
    // Three two-digit hexadecimal numbers: red, green, blue.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Each entry is filled by from_chars before it is read, because any failed pair returns first.
    unsigned v[3];
    for (int k = 0; k < 3; ++k) {
        if (i + 2 > text.size()) return false;
        auto r = std::from_chars(text.data() + i, text.data() + i + 2, v[k], 16);
        // Checking the end pointer makes sure both characters of the pair were used, so "F"
        // followed by "G" is refused and is not read as the single digit F.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 2) return false;
        i += 2;
    }
    *out = v[0] | (v[1] << 8) | (v[2] << 16);
    return true;
}

// Says which field the collected text belongs to when the capturing element's end tag arrives;
// FinishCapture dispatches on it.
enum class Capture {
    None, Mnemonic, ClockValue, WidthNumber, UdKey, UdValue, ELabel, RelLabel, AnnLine, CcTitle,
    CcSymbol, CcDesc, CcExpression, CcEvaluated, ToolName
};
// Says which child of clock.info is open, so that the number captured inside it reaches the right
// signal field.
enum class ClockField { None, Period, Duty, Offset, JitterFalling, JitterRising };
// Says which record a user.defined block belongs to; it is chosen once, when the block starts.
enum class UdOwner { Top, Signal, Relationship, Annotation };

// An event-driven state machine. OnStart and OnEnd test the open-record state in a fixed order of
// precedence, and the first matching branch consumes the tag.
class Parser {
public:
    // Only references are kept, so the reader, the document and the failure must outlive the
    // parser.
    Parser(XmlReader& reader, TdmlDocument& doc, ParseFailure& failure) : r(reader), d(doc), f(failure) {}
    bool Run();

private:
    // Always returns false, so callers can write "return Fail(...)". The position recorded is the
    // reader's current one, which is the element being handled.
    bool Fail(const std::string& reason) {
        f.line = r.Line();
        f.excerpt = r.Excerpt();
        f.reason = reason;
        return false;
    }
    // Returns the value of the first attribute of the current tag whose name matches, or nullptr
    // when there is none.
    const std::string_view* Attr(std::string_view name) const {
        for (const auto& a : r.Attributes())
            if (SameName(a.name, name)) return &a.value;
        return nullptr;
    }
    // A number field: the whole text (blanks around it aside) is one decimal number, or the file
    // is refused; "NaN", "12abc" or nothing at all are no numbers.
    bool Number(std::string_view text, double* out) {
        // Any result other than Ok or OutOfRange counts as no number; the quoted text in the
        // reason is cut to 40 characters.
        switch (ParseNumberText(text, out)) {
            case NumberText::Ok: return true;
            case NumberText::OutOfRange: return Fail("number out of range");
            default: return Fail("\"" + std::string(text.substr(0, 40)) + "\" is not a number");
        }
    }
    // Converts from file units to femtoseconds. With fsPerFileUnit 1000, "2.5" becomes 2500.
    // Negative times are allowed up to the magnitude limit, and *out is untouched on failure.
    bool Time(std::string_view text, double* out) {
        double v = 0.0;
        if (!Number(text, &v)) return false;
        v *= d.fsPerFileUnit;
        if (!std::isfinite(v) || std::fabs(v) > kMaxFileTimeFs) return Fail("time out of range");
        *out = v;
        return true;
    }
    // The range is checked on the double, so the cast cannot overflow within the default ±1e9.
    // Fractions are cut toward zero, so "3.9" stores 3.
    bool Int(std::string_view text, int* out, double lo = -1e9, double hi = 1e9) {
        double v = 0.0;
        if (!Number(text, &v)) return false;
        if (v < lo || v > hi) return Fail("number out of range");
        *out = static_cast<int>(v);
        return true;
    }
    // A value that files of other tools never carried: one that is no number is passed over.
    static void OptionalInt(std::string_view text, int* out, double lo, double hi) {
        double v = 0.0;
        if (ParseNumberText(text, &v) == NumberText::Ok && v >= lo && v <= hi) *out = static_cast<int>(v);
    }
    // Unlike Time, this also passes over negative values and never stops the parse.
    void OptionalTime(std::string_view text, double* out) const {
        double v = 0.0;
        if (ParseNumberText(text, &v) != NumberText::Ok) return;
        v *= d.fsPerFileUnit;
        if (std::isfinite(v) && v >= 0.0 && v <= kMaxFileTimeFs) *out = v;
    }
    // Record places separated by blanks; the whole list is passed over when one is no place.
    static void OptionalPlaces(std::string_view text, std::vector<long long>* out) {
        std::vector<long long> places;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
            if (i == text.size()) break;
            long long v = 0;
            auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
            // from_chars accepts a minus sign for long long, so negatives have to be refused here;
            // a leading "+" already makes from_chars fail.
            if (r.ec != std::errc() || v < 0) return;
            i = static_cast<std::size_t>(r.ptr - text.data());
            // The number must end at a blank or at the end of the text; otherwise "12abc" would be
            // taken as 12.
            if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') return;
            places.push_back(v);
        }
        *out = std::move(places);
    }
    // "True" and "False" are first turned into "1" and "0", so both spellings compare against
    // trueText. Any other value, such as "yes", counts as false when trueText is "1".
    static bool BoolValue(std::string_view value, std::string_view trueText) {
        if (SameName(value, "True")) value = "1";
        else if (SameName(value, "False")) value = "0";
        return SameName(value, trueText);
    }
    // Each rising or falling slope attribute sets the flag, true unless the value is exactly "90",
    // so the last matching attribute on the tag decides. A tag with neither attribute leaves the
    // flag alone.
    void SlopeAttrs(bool* flag) {
        for (const auto& a : r.Attributes())
            if (SameName(a.name, "rising.slope.degrees") || SameName(a.name, "falling.slope.degrees"))
                *flag = a.value != "90";
    }

    bool OnStart();
    bool OnEnd();
    bool FinishCapture();
    bool FinishUserDefined();
    bool FinishSignal();
    bool FinishEdge();
    bool BounceOfEdge();  // the bounce the open e element starts, made when it names one
    bool RootAttributes();

    XmlReader& r;
    TdmlDocument& d;
    ParseFailure& f;

    // Text being captured up to the end tag of the element that started it.
    Capture m_capture = Capture::None;
    // Name of the element that started the capture; its matching end tag, at nesting zero, ends
    // the capture.
    std::string m_captureEnd;
    // Counts elements of the same name opened inside the capturing element, so an inner end tag
    // does not end the capture too early.
    int m_captureNesting = 0;
    std::string m_captured;

    bool m_inSources = false;
    std::optional<ParseConnection> m_conn;
    std::optional<ParseSignal> m_sig;
    bool m_inClockInfo = false;
    ClockField m_clockField = ClockField::None;
    // Only the first number or evaluated.to inside a clock field is captured; later ones in the
    // same field are passed over.
    bool m_clockFieldTaken = false;
    // Points at m_sig->msb or m_sig->lsb while that element is open. It is cleared when a width
    // number is taken, when msb or lsb ends, and when the signal finishes.
    int* m_widthTarget = nullptr;
    bool m_inWaveform = false;
    // True from an e start tag until FinishEdge runs. An e element left unclosed is finished by
    // the waveform or signal end instead.
    bool m_edgeOpen = false;
    // Collects attributes and label text for the edge being read; it is reset after every
    // FinishEdge and at each signal start.
    ParseEdge m_edge;
    std::optional<ParseBounce> m_bounce;
    bool m_inRelationships = false;
    std::optional<ParseRelationship> m_rel;
    std::optional<ParseAnnotation> m_ann;
    bool m_inCodeListing = false;
    // Lines of an annotation are joined with "\r\n" only between lines, not before the first one.
    bool m_firstLine = true;
    bool m_inFontList = false;
    bool m_inCcList = false;
    bool m_ccListIsParameters = false;
    std::optional<ParseCc> m_cc;
    int m_ccValue = 0;  // 0 none, 1 min, 2 max, -1 skipped
    bool m_inUserDefined = false;
    UdOwner m_udOwner = UdOwner::Top;
    std::string m_udKey, m_udValue;
    // Open from a RulerDef key until an EndRulerDef key. Rulers are built from a flat run of
    // top-level user.defined blocks, not from nested elements.
    std::optional<ParseRuler> m_ruler;
    // A graduation inside the open ruler, from a Ruler.Graduation.time key until
    // Ruler.EndGraduation or EndRulerDef.
    std::optional<ParseGraduation> m_grad;
};

// Called on the timing.diagram start tag. Both unit attributes must be numbers from 1e-18 to 1e3
// inclusive, a missing one stays at 1.0, and only the default units set the femtosecond scale.
bool Parser::RootAttributes() {
    d.timingDiagramSeen = true;
    double def = 1.0, user = 1.0;
    for (const auto& a : r.Attributes()) {
        if (SameName(a.name, "default.time.units") || SameName(a.name, "user.time.units")) {
            double v = 0.0;
            if (!Number(a.value, &v)) return false;
            if (!(v >= 1e-18 && v <= 1e3)) return Fail("time units out of range");
            (SameName(a.name, "default.time.units") ? def : user) = v;
        }
    }
    // The root's slope setting becomes the default that each signal copies when it starts.
    SlopeAttrs(&d.sloped);
    d.defaultUnits = def;
    d.userUnits = user;
    // Powers of ten are taken exactly, so that a file in picoseconds reads back to the femtosecond.
    double e = std::log10(def) + 15.0;
    // With default units 1e-12, e = -12 + 15 = 3, so the scale is exactly 10^3. With 2.5e-9, e ≈
    // 6.398 is not whole, so the scale is 2.5e-9 * 1e15 = 2.5e6.
    double re = std::round(e);
    d.fsPerFileUnit = std::fabs(e - re) < 1e-9 ? std::pow(10.0, re) : def * 1e15;
    return true;
}

// An edge outside any signal is dropped. Otherwise the edge's two times are put in order, a
// pending bounce is attached, and the edge is appended to the signal.
bool Parser::FinishEdge() {
    m_edgeOpen = false;
    if (!m_sig) return true;
    // A later time below 0.1 fs, including an absent or negative one, is taken to mean a single
    // time, so te=500 and tl=0 give tl=500.
    if (m_edge.tl < 0.1) m_edge.tl = m_edge.te;
    // Ensures te <= tl: te=800 and tl=300 become te=300 and tl=800.
    if (m_edge.te > m_edge.tl) std::swap(m_edge.te, m_edge.tl);
    // Records the later time of the most recently finished edge of any signal.
    d.lastEdgeTime = m_edge.tl;
    if (m_bounce) {
        // The edge has not been pushed yet, so edges.size() is the index it is about to get; the
        // bounce therefore refers to this edge.
        m_bounce->first = m_sig->edges.size();
        // A bounce is kept only when its element count is positive. A bounce.elements attribute is
        // checked to be at least 1, so a bounce with only other bounce attributes depends on
        // ParseBounce's default.
        if (m_bounce->elements > 0) m_sig->bounces.push_back(*m_bounce);
        m_bounce.reset();
    }
    m_sig->edges.push_back(m_edge);
    m_edge = ParseEdge();
    return true;
}

// Creates the bounce record at most once per edge, so several bounce attributes on one e tag fill
// the same record. It always returns true.
bool Parser::BounceOfEdge() {
    if (!m_bounce) m_bounce.emplace();
    return true;
}

// Requires m_sig to be set; both callers check this first. An edge still open is finished before
// the checks, so its record is counted as well.
bool Parser::FinishSignal() {
    if (m_edgeOpen) FinishEdge();
    ParseSignal& s = *m_sig;
    // A clock attribute without a clock.info element, or the other way round, is refused.
    if (s.clock != s.clockInfo) return Fail("clock flag and clock information disagree");
    if (s.clock) {
        if (!(s.period > 0.0)) return Fail("clock period must be above 0");
        // The duty cycle must lie strictly between 0 and 100, so 0 and 100 themselves are refused.
        if (s.duty <= 0 || s.duty >= 100) return Fail("clock duty cycle must lie between 0 and 100");
    }
    if (s.height < 0 || s.height > 100000) return Fail("row height out of range");
    // Width bits are stored high first, so msb=0 and lsb=7 become msb=7 and lsb=0.
    if (s.msb < s.lsb) std::swap(s.msb, s.lsb);
    // The order entry takes the index before the push, so it names the signal appended on the next
    // line.
    d.order.push_back({ParseKind::Signal, d.signals.size()});
    d.signals.push_back(std::move(s));
    m_sig.reset();
    // Clears signal-scoped state so that the next signal does not inherit a waveform, a clock
    // field or a width target.
    m_inClockInfo = m_inWaveform = false;
    m_clockField = ClockField::None;
    m_widthTarget = nullptr;
    return true;
}

// Uses the key and value captured inside the block. The owner chosen at the block's start decides
// which record receives them, and a key that no branch names is ignored, except at top level
// outside a ruler.
bool Parser::FinishUserDefined() {
    m_inUserDefined = false;
    const std::string& k = m_udKey;
    const std::string& v = m_udValue;
    switch (m_udOwner) {
        case UdOwner::Signal:
            if (!m_sig) return true;
            if (SameName(k, "radix")) {
                // "Dec" gives 0, "Hex" gives 1, "Bin" gives 2, and any other value, including an
                // empty one, gives 3.
                m_sig->radix = SameName(v, "Dec") ? 0 : SameName(v, "Hex") ? 1 : SameName(v, "Bin") ? 2 : 3;
            } else if (SameName(k, "height")) {
                // Unlike most signal keys, a bad height stops the parse. FinishSignal then limits
                // it to 0 through 100000.
                return Int(v, &m_sig->height);
            } else if (SameName(k, "isSpacer")) {
                if (SameName(v, "True")) m_sig->spacer = true;
            } else if (SameName(k, "ArrowHeads")) {
                OptionalInt(v, &m_sig->arrowHeads, -1, 3);
            } else if (SameName(k, "ArrowHeadEdges")) {
                OptionalPlaces(v, &m_sig->arrowHeadEdges);
            } else if (SameName(k, "SlopedEdges")) {
                m_sig->slopedKept = SameName(v, "True");
            } else if (SameName(k, "SourceClock")) {
                m_sig->sourceClock = v;
            } else if (SameName(k, "FrequencyFactor")) {
                double factor = 0.0;
                if (ParseNumberText(v, &factor) == NumberText::Ok && factor > 0.0 && factor <= 1e9)
                    m_sig->frequencyFactor = factor;
            } else if (SameName(k, "LabelText")) {
                m_sig->labelText = v;
            } else if (SameName(k, "InitialValue")) {
                m_sig->initialValue = v;
            } else if (SameName(k, "Condensed")) {
                // Only an explicit "False" turns condensing off; any other value turns it on.
                m_sig->condensed = !SameName(v, "False");
            } else if (SameName(k, "BitRow")) {
                // The row is marked as a bit row even when the index value is unreadable, in which
                // case bitIndex keeps its previous value.
                m_sig->bitRow = true;
                OptionalInt(v, &m_sig->bitIndex, 0, 1023);
            } else {
                static constexpr const char* kUncertainties[] = {"Uncertainty.RisingMin", "Uncertainty.RisingMax",
                                                                 "Uncertainty.FallingMin", "Uncertainty.FallingMax"};
                for (int i = 0; i < 4; ++i)
                    if (SameName(k, kUncertainties[i])) {
                        // The four-value array is created on the first uncertainty key. "Unset"
                        // stores -1, and an unreadable value leaves that slot as it was.
                        if (!m_sig->uncertainties) m_sig->uncertainties.emplace();
                        if (SameName(v, "Unset")) (*m_sig->uncertainties)[i] = -1.0;
                        else OptionalTime(v, &(*m_sig->uncertainties)[i]);
                    }
            }
            return true;
        case UdOwner::Relationship:
            if (!m_rel) return true;
            if (SameName(k, "yfixedpos")) return Int(v, &m_rel->fixedLane);
            if (SameName(k, "SampleEventOffset")) return Time(v, &m_rel->sampleOffset);
            if (SameName(k, "SampleEventEndTime")) return Time(v, &m_rel->sampleEndTime);
            // "True" gives 0 and any other value gives 1.
            if (SameName(k, "InsideMeasure")) m_rel->inside = SameName(v, "True") ? 0 : 1;
            else if (SameName(k, "EndPoint")) m_rel->endPoint = SameName(v, "Latest") ? 1 : 0;
            else if (SameName(k, "Subscript")) m_rel->subscript = SameName(v, "True") ? 1 : 0;
            else if (SameName(k, "Name")) m_rel->name = v;
            else if (SameName(k, "DisplayName")) m_rel->displayName = v;
            else if (SameName(k, "FlagType")) m_rel->flagType = v;
            else if (SameName(k, "Comment")) {
                m_rel->comment = v;
                m_rel->hasComment = true;
            } else if (SameName(k, "Expression")) m_rel->expression = v;
            else if (SameName(k, "Time")) {
                // The time is marked present before it is checked; if the check fails, the whole
                // parse stops.
                m_rel->hasTime = true;
                return Time(v, &m_rel->time);
            } else if (SameName(k, "ArrowHeadStyle")) OptionalInt(v, &m_rel->arrowHeadStyle, 0, 1000);
            else if (SameName(k, "SampleWindowBefore")) OptionalTime(v, &m_rel->windowBefore);
            else if (SameName(k, "SampleWindowAfter")) OptionalTime(v, &m_rel->windowAfter);
            else if (SameName(k, "SampleWindowShape")) OptionalInt(v, &m_rel->windowShape, 0, 1000);
            else if (SameName(k, "SampleTransitions")) OptionalInt(v, &m_rel->transitions, 0, 1000000);
            else if (SameName(k, "LabelPosition")) OptionalInt(v, &m_rel->labelPosition, 0, 1000);
            else if (SameName(k, "FlagTypeChoice")) OptionalInt(v, &m_rel->typeChoice, 0, 1000);
            else if (SameName(k, "BreakStyle")) OptionalInt(v, &m_rel->breakStyle, 0, 2);
            else if (SameName(k, "HostRow")) m_rel->hostRow = v;
            return true;
        case UdOwner::Annotation:
            if (!m_ann) return true;
            if (SameName(k, "xpos")) {
                double t = 0.0;
                if (!Number(v, &t)) return false;
                // Written in the file's time units.
                t *= d.fsPerFileUnit;
                // Converted and limited like Time, but written out so that hasXpos is set only
                // after the value is accepted.
                if (!std::isfinite(t) || std::fabs(t) > kMaxFileTimeFs) return Fail("time out of range");
                m_ann->xpos = t;
                m_ann->hasXpos = true;
            } else if (SameName(k, "ypos")) {
                double y = 0.0;
                if (!Number(v, &y)) return false;
                // ypos is not a time, so it is not scaled; only its magnitude is limited, to 1e9.
                if (std::fabs(y) > 1e9) return Fail("number out of range");
                m_ann->ypos = y;
                m_ann->hasYpos = true;
            } else if (SameName(k, "AttachMode")) {
                return Int(v, &m_ann->attachMode, 0, 2);
            } else if (SameName(k, "DefaultFont")) {
                m_ann->defaultFont = SameName(v, "True");
            } else if (SameName(k, "SnapTarget")) {
                OptionalInt(v, &m_ann->snapTarget, 0, 1);
            } else if (SameName(k, "TieRow")) {
                m_ann->tieRow = v;
                m_ann->hasTie = true;
            } else if (SameName(k, "TieEdge")) {
                m_ann->hasTie = true;
                // Any TieEdge key marks a tie, even when its value is unreadable.
                OptionalInt(v, &m_ann->tieEdge, -2, 2000000000);
            }
            return true;
        case UdOwner::Top:
            break;
    }
    // With no ruler open, the four header keys fill document fields, RulerDef opens a ruler, and
    // every other key goes to userValues in file order. While a ruler is open, those header keys
    // go through the ruler branch and are ignored.
    if (!m_ruler) {
        if (SameName(k, "date")) d.date = v;
        else if (SameName(k, "description")) d.description = v;
        else if (SameName(k, "designer")) d.designer = v;
        else if (SameName(k, "revision")) d.revision = v;
        else if (SameName(k, "RulerDef")) {
            m_ruler.emplace();
            // The ruler's name is the key's value with "@&-" put in front of it.
            m_ruler->name = "@&-" + v;
        } else {
            d.userValues.emplace_back(k, v);
        }
        return true;
    }
    ParseRuler& ru = *m_ruler;
    // While a graduation is open, only graduation keys are taken; any other key except
    // EndRulerDef, such as Ruler.Height, is ignored.
    if (m_grad) {
        ParseGraduation& g = *m_grad;
        if (SameName(k, "Ruler.Graduation.Label")) g.labelType = LabelTypeFromKeyword(v);
        else if (SameName(k, "Ruler.Graduation.show")) g.shown = SameName(v, "True") ? 1 : 0;
        else if (SameName(k, "Ruler.Graduation.Label.Location")) g.location = LocationFromKeyword(v);
        else if (SameName(k, "Ruler.Graduation.Label.Text")) g.text = v;
        else if (SameName(k, "Ruler.EndGraduation")) {
            // Ruler.EndGraduation closes the graduation; the check on the next line then returns,
            // because the key is not EndRulerDef.
            ru.graduations.push_back(std::move(g));
            m_grad.reset();
        }
        // EndRulerDef with a graduation still open first stores that graduation and then falls
        // through, so the same key also closes the ruler below.
        if (!SameName(k, "EndRulerDef")) return true;
        ru.graduations.push_back(std::move(*m_grad));
        m_grad.reset();
    }
    if (SameName(k, "Ruler.Height")) return Int(v, &ru.height, 0, 100000);
    if (SameName(k, "Ruler.GradWidth")) return Int(v, &ru.gradWidth);
    if (SameName(k, "Ruler.Steps")) return Int(v, &ru.steps, 0, 1000000);
    if (SameName(k, "Ruler.HorizStyle")) return Int(v, &ru.horizStyle);
    if (SameName(k, "Ruler.VerticStyle")) return Int(v, &ru.verticStyle);
    if (SameName(k, "Ruler.TimeStart")) return Time(v, &ru.timeStart);
    if (SameName(k, "Ruler.TimeEnd")) return Time(v, &ru.timeEnd);
    if (SameName(k, "Ruler.StartSignal")) ru.startSignal = v;
    else if (SameName(k, "Ruler.EndSignal")) ru.endSignal = v;
    else if (SameName(k, "Ruler.Label.Text")) ru.labelText = v;
    else if (SameName(k, "Ruler.Label.Font")) ru.labelFont = v;
    else if (SameName(k, "Ruler.Hidden")) ru.hidden = SameName(v, "True");
    else if (SameName(k, "Ruler.ShowLabel")) ru.showLabel = SameName(v, "True");
    else if (SameName(k, "Ruler.ShowVertic")) ru.showVertical = SameName(v, "True");
    else if (SameName(k, "Ruler.Locked")) ru.locked = SameName(v, "True");
    else if (SameName(k, "Ruler.Label")) ru.labelType = LabelTypeFromKeyword(v);
    else if (SameName(k, "Ruler.Label.Location")) ru.labelLocation = LocationFromKeyword(v);
    else if (SameName(k, "Ruler.HorizColor")) ParseHexColour(v, &ru.horizColour);
    else if (SameName(k, "Ruler.VerticColor")) ParseHexColour(v, &ru.verticColour);
    else if (SameName(k, "Ruler.Graduation.time")) {
        // The graduation is opened before its time is checked; a bad time stops the parse anyway.
        m_grad.emplace();
        return Time(v, &m_grad->time);
    } else if (SameName(k, "EndRulerDef")) {
        // Rulers enter d.order when they close, so their place in the order follows their
        // EndRulerDef key.
        d.order.push_back({ParseKind::Ruler, d.rulers.size()});
        d.rulers.push_back(std::move(ru));
        m_ruler.reset();
    }
    return true;
}

// Clears the capture before dispatching, so a Fail cannot leave Run collecting text. The captured
// text is then stored in the field that the capture kind names.
bool Parser::FinishCapture() {
    Capture c = m_capture;
    m_capture = Capture::None;
    std::string& t = m_captured;
    switch (c) {
        case Capture::None:
            break;
        case Capture::Mnemonic:
            if (m_conn) m_conn->mnemonic = t;
            break;
        case Capture::ClockValue:
            if (!m_sig) break;
            switch (m_clockField) {
                // The clock field chosen at its start tag picks the target; period, offset and
                // jitter are times, while the duty cycle is an integer.
                case ClockField::Period: return Time(t, &m_sig->period);
                case ClockField::Offset: return Time(t, &m_sig->offset);
                case ClockField::JitterFalling: return Time(t, &m_sig->jitterFalling);
                case ClockField::JitterRising: return Time(t, &m_sig->jitterRising);
                case ClockField::Duty: return Int(t, &m_sig->duty);
                case ClockField::None: break;
            }
            break;
        case Capture::WidthNumber:
            if (m_widthTarget) {
                int* target = m_widthTarget;
                // Cleared so that a second number inside the same msb or lsb element is not
                // captured again.
                m_widthTarget = nullptr;
                // Bit positions must lie between 0 and 1023.
                return Int(t, target, 0, 1023);
            }
            break;
        case Capture::UdKey:
            m_udKey = t;
            break;
        case Capture::UdValue:
            m_udValue = t;
            break;
        case Capture::ELabel:
            // The label is stored through the signal's edge list on the edge still being built;
            // the list refuses it when it holds too many texts.
            if (m_sig && !m_sig->edges.SetLabel(m_edge, t)) return Fail("too many edge texts");
            break;
        case Capture::RelLabel:
            if (m_rel) {
                std::string s;
                // All spaces are dropped, so "t 1 + t 2" is stored as "t1+t2".
                for (char ch : t)
                    if (ch != ' ') s += ch;
                m_rel->labelText = s;
            }
            break;
        case Capture::AnnLine:
            if (m_ann) {
                if (!m_firstLine) m_ann->text += "\r\n";
                m_ann->text += t;
                m_firstLine = false;
                // The limit applies to the joined text, separators included, not only to each
                // line.
                if (m_ann->text.size() > XmlReader::kMaxTextLength) return Fail("text too long");
            }
            break;
        case Capture::ToolName:
            d.toolName = t;
            break;
        case Capture::CcTitle:
            // The title decides whether the cc entries that follow in this list belong to the
            // parameter table.
            m_ccListIsParameters = SameName(t, "Parameter Table Data");
            break;
        case Capture::CcSymbol:
            if (m_cc) m_cc->symbol = t;
            break;
        case Capture::CcDesc:
            if (m_cc) m_cc->description = t;
            break;
        case Capture::CcExpression:
            // An expression is kept only inside a min value; one inside a max value is passed
            // over.
            if (m_cc && m_ccValue == 1) {
                m_cc->expression = t;
                m_cc->hasExpression = true;
            }
            break;
        case Capture::CcEvaluated:
            // An m_ccValue of -1, meaning any value.type other than min or max, captures the text
            // and then discards it.
            if (m_cc && (m_ccValue == 1 || m_ccValue == 2)) {
                double v = 0.0;
                // Evaluated values are times, so they are scaled to femtoseconds like other times.
                if (!Time(t, &v)) return false;
                if (m_ccValue == 1) {
                    m_cc->minimum = v;
                    m_cc->hasMin = true;
                } else {
                    m_cc->maximum = v;
                    m_cc->hasMax = true;
                }
            }
            break;
    }
    return true;
}

// Handles a start tag by testing the state in priority order: not yet inside the root, inside
// user.defined, a new user.defined, an open relationship, annotation or cc entry, an open signal,
// sources, then the top-level lists and elements. The first branch that applies consumes the tag.
bool Parser::OnStart() {
    const std::string& n = r.Name();
    // Starts collecting text until the end tag of the current element, and returns true so that
    // branches can return it directly.
    auto start = [&](Capture c) {
        m_capture = c;
        m_captureEnd = n;
        m_captureNesting = 0;
        m_captured.clear();
        return true;
    };
    if (!d.timingDiagramSeen) {
        // Every tag before timing.diagram is passed over, so content ahead of the root element is
        // ignored.
        if (SameName(n, "timing.diagram")) return RootAttributes();
        return true;
    }
    if (m_inUserDefined) {
        // Inside user.defined only key and user.value are captured; all other elements are passed
        // over.
        if (SameName(n, "key")) return start(Capture::UdKey);
        if (SameName(n, "user.value")) return start(Capture::UdValue);
        return true;
    }
    if (SameName(n, "user.defined")) {
        m_inUserDefined = true;
        m_udKey.clear();
        m_udValue.clear();
        // The owner is the most specific record open: a relationship first, then an annotation,
        // then a signal, and otherwise the document.
        m_udOwner = m_rel ? UdOwner::Relationship
                    : m_ann ? UdOwner::Annotation
                    : m_sig ? UdOwner::Signal
                            : UdOwner::Top;
        return true;
    }
    // A relationship, annotation or cc entry runs to its end tag; nothing else starts inside.
    if (m_rel) {
        // Missing attributes leave first or second as they were, so one.edge and two.edge elements
        // in the same relationship overwrite each other.
        if (SameName(n, "one.edge")) {
            if (auto* v = Attr("target.signal.ptr")) m_rel->first = *v;
            if (auto* v = Attr("e.ptr")) m_rel->second = *v;
        } else if (SameName(n, "two.edge")) {
            if (auto* v = Attr("source.e")) m_rel->first = *v;
            if (auto* v = Attr("target.e")) m_rel->second = *v;
        } else if (SameName(n, "relationship.label")) {
            if (auto* v = Attr("label.type")) m_rel->labelType = LabelTypeFromKeyword(*v);
            return start(Capture::RelLabel);
        }
        return true;
    }
    if (m_ann) {
        if (SameName(n, "code.listing")) {
            m_inCodeListing = true;
        } else if (m_inCodeListing && SameName(n, "line")) {
            return start(Capture::AnnLine);
        }
        return true;
    }
    if (m_cc) {
        if (SameName(n, "parm.symbol")) return start(Capture::CcSymbol);
        if (SameName(n, "parm.desc")) return start(Capture::CcDesc);
        if (SameName(n, "tdml.value")) {
            const std::string_view* t = Attr("value.type");
            // 1 marks a min value, 2 a max value, and -1 a value.type that is missing or other.
            // Nonzero means inside tdml.value, which is what lets the two branches below start a
            // capture.
            m_ccValue = t && SameName(*t, "min") ? 1 : t && SameName(*t, "max") ? 2 : -1;
        } else if (m_ccValue != 0 && SameName(n, "expression")) {
            return start(Capture::CcExpression);
        } else if (m_ccValue != 0 && SameName(n, "evaluated.to")) {
            return start(Capture::CcEvaluated);
        }
        return true;
    }
    if (m_sig) {
        if (m_inWaveform && SameName(n, "e")) {
            // An element left open merges with the next one; later attributes win.
            m_edgeOpen = true;
            for (const auto& a : r.Attributes()) {
                // The id and any edge text are stored through the signal's edge list rather than
                // directly in m_edge.
                if (SameName(a.name, "id")) m_sig->edges.SetId(m_edge, a.value);
                else if (SameName(a.name, "locked")) m_edge.locked = BoolValue(a.value, "1");
                else if (SameName(a.name, "s")) m_edge.state = static_cast<std::int8_t>(StateFromLetter(a.value));
                else if (SameName(a.name, "te")) {
                    // te and tl are checked as times; FinishEdge puts them in order later.
                    if (!Time(a.value, &m_edge.te)) return false;
                } else if (SameName(a.name, "tl")) {
                    if (!Time(a.value, &m_edge.tl)) return false;
                } else if (SameName(a.name, "edge.text")) {
                    if (!m_sig->edges.SetText(m_edge, a.value)) return Fail("too many edge texts");
                } else if (SameName(a.name, "nominal.t")) {
                    if (!Time(a.value, &m_edge.nominal)) return false;
                    m_edge.hasNominal = true;
                } else if (SameName(a.name, "bounce.peaks")) {
                    if (!BounceOfEdge() || !Int(a.value, &m_bounce->peaks, 0, 10000)) return false;
                } else if (SameName(a.name, "bounce.elements")) {
                    int n = 0;
                    // Passing 1e9 as the upper bound keeps the count within int before it is
                    // widened to size_t.
                    if (!BounceOfEdge() || !Int(a.value, &n, 1, 1e9)) return false;
                    m_bounce->elements = static_cast<std::size_t>(n);
                } else if (SameName(a.name, "bounce.start.jitter")) {
                    if (!BounceOfEdge() || !Time(a.value, &m_bounce->startJitter)) return false;
                } else if (SameName(a.name, "bounce.end.jitter")) {
                    if (!BounceOfEdge() || !Time(a.value, &m_bounce->endJitter)) return false;
                } else if (SameName(a.name, "bounce.grid.at.end")) {
                    if (!BounceOfEdge()) return false;
                    m_bounce->gridAtEnd = BoolValue(a.value, "1");
                } else if (SameName(a.name, "vs")) {
                    double v = 0.0;
                    if (!Number(a.value, &v)) return false;
                    // Limiting the magnitude to 1e15 keeps the cast within long long; a fractional
                    // part is cut off.
                    if (std::fabs(v) > 1e15) return Fail("number out of range");
                    m_edge.value = static_cast<long long>(v);
                }
            }
            return true;
        }
        // A label is taken only while an edge is open, and it attaches to that edge.
        if (m_edgeOpen && SameName(n, "e.label")) {
            // An unknown label keyword gives -1.
            if (auto* v = Attr("label.type")) m_edge.labelType = static_cast<std::int8_t>(LabelTypeFromKeyword(*v));
            return start(Capture::ELabel);
        }
        if (SameName(n, "conn.ptr")) {
            if (auto* v = Attr("conn.id")) m_sig->connectionId = *v;
        } else if (SameName(n, "clock.info")) {
            m_sig->clockInfo = true;
            m_inClockInfo = true;
        } else if (m_inClockInfo && m_clockField == ClockField::None) {
            m_clockFieldTaken = false;
            if (SameName(n, "period")) m_clockField = ClockField::Period;
            else if (SameName(n, "duty.cycle")) m_clockField = ClockField::Duty;
            else if (SameName(n, "time.offset")) m_clockField = ClockField::Offset;
            else if (SameName(n, "jitter.falling")) m_clockField = ClockField::JitterFalling;
            else if (SameName(n, "jitter.rising")) m_clockField = ClockField::JitterRising;
        } else if (m_clockField != ClockField::None && !m_clockFieldTaken &&
                   (SameName(n, "number") || SameName(n, "evaluated.to"))) {
            m_clockFieldTaken = true;
            return start(Capture::ClockValue);
        } else if (SameName(n, "width")) {
            m_sig->hasWidth = true;
        } else if (SameName(n, "msb")) {
            m_widthTarget = &m_sig->msb;
        } else if (SameName(n, "lsb")) {
            m_widthTarget = &m_sig->lsb;
        } else if (m_widthTarget && SameName(n, "number")) {
            return start(Capture::WidthNumber);
        } else if (SameName(n, "waveform")) {
            m_inWaveform = true;
            // Waveform slope attributes override the value the signal took from its own tag and
            // from the root.
            SlopeAttrs(&m_sig->sloped);
            for (const auto& a : r.Attributes()) {
                if (SameName(a.name, "show")) m_sig->show = BoolValue(a.value, "1");
                else if (SameName(a.name, "locked")) m_sig->locked = BoolValue(a.value, "1");
                else if (SameName(a.name, "e.label.type")) m_sig->labelType = LabelTypeFromKeyword(a.value);
            }
        }
        return true;
    }
    if (m_inSources) {
        if (SameName(n, "connection")) {
            const std::string_view* id = Attr("id");
            // A connection without an id stops the parse, because signals refer to connections by
            // this id.
            if (!id) return Fail("connection without an id");
            m_conn.emplace();
            m_conn->id = *id;
        } else if (m_conn && (SameName(n, "conn.mnemonic") || SameName(n, "conn.name"))) {
            return start(Capture::Mnemonic);
        }
        return true;
    }
    // A relationship counts only inside edge.relationships; elsewhere the tag is passed over.
    if (m_inRelationships && SameName(n, "relationship")) {
        m_rel.emplace();
        for (const auto& a : r.Attributes()) {
            if (SameName(a.name, "type")) m_rel->type = a.value;
            else if (SameName(a.name, "id")) m_rel->id = a.value;
            else if (SameName(a.name, "tdml.cc.ptr")) m_rel->cc = a.value;
            else if (SameName(a.name, "containing.signal.ptr")) m_rel->containing = a.value;
            else if (SameName(a.name, "show")) m_rel->show = BoolValue(a.value, "1");
        }
        return true;
    }
    if (m_inFontList && SameName(n, "font")) {
        // A font is recorded at its start tag; a bad colour is passed over, but a bad point size
        // stops the parse.
        ParseFont font;
        for (const auto& a : r.Attributes()) {
            if (SameName(a.name, "id")) font.id = a.value;
            else if (SameName(a.name, "face.name")) font.face = a.value;
            else if (SameName(a.name, "point.size")) {
                if (!Int(a.value, &font.pointSize, -10000, 10000)) return false;
            } else if (SameName(a.name, "color")) ParseHexColour(a.value, &font.colour);
        }
        d.fonts.push_back(std::move(font));
        return true;
    }
    if (m_inCcList) {
        if (SameName(n, "title")) return start(Capture::CcTitle);
        if (SameName(n, "tdml.cc")) {
            m_cc.emplace();
            if (auto* v = Attr("id")) m_cc->id = *v;
            // The entry takes the parameter-table flag from the latest title in this list, and it
            // starts outside any value.
            m_cc->parameterTable = m_ccListIsParameters;
            m_ccValue = 0;
        }
        return true;
    }
    if (SameName(n, "tool.name")) {
        return start(Capture::ToolName);
    } else if (SameName(n, "sources")) {
        m_inSources = true;
    } else if (SameName(n, "signal")) {
        m_sig.emplace();
        // The position of the signal's start tag is kept with its record.
        m_sig->line = r.Line();
        m_sig->excerpt = r.Excerpt();
        // The slope value is inherited in layers: first the root, then the signal's own
        // attributes, then its waveform tag.
        m_sig->sloped = d.sloped;
        // Clears any edge left over from the previous signal so that it cannot leak into this one.
        m_edgeOpen = false;
        m_edge = ParseEdge();
        SlopeAttrs(&m_sig->sloped);
        for (const auto& a : r.Attributes()) {
            if (SameName(a.name, "id")) m_sig->id = a.value;
            else if (SameName(a.name, "clock")) m_sig->clock = BoolValue(a.value, "1");
            else if (SameName(a.name, "inverted")) m_sig->inverted = BoolValue(a.value, "1");
            else if (SameName(a.name, "show")) m_sig->show = BoolValue(a.value, "1");
        }
    } else if (SameName(n, "edge.relationships")) {
        m_inRelationships = true;
    } else if (SameName(n, "annotation")) {
        m_ann.emplace();
        m_inCodeListing = false;
        m_firstLine = true;
        for (const auto& a : r.Attributes()) {
            if (SameName(a.name, "x.offset")) {
                if (!Time(a.value, &m_ann->xOffset)) return false;
            } else if (SameName(a.name, "y.offset")) {
                int y;
                if (!Int(a.value, &y, -1e7, 1e7)) return false;
                m_ann->yOffset = y;
            } else if (SameName(a.name, "e.ptr")) m_ann->ePtr = a.value;
            else if (SameName(a.name, "font.ptr")) m_ann->fontPtr = a.value;
        }
    } else if (SameName(n, "font.list")) {
        m_inFontList = true;
    } else if (SameName(n, "cc.list")) {
        m_inCcList = true;
        // Each cc.list starts out as not being a parameter table until its title says otherwise.
        m_ccListIsParameters = false;
    }
    return true;
}

// Mirrors OnStart's priority order, so an end tag is handled by the same branch that owns the open
// state. Closing a record appends it, together with its d.order entry where it has one.
bool Parser::OnEnd() {
    const std::string& n = r.Name();
    if (!d.timingDiagramSeen) return true;
    if (m_inUserDefined) {
        if (SameName(n, "user.defined")) return FinishUserDefined();
        return true;
    }
    if (m_rel) {
        if (SameName(n, "relationship")) {
            // As with signals, the order entry takes the index before the record is pushed.
            d.order.push_back({ParseKind::Relationship, d.relationships.size()});
            d.relationships.push_back(std::move(*m_rel));
            m_rel.reset();
        }
        return true;
    }
    if (m_ann) {
        if (SameName(n, "code.listing")) m_inCodeListing = false;
        if (SameName(n, "annotation")) {
            // Highlight tags were taken out while the lines were read.
            d.order.push_back({ParseKind::Annotation, d.annotations.size()});
            d.annotations.push_back(std::move(*m_ann));
            m_ann.reset();
        }
        return true;
    }
    if (m_cc) {
        if (SameName(n, "tdml.value")) m_ccValue = 0;
        if (SameName(n, "tdml.cc")) {
            // The symbol is turned into a parameter name only once the whole entry has been read,
            // since its symbol may appear anywhere inside tdml.cc.
            m_cc->parameterName = CcParameterName(m_cc->symbol);
            d.order.push_back({ParseKind::Cc, d.ccs.size()});
            d.ccs.push_back(std::move(*m_cc));
            m_cc.reset();
        }
        return true;
    }
    if (m_sig) {
        if (SameName(n, "e")) {
            // An e end tag with no open edge has nothing to finish; this happens when the edge was
            // already finished elsewhere.
            if (m_edgeOpen) return FinishEdge();
        } else if (SameName(n, "signal")) {
            return FinishSignal();
        } else if (SameName(n, "waveform")) {
            // Finishes an e element that was left open, so its edge is not lost when the waveform
            // ends.
            if (m_edgeOpen) FinishEdge();
            m_inWaveform = false;
        } else if (SameName(n, "clock.info")) {
            m_inClockInfo = false;
            m_clockField = ClockField::None;
        } else if (SameName(n, "period") || SameName(n, "duty.cycle") || SameName(n, "time.offset") ||
                   SameName(n, "jitter.falling") || SameName(n, "jitter.rising")) {
            m_clockField = ClockField::None;
        } else if (SameName(n, "msb") || SameName(n, "lsb")) {
            m_widthTarget = nullptr;
        }
        return true;
    }
    if (m_inSources) {
        if (SameName(n, "connection") && m_conn) {
            // Connections are not entered in d.order; they are kept only in their own list.
            d.connections.push_back(std::move(*m_conn));
            m_conn.reset();
        } else if (SameName(n, "sources")) {
            m_inSources = false;
        }
        return true;
    }
    if (SameName(n, "edge.relationships")) m_inRelationships = false;
    else if (SameName(n, "font.list")) m_inFontList = false;
    else if (SameName(n, "cc.list")) m_inCcList = false;
    return true;
}

// Runs until the reader reports the end of input or an error; the first handler that returns false
// stops the parse.
bool Parser::Run() {
    for (;;) {
        XmlEvent ev = r.Next();
        if (ev == XmlEvent::Error) return Fail(r.ErrorText());
        if (ev == XmlEvent::End) break;
        // While text is being captured, tags do not reach OnStart or OnEnd. For example, a capture
        // started at <number> that meets an inner <number> raises the nesting to 1; the inner end
        // brings it back to 0, and the outer end finishes the capture.
        if (m_capture != Capture::None) {
            if (ev == XmlEvent::Text) {
                // Text events are added to the capture, and the total is held to the reader's text
                // limit.
                if (m_captured.size() + r.Text().size() > XmlReader::kMaxTextLength) return Fail("text too long");
                m_captured += r.Text();
            } else if (ev == XmlEvent::StartTag) {
                // Inside an annotation line, a highlight tag's attributes are joined as
                // "name=value " pairs and searched; bold takes precedence when both bold and
                // italic appear.
                if (SameName(r.Name(), "highlight") && m_capture == Capture::AnnLine && m_ann) {
                    std::string all;
                    for (const auto& a : r.Attributes()) all.append(a.name).append("=").append(a.value).append(" ");
                    if (Contains(all, "bold")) m_ann->bold = true;
                    else if (Contains(all, "italic")) m_ann->italic = true;
                }
                if (SameName(r.Name(), m_captureEnd.c_str())) ++m_captureNesting;
            } else if (ev == XmlEvent::EndTag && SameName(r.Name(), m_captureEnd.c_str())) {
                // The post-decrement compares the count from before this end tag, so the capture
                // finishes only when no inner element of the same name is still open.
                if (m_captureNesting-- == 0 && !FinishCapture()) return false;
            }
            continue;
        }
        if (ev == XmlEvent::StartTag && !OnStart()) return false;
        if (ev == XmlEvent::EndTag && !OnEnd()) return false;
    }
    // Input that ends inside a capture or an open record is refused; an open signal is instead
    // finished and checked as if it had closed.
    if (m_capture != Capture::None) return Fail("end of file inside an element");
    if (m_rel) return Fail("end of file inside a relationship");
    if (m_ann) return Fail("end of file inside an annotation");
    if (m_cc) return Fail("end of file inside a tdml.cc");
    if (m_ruler) return Fail("end of file inside a ruler definition");
    if (m_sig) return FinishSignal();
    return true;
}

}  // namespace

// Refuses blanks inside the number, "NaN", "inf", and text with no digits. On any result other
// than Ok, *out is untouched.
NumberText ParseNumberText(std::string_view text, double* out) {
    // Plain integers, the most common field: up to 15 digits they are exact in a double, as the
    // general conversion below would give them.
    {
        // The fast path accepts only an optional "-" and 1 to 15 digits with no blanks, so "-042"
        // gives -42. Anything else, even "+5" or " 5", falls through to the general path.
        const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
        const std::size_t digits = text.size() - from;
        if (digits >= 1 && digits <= 15) {
            std::uint64_t v = 0;
            std::size_t j = from;
            for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
                v = v * 10 + static_cast<std::uint64_t>(text[j] - '0');
            if (j == text.size()) {
                const double value = static_cast<double>(v);
                *out = from ? -value : value;
                return NumberText::Ok;
            }
        }
    }
    // The general path first trims blanks from both ends, then checks the form sign, digits,
    // optional point and digits, and optional exponent before converting.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t i = 0, n = text.size();
    while (i < n && blank(text[i])) ++i;
    while (n > i && blank(text[n - 1])) --n;
    const std::size_t s = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // At least one digit is needed in the part before the exponent: ".5" and "5." pass, while "."
    // and "-" do not.
    if (digits == 0) return NumberText::NotANumber;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" are
        // refused.
        if (j == n || text[j] < '0' || text[j] > '9') return NumberText::NotANumber;
        while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
        i = j;
    }
    if (i != n) return NumberText::NotANumber;
    const char* b = text.data() + s;
    // The plus sign is skipped because std::from_chars does not accept a leading "+".
    if (*b == '+') ++b;
    double v = 0.0;
    auto res = std::from_chars(b, text.data() + n, v);
    // An overflowing value such as "1e400" is reported as out of range rather than as no number.
    if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && !std::isfinite(v)))
        return NumberText::OutOfRange;
    if (res.ec != std::errc() || res.ptr != text.data() + n) return NumberText::NotANumber;
    *out = v;
    return NumberText::Ok;
}

// Looks the keyword up in a fixed table: "formula" and "value" both give 3, the first match wins,
// and an unknown word gives -1.
int LabelTypeFromKeyword(std::string_view k) {
    static const struct {
        const char* word;
        int type;
    } kTable[] = {{"blank", 0}, {"skip", 1},        {"time", 2},      {"formula", 3}, {"value", 3},
                  {"text", 5},  {"uncertainty", 7}, {"increment", 6}, {"order", 4},   {"name", 9},
                  {"comment", 10}, {"measure", 8}};
    for (const auto& e : kTable)
        if (SameName(k, e.word)) return e.type;
    return -1;
}

int LocationFromKeyword(std::string_view k) {
    // "Boundary" gives 0, "Ruler" gives kFollowRulerLocation, and any other text, including an
    // empty one, gives 1.
    return SameName(k, "Boundary") ? 0 : SameName(k, "Ruler") ? kFollowRulerLocation : 1;
}

// "1" gives 0, "X" gives 4, "V" gives 3 and "Z" gives 2; any other text, "0" among it, gives 1.
int StateFromLetter(std::string_view s) {
    if (SameName(s, "1")) return 0;
    if (SameName(s, "X")) return 4;
    if (SameName(s, "V")) return 3;
    if (SameName(s, "Z")) return 2;
    return 1;
}

std::string CcParameterName(const std::string& symbol) {
    // The name part becomes an identifier; an argument list "(a, b)" stays as it is.
    std::string out;
    // A symbol that starts with a digit gets a "V" in front of it.
    if (!symbol.empty() && symbol[0] >= '0' && symbol[0] <= '9') out = "V";
    std::size_t paren = symbol.find('(');
    std::string args = paren == std::string::npos ? std::string() : symbol.substr(paren);
    // Only the part before the first "(" is changed: commas become "c", points become "d", and + -
    // / * become "o". For example, "1.5+x(a, b)" gives "V1d5ox(a, b)".
    for (char c : symbol.substr(0, paren)) {
        if (c == ',') c = 'c';
        else if (c == '.') c = 'd';
        else if (c == '+' || c == '-' || c == '/' || c == '*') c = 'o';
        out += c;
    }
    return out + args;
}

// Uses a new parser for each call. Records are appended to doc as they close, so those read before
// a failure stay in it.
bool ParseTdml(XmlReader& reader, TdmlDocument& doc, ParseFailure& failure) {
    Parser p(reader, doc, failure);
    return p.Run();
}

}  // namespace tdml
