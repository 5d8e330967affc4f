// Saves whose file writes fail part of the way: the save reports the reason, takes its temporary
// file away and leaves the old file as it was, byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/design_file_io.h"
#include "tests/unique_temp.h"

namespace fs = std::filesystem;

namespace {

// What one call of the file write does: take up to so many bytes, or fail with a reason.
struct WriteStep {
    std::size_t takes = 0;
    int fails = 0;  // errno; 0 takes the bytes
};
constexpr std::size_t kAll = ~std::size_t{0};

// A file write that follows its steps, then writes as the system does; it counts its calls and
// notes a call that came after one that took nothing.
struct ScriptedWrite {
    std::vector<WriteStep> steps;
    std::size_t calls = 0;
    bool askedAfterNothing = false;
    bool tookNothing = false;

    ssize_t operator()(int fd, const void* data, std::size_t size) {
        askedAfterNothing = askedAfterNothing || tookNothing;
        const std::size_t at = calls++;
        if (askedAfterNothing) {
            errno = ENOTRECOVERABLE;  // a save that retries is ended here rather than left spinning
            return -1;
        }
        if (at >= steps.size()) return ::write(fd, data, size);
        if (steps[at].fails) {
            errno = steps[at].fails;
            return -1;
        }
        tookNothing = steps[at].takes == 0;
        return tookNothing ? 0 : ::write(fd, data, std::min(size, steps[at].takes));
    }
};

std::vector<char> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveFailures, AFailingWriteFailsTheSaveAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::vector<WriteStep> steps;
        int reason;
    };
    const Case cases[] = {
        {"a full disk at the first write", {{0, ENOSPC}}, ENOSPC},
        {"the third write past the file-size limit", {{kAll}, {kAll}, {0, EFBIG}}, EFBIG},
        {"a short write, then a full disk", {{100}, {0, ENOSPC}}, ENOSPC},
        {"a write that takes nothing", {{kAll}, {0}}, EIO},
    };
    const fs::path dir = UniqueTempPath("save-failures");
    fs::create_directories(dir);
    const fs::path path = dir / "d.vld";
    const std::vector<char> old = {'o', 'l', 'd', '\0', '\n', 'x'};
    std::ofstream(path, std::ios::binary).write(old.data(), static_cast<std::streamsize>(old.size()));
    // Many pieces of the writer's own size and more, so that the file takes several writes.
    const std::vector<std::uint8_t> piece(64 << 10, 0x5a);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWrite script{c.steps};
        std::string error;
        const bool saved = SaveAtomically(
            path.string(),
            [&](BinaryWriter& out) {
                for (int i = 0; i < 64; ++i) out.WriteBytes(piece.data(), piece.size());
            },
            &error, std::ref(script));
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, std::strerror(c.reason));
        EXPECT_FALSE(script.askedAfterNothing) << "a write that took nothing was asked again";
        EXPECT_EQ(script.calls, c.steps.size()) << "writes went on after the failure";
        EXPECT_EQ(FileBytes(path), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "a file was left beside it";
    }
    fs::remove_all(dir);
}

}  // namespace
