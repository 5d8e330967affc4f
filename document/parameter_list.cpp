// The document's parameter list: delete, rename, expression change, copies, unique names,
// sorting, the relationships that use a parameter, and a relationship's value.
#include "document/parameter_list.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/model/list_changes.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "document/number_template.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

// Adapts FreeParameter to a per-item free callback, passing the item through and returning
// FreeParameter's result unchanged.
std::int32_t FreeParameterItem(void* item) { return FreeParameter(item); }

// Takes the caller's pointer so it can set it to null afterwards. A second call, or a call on a
// list that was never created, then does nothing. The catch blocks in ParameterEdit::Commit rely
// on this when either of their two lists may still be null.
void FreeParameterList(ListHeader** list) {
    if (!list || !*list) return;
    DListDestroy(*list, kDestroyForward, FreeParameter);
    *list = nullptr;
}

// Makes a deep copy: every text gets its own heap copy, so the copy outlives the original.
// ParameterEdit::RecordOf builds the same fields from an image, and the two must stay
// field-for-field alike.
Parameter* CopyParameter(const Parameter* parameter) {
    Parameter* copy = NewParameter();
    copy->name = CopyHeapText(parameter->name);
    copy->expression = CopyHeapText(parameter->expression);
    copy->description = CopyHeapText(parameter->description);
    copy->unit = CopyHeapText(parameter->unit);
    copy->valueValid = parameter->valueValid;
    copy->isCouple = parameter->isCouple;
    copy->violated = parameter->violated;
    copy->minimum = parameter->minimum;
    copy->maximum = parameter->maximum;
    return copy;
}

// Takes ownership of parameter even when the append fails: it frees the record before throwing -3.
// A caller that catches then only has to free its own list, never the record it passed in.
void AppendParameter(ListHeader* list, Parameter* parameter) {
    if (DListAppend(list, parameter)) return;
    FreeParameter(parameter);
    throw -3;
}

// A null list gives null, not an empty list. Either the whole copy is returned or the partial copy
// is freed and the exception passes on.
ListHeader* CopyParameterList(const ListHeader* list) {
    if (!list) return nullptr;
    ListHeader* copy = ListCreate();
    if (!copy) throw -3;
    try {
        for (const Parameter* p : DItems<Parameter>(list)) AppendParameter(copy, CopyParameter(p));
    } catch (int) {
        FreeParameterList(&copy);
        throw;
    }
    return copy;
}

// Matches by exact name (a plain string key, not a folded one) and copies everything but the name.
// If changed holds a name twice, emplace keeps the first entry. Each entry is erased once used, so
// only the first same-named parameter in list takes it. Once every entry is used, the walk stops
// early. Names that are absent from list are ignored.
void AssignChangedParameters(ListHeader* list, const ListHeader* changed) {
    std::unordered_map<std::string, const Parameter*> byName;
    for (const Parameter* c : DItems<Parameter>(changed))
        if (c->name) byName.emplace(c->name, c);
    for (Parameter* p : DItems<Parameter>(list)) {
        if (byName.empty()) break;
        auto found = p->name ? byName.find(p->name) : byName.end();
        if (found == byName.end()) continue;
        const Parameter* c = found->second;
        // As copied: an empty text stays empty, not none.
        auto take = [](char** slot, const char* text) {
            char* copy = CopyHeapText(text);
            FreeHeapText(*slot);
            *slot = copy;
        };
        take(&p->expression, c->expression);
        take(&p->description, c->description);
        take(&p->unit, c->unit);
        p->valueValid = c->valueValid;
        p->isCouple = c->isCouple;
        p->violated = c->violated;
        p->minimum = c->minimum;
        p->maximum = c->maximum;
        byName.erase(found);
    }
}

// Returns the node whose name CompareParameterNames orders first. Because the test is a strict
// less-than, the earliest of equal names wins. If DFirst gives null, the loop does not run and
// null is returned.
DListNode* FindLowestParameterName(const ListHeader* list) {
    DListNode* lowest = DFirst(list);
    for (DListNode* node = lowest; node; node = node->next) {
        const auto* p = static_cast<const Parameter*>(node->item);
        if (CompareParameterNames(p->name, static_cast<const Parameter*>(lowest->item)->name) < 0) lowest = node;
    }
    return lowest;
}

