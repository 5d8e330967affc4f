// Any bytes opened as a diagram: read into a document and through everything that follows a load
// (clock edges, older designs, view fitting, layout), then written back out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/design_file.h"
#include "document/design_files.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScopedMessageCapture messages;
    CTimingDoc doc;
    DiagramSettings settings = doc.m_diagramSettings;
    ClipboardOptions clipboard = doc.m_clipboardOptions;
    DesignLists lists;
    if (!doc.Files().ReadDesignBytes(data, size, "fuzz.vld", settings, clipboard, lists)) {
        FreeDesignLists(lists);
        return 0;
    }
    doc.Files().TakeLoadedDesign(settings, clipboard, lists);
    std::vector<std::uint8_t> out;
    BinaryWriter writer(out);
    try {
        WriteDesign(writer, "F", nullptr, false, doc.m_clipboardOptions, doc.m_diagramSettings,
                    doc.Files().DocumentLists());
    } catch (const DesignValueError&) {
        // What the load made of the file (a clock's edges rebuilt shorter than its relationships
        // reach) is refused at the save with its message, as the program does.
    }
    return 0;
}
