#pragma once
// Keycodes lent to keysyms the active layout lacks (é on a US keyboard, ж,
// 中, an emoji), and given back afterwards.
//
// A client turns a key event into a keysym with the map it holds when it
// reads the event, and it fetches the new map only when it reads the mapping
// notification. Changing a keycode's keysym while presses of it are still
// queued at the client makes those presses arrive as the new keysym (or as
// nothing, once it is given back). So a keycode is never remapped while its
// presses may be unread: the keysyms a text needs are lent out before the
// text is typed, and when the lent keycodes run out, or when they are given
// back, the focused client is first waited for until it has read what was sent.

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qk::keysender {

class CLentKeycodes {
public:
    // `settle` returns once the clients have read the events sent so far.
    CLentKeycodes(Display* display, std::function<void()> settle) : m_display(display), m_settle(std::move(settle)) {}
    ~CLentKeycodes() { GiveBack(); }
    CLentKeycodes(const CLentKeycodes&) = delete;
    CLentKeycodes& operator=(const CLentKeycodes&) = delete;

    // The keycodes that may be lent (from the keymap); set before the first
    // Lend. With the index of a four-level key type (Shift and the third-level
    // modifier choose the level), each keycode carries four keysyms; with -1, one.
    void SetFree(std::vector<KeyCode> free, int fourLevelType) {
        m_free = std::move(free);
        m_fourLevelType = fourLevelType;
    }

    // The keycode lent to keysym, if it is lent now.
    std::optional<KeyCode> Find(KeySym keysym) const;
    // Lends a keycode to each keysym, in order, as far as they go, reusing
    // keycodes that already carry one of them. Returns false when the map
    // changed (the caller reloads its snapshot).
    bool Lend(const std::vector<KeySym>& keysyms);
    bool IsLent(KeyCode keycode) const;
    // A lent keycode was pressed: the next change waits for clients to read it.
    void MarkPressed() { m_pressedSinceChange = true; }
    // Every lent keycode back to no symbol.
    void GiveBack();

private:
    void Settle();
    struct Slot {
        KeyCode keycode;
        std::vector<KeySym> keysyms;  // empty: the keycode goes back to no symbol
    };
    void Apply(const std::vector<Slot>& slots);

    Display* m_display;
    std::function<void()> m_settle;
    std::vector<KeyCode> m_free;
    int m_fourLevelType = -1;
    std::vector<std::pair<KeyCode, KeySym>> m_lent;
    bool m_pressedSinceChange = false;
};

}  // namespace qk::keysender
