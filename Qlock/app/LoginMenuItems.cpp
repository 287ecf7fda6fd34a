/*
 * Turns the database's marked entries into short menu texts. CollectLoginMenuItems filters and
 * limits the entries, and MenuEntryName shortens each name by counting characters, not bytes.
 */
#include "app/LoginMenuItems.h"

#include "database/PwdDatabase.h"
#include "options/Options.h"

namespace qk::app {

namespace {

constexpr size_t kLongestWholeName = 16;
constexpr size_t kCutNameLength = 14;

// Byte offset of the character `count` in UTF-8 text (its size when shorter),
// so that a cut never splits a character.
size_t OffsetOfCharacter(std::string_view text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == count) return i;
        ++chars;
    }
    return text.size();
}

}  // namespace

std::string MenuEntryName(std::string_view name) {
    // A name of exactly 16 characters stays whole; one of 17 becomes 14 plus three dots.
    if (OffsetOfCharacter(name, kLongestWholeName) == name.size()) return std::string(name);
    return std::string(name.substr(0, OffsetOfCharacter(name, kCutNameLength))) + "...";
}

std::vector<LoginMenuItem> CollectLoginMenuItems(const CPwdDatabase& db, const COptions& options) {
    std::vector<CPwdItem*> marked;
    db.MarkedEntries(marked);
    std::vector<LoginMenuItem> items;
    for (const CPwdItem* entry : marked) {
        if (items.size() == kMaxLoginMenuEntries) break;
        // Skipped entries do not count towards the limit of 25.
        if (!IsStoredKind(entry->Kind())) continue;
        LoginMenuItem item{entry->Id(), entry->Kind(), MenuEntryName(entry->Name())};
        if (entry->HasQuickSlot()) {
            const std::string hotkey = options.SlotHotkeyText(entry->QuickSlot());
            // QMenu shows the text after a tab in its shortcut column.
            if (!hotkey.empty()) item.text += "\t" + hotkey;
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace qk::app
