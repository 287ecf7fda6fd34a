/*
 * Answers both layout questions from small tables and arithmetic on key codes. CharToKey tries
 * letters, digits, shifted digits, punctuation and named control characters, and falls back to
 * Ctrl with a letter. KeyToChar goes the other way but drops modifiers and also knows the numeric
 * keypad, so the two are not exact inverses: a keypad digit gives a character that maps back to
 * the digit row. The single layout object has no state of its own.
 */
#include "keyseq/UsKeyboardLayout.h"

#include <string_view>

#include "keyseq/VirtualKeys.h"

namespace qk::keyseq {

namespace {

struct OemKey {
    uint32_t virtualKey;
    char plain;
    char shifted;
};

constexpr OemKey kOemKeys[] = {
    {vk::kOem1, ';', ':'},      {vk::kOemPlus, '=', '+'}, {vk::kOemComma, ',', '<'}, {vk::kOemMinus, '-', '_'},
    {vk::kOemPeriod, '.', '>'}, {vk::kOem2, '/', '?'},    {vk::kOem3, '`', '~'},     {vk::kOem4, '[', '{'},
    {vk::kOem5, '\\', '|'},     {vk::kOem6, ']', '}'},    {vk::kOem7, '\'', '"'},
};

// The shifted characters of the digit row, '0' first.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

class UsLayout final : public IKeyboardLayout {
public:
    std::optional<LayoutKey> CharToKey(uint32_t c) const override {
        // The omitted members of LayoutKey stay false; the later ones are shift, ctrl and alt, in
        // that order.
        if (c >= 'a' && c <= 'z') return LayoutKey{vk::kA + (c - 'a')};
        if (c >= 'A' && c <= 'Z') return LayoutKey{vk::kA + (c - 'A'), true};
        if (c >= '0' && c <= '9') return LayoutKey{vk::k0 + (c - '0')};
        // The position in the string is the digit: "@" is at index 2, so it is Shift with the 2
        // key. The c < 0x80 test is needed because the cast keeps only the low byte, and U+0121
        // would otherwise pass for "!" (0x21).
        if (auto at = kShiftedDigits.find(static_cast<char>(c)); c < 0x80 && at != std::string_view::npos)
            return LayoutKey{vk::k0 + static_cast<uint32_t>(at), true};
        for (const auto& k : kOemKeys) {
            if (c == static_cast<uint32_t>(k.plain)) return LayoutKey{k.virtualKey};
            if (c == static_cast<uint32_t>(k.shifted)) return LayoutKey{k.virtualKey, true};
        }
        // These cases must come before the Ctrl fallback below, since 8, 9, 10 and 13 also lie in
        // 1 to 26 and would come out as Ctrl with H, I, J and M.
        switch (c) {
        case ' ':
            return LayoutKey{vk::kSpace};
        case 8:
            return LayoutKey{vk::kBack};
        case 9:
            return LayoutKey{vk::kTab};
        case 13:
            return LayoutKey{vk::kReturn};
        case 27:
            return LayoutKey{vk::kEscape};
        case 10:
            return LayoutKey{vk::kReturn, false, true};
        default:
            break;
        }
        // Code 3 becomes kA + 2, which is Ctrl with C.
        if (c >= 1 && c <= 26) return LayoutKey{vk::kA + (c - 1), false, true};
        return std::nullopt;
    }

    uint32_t KeyToChar(uint32_t key) const override {
        // Works because the virtual key codes of letters and digits equal their upper-case ASCII
        // codes.
        if ((key >= vk::kA && key <= vk::kA + 25) || (key >= vk::k0 && key <= vk::k0 + 9)) return key;
        if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9) return '0' + (key - vk::kNumpad0);
        for (const auto& k : kOemKeys)
            if (key == k.virtualKey) return static_cast<uint32_t>(k.plain);
        switch (key) {
        case vk::kSpace:
            return ' ';
        case vk::kBack:
        case vk::kTab:
        case vk::kReturn:
        case vk::kEscape:
            return key;
        case vk::kMultiply:
            return '*';
        case vk::kAdd:
            return '+';
        case vk::kSubtract:
            return '-';
        case vk::kDecimal:
            return '.';
        case vk::kDivide:
            return '/';
        default:
            return 0;
        }
    }
};

}  // namespace

const IKeyboardLayout& UsKeyboardLayout() {
    // Built on first use; C++ makes this initialization thread-safe.
    static const UsLayout layout;
    return layout;
}

}  // namespace qk::keyseq
