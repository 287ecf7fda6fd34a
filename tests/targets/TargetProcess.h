#pragma once
// Starts qk_target_app (from $QK_BIN_DIR) with its report in a folder of the
// caller's, waits until its window is up, and ends it when destroyed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TargetReport.h"

namespace qk::test {

class TargetProcess {
public:
    TargetProcess(const std::filesystem::path& folder, const std::vector<std::string>& args = {});
    ~TargetProcess();
    TargetProcess(const TargetProcess&) = delete;
    TargetProcess& operator=(const TargetProcess&) = delete;

    // 0 when the program did not come up.
    uint32_t Window() const { return m_window; }
    uint32_t Pid() const { return static_cast<uint32_t>(m_pid); }

    // The report, read up to now.
    TargetReport& Report() const;
    // Waits until pred holds on the report (up to timeout); returns whether it did.
    bool WaitFor(const std::function<bool(const TargetReport&)>& pred,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
    // Waits until nothing new arrived for `quiet` since the call (at most 20 s).
    void WaitQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(400)) const;

private:
    mutable TargetReport m_report;
    int m_pid = -1;
    uint32_t m_window = 0;
};

}  // namespace qk::test
