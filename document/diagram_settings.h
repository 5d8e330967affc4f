#pragma once
// Each diagram's own settings block: stored in the design file under tag 0x0F and its extensions.
// Strings are bytes as stored; none and empty are the same here (both an empty string).
#include <cstdint>
#include <string>

#include "document/model/records.h"
#include "platform/font_colour.h"

constexpr int kHeaderFooterCount = 6;  // header left, centre, right, then footer left, centre, right
constexpr int kPropertyCount = 12;     // Title ... Revision, Document Number, then four more

enum DiagramProperty : int {
    kPropTitle = 0,
    kPropSubject = 1,
    kPropAuthor = 2,
    kPropCompany = 3,
    kPropDateText = 4,
    kPropVersion = 5,
    kPropRevision = 6,
    kPropDocNumber = 7,  // 8..11: the four further property strings
};

struct DiagramSettings {
    std::int32_t firstInt = 1;  // stored only
    double zoom = 1.0;  // counts value units: a choice of the shown unit leaves it
    // Two units (TimeUnit). The value unit is the one the diagram's values (parameter
    // expressions, relationship values) are read in, and the one its rules count (whole units of
    // checks, states, lanes): the design file's unit, which every build reads the values in.
    // The shown unit is the one times are shown and picked in (the ruler, labels, read-outs,
    // the whole-unit time fields of the dialogs): the corner's choice, which changes no value.
    std::int32_t valueUnit = kUnitNs;
    std::int32_t shownUnit = kUnitNs;
    double endOfDiagram = 0.0;           // femtoseconds
    std::int32_t nameColumnWidth = 0;    // hundredths of a millimetre
    char markedWaveform[kNameSize] = {};  // Snap to Clock reference row; empty = none
    std::int32_t snapEdges = 2;           // 0 falling, 1 rising, 2 both; not stored
    std::int32_t subscriptFirstChar = 0;
    std::int32_t subscriptPercent = 0;
    std::int32_t subscriptOffset = 0;
    std::int32_t undefinedHatch = 0;
    std::int32_t uncertaintyHatch = 0;
    std::int32_t marginTop = 0;  // millimetres
    std::int32_t marginBottom = 0;
    std::int32_t marginLeft = 0;
    std::int32_t marginRight = 0;
    std::int32_t printFontRatio = 100;  // percent
    std::string headerFooterText[kHeaderFooterCount];
    LogFont headerFooterFont[kHeaderFooterCount] = {};
    Colour headerFooterColour[kHeaderFooterCount] = {};
    std::string properties[kPropertyCount];
    std::int32_t day = 1;
    std::int32_t month = 0;  // 0..11
    std::int32_t year = 2006;
    std::int32_t fileInts[3] = {0, 0, 0};  // only ever set from a design file (the shown unit aside)
    std::int32_t breakStyle = 0;           // 0 Curved, 1 Wave, 2 Dotted
    std::int32_t gridWidth = 1;
    std::int32_t gridType = 0;
    Colour invalidColour = 0;
    Colour uncertaintyColour = 0;
    std::int32_t paramColumnWidths[4] = {80, 250, 90, 400};
};
