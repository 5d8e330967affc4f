#pragma once
// The label of a document's tab. The tab area does not shrink a label: a long file name would
// claim more room than the main window has (GTK then complains at every layout) and push the
// other tabs out of sight. A long title keeps its start and its end (the file's type) around an
// ellipsis; the window shows the whole title in the tab's tip.
#include <cstddef>
#include <string>

// Characters (not bytes) a label keeps at most, the ellipsis included.
constexpr std::size_t kTabLabelMost = 40;

// The title itself when it is short enough, else its first and last characters around "…". A
// character of several bytes is never split.
std::string TabLabel(const std::string& title);
