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

// Writes every time parameter's expression (user functions aside) and every relationship's value
// that names no parameter, read in unit from, for unit to (TimeUnit codes). A parameter is a time
// when a relationship's value reads it, directly or through other parameters, or when it reads a
// time; any other (a count, a bus value) stays as it is. Each text keeps its form where that keeps
// its value: a formula of other parameters as it stands, else with its numbers in the new unit,
// else it becomes its value in the new unit; a text none of these keeps, or that does not
// evaluate, stays as it is. A parameter whose value in force is not what its text reads (a check
// refused the text) keeps that value, in the new unit. The unit itself is the caller's to set.
void WriteValuesForUnit(CTimingDoc& doc, std::int32_t from, std::int32_t to);
