#pragma once
// The number a dialog's numeric field holds once its checks passed: read from its first 15
// characters, 0 when there is none.
#include <cstdlib>
#include <string>

inline int FieldNumber(const std::string& text) { return std::atoi(text.substr(0, 15).c_str()); }
