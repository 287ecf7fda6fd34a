// Copy, lookup and value operations of the page description classes.

#include <gtest/gtest.h>

#include "page_fixtures.h"

namespace qk {

namespace {

std::vector<int> TypesOf(const CIePageInfo& page) {
    std::vector<int> types;
    for (const auto& e : page.Elements()) types.push_back(e->Type());
    return types;
}

}  // namespace

TEST(PageOperations, MakeElementId) {
    struct Case {
        int type;
        const char* name;
        const char* suffix;
        const char* id;
    };
    const Case cases[] = {
        {ie::kElText, "login", "", "Itxt_login"},
        {ie::kElPassword, "pw", "", "Ipwd_pw"},
        {ie::kElCheckBox, "keep", "", "Ichk_keep"},
        {ie::kElRadio, "sex", "", "Irad_sex"},
        {ie::kElButton, "Go", "", "Ibut_Go"},
        {ie::kElSubmit, "", "", "Isub_"},
        {ie::kElReset, "Clear", "", "Ires_Clear"},
        {ie::kElSelect, "lang", "", "Ise_lang"},
        {ie::kElImage, "12:go.gif", "", "Iimg_12:go.gif"},
        {ie::kElRadioAbsorbed, "sex", "", "Unknown_sex"},
        {0, "x", "", "Unknown_x"},
        {ie::kElText, "login", "2", "Itxt_login_2"},
    };
    for (const auto& c : cases) {
        CIeElementDesc e(c.type, c.name);
        e.MakeElementId(c.suffix);
        EXPECT_EQ(e.Id(), c.id);
    }
    EXPECT_EQ(CIeElementDesc().Id(), "");
}

TEST(PageOperations, ElementCopyIsDeepAndResetsFillState) {
    auto page = EveryTypePage();
    for (const auto& source : page->Elements()) {
        source->SetMatchCount(3);
        source->SetMatchPos(2);
        source->SetUnmatched(1);
        auto copy = TextElement(ie::kElText, "old", "stale");
        copy->CopyData(*source);
        SCOPED_TRACE(source->Id());
        EXPECT_EQ(copy->Type(), source->Type());
        EXPECT_EQ(copy->Id(), source->Id());
        EXPECT_EQ(copy->Unmatched(), 1);
        EXPECT_EQ(copy->MatchCount(), 0);
        EXPECT_EQ(copy->MatchPos(), 0);
        EXPECT_EQ(copy->Text().view(), source->Text().view());
        EXPECT_EQ(BlockOf(*copy, ie::kVerDatabase), BlockOf(*source, ie::kVerDatabase));
    }
    // The copy owns its own value objects.
    auto group = RadioGroup("r", {"a", "b"}, 0);
    auto copy = group->Clone();
    group->Radio()->AddGroupValue("c");
    group->Radio()->SetSelIndex(2);
    EXPECT_EQ(copy->Radio()->GroupValues().size(), 2u);
    EXPECT_EQ(copy->Radio()->SelIndex(), 0);
    auto sel = Selection("s", 1, 2);
    auto selCopy = sel->Clone();
    EXPECT_EQ(selCopy->Sel()->PageOptCount(), 2);
    sel.reset();
    EXPECT_EQ(selCopy->Sel()->GetItem(1)->value, "v1");
}

TEST(PageOperations, ElementCopyGivesButtonsNoValue) {
    CIeElementDesc button(ie::kElButton, "Go");
    button.SetText("leftover");
    button.SetRadio(std::make_unique<CIeElemRadioDesc>());
    CIeElementDesc copy;
    copy.CopyData(button);
    EXPECT_TRUE(copy.Text().empty());
    EXPECT_EQ(copy.Radio(), nullptr);

    auto self = TextElement(ie::kElPassword, "pw", "keep me");
    self->CopyData(*self);
    EXPECT_EQ(self->Text().view(), "keep me");
}

TEST(PageOperations, SetValue) {
    auto text = TextElement(ie::kElText, "u", "old");
    auto other = TextElement(ie::kElText, "u2", "new");
    auto password = TextElement(ie::kElPassword, "u", "pw");
    EXPECT_FALSE(text->SetValue(nullptr));
    EXPECT_FALSE(text->SetValue(password.get()));
    EXPECT_EQ(text->Text().view(), "old");
    EXPECT_TRUE(text->SetValue(other.get()));
    EXPECT_EQ(text->Text().view(), "new");
    EXPECT_EQ(text->Name(), "u");

    CIeElementDesc check(ie::kElCheckBox, "c"), checked(ie::kElCheckBox, "c");
    checked.SetChecked(1);
    EXPECT_TRUE(check.SetValue(&checked));
    EXPECT_EQ(check.Checked(), 1);

    // Radio: only the selected index travels.
    auto group = RadioGroup("r", {"a", "b", "c"}, 0);
    auto fresh = RadioGroup("r", {"x"}, 2);
    EXPECT_TRUE(group->SetValue(fresh.get()));
    EXPECT_EQ(group->Radio()->SelIndex(), 2);
    EXPECT_EQ(group->Radio()->GroupValues().size(), 3u);
    CIeElementDesc bare(ie::kElRadio, "r");
    EXPECT_FALSE(bare.SetValue(fresh.get()));
    EXPECT_FALSE(group->SetValue(&bare));

    // Selection: the index must lie below the live list's option count.
    struct SelCase {
        int source;
        int pageCount;
        bool ok;
        int after;
    };
    const SelCase cases[] = {{1, 3, true, 1}, {2, 3, true, 2}, {3, 3, false, 0}, {-1, 0, true, -1}, {0, 0, false, 0}};
    for (const auto& c : cases) {
        auto target = Selection("s", 0, c.pageCount);
        auto source = Selection("s", c.source, 5);
        EXPECT_EQ(target->SetValue(source.get()), c.ok) << c.source;
        EXPECT_EQ(target->Sel()->SelIndex(), c.after) << c.source;
    }
    CIeElementDesc noSel(ie::kElSelect, "s");
    auto source = Selection("s", 0, 1);
    EXPECT_FALSE(noSel.SetValue(source.get()));

    CIeElementDesc submit(ie::kElSubmit, "a"), submit2(ie::kElSubmit, "b");
    EXPECT_TRUE(submit.SetValue(&submit2));
    EXPECT_EQ(submit.Name(), "a");
}

TEST(PageOperations, RemoveTypesKeepsTheOrderOfTheRest) {
    CIePageInfo page;
    for (int type : {4, 5, 1, 5, 2}) page.AddElement(std::make_unique<CIeElementDesc>(type));
    page.RemoveTypes(ie::kElRadioAbsorbed);
    EXPECT_EQ(TypesOf(page), (std::vector<int>{4, 1, 2}));
    page.RemoveTypes(ie::kElSelect);
    EXPECT_EQ(TypesOf(page), (std::vector<int>{4, 1, 2}));
}

TEST(PageOperations, PageCopies) {
    auto source = EveryTypePage();
    auto target = EveryTypePage();
    target->SetAddress("http://elsewhere/");
    target->CopyBasicData(*source);
    EXPECT_EQ(target->Address(), source->Address());
    EXPECT_EQ(target->Submit(), source->Submit());
    EXPECT_EQ(target->ElementCount(), 0);

    target->CopyData(*source);
    EXPECT_EQ(BlockOf(*target, ie::kVerDatabase), BlockOf(*source, ie::kVerDatabase));
    EXPECT_NE(target->GetElement(0), source->GetElement(0));
    EXPECT_EQ(target->GetElement(0)->Id(), "Itxt_user");

    // Copying a page onto itself keeps it.
    Bytes before = BlockOf(*source, ie::kVerDatabase);
    source->CopyData(*source);
    source->CopyBasicData(*source);
    EXPECT_EQ(BlockOf(*source, ie::kVerDatabase), before);

    auto clone = source->Clone();
    EXPECT_EQ(BlockOf(*clone, ie::kVerDatabase), before);
}

TEST(PageOperations, ListAccessorsAndDestroy) {
    CIePageInfo page;
    EXPECT_EQ(page.AddElement(TextElement(ie::kElText, "a", "")), 1);
    EXPECT_EQ(page.AddElement(TextElement(ie::kElText, "b", "")), 2);
    EXPECT_EQ(page.AddElement(nullptr), 2);
    EXPECT_EQ(page.GetElement(2), nullptr);
    EXPECT_EQ(page.GetElement(-1), nullptr);
    EXPECT_EQ(page.GetElement(1)->Name(), "b");

    CIeElemSelDesc sel;
    EXPECT_EQ(sel.AddItem(std::make_unique<CIeSelOptItem>()), 1);
    EXPECT_EQ(sel.GetItem(1), nullptr);
    EXPECT_EQ(sel.GetItem(-1), nullptr);
    EXPECT_NE(sel.GetItem(0), nullptr);

    auto e = Selection("s", 1, 2);
    e->SetMatchPos(-1);
    e->DestroyData();
    EXPECT_EQ(e->Type(), 0);
    EXPECT_EQ(e->Id(), "");
    EXPECT_EQ(e->Sel(), nullptr);
    EXPECT_EQ(e->MatchPos(), 0);

    auto full = EveryTypePage();
    full->SetPageComplete(1);
    full->DestroyData();
    EXPECT_EQ(BlockOf(*full, ie::kVerDatabase), Bytes(8, 0));
    EXPECT_EQ(full->PageComplete(), 0);
}

TEST(PageOperations, Lookups) {
    auto page = EveryTypePage();
    page->AddElement(TextElement(ie::kElText, "user", "second"));
    EXPECT_EQ(IEGetFirstItemByType(static_cast<CIePageInfo*>(nullptr), ie::kElText), nullptr);
    EXPECT_EQ(IEGetItemById(static_cast<CIePageInfo*>(nullptr), "Itxt_user"), nullptr);
    EXPECT_EQ(IEGetFirstItemByType(page.get(), ie::kElText)->Text().view(), "bob");
    EXPECT_EQ(IEGetFirstItemByType(page.get(), ie::kElPassword)->Text().view(), "Hunter2!");
    EXPECT_EQ(IEGetFirstItemByType(page.get(), ie::kElRadioAbsorbed), nullptr);
    EXPECT_EQ(IEGetItemById(page.get(), "Itxt_user")->Text().view(), "bob");
    EXPECT_EQ(IEGetItemById(page.get(), "itxt_user"), nullptr);
    EXPECT_EQ(IEGetItemById(page.get(), "Ise_lang")->Type(), ie::kElSelect);
    EXPECT_EQ(IEGetItemById(page.get(), "Ise_"), nullptr);
}

}  // namespace qk
