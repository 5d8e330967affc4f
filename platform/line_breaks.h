#pragma once
// Texts keep CR LF between lines; edit controls hold "\n" alone.
#include <string>
#include <string_view>

// A stored text as an edit control shows it: every CR dropped.
std::string ToEditLines(std::string_view stored);
// An edit control's text as it is stored: CR LF before every line feed, stray CRs dropped.
std::string FromEditLines(std::string_view edited);
