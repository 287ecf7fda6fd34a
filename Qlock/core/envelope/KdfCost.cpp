/*
 * Chooses the Argon2id cost for new keys by timing one derivation at the floor cost and scaling it
 * towards a target time. The result sits in one process-wide value guarded by a once flag, which
 * the override uses up as well, so that a later request cannot measure and replace the overriding
 * cost.
 */
#include "envelope/KdfCost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "common/secure_buffer.h"

namespace qk::storage {

namespace {

constexpr uint32_t kFloorMemoryKiB = 64 * 1024;
constexpr uint32_t kFloorPasses = 2;
constexpr uint32_t kCeilingMemoryKiB = 256 * 1024;
constexpr uint32_t kCeilingPasses = 16;
constexpr double kTargetSeconds = 0.5;

std::once_flag g_calibrated;
crypto::Argon2Cost g_cost;
bool g_overridden = false;

}  // namespace

crypto::Argon2Cost FloorKdfCost() {
    const uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
    return {kFloorMemoryKiB, kFloorPasses, std::min(cores, 4u)};
}

crypto::Argon2Cost ScaleKdfCost(const crypto::Argon2Cost& floor, double floorSeconds, double targetSeconds) {
    crypto::Argon2Cost cost = floor;
    // A zero, negative or NaN time gives no usable ratio, and a machine already at the target
    // keeps the floor.
    if (!(floorSeconds > 0) || floorSeconds >= targetSeconds) return cost;
    double factor = targetSeconds / floorSeconds;
    // Memory first (it is what makes guessing on graphics cards expensive), in whole MiB.
    const double memory = std::min<double>(kCeilingMemoryKiB, floor.memoryKiB * factor);
    // Rounding down to whole MiB must not fall below the floor.
    cost.memoryKiB = std::max(floor.memoryKiB, uint32_t(memory / 1024) * 1024);
    // What memory growth did not use up goes to the passes. At 64 MiB, 2 passes and 0.025 s for a
    // 0.5 s target, the factor is 20; memory stops at 256 MiB, leaving 5, hence 10 passes.
    factor *= double(floor.memoryKiB) / cost.memoryKiB;
    cost.passes = std::clamp<uint32_t>(uint32_t(std::floor(floor.passes * factor)), floor.passes, kCeilingPasses);
    return cost;
}

void OverrideKdfCost(const crypto::Argon2Cost& cost) {
    std::call_once(g_calibrated, [] {});
    g_cost = cost;
    g_overridden = true;
}

crypto::Argon2Cost NewKeyKdfCost(bool defaultPassphrase) {
    // An override applies to default-passphrase keys too.
    if (defaultPassphrase && !g_overridden) return FloorKdfCost();
    return CalibratedKdfCost();
}

crypto::Argon2Cost CalibratedKdfCost() {
    std::call_once(g_calibrated, [] {
        const crypto::Argon2Cost floor = FloorKdfCost();
        const uint8_t salt[16] = {};
        crypto::Argon2Input input;
        input.password = "calibration";
        input.passwordLength = 11;
        input.salt = salt;
        input.saltLength = sizeof salt;
        SecureBuffer tag;
        const auto start = std::chrono::steady_clock::now();
        const bool derived = crypto::Argon2id(input, floor, 32, tag);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_cost = derived ? ScaleKdfCost(floor, seconds, kTargetSeconds) : floor;
    });
    return g_cost;
}

}  // namespace qk::storage