// Consumes the list: each relationship's value text becomes name, then only the list's nodes are
// destroyed. The relationships are not freed, since the document still owns them. A null list, as
// FindRelationshipsUsingParameter returns when none match, does nothing.
void SetRelationshipsParameter(ListHeader* relationships, const char* name) {
    if (!relationships) return;
    for (Relationship* r : SItems<Relationship>(relationships)) SetHeapText(&r->valueExpr, name);
    ListDestroy(relationships, nullptr);
}

namespace {

// Throws -3 rather than returning null, so every caller below always hands back a list, empty when
// the name is not found.
ListHeader* NewDependantList() {
    ListHeader* list = ListCreate();
    if (!list) throw -3;
    return list;
}

// Unlinks only the first node holding this exact pointer, and does not free the item.
void DropFromList(ListHeader* list, const Parameter* parameter) {
    for (DListNode* node = DFirst(list); node; node = node->next) {
        if (node->item == parameter) {
            DListRemove(list, node, nullptr);
            return;
        }
    }
}

// Compares the whole value text with the name through NamesEqual; a longer expression that merely
// contains the name does not count. A null on either side is false.
bool UsesParameter(const Relationship* r, const char* name) {
    return r->valueExpr && name && NamesEqual(r->valueExpr, name);
}

}  // namespace

const ListHeader* DiagramParameters::List() const { return m_doc.m_parameters; }

// The returned list holds pointers to parameters still owned by the document list; the caller
// frees only the list. The parameter is dropped from the result before its node and record are
// freed, so the result never points at the freed record.
ListHeader* DiagramParameters::DeleteParameter(const char* name) {
    ListHeader* list = NewDependantList();
    DListNode* node = name ? FindParameterByName(name, m_doc.m_parameters) : nullptr;
    if (!node) return list;
    auto* parameter = static_cast<Parameter*>(node->item);
    DListAppend(list, parameter);
    CollectDependentParameters(name, &list);
    DropFromList(list, parameter);
    DListRemove(m_doc.m_parameters, node, FreeParameter);
    return list;
}

// The result starts with the renamed parameter, pushed to the front after the rename. Then come
// the dependants found under the old name, then those found under the new one. MarkListsChanged
// follows the rename. The value texts of relationships are not touched here.
ListHeader* DiagramParameters::RenameParameter(const char* oldName, const char* newName) {
    ListHeader* list = NewDependantList();
    DListNode* node = oldName ? FindParameterByName(oldName, m_doc.m_parameters) : nullptr;
    if (!node) return list;
    auto* parameter = static_cast<Parameter*>(node->item);
    DListAppend(list, parameter);
    CollectDependentParameters(oldName, &list);
    DropFromList(list, parameter);
    SetHeapText(&parameter->name, newName);
    MarkListsChanged();
    DListPushFront(list, parameter);
    CollectDependentParameters(newName, &list);
    return list;
}

// Only stores the new text; nothing is evaluated here. Unlike DeleteParameter, the parameter stays
// first in the returned list, ahead of its dependants.
ListHeader* DiagramParameters::SetParameterExpression(const char* name, const char* expression) {
    ListHeader* list = NewDependantList();
    DListNode* node = name ? FindParameterByName(name, m_doc.m_parameters) : nullptr;
    if (!node) return list;
    auto* parameter = static_cast<Parameter*>(node->item);
    SetHeapText(&parameter->expression, expression);
    DListAppend(list, parameter);
    CollectDependentParameters(name, &list);
    return list;
}

