// The deadline every test program keeps: a test that waits for what never comes ends the program
// with its name, so the run fails instead of hanging.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/test_clock.h"

extern char** environ;

namespace {

// The test runs itself in a program of its own with a deadline of one second, where it waits for
// what never comes.
TEST(TestDeadline, ATestPastItsDeadlineEndsTheProgramWithItsName) {
    if (std::getenv("VELMORA_TEST_NEVER_ENDS"))
        for (;;) ::pause();  // until the deadline's signal ends the program
    namespace fs = std::filesystem;
    const fs::path output = fs::temp_directory_path() / ("velmora-deadline-" + std::to_string(::getpid()) + ".log");
    std::vector<std::string> args = {"/proc/self/exe",
                                     "--gtest_filter=TestDeadline.ATestPastItsDeadlineEndsTheProgramWithItsName"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("VELMORA_TEST_DEADLINE=", 0) != 0) env.push_back(*e);
    env.push_back("VELMORA_TEST_DEADLINE=1");
    env.push_back("VELMORA_TEST_NEVER_ENDS=1");
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Woken when the program ends (its process descriptor turns readable), or now and then to
    // look at the deadline.
    const int exited = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(exited, 0);
    test_clock::Deadline enough(30);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (enough.Passed()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(exited);
            FAIL() << "the program outlived its test's deadline";
        }
        pollfd ends{exited, POLLIN, 0};
        ::poll(&ends, 1, 1000);
    }
    ::close(exited);
    std::ifstream in(output);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(output);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 124) << said;
    EXPECT_NE(said.find("TestDeadline.ATestPastItsDeadlineEndsTheProgramWithItsName did not end within its deadline"),
              std::string::npos)
        << said;
}

}  // namespace
