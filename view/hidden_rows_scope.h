#pragma once
// Hides, while it lives, the rows a picture or a print leaves out: custom rulers when they are off,
// waveform separators when they are off, and signals, clocks and buses outside the run from the
// first name through the last (names, case ignored; an empty first name starts the run at every
// row, an empty last name ends it after each row). Every row gets its own flag back at the end.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/model/list.h"

namespace view {

class HiddenRowsScope {
public:
    HiddenRowsScope(ListHeader* waveforms, const std::string& firstName, const std::string& lastName, bool rulers,
                    bool separators);
    ~HiddenRowsScope();
    HiddenRowsScope(const HiddenRowsScope&) = delete;
    HiddenRowsScope& operator=(const HiddenRowsScope&) = delete;
    // Whether it hid a row that was shown or showed one that was hidden.
    bool Changed() const { return m_changed; }

private:
    std::vector<std::pair<std::int32_t*, std::int32_t>> m_saved;
    bool m_changed = false;
};

}  // namespace view
