#pragma once
// The picture options of Edit/Copy to Clipboard and File/Export/Bitmap. The settings hold the user's
// defaults in this layout; every diagram keeps its own copy.
#include <cstdint>
#include <string>

struct ClipboardOptions {
    // Names of the first and last row copied; empty (or naming no row) means the first / the last row.
    std::string fromWaveform;
    std::string toWaveform;
    std::int32_t monochrome = 0;
    // What the picture includes.
    std::int32_t whatAnnotation = 1;
    std::int32_t whatCustomRuler = 1;
    std::int32_t whatDelay = 1;  // delays, constraints, flags and samples
    std::int32_t whatEnd = 0;    // end-of-diagram marker
    std::int32_t whatName = 1;
    std::int32_t whatRef = 0;    // reference marker
    std::int32_t whatRuler = 1;
    std::int32_t whatSeparator = 1;
    // Time range in display units; an end of 0 stands for the end of the diagram.
    std::int32_t timeFrom = 0;
    std::int32_t timeTo = 0;
    // Picture size, and the unit shown for it: 0 mm, 1 mils, 2 pixels.
    std::int32_t sizeX = 170;
    std::int32_t sizeY = 100;
    std::int32_t sizeUnit = 1;
    // The size as last typed, in sizeUnit: whole millimetres cannot hold every number of pixels
    // or mils, so the picture takes these while they still give sizeX and sizeY. Not stored.
    std::int32_t typedSize[2] = {0, 0};

    bool operator==(const ClipboardOptions&) const = default;
};
