// Any bytes handed to the configuration-file reader either load whole or leave the record as it
// was; what loads writes back to bytes that read again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "settings/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsRecord before;
    SettingsRecord record;
    const ConfigReadResult result = ReadConfigFile({data, size}, record);
    if (result.status != ConfigReadStatus::Ok) {
        if (!(record == before)) std::abort();
        return 0;
    }
    if (!ConfigRangeProblem(record).empty()) std::abort();
    const std::vector<std::uint8_t> written = WriteConfigFile(record);
    SettingsRecord again;
    if (ReadConfigFile(written, again).status != ConfigReadStatus::Ok || !(again == record)) std::abort();
    if (WriteConfigFile(again) != written) std::abort();
    return 0;
}
