#pragma once
// The row icon list of the entry lists: 16-pixel icons, indexed as the view
// uses them (2 note, 4 web, 5 application; 10+s, 20+s, 30+s the same kinds
// holding quick slot s).

#include <QPixmap>
#include <cstdint>
#include <vector>

namespace qk::ui {

inline constexpr int kIconNote = 2;
inline constexpr int kIconWeb = 4;
inline constexpr int kIconApp = 5;
inline constexpr int kIconAppSlot = 10;
inline constexpr int kIconWebSlot = 20;
inline constexpr int kIconNoteSlot = 30;

// -1 for kinds without icons.
int RowIconIndex(uint32_t kind, int quickSlot);
std::vector<QPixmap> MakeRowIcons();

}  // namespace qk::ui
