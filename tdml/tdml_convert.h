#pragma once
// Second pass of a TDML import: the parse records turned into the diagram's records.
#include "tdml/tdml_parse.h"

namespace inout {

// Appends the converted records to the bound lists; false when a signal cannot be made (the
// failure then says where). Out of memory throws the integer -3.
bool ConvertTdml(tdml::TdmlDocument& doc, tdml::ParseFailure& failure, double* endTime);

}  // namespace inout
