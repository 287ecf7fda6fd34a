#pragma once
// The key engine's waits on the real clock.

#include <chrono>
#include <thread>

#include "sender/SenderServices.h"

namespace qk::keysender {

class CSystemSleeper final : public sender::ISleeper {
public:
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace qk::keysender
