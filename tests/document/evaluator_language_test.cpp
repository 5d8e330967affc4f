// Operators, precedence, couples, literals and every failure of the expression language.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <string>

#include "tests/document/evaluator_fixture.h"

namespace {

using EvaluatorLanguage = ParameterListFixture;

// Runs work on a thread of its own with the given stack, and waits for it.
void OnStackOf(std::size_t bytes, const std::function<void()>& work) {
    // The attribute fixes the new thread's stack size, so the deep-input test runs on a known,
    // smaller stack. It can be destroyed right after creation because the stack is set when the
    // thread starts.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    // A lambda with no captures converts to the plain function pointer that pthread_create needs.
    // The void* argument carries the address of work.
    auto run = [](void* w) -> void* {
        (*static_cast<const std::function<void()>*>(w))();
        return nullptr;
    };
    // The const_cast only fits the void* parameter, since run calls work through a const pointer.
    // work stays alive for the whole thread because this function joins before it returns.
    const int started = pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work));
    pthread_attr_destroy(&attr);
    // If the thread fails to start, ASSERT returns from this void function, so an unstarted thread
    // is never joined.
    ASSERT_EQ(started, 0);
    pthread_join(thread, nullptr);
}

struct ValueCase {
    const char* text;
    int status;
    double first;
    double second;  // checked for couples only
};

