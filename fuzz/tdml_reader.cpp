// libFuzzer target: any bytes imported as a TDML file through the library's exported functions.
// Whatever the input, the import must end with a result, never a crash, a hang or runaway memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "document/model/list.h"
#include "document/model/records.h"
#include "tdml/inout_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::tmpfile();
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::rewind(f);
    ListHeader *waveforms = nullptr, *breaks = nullptr, *annotations = nullptr, *relationships = nullptr,
               *samples = nullptr, *flags = nullptr, *parameters = nullptr;
    MessageList* messages = nullptr;
    SetInOutFormat(f, kInOutFormatTdml, 700, &waveforms, &breaks, &annotations, &relationships, &samples, &flags,
                   &parameters, &messages);
    LogFont font = MakeLogFont("Arial", 8);
    Fmt_InParams(0, &font, 0, &font, 0, &font, 0, &font, 0, &font, 0, &font, 0, &font, 0);
    std::int32_t unit = 0;
    double end = 0.0;
    if (Fmt_InHeader(&unit, &font, 0, &end) == 0) {
        char date[kInDateSize], d1[kInTextSize], d2[kInTextSize], d3[kInTextSize];
        Fmt_InFooter(date, d1, d2, d3);
    } else {
        std::int32_t line = 0;
        Fmt_InErr(&line);
    }
    Fmt_InReset();
    std::fclose(f);
    if (waveforms) ListDestroy(waveforms, FreeWaveformItem);
    if (breaks) ListDestroy(breaks, FreeTimeBreak);
    if (annotations) ListDestroy(annotations, FreeAnnotation);
    if (relationships) ListDestroy(relationships, FreeRelationship);
    if (samples) ListDestroy(samples, FreeSampleEvent);
    if (flags) ListDestroy(flags, FreeFlagEvent);
    if (parameters) DListDestroy(parameters, kDestroyForward, FreeParameter);
    if (messages) ListDestroy(messages, FreeHeapTextItem);
    return 0;
}
