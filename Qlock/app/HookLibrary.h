#pragma once
// The hook library libhookmod.so, loaded by its full path in the program's
// folder, and its three hooks. Installing a hook starts the library's X11
// source for it; the hooks are removed before the library is unloaded.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "hookmod/HookProcs.h"
#include "loader/LoadedLibrary.h"

namespace qk::app {

class CHookLibrary {
public:
    ~CHookLibrary();

    // 0, or -9 (library), -10, -11, -12 (the CBT, keyboard, mouse procedure).
    int Load(const std::string& folder);
    // 0, or -14, -15, -16 for the hook that could not be installed.
    int InstallHooks();
    void RemoveHooks();
    uint32_t Handle(int index) const { return m_handles[static_cast<size_t>(index)]; }

private:
    std::unique_ptr<CLoadedLibrary> m_library;
    std::array<hook::HookProc*, 3> m_procs{};
    std::array<uint32_t, 3> m_handles{};
};

}  // namespace qk::app
