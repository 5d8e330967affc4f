// Evaluating parse trees: operators end by end over couples, user-function calls with their
// arguments bound in scoped frames, and the entry points used by the rest of the program.
#include "document/expression_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "document/expression_tree.h"
#include "document/model/lookups.h"
#include "platform/number_format.h"

namespace {

// The one scope shared by the parser and evaluator: nesting depths, argument frames, functions
// under evaluation and the count of user calls. EvaluateText replaces it with a fresh one only
// when no parse or evaluation is under way.
EvalScope g_scope;

// Counts how deeply EvaluateNode is nested. The destructor undoes the count on every exit, a throw
// included, so the depth stays balanced.
struct EvalDepthGuard {
    EvalDepthGuard() { ++g_scope.evalDepth; }
    ~EvalDepthGuard() { --g_scope.evalDepth; }
    // Checked after the constructor has counted, so the call at depth kMaxEvalDepth + 1 is the
    // first one refused.
    bool TooDeep() const { return g_scope.evalDepth > kMaxEvalDepth; }
};

// Pops the frame of a call however the call ends (the allocator may throw).
struct FrameGuard {
    // The frame is moved onto the scope's stack, so FindBoundArgument sees it until the destructor
    // pops it.
    explicit FrameGuard(std::vector<BoundArgument>&& frame) { g_scope.frames.push_back(std::move(frame)); }
    ~FrameGuard() { g_scope.frames.pop_back(); }
};

// Records the functions whose bodies are being evaluated now, so EvaluateUserCall can refuse a
// call that reaches one of them again.
struct ActiveFunctionGuard {
    explicit ActiveFunctionGuard(const Parameter* function) { g_scope.activeFunctions.push_back(function); }
    ~ActiveFunctionGuard() { g_scope.activeFunctions.pop_back(); }
};

// Folds only ASCII capitals; every other byte is compared as it is.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lengths are compared first, then byte by byte with folding, so "F@X" equals "f@x".
bool EqualNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// The first token of a declaration, so "f(x, y)" gives "f". A declaration that does not start with
// a name gives an empty string.
std::string FunctionNameOf(const char* declaration) {
    std::size_t position = 0;
    double unused = 0.0;
    if (NextToken(declaration, &position, &unused, false) != kTokName) return std::string();
    return LastTokenText();
}

// Sets the message and returns kEvalError, so a caller can fail and return in one statement.
int Failure(const std::string& message) {
    EvalErrorText = message;
    return kEvalError;
}

// Refuses recursion and runaway call counts, binds the actual arguments, rewrites the body with
// qualified names, parses it with the new frame visible, then evaluates the resulting tree.
int EvaluateUserCall(ListHeader* parameters, const ExprNode* node, double* first, double* second, int bitWidth) {
    const Parameter* function = node->calledParameter;
    if (!function || !function->expression || !*function->expression) return kEvalSingle;
    // A function already in activeFunctions means direct or indirect recursion. For example, if f
    // calls g and g calls f, the second call to f is found here while g's body is being evaluated.
    if (std::find(g_scope.activeFunctions.begin(), g_scope.activeFunctions.end(), function) !=
        g_scope.activeFunctions.end()) {
        // The language has no condition, so a call that reaches itself again never ends.
        return Failure(StringPrintf(kMsgRecursiveCall, FunctionNameOf(function->name).c_str()));
    }
    // userCalls is reset only with the whole scope, so it caps the total number of calls in one
    // evaluation, not their depth.
    if (++g_scope.userCalls > kMaxUserCalls) return Failure(StringPrintf(kMsgTooManyCalls, kMaxUserCalls));
    std::vector<BoundArgument> frame;
    // The arguments are evaluated before the new frame is pushed, so their names resolve in the
    // caller's frames.
    if (BindUserFunctionArgs(parameters, function->name, node, bitWidth, frame) < 0) return kEvalError;
    std::string body;
    // Formal names in the body become "name@formal", the names under which the frame binds them.
    if (!QualifyFunctionBody(function->name, function->expression, body)) return kEvalError;

    ExprArena arena;
    const ExprNode* tree = nullptr;
    {
        FrameGuard bound(std::move(frame));
        std::size_t position = 0;
        // allowAt lets the qualified "@" names be read as bound arguments.
        tree = ParseExpression(parameters, arena, body.c_str(), &position, kTokEnd, false, true);
    }
    if (!tree) return kEvalError;
    // The function is pushed only after its body has been parsed, and stays active while that body
    // is evaluated.
    ActiveFunctionGuard active(function);
    return EvaluateNode(parameters, tree, first, second, bitWidth, false);
}

// All four ends must convert; the first one that does not sets the range message.
bool LogicOperands(double lmin, double lmax, double rmin, double rmax, int* a, int* b, int* c, int* d) {
    if (RoundToInt32(lmin, a) && RoundToInt32(lmax, b) && RoundToInt32(rmin, c) && RoundToInt32(rmax, d)) return true;
    EvalErrorText = kMsgValueOutOfRange;
    return false;
}

}  // namespace

