// The built-in functions of the expression language.
#include <algorithm>
#include <cmath>
#include <cstdint>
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

}  // namespace

int EvaluateBuiltin(ListHeader* parameters, const ExprNode* node, double* first, int bitWidth) {
    const int code = node->kind;
    const char* name = BuiltinFunctionName(code);
    const int arity = Arity(code);
    std::string declaration = std::string(name) + "(";
    if (arity == kAnyCount) {
        declaration += "...";
    } else {
        for (int i = 0; i < arity; ++i) declaration += (i ? ",x" : "x") + std::to_string(i);
    }
    declaration += ")";

    // Operands in argument order; a couple argument gives its minimum and then its maximum, so a
    // couple as the first of two arguments shifts the second operand.
    std::vector<BoundArgument> bound;
    if (BindUserFunctionArgs(parameters, declaration.c_str(), node, bitWidth, bound) < 0) return kEvalError;
    std::vector<double> v;
    for (const BoundArgument& argument : bound) {
        v.push_back(argument.minimum);
        if (argument.couple) v.push_back(argument.maximum);
    }
    const double a = v.empty() ? 0.0 : v[0];
    const double b = v.size() > 1 ? v[1] : 0.0;

    double result = 0.0;
    int n = 0, m = 0;
    switch (code) {
        case 101: result = std::fabs(a); break;
        case 102: result = std::pow(a, b); break;
        case 103: result = a * a; break;
        case 104: result = std::sqrt(a); break;
        case 105: result = std::exp(a); break;
        case 106: {
            if (!RoundToInt32(a, &n)) return Fail(kMsgValueOutOfRange);
            if (n > 16) return Fail(kMsgFactorialMaximum);
            if (n < 0) return Fail(kMsgNegativeFactorial);
            std::int64_t product = 1;
            for (int i = 2; i <= n; ++i) product *= i;
            result = static_cast<double>(product);
            break;
        }
        case 107: result = std::log(a); break;
        case 108: result = std::log(a) / std::log(b); break;
        case 109: result = std::log10(a); break;
        case 110:
        case 111:
        case 112: {
            if (v.empty()) break;
            double sum = 0.0, greatest = -1e100, least = 1e100;
            for (double x : v) {
                sum += x;
                greatest = std::max(greatest, x);
                least = std::min(least, x);
            }
            result = code == 110 ? greatest : code == 111 ? least : sum / static_cast<double>(v.size());
            break;
        }
        case 113:
            if (!RoundToInt32(a, &n) || !RoundToInt32(b, &m)) return Fail(kMsgValueOutOfRange);
            if (m == 0) return Fail(kMsgDivisionByZero);
            result = m == -1 ? 0.0 : n % m;  // the remainder takes the sign of a
            break;
        case 114:
        case 115:
            if (!TruncAwayFromZero(a, &n)) return Fail(kMsgValueOutOfRange);
            result = n;
            if (code == 115) result += a >= 0 ? 1.0 : -1.0;
            break;
        case 116:
            if (!RoundToInt32(a, &n)) return Fail(kMsgValueOutOfRange);
            result = n == 0 ? 0.0 : (n > 0 ? 1.0 : -1.0);
            break;
        case 117: result = a * 57.29577951308232; break;
        case 118: result = a * 0.017453292519943295; break;
        case 119:
            if (!RoundToInt32(a, &n)) return Fail(kMsgValueOutOfRange);
            result = n;
            break;
        case 120:
            if (RoundToPlaces(a, b, RoundToInt32, &result) == kEvalError) return kEvalError;
            break;
        case 121:
            if (!TruncToInt32(a, &n)) return Fail(kMsgValueOutOfRange);
            result = n;
            break;
        case 122:
            if (RoundToPlaces(a, b, TruncToInt32, &result) == kEvalError) return kEvalError;
            break;
        case 123:
            if (RoundToPlaces(a, b, TruncAwayFromZero, &result) == kEvalError) return kEvalError;
            break;
        case 124:
        case 125: {
            if (!RoundToInt32(b, &m)) return Fail(kMsgValueOutOfRange);
            if (m == 0) m = 1;
            const double q = a / m;
            const bool ok = code == 124 ? TruncToInt32(q, &n) : TruncAwayFromZero(q, &n);
            if (!ok) return Fail(kMsgValueOutOfRange);
            result = static_cast<double>(n) * m;
            break;
        }
        case 126: result = std::cos(a); break;
        case 127: result = std::cosh(a); break;
        case 128: result = std::acos(a); break;
        case 129: result = std::sin(a); break;
        case 130: result = std::sinh(a); break;
        case 131: result = std::asin(a); break;
        case 132: result = std::tan(a); break;
        case 133: result = std::tanh(a); break;
        case 134: result = std::atan(a); break;
        case 135: result = std::atan2(a, b); break;
        case 136:
            if (!RoundToInt32(a, &n)) return Fail(kMsgValueOutOfRange);
            result = SeededRandom(n);
            break;
        case 137: result = a; break;
        case 138: result = v.size() > 1 ? b : a; break;
        default: return Fail(kMsgUnknownFunction);
    }
    if (!std::isfinite(result)) return Fail(kMsgInvalidResult);
    *first = result;
    return kEvalSingle;
}