// Tries numbers 1 to 999 and keeps the first candidate that no parameter already has; the argument
// list is added only after that lookup. If all 999 are taken, the name stays as it was and
// MarkListsChanged is not called.
void DiagramParameters::MakeUniqueParameterName(Parameter* parameter) {
    if (!parameter || !parameter->name) return;
    // A user function keeps its argument list; only the name before it is numbered.
    const char* args = std::strchr(parameter->name, '(');
    // The stem is the text before '('. Trailing spaces are trimmed only in that case, so "f (a)"
    // is renamed with the stem "f" and the argument list "(a)".
    std::string stem(parameter->name, args ? static_cast<std::size_t>(args - parameter->name) : std::strlen(parameter->name));
    while (args && !stem.empty() && stem.back() == ' ') stem.pop_back();
    const std::string argumentList = args ? std::string(args) : std::string();

    std::string text = stem;
    int number = 0;
    SplitTrailingNumber(text, &number);
    // If the text, once its trailing number is split off, ends in '_', it is the base. Otherwise
    // '_' is added to the whole stem, so "delay" is numbered from "delay_".
    std::string pattern = (!text.empty() && text.back() == '_') ? text : stem + "_";
    EnsureNumberPlaceholder(pattern);
    for (int n = 1; n <= 999; ++n) {
        const std::string candidate = FormatNumberTemplate(pattern, n);
        if (FindParameterByName(candidate.c_str(), m_doc.m_parameters)) continue;
        SetHeapText(&parameter->name, (candidate + argumentList).c_str());
        MarkListsChanged();
        return;
    }
}

// The sort is stable, so equal names keep their order. A new list of the same records replaces the
// old one, and the old header and nodes are destroyed without freeing the records. Node pointers
// taken from the old list, such as FindParameterByName results, are invalid afterwards. If an
// append fails, the original list is untouched.
void DiagramParameters::SortParameters(ListHeader** list) {
    if (!list || !*list) return;
    std::vector<Parameter*> items;
    for (Parameter* p : DItems<Parameter>(*list)) items.push_back(p);
    std::stable_sort(items.begin(), items.end(), [](const Parameter* a, const Parameter* b) {
        return CompareParameterNames(a->name, b->name) < 0;
    });
    ListHeader* sorted = ListCreate();
    if (!sorted) throw -3;
    for (Parameter* p : items) {
        if (!DListAppend(sorted, p)) {
            DListDestroy(sorted, kDestroyForward, nullptr);
            throw -3;
        }
    }
    DListDestroy(*list, kDestroyForward, nullptr);
    *list = sorted;
}

// Relationships by what their value texts name, and the names that the edge values of buses
// and bit rows use. Kept from one parameter change to the next: it stands while the lists hold
// the same nodes and no edit ran since it was made (the history's edit count and generation
// tell), except a parameter edit's own record, which changes no relationship and no edge.
// Each part is made when first asked.
struct DiagramParameters::ParameterUseIndex {
    // What it was made from.
    const ListHeader* relationshipList = nullptr;
    const ListHeader* waveformList = nullptr;
    std::int32_t count = 0;
    // Together with count, catches a relationship replaced at either end of a list of the same
    // length. The generation and edit numbers catch changes in between.
    const SListNode* first = nullptr;
    const SListNode* last = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t edit = 0;

    // By the folded hash of the whole value text: an open-addressed table of hashes, each with
    // the chain of its relationships in list order.
    struct Slot {
        std::uint64_t hash;
        std::int32_t first, last;  // first < 0: empty
    };
    // Its size is always a power of two, which Home's mask depends on.
    std::vector<Slot> slots;
    // Only the relationships that have a value text, in list order. Slot and next indices point
    // into this vector, not into all.
    std::vector<Relationship*> relationships;
    std::vector<Relationship*> all;  // every item of the list, in order
    std::vector<std::int32_t> next;  // chain of equal hashes; -1 ends it
    bool made = false;

    // By each folded name the value text uses: list positions, ascending.
    std::unordered_map<std::string, std::vector<std::int32_t>> byName;
    // Folded names used by the edge values of buses and bit rows.
    std::set<std::string> busNames;
    bool namesMade = false;

