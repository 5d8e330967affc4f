#pragma once
// What the status bar's first pane shows: the hint the pointer or a command gave last, or a
// notice a command left about what it did. A notice stays until a command's hint replaces it or
// its maker takes it back, which shows the hint it covered again; the pointer's hover hints do
// not cover it for a while, so that a refusal stays readable while the mouse moves on.
#include <chrono>
#include <optional>
#include <string>

class StatusLine {
public:
    using Clock = std::chrono::steady_clock;
    // How long a notice stays over the hover hints that come after it.
    static constexpr std::chrono::seconds kNoticeHold{10};

    // Each answers the text the pane must show now, or nothing when that already shows.
    std::optional<std::string> Hint(const std::string& text);
    // The hint of what the pointer is over (now: when it came).
    std::optional<std::string> Hover(const std::string& text, Clock::time_point now);
    std::optional<std::string> Notice(const std::string& text, Clock::time_point now);
    // Only while text is the notice showing.
    std::optional<std::string> EndNotice(const std::string& text);
    const std::string& Shown() const { return m_shown; }

private:
    std::optional<std::string> Show(const std::string& text);

    std::string m_hint = "Ready";
    std::string m_shown;
    bool m_notice = false;
    Clock::time_point m_heldUntil{};
};
