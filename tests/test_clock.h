#pragma once
// The clock the tests' deadlines and waits run on: seconds of a machine with a processor free for
// each of its runnable threads. A test that waits or guards "N seconds" means the work N such
// seconds hold, so the clock runs slower while the machine is loaded (other programs, the other
// tests run side by side), and a sanitizer build, whose checks slow the code, allows a few times
// the seconds. A real hang is still caught: the clock never runs slower than kSlowestRate, so
// every wait ends within a bounded time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace test_clock {

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_TEST_TSAN 1
#endif
#if __has_feature(address_sanitizer)
#define VELMORA_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELMORA_TEST_TSAN 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_TEST_ASAN 1
#endif

// How many times the seconds this build allows a deadline or a wait: its tests run many times
// slower than a plain build's (the slowest of test_view some 14 times under ASan), but the
// deadlines are far past what any test takes, and a hang must still be named within CI's time.
#if defined(VELMORA_TEST_TSAN)
constexpr double kBuildAllowance = 4;
#elif defined(VELMORA_TEST_ASAN)
constexpr double kBuildAllowance = 2;
#else
constexpr double kBuildAllowance = 1;
#endif

// However loaded the machine, the clock runs at least this fast: a wait of N seconds ends within
// N * kBuildAllowance / kSlowestRate seconds of the wall clock.
constexpr double kSlowestRate = 0.25;

// The share of a processor each runnable thread of the machine gets now: 1 while there are no
// more runnable threads than processors online, processors / runnable threads beyond that.
inline double ProcessorShare() {
    static const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return 1;
    double averages[3];
    long runnable = 0, threads = 0;
    const bool read = std::fscanf(f, "%lf %lf %lf %ld/%ld", &averages[0], &averages[1], &averages[2], &runnable,
                                  &threads) == 5;
    std::fclose(f);
    if (!read || processors <= 0 || runnable <= processors) return 1;
    return std::max(kSlowestRate, static_cast<double>(processors) / static_cast<double>(runnable));
}

// Seconds since it was made, counted at the rate the machine's load allows since the last
// reading: read it often (every second or more), since each reading weighs the time since the
// one before by the load it finds.
class LoadedClock {
public:
    LoadedClock() : m_last(std::chrono::steady_clock::now()) {}
    double Seconds() {
        const auto now = std::chrono::steady_clock::now();
        m_seconds += std::chrono::duration<double>(now - m_last).count() * ProcessorShare();
        m_last = now;
        return m_seconds;
    }

private:
    std::chrono::steady_clock::time_point m_last;
    double m_seconds = 0;
};

// A deadline of that many seconds on the tests' clock (times the build's allowance), from now.
class Deadline {
public:
    explicit Deadline(double seconds) : m_limit(seconds * kBuildAllowance) {}
    bool Passed() { return m_clock.Seconds() >= m_limit; }

private:
    LoadedClock m_clock;
    double m_limit;
};

}  // namespace test_clock
