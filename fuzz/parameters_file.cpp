// Any bytes handed to the parameters-file reader either read or fail with the format's codes,
// leaving nothing allocated; what reads merges into a list and writes back to bytes that read
// again to the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/design_file.h"
#include "document/parameter_list.h"
#include "document/parameters_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ListHeader* read = nullptr;
    try {
        BinaryReader in(data, size);
        read = ReadParametersFile(in);
    } catch (int code) {
        if (code != kDesignShortRead && code != kDesignBadTag && code != kDesignNoMemory) std::abort();
        return 0;
    }
    ListHeader* merged = nullptr;
    MergeParameters(&merged, read);
    const std::vector<std::uint8_t> first = ParametersFileBytes(merged);
    BinaryReader again(first);
    ListHeader* second = ReadParametersFile(again);  // must not throw: we wrote it
    if (ParametersFileBytes(second) != first) std::abort();
    FreeParameterList(&second);
    FreeParameterList(&merged);
    return 0;
}
