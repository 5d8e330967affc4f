// libFuzzer target: any bytes imported as a TDML file through the library's exported functions.
// Whatever the input, the import must end with a result, never a crash, a hang or runaway memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "document/model/list.h"
#include "document/model/records.h"
#include "tdml/inout_api.h"
#include "fixtures/tdml_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::tmpfile();
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::rewind(f);
    TdmlLists lists;
    ImportLists(lists, f);
    std::fclose(f);
    return 0;
}