EvalScope& CurrentEvalScope() { return g_scope; }

// Infinity and NaN are refused. The range test applies to the rounded value, so what matters is
// where rounding lands, not the raw value.
bool RoundToInt32(double value, int* out) {
    if (!std::isfinite(value)) return false;
    const double rounded = RoundHalfAway(value);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return false;
    *out = static_cast<int>(rounded);
    return true;
}

// Truncates toward zero: -3.9 gives -3, and 2147483647.9 gives 2147483647 and passes the range
// test.
bool TruncToInt32(double value, int* out) {
    if (!std::isfinite(value)) return false;
    const double truncated = std::trunc(value);
    if (truncated < -2147483648.0 || truncated > 2147483647.0) return false;
    *out = static_cast<int>(truncated);
    return true;
}

// Frames are searched from the newest, so an inner call's binding hides an outer one of the same
// name. The pointer returned points into that frame and is valid only while the frame stays
// pushed.
const BoundArgument* FindBoundArgument(const char* name) {
    for (auto frame = g_scope.frames.rbegin(); frame != g_scope.frames.rend(); ++frame) {
        for (const BoundArgument& argument : *frame) {
            if (EqualNoCase(argument.name, name)) return &argument;
        }
    }
    return nullptr;
}

// Walks the declaration's formal names alongside the call's argument chain: head->right is the
// first link, and each link's left is an argument expression. Returns the number of bindings, or
// -1 with EvalErrorText set.
int BindUserFunctionArgs(ListHeader* parameters, const char* declaration, const ExprNode* head, int bitWidth,
                         std::vector<BoundArgument>& frame) {
    // Preset so every bare return of -1 below carries a syntax error.
    EvalErrorText = kMsgSyntaxError;
    std::size_t position = 0;
    double unused = 0.0;
    if (NextToken(declaration, &position, &unused, false) != kTokName) return -1;
    const std::string function = LastTokenText();
    if (NextToken(declaration, &position, &unused, false) != kTokOpenParen) return -1;

    const ExprNode* argument = head->right;
    int count = 0;
    for (;;) {
        const int token = NextToken(declaration, &position, &unused, false);
        if (token == kTokCloseParen || token == kTokEnd) break;
        if (token == kTokComma) continue;
        if (token == kTokName) {
            const std::string formal = LastTokenText();
            if (!argument) {
                EvalErrorText = StringPrintf(kMsgNotEnoughArguments, function.c_str());
                return -1;
            }
            double minimum = 0.0, maximum = 0.0;
            // couplesNested is true, so an argument may itself be a couple such as [1, 2].
            const int status = EvaluateNode(parameters, argument->left, &minimum, &maximum, bitWidth, true);
            if (status == kEvalError) return -1;
            const bool couple = status == kEvalCouple;
            // A single value is stored at both ends, so minimum and maximum are always usable.
            frame.push_back({function + "@" + formal, minimum, couple ? maximum : minimum, couple});
            ++count;
            argument = argument->right;
            continue;
        }
        // Every remaining argument binds as "name@X" followed by the running count. "f(a, ...)"
        // with three arguments binds f@a, f@X1 and f@X2.
        if (token == kTokEllipsis) {
            for (; argument; argument = argument->right) {
                double value = 0.0, unusedMax = 0.0;
                const int status = EvaluateNode(parameters, argument->left, &value, &unusedMax, bitWidth, false);
                if (status != kEvalSingle) return -1;  // a couple cannot stand for "..."
                frame.push_back({function + "@X" + std::to_string(count), value, value, false});
                ++count;
            }
            // "..." must be the last formal.
            if (NextToken(declaration, &position, &unused, false) != kTokCloseParen) return -1;
            break;
        }
        return -1;
    }
    // Actual arguments left over after the declaration's ")" are one too many.
    if (argument) {
        EvalErrorText = StringPrintf(kMsgTooManyArguments, function.c_str());
        return -1;
    }
    return count;
}

