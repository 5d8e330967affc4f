// The expression parser: reads tokens and inserts each node next to the current one. Operators
// of equal precedence bind to the right (a - b - c is a - (b - c)), as stored expressions have
// always been read.
#include <cstring>
#include <string>

#include "document/expression_evaluator.h"
#include "document/expression_tree.h"
#include "document/model/lookups.h"

namespace {

struct ParseState {
    ExprNode* root = nullptr;
    ExprNode* current = nullptr;
    ExprNode* lastOperator = nullptr;
    ExprNode* head = nullptr;  // argument lists: the call head
    ExprNode* tail = nullptr;  // and the last argument link
};

ExprNode* TopOf(ExprNode* node) {
    while (node && node->parent) node = node->parent;
    return node;
}

bool Fail(const char* message) {
    if (message) EvalErrorText = message;
    return false;
}

// An operand (number, parameter, call, group) goes right of the operator that waits for one.
// A group in the wrong place fails without a message, any other operand with a syntax error.
bool AttachOperand(ParseState& s, ExprNode* node, bool group) {
    if (!s.root) {
        s.root = s.current = node;
        return true;
    }
    if (!IsOperatorKind(s.current->kind) || s.current->right) return Fail(group ? nullptr : kMsgSyntaxError);
    s.current->right = node;
    node->parent = s.current;
    node->depth = s.current->depth + 1;
    return true;
}

void ReplaceChild(ExprNode* parent, ExprNode* oldChild, ExprNode* newChild) {
    if (!parent) return;
    if (parent->left == oldChild) parent->left = newChild;
    else if (parent->right == oldChild) parent->right = newChild;
}

void AttachOperator(ParseState& s, ExprNode* node) {
    s.lastOperator = node;
    if (!s.root) {  // an operator written first has an empty left operand
        s.root = s.current = node;
        return;
    }
    if (!IsOperatorKind(s.current->kind)) {
        ExprNode* operand = s.current;
        node->parent = operand->parent;
        ReplaceChild(operand->parent, operand, node);
        node->left = operand;
        operand->parent = node;
        node->depth = operand->depth;
        s.current = node;
        return;
    }
    ExprNode* a = s.current;
    while (a && (a->closedGroup || OperatorPrecedence(a->kind) > OperatorPrecedence(node->kind))) a = a->parent;
    if (a) {
        node->left = a->right;
        if (a->right) a->right->parent = node;
        a->right = node;
        node->parent = a;
        node->depth = a->depth + 1;
    } else {
        ExprNode* top = TopOf(s.current);
        node->left = top;
        top->parent = node;
    }
    s.current = node;
}

// "+", "-" and "not" where an operand is expected are signs: they take the next operand alone
// (2 * -3 is -6, -2 + 3 is 1). Closing the node as a group keeps a following operator from
// descending into it.
bool IsPrefixPosition(const ParseState& s) {
    return !s.root || (IsOperatorKind(s.current->kind) && !s.current->right);
}

void AttachPrefixOperator(ParseState& s, ExprNode* node) {
    node->closedGroup = 1;
    if (!s.root) {
        s.root = node;
    } else {
        s.current->right = node;
        node->parent = s.current;
        node->depth = s.current->depth + 1;
    }
    s.current = node;
    s.lastOperator = node;
}

// A couple-valued parameter or bound argument stands as a closed couple of two numbers.
ExprNode* MakeValueNode(ExprArena& arena, double minimum, double maximum, bool couple) {
    if (!couple) {
        ExprNode* leaf = arena.New(kTokName);
        leaf->value = minimum;
        return leaf;
    }
    ExprNode* node = arena.New(kNodeCouple);
    node->closedGroup = 1;
    node->left = arena.New(kTokNumber);
    node->left->value = minimum;
    node->left->parent = node;
    node->right = arena.New(kTokNumber);
    node->right->value = maximum;
    node->right->parent = node;
    return node;
}

struct DepthGuard {
    explicit DepthGuard(EvalScope& scope) : m_scope(scope) { ++m_scope.parseDepth; }
    ~DepthGuard() { --m_scope.parseDepth; }
    bool TooDeep() const { return m_scope.parseDepth > kMaxExprDepth; }
    EvalScope& m_scope;
};

// What every level of one parse reads: the text and the place in it, the parameters its names
// refer to, and the arena its nodes come from.
struct ParseInput {
    ListHeader* parameters;
    ExprArena& arena;
    const char* text;
    std::size_t* position;
    bool allowAt;
};

// Refused as soon as it shows: the rest of a long text is never read into a tree.
bool WithinLimits(const ParseState& s, const ExprArena& arena) {
    if (s.current && s.current->depth > kMaxEvalDepth) return Fail(kMsgNestedTooDeeply);
    if (arena.Size() > kMaxExprNodes) return Fail(kMsgTooLong);
    return true;
}

// A parenthesised group, or a bracketed couple, read to its closing token and taken as one operand.
bool ParseGroup(const ParseInput& in, ParseState& s, bool bracket) {
    ExprNode* group = ParseExpression(in.parameters, in.arena, in.text, in.position,
                                      bracket ? kTokCloseBracket : kTokCloseParen, false, in.allowAt);
    if (!group) return false;
    if (bracket && group->kind != kNodeCouple) return false;
    group->closedGroup = 1;
    return AttachOperand(s, group, true);
}

// The argument read so far hangs from a new link at the end of the call's argument list.
void AppendArgument(ParseState& s, ExprArena& arena) {
    ExprNode* top = TopOf(s.root);
    ExprNode* link = arena.New(kNodeArgument);
    link->left = top;
    top->parent = link;
    s.tail->right = link;
    link->parent = s.tail;
    s.tail = link;
}

// A comma ends an argument of a call, or the minimum of a couple.
bool ParseComma(ParseState& s, ExprArena& arena, bool argumentList) {
    if (!s.root) {
        if (argumentList) return Fail(kMsgSyntaxError);
        s.root = s.current = arena.New(kTokNumber);  // [, 5] has the minimum 0
    }
    ExprNode* top = TopOf(s.root);
    if (s.lastOperator && !s.lastOperator->right) return Fail(kMsgSyntaxError);
    if (!argumentList) {
        ExprNode* couple = arena.New(kNodeCouple);
        couple->left = top;
        top->parent = couple;
        s.root = s.current = s.lastOperator = couple;
    } else {
        AppendArgument(s, arena);
        s.root = s.current = s.lastOperator = nullptr;
    }
    return true;
}

// A name: a built-in function or a parameter with an argument list, called; a bound argument or
// a parameter, standing for its value.
bool ParseName(const ParseInput& in, ParseState& s) {
    const std::string name = LastTokenText();
    const int code = BuiltinFunctionCode(name.c_str());
    Parameter* parameter = nullptr;
    const BoundArgument* bound = nullptr;
    if (code == kNodeUserCall) {
        if (in.allowAt && std::strchr(name.c_str(), '@')) bound = FindBoundArgument(name.c_str());
        if (!bound) {
            DListNode* found = FindParameterByName(name.c_str(), in.parameters);
            if (!found) return Fail(kMsgUnknownParameter);
            parameter = static_cast<Parameter*>(found->item);
        }
    }
    const bool call = code != kNodeUserCall || (parameter && parameter->name && std::strchr(parameter->name, '('));
    if (call) {
        double unused = 0.0;
        if (NextToken(in.text, in.position, &unused, false) != kTokOpenParen) return Fail(kMsgArgumentListNeeded);
        ExprNode* head = ParseExpression(in.parameters, in.arena, in.text, in.position, kTokCloseParen, true, in.allowAt);
        if (!head) return false;
        head->kind = code;
        if (code == kNodeUserCall) head->calledParameter = parameter;
        return AttachOperand(s, head, false);
    }
    ExprNode* node = nullptr;
    if (bound) {
        node = MakeValueNode(in.arena, bound->minimum, bound->maximum, bound->couple);
    } else {
        if (!parameter->valueValid) return Fail(kMsgUnknownParameter);
        node = MakeValueNode(in.arena, parameter->minimum, parameter->maximum, parameter->isCouple != 0);
    }
    return AttachOperand(s, node, false);
}

// A number takes its place as an operand; an operator, as a sign or between operands.
bool ParseNumberOrOperator(ParseState& s, ExprArena& arena, int token, double value) {
    ExprNode* node = arena.New(token);
    node->value = value;
    if (!IsOperatorKind(token)) return AttachOperand(s, node, false);
    if ((token == kTokMinus || token == kTokPlus || token == kTokNot) && IsPrefixPosition(s))
        AttachPrefixOperator(s, node);
    else
        AttachOperator(s, node);
    return true;
}

}  // namespace

