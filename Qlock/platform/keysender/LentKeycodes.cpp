#include "keysender/LentKeycodes.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>

namespace qk::keysender {

std::optional<KeyCode> CLentKeycodes::Find(KeySym keysym) const {
    for (const auto& [kc, ks] : m_lent)
        if (ks == keysym) return kc;
    return std::nullopt;
}

bool CLentKeycodes::IsLent(KeyCode keycode) const {
    return std::any_of(m_lent.begin(), m_lent.end(), [keycode](const auto& p) { return p.first == keycode; });
}

void CLentKeycodes::Settle() {
    if (!m_pressedSinceChange) return;
    XSync(m_display, False);
    m_settle();
    m_pressedSinceChange = false;
}

void CLentKeycodes::Apply(const std::vector<std::pair<KeyCode, KeySym>>& changes) {
    // One XKB request for the whole batch: clients get a single mapping
    // notification (each one makes them fetch and compile the keymap again).
    struct XkbFree {
        void operator()(XkbDescPtr p) const { XkbFreeKeyboard(p, 0, True); }
    };
    std::unique_ptr<XkbDescRec, XkbFree> xkb(XkbGetMap(m_display, XkbAllClientInfoMask | XkbAllServerInfoMask, XkbUseCoreKbd));
    if (!xkb) return;
    XkbMapChangesRec record{};
    int low = 255, high = 0;
    for (const auto& [kc, ks] : changes) {
        if (ks == NoSymbol) {
            XkbChangeTypesOfKey(xkb.get(), kc, 0, XkbGroup1Mask, nullptr, &record);
        } else {
            // A letter with two cases gets both, on the alphabetic type, so that
            // Caps Lock and Shift behave on it as on any letter key.
            KeySym lower = ks, upper = ks;
            XConvertCase(ks, &lower, &upper);
            const bool cased = lower != upper;
            int type[1] = {cased ? XkbAlphabeticIndex : XkbOneLevelIndex};
            XkbChangeTypesOfKey(xkb.get(), kc, 1, XkbGroup1Mask, type, &record);
            KeySym* syms = XkbResizeKeySyms(xkb.get(), kc, cased ? 2 : 1);
            if (!syms) continue;
            syms[0] = cased ? lower : ks;
            if (cased) syms[1] = upper;
        }
        low = std::min<int>(low, kc);
        high = std::max<int>(high, kc);
    }
    record.changed |= XkbKeySymsMask;
    record.first_key_sym = static_cast<KeyCode>(low);
    record.num_key_syms = static_cast<unsigned char>(high - low + 1);
    XkbChangeMap(m_display, xkb.get(), &record);
    XSync(m_display, False);
}

bool CLentKeycodes::Lend(const std::vector<KeySym>& keysyms) {
    std::vector<KeySym> wanted;
    for (KeySym ks : keysyms) {
        if (wanted.size() == m_free.size()) break;
        if (std::find(wanted.begin(), wanted.end(), ks) == wanted.end()) wanted.push_back(ks);
    }
    // Keycodes that keep their keysym stay; the others are free for the rest.
    std::vector<std::pair<KeyCode, KeySym>> next;
    std::vector<KeyCode> spare;
    for (KeyCode kc : m_free) {
        const auto lent = std::find_if(m_lent.begin(), m_lent.end(), [kc](const auto& p) { return p.first == kc; });
        if (lent != m_lent.end() && std::find(wanted.begin(), wanted.end(), lent->second) != wanted.end())
            next.push_back(*lent);
        else
            spare.push_back(kc);
    }
    std::vector<std::pair<KeyCode, KeySym>> changes;
    for (KeySym ks : wanted) {
        if (std::any_of(next.begin(), next.end(), [ks](const auto& p) { return p.second == ks; })) continue;
        changes.emplace_back(spare.back(), ks);
        next.emplace_back(spare.back(), ks);
        spare.pop_back();
    }
    if (changes.empty()) return true;
    Settle();
    Apply(changes);
    m_lent = std::move(next);
    return false;
}

void CLentKeycodes::GiveBack() {
    if (m_lent.empty()) return;
    Settle();
    std::vector<std::pair<KeyCode, KeySym>> back;
    for (const auto& p : m_lent) back.emplace_back(p.first, NoSymbol);
    Apply(back);
    m_lent.clear();
}

}  // namespace qk::keysender
