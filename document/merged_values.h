#pragma once
// The values of a merged design file (its parameters' expressions, its relationships' values) are
// read in that file's unit. Before they join a diagram that reads its values in another unit,
// each plain number and range is written in the diagram's unit, so that as a time it keeps its
// time. Any other text (a formula) is kept as it stands and named, for the merge to say so; so
// is each parameter written so that no merged relationship reads, directly or through another
// name, which may be a count as well as a time. A plain parameter name is kept silently: its
// parameter is written or named itself. Definitions: merged_values.cpp.
#include <string>
#include <vector>

struct DesignLists;
struct ListHeader;

struct MergedValues {
    std::vector<std::string> written;  // the parameters written for the new unit, by name
    std::vector<std::string> unsure;   // of those, what nothing shows to be times: "parameter 'N' = 3 -> 0.003"
    std::vector<std::string> kept;     // kept as written: "parameter 'lat' = CL*tCK", "relationship 'k' = tA*2"
};

// Writes the loaded lists' values read in fromUnit for toUnit (TimeUnit codes); the values the
// written parameters hold are the caller's to work out again. own: the
// diagram's parameters; a loaded parameter of a name it holds does not join, and is neither
// written nor named. Names come in list order, parameters first.
MergedValues WriteMergedValuesForUnit(DesignLists& loaded, const ListHeader* own, int fromUnit, int toUnit);

// text when it is a plain number or a range ("5", "-500,500", "2.5e3"), with each number
// multiplied by 10^digits, written digit by digit so that nothing is rounded; false for any other
// text.
bool ShiftPlainValue(const std::string& text, int digits, std::string* shifted);
