#pragma once
// Bits of the fill options (in and out) and the flags the fill options of a
// web entry are computed from.

#include <cstdint>

namespace qk::ie {

enum FillOption : uint32_t {
    kFillCheckTitle = 0x0001,
    kFillCheckAddress = 0x0002,
    kFillCheckComplete = 0x0004,
    kFillPassThrough = 0x0008,  // not read by the fill; for the login handler
    kFillCheckOrder = 0x0010,
    kFillPositional = 0x0020,
    kFillPasswordOnly = 0x0200,
    kFillMatchOnly = 0x0400,
    kFillAllButPassword = 0x0800,
    kFillOutSimulateEnter = 0x1000,  // out: the caller is to press Enter
};

// An entry without a page description gets no fill options.
constexpr uint32_t kNoFillOptions = 0xFFFFFFFFu;

// Entry flags of a web login that the fill options read.
enum WebEntryFlag : uint32_t {
    kEntryAutoLogin = 0x0001,
    kEntryFlag0002 = 0x0002,  // when clear, the fill options get kFillPassThrough
    kEntryOpenNewWindow = 0x0020,
};

// Login request flags that the fill options read.
enum LoginRequestFlag : uint32_t {
    kReqPasswordOnly = 0x0001,
    kReqAllButPassword = 0x0002,
    kReqNoPageChecks = 0x0004,
    kReqPassThrough = 0x0008,
    kReqOpenNewWindow = 0x0010,
    kReqNoNewWindow = 0x0020,
};

// Web modes of an entry.
enum WebMode : int {
    kWebModeStrict = 1,
    kWebModeNoOrder = 2,
    kWebModePageOnly = 3,
    kWebModePositional = 4,
};

}  // namespace qk::ie