// Rebuilds the body token by token with single spaces between tokens. A name equal to a formal in
// any case becomes the function's name, "@" and the formal as the declaration spells it. With
// "f(x)", a body "X*2+y" has X become "f@x" while y stays.
bool QualifyFunctionBody(const char* declaration, const char* body, std::string& out) {
    EvalErrorText = kMsgSyntaxError;
    const std::string function = FunctionNameOf(declaration);
    out.clear();
    std::size_t position = 0;
    for (std::size_t tokens = 0;; ++tokens) {
        double unused = 0.0;
        const int token = NextToken(body, &position, &unused, false);
        if (token == kTokError) return false;
        if (token == kTokEnd) break;
        // This limit keeps the rewritten text from holding more tokens than a parse would read.
        if (tokens > kMaxExpressionTokens) {  // more than its parse would read
            EvalErrorText = kMsgTooLong;
            return false;
        }
        std::string piece;
        if (token == kTokName) {
            const std::string name = LastTokenText();
            piece = name;
            std::size_t at = 0;
            // The declaration is re-read from its start for each name, so the cost is names times
            // formals.
            NextToken(declaration, &at, &unused, false);  // the function's name
            if (NextToken(declaration, &at, &unused, false) != kTokOpenParen) return false;
            for (;;) {
                const int formal = NextToken(declaration, &at, &unused, false);
                if (formal == kTokComma) continue;
                if (formal == kTokName) {
                    if (EqualNoCase(name, LastTokenText())) {
                        piece = function + "@" + LastTokenText();
                        break;
                    }
                    continue;
                }
                // No formal matched, so the name stays as written and is looked up among the
                // global parameters when parsed.
                if (formal == kTokCloseParen || formal == kTokEnd) break;  // a global parameter
                return false;
            }
        } else if (token == kTokNumber) {
            // A number keeps its written text, so reparsing gives the same value.
            piece = LastTokenText();
        } else {
            piece = TokenText(token);
        }
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return true;
}

int EvaluateNode(ListHeader* parameters, const ExprNode* node, double* first, double* second, int bitWidth,
                 bool couplesNested) {
    EvalDepthGuard guard;
    if (guard.TooDeep()) return Failure(kMsgNestedTooDeeply);
    // An empty operand, such as the left side of a prefix sign, counts as 0, so "-3" evaluates as
    // 0 - 3.
    if (!node) {
        *first = 0.0;
        return kEvalSingle;
    }
    const int kind = node->kind;
    if (kind == kNodeUserCall) return EvaluateUserCall(parameters, node, first, second, bitWidth);
    // Codes from 101 to 199 are functions; only 101..138 exist.
    if (kind > kNodeUserCall && kind < kNodeArgument) {
        if (kind > kNodeLastBuiltin) return Failure(kMsgUnknownFunction);
        return EvaluateBuiltin(parameters, node, first, bitWidth);
    }
    if (kind == kNodeCouple) {
        // A couple below the root is refused here without a message of its own, unless the caller
        // allows nested couples.
        if (!couplesNested && node->parent) return kEvalError;
        double minimum = 0.0, maximum = 0.0, unused = 0.0;
        // Each end is evaluated with couplesNested false, so an end that is itself a couple fails.
        if (EvaluateNode(parameters, node->left, &minimum, &unused, bitWidth, false) == kEvalError) return kEvalError;
        if (EvaluateNode(parameters, node->right, &maximum, &unused, bitWidth, false) == kEvalError) return kEvalError;
        *first = minimum;
        *second = maximum;
        return kEvalCouple;
    }
    // Numbers and value nodes carry their value directly.
    if (!IsOperatorKind(kind)) {
        *first = node->value;
        return kEvalSingle;
    }

    double lmin = 0.0, lmax = 0.0, rmin = 0.0, rmax = 0.0;
    const int left = EvaluateNode(parameters, node->left, &lmin, &lmax, bitWidth, couplesNested);
    if (left == kEvalError) return kEvalError;
    const int right = EvaluateNode(parameters, node->right, &rmin, &rmax, bitWidth, couplesNested);
    if (right == kEvalError) return kEvalError;
    // A single operand is widened to (v, v), so ends pair up: [1,2] + 3 gives (4, 5).
    if (left != kEvalCouple) lmax = lmin;
    if (right != kEvalCouple) rmax = rmin;
    const bool couple = left == kEvalCouple || right == kEvalCouple;

    double resultMin = 0.0, resultMax = 0.0;
    int a = 0, b = 0, c = 0, d = 0;
    switch (kind) {
        case kTokPlus: resultMin = lmin + rmin; resultMax = lmax + rmax; break;
        case kTokMinus: resultMin = lmin - rmin; resultMax = lmax - rmax; break;
        // Ends are multiplied pairwise, not as an interval product: [-2,3] * [-1,1] gives (2, 3).
        case kTokTimes: resultMin = lmin * rmin; resultMax = lmax * rmax; break;
        case kTokDivide:
            // A zero at either end of the divisor fails without a message.
            if (rmin == 0.0 || rmax == 0.0) return kEvalError;
            resultMin = lmin / rmin;
            resultMax = lmax / rmax;
            break;
        case kTokAnd:
        case kTokOr:
        case kTokXor:
        case kTokNand:
            if (!LogicOperands(lmin, lmax, rmin, rmax, &a, &b, &c, &d)) return kEvalError;
            if (kind == kTokAnd) { resultMin = a & c; resultMax = b & d; }
            if (kind == kTokOr) { resultMin = a | c; resultMax = b | d; }
            if (kind == kTokXor) { resultMin = a ^ c; resultMax = b ^ d; }
            if (kind == kTokNand) { resultMin = InvertBits(a & c, bitWidth); resultMax = InvertBits(b & d, bitWidth); }
            break;
        case kTokNot:  // the operand written after "not"; the empty left one plays no part
            if (!RoundToInt32(rmin, &c) || !RoundToInt32(rmax, &d)) return Failure(kMsgValueOutOfRange);
            resultMin = InvertBits(c, bitWidth);
            resultMax = InvertBits(d, bitWidth);
            break;
        default: return Failure(kMsgUnknownOperator);
    }
    // Overflow such as 1e308 * 10 is refused here, not returned.
    if (!std::isfinite(resultMin) || !std::isfinite(resultMax)) return Failure(kMsgInvalidResult);
    *first = resultMin;
    // A single result leaves *second untouched.
    if (!couple) return kEvalSingle;
    *second = resultMax;
    return kEvalCouple;
}

int EvaluateText(ListHeader* parameters, const char* text, double* first, double* second, int bitWidth) {
    // Outputs may be null; each one that is given is zeroed, so a failure leaves them at 0.
    if (first) *first = 0.0;
    if (second) *second = 0.0;
    if (!text || !*text) return kEvalSingle;
    EvalErrorText.clear();
    if (g_scope.parseDepth == 0 && g_scope.evalDepth == 0) g_scope = EvalScope();  // nothing is left over from an evaluation that threw

    double minimum = 0.0, maximum = 0.0;
    int status = kEvalError;
    // Out of memory (the arena's -3, or a binding's std::bad_alloc) fails this evaluation alone:
    // every caller handles a failure, and none has a handler of its own for the throw.
    try {
        // The arena lives inside the try, so its nodes are released on every exit.
        ExprArena arena;
        std::size_t position = 0;
        const ExprNode* tree = ParseExpression(parameters, arena, text, &position, kTokEnd, false, false);
        // The parser has already set EvalErrorText for this failure.
        if (!tree) return kEvalError;
        status = EvaluateNode(parameters, tree, &minimum, &maximum, bitWidth, true);
    } catch (int) {
        return Failure(kMsgNoMemory);
    } catch (const std::bad_alloc&) {
        return Failure(kMsgNoMemory);
    }
    if (status == kEvalError) return kEvalError;
    if (first) *first = minimum;
    if (status == kEvalCouple && second) *second = maximum;
    return status;
}

int EvaluateExpression(ListHeader* parameters, const char* text, double* first, double* second, int bitWidth) {
    // Bound arguments live in the scope's frames and nothing marks parameters while evaluating, so
    // there is nothing in the list to clear or remove: an evaluation costs what its text names,
    // whatever the length of the list.
    return EvaluateText(parameters, text, first, second, bitWidth);
}

void MarkParameters(ListHeader* parameters, int mark) {
    // Every parameter receives the same mark.
    for (Parameter* parameter : DItems<Parameter>(parameters)) parameter->recomputeMark = mark;
}

void RemoveTemporaryParameters(ListHeader* parameters) {
    if (!parameters) return;
    // next is read before DListRemove, which is handed FreeParameter, so the walk never reads a
    // removed node.
    for (DListNode* node = DFirst(parameters); node;) {
        DListNode* next = node->next;
        if (static_cast<Parameter*>(node->item)->tempArgValue != 0) DListRemove(parameters, node, FreeParameter);
        node = next;
    }
}
