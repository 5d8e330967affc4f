#pragma once
// The expression language of parameters, relationship values, bus values and label templates.
// A value is a single number or a couple (minimum, maximum). Expressions name the diagram's
// parameters, call built-in functions and call user functions (parameters named "f(x, y)").
//
// Process-wide state (user-interface thread only): the last failure's text and the last token's
// text. The number format is the caller's: each document carries its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/model/list.h"
#include "document/model/records.h"
#include "platform/number_format.h"

// The result of every evaluation.
enum EvalStatus : int {
    kEvalError = 0,   // the reason stands in EvalErrorText (may be empty)
    kEvalSingle = 2,  // one value, in the first output
    kEvalCouple = 3,  // minimum in the first output, maximum in the second
};

// Token codes of NextToken; node kinds of parse trees use the same numbers.
enum ExprToken : int {
    kTokError = 0,
    kTokEnd = 1,
    kTokOpenParen = 2,
    kTokCloseParen = 3,
    kTokOpenBracket = 4,
    kTokCloseBracket = 5,
    kTokComma = 10,
    kTokPlus = 20,
    kTokMinus = 21,
    kTokTimes = 22,
    kTokDivide = 23,
    kTokNot = 24,
    kTokAnd = 25,
    kTokOr = 26,
    kTokNand = 27,
    kTokXor = 28,
    kTokNumber = 50,
    kTokName = 60,
    kTokEllipsis = 201,
};

// Node kinds only the parser makes.
constexpr int kNodeCouple = 10;         // left = minimum, right = maximum
constexpr int kNodeUserCall = 100;      // head of an argument chain
constexpr int kNodeFirstBuiltin = 101;  // 101..138: built-in functions
constexpr int kNodeLastBuiltin = 138;
constexpr int kNodeArgument = 200;  // left = the argument, right = the next link

// The text of the last failure; emptied when an evaluation starts. Delay and constraint checks
// leave their own messages here too.
extern std::string EvalErrorText;

// Message texts (kept exactly: files, help pages and users know them).
extern const char* const kMsgSyntaxError;         // "Syntax error in expression"
extern const char* const kMsgMissingParen;        // "Missing ')' in expression"
extern const char* const kMsgUnattendedParen;     // "Unattended ')' in expression"
extern const char* const kMsgArgumentListNeeded;  // "Argument list needed for parameter"
extern const char* const kMsgUnknownParameter;    // "Unknow parameter value in expression"
extern const char* const kMsgNotEnoughArguments;  // "Not enought argument for the function '%s'"
extern const char* const kMsgTooManyArguments;    // "Too much argument for the function '%s'"
extern const char* const kMsgFactorialMaximum;    // "Factorial 16 is the maximum allowed"
extern const char* const kMsgUnknownFunction;     // "Unknow Function in expression"
extern const char* const kMsgUnknownOperator;     // "Unknow operator in expression"
// Failures the language had no message for.
extern const char* const kMsgMissingBracket;      // text ends inside "[ ... "
extern const char* const kMsgRecursiveCall;       // "%s" = the function name
extern const char* const kMsgNestedTooDeeply;     // nesting beyond what the evaluator allows
extern const char* const kMsgTooLong;             // more terms than the evaluator reads
extern const char* const kMsgNoMemory;            // out of memory while evaluating
extern const char* const kMsgTooManyCalls;        // %ld = the most user-function calls of one evaluation
extern const char* const kMsgValueOutOfRange;     // a whole number outside the 32-bit range
extern const char* const kMsgInvalidResult;       // a result that is infinite or not a number
extern const char* const kMsgDivisionByZero;      // "mod" by a value that rounds to 0
extern const char* const kMsgNegativeFactorial;

// The most tokens of a text the evaluator reads: it refuses a text before reading further
// (kMsgTooLong, or kMsgNestedTooDeeply sooner for a long chain of operators), so a name beyond
// them never takes part in a value.
constexpr std::size_t kMaxExpressionTokens = 400000;

