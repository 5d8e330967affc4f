#pragma once
// What the Contact Bounce and Clock Cycles dialogs offer next in one diagram: the values they
// were last closed with, or those of a new diagram (in the display unit it starts with).
#include <cstdint>

class CTimingDoc;

struct DialogDefaults {
    // unit: femtoseconds per display unit of the new diagram.
    explicit DialogDefaults(double unit) : bounceTime(10 * unit), cyclesPeriod(4 * unit) {}

    // Contact Bounce.
    std::int32_t bouncePeaks = 3;
    double bounceTime = 0.0;  // femtoseconds
    double bounceEndJitter = 0.0;
    double bounceStartJitter = 0.0;
    // Clock Cycles.
    std::int32_t cyclesPeriods = 1;
    double cyclesPeriod = 0.0;  // femtoseconds
    std::int32_t cyclesDuty = 50;  // percent
    double cyclesRisingJitter = 0.0;
    double cyclesFallingJitter = 0.0;
};

// The dialog defaults of doc.
DialogDefaults& DialogDefaultsOf(CTimingDoc& doc);
const DialogDefaults& DialogDefaultsOf(const CTimingDoc& doc);
