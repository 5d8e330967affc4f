// Tokens, literals, bit inversion, the number format and the file-name helpers of the
// expression evaluator.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "document/expression_evaluator.h"
#include "document/expression_tree.h"
#include "platform/number_format.h"

// Reason for the most recent failure. The messages below fill it: those with %s take a function
// name, and the one with %ld takes the call limit.
std::string EvalErrorText;

const char* const kMsgSyntaxError = "Syntax error in expression";
const char* const kMsgMissingParen = "Missing ')' in expression";
const char* const kMsgUnattendedParen = "Unattended ')' in expression";
const char* const kMsgArgumentListNeeded = "Argument list needed for parameter";
const char* const kMsgUnknownParameter = "Unknow parameter value in expression";
const char* const kMsgNotEnoughArguments = "Not enought argument for the function '%s'";
const char* const kMsgTooManyArguments = "Too much argument for the function '%s'";
const char* const kMsgFactorialMaximum = "Factorial 16 is the maximum allowed";
const char* const kMsgUnknownFunction = "Unknow Function in expression";
const char* const kMsgUnknownOperator = "Unknow operator in expression";
const char* const kMsgMissingBracket = "Missing ']' in expression";
const char* const kMsgRecursiveCall = "The function '%s' calls itself";
const char* const kMsgNestedTooDeeply = "Expression nested too deeply";
const char* const kMsgTooLong = "Expression too long";
const char* const kMsgNoMemory = "No More Memory";
const char* const kMsgTooManyCalls = "Too many function calls: an evaluation makes at most %ld";
const char* const kMsgValueOutOfRange = "Value out of range in expression";
const char* const kMsgInvalidResult = "Result is not a valid number in expression";
const char* const kMsgDivisionByZero = "Division by zero in expression";
const char* const kMsgNegativeFactorial = "Factorial of a negative value is not allowed";

namespace {

constexpr std::size_t kMaxTokenLength = 49;  // a name or number of 50 characters is an error

// Text of the last number or name token read; operators and brackets leave it unchanged.
// LastTokenText's pointer stays valid only until the next such token.
std::string g_tokenText;

// Only ASCII capitals are folded, so words and built-in names match in any case.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when text begins with prefix, in any case. A shorter text fails at its terminating zero, so
// nothing past it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        if (FoldCase(*text) != FoldCase(*prefix)) return false;
    }
    return true;
}

// '@' counts only when allowAt is set, so that "f@x" reads as one name only where the caller
// allows it.
bool IsNameChar(char c, bool allowAt) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '.' || (allowAt && c == '@');
}

// Returns -1 for any character that is not a digit of base: '2' in base 2, or 'g' in base 16.
int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// Digits after a two-character prefix; the value wraps as a 32-bit number, as literals always did.
bool ParseLiteral(const char* text, char prefix, int base, std::int32_t* value, int* length) {
    if (!text || text[0] != prefix || text[1] != '#') return false;
    std::uint32_t accumulated = 0;
    int n = 2;
    for (; DigitValue(text[n], base) >= 0; ++n) {
        // The sum is unsigned, so overflow wraps: X#100000001 gives 1.
        accumulated = accumulated * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(DigitValue(text[n], base));
    }
    // A prefix with no digit after it, such as "X#", is not a literal.
    if (n == 2) return false;
    // X#FFFFFFFF comes out as -1 after the cast; value and length may each be null.
    if (value) *value = static_cast<std::int32_t>(accumulated);
    if (length) *length = n;
    return true;
}

struct BuiltinEntry {
    const char* name;
    int code;
};
// Codes run from 101 to 138, one per name. "min" and "minimum", and "max" and "maximum", have
// separate codes.
const BuiltinEntry kBuiltins[] = {
    {"abs", 101},      {"power", 102},    {"sqr", 103},      {"sqrt", 104},      {"exp", 105},
    {"fact", 106},     {"ln", 107},       {"log", 108},      {"log10", 109},     {"maximum", 110},
    {"minimum", 111},  {"mean", 112},     {"mod", 113},      {"even", 114},      {"odd", 115},
    {"sign", 116},     {"degrees", 117},  {"radians", 118},  {"int", 119},       {"round", 120},
    {"trunc", 121},    {"rounddown", 122}, {"roundup", 123}, {"floor", 124},     {"ceiling", 125},
    {"cos", 126},      {"cosh", 127},     {"acos", 128},     {"sin", 129},       {"sinh", 130},
    {"asin", 131},     {"tan", 132},      {"tanh", 133},     {"atan", 134},      {"atan2", 135},
    {"rand", 136},     {"min", 137},      {"max", 138},
};

}  // namespace