// Evaluates text over the parameter list (a doubly linked list of Parameter, may be none).
// bitWidth is the width "not" and "nand" invert within; -1 for none. No text or an empty text
// gives kEvalSingle with 0.0. Both outputs are set to 0.0 first; a single value leaves the second
// output at 0.0. The list is only read: a function call's arguments are bound outside it and no
// record is marked, so its entries and their runtime fields stay as they are, and the cost does
// not grow with the list's length. A text of more terms than the evaluator reads fails as
// kMsgTooLong at once, and running out of memory fails it as kMsgNoMemory (nothing is thrown).
int EvaluateExpression(ListHeader* parameters, const char* text, double* first, double* second,
                       int bitWidth = -1);
// The same (kept for callers that evaluate a parameter's own text).
int EvaluateText(ListHeader* parameters, const char* text, double* first, double* second, int bitWidth);
// Evaluates one parameter's expression into its own record: valid flag, couple flag, minimum
// and maximum (a failure keeps the old values and clears the valid flag). Returns the status.
int EvaluateParameter(ListHeader* parameters, Parameter* parameter);
void MarkParameters(ListHeader* parameters, int mark);

// Removes every parameter of the list whose temporary-argument field is set. Bound arguments
// never go into a document's list and evaluating never calls this; it only cleans lists that
// carry such entries from elsewhere.
void RemoveTemporaryParameters(ListHeader* parameters);

// ---- number format ("Number of Decimals") ----
// The printf fixed-point format of the number format ("%.2f" for 2 decimals): the least a value
// shows; FormatNumber adds what it takes to read back.
std::string NumberFormatString(NumberFormat format);
// A value as the user sees it: FormatShown (at least the format's decimals, more while it takes
// them to read back, up to six), ties rounded half away from zero, no locale.
std::string FormatNumber(double value, NumberFormat format);
// "%s,%s" of both ends in the number format ("2.000,5.000").
std::string FormatCouple(double minimum, double maximum, NumberFormat format);
// FormatNumber for kEvalSingle, FormatCouple for kEvalCouple, "" otherwise.
std::string FormatEvalResult(int status, double first, double second, NumberFormat format);

// ---- tokens ----
// Reads the token starting at *position (after blanks and tabs) and advances past it. A number
// leaves its value in *value; names and numbers leave their text in LastTokenText(). With
// allowAt, "@" may stand in names (the qualified argument names of function bodies).
int NextToken(const char* text, std::size_t* position, double* value, bool allowAt);
const char* LastTokenText();
// 101..138 for a built-in function name (any case); 100 for anything else.
int BuiltinFunctionCode(const char* name);
// The name of a built-in function code ("abs"); empty for any other code.
const char* BuiltinFunctionName(int code);
// Literals at the start of text ("B#1010", "X#FF"; the prefix in upper case): false when the
// prefix is missing or no digit follows; else the value (32-bit, wrapping) and the length.
bool ParseBinaryLiteral(const char* text, std::int32_t* value, int* length);
bool ParseHexLiteral(const char* text, std::int32_t* value, int* length);
// The 32-bit unsigned number in base 16 (mode 1: at least width / 4 digits) or base 2 (any other
// mode: at least width digits); a width of -1 pads nothing; at most 49 digits.
std::string FormatBaseDigits(std::uint32_t number, int mode, int width);
// The number's binary digits (at least width of them) flipped, read back as 32-bit.
std::int32_t InvertBits(std::int32_t number, int width);

// ---- file-name helpers ----
bool FileExists(const std::string& path);
// With a suffix: cuts the file name (the text after the last "/") at the first occurrence of the
// suffix, any case. Without: cuts the file name at its last "." that is not its first character.
// Folders in the path are never touched. Returns text.
std::string& TruncateAtSuffix(std::string& text, const char* suffix);
