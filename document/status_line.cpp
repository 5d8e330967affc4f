/*
 * Tracks the first status pane as a hint plus an optional notice; every call returns text to
 * display only when it differs from what already shows.
 */
#include "document/status_line.h"

std::optional<std::string> StatusLine::Show(const std::string& text) {
    if (text == m_shown) return std::nullopt;
    m_shown = text;
    return text;
}

std::optional<std::string> StatusLine::Hint(const std::string& text) {
    m_hint = text;
    m_notice = false;
    return Show(text);
}

std::optional<std::string> StatusLine::Hover(const std::string& text, Clock::time_point now) {
    // A hover inside kNoticeHold only replaces the hidden hint; after that it replaces the notice
    // like any hint.
    if (m_notice && now < m_heldUntil) {
        m_hint = text;  // shown once the notice ends
        return std::nullopt;
    }
    return Hint(text);
}

std::optional<std::string> StatusLine::Notice(const std::string& text, Clock::time_point now) {
    m_notice = true;
    m_heldUntil = now + kNoticeHold;
    return Show(text);
}

std::optional<std::string> StatusLine::EndNotice(const std::string& text) {
    // Only the notice still showing can be ended, so a stale end does nothing.
    if (!m_notice || text != m_shown) return std::nullopt;
    m_notice = false;
    return Show(m_hint);
}
