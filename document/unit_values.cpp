#include "document/unit_values.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "document/diagram_parameters.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/parameter_list.h"
#include "document/timing_doc.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number token of digits and at most one ".", with at least one digit.
bool IsPlainDecimal(const std::string& token) {
    int dots = 0, digits = 0;
    for (char c : token) {
        if (c == '.')
            ++dots;
        else if (IsDigit(c))
            ++digits;
        else
            return false;
    }
    return dots <= 1 && digits > 0;
}

std::string ShiftDecimal(const std::string& number, int digits) {
    const std::size_t dot = number.find('.');
    const std::string whole = number.substr(0, dot);
    std::string all = whole + (dot == std::string::npos ? "" : number.substr(dot + 1));
    long point = static_cast<long>(whole.size()) + digits;
    if (point > static_cast<long>(all.size())) all.append(static_cast<std::size_t>(point) - all.size(), '0');
    if (point < 0) {
        all.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    std::string head = all.substr(0, static_cast<std::size_t>(point));
    std::string tail = all.substr(static_cast<std::size_t>(point));
    head.erase(0, std::min(head.find_first_not_of('0'), head.size()));
    if (head.empty()) head = "0";
    tail.erase(tail.find_last_not_of('0') + 1);
    return tail.empty() ? head : head + "." + tail;
}

// The shortest text that reads back as value.
std::string NumberText(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

struct Value {
    int status = kEvalError;
    double minimum = 0.0;
    double maximum = 0.0;
};

// Whether now, read in the new unit, is the time was stood for in the old one; scale: the old
// unit in new ones.
bool SameTime(const Value& was, const Value& now, double scale, double newUnitFs) {
    if (now.status != was.status) return false;
    auto near = [&](double a, double b) {
        const double fs = std::fabs(a * scale - b) * newUnitFs;
        return std::isfinite(b) && fs <= std::max(1e-3, 1e-12 * std::fabs(a * scale) * newUnitFs);
    };
    return near(was.minimum, now.minimum) && (was.status != kEvalCouple || near(was.maximum, now.maximum));
}

// The texts to try for a value text, in the order preferred: as it stands (when it names
// something), its numbers in the new unit, its value in the new unit.
std::vector<std::string> Candidates(const char* text, const Value& was, double scale, int digits) {
    std::vector<std::string> texts;
    const bool names = !FoldedNameTokens(text).empty();
    if (names) texts.emplace_back(text);
    // A text whose numbers are all zero ("-0,0") is its own shifted form.
    const std::string shifted = ShiftDecimalNumbers(text, digits);
    if (shifted != text || !names) texts.push_back(shifted);
    std::string value = NumberText(was.minimum * scale);
    if (was.status == kEvalCouple) value += "," + NumberText(was.maximum * scale);
    texts.push_back(value);
    return texts;
}

// value times 10^digits, shifted in its shortest decimal text, so that shifting back gives value.
double ShiftValue(double value, int digits) {
    const std::string shifted = ShiftDecimal(NumberText(std::fabs(value)), digits);
    double read = 0.0;
    std::from_chars(shifted.data(), shifted.data() + shifted.size(), read);
    return value < 0 ? -read : read;
}

// A parameter's name folded to lower case and cut before its argument list, as name tokens read.
std::string Stem(const char* name) {
    std::string stem = name ? std::string(name).substr(0, std::string_view(name).find('(')) : std::string();
    for (char& c : stem)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return stem;
}

bool NamesAnyOf(const std::set<std::string>& tokens, const std::set<std::string>& names) {
    for (const std::string& t : tokens)
        if (names.count(t)) return true;
    return false;
}

}  // namespace

std::string ShiftDecimalNumbers(const char* text, int digits) {
    if (!text) return {};
    std::string out;
    std::size_t at = 0;
    for (;;) {
        std::size_t start = at;
        while (text[start] == ' ' || text[start] == '\t') ++start;
        std::size_t end = start;
        double value = 0.0;
        const int token = NextToken(text, &end, &value, false);
        if (token == kTokEnd || token == kTokError) break;
        out.append(text + at, start - at);
        const std::string read(text + start, end - start);
        out += token == kTokNumber && IsPlainDecimal(read) ? ShiftDecimal(read, digits) : read;
        at = end;
    }
    out.append(text + at);
    return out;
}

void WriteValuesForUnit(CTimingDoc& doc, std::int32_t from, std::int32_t to) {
    const double newUnitFs = TimeUnitFemtoseconds(to);
    const double scale = TimeUnitFemtoseconds(from) / newUnitFs;
    const int digits = static_cast<int>(std::lround(std::log10(scale)));
    DiagramParameters& parameters = doc.Parameters();

    // The relationships' values as they stand, before any parameter is written again, and the
    // names they read.
    struct Named {
        Relationship* r;
        Value was;
    };
    std::vector<Named> relationships;
    std::set<std::string> reached;
    for (Relationship* r : SItems<Relationship>(doc.m_relationships)) {
        if (!r->valueExpr || !*r->valueExpr) continue;
        const std::set<std::string> names = FoldedNameTokens(r->valueExpr);
        reached.insert(names.begin(), names.end());
        // A parameter's name stands for the parameter, which is written below.
        if (!std::strchr(r->valueExpr, '(') && FindParameterByName(r->valueExpr, doc.m_parameters)) continue;
        Value was;
        was.status = parameters.EvaluateParameterValue(r->valueExpr, &was.minimum, &was.maximum);
        if (was.status != kEvalError) relationships.push_back({r, was});
    }

    // Parameters after those they name, so that each is tried against the values it reads.
    if (ListHeader* order = ListCount(doc.m_parameters) ? ListCreate() : nullptr) {
        for (Parameter* p : DItems<Parameter>(doc.m_parameters)) DListAppend(order, p);
        OrderParametersByDependency(order);
        std::vector<Parameter*> ordered;
        for (Parameter* p : DItems<Parameter>(order)) ordered.push_back(p);
        DListDestroy(order, kDestroyForward, nullptr);

        // A parameter is a time when a relationship's value reads it, directly or through other
        // parameters, or when it reads a time; any other (a count, a bus value) is a plain
        // number that no unit changes.
        for (auto p = ordered.rbegin(); p != ordered.rend(); ++p) {
            if (!reached.count(Stem((*p)->name))) continue;
            const std::set<std::string> names = FoldedNameTokens((*p)->expression);
            reached.insert(names.begin(), names.end());
        }
        std::set<std::string> times;
        // What each text means, read before any is written again. A parameter whose value a
        // check refused keeps its former value in force beside its text: both keep their times.
        std::vector<Value> texts(ordered.size());
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            Parameter* p = ordered[i];
            if ((p->name && std::strchr(p->name, '(')) || !p->expression || !*p->expression) continue;
            if (!reached.count(Stem(p->name)) && !NamesAnyOf(FoldedNameTokens(p->expression), times)) continue;
            times.insert(Stem(p->name));
            texts[i].status = EvaluateText(doc.m_parameters, p->expression, &texts[i].minimum, &texts[i].maximum, -1);
        }
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            Parameter* p = ordered[i];
            const Value& was = texts[i];
            if (was.status == kEvalError) continue;
            const std::string original = p->expression;
            bool kept = false;
            for (const std::string& text : Candidates(original.c_str(), was, scale, digits)) {
                Value now;
                now.status = EvaluateText(doc.m_parameters, text.c_str(), &now.minimum, &now.maximum, -1);
                if ((kept = SameTime(was, now, scale, newUnitFs))) {
                    SetHeapText(&p->expression, text.c_str());
                    break;
                }
            }
            // A text no rewriting keeps stays as it is: never a number that is not its value.
            if (!kept) continue;
            // The value in force differs from what its text reads when a check refused the text
            // (a flag no save keeps): the value is shifted as it stands.
            const Value inForce{p->isCouple ? kEvalCouple : kEvalSingle, p->minimum, p->isCouple ? p->maximum : 0.0};
            if (p->valueValid && (inForce.status != was.status || inForce.minimum != was.minimum ||
                                  (was.status == kEvalCouple && inForce.maximum != was.maximum))) {
                p->minimum = ShiftValue(p->minimum, digits);
                p->maximum = ShiftValue(p->maximum, digits);
            } else {
                EvaluateParameter(doc.m_parameters, p);
            }
        }
    }

    for (const Named& n : relationships) {
        const std::string original = n.r->valueExpr;
        for (const std::string& text : Candidates(original.c_str(), n.was, scale, digits)) {
            Value now;
            now.status = parameters.EvaluateParameterValue(text.c_str(), &now.minimum, &now.maximum);
            if (SameTime(n.was, now, scale, newUnitFs)) {
                SetHeapText(&n.r->valueExpr, text.c_str());
                break;
            }
        }
    }
}
