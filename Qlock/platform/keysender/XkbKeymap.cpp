/*
 * Answers key and character lookups from a copy of the server's keyboard map, modifier map, active
 * group and locked modifiers. Load must run first, and again after a layout or lock change, since
 * the lookups do not ask the server. Find walks the keycodes, EffectiveGroup picks the group a key
 * uses, and ModsForLevel works out which modifiers reach the matching level. UnusedKeycodes and
 * KeycodesOf scan the same map for whole keys.
 */
#include "keysender/XkbKeymap.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <bit>
#include <string_view>

namespace qk::keysender {

bool CXkbKeymap::Load(Display* display) {
    m_xkb.reset(XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd));
    m_modmap.reset(XGetModifierMapping(display));
    XkbStateRec state{};
    if (!m_xkb || !m_modmap || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
    m_group = state.group;
    m_lockedMods = state.locked_mods;
    // The index is valid only within the map just fetched, so the old one is dropped; the loop
    // below also needs -1 to start.
    m_fourLevelType = -1;
    // Type names come with the names, not with the map.
    XkbGetNames(display, XkbKeyTypeNamesMask, m_xkb.get());
    for (int i = 0; i < m_xkb->map->num_types && m_fourLevelType < 0; ++i) {
        const x11::XPtr<char> name(m_xkb->map->types[i].name ? XGetAtomName(display, m_xkb->map->types[i].name)
                                                             : nullptr);
        if (name && std::string_view(name.get()) == "FOUR_LEVEL") m_fourLevelType = i;
    }
    return true;
}

int CXkbKeymap::EffectiveGroup(KeyCode keycode) const {
    const int groups = XkbKeyNumGroups(m_xkb.get(), keycode);
    if (groups == 0) return -1;
    if (m_group < groups) return m_group;
    // A key with fewer groups than the active one follows its out-of-range rule.
    const unsigned info = XkbKeyGroupInfo(m_xkb.get(), keycode);
    // With two groups on the key and active group 2 (the third), clamping gives 1 and wrapping
    // gives 2 % 2 = 0.
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int g = XkbOutOfRangeGroupNumber(info);
        return g < groups ? g : 0;
    }
    default:
        return m_group % groups;
    }
}

KeySym CXkbKeymap::KeysymAt(KeyCode keycode, int level) const {
    if (!m_xkb || keycode < m_xkb->min_key_code || keycode > m_xkb->max_key_code) return NoSymbol;
    const int group = EffectiveGroup(keycode);
    if (group < 0 || level >= XkbKeyGroupWidth(m_xkb.get(), keycode, group)) return NoSymbol;
    return XkbKeySymEntry(m_xkb.get(), keycode, level, group);
}

// The key must have a group, which Find checks first. Returns nullopt when no pressable
// combination gives the level under the current locks.
std::optional<unsigned> CXkbKeymap::ModsForLevel(KeyCode keycode, int level) const {
    const int group = EffectiveGroup(keycode);
    const XkbKeyTypePtr type = XkbKeyKeyType(m_xkb.get(), keycode, group);
    const unsigned typeMask = type->mods.mask;
    // Modifiers that can be held with a key of their own (locks cannot).
    unsigned pressable = 0;
    for (int i = 0; i < 8; ++i)
        if ((typeMask & (1u << i)) && i != LockMapIndex && ModifierKey(i)) pressable |= 1u << i;
    std::optional<unsigned> best;
    // Every subset of the pressable modifiers, the fewest first.
    for (unsigned held = pressable;; held = (held - 1) & pressable) {
        // Locks count as held. With Caps Lock on and a type listing Shift alone (1) and Lock alone
        // (2) as level 1, level 0 needs Shift: 1 | 2 = 3 is unlisted and so gives level 0.
        const unsigned effective = (held | m_lockedMods) & typeMask;
        int got = 0;
        for (int e = 0; e < type->map_count; ++e) {
            const XkbKTMapEntryRec& entry = type->map[e];
            if (entry.active && entry.mods.mask == effective) {
                got = entry.level;
                break;
            }
        }
        // Counting bits picks the fewest modifiers, as the walk itself goes down by value: 5, 4,
        // 1, 0 for pressable 5.
        if (got == level && (!best || std::popcount(held) < std::popcount(*best))) best = held;
        if (held == 0) break;
    }
    return best;
}

template <class Match>
std::optional<KeyChoice> CXkbKeymap::Find(Match match) const {
    if (!m_xkb) return std::nullopt;
    for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc) {
        const auto keycode = static_cast<KeyCode>(kc);
        const int group = EffectiveGroup(keycode);
        if (group < 0) continue;
        const int width = XkbKeyGroupWidth(m_xkb.get(), keycode, group);
        for (int level = 0; level < width; ++level) {
            if (!match(XkbKeySymEntry(m_xkb.get(), keycode, level, group))) continue;
            // A match whose level cannot be reached is passed over, and the search goes on to
            // later levels and keys.
            if (auto mods = ModsForLevel(keycode, level)) return KeyChoice{keycode, *mods};
        }
    }
    return std::nullopt;
}

std::optional<KeyChoice> CXkbKeymap::FindCharacter(uint32_t character) const {
    return Find([character](KeySym ks) { return ks != NoSymbol && xkb_keysym_to_utf32(ks) == character; });
}

std::optional<KeyChoice> CXkbKeymap::FindKeysym(KeySym keysym) const {
    return Find([keysym](KeySym ks) { return ks == keysym; });
}

std::vector<KeyCode> CXkbKeymap::UnusedKeycodes() const {
    std::vector<KeyCode> unused;
    if (!m_xkb) return unused;
    for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc) {
        if (XkbKeyNumSyms(m_xkb.get(), kc) != 0) continue;
        bool modifier = false;
        // A lent modifier key would change the modifier state when tapped, so keycodes in any of
        // the eight rows are left out.
        for (int i = 0; i < 8 * m_modmap->max_keypermod; ++i) modifier |= m_modmap->modifiermap[i] == kc;
        if (!modifier) unused.push_back(static_cast<KeyCode>(kc));
    }
    return unused;
}

std::vector<KeyCode> CXkbKeymap::KeycodesOf(std::initializer_list<KeySym> keysyms) const {
    std::vector<KeyCode> found;
    if (!m_xkb) return found;
    for (int kc = m_xkb->min_key_code; kc <= m_xkb->max_key_code; ++kc) {
        if (XkbKeyNumSyms(m_xkb.get(), kc) == 0) continue;
        // Reads the first group whatever group is active, unlike KeysymAt.
        const KeySym first = XkbKeySymEntry(m_xkb.get(), kc, 0, 0);
        for (KeySym ks : keysyms)
            if (first == ks) found.push_back(static_cast<KeyCode>(kc));
    }
    return found;
}

KeyCode CXkbKeymap::ModifierKey(int modIndex) const {
    if (!m_modmap) return 0;
    // Rows are max_keypermod long, with zeros in unused places: at 4 per row, modifier 7 covers
    // entries 28 to 31.
    for (int i = 0; i < m_modmap->max_keypermod; ++i)
        if (KeyCode kc = m_modmap->modifiermap[modIndex * m_modmap->max_keypermod + i]) return kc;
    return 0;
}

}  // namespace qk::keysender
