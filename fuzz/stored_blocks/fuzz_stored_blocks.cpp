// The small readers of stored or outside bytes that the file fuzzers do not
// reach. The first byte picks one: 0 the mount table (/proc/self/mountinfo),
// 1 the generator's PwgPars block from the settings, 2 two target blocks of
// application logins (split at the second byte). Besides memory errors it
// checks what each reader promises.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "MountInfo.h"
#include "generator/PwgPars.h"
#include "targets/TargetBlock.h"

using namespace qk;

namespace {

void MountTable(std::string_view text) {
    const auto mounts = qk::winexe::ParseMountInfo(text);
    for (const auto& m : mounts) {
        for (const std::string& path : {m.mountPoint, m.mountPoint + "/bin/program", std::string("/usr/bin/x")}) {
            const auto name = qk::winexe::NetworkPath(path, mounts);
            if (name && name->empty()) std::abort();  // a network name is never empty
        }
    }
}

void GeneratorBlock(std::span<const uint8_t> block) {
    const auto pars = PwgPars::FromBlock(block);
    if (!pars) return;
    if (pars->SymbolText().size() > PwgPars::kMaxSymbolChars) std::abort();
    const auto again = PwgPars::FromBlock(pars->ToBlock());
    if (!again || !(*again == *pars)) std::abort();  // a read block writes back the same
}

void TargetBlocks(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    const size_t split = std::min<size_t>(bytes[0], bytes.size() - 1);
    const auto a = bytes.subspan(1, split);
    const auto b = bytes.subspan(1 + split);
    for (uint16_t flags = 0; flags < 8; ++flags) {
        (void)qk::Fingerprint(flags, a);
        if (!qk::TargetsMatch(flags, a, a)) std::abort();  // a block matches itself
        (void)qk::TargetsMatch(flags, a, b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        MountTable({reinterpret_cast<const char*>(rest.data()), rest.size()});
        break;
    case 1:
        GeneratorBlock(rest);
        break;
    default:
        TargetBlocks(rest);
        break;
    }
    return 0;
}
