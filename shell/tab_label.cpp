#include "shell/tab_label.h"

#include <vector>

std::string TabLabel(const std::string& title) {
    // Where each character starts: a byte that does not continue the one before it.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < title.size(); ++i)
        if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= kTabLabelMost) return title;
    const std::size_t tail = (kTabLabelMost - 1) / 3;  // enough for ".vld" and a number before it
    const std::size_t head = kTabLabelMost - 1 - tail;
    return title.substr(0, starts[head]) + "\xE2\x80\xA6" + title.substr(starts[starts.size() - tail]);
}
