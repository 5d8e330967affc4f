#pragma once
// The exported functions of libVelmoraInOut.so: plain C names, 32-bit results. The host binds
// the library to an open stream and to the addresses of its list pointers, then calls the writer
// or the reader functions in a fixed order (see tdml_commands in the document).
//
// Results: 0 success; 1 a relationship or cc-list writer failed; -3 out of memory; -4 not bound to
// a known format; -5 a write failed; -6 not a TDML file or a parse error.
#include <cstdint>
#include <cstdio>

#include "document/model/records.h"

#if defined(__GNUC__)
#define INOUT_API __attribute__((visibility("default")))
#else
#define INOUT_API
#endif

constexpr std::int32_t kInOutFormatTdml = 1;
constexpr int kInDateSize = 48;
constexpr int kInTextSize = 200;

extern "C" {

INOUT_API std::int32_t SetInOutFormat(std::FILE* stream, std::int32_t format, std::int32_t defaultHeight,
                                      ListHeader** waveforms, ListHeader** timeBreaks, ListHeader** annotations,
                                      ListHeader** relationships, ListHeader** sampleEvents,
                                      ListHeader** flagEvents, ListHeader** parameters, MessageList** messages);
INOUT_API void Fmt_OutReset();
INOUT_API std::int32_t Fmt_OutHeader(std::int32_t timeUnit, const LogFont* labelFont, Colour labelColour);
INOUT_API std::int32_t Fmt_OutSignals(void* item);
INOUT_API std::int32_t Fmt_OutFooter(const char* date, const char* description, const char* designer,
                                     const char* revision);
// A diagram text that TDML has no element for, kept until Fmt_OutFooter writes it as a
// top-level user-defined value after the date, description, designer and revision.
INOUT_API std::int32_t Fmt_OutUserValue(const char* key, const char* value);
INOUT_API std::int32_t Fmt_OutStartRelation(double endTime);
INOUT_API std::int32_t Fmt_OutDelay(Relationship* relationship);
INOUT_API std::int32_t Fmt_OutBreak(TimeBreak* timeBreak);
INOUT_API std::int32_t Fmt_OutEvent(SampleEvent* event);
INOUT_API std::int32_t Fmt_OutFlag(FlagEvent* flag);
INOUT_API std::int32_t Fmt_OutEndRelation();
INOUT_API std::int32_t Fmt_OutAnnotation(Annotation* annotation);

// Fonts and colours for new objects, in this order: delays, constraints, flag events, sample
// events, annotations, custom rulers, measures.
INOUT_API std::int32_t Fmt_InParams(std::int32_t breakStyle, const LogFont* delayFont, Colour delayColour,
                                    const LogFont* constraintFont, Colour constraintColour,
                                    const LogFont* flagFont, Colour flagColour, const LogFont* sampleFont,
                                    Colour sampleColour, const LogFont* annotationFont,
                                    Colour annotationColour, const LogFont* rulerFont, Colour rulerColour,
                                    const LogFont* measureFont, Colour measureColour);
INOUT_API std::int32_t Fmt_InHeader(std::int32_t* timeUnit, const LogFont* labelFont, Colour labelColour,
                                    double* endTime);
// Buffers of kInDateSize, kInTextSize, kInTextSize and kInTextSize bytes.
INOUT_API std::int32_t Fmt_InFooter(char* date, char* description, char* designer, char* revision);
INOUT_API const char* Fmt_InErr(std::int32_t* line);
// The value of a top-level user-defined element of that key (case ignored; the last one read),
// valid until Fmt_InReset; none when the file has none.
INOUT_API const char* Fmt_InUserValue(const char* key);
INOUT_API void Fmt_InReset();

}  // extern "C"
