/*
 * Loads the hook library and drives its three hooks through one exported procedure each. Load must
 * succeed before InstallHooks, which calls the procedures unchecked. Names, error codes,
 * procedures and handles are parallel arrays, so one index means the same hook in each.
 */
#include "app/HookLibrary.h"

#include "app/StartupCodes.h"

namespace qk::app {

namespace {
constexpr std::array<const char*, 3> kProcNames = {hook::kCbtProcName, hook::kKeyboardProcName, hook::kMouseProcName};
constexpr std::array<int, 3> kMissingExport = {kErrCbtExport, kErrKeyboardExport, kErrMouseExport};
constexpr std::array<int, 3> kInstallFailed = {kErrInstallCbtHook, kErrInstallKeyboardHook, kErrInstallMouseHook};
}  // namespace

CHookLibrary::~CHookLibrary() { RemoveHooks(); }

int CHookLibrary::Load(const std::string& folder) {
    m_library = CLoadedLibrary::Load(folder + "/" + hook::kHookLibraryFile);
    if (!m_library) return kErrHookLibrary;
    for (size_t i = 0; i < kProcNames.size(); ++i) {
        m_procs[i] = m_library->Export<hook::HookProc>(kProcNames[i]);
        if (!m_procs[i]) return kMissingExport[i];
    }
    return kStartOk;
}

int CHookLibrary::InstallHooks() {
    for (size_t i = 0; i < m_procs.size(); ++i) {
        m_handles[i] = static_cast<uint32_t>(m_procs[i](hook::kHookInstall, 0, 0));
        // Zero means failure. Hooks installed before it stay in place until RemoveHooks or the
        // destructor takes them out.
        if (m_handles[i] == 0) return kInstallFailed[i];
    }
    return kStartOk;
}

void CHookLibrary::RemoveHooks() {
    for (size_t i = 0; i < m_procs.size(); ++i) {
        if (m_procs[i] && m_handles[i] != 0) m_procs[i](hook::kHookRemove, m_handles[i], 0);
        // Zeroing the handle makes a repeated call harmless.
        m_handles[i] = 0;
    }
}

}  // namespace qk::app
