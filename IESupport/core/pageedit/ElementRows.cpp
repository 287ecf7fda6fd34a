/*
 * Turns a page's elements into editable table rows and back, and supplies the choices for the
 * submit and web mode lists. IeRowsFromPage clones the elements, so edits do not touch the page;
 * IePageFromRows builds a new page from the rows in use. Cell text is the link between the two:
 * IeCellText writes it from an element and SetFromCell reads it back, so both must agree on the
 * form for each type. IeTakeOverValues carries known values into a freshly read page and marks
 * elements that have no counterpart.
 */
#include "pageedit/ElementRows.h"

namespace qk::ie {

namespace {

constexpr const char* kChecked = "Checked";
constexpr const char* kVoid = "Void";

// Relies on the codes running without a gap from text (1) to image (10); 5 is left out because it
// exists only while a page is read.
bool HasRow(int type) { return type >= kElText && type <= kElImage && type != kElRadioAbsorbed; }
bool IsButton(int type) { return type == kElButton || type == kElSubmit || type == kElReset || type == kElImage; }

// The value of `cell` put into `element`, as its type reads it.
void SetFromCell(CIeElementDesc& element, const qk::SecureBuffer& cell) {
    switch (element.Type()) {
    case kElText:
    case kElPassword:
        element.SetText(cell);
        break;
    case kElCheckBox:
        // Text other than exactly "Checked" unchecks the box, so the constant has to stay the same
        // in IeCellText and IeCellChoices.
        element.SetChecked(cell.view() == kChecked);
        break;
    case kElRadio:
        if (CIeElemRadioDesc* radio = element.Radio()) {
            const auto& values = radio->GroupValues();
            // Without group values there is no text to compare, so the index becomes 0 whatever
            // the cell holds.
            if (values.empty()) {
                radio->SetSelIndex(0);
                break;
            }
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] == cell.view()) {
                    // The first equal value wins: in "a", "b", "a" the cell "a" gives index 0. A
                    // cell that matches nothing leaves the index as it was.
                    radio->SetSelIndex(int(i));
                    break;
                }
        }
        break;
    case kElSelect:
        // Options are matched by visible text, not by their value attribute, because IeCellText
        // and IeCellChoices show the text.
        if (CIeElemSelDesc* sel = element.Sel())
            for (int i = 0; i < sel->ItemCount(); ++i)
                if (sel->GetItem(i)->text == cell.view()) {
                    sel->SetSelIndex(i);
                    break;
                }
        break;
    default:
        break;
    }
}

}  // namespace

qk::SecureBuffer IeCellText(const CIeElementDesc& element) {
    switch (element.Type()) {
    case kElText:
    case kElPassword:
        return element.Text();
    case kElCheckBox:
        return qk::SecureBuffer(std::string_view(element.Checked() ? kChecked : kVoid));
    case kElRadio:
        if (const CIeElemRadioDesc* radio = element.Radio()) {
            const auto& values = radio->GroupValues();
            const int sel = radio->SelIndex();
            // An index outside the list means no button is checked, and the cell is then empty.
            if (sel >= 0 && sel < int(values.size())) return qk::SecureBuffer(values[size_t(sel)]);
        }
        return {};
    case kElSelect:
        if (const CIeElemSelDesc* sel = element.Sel())
            if (const CIeSelOptItem* item = sel->GetItem(sel->SelIndex()); item && sel->SelIndex() >= 0)
                return qk::SecureBuffer(item->text);
        return {};
    default:
        // Types without a value, such as buttons, show their name instead; SetFromCell ignores
        // that text on the way back.
        return qk::SecureBuffer(element.Name());
    }
}

std::vector<CElementRow> IeRowsFromPage(const CIePageInfo& page) {
    std::vector<CElementRow> rows;
    for (const auto& element : page.Elements()) {
        if (!HasRow(element->Type())) continue;
        CElementRow row;
        // An element that IeTakeOverValues marked as unmatched starts as not used, and
        // IePageFromRows leaves it out unless the row is switched on.
        row.used = !element->Unmatched();
        row.element = element->Clone();
        row.value = IeCellText(*element);
        rows.push_back(std::move(row));
    }
    return rows;
}

