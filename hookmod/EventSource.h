#pragma once
// The library's one event source: a thread with its own XCB connection (XCB
// hands protocol errors back per request, so a window that vanished never
// reaches a process-wide Xlib error handler of the host program).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qk::hook {

enum class HookKind { Cbt = 0, Keyboard = 1, Mouse = 2 };

class CEventSource {
public:
    static CEventSource& Instance();
    ~CEventSource();

    // A non-zero handle, or 0 when the X connection or XInput2 is missing.
    uint32_t Install(HookKind kind);
    bool Remove(HookKind kind, uint32_t handle);

private:
    CEventSource() = default;
    void Run();
    void StopThread();

    std::mutex m_mutex;
    std::thread m_thread;
    int m_wakeFd = -1;  // eventfd that stops the thread
    std::atomic<bool> m_enabled[3] = {false, false, false};
    uint32_t m_handles[3] = {0, 0, 0};
    uint32_t m_nextHandle = 1;
    std::atomic<int> m_startResult{0};  // 0 pending, 1 running, -1 failed
};

}  // namespace qk::hook
