#pragma once
// The row icon list of the entry lists: 16-pixel icons, indexed as the view
// uses them (2 note, 4 web, 5 application; 10+s, 20+s, 30+s the same kinds
// holding quick slot s). They are the cells of the resource library's row
// icon bitmap; without the library (tests that link only the string table)
// the view falls back to icons drawn here.

#include <QPixmap>
#include <cstdint>
#include <vector>

namespace qk {
class ResourceLibrary;
}

namespace qk::ui {

inline constexpr int kIconNote = 2;
inline constexpr int kIconWeb = 4;
inline constexpr int kIconApp = 5;
inline constexpr int kIconAppSlot = 10;
inline constexpr int kIconWebSlot = 20;
inline constexpr int kIconNoteSlot = 30;

// -1 for kinds without icons.
int RowIconIndex(uint32_t kind, int quickSlot);
// The library's row icons, or the drawn ones when `resources` is null or its
// bitmap is missing or cannot be read.
std::vector<QPixmap> LoadRowIcons(const ResourceLibrary* resources);
// The cells of the strip picture at `path` (empty when it cannot be read).
std::vector<QPixmap> RowIconsFromStrip(const QString& path);
std::vector<QPixmap> MakeDrawnRowIcons();

}  // namespace qk::ui
