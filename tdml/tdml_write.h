/*
 * Declares the TDML writer's entry points, each returning a status code. The relation calls belong
 * between OutStartRelation, which opens the edge.relationships element, and OutEndRelation, which
 * closes it. OutAnnotation writes one annotation element per call.
 */
#pragma once
// The TDML writer behind the exported Fmt_Out functions.
#include <cstdint>

#include "document/model/records.h"

namespace inout {

std::int32_t OutHeader(std::int32_t timeUnit, const LogFont* font, Colour colour);
std::int32_t OutSignals(void* item);
std::int32_t OutFooter(const char* date, const char* description, const char* designer, const char* revision);
std::int32_t OutStartRelation(double endTime);
std::int32_t OutDelay(Relationship* relationship);
std::int32_t OutBreak(TimeBreak* timeBreak);
std::int32_t OutEvent(SampleEvent* event);
std::int32_t OutFlag(FlagEvent* flag);
std::int32_t OutEndRelation();
std::int32_t OutAnnotation(Annotation* annotation);

}  // namespace inout
