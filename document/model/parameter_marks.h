#pragma once
// The marks the parameters sheet shows beside a parameter, read from its record: the design and
// parameters files and the TDML export take them from here, as the sheet does.
#include "document/model/records.h"

// Whether the sheet marks the parameter, with unit as the reason: "?" when its expression gives
// no value, "!" when the value it gives was refused (it would break a relationship), the value
// before staying in force.
inline bool ParameterIsMarked(const Parameter& p) { return p.unit && p.unit[0] && (!p.valueValid || p.violated); }
inline bool ParameterExpressionRefused(const Parameter& p) { return p.valueValid && p.violated && p.unit && p.unit[0]; }
