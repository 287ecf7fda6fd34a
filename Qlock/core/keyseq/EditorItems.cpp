/*
 * Writes editor items back into the text of the key sequence language and formats pauses for
 * display. WriteEditorItems joins the output of WriteEditorItem, which emits a fixed token,
 * escaped text, a pause with its number, or a key through WriteKeyItem. Nothing is stored between
 * calls; the layout matters only for key items.
 */
#include "keyseq/EditorItems.h"

#include <cstdio>

#include "common/resource_strings.h"
#include "keyseq/KeyNames.h"
#include "keyseq/KeyTable.h"
#include "rsc/string_ids.h"

namespace qk::keyseq {

namespace {

// Writes the modifier prefixes, then the key. A one-byte name stands bare and a longer one gets
// brackets, so Ctrl with F5 becomes "<CTRL><F5>". When the key has no name, only the prefixes are
// written.
std::string WriteKeyItem(const EditorItem& item, const IKeyboardLayout& layout) {
    std::string s;
    if (item.modifiers.ctrl) s += kTokCtrl;
    if (item.modifiers.alt) s += kTokAlt;
    if (item.modifiers.shift) s += kTokShift;
    if (item.modifiers.forceKey) s += kTokForceKey;
    const std::string name = KeyName(item.keyCode, false, layout);
    if (name == "<")
        s += kTokLessThan;  // a bare "<" would not read back as itself
    else if (name.size() == 1)
        s += name;
    else if (!name.empty())
        s += "<" + name + ">";
    return s;
}

}  // namespace

std::string WriteEditorItem(const EditorItem& item, const IKeyboardLayout& layout) {
    using K = EditorItem::Kind;
    switch (item.kind) {
    case K::kUserName:
        return std::string(kTokUserName);
    case K::kPassword:
        return std::string(kTokPassword);
    case K::kTab:
        return std::string(kTokTab);
    case K::kEnter:
        return std::string(kTokEnter);
    case K::kKey:
        return WriteKeyItem(item, layout);
    case K::kText:
        return EscapeText(item.text);
    case K::kPause:
        // The value is written as it stands, without rounding or limiting; 1500 gives
        // "<PAUSE><1500>", and ReadPause caps it on the way back.
        return std::string(kTokPause) + "<" + std::to_string(item.pauseMs) + ">";
    }
    return {};
}

std::string WriteEditorItems(const std::vector<EditorItem>& items, const IKeyboardLayout& layout) {
    std::string s;
    for (const auto& item : items) s += WriteEditorItem(item, layout);
    return s;
}

// Adding half a step and cutting off the remainder rounds to the nearest step: 120 gives 145 - 45
// = 100, and 125 gives 150 - 0 = 150. The 25 is half of kPauseStepMs, so the two must change
// together.
uint32_t RoundPause(uint32_t ms) { return ms + 25 - (ms + 25) % kPauseStepMs; }

std::string FormatPauseText(const std::string& label, uint32_t ms) {
    char seconds[32];
    // The width of 5 pads short values on the left: 1500 ms prints as " 1.50".
    std::snprintf(seconds, sizeof seconds, "%5.2f", ms / 1000.0);
    return label + ":\t" + seconds + " sec";
}

std::string FormatPauseItem(uint32_t ms) { return FormatPauseText(qk::LoadString(qk::ids::kKeyItemPause), ms); }

}  // namespace qk::keyseq