    // Any mismatch with the document makes KeptParameterUses start the whole index again, both
    // parts included.
    bool Stands(const CTimingDoc& doc) const {
        return relationshipList == doc.m_relationships && waveformList == doc.m_waveforms &&
               count == ListCount(doc.m_relationships) && first == SFirst(doc.m_relationships) &&
               last == SLast(doc.m_relationships) && generation == ChangesOf(doc).Generation() &&
               edit == ChangesOf(doc).Edit();
    }
    // Clears both parts and records the document as it is now. Neither part is built until it is
    // first asked for.
    void Start(const CTimingDoc& doc) {
        *this = ParameterUseIndex();
        relationshipList = doc.m_relationships;
        waveformList = doc.m_waveforms;
        count = ListCount(doc.m_relationships);
        first = SFirst(doc.m_relationships);
        last = SLast(doc.m_relationships);
        generation = ChangesOf(doc).Generation();
        edit = ChangesOf(doc).Edit();
    }
    // Shared by Make and MakeNames, so whichever runs first fills all and the other reuses it. It
    // uses the count taken at Start.
    void ListAll(const ListHeader* list) {
        if (!all.empty() || count == 0) return;
        all.reserve(static_cast<size_t>(count));
        for (Relationship* r : SItems<Relationship>(list)) all.push_back(r);
    }

    // Folds high bits into low ones before masking, since the mask keeps only the low bits. With
    // 64 slots, only the hash's low six bits remain after the fold.
    size_t Home(std::uint64_t hash) const { return static_cast<size_t>(hash ^ (hash >> 29)) & (slots.size() - 1); }
    // Linear probing: returns the slot holding this hash, or the first empty slot when the hash is
    // absent. An empty slot's first of -1 then ends a lookup chain at once. The loop ends because
    // Make always leaves more than half the slots empty.
    Slot& SlotOf(std::uint64_t hash) {
        size_t i = Home(hash);
        while (slots[i].first >= 0 && slots[i].hash != hash) i = (i + 1) & (slots.size() - 1);
        return slots[i];
    }
    // The table is the smallest power of two of at least 16 that is not below twice the live count
    // plus two. For example, 20 relationships need at least 42, so 64 slots. Equal hashes share
    // one chain in list order, but equal hashes do not prove equal texts, which is why lookups
    // test UsesParameter again.
    void Make(const ListHeader* list) {
        ListAll(list);
        size_t n = 16;
        while (n < 2 * static_cast<size_t>(ListCount(list)) + 2) n <<= 1;
        slots.assign(n, Slot{0, -1, -1});
        // In passes, so that the reads of one pass do not wait on each other.
        // Reads a few places ahead are asked early.
        constexpr size_t kAhead = 8;
        relationships.reserve(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            if (i + kAhead < all.size()) __builtin_prefetch(&all[i + kAhead]->valueExpr);
            if (all[i]->valueExpr) relationships.push_back(all[i]);
        }
        std::vector<std::uint64_t> hashes(relationships.size());
        for (size_t i = 0; i < relationships.size(); ++i) {
            if (i + kAhead < relationships.size()) __builtin_prefetch(relationships[i + kAhead]->valueExpr);
            hashes[i] = FoldedNameHash(relationships[i]->valueExpr);
        }
        next.assign(relationships.size(), -1);
        for (size_t i = 0; i < relationships.size(); ++i) {
            auto k = static_cast<std::int32_t>(i);
            std::uint64_t h = hashes[i];
            Slot& s = SlotOf(h);
            if (s.first < 0) {
                s = Slot{h, k, k};
            } else {
                next[static_cast<size_t>(s.last)] = k;
                s.last = k;
            }
        }
        made = true;
    }
    // Positions index into all, and each name's positions are ascending because i only grows. A
    // text that uses a name twice records its position twice; FindRelationshipsNaming removes the
    // repeats.
    void MakeNames(const ListHeader* list, const ListHeader* waveforms) {
        ListAll(list);
        for (size_t i = 0; i < all.size(); ++i) {
            for (const std::string& name : FoldedNameTokens(all[i]->valueExpr)) {
                std::vector<std::int32_t>& positions = byName[name];
                positions.push_back(static_cast<std::int32_t>(i));
            }
        }
        // Only a bus's values (and so its bit rows' states) are worked out from its edges' values.
        for (void* item : SItems<void>(waveforms)) {
            if (!IsWaveformKind(KindOf(item))) continue;
            const auto* w = static_cast<Waveform*>(item);
            // Of the waveform rows, only buses and rows marked as bit rows contribute names.
            if (KindOf(item) != kKindBus && !w->bitRow) continue;
            for (const Edge* e : SItems<Edge>(w->edges))
                if (e->ValueExpr()) busNames.merge(FoldedNameTokens(e->ValueExpr()));
        }
        namesMade = true;
    }
};

