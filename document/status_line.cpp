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

std::optional<std::string> StatusLine::Notice(const std::string& text) {
    m_notice = true;
    return Show(text);
}

std::optional<std::string> StatusLine::EndNotice(const std::string& text) {
    if (!m_notice || text != m_shown) return std::nullopt;
    m_notice = false;
    return Show(m_hint);
}