// Skips blanks and tabs, then reads one token. On an end or an error, *position is left at the
// token's start; otherwise it moves past the token. value is set for numbers only and may be null.
int NextToken(const char* text, std::size_t* position, double* value, bool allowAt) {
    if (!text) return kTokEnd;
    std::size_t pos = *position;
    while (text[pos] == ' ' || text[pos] == '\t') ++pos;
    *position = pos;
    const char* p = text + pos;
    if (*p == '\0') return kTokEnd;

    switch (*p) {
        case '(': *position = pos + 1; return kTokOpenParen;
        case ')': *position = pos + 1; return kTokCloseParen;
        case '[': *position = pos + 1; return kTokOpenBracket;
        case ']': *position = pos + 1; return kTokCloseBracket;
        case ',': *position = pos + 1; return kTokComma;
        case '+': *position = pos + 1; return kTokPlus;
        case '-': *position = pos + 1; return kTokMinus;
        case '*': *position = pos + 1; return kTokTimes;
        case '/': *position = pos + 1; return kTokDivide;
        default: break;
    }
    // Operator words need no word boundary: "order" reads as "or" and "der".
    static const struct {
        const char* text;
        int code;
    } kWords[] = {{"...", kTokEllipsis}, {"not", kTokNot}, {"and", kTokAnd},
                  {"or", kTokOr},       {"nand", kTokNand}, {"xor", kTokXor}};
    // The ellipsis is tried before names because '.' is also a name character. Since words match
    // by prefix, a name that begins with one, such as "andx", reads as "and" followed by "x".
    for (const auto& word : kWords) {
        if (StartsWithNoCase(p, word.text)) {
            *position = pos + std::strlen(word.text);
            return word.code;
        }
    }

    if ((p[0] == 'B' || p[0] == 'b' || p[0] == 'X' || p[0] == 'x') && p[1] == '#') {
        std::int32_t literal = 0;
        int length = 0;
        const bool ok = (p[0] == 'B' || p[0] == 'b') ? ParseBinaryLiteral(p, &literal, &length)
                                                     : ParseHexLiteral(p, &literal, &length);
        // The literal, prefix included, must fit within kMaxTokenLength characters; its value
        // reaches the caller as a signed 32-bit number, so X#80000000 gives -2147483648.
        if (!ok || static_cast<std::size_t>(length) > kMaxTokenLength) return kTokError;
        g_tokenText.assign(p, static_cast<std::size_t>(length));
        if (value) *value = static_cast<double>(literal);
        *position = pos + static_cast<std::size_t>(length);
        return kTokNumber;
    }

    if (!IsNameChar(*p, allowAt)) return kTokError;
    std::size_t n = 0;
    // A token made only of digits and dots is a number; any other name character, as in "1a",
    // makes it a name.
    bool numeric = true;
    while (IsNameChar(p[n], allowAt)) {
        if (!((p[n] >= '0' && p[n] <= '9') || p[n] == '.')) numeric = false;
        ++n;
        // The fiftieth character fails here, before *position moves past the token start.
        if (n > kMaxTokenLength) return kTokError;
    }
    g_tokenText.assign(p, n);
    *position = pos + n;
    if (!numeric) return kTokName;
    // Leading digits and the first "." count: 1.2.3 reads as 1.2.
    std::size_t end = 0;
    while (end < n && p[end] != '.') ++end;
    if (end < n) {
        ++end;
        while (end < n && p[end] != '.') ++end;
    }
    double number = 0.0;
    std::string digits(p, end);
    // ".5" and "5." are completed to "0.5" and "5.0" for from_chars; a lone "." becomes "0.0" and
    // reads as 0.
    if (digits.front() == '.') digits.insert(digits.begin(), '0');
    if (digits.back() == '.') digits.push_back('0');
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (value) *value = number;
    return kTokNumber;
}

const char* LastTokenText() { return g_tokenText.c_str(); }

// Matches the whole name in any case: "SQRT" gives 104, while "sq" matches nothing. A null or
// unknown name counts as a user-function call.
int BuiltinFunctionCode(const char* name) {
    if (!name) return kNodeUserCall;
    for (const auto& entry : kBuiltins) {
        if (std::strlen(entry.name) == std::strlen(name) && StartsWithNoCase(name, entry.name)) return entry.code;
    }
    return kNodeUserCall;
}

// Returns the table's lowercase name, or an empty string for a code not in the table.
const char* BuiltinFunctionName(int code) {
    for (const auto& entry : kBuiltins) {
        if (entry.code == code) return entry.name;
    }
    return "";
}

bool ParseBinaryLiteral(const char* text, std::int32_t* value, int* length) {
    return ParseLiteral(text, 'B', 2, value, length);
}

bool ParseHexLiteral(const char* text, std::int32_t* value, int* length) {
    return ParseLiteral(text, 'X', 16, value, length);
}