ExprNode* ParseExpression(ListHeader* parameters, ExprArena& arena, const char* text, std::size_t* position,
                          int endToken, bool argumentList, bool allowAt) {
    DepthGuard guard(CurrentEvalScope());
    if (guard.TooDeep()) {
        Fail(kMsgNestedTooDeeply);
        return nullptr;
    }
    const ParseInput in{parameters, arena, text, position, allowAt};
    ParseState s;
    if (argumentList) s.head = s.tail = arena.New(kNodeUserCall);

    for (;;) {
        if (!WithinLimits(s, arena)) return nullptr;
        double value = 0.0;
        const int token = NextToken(text, position, &value, allowAt);
        if (token == kTokError) {
            Fail(kMsgSyntaxError);
            return nullptr;
        }
        if (token == endToken) break;
        if (token == kTokEnd) {
            Fail(endToken == kTokCloseBracket ? kMsgMissingBracket : kMsgMissingParen);
            return nullptr;
        }
        if (token == kTokCloseParen && endToken == kTokEnd) {
            Fail(kMsgUnattendedParen);
            return nullptr;
        }
        bool read = false;
        if (token == kTokOpenParen || token == kTokOpenBracket)
            read = ParseGroup(in, s, token == kTokOpenBracket);
        else if (token == kTokComma)
            read = ParseComma(s, arena, argumentList);
        else if (token == kTokName)
            read = ParseName(in, s);
        else
            read = ParseNumberOrOperator(s, arena, token, value);
        if (!read) return nullptr;
    }

    if (s.lastOperator && !s.lastOperator->right) {
        Fail(kMsgSyntaxError);
        return nullptr;
    }
    if (argumentList) {
        if (s.root) AppendArgument(s, arena);
        return s.head;
    }
    if (!s.root) return nullptr;
    return TopOf(s.root);
}
