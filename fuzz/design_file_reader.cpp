// Any bytes handed to the design-file reader either load or fail with the format's codes; what
// loads writes back and reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/design_file.h"

namespace {
std::vector<std::uint8_t> WriteBack(const DiagramSettings& s, const ClipboardOptions& c, bool clip,
                                    const DesignLists& lists) {
    std::vector<std::uint8_t> out;
    BinaryWriter w(out);
    WriteDesign(w, "F", nullptr, clip, c, s, lists);
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DiagramSettings settings;
    ClipboardOptions clip;
    DesignLists lists;
    std::vector<std::uint8_t> first;
    bool hadClip = false;
    try {
        BinaryReader in(data, size);
        hadClip = ReadDesign(in, settings, clip, lists, LogFont{}).hadClipboardOptions;
        first = WriteBack(settings, clip, hadClip, lists);
    } catch (int code) {
        if (code != kDesignShortRead && code != kDesignBadTag && code != kDesignNoMemory) std::abort();
        FreeDesignLists(lists);
        return 0;
    }
    FreeDesignLists(lists);

    DiagramSettings settings2;
    ClipboardOptions clip2;
    DesignLists lists2;
    BinaryReader again(first);
    ReadDesign(again, settings2, clip2, lists2, LogFont{});  // must not throw: we wrote it
    if (WriteBack(settings2, clip2, hadClip, lists2) != first) std::abort();
    FreeDesignLists(lists2);
    return 0;
}
