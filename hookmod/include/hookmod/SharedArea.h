#pragma once
// The contract between the main program and the hook library: the named
// 256-byte shared area through which the hook library finds the running
// program, and the names of the two messages it sends there.
//
// The area is little-endian and written only by the first instance; the ready
// byte is written last (release) and read first (acquire), so a reader that
// sees ready == 1 sees the whole area filled.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qk::hook {

inline constexpr char kSharedAreaName[] = "Quillock_ShArea_34A0ACDF-7A61-11d3-B833-004F49049E83";
// Names of the two registered messages; on X11 they are interned as atoms and
// travel as the message_type of a ClientMessage.
inline constexpr char kUserFocusMessageName[] = "Quillock_UFMsg_34A0ACDF-7A61-11d3-B833-004F49049E83";
inline constexpr char kActivityMessageName[] = "Quillock_ACTMsg_34A0ACDF-7A61-11d3-B833-004F49049E83";

inline constexpr std::size_t kSharedAreaSize = 256;
// Bytes cleared by the first instance before it fills the area.
inline constexpr std::size_t kSharedAreaHeaderSize = 32;

struct SharedAreaLayout {
    uint8_t ready;  // 1 once the hooks are installed and the area is filled
    uint8_t zero[3];
    uint32_t cbtHook;  // hook handles, as returned by the installation
    uint32_t keyboardHook;
    uint32_t mouseHook;
    uint32_t notifyWindow;      // where the hook library sends its notifications
    uint32_t userFocusMessage;  // atom of kUserFocusMessageName
    uint32_t activityMessage;   // atom of kActivityMessageName
    uint32_t mainWindow;        // what a second instance activates or asks to quit
    uint8_t unused[224];
};

static_assert(std::endian::native == std::endian::little, "the shared area is little-endian");
static_assert(sizeof(SharedAreaLayout) == kSharedAreaSize);
static_assert(offsetof(SharedAreaLayout, ready) == 0);
static_assert(offsetof(SharedAreaLayout, zero) == 1);
static_assert(offsetof(SharedAreaLayout, cbtHook) == 4);
static_assert(offsetof(SharedAreaLayout, keyboardHook) == 8);
static_assert(offsetof(SharedAreaLayout, mouseHook) == 12);
static_assert(offsetof(SharedAreaLayout, notifyWindow) == 16);
static_assert(offsetof(SharedAreaLayout, userFocusMessage) == 20);
static_assert(offsetof(SharedAreaLayout, activityMessage) == 24);
static_assert(offsetof(SharedAreaLayout, mainWindow) == 28);
static_assert(offsetof(SharedAreaLayout, unused) == kSharedAreaHeaderSize);

inline bool IsReady(const SharedAreaLayout& area) {
    // The area may be read-only in the reader's process, so no atomic_ref.
    return __atomic_load_n(&area.ready, __ATOMIC_ACQUIRE) == 1;
}

inline void SetReady(SharedAreaLayout& area, bool ready) {
    __atomic_store_n(&area.ready, static_cast<uint8_t>(ready ? 1 : 0), __ATOMIC_RELEASE);
}

}  // namespace qk::hook
