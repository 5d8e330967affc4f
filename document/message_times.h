#pragma once
// Times as the program's messages give them: in the diagram's display unit, whatever their size,
// to a hundredth of it, with more decimals where two times one message gives would read the same
// or where a time would read as another, down to the femtosecond.
#include <cstdint>
#include <string>
#include <vector>

// A time (femtoseconds) with its unit's label: "13109.27 ns", "1002000 ps".
std::string ReadableTime(double femtoseconds, std::int32_t unit);
// Times given side by side (an edge and the one beside it, a room and what it needs), each as
// ReadableTime writes it, with the decimals it takes for times that differ to read differently,
// down to the femtosecond.
std::vector<std::string> ReadableTimes(const std::vector<double>& femtoseconds, std::int32_t unit);