// Created on first use. When the snapshot no longer matches the document, the index is reset empty
// and the caller builds the part it needs.
DiagramParameters::ParameterUseIndex& DiagramParameters::KeptParameterUses() {
    if (!m_parameterUses) m_parameterUses = std::make_shared<ParameterUseIndex>();
    if (!m_parameterUses->Stands(m_doc)) m_parameterUses->Start(m_doc);
    return *m_parameterUses;
}

// ParameterEdit::Commit reads the edit count before staging its record and calls this afterwards.
// An index that was current just before is moved to the new count, so that record does not make it
// stale. If it still does not stand, it is dropped. An index already stale before is left for the
// next use to rebuild.
void DiagramParameters::KeepParameterUsesThrough(std::uint64_t editBefore) {
    ParameterUseIndex* index = m_parameterUses.get();
    if (!index || index->edit != editBefore) return;
    index->edit = ChangesOf(m_doc).Edit();
    if (!index->Stands(m_doc)) m_parameterUses.reset();
}

// Returns false, with out empty, when any stem appears in a bus or bit-row edge value.
// ParameterEdit then reports a wider change. Otherwise out lists the relationships naming any stem
// once each, in list order. For example, positions 4 and 1 from one stem and 1 from another give 1
// then 4.
bool DiagramParameters::FindRelationshipsNaming(const std::set<std::string>& foldedStems, std::vector<void*>& out) {
    out.clear();
    ParameterUseIndex& index = KeptParameterUses();
    if (!index.namesMade) index.MakeNames(m_doc.m_relationships, m_doc.m_waveforms);
    for (const std::string& stem : foldedStems)
        if (index.busNames.count(stem)) return false;
    std::vector<std::int32_t> positions;
    for (const std::string& stem : foldedStems) {
        auto found = index.byName.find(stem);
        if (found != index.byName.end()) positions.insert(positions.end(), found->second.begin(), found->second.end());
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (std::int32_t p : positions) out.push_back(index.all[static_cast<size_t>(p)]);
    return true;
}

// Scopes may nest. The depth counts them, and the index is used only while it is above zero.
DiagramParameters::ParameterUseScope::ParameterUseScope(DiagramParameters& parameters) : m_parameters(parameters) {
    ++m_parameters.m_parameterUseDepth;
}

// Only the outermost scope's end clears m_networkTrusted.
DiagramParameters::ParameterUseScope::~ParameterUseScope() {
    if (--m_parameters.m_parameterUseDepth == 0) m_parameters.m_doc.m_networkTrusted = false;
}

// Returns null outside a scope, before the hash part is built, or when the snapshot or the live
// count no longer matches; the caller then walks the list itself. The pointer is valid until the
// index is started again or dropped.
const std::vector<Relationship*>* DiagramParameters::ScopedRelationships() const {
    const ParameterUseIndex* index = m_parameterUses.get();
    // A count that moved says the list changed after all: walk it then.
    if (m_parameterUseDepth == 0 || !index || !index->made || !index->Stands(m_doc) ||
        index->all.size() != static_cast<size_t>(ListCount(m_doc.m_relationships)))
        return nullptr;
    return &index->all;
}

// Returns null when nothing matches, otherwise a new list the caller owns whose relationships
// remain the document's. Inside a scope, the hash part is built before the null-name check. Both
// paths give list order.
ListHeader* DiagramParameters::FindRelationshipsUsingParameter(const char* name) {
    ListHeader* list = nullptr;
    if (m_parameterUseDepth > 0) {
        ParameterUseIndex& index = KeptParameterUses();
        if (!index.made) index.Make(m_doc.m_relationships);
        if (!name) return nullptr;
        for (std::int32_t k = index.SlotOf(FoldedNameHash(name)).first; k >= 0; k = index.next[static_cast<size_t>(k)]) {
            Relationship* r = index.relationships[static_cast<size_t>(k)];
            if (!UsesParameter(r, name)) continue;
            if (!list && !(list = ListCreate())) throw -3;
            ListAppend(list, r);
        }
        return list;
    }
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) {
        if (!UsesParameter(r, name)) continue;
        if (!list && !(list = ListCreate())) throw -3;
        ListAppend(list, r);
    }
    return list;
}

