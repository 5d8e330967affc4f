// Which parameters a parameter names, the dependants of a change in an order in which they can
// be evaluated one by one, and the detection of parameters that depend on themselves.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/parameter_list.h"
#include "document/timing_doc.h"

const char* const kMsgCircularReference = "Circular reference between parameters";

namespace {

std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string FoldedStem(const char* name) {
    char* stem = CopyNameWithoutArgs(name ? name : "");
    std::string folded = Folded(stem ? stem : "");
    FreeHeapText(stem);
    return folded;
}

// The formal argument names of a user function's declaration ("f(x, y)"), folded.
std::set<std::string> FormalNames(const char* declaration) {
    std::set<std::string> formals;
    if (!declaration || !std::strchr(declaration, '(')) return formals;
    std::size_t position = 0;
    double unused = 0.0;
    NextToken(declaration, &position, &unused, false);
    if (NextToken(declaration, &position, &unused, false) != kTokOpenParen) return formals;
    for (;;) {
        const int token = NextToken(declaration, &position, &unused, false);
        if (token == kTokName) formals.insert(Folded(LastTokenText()));
        else if (token != kTokComma) break;
    }
    return formals;
}

// The folded name tokens of a parameter's expression, up to the end or a token error; a user
// function's formal arguments are left out.
std::set<std::string> NamesUsedBy(const Parameter* parameter) {
    std::set<std::string> names;
    if (!parameter || !parameter->expression) return names;
    const std::set<std::string> formals = FormalNames(parameter->name);
    std::size_t position = 0;
    for (;;) {
        double unused = 0.0;
        const int token = NextToken(parameter->expression, &position, &unused, false);
        if (token == kTokError || token == kTokEnd) break;
        if (token != kTokName) continue;
        std::string name = Folded(LastTokenText());
        if (!formals.count(name)) names.insert(std::move(name));
    }
    return names;
}

}  // namespace

bool ExpressionNamesParameter(const char* expression, const char* name) {
    if (!expression) return false;
    const std::string stem = FoldedStem(name);
    std::size_t position = 0;
    for (;;) {
        double unused = 0.0;
        const int token = NextToken(expression, &position, &unused, false);
        if (token == kTokError || token == kTokEnd) return false;
        if (token == kTokName && Folded(LastTokenText()) == stem) return true;
    }
}

bool IsParameterInCycle(const ListHeader* parameters, const Parameter* parameter) {
    std::vector<const Parameter*> pending{parameter};
    std::set<const Parameter*> seen;
    while (!pending.empty()) {
        const Parameter* current = pending.back();
        pending.pop_back();
        for (const std::string& name : NamesUsedBy(current)) {
            DListNode* node = FindParameterByName(name.c_str(), parameters);
            if (!node) continue;
            const auto* named = static_cast<const Parameter*>(node->item);
            if (named == parameter) return true;
            if (seen.insert(named).second) pending.push_back(named);
        }
    }
    return false;
}

void OrderParametersByDependency(ListHeader* dependants) {
    std::vector<Parameter*> entries;
    for (Parameter* p : DItems<Parameter>(dependants)) entries.push_back(p);
    const std::size_t n = entries.size();
    std::vector<std::set<std::string>> uses(n);
    std::vector<std::string> stems(n);
    for (std::size_t i = 0; i < n; ++i) {
        uses[i] = NamesUsedBy(entries[i]);
        stems[i] = FoldedStem(entries[i]->name);
    }
    // uses[i] holding stems[j] means entry j must be evaluated before entry i.
    std::vector<char> placed(n, 0);
    std::vector<Parameter*> order;
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (placed[i]) continue;
            bool ready = true;
            for (std::size_t j = 0; j < n && ready; ++j) {
                if (j != i && !placed[j] && uses[i].count(stems[j])) ready = false;
            }
            if (!ready) continue;
            placed[i] = 1;
            order.push_back(entries[i]);
            progress = true;
            break;  // restart from the front so the earliest ready entry goes next
        }
    }
    // What is left waits on a cycle: in the closure's own order after everything else. The members
    // of a cycle become not valid; the rest fail by naming them.
    for (std::size_t i = 0; i < n; ++i) {
        if (placed[i]) continue;
        order.push_back(entries[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (uses[i].count(stems[i]) || (!placed[i] && IsParameterInCycle(dependants, entries[i]))) {
            entries[i]->valueValid = 0;
        }
    }
    std::size_t k = 0;
    for (DListNode* node = DFirst(dependants); node; node = node->next) node->item = order[k++];
}

int EvaluateParameter(ListHeader* parameters, Parameter* parameter) {
    parameter->recomputeMark = 0;
    if (IsParameterInCycle(parameters, parameter)) {
        parameter->valueValid = 0;
        EvalErrorText = kMsgCircularReference;
        return kEvalError;
    }
    parameter->valueValid = 1;
    double minimum = 0.0, maximum = 0.0;
    const int status = EvaluateText(parameters, parameter->expression, &minimum, &maximum, -1);
    if (status == kEvalError) {
        parameter->valueValid = 0;  // the former values stay for the spreadsheet to show
        return status;
    }
    parameter->minimum = minimum;
    parameter->maximum = status == kEvalCouple ? maximum : 0.0;
    parameter->isCouple = status == kEvalCouple ? 1 : 0;
    return status;
}

void CTimingDoc::CollectDependentParameters(const char* /*name*/, ListHeader** list) {
    if (!list || !*list) return;
    for (DListNode* node = DFirst(*list); node; node = node->next) {  // reaches appended entries too
        const auto* entry = static_cast<const Parameter*>(node->item);
        for (Parameter* q : DItems<Parameter>(m_parameters)) {
            if (q == entry || !q->expression) continue;
            if (!ExpressionNamesParameter(q->expression, entry->name)) continue;
            if (FindParameterByName(q->name, *list)) continue;
            DListAppend(*list, q);
        }
    }
    OrderParametersByDependency(*list);
}

int CTimingDoc::ReevaluateParameters(ListHeader* dependants) {
    int failures = 0;
    for (Parameter* p : DItems<Parameter>(dependants)) {
        if (p->name && std::strchr(p->name, '(')) continue;  // user functions are evaluated when called
        if (EvaluateParameter(m_parameters, p) == kEvalError) ++failures;
    }
    return failures;
}
