#pragma once
// The clock of the inactivity close, in whole seconds. The program uses the
// system clock; QK_CLOCK_SPEED (a factor, for the end-to-end tests; test builds only) makes it
// run faster, so that a test need not wait minutes for a close.

#include <cstdint>

namespace qk::app {

class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t NowSeconds() const = 0;
};

// The monotonic clock, scaled by `speed` (1 = real time).
class CSteadyClock final : public IClock {
public:
    explicit CSteadyClock(double speed = 1.0);
    // The speed from QK_CLOCK_SPEED, 1 when unset or not a positive number.
    static double SpeedFromEnvironment();
    int64_t NowSeconds() const override;

private:
    double m_speed;
};

// True when minutes > 0, a database is open and more than minutes x 60
// seconds passed since the last activity.
bool InactivityExpired(int32_t minutes, bool databaseOpen, int64_t lastActivity, int64_t now);

}  // namespace qk::app
