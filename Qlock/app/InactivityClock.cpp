/*
 * Supplies a scaled monotonic clock and the test that decides when an idle database is due to
 * close.
 */
#include "app/InactivityClock.h"

#include <chrono>
#include <cstdlib>

namespace qk::app {

CSteadyClock::CSteadyClock(double speed) : m_speed(speed > 0 ? speed : 1.0) {}

double CSteadyClock::SpeedFromEnvironment() {
#ifdef QK_TEST_SWITCHES
    const char* text = std::getenv("QK_CLOCK_SPEED");
#else
    const char* text = nullptr;  // a shipped build keeps real time
#endif
    if (!text) return 1.0;
    char* end = nullptr;
    const double speed = std::strtod(text, &end);
    // Text without a leading number leaves end at text; that, like zero, a negative or anything
    // above 1e6, gives 1.
    return end != text && speed > 0 && speed <= 1e6 ? speed : 1.0;
}

int64_t CSteadyClock::NowSeconds() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<int64_t>(std::chrono::duration<double>(since).count() * m_speed);
}

bool InactivityExpired(int32_t minutes, bool databaseOpen, int64_t lastActivity, int64_t now) {
    // The comparison is strict: with 5 minutes, 300 seconds is not yet expired and 301 is.
    // Widening first keeps the product from overflowing.
    return minutes > 0 && databaseOpen && now - lastActivity > int64_t(minutes) * 60;
}

}  // namespace qk::app
