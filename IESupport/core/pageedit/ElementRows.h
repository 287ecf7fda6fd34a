#pragma once
// The logic behind the element list of the capture wizard and the web entry
// dialog, without widgets: a page's elements as rows (used, name, type and the
// value as the cell shows it), a page built back from edited rows, the submit
// choice and web mode lists, and the refresh that keeps the user's values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/secure_buffer.h"
#include "pagedesc/IePageInfo.h"

namespace qk::ie {

enum class CellEditor { kNone, kText, kPassword, kChoice };

struct CElementRow {
    bool used = true;
    std::shared_ptr<const CIeElementDesc> element;  // the element the row stands for
    qk::SecureBuffer value;                         // the value cell's text
};

// One row per element of types 1 to 4 and 6 to 10, ticked unless unmatched.
std::vector<CElementRow> IeRowsFromPage(const CIePageInfo& page);
// The value cell's text for an element.
qk::SecureBuffer IeCellText(const CIeElementDesc& element);
// How the value cell of the element is edited, and the values offered for a choice
// ("Checked"/"Void" for a check box, the group values, the option texts).
CellEditor IeCellEditor(int type);
std::vector<std::string> IeCellChoices(const CIeElementDesc& element);
// Resource text of the type column (3412 to 3418).
uint32_t IeTypeTextId(int type);

// The base page's address, title and submit choice, and a copy of each used
// row's element with the value from its cell.
std::unique_ptr<CIePageInfo> IePageFromRows(const CIePageInfo& base, const std::vector<CElementRow>& rows);

// Each element of the fresh page takes the value of the element with its
// identifier in `current`; the others are marked unmatched.
void IeTakeOverValues(CIePageInfo& fresh, const CIePageInfo& current);

// The submit choice list: no submit, Enter, then each button of the page.
struct CSubmitChoice {
    uint32_t textId = 0;  // the fixed rows' resource text; 0 for a button
    std::string text;     // the button's name
    std::string submit;   // what the page stores: "", "\r\n" or the button's identifier
};
std::vector<CSubmitChoice> IeSubmitChoices(const CIePageInfo& page);
// The row of the choice (the first when none fits).
int IeSubmitChoiceRow(const std::vector<CSubmitChoice>& choices, const std::string& submit);

// The web mode list: resource text and mode, in list order.
struct CWebModeRow {
    uint32_t textId;
    int mode;
};
const std::vector<CWebModeRow>& IeWebModeRows();
// The row of the mode; a mode of 0 is taken as 3 (a new entry).
int IeWebModeRow(int mode);

}  // namespace qk::ie
