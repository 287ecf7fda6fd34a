/*
 * Converts between stored options and what the settings sheet shows. The inactivity field and the
 * keyboard page follow the same path: Load fills them from the options, Check returns a message
 * number while an entry is unacceptable, and Stored or Store turns them back into option values.
 * Check has to come first, because storing does not report a bad entry but turns it into "off".
 * SheetApplyMask then compares the options before and after to find what must be put into force.
 */
#include "options/SettingsSheetRules.h"

#include <algorithm>
#include <cctype>

#include "common/field_number.h"
#include "keyseq/KeyNames.h"
#include "keyseq/KeyReader.h"
#include "keyseq/KeyTable.h"

namespace qk {

namespace {

std::string Upper(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

}  // namespace

std::optional<int32_t> ReadInactivityMinutes(std::string_view text) {
    const auto n = FieldNumber(text);
    if (!n || *n < uint32_t(kInactivityMinMinutes) || *n > uint32_t(kInactivityMaxMinutes)) return std::nullopt;
    return static_cast<int32_t>(*n);
}

InactivityField InactivityField::Load(int32_t wait) {
    InactivityField f;
    f.ticked = wait >= 0;
    // A stored number outside 1..120 is shown unchanged; with 500, Check returns the message until
    // the text is corrected.
    if (f.ticked) f.text = std::to_string(wait);
    return f;
}

void InactivityField::SetTicked(bool on) {
    // Without this return, a second SetTicked(false) would overwrite the kept text with the
    // already emptied field.
    if (on == ticked) return;
    ticked = on;
    if (!on) {
        kept = text;
        text.clear();
    } else {
        text = kept.empty() ? std::to_string(kInactivityFirstMinutes) : kept;
    }
}

uint32_t InactivityField::Check() const { return ticked && !ReadInactivityMinutes(text) ? kMsgInactivityMinutes : 0; }

int32_t InactivityField::Stored() const {
    if (!ticked) return -1;
    // Unreadable minutes in a ticked field become -1, the same value as an unticked box.
    return ReadInactivityMinutes(text).value_or(-1);
}

std::optional<std::string> CanonicalKeyName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Display names ("Home", "PgUp") turn into the internal ones first.
    const std::string internal = Upper(keyseq::InternalName(Upper(name)));
    if (keyseq::FindKeyCode(internal)) return internal;
    // Outside the key table only a single character counts, and only if ReadKey finds a nonzero
    // code for it, the condition RegisterHotkeys also sets before registering the list key.
    if (internal.size() == 1 && keyseq::ReadKey(internal, /*whole=*/true, /*raw=*/false).code != 0) return internal;
    return std::nullopt;
}

std::vector<std::string> KeyListNames() {
    std::vector<std::string> names;
    for (const auto& entry : keyseq::KeyTable()) names.push_back(keyseq::DisplayName(entry.name, false));
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    return names;
}

KeyboardPage KeyboardPage::Load(const COptionsFields& options) {
    KeyboardPage page;
    const HotkeyParts list = ParseHotkey(options.SendListHotkey);
    // An unknown or missing key leaves the modifier boxes clear too, so the page shows no hot key.
    if (const auto key = CanonicalKeyName(list.key)) {
        page.listKey = keyseq::DisplayName(*key, false);
        page.listCtrl = list.ctrl;
        page.listAlt = list.alt;
        page.listShift = list.shift;
    }
    const HotkeyParts slots = ParseHotkey(options.SendSeqHotkey);
    // A matching prefix is enough to select the set; Store later writes the exact set name.
    if (slots.key.starts_with(kDigitKeySet))
        page.keySet = KeySet::kDigits;
    else if (slots.key.starts_with(kFunctionKeySet))
        page.keySet = KeySet::kFunctionKeys;
    if (page.keySet != KeySet::kNone) {
        page.setCtrl = slots.ctrl;
        page.setAlt = slots.alt;
        page.setShift = slots.shift;
    }
    // A stored speed of 250 is shown as 100, and Store then saves 100.
    page.speed = std::min<uint32_t>(options.SendSpeed, 100);
    page.checkPasswordField = options.SendAlwChkPwdField != 0;
    return page;
}

uint32_t KeyboardPage::Check() const { return listKey.empty() || CanonicalKeyName(listKey) ? 0 : kMsgUnknownKey; }

void KeyboardPage::Store(COptionsFields& options) const {
    const auto key = CanonicalKeyName(listKey);
    // Without a valid key the modifiers are dropped as well, leaving an empty text.
    options.SendListHotkey = key ? FormatHotkey(listCtrl, listAlt, listShift, *key) : std::string();
    switch (keySet) {
    case KeySet::kNone:
        options.SendSeqHotkey.clear();
        break;
    case KeySet::kDigits:
        options.SendSeqHotkey = FormatHotkey(setCtrl, setAlt, setShift, kDigitKeySet);
        break;
    case KeySet::kFunctionKeys:
        options.SendSeqHotkey = FormatHotkey(setCtrl, setAlt, setShift, kFunctionKeySet);
        break;
    }
    options.SendSpeed = speed;
    options.SendAlwChkPwdField = checkPasswordField ? 1 : 0;
}

// `before` must be a copy taken before the pages are stored, or no difference shows.
// kApplySkipOpenOnCard is not set here, so a changed default path is opened whatever the current
// storage device is.
int32_t SheetApplyMask(const COptionsFields& before, const COptionsFields& after) {
    int32_t mask = 0;
    if (before.DefFilePath != after.DefFilePath) mask |= kApplyOpenDefault;
    if (before.SendListHotkey != after.SendListHotkey || before.SendSeqHotkey != after.SendSeqHotkey)
        mask |= kApplyHotkeys;
    return mask;
}

}  // namespace qk
