/*
 * Module-wide state and shared helpers for the TDML writer and reader. S() hands out one
 * function-local State. A single counter supplies element ids, font ids and internal cc ids, so no
 * two of them match within an export. Out sends text to the bound stream, while Esc, FileTime and
 * HexColour format values for the XML. The uncertainty helpers pick rising or falling waveform
 * defaults through a transition table.
 */
#include "tdml/inout_state.h"

#include <cinttypes>
#include <cmath>
#include <cstring>

#include "document/model/edge_uncertainty.h"
#include "platform/number_format.h"

namespace inout {

// Built on the first call and shared by every later one.
State& S() {
    static State state;
    return state;
}

std::string FormatElementId(std::int32_t id) { return "KD" + std::to_string(id); }

// Post-increment: with the counter at 1000000 this returns "KD1000000" and leaves 1000001 for the
// next id.
std::string NextElementId() { return FormatElementId(S().idCounter++); }

std::int32_t RegisterFont(const LogFont& font, Colour colour) {
    State& s = S();
    // Drawn from the same counter as element ids, so a font id never equals an element id.
    std::int32_t id = s.idCounter++;
    s.fonts.push_back({font, colour, id});
    return id;
}

std::int32_t AddInternalCc(const char* name, double minimum, double maximum, int couple, int valid) {
    State& s = S();
    Parameter* p = NewParameter();
    p->valueValid = valid;
    p->ccId = s.idCounter++;
    p->name = CopyHeapText(name ? name : "");
    p->minimum = minimum;
    p->maximum = maximum;
    p->isCouple = couple;
    // A couple writes both bounds with two decimals, e.g. 1.5 and 3 give "1.50,3.00"; otherwise
    // only the minimum, "1.50".
    std::string expr = couple ? FormatFixed(minimum, 2) + "," + FormatFixed(maximum, 2) : FormatFixed(minimum, 2);
    p->expression = CopyHeapText(expr.c_str());
    // The list is created on the first entry; on either failure the new parameter is freed before
    // -3 is thrown, so nothing is left half-owned.
    if (!s.internalCc) {
        s.internalCc = ListCreate();
        if (!s.internalCc) {
            FreeParameter(p);
            throw -3;
        }
    }
    if (!DListAppend(s.internalCc, p)) {
        FreeParameter(p);
        throw -3;
    }
    return p->ccId;
}

void DestroyInternalCc() {
    State& s = S();
    if (s.internalCc) DListDestroy(s.internalCc, kDestroyForward, FreeParameter);
    // Cleared so that the next AddInternalCc creates a fresh list.
    s.internalCc = nullptr;
}

bool Out(const std::string& text) {
    State& s = S();
    // An unbound stream counts as a failure; empty text succeeds without touching the stream.
    if (!s.stream) return false;
    if (text.empty()) return true;
    return std::fwrite(text.data(), 1, text.size(), s.stream) == text.size() && !std::ferror(s.stream);
}

namespace {

// Length of the valid UTF-8 sequence at p, or 0.
int Utf8Length(const unsigned char* p) {
    unsigned char c = p[0];
    // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4, anything
    // else 0. A NUL fails the continuation test, so the loop never reads past the string's end.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0) return 0;
    for (int i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string Esc(const char* text) {
    std::string out;
    if (!text) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char c = *p;
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\r': out += "&#13;"; break;
            case '\n': out += "&#10;"; break;
            case '\t': out += "&#9;"; break;
            default:
                // Leaving the switch skips the character, so it is dropped.
                if (c < 0x20) break;  // no XML 1.0 form exists for other control characters
                if (c >= 0x80) {
                    int n = Utf8Length(p);
                    if (n == 0) {
                        // Not UTF-8 (older 8-bit text): taken as Latin-1.
                        out += static_cast<char>(0xC0 | (c >> 6));
                        out += static_cast<char>(0x80 | (c & 0x3F));
                    } else {
                        out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
                        p += n;
                        // The pointer has already moved past the sequence, so the ++p below is
                        // skipped.
                        continue;
                    }
                } else {
                    out += static_cast<char>(c);
                }
                break;
        }
        ++p;
    }
    return out;
}

std::string FileTime(double fs) {
    // Whole femtoseconds written as picoseconds with up to three decimals: exact, any range.
    double r = RoundHalfAway(fs);
    // Non-finite input writes "0".
    if (!std::isfinite(r)) return "0";
    // Beyond the range of long long, the value is written as whole picoseconds.
    if (std::fabs(r) >= 9.0e18) return FormatFixed(r / 1000.0, 0);
    long long v = static_cast<long long>(r);
    bool neg = v < 0;
    // Negating through unsigned avoids overflow for the most negative value.
    unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Example: 1234560 fs gives "1234", remainder 560, ".560", trailing zero trimmed, so
    // "1234.56"; -5 fs gives "-0.005".
    std::string out = (neg ? "-" : "") + std::to_string(a / 1000);
    unsigned frac = static_cast<unsigned>(a % 1000);
    if (frac) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%03u", frac);
        std::string f(buf);
        while (f.back() == '0') f.pop_back();
        out += f;
    }
    return out;
}

// With the default unitFs of 1e6, one unit is 1000 ps: 2.5 gives "2500.00".
std::string UnitValueAsFileTime(double value) { return FormatFixed(value * S().unitFs / 1000.0, 2); }

std::string HexColour(Colour c) { return StringPrintf("%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c)); }

void Log(const std::string& line) {
    State& s = S();
    if (s.messages) AddMessageText(s.messages, line.c_str());
}

void LogOtherReaders(const std::string& line) {
    S().othersReadDifferently = true;
    Log(line);
}

const char* LocationKeyword(std::int32_t location) {
    // 0 gives Boundary, the follow-ruler value gives Ruler, and any other value gives Center.
    return location == 0 ? "Boundary" : location == tdml::kFollowRulerLocation ? "Ruler" : "Center";
}

const char* LabelTypeKeyword(std::int32_t type, bool relationshipForm) {
    switch (type) {
        case 0: return "blank";
        case 1: return "skip";
        case 2: return "time";
        case 3: return relationshipForm ? "formula" : "value";
        case 4: return "order";
        case 5: return "text";
        case 6: return "increment";
        case 7: return "uncertainty";
        case 8: return "measure";
        case 9: return "name";
        case 10: return "comment";
        default: return "default";
    }
}

const char* StateLetter(std::int32_t state) {
    switch (state) {
        case kStateHigh: return "1";
        case kStateLow: return "0";
        case kStateHighZ: return "Z";
        case kStateValid: return "V";
        // Any state not listed is written as X.
        default: return "X";
    }
}

namespace {

// 0 none, 1 falling, 2 rising.
int TransitionKind(std::int32_t from, std::int32_t to) {
    // Indexed [previous state][new state]; the diagonal is 0.
    static const int kTable[6][6] = {
        {0, 1, 1, 1, 1, 1}, {2, 0, 2, 2, 2, 2}, {2, 1, 0, 2, 2, 2},
        {2, 1, 1, 0, 1, 2}, {2, 1, 1, 2, 0, 2}, {2, 1, 2, 2, 2, 0},
    };
    // States outside 0..5 count as falling.
    if (from < 0 || from > 5 || to < 0 || to > 5) return 1;
    return kTable[from][to];
}

double Uncertainty(const Waveform* w, std::int32_t prevState, const Edge* e, bool max) {
    // Only kind 2 selects the rising figures; kinds 0 and 1 both pass false.
    return EdgeUncertaintyInTime(w, e, TransitionKind(prevState, e->state) == 2, max);
}

}  // namespace

double EdgeMinUncertainty(const Waveform* w, std::int32_t prevState, const Edge* edge) {
    return Uncertainty(w, prevState, edge, false);
}
double EdgeMaxUncertainty(const Waveform* w, std::int32_t prevState, const Edge* edge) {
    return Uncertainty(w, prevState, edge, true);
}

}  // namespace inout
