/*
 * Puts keysyms on free keycodes for a while and empties those keycodes again. Lend() works out
 * which keycodes can stay as they are and which must change, Settle() lets earlier key presses be
 * dealt with, and Apply() sends the changes as one batch. m_lent records the result as keycode and
 * keysym pairs, with several pairs for one keycode when a four-level key type is available.
 */
#include "keysender/LentKeycodes.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>

#include "x11/XHandles.h"

namespace qk::keysender {

std::optional<KeyCode> CLentKeycodes::Find(KeySym keysym) const {
    for (const auto& [kc, ks] : m_lent)
        if (ks == keysym) return kc;
    return std::nullopt;
}

bool CLentKeycodes::IsLent(KeyCode keycode) const {
    return std::any_of(m_lent.begin(), m_lent.end(), [keycode](const auto& p) { return p.first == keycode; });
}

// Comes before a mapping change, since a client that reads an old press after it would look the
// keycode up in the new map. The sync makes sure the server has the presses before m_settle runs.
// Without a press since the last change there is nothing to wait for.
void CLentKeycodes::Settle() {
    if (!m_pressedSinceChange) return;
    XSync(m_display, False);
    m_settle();
    m_pressedSinceChange = false;
}

void CLentKeycodes::Apply(const std::vector<Slot>& slots) {
    // One XKB request for the whole batch: clients get a single mapping
    // notification (each one makes them fetch and compile the keymap again).
    x11::CPtr<XkbDescRec, x11::FreeXkbKeyboard> xkb(
        XkbGetMap(m_display, XkbAllClientInfoMask | XkbAllServerInfoMask, XkbUseCoreKbd));
    if (!xkb || slots.empty()) return;
    XkbMapChangesRec record{};
    int low = 255, high = 0;
    for (const Slot& slot : slots) {
        const KeyCode kc = slot.keycode;
        // No groups means no keysyms: the keycode is empty again.
        if (slot.keysyms.empty()) {
            XkbChangeTypesOfKey(xkb.get(), kc, 0, XkbGroup1Mask, nullptr, &record);
        } else if (m_fourLevelType >= 0) {
            int type[1] = {m_fourLevelType};
            XkbChangeTypesOfKey(xkb.get(), kc, 1, XkbGroup1Mask, type, &record);
            KeySym* syms = XkbResizeKeySyms(xkb.get(), kc, 4);
            if (!syms) continue;
            for (size_t i = 0; i < 4; ++i) syms[i] = i < slot.keysyms.size() ? slot.keysyms[i] : NoSymbol;
        } else {
            // A letter with two cases gets both, on the alphabetic type, so that
            // Caps Lock and Shift behave on it as on any letter key.
            const KeySym ks = slot.keysyms.front();
            KeySym lower = ks, upper = ks;
            XConvertCase(ks, &lower, &upper);
            const bool cased = lower != upper;
            int type[1] = {cased ? XkbAlphabeticIndex : XkbOneLevelIndex};
            XkbChangeTypesOfKey(xkb.get(), kc, 1, XkbGroup1Mask, type, &record);
            KeySym* syms = XkbResizeKeySyms(xkb.get(), kc, cased ? 2 : 1);
            if (!syms) continue;
            // Lending "A" or "a" gives the same key, "a" plain and "A" with Shift.
            syms[0] = cased ? lower : ks;
            if (cased) syms[1] = upper;
        }
        low = std::min<int>(low, kc);
        high = std::max<int>(high, kc);
    }
    // The request takes one unbroken range: for keycodes 200 and 203 it starts at 200 and covers
    // 4. Those in between are sent back as they were fetched above.
    record.changed |= XkbKeySymsMask;
    record.first_key_sym = static_cast<KeyCode>(low);
    record.num_key_syms = static_cast<unsigned char>(high - low + 1);
    XkbChangeMap(m_display, xkb.get(), &record);
    XSync(m_display, False);
}

// True means that the wanted keysyms were lent already and the map was not touched; false means
// that it was changed. Duplicates are dropped, and with two free keycodes of four levels only the
// first eight distinct keysyms are considered.
bool CLentKeycodes::Lend(const std::vector<KeySym>& keysyms) {
    const size_t perKey = m_fourLevelType >= 0 ? 4 : 1;
    std::vector<KeySym> wanted;
    for (KeySym ks : keysyms) {
        if (wanted.size() == m_free.size() * perKey) break;
        if (std::find(wanted.begin(), wanted.end(), ks) == wanted.end()) wanted.push_back(ks);
    }
    if (std::all_of(wanted.begin(), wanted.end(), [this](KeySym ks) { return Find(ks).has_value(); })) return true;

    // Keycodes that keep their keysyms stay; the others are free for the rest.
    std::vector<Slot> changes;
    std::vector<std::pair<KeyCode, KeySym>> next;
    std::vector<KeyCode> spare;
    for (KeyCode kc : m_free) {
        // A keycode stays only if all its keysyms are still wanted. Otherwise it is given up
        // whole, and those still wanted are lent afresh.
        bool keep = IsLent(kc);
        for (const auto& [lentKc, ks] : m_lent)
            if (lentKc == kc && std::find(wanted.begin(), wanted.end(), ks) == wanted.end()) keep = false;
        if (keep) {
            for (const auto& p : m_lent)
                if (p.first == kc) next.push_back(p);
        } else {
            spare.push_back(kc);
            if (IsLent(kc)) changes.push_back({kc, {}});  // emptied unless refilled below
        }
    }
    std::vector<KeySym> toLend;
    for (KeySym ks : wanted)
        if (std::none_of(next.begin(), next.end(), [ks](const auto& p) { return p.second == ks; }))
            toLend.push_back(ks);
    for (size_t i = 0; i < toLend.size(); i += perKey) {
        const KeyCode kc = spare.back();
        spare.pop_back();
        Slot slot{kc, {}};
        for (size_t k = i; k < toLend.size() && k < i + perKey; ++k) {
            slot.keysyms.push_back(toLend[k]);
            next.emplace_back(kc, toLend[k]);
        }
        // The keycode may be listed for emptying; its new content replaces that, so that a batch
        // names it once.
        std::erase_if(changes, [kc](const Slot& c) { return c.keycode == kc; });
        changes.push_back(std::move(slot));
    }
    Settle();
    Apply(changes);
    m_lent = std::move(next);
    return false;
}

void CLentKeycodes::GiveBack() {
    if (m_lent.empty()) return;
    Settle();
    std::vector<Slot> back;
    // Going through m_free rather than m_lent gives one slot per keycode, however many keysyms it
    // carries.
    for (KeyCode kc : m_free)
        if (IsLent(kc)) back.push_back({kc, {}});
    Apply(back);
    m_lent.clear();
}

}  // namespace qk::keysender
