#pragma once
// The notifications a tree list sends its owner, and their record. The owner
// answers at once; the answer matters only for kListDragOver.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace qk::ui {

enum ListCode : int {
    kListEnter = 0,        // Enter on the focused row
    kListDoubleClick = 1,  // on a row's icon or text; `point` is the pointer
    kListDragOver = 2,     // answer true to allow the drop
    kListRenamed = 3,      // in-place editing of the first column ended; `text`
    kListExpanded = 4,
    kListCollapsed = 5,
    kListDropped = 6,  // `dragged` over `secondId`
    kListDelete = 7,
    kListPendingRefresh = 8,  // never sent by a list: the view's idle work
    kListCheckCell = 9,       // a check-box cell flipped; `checkState`, `column`
};

// The second id of a drag or drop over empty space.
inline constexpr uint32_t kNoRow = 0xFFFFFFFFu;
// The fixed number every record carries.
inline constexpr uint32_t kListRecordTag = 1111;

struct ListNotification {
    QWidget* control = nullptr;
    uint32_t tag = kListRecordTag;
    uint32_t userWord = 0;
    QPoint point;
    uint32_t id = 0;                // the row concerned (for a drag: the first dragged row)
    uint32_t secondId = kNoRow;     // codes 2 and 6: the row under the pointer
    int checkState = 0;             // code 9
    int column = 0;                 // code 9: the cell's column
    QString text;                   // code 3
    std::vector<uint32_t> dragged;  // code 6, in list order
};

class IListOwner {
public:
    virtual ~IListOwner() = default;
    virtual bool OnListNotify(int code, ListNotification& record) = 0;
};

}  // namespace qk::ui
