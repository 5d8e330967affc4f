#pragma once
// The diagrams users saw, for tests that check what a user sees: the shipped examples, and the
// users' cases in shared/cases beside the clone (or the folder VELMORA_CASES names, for a clone
// elsewhere, as a worktree). Without cases, one path named "(none)" in that folder stands for
// them, for the test to skip.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace user_diagrams {

inline std::vector<std::filesystem::path> DiagramsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".vld") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

inline std::vector<std::string> ExamplesAndCases() {
    const std::filesystem::path root = std::filesystem::path(VELMORA_TEST_DATA) / ".." / "..";
    std::vector<std::string> all;
    for (const std::filesystem::path& p : DiagramsIn(root / "resources" / "examples")) all.push_back(p.string());
    const char* given = std::getenv("VELMORA_CASES");
    const std::filesystem::path folder = given && *given ? std::filesystem::path(given) : root / ".." / "shared" / "cases";
    const std::vector<std::filesystem::path> cases = DiagramsIn(folder);
    if (cases.empty()) all.push_back((folder / "(none)").string());
    for (const std::filesystem::path& p : cases) all.push_back(p.string());
    return all;
}

// A test name for each path: its stem, letters and digits only, and its place in the list.
inline std::string DiagramTestName(const std::string& path, std::size_t index) {
    std::string name = std::filesystem::path(path).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(index);
}

}  // namespace user_diagrams
