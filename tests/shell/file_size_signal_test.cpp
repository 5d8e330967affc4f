// The program's answer to SIGXFSZ, tried in a process of its own under a file-size limit.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/design_file_io.h"
#include "shell/file_size_signal.h"
#include "tests/unique_temp.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs in the process the death test starts: each check that fails says why and ends it with 1.
[[noreturn]] void SaveUnderALimitAndStartAChild() {
    CatchFileSizeSignal();
    const fs::path dir = UniqueTempPath("file-size-signal");
    fs::create_directories(dir);
    const fs::path path = dir / "d.vld";
    std::ofstream(path) << "old";
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        fs::remove_all(dir);
        std::exit(1);
    };
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) fail("no file-size limit");

    std::string error;
    if (SaveBytesAtomically(path.string(), std::vector<std::uint8_t>(64 << 10, 7), &error)) fail("the save passed the limit");
    if (error != std::strerror(EFBIG)) fail("the save failed with '" + error + "'");
    std::ifstream in(path);
    if (std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) != "old")
        fail("the old file changed");
    if (std::distance(fs::directory_iterator(dir), fs::directory_iterator{}) != 1) fail("a file was left beside it");

    // A program started from here meets the signal as it would have without us: ended by it.
    std::string shell = "/bin/sh", option = "-c", command = "kill -XFSZ $$";
    char* argv[] = {shell.data(), option.data(), command.data(), nullptr};
    pid_t child = -1;
    int status = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) != 0 || ::waitpid(child, &status, 0) != child)
        fail("no child");
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ) fail("the child did not get the signal's default");
    fs::remove_all(dir);
    std::exit(0);
}

TEST(FileSizeSignal, AWritePastTheLimitFailsTheSaveAndTheProgramGoesOn) {
    // The test program runs a deadline thread: the process starts afresh rather than forks.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SaveUnderALimitAndStartAChild(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
