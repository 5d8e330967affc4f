// Built-in and user functions of the expression language.
#include <cmath>
#include <string>

#include "tests/document/evaluator_fixture.h"

namespace {

using EvaluatorFunctions = ParameterListFixture;

// Only built-in functions are reached, since the list is empty. Results must match within 1e-9 so
// that trigonometric and logarithmic values pass despite rounding. The cases fix the rounding
// direction: round(1234, 2) gives 1200, so a positive second argument rounds to the left of the
// point. int(-2.5) gives -3 while trunc(-2.5) gives -2.
TEST_F(EvaluatorFunctions, BuiltinResults) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"fact(16)", 20922789888000.0},
        {"fact(0)", 1},
        {"fact(3.4)", 6},
        {"round(1234, 2)", 1200},
        {"round(1.2345, -2)", 1.23},
        {"round(-2.5, 0)", -3},
        {"rounddown(1.239, -2)", 1.23},
        {"roundup(1.231, -2)", 1.24},
        {"roundup(-1.231, -2)", -1.24},
        {"floor(-7, 2)", -6},
        {"floor(7.5, 0)", 7},
        {"ceiling(7, 2)", 8},
        {"ceiling(-7, 2)", -8},
        {"int(-2.5)", -3},
        {"trunc(-2.5)", -2},
        {"even(2)", 2},
        {"even(2.1)", 3},
        {"even(-2.1)", -3},
        {"odd(3)", 4},
        {"odd(-3)", -4},
        {"sign(0.4)", 0},
        {"sign(-3)", -1},
        {"maximum()", 0},
        {"maximum(1, 7, 3)", 7},
        {"minimum(4, -2, 9)", -2},
        {"mean(1, 2, 3, 6)", 3},
        {"mean()", 0},
        {"mod(-7, 3)", -1},
        {"mod(7, -1)", 0},
        {"min([2, 5])", 2},
        {"max([2, 5])", 5},
        {"max(4)", 4},
        {"abs([-3, 5])", 3},        // one-argument functions take a couple's minimum
        {"power([2, 3], 4)", 8},     // a couple first shifts the second operand
        {"power(2, 10)", 1024},
        {"sqr(3)", 9},
        {"sqrt(16)", 4},
        {"exp(0)", 1},
        {"ln(1)", 0},
        {"log(8, 2)", 3},
        {"log10(1000)", 3},
        {"degrees(1)", 57.29577951308232},
        {"radians(180)", M_PI},
        {"atan2(1, -1)", 3 * M_PI / 4},
        {"cos(0) + sin(0) + tan(0)", 1},
        {"cosh(0) + sinh(0) + tanh(0)", 1},
        {"acos(1) + asin(0) + atan(0)", 0},
        {"ABS(-2)", 2},
        {"abs(-2) * 3 + max(4) ", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result r = Eval(c.text);
        // ASSERT stops at the first case that is not a single value and prints the evaluator's
        // message, because comparing first after a failure would mean nothing.
        ASSERT_EQ(kEvalSingle, r.status) << EvalErrorText;
        EXPECT_NEAR(c.value, r.first, 1e-9);
    }
}

