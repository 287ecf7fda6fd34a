#pragma once
// The search dialog (264): a search text with a drop-down history, one check
// box per search option, and two buttons: search the current list first, or
// all lists at once.

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace qk::ui {

enum class SearchScope { kCurrentFirst, kAllLists };

struct SearchRequest {
    std::string text;
    uint32_t options = 0;
    SearchScope scope = SearchScope::kCurrentFirst;
};

// The option bits offered, in the dialog's order.
const std::vector<uint32_t>& SearchOptionBits();

// Starts from `request` (the last search); false on Cancel. `history` is
// shown most recent first.
bool RunSearchDialog(QWidget* parent, SearchRequest& request, const std::vector<std::string>& history);

// Moves `text` to the top of the history, dropping an older equal entry.
void PushSearchHistory(std::vector<std::string>& history, const std::string& text);

}  // namespace qk::ui
