#pragma once
// Number texts that read back as what the program holds (beside FormatExact, whose loop they
// share): a field shows the number with the fewest decimals that give the held value again.
#include <functional>
#include <string>

// The text of value with the fewest decimals whose number readsBack accepts (a time in a unit,
// the period of a frequency, judged by what the program makes of it); when none does,
// FormatExact(value).
std::string FormatExact(double value, const std::function<bool(double)>& readsBack);
// A quantity held in femtoseconds shown in a unit of unit femtoseconds: the fewest decimals whose
// number times unit gives held again, as a field read back multiplies it.
std::string FormatExactIn(double held, double unit);
