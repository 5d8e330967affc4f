// The built-in functions of the expression language.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "document/expression_evaluator.h"
#include "document/expression_tree.h"
#include "platform/number_format.h"

namespace {

constexpr int kAnyCount = -1;

int Arity(int code) {
    switch (code) {
        case 102: case 108: case 113: case 120: case 122: case 123: case 124: case 125: case 135: return 2;
        case 110: case 111: case 112: return kAnyCount;
        default: return 1;
    }
}

int Fail(const char* message) {
    EvalErrorText = message;
    return kEvalError;
}

// The classic 15-bit generator: rand(seed) gives the same number for the same seed everywhere.
int SeededRandom(int seed) {
    std::uint32_t state = static_cast<std::uint32_t>(seed);
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// a x 10^-places rounded by the given rule, scaled back.
template <class Rule>
int RoundToPlaces(double a, double places, Rule rule, double* result) {
    int b = 0;
    if (!RoundToInt32(places, &b)) return Fail(kMsgValueOutOfRange);
    const double scale = std::pow(10.0, -static_cast<double>(b));
    int whole = 0;
    if (!rule(a * scale, &whole)) return Fail(kMsgValueOutOfRange);
    *result = whole / scale;
    return kEvalSingle;
}

bool TruncAwayFromZero(double value, int* out) {
    return TruncToInt32(value >= 0 ? value + 0.999999999 : value - 0.999999999, out);
}

// The declaration a call's arguments are bound by: name(x0,x1) for a fixed count, name(...) for
// any count.
std::string DeclarationOf(int code) {
    const int arity = Arity(code);
    std::string declaration = std::string(BuiltinFunctionName(code)) + "(";
    if (arity == kAnyCount) {
        declaration += "...";
    } else {
        for (int i = 0; i < arity; ++i) declaration += (i ? ",x" : "x") + std::to_string(i);
    }
    return declaration + ")";
}

// Operands in argument order; a couple argument gives its minimum and then its maximum, so a
// couple as the first of two arguments shifts the second operand.
std::vector<double> OperandsOf(const std::vector<BoundArgument>& bound) {
    std::vector<double> v;
    for (const BoundArgument& argument : bound) {
        v.push_back(argument.minimum);
        if (argument.couple) v.push_back(argument.maximum);
    }
    return v;
}

int Factorial(double a, double* result) {
    int n = 0;
    if (!RoundToInt32(a, &n)) return Fail(kMsgValueOutOfRange);
    if (n > 16) return Fail(kMsgFactorialMaximum);
    if (n < 0) return Fail(kMsgNegativeFactorial);
    std::int64_t product = 1;
    for (int i = 2; i <= n; ++i) product *= i;
    *result = static_cast<double>(product);
    return kEvalSingle;
}

// maximum (110), minimum (111) or mean (112) of every operand; none gives 0.
double OfAllOperands(int code, const std::vector<double>& v) {
    if (v.empty()) return 0.0;
    double sum = 0.0, greatest = -1e100, least = 1e100;
    for (double x : v) {
        sum += x;
        greatest = std::max(greatest, x);
        least = std::min(least, x);
    }
    return code == 110 ? greatest : code == 111 ? least : sum / static_cast<double>(v.size());
}

int Remainder(double a, double b, double* result) {
    int n = 0, m = 0;
    if (!RoundToInt32(a, &n) || !RoundToInt32(b, &m)) return Fail(kMsgValueOutOfRange);
    if (m == 0) return Fail(kMsgDivisionByZero);
    *result = m == -1 ? 0.0 : n % m;  // the remainder takes the sign of a
    return kEvalSingle;
}

// floor (124) and ceiling (125): a to a multiple of b, towards zero or away from it.
int ToMultiple(int code, double a, double b, double* result) {
    int n = 0, m = 0;
    if (!RoundToInt32(b, &m)) return Fail(kMsgValueOutOfRange);
    if (m == 0) m = 1;
    const double q = a / m;
    const bool ok = code == 124 ? TruncToInt32(q, &n) : TruncAwayFromZero(q, &n);
    if (!ok) return Fail(kMsgValueOutOfRange);
    *result = static_cast<double>(n) * m;
    return kEvalSingle;
}

// A whole-number rule applied to a (int, trunc, even and odd, sign, rand).
template <class Rule, class Then>
int WholeNumber(double a, Rule rule, Then then, double* result) {
    int n = 0;
    if (!rule(a, &n)) return Fail(kMsgValueOutOfRange);
    *result = then(n);
    return kEvalSingle;
}

// The function of the given code over its operands: kEvalSingle with *result, or kEvalError
// with the message set.
int ApplyBuiltin(int code, const std::vector<double>& v, double* result) {
    const double a = v.empty() ? 0.0 : v[0];
    const double b = v.size() > 1 ? v[1] : 0.0;
    auto plain = [result](double value) {
        *result = value;
        return kEvalSingle;
    };
    auto asIs = [](int n) { return static_cast<double>(n); };
    switch (code) {
        case 101: return plain(std::fabs(a));
        case 102: return plain(std::pow(a, b));
        case 103: return plain(a * a);
        case 104: return plain(std::sqrt(a));
        case 105: return plain(std::exp(a));
        case 106: return Factorial(a, result);
        case 107: return plain(std::log(a));
        case 108: return plain(std::log(a) / std::log(b));
        case 109: return plain(std::log10(a));
        case 110:
        case 111:
        case 112: return plain(OfAllOperands(code, v));
        case 113: return Remainder(a, b, result);
        case 114: return WholeNumber(a, TruncAwayFromZero, asIs, result);
        case 115:
            return WholeNumber(a, TruncAwayFromZero, [a](int n) { return n + (a >= 0 ? 1.0 : -1.0); }, result);
        case 116:
            return WholeNumber(a, RoundToInt32, [](int n) { return n == 0 ? 0.0 : (n > 0 ? 1.0 : -1.0); }, result);
        case 117: return plain(a * 57.29577951308232);
        case 118: return plain(a * 0.017453292519943295);
        case 119: return WholeNumber(a, RoundToInt32, asIs, result);
        case 120: return RoundToPlaces(a, b, RoundToInt32, result);
        case 121: return WholeNumber(a, TruncToInt32, asIs, result);
        case 122: return RoundToPlaces(a, b, TruncToInt32, result);
        case 123: return RoundToPlaces(a, b, TruncAwayFromZero, result);
        case 124:
        case 125: return ToMultiple(code, a, b, result);
        case 126: return plain(std::cos(a));
        case 127: return plain(std::cosh(a));
        case 128: return plain(std::acos(a));
        case 129: return plain(std::sin(a));
        case 130: return plain(std::sinh(a));
        case 131: return plain(std::asin(a));
        case 132: return plain(std::tan(a));
        case 133: return plain(std::tanh(a));
        case 134: return plain(std::atan(a));
        case 135: return plain(std::atan2(a, b));
        case 136: return WholeNumber(a, RoundToInt32, [](int n) { return static_cast<double>(SeededRandom(n)); }, result);
        case 137: return plain(a);
        case 138: return plain(v.size() > 1 ? b : a);
        default: return Fail(kMsgUnknownFunction);
    }
}

}  // namespace

int EvaluateBuiltin(ListHeader* parameters, const ExprNode* node, double* first, int bitWidth) {
    std::vector<BoundArgument> bound;
    if (BindUserFunctionArgs(parameters, DeclarationOf(node->kind).c_str(), node, bitWidth, bound) < 0)
        return kEvalError;
    double result = 0.0;
    if (ApplyBuiltin(node->kind, OperandsOf(bound), &result) == kEvalError) return kEvalError;
    if (!std::isfinite(result)) return Fail(kMsgInvalidResult);
    *first = result;
    return kEvalSingle;
}
