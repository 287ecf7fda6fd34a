/*
 * Translates between virtual-key codes and X keysyms. Digits, letters, keypad keys and function
 * keys are computed by their offset in a run, and the rest are looked up in a table. The reverse
 * direction has no table of its own but searches the forward function, so both share one mapping.
 */
#include "x11/VirtualKeyKeysyms.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace qk::x11 {

namespace {

// Keys outside the letter, digit, function-key and keypad runs. The OEM codes
// name the keys of a US keyboard by their unshifted character.
constexpr std::array<std::pair<uint32_t, KeySym>, 38> kNamedKeys{{
    {0x08, XK_BackSpace},  {0x09, XK_Tab},    {0x0C, XK_Clear},       {0x0D, XK_Return},    {0x10, XK_Shift_L},
    {0x11, XK_Control_L},  {0x12, XK_Alt_L},  {0x13, XK_Pause},       {0x14, XK_Caps_Lock}, {0x1B, XK_Escape},
    {0x20, XK_space},      {0x21, XK_Prior},  {0x22, XK_Next},        {0x23, XK_End},       {0x24, XK_Home},
    {0x25, XK_Left},       {0x26, XK_Up},     {0x27, XK_Right},       {0x28, XK_Down},      {0x2C, XK_Print},
    {0x2D, XK_Insert},     {0x2E, XK_Delete}, {0x5B, XK_Super_L},     {0x90, XK_Num_Lock},  {0x91, XK_Scroll_Lock},
    {0xBA, XK_semicolon},  {0xBB, XK_equal},  {0xBC, XK_comma},       {0xBD, XK_minus},     {0xBE, XK_period},
    {0xBF, XK_slash},      {0xC0, XK_grave},  {0xDB, XK_bracketleft}, {0xDC, XK_backslash}, {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe}, {0xE2, XK_less},   {0x5D, XK_Menu},
}};

// Indexed by the code minus 0x6A, so the order is the mapping: 0x6D picks entry 3, XK_KP_Subtract.
constexpr std::array<KeySym, 6> kKeypadOperators{XK_KP_Multiply, XK_KP_Add,     XK_KP_Separator,
                                                 XK_KP_Subtract, XK_KP_Decimal, XK_KP_Divide};

}  // namespace

KeySym VirtualKeyToKeysym(uint32_t vk) {
    if (vk >= 0x30 && vk <= 0x39) return XK_0 + (vk - 0x30);
    // Letters give the lower-case keysym: 0x51 is XK_a + 16, which is XK_q.
    if (vk >= 0x41 && vk <= 0x5A) return XK_a + (vk - 0x41);
    if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
    if (vk >= 0x6A && vk <= 0x6F) return kKeypadOperators[vk - 0x6A];
    if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
    for (const auto& [code, keysym] : kNamedKeys)
        if (code == vk) return keysym;
    return NoSymbol;
}

uint32_t KeysymToVirtualKey(KeySym keysym) {
    // The forward mapping yields only lower-case letters, so a capital that is not folded here
    // would never match.
    if (keysym >= XK_A && keysym <= XK_Z) keysym += XK_a - XK_A;
    // Codes without a key map to NoSymbol too, so the search below would answer 1 for it.
    if (keysym == NoSymbol) return 0;
    for (uint32_t code = 1; code < 0x100; ++code)
        if (VirtualKeyToKeysym(code) == keysym) return code;
    return 0;
}

}  // namespace qk::x11
