// libhookmod.so: the three hook procedures. On Linux they are called by the
// main program with the install and remove codes of hookmod/HookProcs.h;
// every other call has nothing to chain to and answers 0.

#include "EventSource.h"
#include "hookmod/HookProcs.h"

namespace {

long HookProcedure(qk::hook::HookKind kind, int code, unsigned long firstParam) {
    auto& source = qk::hook::CEventSource::Instance();
    if (code == qk::hook::kHookInstall) return static_cast<long>(source.Install(kind));
    if (code == qk::hook::kHookRemove) return source.Remove(kind, static_cast<uint32_t>(firstParam)) ? 1 : 0;
    return 0;
}

}  // namespace

#define QK_EXPORT extern "C" __attribute__((visibility("default")))

QK_EXPORT long CbtProc(int code, unsigned long firstParam, long) {
    return HookProcedure(qk::hook::HookKind::Cbt, code, firstParam);
}

QK_EXPORT long KeyboardProc(int code, unsigned long firstParam, long) {
    return HookProcedure(qk::hook::HookKind::Keyboard, code, firstParam);
}

QK_EXPORT long MouseProc(int code, unsigned long firstParam, long) {
    return HookProcedure(qk::hook::HookKind::Mouse, code, firstParam);
}
