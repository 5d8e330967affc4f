// A deadline for each test: one that runs longer than any test should take (a wait on a display
// or a process that never comes) ends the program with its name, so that it fails the run
// instead of hanging it. VELMORA_TEST_DEADLINE sets the seconds (default 240).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Lives as long as the process: the watching thread may still wait on it while the program ends.
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string running;  // the test now running, empty between tests
    std::chrono::steady_clock::time_point until;
};

void Guard(Watch& w) {
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        if (w.running.empty()) {
            w.changed.wait(lock);
        } else if (w.changed.wait_until(lock, w.until) == std::cv_status::timeout && !w.running.empty() &&
                   std::chrono::steady_clock::now() >= w.until) {
            std::fprintf(stderr, "\n%s did not end within its deadline\n", w.running.c_str());
            std::fflush(stderr);
            std::_Exit(124);
        }
    }
}

class TestDeadline : public ::testing::EmptyTestEventListener {
public:
    TestDeadline() : m_watch(*new Watch) { std::thread(Guard, std::ref(m_watch)).detach(); }

private:
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(m_watch.mutex);
        m_watch.running = std::string(test.test_suite_name()) + "." + test.name();
        m_watch.until = std::chrono::steady_clock::now() + Limit();
        m_watch.changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(m_watch.mutex);
        m_watch.running.clear();
        m_watch.changed.notify_all();
    }
    static std::chrono::seconds Limit() {
        const char* text = std::getenv("VELMORA_TEST_DEADLINE");
        const int seconds = text ? std::atoi(text) : 0;
        return std::chrono::seconds(seconds > 0 ? seconds : 240);
    }

    Watch& m_watch;
};

// Before main: the listeners belong to the one test program.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
    return true;
}();

}  // namespace