// An empty text is a single 0. A couple may be bare, in parentheses or in brackets, and an omitted
// first member reads as 0. Subtraction and division group to the right: 10 - 4 - 3 is 10 - (4 - 3)
// = 9, and 8 / 4 / 2 is 8 / (4 / 2) = 4. The comma binds looser than +, so "1, 2 + 3" is the
// couple 1, 5.
TEST_F(EvaluatorLanguage, ValuesOfOperatorsCouplesAndLiterals) {
    // Arithmetic with a couple acts member by member: (1, 2) * [3, 4] gives 3, 8, and (1, 4) and
    // [3, 5] gives 1 & 3 = 1 and 4 & 5 = 4. Number reading stops at the second point of "1.2.3",
    // which leaves 1.2. Without a bit width, "not" inverts only up to the highest set bit: 5 is
    // 101, which becomes 010, or 2.
    const ValueCase cases[] = {
        {"", kEvalSingle, 0.0, 0},
        {"1, 2", kEvalCouple, 1, 2},
        {"(1, 2)", kEvalCouple, 1, 2},
        {"[1, 2]", kEvalCouple, 1, 2},
        {"[, 5]", kEvalCouple, 0, 5},
        {"10 - 4 - 3", kEvalSingle, 9, 0},  // equal precedence binds to the right
        {"8 / 4 / 2", kEvalSingle, 4, 0},
        {"2 + 3 * 4", kEvalSingle, 14, 0},
        {"2 * 3 + 4", kEvalSingle, 10, 0},
        {"(2 + 3) * 4", kEvalSingle, 20, 0},
        {"-5", kEvalSingle, -5, 0},
        {"(1, 2) + 3", kEvalCouple, 4, 5},
        {"3 + [1, 2]", kEvalCouple, 4, 5},
        {"[1, 2] + 3", kEvalCouple, 4, 5},  // a bracketed couple is a closed group
        {"(1, 2) * [3, 4]", kEvalCouple, 3, 8},
        {"(2, 4) - [1, 1]", kEvalCouple, 1, 3},
        {"1, 2 + 3", kEvalCouple, 1, 5},
        {"B#1010", kEvalSingle, 10, 0},
        {"X#ff", kEvalSingle, 255, 0},
        {"X#FFFFFFFF", kEvalSingle, -1, 0},  // literals wrap at 32 bits
        {"B#102", kEvalError, 0, 0},         // B#10 then an operand where none fits
        {"1.2.3", kEvalSingle, 1.2, 0},
        {".5 + 1", kEvalSingle, 1.5, 0},
        {"6 xor 3", kEvalSingle, 5, 0},
        {"2.5 and 3", kEvalSingle, 3, 0},
        {"5 or 2", kEvalSingle, 7, 0},
        {"NOT 5", kEvalSingle, 2, 0},
        {"not 0", kEvalSingle, 1, 0},
        {"(1, 4) and [3, 5]", kEvalCouple, 1, 4},
        // Signs bind to the operand after them.
        {"2 * -3", kEvalSingle, -6, 0},
        {"6 / -2", kEvalSingle, -3, 0},
        {"-2 + 3", kEvalSingle, 1, 0},
        {"2 * -3 + 1", kEvalSingle, -5, 0},
        {"- - 4", kEvalSingle, 4, 0},
        {"2 - -1", kEvalSingle, 3, 0},
        {"1, -2", kEvalCouple, 1, -2},
        {"5 and not 4", kEvalSingle, 1, 0},
        {"2 * +3", kEvalSingle, 6, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Result r = Eval(c.text);
        ASSERT_EQ(c.status, r.status) << EvalErrorText;
        // For failing cases, only the status is checked, because the outputs are not compared
        // after an error.
        if (c.status == kEvalError) continue;
        EXPECT_DOUBLE_EQ(c.first, r.first);
        EXPECT_DOUBLE_EQ(c.status == kEvalCouple ? c.second : 0.0, r.second);  // a single leaves it at 0
    }
}

// With no width, not 5 is 2. With width 8, 00000101 inverts to 11111010, which is 250. With width
// 4, 5 nand 3 is not (0001), which is 1110, or 14. A width of 40 gives the full 32-bit ~5.
TEST_F(EvaluatorLanguage, BitWidthOfNotAndNand) {
    EXPECT_DOUBLE_EQ(2, Eval("not 5").first);
    EXPECT_DOUBLE_EQ(250, Eval("not 5", 8).first);
    EXPECT_DOUBLE_EQ(14, Eval("5 nand 3", 4).first);
    EXPECT_DOUBLE_EQ(static_cast<double>(~5), Eval("not 5", 40).first);
}

// Both outputs start at 7, so the zeros prove that a null text writes 0 to each. A null list still
// evaluates a text that names no parameters.
TEST_F(EvaluatorLanguage, NoTextIsZero) {
    double a = 7, b = 7;
    EXPECT_EQ(kEvalSingle, EvaluateExpression(m_list, nullptr, &a, &b));
    EXPECT_EQ(0.0, a);
    EXPECT_EQ(0.0, b);
    EXPECT_EQ(kEvalSingle, EvaluateExpression(nullptr, "1 + 1", &a, &b));
    EXPECT_EQ(2.0, a);
}

struct ErrorCase {
    const char* text;
    const char* message;
};

// An empty expected message covers a group of failures that report no text: blank input, empty
// parentheses, division by zero in a couple member, a one-member bracket, and a couple of three
// members. The message texts are compared exactly as spelled.
TEST_F(EvaluatorLanguage, FailuresAndTheirMessages) {
    // A name of 49 characters is read as a name and then not found, while one of 50 is refused as
    // a syntax error, so the limit lies between them.
    const std::string name49(49, 'n');
    const std::string name50(50, 'n');
    const std::string open = "(1 + 2";
    const ErrorCase cases[] = {
        {"   ", ""},
        {"()", ""},
        {"6 / 0", ""},
        {"(1, 2) / [1, 0]", ""},
        {"[5]", ""},
        {"2 (3)", ""},
        {"1, 2, 3", ""},  // couples do not nest
        {"x#ff", "Syntax error in expression"},
        {"B#", "Syntax error in expression"},
        {"1 $ 2", "Syntax error in expression"},
        {"2 3", "Syntax error in expression"},
        {"1 +", "Syntax error in expression"},
        {"1 , ", "Syntax error in expression"},
        {"[1, ]", "Syntax error in expression"},
        {"2 * -", "Syntax error in expression"},
        {"abs(, 1)", "Syntax error in expression"},
        {name50.c_str(), "Syntax error in expression"},
        {name49.c_str(), "Unknow parameter value in expression"},
        {"1e3", "Unknow parameter value in expression"},
        {"order", "Unknow parameter value in expression"},  // "or" and the name "der"
        {"(1 + 2", "Missing ')' in expression"},
        {"abs(2", "Missing ')' in expression"},
        {"1 + 2)", "Unattended ')' in expression"},
        {"[1, 2", "Missing ']' in expression"},
        {"[", "Missing ']' in expression"},
        {"1 ] 2", "Unknow operator in expression"},
        {"[1 ) 2, 3]", "Unknow operator in expression"},
        {"abs 3", "Argument list needed for parameter"},
        {"nosuch(1)", "Unknow parameter value in expression"},
        {"fact(17)", "Factorial 16 is the maximum allowed"},
        {"abs(1, 2)", "Too much argument for the function 'abs'"},
        {"power(2)", "Not enought argument for the function 'power'"},
        {"maximum([1, 2])", "Syntax error in expression"},  // the binding's preset text
        // Mended: these used to crash or give values that are not numbers.
        {"mod(5, 0)", "Division by zero in expression"},
        {"mod(5, 0.4)", "Division by zero in expression"},
        {"fact(-1)", "Factorial of a negative value is not allowed"},
        {"sqrt(-1)", "Result is not a valid number in expression"},
        {"ln(0)", "Result is not a valid number in expression"},
        {"log(2, 1)", "Result is not a valid number in expression"},
        {"acos(2)", "Result is not a valid number in expression"},
        {"power(0, -1)", "Result is not a valid number in expression"},
        {"power(10, 300) * power(10, 300)", "Result is not a valid number in expression"},
        {"int(3000000000)", "Value out of range in expression"},
        {"3000000000 and 1", "Value out of range in expression"},
        {"not 5000000000", "Value out of range in expression"},
        {"mod(1, 3000000000)", "Value out of range in expression"},
        {"round(1, -20)", "Value out of range in expression"},
        {"rand(1e20)", "Unknow parameter value in expression"},
        {"rand(power(10, 20))", "Value out of range in expression"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting the message to "stale" before each case means an expected empty message proves
        // the evaluator cleared the text and did not leave the one from the previous case.
        EvalErrorText = "stale";
        EXPECT_EQ(kEvalError, Eval(c.text).status);
        EXPECT_EQ(c.message, EvalErrorText);
    }
}

// Refused well within a stack of 2 MB, a quarter of the main thread's, even with the
// sanitizers' larger frames.
TEST_F(EvaluatorLanguage, DeepNestingFailsWithoutExhaustingTheStack) {
    // 2 << 20 is 2 MiB. Because + groups to the right, the chain of 50000 additions nests as
    // deeply as the 20000 parentheses, and both are refused by a depth check, not by a stack
    // overflow. One hundred levels of parentheses still evaluate normally.
    OnStackOf(2 << 20, [&] {
        const std::string groups = std::string(20000, '(') + "1" + std::string(20000, ')');
        EXPECT_EQ(kEvalError, Eval(groups.c_str()).status);
        EXPECT_EQ("Expression nested too deeply", EvalErrorText);

        std::string chain = "1";
        for (int i = 0; i < 50000; ++i) chain += "+1";
        EXPECT_EQ(kEvalError, Eval(chain.c_str()).status);
        EXPECT_EQ("Expression nested too deeply", EvalErrorText);

        EXPECT_DOUBLE_EQ(1, Eval((std::string(100, '(') + "1" + std::string(100, ')')).c_str()).first);
    });
}

// A text of more terms than the evaluator reads is refused before its tree is built, however
// flat; below that, a wide call is read whole.
TEST_F(EvaluatorLanguage, TooManyTermsAreRefusedAsTooLong) {
    // maximumOf(n) builds maximum(1,2,...,2) with n arguments, so its result is 2 for any n of at
    // least 2. A call with 1000 arguments is read whole, while one with 60000 is refused by
    // length.
    auto maximumOf = [](int arguments) {
        std::string text = "maximum(1";
        for (int i = 1; i < arguments; ++i) text += ",2";
        return text + ")";
    };
    EXPECT_DOUBLE_EQ(2, Eval(maximumOf(1000).c_str()).first);
    EXPECT_EQ(kEvalError, Eval(maximumOf(60000).c_str()).status);
    EXPECT_EQ("Expression too long", EvalErrorText);
}

// The lookup ignores case, so tpd finds Tpd. The couple parameter Range times 2 gives 2, 4. In "1
// order", the word splits into "or" and der, giving 1 | 4 = 5.
TEST_F(EvaluatorLanguage, ParameterReferences) {
    Add("Tpd", "5", 5.0);
    Add("Range", "1, 2", 1.0, 2.0, true);
    Add("der", "4", 4.0);
    Parameter* broken = Add("Broken", "1 +", 0.0);
    // With valueValid cleared, Broken is refused as unknown wherever it is referenced.
    broken->valueValid = 0;

    EXPECT_DOUBLE_EQ(10, Eval("tpd * 2").first);
    const Result couple = Eval("Range * 2");  // the couple stands as one closed operand
    EXPECT_EQ(kEvalCouple, couple.status);
    EXPECT_DOUBLE_EQ(2, couple.first);
    EXPECT_DOUBLE_EQ(4, couple.second);
    EXPECT_DOUBLE_EQ(5, Eval("1 order").first);  // 1 or der

    EXPECT_EQ(kEvalError, Eval("Broken + 1").status);
    EXPECT_EQ("Unknow parameter value in expression", EvalErrorText);
}

// Evaluating only reads the list: however a call ends (bound, failing midway through its
// arguments, recursing), no entry comes or goes and no record's runtime fields change, and the
// next call binds its own arguments from a clean scope.
TEST_F(EvaluatorLanguage, EvaluationOnlyReadsTheList) {
    // Traced: f(A, abs(2)) is 1 * 10 + 2 = 12, and f(f(1, 2), A) + A is 12 * 10 + 1 + 1 = 122.
    // "f(2, f(1))" fails inside an argument, and "r(1)" fails through recursion. Neither leaves
    // anything behind in the list.
    Parameter* a = Add("A", "1", 1.0);
    a->recomputeMark = 1;
    Add("f(x, y)", "x * 10 + y");
    Add("r(x)", "r(x) + 1");
    Parameter* leftover = Add("f@x", "3", 3.0);  // a stray bound argument from elsewhere
    leftover->tempArgValue = 1;
    const struct {
        const char* text;
        int status;
        double value;
        const char* message;
    } cases[] = {
        {"f(A, abs(2))", kEvalSingle, 12, nullptr},
        {"f(1, Missing)", kEvalError, 0, "Unknow parameter value in expression"},
        {"f(2, f(1))", kEvalError, 0, "Not enought argument for the function 'f'"},
        {"r(1)", kEvalError, 0, "The function 'r' calls itself"},
        {"f(f(1, 2), A) + A", kEvalSingle, 122, nullptr},
    };
    for (const auto& c : cases) {
        const Result r = Eval(c.text);
        EXPECT_EQ(c.status, r.status) << c.text;
        if (c.status != kEvalError) {
            EXPECT_DOUBLE_EQ(c.value, r.first) << c.text;
        } else {
            EXPECT_STREQ(c.message, EvalErrorText.c_str()) << c.text;
        }
        // These checks run after every case, whether it succeeds or fails: the count stays at four
        // and both flags stay as they were set.
        EXPECT_EQ(4, ListCount(m_list)) << c.text;
        EXPECT_EQ(1, a->recomputeMark) << c.text;
        EXPECT_EQ(1, leftover->tempArgValue) << c.text;
    }
    // Lists that carry such entries are cleaned on request.
    RemoveTemporaryParameters(m_list);
    // The count falls from four to three only when removal is asked for explicitly.
    EXPECT_EQ(3, ListCount(m_list));
}

// NextToken skips spaces and tabs, advances position past each token and returns its kind. A name
// may contain underscore, colon and point, and "..." is a token of its own. With the last argument
// true, "@" is allowed inside a name, so "f@x" is read whole.
TEST(EvaluatorTokens, TokensAndLiterals) {
    std::size_t position = 0;
    double value = 0;
    const char* text = "  Tpd_1:a.b\t12.5 ... nand";
    EXPECT_EQ(kTokName, NextToken(text, &position, &value, false));
    EXPECT_STREQ("Tpd_1:a.b", LastTokenText());
    EXPECT_EQ(kTokNumber, NextToken(text, &position, &value, false));
    EXPECT_DOUBLE_EQ(12.5, value);
    EXPECT_EQ(kTokEllipsis, NextToken(text, &position, &value, false));
    EXPECT_EQ(kTokNand, NextToken(text, &position, &value, false));
    EXPECT_EQ(kTokEnd, NextToken(text, &position, &value, false));

    position = 0;
    EXPECT_EQ(kTokName, NextToken("f@x", &position, &value, false));  // "f", then "@" starts no token
    EXPECT_EQ(kTokError, NextToken("f@x", &position, &value, false));
    position = 0;
    EXPECT_EQ(kTokName, NextToken("f@x", &position, &value, true));
    EXPECT_STREQ("f@x", LastTokenText());

    // The lookup ignores case, and "absolute" does not get abs's code, so a name that merely
    // begins with a built-in's name is not matched as that built-in.
    EXPECT_EQ(101, BuiltinFunctionCode("ABS"));
    EXPECT_EQ(138, BuiltinFunctionCode("max"));
    EXPECT_EQ(100, BuiltinFunctionCode("absolute"));

    std::int32_t literal = 0;
    int length = 0;
    // The hex parse stops at Z and reads "1f" as 31. The length of 4 counts the prefix together
    // with the digits. A lower-case "b#" prefix, or a digit other than 0 or 1 right after "B#",
    // fails.
    EXPECT_TRUE(ParseHexLiteral("X#1fZ", &literal, &length));
    EXPECT_EQ(31, literal);
    EXPECT_EQ(4, length);
    EXPECT_FALSE(ParseBinaryLiteral("b#1", &literal, &length));
    EXPECT_FALSE(ParseBinaryLiteral("B#2", &literal, &length));
}

TEST(EvaluatorTokens, BaseDigitsAndInversion) {
    // The width is in bits: 8 bits of binary is 00000101, 16 bits of hex is four digits (00FF),
    // and 5 bits needs two hex digits, so 255 prints as FF. A width of -1 gives the fewest digits,
    // that is "0" for zero and thirty-two ones for 0xFFFFFFFF.
    EXPECT_EQ("00000101", FormatBaseDigits(5, 0, 8));
    EXPECT_EQ("00FF", FormatBaseDigits(255, 1, 16));
    EXPECT_EQ("FF", FormatBaseDigits(255, 1, 5));
    EXPECT_EQ("0", FormatBaseDigits(0, 0, -1));
    EXPECT_EQ(std::string(32, '1'), FormatBaseDigits(0xFFFFFFFFu, 0, -1));
    EXPECT_EQ(2, InvertBits(5, -1));
    EXPECT_EQ(1, InvertBits(0, -1));
    EXPECT_EQ(250, InvertBits(5, 8));
    EXPECT_EQ(~5, InvertBits(5, 32));
    // With width -1, all 32 bits of -1 are set, so inverting them gives 0.
    EXPECT_EQ(0, InvertBits(-1, -1));
}

// FormatNumber keeps extra decimals when the value needs them: 0.125 stays 0.125 with two
// decimals, and 2.5 stays 2.5 with none. Shorter values are padded, so 1.5 becomes 1.50. A
// negative setting acts as 0. An error result formats as an empty string, and couple members are
// joined by a comma with no space.
TEST(EvaluatorNumberFormat, DecimalsSetting) {
    const NumberFormat three{3}, two{2}, none{0}, bad{-4};
    EXPECT_EQ("%.3f", NumberFormatString(three));
    EXPECT_EQ("2.000,5.000", FormatCouple(2, 5, three));
    EXPECT_EQ("-1.500", FormatEvalResult(kEvalSingle, -1.5, 9, three));
    EXPECT_EQ("", FormatEvalResult(kEvalError, 1, 2, three));
    EXPECT_EQ("0.125", FormatNumber(0.125, two));  // more decimals where they are needed
    EXPECT_EQ("1.50", FormatNumber(1.5, two));
    EXPECT_EQ("%.0f", NumberFormatString(none));
    EXPECT_EQ("2.5", FormatNumber(2.5, none));
    EXPECT_EQ("0.5,100", FormatCouple(0.5, 100, none));
    EXPECT_EQ("%.0f", NumberFormatString(bad));  // a bad setting still gives a usable format
}

// Only the last extension of the final path component is cut. Points in directory names such as
// .local, a.b or x.vld.d stay, and so does the leading point of a hidden file. A given suffix
// matches regardless of case, and a different extension is kept.
TEST(EvaluatorFileNames, TruncateAtSuffixTouchesOnlyTheFileName) {
    struct Case {
        const char* text;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"/home/u/.local/a.b/design.vld", nullptr, "/home/u/.local/a.b/design"},
        {"design.v2.vld", nullptr, "design.v2"},
        {"/home/u/.hidden", nullptr, "/home/u/.hidden"},
        {"noext", nullptr, "noext"},
        {"/data/x.vld.d/f.VLD", ".vld", "/data/x.vld.d/f"},
        {"/data/x.vld.d/f.tdml", ".vld", "/data/x.vld.d/f.tdml"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.expected, TruncateAtSuffix(text, c.suffix)) << c.text;
    }
    // The root directory exists, while a missing path and an empty path do not.
    EXPECT_TRUE(FileExists("/"));
    EXPECT_FALSE(FileExists("/no/such/file/anywhere"));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
