#pragma once
// Relationship values and parameters are numbers read in the diagram's display unit. A switch of
// that unit writes each of them again for the new unit, so that it keeps standing for the same
// time: the unit changes how times read, never what a delay, a check or a band means, and a
// design file keeps the one unit its values are read in. Definitions: unit_values.cpp.
#include <cstdint>
#include <string>

class CTimingDoc;

// text with every plain decimal number (digits with at most one ".") multiplied by 10^digits,
// written out digit by digit, so nothing is rounded; the rest of the text as it stands.
std::string ShiftDecimalNumbers(const char* text, int digits);

// Writes every parameter's expression (user functions aside) and every relationship's value that
// names no parameter, read in unit from, for unit to (TimeUnit codes). Each text keeps its form
// where that keeps its value: a formula of other parameters as it stands, else with its numbers
// in the new unit; a text neither keeps becomes its value in the new unit. Texts that do not
// evaluate stay as they are. The parameters' values are evaluated again; the unit itself is the
// caller's to set.
void WriteValuesForUnit(CTimingDoc& doc, std::int32_t from, std::int32_t to);
