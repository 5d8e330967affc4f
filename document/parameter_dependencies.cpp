// Which parameters a parameter names, the dependants of a change in an order in which they can
// be evaluated one by one, and the detection of parameters that depend on themselves.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/expression_evaluator.h"
#include "document/model/list_changes.h"
#include "document/model/lookups.h"
#include "document/parameter_list.h"

const char* const kMsgCircularReference = "Circular reference between parameters";

namespace {

std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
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

// The names a parameter's value depends on: its expression's name tokens, without a user
// function's formal arguments. Only those the evaluator reads: a name it would never reach
// takes no part in the value (and a text of many megabytes is not read whole).
std::set<std::string> NamesUsedBy(const Parameter* parameter) {
    if (!parameter || !parameter->expression) return {};
    std::set<std::string> names = FoldedNameTokens(parameter->expression, kMaxExpressionTokens);
    for (const std::string& formal : FormalNames(parameter->name)) names.erase(formal);
    return names;
}

}  // namespace

std::set<std::string> FoldedNameTokens(const char* expression, std::size_t maxTokens) {
    std::set<std::string> names;
    if (!expression) return names;
    std::size_t position = 0;
    for (std::size_t tokens = 0; tokens < maxTokens; ++tokens) {
        double unused = 0.0;
        const int token = NextToken(expression, &position, &unused, false);
        if (token == kTokError || token == kTokEnd) break;
        if (token == kTokName) names.insert(Folded(LastTokenText()));
    }
    return names;
}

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

std::set<std::string> FoldedParameterStems(const ListHeader* parameters) {
    std::set<std::string> stems;
    for (const Parameter* p : DItems<Parameter>(parameters)) stems.insert(FoldedStem(p->name));
    return stems;
}

bool ExpressionNamesAnyOf(const char* expression, const std::set<std::string>& foldedStems) {
    if (!expression || foldedStems.empty()) return false;
    std::size_t position = 0;
    for (;;) {
        double unused = 0.0;
        const int token = NextToken(expression, &position, &unused, false);
        if (token == kTokError || token == kTokEnd) return false;
        if (token == kTokName && foldedStems.count(Folded(LastTokenText()))) return true;
    }
}

namespace {
// The cycles of the last parameter list asked about, with the names and expressions they were
// found from: evaluating every parameter one by one checks the list once, not once per call.
// Only values are compared, never dereferenced, so a list freed since does no harm.
struct CycleCache {
    const ListHeader* list = nullptr;
    std::vector<const Parameter*> parameters;
    std::vector<std::string> texts;  // name and expression of each, in turn
    std::set<const Parameter*> cyclic;
};

bool CacheMatches(const CycleCache& c, const ListHeader* parameters) {
    if (c.list != parameters || c.parameters.size() != static_cast<std::size_t>(ListCount(parameters))) return false;
    std::size_t i = 0;
    for (const Parameter* p : DItems<Parameter>(parameters)) {
        if (c.parameters[i] != p || c.texts[2 * i] != (p->name ? p->name : "") ||
            c.texts[2 * i + 1] != (p->expression ? p->expression : ""))
            return false;
        ++i;
    }
    return true;
}

const std::set<const Parameter*>& CachedCyclicParameters(const ListHeader* parameters) {
    thread_local CycleCache cache;
    if (!CacheMatches(cache, parameters)) {
        cache.list = parameters;
        cache.parameters.clear();
        cache.texts.clear();
        for (const Parameter* p : DItems<Parameter>(parameters)) {
            cache.parameters.push_back(p);
            cache.texts.emplace_back(p->name ? p->name : "");
            cache.texts.emplace_back(p->expression ? p->expression : "");
        }
        cache.cyclic = FindCyclicParameters(parameters);
    }
    return cache.cyclic;
}
}  // namespace

namespace {
// Whether the parameter reaches itself through what it names, found by walking only what it
// reaches, as lookups find names (the first parameter of each): most parameters name a few
// others, and then the answer costs those, not the list. None when the walk grows long.
std::optional<bool> ReachesItself(const ListHeader* parameters, const Parameter* start) {
    constexpr std::size_t kMaxWalk = 64;
    std::vector<const Parameter*> pending{start};
    std::vector<const Parameter*> seen;
    while (!pending.empty()) {
        const Parameter* p = pending.back();
        pending.pop_back();
        for (const std::string& name : NamesUsedBy(p)) {
            DListNode* node = FindParameterByName(name.c_str(), parameters);
            if (!node) continue;
            const auto* q = static_cast<const Parameter*>(node->item);
            if (q == start) return true;
            if (std::find(seen.begin(), seen.end(), q) != seen.end()) continue;
            if (seen.size() == kMaxWalk) return std::nullopt;
            seen.push_back(q);
            pending.push_back(q);
        }
    }
    return false;
}
}  // namespace

