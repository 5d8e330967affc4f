#pragma once
// A path under the temp folder that no other test, in this program or one running beside it, uses.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

inline std::filesystem::path UniqueTempPath(const std::string& tag) {
    static std::atomic<int> next{0};
    return std::filesystem::temp_directory_path() /
           ("velmora-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
}
