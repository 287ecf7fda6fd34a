#pragma once
// The key sequence editor's items, their writer, and the pause item's rounding
// and display.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "keyseq/KeyReader.h"

namespace qk::keyseq {

// Bounds of the pause slider, and the step pauses are rounded to.
inline constexpr uint32_t kPauseSliderMinMs = 100;
inline constexpr uint32_t kPauseSliderMaxMs = 5000;
inline constexpr uint32_t kPauseStepMs = 50;

struct EditorItem {
    enum class Kind { kUserName, kPassword, kTab, kEnter, kKey, kText, kPause };
    Kind kind = Kind::kText;
    Modifiers modifiers;   // kKey
    uint32_t keyCode = 0;  // kKey: a virtual key
    std::string text;      // kText
    uint32_t pauseMs = 0;  // kPause

    static EditorItem Of(Kind kind) {
        EditorItem item;
        item.kind = kind;
        return item;
    }
    static EditorItem UserName() { return Of(Kind::kUserName); }
    static EditorItem Password() { return Of(Kind::kPassword); }
    static EditorItem Tab() { return Of(Kind::kTab); }
    static EditorItem Enter() { return Of(Kind::kEnter); }
    static EditorItem Key(Modifiers m, uint32_t code) {
        EditorItem item = Of(Kind::kKey);
        item.modifiers = m;
        item.keyCode = code;
        return item;
    }
    static EditorItem Text(std::string t) {
        EditorItem item = Of(Kind::kText);
        item.text = std::move(t);
        return item;
    }
    static EditorItem Pause(uint32_t ms) {
        EditorItem item = Of(Kind::kPause);
        item.pauseMs = ms;
        return item;
    }
};

std::string WriteEditorItem(const EditorItem& item, const IKeyboardLayout& layout = CurrentKeyboardLayout());
std::string WriteEditorItems(const std::vector<EditorItem>& items,
                             const IKeyboardLayout& layout = CurrentKeyboardLayout());

// The nearest multiple of 50 ms (halves round up).
uint32_t RoundPause(uint32_t ms);
// "<label>:\t<seconds> sec" with the seconds as "%5.2f".
std::string FormatPauseText(const std::string& label, uint32_t ms);
// The same with the label from string resource 1556.
std::string FormatPauseItem(uint32_t ms);

}  // namespace qk::keyseq
