/*
 * Walks the row list once, saving each ruler's, separator's and waveform's hidden flag before
 * changing it; the destructor writes every saved value back, so the list and its items must
 * outlive the scope. A row that matches both names is the whole run on its own, because the run
 * opens and closes on the same row. After it closes, a later match of the first name opens it
 * again.
 */
#include "view/hidden_rows_scope.h"

#include "document/model/records.h"
#include "document/model/name_match.h"

namespace view {

HiddenRowsScope::HiddenRowsScope(ListHeader* waveforms, const std::string& firstName, const std::string& lastName,
                                 bool rulers, bool separators) {
    bool inside = false;
    for (SListNode* n = SFirst(waveforms); n; n = n->next) {
        const int kind = KindOf(n->item);
        std::int32_t* hidden = nullptr;
        bool hide = false;
        if (kind == kKindCustomRuler) {
            hidden = &static_cast<CustomRuler*>(n->item)->hidden;
            hide = !rulers;
        } else if (kind == kKindSeparator) {
            hidden = &static_cast<WaveformSeparator*>(n->item)->hidden;
            hide = !separators;
        } else if (IsWaveformKind(kind)) {
            auto* w = static_cast<Waveform*>(n->item);
            hidden = &w->hidden;
            if (!inside && (firstName.empty() || SameName(firstName.c_str(), w->name))) inside = true;
            hide = !inside;
            if (inside && (lastName.empty() || SameName(lastName.c_str(), w->name))) inside = false;
        } else {
            continue;
        }
        m_saved.emplace_back(hidden, *hidden);
        // Rulers and separators follow their switch; a row inside the run keeps its own flag.
        if (kind == kKindCustomRuler || kind == kKindSeparator) *hidden = hide ? 1 : 0;
        else if (hide) *hidden = 1;
        // Changed compares shown against hidden, so 1 and any other nonzero value count as the
        // same.
        m_changed = m_changed || (*hidden != 0) != (m_saved.back().second != 0);
    }
}

HiddenRowsScope::~HiddenRowsScope() {
    // Every saved flag is restored, whatever happened to the rows in between.
    for (auto& [flag, value] : m_saved) *flag = value;
}

}  // namespace view
