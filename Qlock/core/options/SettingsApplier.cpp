#include "options/SettingsApplier.h"

#include "keyseq/KeyReader.h"
#include "options/Options.h"

namespace qk {

namespace {

// Virtual-key codes of the quick-login keys of each key set.
uint32_t SlotVirtualKey(std::string_view keySet, int slot) {
    if (keySet == kDigitKeySet) return static_cast<uint32_t>("1234567890"[slot]);  // VK_0..VK_9 are ASCII
    return 0x70u + static_cast<uint32_t>(slot);                                    // VK_F1 + slot
}

uint32_t ModifierSet(const HotkeyParts& parts) {
    return (parts.ctrl ? kHotkeyModControl : 0u) | (parts.alt ? kHotkeyModAlt : 0u) |
           (parts.shift ? kHotkeyModShift : 0u);
}

}  // namespace

void CSettingsApplier::Apply(const COptions& options, int32_t mask) {
    if (mask & kApplyOpenDefault) OpenDefaultDatabase(options, mask, m_document, m_foreground);
    if (mask & kApplyHotkeys) RegisterHotkeys(options, m_hotkeys);
}

void OpenDefaultDatabase(const COptions& options, int32_t mask, IDefaultDatabaseOpener& document,
                         IForegroundWindow& foreground) {
    const uint32_t previous = foreground.Foreground();
    const bool skipOnCard = (mask & kApplySkipOpenOnCard) && options.CurrentStorageDev == kStorageSmartCard;
    if (!skipOnCard) document.OpenDocumentFile(options.DefFilePath);
    if (previous && foreground.Exists(previous)) foreground.SetForeground(previous);
}

void RegisterHotkeys(const COptions& options, IHotkeyRegistrar& hotkeys) {
    // The slot keys were registered in order and stopped at the first failure,
    // so the first refusal marks the end of what is registered; the list key
    // is released only when all nine slots were.
    bool allSlotsReleased = true;
    for (int id = kHotkeyFirstSlot; id <= kHotkeyLastSlot; ++id) {
        if (!hotkeys.Unregister(id)) {
            allSlotsReleased = false;
            break;
        }
    }
    if (allSlotsReleased) hotkeys.Unregister(kHotkeyLoginList);

    // Registration failures are not reported: a key taken by another program
    // simply does not work in this one.
    HotkeyParts slots = qk::ParseHotkey(options.SendSeqHotkey);
    if (slots.key == kDigitKeySet || slots.key == kFunctionKeySet) {
        for (int id = kHotkeyFirstSlot; id <= kHotkeyLastSlot; ++id)
            if (!hotkeys.Register(id, ModifierSet(slots), SlotVirtualKey(slots.key, id - kHotkeyFirstSlot))) break;
    }

    HotkeyParts list = qk::ParseHotkey(options.SendListHotkey);
    // The key part is a key name as key sequences write it: a name of the key
    // table or a single character of the keyboard layout.
    uint32_t virtualKey = keyseq::ReadKey(list.key, /*whole=*/true, /*raw=*/false).code;
    if (virtualKey != 0) hotkeys.Register(kHotkeyLoginList, ModifierSet(list), virtualKey);
}

}  // namespace qk
