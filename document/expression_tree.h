#pragma once
// Parse trees of the expression evaluator and the bindings of function calls. Internal to the
// evaluator's sources.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "document/expression_evaluator.h"

struct ExprNode {
    int kind = 0;             // a token code or one of the node kinds
    int closedGroup = 0;      // the top of a group an operator after it may not descend into
    ExprNode* parent = nullptr;
    ExprNode* left = nullptr;   // couple: minimum; argument link: the argument
    ExprNode* right = nullptr;  // couple: maximum; call head and argument link: next link
    double value = 0.0;
    Parameter* calledParameter = nullptr;  // user-function call
    // Levels below the top of its group's tree where the parse put it: a node moved down later
    // is deeper than this says, never shallower.
    int depth = 0;
};

// Owns every node of one parse; a failed or finished parse frees them all at once, so no tree
// walk is needed to free (deep trees cannot exhaust the stack here).
class ExprArena {
public:
    // Out of memory throws the integer -3, as every allocator of the model does.
    ExprNode* New(int kind) {
        try {
            m_nodes.push_back(std::make_unique<ExprNode>());
        } catch (const std::bad_alloc&) {
            throw -3;
        }
        m_nodes.back()->kind = kind;
        return m_nodes.back().get();
    }

    std::size_t Size() const { return m_nodes.size(); }

private:
    std::vector<std::unique_ptr<ExprNode>> m_nodes;
};

// An argument bound for the duration of a call, visible to the parse of the function's body
// under its qualified name ("f@x").
struct BoundArgument {
    std::string name;
    double minimum = 0.0;
    double maximum = 0.0;
    bool couple = false;
};

// Bindings live in frames of their own, outside the document's parameter list, so an inner
// call's cleanup can never remove the arguments of an outer call that is still being bound.
struct EvalScope {
    std::vector<std::vector<BoundArgument>> frames;
    std::vector<const Parameter*> activeFunctions;  // user functions whose bodies are running
    int parseDepth = 0;  // nested groups and argument lists being parsed
    int evalDepth = 0;   // nested node evaluations
    long userCalls = 0;  // user-function calls of the whole evaluation
};

// User-function calls one evaluation may make: functions whose calls double at each level would
// otherwise run for minutes. Far beyond what a person's functions need.
constexpr long kMaxUserCalls = 100000;
EvalScope& CurrentEvalScope();

// Nested groups, calls and tree levels beyond this fail with kMsgNestedTooDeeply.
constexpr int kMaxExprDepth = 500;
// Tree levels and nested calls an evaluation may go through before it gives up; far beyond any
// expression a person writes, well within the stack: about 300 KB, under 1 MB with the
// sanitizers' larger frames. The parse already refuses a group whose operators chain deeper (a
// long "1-1-1-..."), before building the rest of it.
constexpr int kMaxEvalDepth = 1000;
// Nodes of one parse (a text, or a function's body) beyond this fail with kMsgTooLong, before
// the rest of the text is read: a person's expressions hold tens, and a text of many megabytes
// would otherwise take gigabytes and seconds to build into a tree that only fails later.
// Every token but a bracket makes a node, and a group of brackets holds one at least: the
// parse never reads past kMaxExpressionTokens.
constexpr std::size_t kMaxExprNodes = kMaxExpressionTokens / 4;

bool IsOperatorKind(int kind);
int OperatorPrecedence(int kind);
// The source text of an operator or bracket token ("+", "nand", "[").
const char* TokenText(int code);

// Parses from *position up to endToken (kTokEnd, kTokCloseParen or kTokCloseBracket). Inside an
// argument list returns the call head (kind 100) with the argument chain. None on failure, with
// the reason in EvalErrorText where there is one.
ExprNode* ParseExpression(ListHeader* parameters, ExprArena& arena, const char* text, std::size_t* position,
                          int endToken, bool argumentList, bool allowAt);

int EvaluateNode(ListHeader* parameters, const ExprNode* node, double* first, double* second, int bitWidth,
                 bool couplesNested);

// Binds the actual arguments (the chain after head) to the declaration ("f(x, y)", "g(a, ...)")
// into frame. Returns the number bound, -1 on failure.
int BindUserFunctionArgs(ListHeader* parameters, const char* declaration, const ExprNode* head, int bitWidth,
                         std::vector<BoundArgument>& frame);
// The body with every formal argument name qualified by the function's name; false when the
// body cannot be rebuilt.
bool QualifyFunctionBody(const char* declaration, const char* body, std::string& out);
// Finds a bound argument by qualified name (any case), innermost frame first.
const BoundArgument* FindBoundArgument(const char* name);

// Rounding to a 32-bit integer: false when the value lies outside the range (or is not a number).
bool RoundToInt32(double value, int* out);
bool TruncToInt32(double value, int* out);

int EvaluateBuiltin(ListHeader* parameters, const ExprNode* node, double* first, int bitWidth);