// Mode 1 gives uppercase hexadecimal and any other mode binary. width counts bits, so hexadecimal
// pads to width / 4 digits, and padding stops at 49 digits; digits are never cut. For example, 5
// in mode 0 at width 8 gives "00000101", and 255 in mode 1 at width 16 gives "00FF".
std::string FormatBaseDigits(std::uint32_t number, int mode, int width) {
    const bool hex = mode == 1;
    const unsigned base = hex ? 16u : 2u;
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[number % base]);
        number /= base;
    } while (number != 0);
    const int minimum = hex ? width / 4 : width;
    const int padded = std::min(minimum, 49);
    if (static_cast<int>(digits.size()) < padded) digits.insert(0, static_cast<std::size_t>(padded) - digits.size(), '0');
    return digits;
}

// Flips each binary digit as text: 5 at width 4 is "0101", which inverts to "1010", or 10. Digits
// beyond width are kept and flipped too, so 5 at width 2 gives "010", or 2. A negative number
// already has 32 digits, so a width of 32 or less does not change its result.
std::int32_t InvertBits(std::int32_t number, int width) {
    std::string text = "B#" + FormatBaseDigits(static_cast<std::uint32_t>(number), 0, width);
    for (std::size_t i = 2; i < text.size(); ++i) text[i] = text[i] == '0' ? '1' : '0';
    std::int32_t inverted = 0;
    ParseBinaryLiteral(text.c_str(), &inverted, nullptr);
    return inverted;
}

// Returns the source spelling of a token code, or an empty string for numbers, names, the end and
// any other code.
const char* TokenText(int code) {
    switch (code) {
        case kTokOpenParen: return "(";
        case kTokCloseParen: return ")";
        case kTokOpenBracket: return "[";
        case kTokCloseBracket: return "]";
        case kTokComma: return ",";
        case kTokPlus: return "+";
        case kTokMinus: return "-";
        case kTokTimes: return "*";
        case kTokDivide: return "/";
        case kTokNot: return "not";
        case kTokAnd: return "and";
        case kTokOr: return "or";
        case kTokNand: return "nand";
        case kTokXor: return "xor";
        case kTokEllipsis: return "...";
        default: return "";
    }
}

// Only the low byte is checked, so higher bits are ignored; codes of 100 and above are never
// operators.
bool IsOperatorKind(int kind) {
    const int code = kind & 0xFF;
    return code < 100 && code != kTokNumber && code != kTokName;
}

// Comma binds loosest (0), and times and divide bind tightest (2); every other kind, the logic
// words included, gets 1.
int OperatorPrecedence(int kind) {
    if (kind == kTokComma) return 0;
    if (kind == kTokTimes || kind == kTokDivide) return 2;
    return 1;
}

// ---- number format ----

namespace {
// Kept within what a fixed-point format can print, so a bad setting cannot make a bad format.
int Decimals(NumberFormat format) { return std::clamp(format.decimals, 0, 30); }
}  // namespace

// A printf-style fixed format: 3 decimals give "%.3f".
std::string NumberFormatString(NumberFormat format) { return "%." + std::to_string(Decimals(format)) + "f"; }

std::string FormatNumber(double value, NumberFormat format) { return FormatShown(value, NumberFormat{Decimals(format)}); }

// The two values are joined by a comma with no space: "1.00,2.00" at 2 decimals.
std::string FormatCouple(double minimum, double maximum, NumberFormat format) {
    return FormatNumber(minimum, format) + "," + FormatNumber(maximum, format);
}

// Any status other than a single value or a couple gives an empty string.
std::string FormatEvalResult(int status, double first, double second, NumberFormat format) {
    if (status == kEvalSingle) return FormatNumber(first, format);
    if (status == kEvalCouple) return FormatCouple(first, second, format);
    return std::string();
}

// ---- file-name helpers ----

bool FileExists(const std::string& path) {
    // The error_code overload does not throw; a check that fails counts as absent, as does an
    // empty path.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// Edits text in place and returns it. Only the part after the last '/' is searched.
std::string& TruncateAtSuffix(std::string& text, const char* suffix) {
    const std::size_t slash = text.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A suffix cuts at its first case-blind match in the name: "dir/Plan_Copy.txt" with "_copy"
    // leaves "dir/Plan". With no match, text is unchanged.
    if (suffix && *suffix) {
        for (std::size_t i = nameStart; i < text.size(); ++i) {
            if (StartsWithNoCase(text.c_str() + i, suffix)) {
                text.erase(i);
                break;
            }
        }
        return text;
    }
    // Otherwise the name loses its last dot and what follows, but only when that dot comes after
    // the name's first character: "dir/a.b.txt" becomes "dir/a.b", while ".cfg" and "dir.x/file"
    // stay as they are.
    const std::size_t dot = text.rfind('.');
    if (dot != std::string::npos && dot > nameStart) text.erase(dot);
    return text;
}
