/*
 * Holds the key-name and display-name tables and searches them from top to bottom, the first match
 * winning. The views and spans handed out point at constants that last as long as the program, so
 * callers may keep them.
 */
#include "keyseq/KeyTable.h"

#include "keyseq/VirtualKeys.h"

namespace qk::keyseq {

namespace {

// These names are what sequences store and FindKeyCode compares them exactly, so renaming one
// stops existing sequences from reading as that key.
constexpr KeyTableEntry kKeys[] = {
    {"BACK", vk::kBack},   {"TAB", vk::kTab},     {"ENTER", vk::kReturn}, {"ESC", vk::kEscape}, {"SPACE", vk::kSpace},
    {"F1", 0x70},          {"F2", 0x71},          {"F3", 0x72},           {"F4", 0x73},         {"F5", 0x74},
    {"F6", 0x75},          {"F7", 0x76},          {"F8", 0x77},           {"F9", 0x78},         {"F10", 0x79},
    {"F11", 0x7A},         {"F12", 0x7B},         {"HOME", vk::kHome},    {"END", vk::kEnd},    {"DEL", vk::kDelete},
    {"PGUP", vk::kPrior},  {"PGDOWN", vk::kNext}, {"UP", vk::kUp},        {"DOWN", vk::kDown},  {"LEFT", vk::kLeft},
    {"RIGHT", vk::kRight},
};

// Order matters where two internal names share a display name: "TAB" must stay before "_TAB" and
// "ENTER" before "_ENTER", because InternalName returns the first. F1 to F12 have no pair, so
// DisplayName passes them through unchanged.
constexpr DisplayNamePair kDisplayNames[] = {
    {"ALT", "Alt"},           {"SHIFT", "Shift"},   {"CTRL", "Ctrl"},    {"TAB", "Tab"},
    {"_TAB", "Tab"},          {"ENTER", "Enter"},   {"_ENTER", "Enter"}, {"PASSWORD", "Password"},
    {"USERNAME", "Username"}, {"PAUSE", "Pause"},   {"BACK", "Back"},    {"ESC", "Esc"},
    {"SPACE", "Space"},       {"HOME", "Home"},     {"END", "End"},      {"DEL", "Del"},
    {"PGUP", "PgUp"},         {"PGDOWN", "PgDown"}, {"UP", "Up"},        {"DOWN", "Down"},
    {"LEFT", "Left"},         {"RIGHT", "Right"},
};

}  // namespace

std::span<const KeyTableEntry> KeyTable() { return kKeys; }
std::span<const DisplayNamePair> DisplayNames() { return kDisplayNames; }

std::optional<uint32_t> FindKeyCode(std::string_view name) {
    for (const auto& k : kKeys)
        if (k.name == name) return k.code;
    return std::nullopt;
}

std::string_view FindKeyTableName(uint32_t code) {
    for (const auto& k : kKeys)
        if (k.code == code) return k.name;
    return {};
}

}  // namespace qk::keyseq
