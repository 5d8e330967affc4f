#pragma once
// What the status bar's first pane shows: the hint the pointer or a command gave last, or a
// notice a command left about what it did. A notice stays until a new hint replaces it or its
// maker takes it back, which shows the hint it covered again.
#include <optional>
#include <string>

class StatusLine {
public:
    // Each answers the text the pane must show now, or nothing when that already shows.
    std::optional<std::string> Hint(const std::string& text);
    std::optional<std::string> Notice(const std::string& text);
    // Only while text is the notice showing.
    std::optional<std::string> EndNotice(const std::string& text);
    const std::string& Shown() const { return m_shown; }

private:
    std::optional<std::string> Show(const std::string& text);

    std::string m_hint = "Ready";
    std::string m_shown;
    bool m_notice = false;
};