bool IsParameterInCycle(const ListHeader* parameters, const Parameter* parameter) {
    if (const std::optional<bool> known = ReachesItself(parameters, parameter)) return *known;
    return CachedCyclicParameters(parameters).count(parameter) != 0;
}

std::set<const Parameter*> FindCyclicParameters(const ListHeader* parameters) {
    // The graph: i -> j when parameter i names parameter j (the first of that name, as lookups find).
    std::vector<const Parameter*> nodes;
    std::unordered_map<std::string, std::size_t> byStem;
    for (const Parameter* p : DItems<Parameter>(parameters)) {
        byStem.emplace(FoldedStem(p->name), nodes.size());
        nodes.push_back(p);
    }
    const std::size_t n = nodes.size();
    std::vector<std::vector<std::size_t>> edges(n);
    std::set<const Parameter*> cyclic;
    for (std::size_t i = 0; i < n; ++i) {
        for (const std::string& name : NamesUsedBy(nodes[i])) {
            auto found = byStem.find(name);
            if (found == byStem.end()) continue;
            if (found->second == i) cyclic.insert(nodes[i]);
            edges[i].push_back(found->second);
        }
    }
    // Strongly connected components (Tarjan, without recursion: chains may be long); every
    // component of more than one parameter is a cycle.
    constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
    std::vector<std::size_t> index(n, kUnvisited), low(n, 0);
    std::vector<char> onStack(n, 0);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> calls;  // node, next edge to follow
    std::size_t counter = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (index[root] != kUnvisited) continue;
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        calls.emplace_back(root, 0);
        while (!calls.empty()) {
            const std::size_t v = calls.back().first;
            const std::size_t k = calls.back().second;
            if (k < edges[v].size()) {
                ++calls.back().second;
                const std::size_t w = edges[v][k];
                if (index[w] == kUnvisited) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    calls.emplace_back(w, 0);
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            if (low[v] == index[v]) {
                std::vector<std::size_t> component;
                std::size_t w = 0;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    component.push_back(w);
                } while (w != v);
                if (component.size() > 1) {
                    for (std::size_t c : component) cyclic.insert(nodes[c]);
                }
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[v]);
        }
    }
    return cyclic;
}

