// The one table of action kinds: every family's kinds, found by do-code.
#include <algorithm>

#include "document/actions/action_kind.h"

const ActionKindTable& ActionKindTable::Standard() {
    // Built once, on the first call; families are added in this order, so a later family's kind
    // replaces an earlier one that has the same code.
    static const ActionKindTable table = [] {
        ActionKindTable t;
        for (auto family : {RowActionKinds, EdgeActionKinds, StateActionKinds, RelationshipActionKinds,
                            EventActionKinds, AnnotationAndDrawingActionKinds, DocumentActionKinds,
                            SettingActionKinds})
            t.Add(family());
        return t;
    }();
    return table;
}

void ActionKindTable::Add(std::span<const ActionKind> family) {
    for (const ActionKind& k : family) {
        // Codes of zero or below are skipped and never found.
        if (k.code <= 0) continue;
        // The insert point keeps m_byCode sorted for the binary search in Find; each entry points
        // into the family's span, so that storage must outlive the table.
        auto at = std::lower_bound(m_byCode.begin(), m_byCode.end(), k.code,
                                   [](const auto& entry, std::int32_t code) { return entry.first < code; });
        if (at != m_byCode.end() && at->first == k.code)
            at->second = &k;
        else
            m_byCode.insert(at, {k.code, &k});
    }
}

const ActionKind* ActionKindTable::Find(std::int32_t code) const {
    auto at = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                               [](const auto& entry, std::int32_t c) { return entry.first < c; });
    // For example, with codes 5 and 9 held, asking for 7 lands on 9, which does not match, so the
    // result is none.
    return at != m_byCode.end() && at->first == code ? at->second : nullptr;
}

std::vector<const ActionKind*> ActionKindTable::Kinds() const {
    std::vector<const ActionKind*> kinds;
    kinds.reserve(m_byCode.size());
    for (const auto& entry : m_byCode) kinds.push_back(entry.second);
    return kinds;
}

const ActionKind* FindActionKind(std::int32_t code) { return ActionKindTable::Standard().Find(code); }
