#pragma once
// The settings sheet's rules without its widgets: the inactivity minutes and
// their field, the keyboard page's hot keys split into boxes and joined
// again, the key names the key list accepts, and what a confirmed sheet asks
// the program to apply.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/Options.h"

namespace qk {

inline constexpr int32_t kInactivityMinMinutes = 1;
inline constexpr int32_t kInactivityMaxMinutes = 120;
inline constexpr int32_t kInactivityFirstMinutes = 10;  // shown when the box is ticked the first time
inline constexpr uint32_t kMsgInactivityMinutes = 2402;
inline constexpr uint32_t kMsgUnknownKey = 1320;

// Exactly one unsigned number 1..120, optionally surrounded by spaces.
std::optional<int32_t> ReadInactivityMinutes(std::string_view text);

// The "close after inactivity" box and its minutes field: unticked, the field
// is disabled and empty and keeps its text; ticked again, it shows the kept
// text, or 10 when there was none.
struct InactivityField {
    bool ticked = false;
    std::string text;  // what the field shows
    std::string kept;  // what it held before it was emptied

    static InactivityField Load(int32_t waitInactiveToClose);
    void SetTicked(bool on);
    // 0 when the page may be left, else message 2402.
    uint32_t Check() const;
    // The stored value: the minutes when ticked, -1 when not.
    int32_t Stored() const;
};

// Key sets of the quick-slot hot keys, in the order of the key-set list.
enum class KeySet { kNone = 0, kDigits = 1, kFunctionKeys = 2 };

struct KeyboardPage {
    std::string listKey;  // the key list's text; empty = its first item, "no hot key"
    bool listCtrl = false, listAlt = false, listShift = false;
    KeySet keySet = KeySet::kNone;
    bool setCtrl = false, setAlt = false, setShift = false;
    uint32_t speed = 0;               // 0..100
    bool checkPasswordField = false;  // first choice: SendAlwChkPwdField = 1

    static KeyboardPage Load(const COptionsFields& options);
    // 0 when the page may be left, else message 1320.
    uint32_t Check() const;
    void Store(COptionsFields& options) const;
};

// The canonical name of a key the login-list hot key may use ("f5" → "F5",
// "Home" → "HOME", "l" → "L"); nullopt for a name the key table and the
// keyboard do not know.
std::optional<std::string> CanonicalKeyName(std::string_view name);
// The names the key list offers after its first item: the key table's keys by
// their display names, then A..Z and 0..9.
std::vector<std::string> KeyListNames();

// ApplySettings bits a confirmed sheet asks for: kApplyOpenDefault when
// DefFilePath changed, kApplyHotkeys when either hot-key text changed.
int32_t SheetApplyMask(const COptionsFields& before, const COptionsFields& after);

}  // namespace qk