void OrderParametersByDependency(ListHeader* dependants) {
    std::vector<Parameter*> entries;
    for (Parameter* p : DItems<Parameter>(dependants)) entries.push_back(p);
    const std::size_t n = entries.size();
    std::map<std::string, std::vector<std::size_t>> byStem;
    for (std::size_t i = 0; i < n; ++i) byStem[FoldedStem(entries[i]->name)].push_back(i);

    // Entry i waits for every other entry it names; the earliest ready entry goes next.
    std::vector<std::vector<std::size_t>> waiting(n);
    std::vector<std::size_t> pending(n, 0);
    std::vector<char> selfReference(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (const std::string& name : NamesUsedBy(entries[i])) {
            auto found = byStem.find(name);
            if (found == byStem.end()) continue;
            for (std::size_t j : found->second) {
                if (j == i) {
                    selfReference[i] = 1;
                    continue;
                }
                waiting[j].push_back(i);
                ++pending[i];
            }
        }
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<std::size_t>> ready;
    for (std::size_t i = 0; i < n; ++i) {
        if (pending[i] == 0) ready.push(i);
    }
    std::vector<char> placed(n, 0);
    std::vector<Parameter*> order;
    while (!ready.empty()) {
        const std::size_t i = ready.top();
        ready.pop();
        placed[i] = 1;
        order.push_back(entries[i]);
        for (std::size_t k : waiting[i]) {
            if (--pending[k] == 0) ready.push(k);
        }
    }
    // What is left waits on a cycle: it goes last, in the closure's own order. The members of a
    // cycle become not valid; the rest fail by naming them.
    for (std::size_t i = 0; i < n; ++i) {
        if (!placed[i]) order.push_back(entries[i]);
    }
    bool leftover = false;
    for (std::size_t i = 0; i < n; ++i) leftover = leftover || !placed[i];
    const std::set<const Parameter*> cyclic = leftover ? FindCyclicParameters(dependants) : std::set<const Parameter*>();
    for (std::size_t i = 0; i < n; ++i) {
        if (selfReference[i] || cyclic.count(entries[i])) entries[i]->valueValid = 0;
    }
    // Lookups indexed by the lists' stamp are made again only when the order changed.
    if (order == entries) return;
    std::size_t k = 0;
    for (DListNode* node = DFirst(dependants); node; node = node->next) node->item = order[k++];
    MarkListsChanged();
}

namespace {

// EvaluateParameter once the caller knows the parameter is on no cycle.
int EvaluateAcyclicParameter(ListHeader* parameters, Parameter* parameter) {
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

int FailAsCircular(Parameter* parameter) {
    parameter->valueValid = 0;
    EvalErrorText = kMsgCircularReference;
    return kEvalError;
}

}  // namespace

int EvaluateParameter(ListHeader* parameters, Parameter* parameter) {
    parameter->recomputeMark = 0;
    if (IsParameterInCycle(parameters, parameter)) return FailAsCircular(parameter);
    return EvaluateAcyclicParameter(parameters, parameter);
}

void DiagramParameters::CollectDependentParameters(const char* /*name*/, ListHeader** list) {
    if (!list || !*list) return;
    // Every expression folded, one after another, each ended by a zero: an expression names a
    // stem only where the stem stands in its text, so each entry's stem is looked for in the
    // whole text at once, and only the expressions it stands in are read for their names.
    std::string folded;
    std::vector<std::size_t> starts;
    std::vector<std::pair<Parameter*, std::optional<std::set<std::string>>>> named;
    const auto count = static_cast<std::size_t>(ListCount(ContentOf(m_doc).m_parameters));
    starts.reserve(count);
    named.reserve(count);
    folded.reserve(16 * count);
    for (Parameter* q : DItems<Parameter>(ContentOf(m_doc).m_parameters)) {
        if (!q->expression) continue;
        starts.push_back(folded.size());
        named.emplace_back(q, std::nullopt);
        for (const char* c = q->expression; *c; ++c) folded.push_back(*c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c);
        folded.push_back('\0');
    }
    // The stems already in the list: a name lookup in the growing list would index it again on
    // every append.
    std::unordered_set<std::string> listed;
    for (const Parameter* entry : DItems<Parameter>(*list)) listed.insert(FoldedStem(entry->name));
    // Many entries at once (a file imported): every expression is read for its names once, rather
    // than the whole text searched again for each entry.
    constexpr std::int32_t kSearchedOneByOne = 32;
    std::unordered_map<std::string, std::vector<std::size_t>> namingIt;  // by stem: the expressions naming it
    const bool indexed = ListCount(*list) > kSearchedOneByOne;
    if (indexed) {
        for (std::size_t k = 0; k < named.size(); ++k) {
            auto& [q, names] = named[k];
            names = FoldedNameTokens(q->expression);
            for (const std::string& name : *names) namingIt[name].push_back(k);
        }
    }
    std::vector<std::size_t> holding;
    for (DListNode* node = DFirst(*list); node; node = node->next) {  // reaches appended entries too
        const auto* entry = static_cast<const Parameter*>(node->item);
        const std::string stem = FoldedStem(entry->name);
        holding.clear();
        if (stem.empty()) {
            for (std::size_t k = 0; k < named.size(); ++k) holding.push_back(k);
        } else if (indexed) {
            if (auto found = namingIt.find(stem); found != namingIt.end()) holding = found->second;
        } else {
            // The C library's search skips ahead where the stem's first letter begins most texts.
            const auto find = [&](std::size_t from) -> std::size_t {
                const void* at = memmem(folded.data() + from, folded.size() - from, stem.data(), stem.size());
                return at ? static_cast<std::size_t>(static_cast<const char*>(at) - folded.data()) : std::string::npos;
            };
            for (std::size_t at = find(0); at != std::string::npos;) {
                const std::size_t k = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
                holding.push_back(k);
                at = k + 1 < starts.size() ? find(starts[k + 1]) : std::string::npos;
            }
        }
        for (std::size_t k : holding) {
            auto& [q, names] = named[k];
            if (q == entry) continue;
            if (!names) names = FoldedNameTokens(q->expression);
            if (!names->count(stem)) continue;
            if (!listed.insert(FoldedStem(q->name)).second) continue;
            if (!DListAppend(*list, q)) throw -3;
        }
    }
    OrderParametersByDependency(*list);
}

std::set<const Parameter*> FindCyclicAmong(const ListHeader* parameters, const ListHeader* entries) {
    // A few entries are asked about one by one (each walks what it reaches); many at once.
    constexpr std::int32_t kAskedOneByOne = 32;
    if (ListCount(entries) > kAskedOneByOne) return FindCyclicParameters(parameters);
    std::set<const Parameter*> cyclic;
    for (const Parameter* p : DItems<Parameter>(entries))
        if (IsParameterInCycle(parameters, p)) cyclic.insert(p);
    return cyclic;
}

int DiagramParameters::ReevaluateParameters(ListHeader* dependants) {
    const std::set<const Parameter*> cyclic = FindCyclicAmong(ContentOf(m_doc).m_parameters, dependants);
    int failures = 0;
    for (Parameter* p : DItems<Parameter>(dependants)) {
        if (p->name && std::strchr(p->name, '(')) continue;  // user functions are evaluated when called
        p->recomputeMark = 0;
        const int status = cyclic.count(p) ? FailAsCircular(p) : EvaluateAcyclicParameter(ContentOf(m_doc).m_parameters, p);
        if (status == kEvalError) ++failures;
    }
    return failures;
}
