#include "document/unit_values.h"

#include <charconv>
#include <cmath>
#include <cstring>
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
    if (!FoldedNameTokens(text).empty()) texts.emplace_back(text);
    const std::string shifted = ShiftDecimalNumbers(text, digits);
    if (shifted != text) texts.push_back(shifted);
    std::string value = NumberText(was.minimum * scale);
    if (was.status == kEvalCouple) value += "," + NumberText(was.maximum * scale);
    texts.push_back(value);
    return texts;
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

    // The relationships' values as they stand, before any parameter is written again.
    struct Named {
        Relationship* r;
        Value was;
    };
    std::vector<Named> relationships;
    for (Relationship* r : SItems<Relationship>(doc.m_relationships)) {
        if (!r->valueExpr || !*r->valueExpr) continue;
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
        for (Parameter* p : DItems<Parameter>(order)) {
            if ((p->name && std::strchr(p->name, '(')) || !p->valueValid || !p->expression || !*p->expression) continue;
            const Value was{p->isCouple ? kEvalCouple : kEvalSingle, p->minimum, p->maximum};
            const std::string original = p->expression;
            for (const std::string& text : Candidates(original.c_str(), was, scale, digits)) {
                SetHeapText(&p->expression, text.c_str());
                Value now;
                now.status = EvaluateParameter(doc.m_parameters, p);
                now.minimum = p->minimum;
                now.maximum = p->maximum;
                if (SameTime(was, now, scale, newUnitFs)) break;
            }
        }
        DListDestroy(order, kDestroyForward, nullptr);
    }

    for (const Named& n : relationships) {
        const std::string original = n.r->valueExpr;
        for (const std::string& text : Candidates(original.c_str(), n.was, scale, digits)) {
            Value now;
            now.status = parameters.EvaluateParameterValue(text.c_str(), &now.minimum, &now.maximum);
            SetHeapText(&n.r->valueExpr, text.c_str());
            if (SameTime(n.was, now, scale, newUnitFs)) break;
        }
    }
}
