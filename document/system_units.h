#pragma once
// Lengths in hundredths of a millimetre to and from the unit of lengths shown in dialogs
// (mils when the "System Unit" setting is on, else millimetres).
#include <cstdint>

std::int32_t HimetricToSystemUnits(std::int32_t value);
std::int32_t SystemUnitsToHimetric(std::int32_t value);
