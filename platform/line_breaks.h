#pragma once
// Texts keep CR LF between lines; edit controls hold "\n" alone. Long lines broken for a window.
#include <cstddef>
#include <string>
#include <string_view>

// A stored text as an edit control shows it: every CR dropped.
std::string ToEditLines(std::string_view stored);
// An edit control's text as it is stored: CR LF before every line feed, stray CRs dropped.
std::string FromEditLines(std::string_view edited);
// The text with every line longer than width characters broken into lines of at most width:
// after the last "/" or space that leaves at least half the width, else at width; never inside a
// character of several bytes. Only line feeds are added.
std::string BreakLongLines(std::string_view text, std::size_t width);
