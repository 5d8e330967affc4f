// A deadline for each test: one that runs longer than any test should take (a wait on a display
// or a process that never comes) ends the program with its name, so that it fails the run
// instead of hanging it. VELMORA_TEST_DEADLINE sets the seconds (default 240), counted on the
// tests' clock: longer for a sanitizer build and slower while the machine is loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/test_clock.h"

namespace {

// Lives as long as the process: the watching thread may still wait on it while the program ends.
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string running;  // the test now running, empty between tests
    unsigned serial = 0;  // counts the tests started
    std::chrono::steady_clock::time_point started;
    double limit = 0;  // seconds on the tests' clock
};

void Guard(Watch& w) {
    std::unique_lock<std::mutex> lock(w.mutex);
    unsigned watched = 0;
    test_clock::LoadedClock clock;
    for (;;) {
        if (w.running.empty()) {
            w.changed.wait(lock);
            continue;
        }
        if (w.serial != watched) {
            watched = w.serial;
            clock = test_clock::LoadedClock();
        }
        // The clock weighs the time since its last reading by the load it finds: read every second.
        w.changed.wait_for(lock, std::chrono::seconds(1));
        if (w.running.empty() || w.serial != watched || clock.Seconds() < w.limit) continue;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w.started).count();
        std::fprintf(stderr, "\n%s did not end within its deadline (%.0f s on the tests' clock, %.0f s passed)\n",
                     w.running.c_str(), w.limit, wall);
        std::fflush(stderr);
        std::_Exit(124);
    }
}

class TestDeadline : public ::testing::EmptyTestEventListener {
public:
    TestDeadline() : m_watch(*new Watch) { std::thread(Guard, std::ref(m_watch)).detach(); }

private:
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(m_watch.mutex);
        m_watch.running = std::string(test.test_suite_name()) + "." + test.name();
        ++m_watch.serial;
        m_watch.started = std::chrono::steady_clock::now();
        m_watch.limit = Limit() * test_clock::kBuildAllowance;
        m_watch.changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(m_watch.mutex);
        m_watch.running.clear();
        m_watch.changed.notify_all();
    }
    static double Limit() {
        const char* text = std::getenv("VELMORA_TEST_DEADLINE");
        const int seconds = text ? std::atoi(text) : 0;
        return seconds > 0 ? seconds : 240;
    }

    Watch& m_watch;
};

// Before main: the listeners belong to the one test program.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
    return true;
}();

}  // namespace
