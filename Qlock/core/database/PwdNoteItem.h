#pragma once
// CPwdNoteItem (kind 1024): a title (the name) and a free text (the comment).

#include "database/PwdItem.h"

namespace qk {

class CPwdNoteItem : public CPwdItem {
public:
    CPwdNoteItem() : CPwdItem(qk::kKindNote) {}
};

}  // namespace qk