// rand is deterministic for a given argument: the same seed repeats its value and a different seed
// gives a different one. Every result, including for zero and negative seeds, stays within 0 to
// 32767.
TEST_F(EvaluatorFunctions, RandIsSeededAndInRange) {
    const double a = Eval("rand(7)").first;
    EXPECT_EQ(a, Eval("rand(7)").first);
    EXPECT_NE(a, Eval("rand(8)").first);
    for (const char* text : {"rand(0)", "rand(-5)", "rand(123456)"}) {
        const double r = Eval(text).first;
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
}

// The parameter list is part of the name text, so "g (a, b)" with a space still declares g. The
// parameter k is read by f's body. Traced: f(2, 3) is 2 * 3 + 1 = 7, and h(3) is f(3, 3) + 1 = 11.
// The name lookup ignores case, so F(2,3) finds f.
TEST_F(EvaluatorFunctions, UserFunctions) {
    Add("f(x, y)", "x * y + k");
    Add("k", "1", 1.0);
    Add("g (a, b)", "a and b");
    Add("h(x)", "f(x, x) + 1");
    Add("empty(x)");
    Add("v(a, ...)", "a * 2");

    EXPECT_DOUBLE_EQ(7, Eval("f(2, 3)").first);
    EXPECT_DOUBLE_EQ(7, Eval("F(2,3)").first);
    // "and" works on bits: 6 and 3 is 110 & 011 = 010, which is 2.
    EXPECT_DOUBLE_EQ(2, Eval("g(6, 3)").first);  // the rebuilt body keeps "a and b" apart
    EXPECT_DOUBLE_EQ(11, Eval("h(3)").first);
    EXPECT_DOUBLE_EQ(22, Eval("h(3) * 2").first);
    EXPECT_DOUBLE_EQ(6, Eval("v(3, 4, 5)").first);
    const Result none = Eval("empty(4)");
    EXPECT_EQ(kEvalSingle, none.status);
    EXPECT_EQ(0.0, none.first);

    // The messages are compared character for character as the evaluator spells them, so any
    // change to their wording breaks these checks.
    EXPECT_EQ(kEvalError, Eval("f(2)").status);
    EXPECT_EQ("Not enought argument for the function 'f'", EvalErrorText);
    EXPECT_EQ(kEvalError, Eval("f(1, 2, 3)").status);
    EXPECT_EQ("Too much argument for the function 'f'", EvalErrorText);
    EXPECT_EQ(kEvalError, Eval("f + 1").status);
    EXPECT_EQ("Argument list needed for parameter", EvalErrorText);
    EXPECT_EQ(kEvalError, Eval("v(3, [1, 2])").status);  // "..." takes no couple

    EXPECT_EQ(6, ListCount(m_list));  // bound arguments never enter the document's list
}

// An inner call used to remove the outer call's bound arguments while they were being bound.
TEST_F(EvaluatorFunctions, InnerCallsKeepTheOuterArguments) {
    // Traced: f(1, abs(2)) is 1 * 10 + 2 = 12, f(g(1), g(2)) is 101 * 10 + 102 = 1112, and f(f(1,
    // 2), f(0, 3)) is 12 * 10 + 3 = 123. Each result shows that evaluating a call inside an
    // argument leaves the outer call's other argument intact.
    Add("f(x, y)", "x * 10 + y");
    Add("g(x)", "x + 100");
    EXPECT_DOUBLE_EQ(12, Eval("f(1, abs(2))").first);
    EXPECT_DOUBLE_EQ(21, Eval("f(abs(2), 1)").first);
    EXPECT_DOUBLE_EQ(1112, Eval("f(g(1), g(2))").first);
    EXPECT_DOUBLE_EQ(123, Eval("f(f(1, 2), f(0, 3))").first);
    // After nested calls, the list still holds only the two declared functions.
    EXPECT_EQ(2, ListCount(m_list));
}

// Direct recursion (r calls r) and indirect recursion (a calls b, which calls a) both fail. The
// message names the function that is entered a second time.
TEST_F(EvaluatorFunctions, RecursionFailsWithAMessage) {
    Add("r(x)", "r(x) + 1");
    Add("a(x)", "b(x)");
    Add("b(x)", "1 + a(x)");
    Add("twice(x)", "x * 2");
    EXPECT_EQ(kEvalError, Eval("r(1)").status);
    EXPECT_EQ("The function 'r' calls itself", EvalErrorText);
    EXPECT_EQ(kEvalError, Eval("a(1)").status);
    EXPECT_EQ("The function 'a' calls itself", EvalErrorText);
    // A function may still take its own result as an argument.
    EXPECT_DOUBLE_EQ(8, Eval("twice(twice(2))").first);
    // The scope is clean afterwards.
    EXPECT_DOUBLE_EQ(6, Eval("twice(3)").first);
}

// f0(1) is 2 and each level doubles, so f10(1) is 2^11 = 2048. f22 would need 2^23 - 1 calls, far
// past the cap of 100000. f15 needs 65535 calls, which passes only because the count restarts for
// each evaluation.
TEST_F(EvaluatorFunctions, CallsThatDoubleAtEachLevelAreBoundedInNumber) {
    // f<k> calls f<k-1> twice: evaluating f<k> makes 2^(k+1) - 1 calls.
    Add("f0(x)", "x + 1");
    for (int k = 1; k <= 22; ++k) {
        const std::string prev = "f" + std::to_string(k - 1);
        Add(("f" + std::to_string(k) + "(x)").c_str(), (prev + "(x) + " + prev + "(x)").c_str());
    }
    EXPECT_DOUBLE_EQ(2048, Eval("f10(1)").first);  // 2047 calls
    EXPECT_EQ(kEvalError, Eval("f22(1)").status);
    EXPECT_EQ("Too many function calls: an evaluation makes at most 100000", EvalErrorText);
    // The count is the evaluation's own: the next one starts from zero.
    EXPECT_DOUBLE_EQ(65536, Eval("f15(1)").first);  // 65535 calls
}

// The body text is stored exactly as given to Add. Its syntax error surfaces only when bad(1) is
// evaluated.
TEST_F(EvaluatorFunctions, BodiesThatCannotBeRebuilt) {
    Add("bad(x)", "x $ 1");
    Add("var(a, ...)", "a + k");
    Add("k", "1", 1.0);
    EXPECT_EQ(kEvalError, Eval("bad(1)").status);
    EXPECT_EQ("Syntax error in expression", EvalErrorText);
    // A name after "..." in the declaration cannot be qualified.
    EXPECT_EQ(kEvalError, Eval("var(1, 2)").status);
    EXPECT_EQ("Syntax error in expression", EvalErrorText);
}

}  // namespace
