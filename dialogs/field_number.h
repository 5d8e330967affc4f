#pragma once
// The number a dialog's numeric field holds once its checks passed: read from its first 15
// characters, 0 when there is none.
#include <cstdlib>
#include <string>

inline int FieldNumber(const std::string& text) { return std::atoi(text.substr(0, 15).c_str()); }
// The same for a field holding a time in display units, which far along a long row in ps is past
// the int range: 15 digits are 1e15 ps, a thousand seconds.
inline long long TimeFieldNumber(const std::string& text) { return std::atoll(text.substr(0, 15).c_str()); }