// Always walks the live list without the index, stopping at the first match.
bool DiagramParameters::IsParameterUsedByRelationship(const char* name) {
    for (const Relationship* r : SItems<Relationship>(m_doc.m_relationships)) {
        if (UsesParameter(r, name)) return true;
    }
    return false;
}

// edgeIndex counts from one here, while transitions count from zero, so edge 3 asks for transition
// 2.
bool DiagramParameters::IsEdgeUncertaintyFromDelay(const Waveform* waveform, const std::int32_t* edgeIndex) {
    if (!waveform || !edgeIndex) return false;
    return DelayGivingUncertainty(waveform->name, *edgeIndex - 1) != nullptr;
}

// Returns the first delay, in DelaysEndingAt order, whose value is a range; null when none is.
const Relationship* DiagramParameters::DelayGivingUncertainty(const char* row, std::int32_t transition) {
    for (const Relationship* r : DelaysOf(m_doc).DelaysEndingAt(row, transition))
        if (ValueIsRange(r->valueExpr)) return r;
    return nullptr;
}

// An empty string means allowed. When value is given, it is tested instead of r's current text, so
// a value about to be set is checked. replaced is skipped, so a delay being replaced does not
// refuse against itself. Only delays whose value is a range are refused.
std::string DiagramParameters::SecondBandRefusal(const Relationship* r, const Relationship* replaced,
                                                 const char* value) {
    if (!r || r->relKind != kRelDelay || !ValueIsRange(value ? value : r->valueExpr)) return {};
    for (const Relationship* other : DelaysOf(m_doc).DelaysEndingAt(r->endRow, r->endEdge)) {
        if (other != r && other != replaced && ValueIsRange(other->valueExpr))
            return StringPrintf("The uncertainty of this edge is already set by delay '%s'", other->name);
    }
    return {};
}

bool DiagramParameters::ValueIsRange(const char* value) {
    if (!value || !*value) return false;
    const double unit = TimeUnitFemtoseconds(m_doc.m_diagramSettings.valueUnit);
    double minimum = 0.0, maximum = 0.0;
    return EvaluateParameterValue(value, &minimum, &maximum) == kEvalCouple && (maximum - minimum) * unit > 0.1;
}

// A text that is exactly a parameter's name reads the stored bounds instead of evaluating again.
// The bounds are written even when that value is invalid, which then returns kEvalError.
int DiagramParameters::EvaluateParameterValue(const char* text, double* minimum, double* maximum) {
    DListNode* node = text ? FindParameterByName(text, m_doc.m_parameters) : nullptr;
    const auto* parameter = node ? static_cast<const Parameter*>(node->item) : nullptr;
    // A call such as f(2, 3) finds the function by its name; it must be evaluated, not read.
    if (parameter && !std::strchr(text, '(') && !(parameter->name && std::strchr(parameter->name, '('))) {
        *minimum = parameter->minimum;
        *maximum = parameter->maximum;
        if (!parameter->valueValid) {
            EvalErrorText = kMsgUnknownParameter;
            return kEvalError;
        }
        return parameter->isCouple ? kEvalCouple : kEvalSingle;
    }
    return EvaluateExpression(m_doc.m_parameters, text, minimum, maximum, -1);
}

// Accepts a name alone, or a name followed by a parenthesised, comma-separated list of one or more
// names, and then nothing more. So "f(a,b)" passes, while "f()" and "f(a,)" fail. Length is
// checked only after the shape passes, so an over-long malformed name gets the shape's code.
int CheckParameterName(const char* text) {
    if (!text) return 62126;
    std::size_t pos = 0;
    double value = 0.0;
    if (NextToken(text, &pos, &value, false) != kTokName) return 62126;
    int token = NextToken(text, &pos, &value, false);
    if (token == kTokOpenParen) {
        do {
            if (NextToken(text, &pos, &value, false) != kTokName) return 62126;
            token = NextToken(text, &pos, &value, false);
        } while (token == kTokComma);
        if (token != kTokCloseParen) return 62126;
        token = NextToken(text, &pos, &value, false);
    }
    if (token != kTokEnd) return 62126;
    if (std::strlen(text) > kMaxParameterNameLength) return 62128;
    return 0;
}