CellEditor IeCellEditor(int type) {
    switch (type) {
    case kElText:
        return CellEditor::kText;
    case kElPassword:
        return CellEditor::kPassword;
    case kElCheckBox:
    case kElRadio:
    case kElSelect:
        return CellEditor::kChoice;
    default:
        return CellEditor::kNone;
    }
}

// These texts must equal what SetFromCell compares with, or a picked choice would have no effect.
std::vector<std::string> IeCellChoices(const CIeElementDesc& element) {
    switch (element.Type()) {
    case kElCheckBox:
        return {kChecked, kVoid};
    case kElRadio:
        return element.Radio() ? element.Radio()->GroupValues() : std::vector<std::string>{};
    case kElSelect: {
        std::vector<std::string> texts;
        if (const CIeElemSelDesc* sel = element.Sel())
            for (int i = 0; i < sel->ItemCount(); ++i) texts.push_back(sel->GetItem(i)->text);
        return texts;
    }
    default:
        return {};
    }
}

uint32_t IeTypeTextId(int type) {
    switch (type) {
    case kElText:
        return 3412;
    case kElPassword:
        return 3413;
    case kElCheckBox:
        return 3414;
    case kElRadio:
        return 3415;
    case kElButton:
    case kElSubmit:
    case kElReset:
        return 3416;
    case kElSelect:
        return 3417;
    case kElImage:
        return 3418;
    default:
        return 0;
    }
}

// Address, title and submit choice come from base, but its elements do not: what the result
// contains is decided by the rows and their order.
std::unique_ptr<CIePageInfo> IePageFromRows(const CIePageInfo& base, const std::vector<CElementRow>& rows) {
    auto page = std::make_unique<CIePageInfo>();
    page->CopyBasicData(base);
    for (const CElementRow& row : rows) {
        if (!row.used || !row.element) continue;
        // Working on a clone leaves the row unchanged, so the same rows can be turned into a page
        // again.
        auto copy = row.element->Clone();
        SetFromCell(*copy, row.value);
        page->AddElement(std::move(copy));
    }
    return page;
}

// Values move from current into fresh, matched by identifier: a text field "Itxt_user" receives
// the text of the old "Itxt_user". The result of SetValue is not used, so a refused value leaves
// the fresh one in place without setting the unmatched flag.
void IeTakeOverValues(CIePageInfo& fresh, const CIePageInfo& current) {
    for (const auto& element : fresh.Elements()) {
        const CIeElementDesc* old = IEGetItemById(&current, element->Id());
        if (old)
            element->SetValue(old);
        else
            element->SetUnmatched(1);
    }
}

std::vector<CSubmitChoice> IeSubmitChoices(const CIePageInfo& page) {
    // The two fixed rows come first, "do not submit" with an empty value and then Enter, so the
    // page's buttons start at row 2. IeSubmitChoiceRow depends on row 0 being "do not submit".
    std::vector<CSubmitChoice> choices = {{3404, {}, {}}, {3427, {}, kSubmitEnter}};
    for (const auto& element : page.Elements())
        if (IsButton(element->Type())) choices.push_back({0, element->Name(), element->Id()});
    return choices;
}

int IeSubmitChoiceRow(const std::vector<CSubmitChoice>& choices, const std::string& submit) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].submit == submit) return int(i);
    // A submit value that matches no row, such as the identifier of a button no longer on the
    // page, falls back to "do not submit".
    return 0;
}

const std::vector<CWebModeRow>& IeWebModeRows() {
    static const std::vector<CWebModeRow> rows = {{3400, 1}, {3401, 2}, {3402, 3}, {3403, 4}};
    return rows;
}

int IeWebModeRow(int mode) {
    // Mode 0 counts as mode 3, which gives row 2; a mode not in the table, such as 5, gives -1.
    if (mode == 0) mode = 3;
    const auto& rows = IeWebModeRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].mode == mode) return int(i);
    return -1;
}

}  // namespace qk::ie
