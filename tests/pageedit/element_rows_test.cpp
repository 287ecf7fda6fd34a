// The element list's logic: rows from a page, a page from edited rows, the
// refresh that keeps the user's values, the submit and web mode lists.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../pagedesc/page_fixtures.h"
#include "pageedit/ElementRows.h"

namespace qk {

namespace {

using namespace ie;

// Tests the conversion between a page description and the editable rows of the element list, in
// both directions. Cells flattens rows into one string, with a plus or minus for the tick, then
// the id and value, so a single comparison covers order, ticks and cell texts. RowOf hands a test
// the row to edit, and IePageFromRows builds a page from the base page and the edited rows. The
// refresh test chains these steps: rows, edits, page, take-over into a fresh page, rows again.
std::string Cells(const std::vector<CElementRow>& rows) {
    std::string out;
    for (const auto& r : rows)
        out += std::string(r.used ? "+" : "-") + r.element->Id() + "=" + std::string(r.value.view()) + " ";
    return out;
}

// Returns a reference, so an unknown id has no null to stand for it; the throw makes a misspelled
// id fail the test.
CElementRow& RowOf(std::vector<CElementRow>& rows, const std::string& id) {
    for (auto& r : rows)
        if (r.element->Id() == id) return r;
    throw std::runtime_error("no row " + id);
}

TEST(ElementRows, OneRowPerElementWithTheCellTextOfItsType) {
    auto page = EveryTypePage();
    // An absorbed radio button must yield no row, so "gone" is absent from the expected string.
    page->AddElement(std::make_unique<CIeElementDesc>(kElRadioAbsorbed, "gone"));
    // Index 1 is the password field. Marking it unmatched turns its sign into a minus below, while
    // its value stays in the cell.
    page->GetElement(1)->SetUnmatched(1);
    const auto rows = IeRowsFromPage(*page);
    EXPECT_EQ(Cells(rows),
              "+Itxt_user=bob -Ipwd_pass=Hunter2! +Ichk_keep=Checked +Irad_sex=f +Irad_agree= +Ise_lang=Option 2 "
              "+Ibut_b6=b6 +Isub_b7=b7 +Ires_b8=b8 +Iimg_b10=b10 ");
    EXPECT_EQ(IeCellEditor(kElPassword), CellEditor::kPassword);
    EXPECT_EQ(IeCellEditor(kElSubmit), CellEditor::kNone);
    EXPECT_EQ(IeCellChoices(*page->GetElement(2)), (std::vector<std::string>{"Checked", "Void"}));
    EXPECT_EQ(IeCellChoices(*page->GetElement(5)), (std::vector<std::string>{"Option 0", "Option 1", "Option 2"}));
    EXPECT_EQ(IeTypeTextId(kElReset), 3416u);
}

TEST(ElementRows, APageFromTheEditedRows) {
    auto base = EveryTypePage();
    auto rows = IeRowsFromPage(*base);
    // Each case edits one cell. A text that names no radio value or option leaves the old index in
    // place: "q" keeps 1 (f) and "Klingon" keeps 2 (Option 2).
    struct Case {
        const char* label;
        std::string id, cell;
        std::function<void(const CIePageInfo&)> check;
    } cases[] = {
        {"text", "Itxt_user", "carol",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Itxt_user")->Text().view(), "carol"); }},
        {"check box void", "Ichk_keep", "Void",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Ichk_keep")->Checked(), 0); }},
        {"radio group value", "Irad_sex", "x",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Irad_sex")->Radio()->SelIndex(), 2); }},
        {"radio value not in the group", "Irad_sex", "q",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Irad_sex")->Radio()->SelIndex(), 1); }},
        {"radio without group values", "Irad_agree", "yes",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Irad_agree")->Radio()->SelIndex(), 0); }},
        {"selection option", "Ise_lang", "Option 0",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Ise_lang")->Sel()->SelIndex(), 0); }},
        {"selection naming no option", "Ise_lang", "Klingon",
         [](const CIePageInfo& p) { EXPECT_EQ(IEGetItemById(&p, "Ise_lang")->Sel()->SelIndex(), 2); }},
    };
    for (const Case& c : cases) {
        // A copy per case keeps one edit from leaking into the next.
        auto edited = rows;
        RowOf(edited, c.id).value = qk::SecureBuffer(c.cell);
        auto page = IePageFromRows(*base, edited);
        SCOPED_TRACE(c.label);
        c.check(*page);
        EXPECT_EQ(page->Address(), base->Address());
        EXPECT_EQ(page->Submit(), "Isub_Go");
    }
    // Unticked rows drop out of the page, yet page-level data such as the title still comes from
    // the base.
    for (auto& r : rows) r.used = false;
    auto none = IePageFromRows(*base, rows);
    EXPECT_EQ(none->ElementCount(), 0);
    EXPECT_EQ(none->Title(), "Sign in");
}

TEST(ElementRows, RefreshKeepsTheUsersValuesAndLeavesNewElementsUnticked) {
    auto base = EveryTypePage();
    auto rows = IeRowsFromPage(*base);
    RowOf(rows, "Itxt_user").value = qk::SecureBuffer(std::string_view("edited"));
    RowOf(rows, "Ichk_keep").value = qk::SecureBuffer(std::string_view("Void"));
    // Unticking drops lang from the current page, so the refresh has no value for it: the row
    // keeps the fresh page's Option 1 and comes out unticked.
    RowOf(rows, "Ise_lang").used = false;
    auto current = IePageFromRows(*base, rows);

    // The page now: user, pass, keep, lang, and a new field; the rest is gone.
    CIePageInfo fresh;
    fresh.SetAddress("http://127.0.0.1:8080/login2.html");
    fresh.AddElement(TextElement(kElText, "user", ""));
    fresh.AddElement(TextElement(kElPassword, "pass", ""));
    fresh.AddElement(std::make_unique<CIeElementDesc>(kElCheckBox, "keep"));
    // Checked here but Void in the edited rows, so the Void expected below has to come from the
    // take-over.
    fresh.GetElement(2)->SetChecked(1);
    fresh.GetElement(2)->MakeElementId();
    fresh.AddElement(Selection("lang", 1, 3));
    fresh.AddElement(TextElement(kElText, "otp", ""));
    IeTakeOverValues(fresh, *current);
    EXPECT_EQ(Cells(IeRowsFromPage(fresh)),
              "+Itxt_user=edited +Ipwd_pass=Hunter2! +Ichk_keep=Void -Ise_lang=Option 1 -Itxt_otp= ");
}

TEST(ElementRows, SubmitAndWebModeLists) {
    CIePageInfo noButtons;
    auto two = IeSubmitChoices(noButtons);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].textId, 3404u);
    EXPECT_EQ(two[1].submit, "\r\n");
    auto all = IeSubmitChoices(*EveryTypePage());
    ASSERT_EQ(all.size(), 6u);
    // The two fixed choices come before the page's buttons, so b6 is row 2 and b7 is row 3.
    EXPECT_EQ(all[3].text, "b7");
    EXPECT_EQ(IeSubmitChoiceRow(all, "Isub_b7"), 3);
    EXPECT_EQ(IeSubmitChoiceRow(all, "Isub_gone"), 0);
    EXPECT_EQ(IeSubmitChoiceRow(all, "\r\n"), 1);
    EXPECT_EQ(IeWebModeRow(0), 2);
    EXPECT_EQ(IeWebModeRows()[size_t(IeWebModeRow(4))].textId, 3403u);
    // A mode without a row gives -1, unlike the submit lookup above, which falls back to row 0.
    // Test the result before using it as an index.
    EXPECT_EQ(IeWebModeRow(9), -1);
}

}  // namespace

}  // namespace qk
