/*
 * Turns a key sequence text into the item list of an editor, consuming it from the front. Fixed
 * tokens are tried first, then modifiers with a key, and whatever fits neither becomes text. Each
 * pass must shorten the rest, or the loop would not end.
 */
#include "viewops/SequenceItems.h"

#include "keyseq/KeyReader.h"

namespace qk::viewops {

using keyseq::EditorItem;

namespace {

bool Take(std::string_view& rest, std::string_view token) {
    // substr stops at the end of a short rest, so a cut token simply fails to match and nothing is
    // consumed.
    if (rest.substr(0, token.size()) != token) return false;
    rest.remove_prefix(token.size());
    return true;
}

// Bytes of the UTF-8 character at the start of `text`.
size_t CharLength(std::string_view text) {
    auto c = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length: 0xC3 means 2. A stray continuation byte counts as 1, and a
    // character cut off by the end is clipped.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, text.size());
}

}  // namespace

std::vector<EditorItem> ReadEditorItems(std::string_view rest, const keyseq::IKeyboardLayout& layout) {
    std::vector<EditorItem> items;
    auto addText = [&items](std::string_view piece) {
        // Neighbouring characters collect in one text item; another kind of item in between starts
        // a new one.
        if (items.empty() || items.back().kind != EditorItem::Kind::kText) items.push_back(EditorItem::Text({}));
        items.back().text.append(piece);
    };
    while (!rest.empty()) {
        if (Take(rest, "<USERNAME>")) {
            items.push_back(EditorItem::UserName());
        } else if (rest.substr(0, 7) == "<PAUSE>") {
            keyseq::PauseRead pause = keyseq::ReadPause(rest);
            // A pause without a readable time adds no item, but its text is still consumed.
            if (pause.ms) items.push_back(EditorItem::Pause(*pause.ms));
            rest.remove_prefix(pause.consumed);
        } else if (Take(rest, "<_TAB>")) {
            items.push_back(EditorItem::Tab());
        } else if (Take(rest, "<_ENTER>")) {
            items.push_back(EditorItem::Enter());
        } else if (Take(rest, "<PASSWORD>")) {
            items.push_back(EditorItem::Password());
        } else {
            keyseq::ModifiersRead mods = keyseq::ReadModifiers(rest);
            std::string_view key = rest.substr(mods.consumed);
            // "<<>" is the written form of a literal "<".
            if (!mods.modifiers.Any() && Take(rest, "<<>")) {
                addText("<");
                continue;
            }
            if (!mods.modifiers.Any() && key.front() != '<') {
                size_t n = CharLength(key);
                addText(key.substr(0, n));
                rest.remove_prefix(n);
                continue;
            }
            // The text may end right after the modifiers; the item then gets the code of a default
            // KeyRead.
            keyseq::KeyRead read = key.empty() ? keyseq::KeyRead{} : keyseq::ReadKey(key, false, false, layout);
            if (!mods.modifiers.Any() && read.code == 0) {
                // A "<" that starts no key name types as itself.
                addText("<");
                rest.remove_prefix(1);
                continue;
            }
            items.push_back(EditorItem::Key(mods.modifiers, read.code));
            size_t consumed = mods.consumed + read.consumed;
            // After modifiers, a key that cannot be read is skipped as one whole character, so it
            // does not reappear as text.
            if (read.consumed == 0 && !key.empty()) consumed += CharLength(key);
            rest.remove_prefix(std::min(consumed, rest.size()));
        }
    }
    return items;
}

}  // namespace qk::viewops
