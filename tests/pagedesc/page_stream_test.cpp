// Byte layout of the page description block and the rules for short data.

#include <gtest/gtest.h>

#include "page_fixtures.h"

namespace qk {

namespace {

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::unique_ptr<CIeElementDesc> LoadElement(const Bytes& block, int version = ie::kVerDatabase) {
    StreamOver in(block);
    auto e = std::make_unique<CIeElementDesc>();
    e->LoadFromStream(*in.stream, version);
    return e;
}

std::unique_ptr<CIePageInfo> LoadPage(const Bytes& block, uint32_t header = CPwdStream::kHeaderWord) {
    StreamOver in(block, header);
    auto page = std::make_unique<CIePageInfo>();
    page->LoadFromStream(*in.stream, ie::kVerDatabase);
    return page;
}

void ExpectSameElement(const CIeElementDesc& a, const CIeElementDesc& b) {
    SCOPED_TRACE(a.Id());
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Id(), b.Id());
    EXPECT_EQ(a.Text().view(), b.Text().view());
    EXPECT_EQ(a.Checked(), b.Checked());
    ASSERT_EQ(a.Radio() != nullptr, b.Radio() != nullptr);
    if (a.Radio()) {
        EXPECT_EQ(a.Radio()->IsGroup(), b.Radio()->IsGroup());
        EXPECT_EQ(a.Radio()->GroupValues(), b.Radio()->GroupValues());
        if (a.Radio()->IsGroup()) {
            EXPECT_EQ(a.Radio()->SelIndex(), b.Radio()->SelIndex());
        } else {
            EXPECT_EQ(a.Radio()->Value(), b.Radio()->Value());
            EXPECT_EQ(a.Radio()->Checked(), b.Radio()->Checked());
        }
    }
    ASSERT_EQ(a.Sel() != nullptr, b.Sel() != nullptr);
    if (a.Sel()) {
        EXPECT_EQ(a.Sel()->SelIndex(), b.Sel()->SelIndex());
        ASSERT_EQ(a.Sel()->ItemCount(), b.Sel()->ItemCount());
        for (int i = 0; i < a.Sel()->ItemCount(); ++i) {
            EXPECT_EQ(a.Sel()->GetItem(i)->text, b.Sel()->GetItem(i)->text);
            EXPECT_EQ(a.Sel()->GetItem(i)->value, b.Sel()->GetItem(i)->value);
            EXPECT_EQ(a.Sel()->GetItem(i)->index, b.Sel()->GetItem(i)->index);
        }
    }
}

const Bytes kUserBob = {0x01, 0x00, 0x04, 0x00, 0x75, 0x73, 0x65, 0x72, 0x03, 0x00, 0x62, 0x6F, 0x62};
const Bytes kRadioHead = {0x04, 0x00, 0x01, 0x00, 0x72, 0x01, 0x01, 0x01, 0x00};

}  // namespace

TEST(PageStream, EmptyPageIsEightZeroBytes) {
    CIePageInfo page;
    EXPECT_EQ(BlockOf(page, ie::kVerDatabase), Bytes(8, 0));
    auto loaded = LoadPage(Bytes(8, 0));
    EXPECT_EQ(loaded->Address(), "");
    EXPECT_EQ(loaded->ElementCount(), 0);
}

TEST(PageStream, ElementBlocksMatchTheStoredLayout) {
    struct Case {
        const char* what;
        std::unique_ptr<CIeElementDesc> element;
        int version;
        Bytes bytes;
    };
    auto check = std::make_unique<CIeElementDesc>(ie::kElCheckBox, "keep");
    check->SetChecked(1);
    auto single = std::make_unique<CIeElementDesc>(ie::kElRadio, "r");
    single->SetRadio(std::make_unique<CIeElemRadioDesc>());
    single->Radio()->SetValue("a");
    single->Radio()->SetChecked(1);
    auto noRadio = std::make_unique<CIeElementDesc>(ie::kElRadio, "r");
    Case cases[] = {
        {"text input", TextElement(ie::kElText, "user", "bob"), 2, kUserBob},
        {"password input",
         TextElement(ie::kElPassword, "pw", "x"),
         2,
         {0x02, 0x00, 0x02, 0x00, 0x70, 0x77, 0x01, 0x00, 0x78}},
        {"check box", std::move(check), 2, {0x03, 0x00, 0x04, 0x00, 0x6B, 0x65, 0x65, 0x70, 0x01}},
        {"submit button",
         std::make_unique<CIeElementDesc>(ie::kElSubmit, "Go"),
         2,
         {0x07, 0x00, 0x02, 0x00, 0x47, 0x6F}},
        {"radio group, lists", RadioGroup("r", {"a", "b", "c"}, 1), 2,
         Cat({kRadioHead, {0x03, 0x00, 0x01, 0x00, 0x61, 0x01, 0x00, 0x62, 0x01, 0x00, 0x63}})},
        {"radio group, no lists", RadioGroup("r", {"a", "b", "c"}, 1), 0, Cat({kRadioHead, {0x00, 0x00}})},
        {"radio group, none checked",
         RadioGroup("r", {"a"}, -1),
         2,
         {0x04, 0x00, 0x01, 0x00, 0x72, 0x01, 0x01, 0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x61}},
        {"single radio button",
         std::move(single),
         2,
         {0x04, 0x00, 0x01, 0x00, 0x72, 0x01, 0x00, 0x01, 0x00, 0x61, 0x01}},
        {"radio without description", std::move(noRadio), 2, {0x04, 0x00, 0x01, 0x00, 0x72, 0x00}},
        {"selection, nothing selected, no lists",
         Selection("s", -1, 2),
         0,
         {0x09, 0x00, 0x01, 0x00, 0x73, 0x01, 0x02, 0x00, 0xFF, 0xFF, 0x00}},
        {"selection with options", Selection("s", 1, 1), 2, {0x09, 0x00, 0x01, 0x00, 0x73, 0x01, 0x01, 0x00, 0x01,
                                                             0x00, 0x01, 0x08, 0x00, 'O',  'p',  't',  'i',  'o',
                                                             'n',  ' ',  '0',  0x02, 0x00, 'v',  '0',  0x00, 0x00}},
        {"selection without options, lists",
         Selection("s", -1, 0),
         2,
         {0x09, 0x00, 0x01, 0x00, 0x73, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BlockOf(*c.element, c.version), c.bytes);
    }
}

TEST(PageStream, LoadedElementRebuildsItsIdentifier) {
    struct Case {
        Bytes bytes;
        const char* id;
    };
    const Case cases[] = {
        {{0x07, 0x00, 0x02, 0x00, 0x47, 0x6F}, "Isub_Go"},
        {{0x09, 0x00, 0x04, 0x00, 'l', 'a', 'n', 'g', 0x00}, "Ise_lang"},
        {{0x05, 0x00, 0x01, 0x00, 0x71, 0x00}, "Unknown_q"},
        {{0x2A, 0x00, 0x01, 0x00, 0x71}, "Unknown_q"},
        {{0x08, 0x00, 0x00, 0x00}, "Ires_"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadElement(c.bytes)->Id(), c.id);
}

TEST(PageStream, RadioGroupLoadsWithAndWithoutValueList) {
    auto group = LoadElement(Cat({kRadioHead, {0x03, 0x00, 0x01, 0x00, 0x61, 0x00, 0x00, 0x01, 0x00, 0x63}}));
    ASSERT_NE(group->Radio(), nullptr);
    EXPECT_TRUE(group->Radio()->IsGroup());
    EXPECT_EQ(group->Radio()->SelIndex(), 1);
    // An absent value text still takes its place in the group.
    EXPECT_EQ(group->Radio()->GroupValues(), (std::vector<std::string>{"a", "", "c"}));

    auto noList = LoadElement(Cat({kRadioHead, {0x00, 0x00}}));
    ASSERT_NE(noList->Radio(), nullptr);
    EXPECT_FALSE(noList->Radio()->IsGroup());
    EXPECT_EQ(noList->Radio()->SelIndex(), 1);

    auto noneChecked = LoadElement({0x04, 0x00, 0x00, 0x00, 0x01, 0x01, 0xFF, 0xFF, 0x00, 0x00});
    EXPECT_EQ(noneChecked->Radio()->SelIndex(), -1);
}

TEST(PageStream, SelectionWithNothingSelectedLoadsAsMinusOne) {
    auto loaded = LoadElement({0x09, 0x00, 0x01, 0x00, 0x73, 0x01, 0x02, 0x00, 0xFF, 0xFF, 0x00});
    ASSERT_NE(loaded->Sel(), nullptr);
    EXPECT_EQ(loaded->Sel()->SelIndex(), -1);
    EXPECT_EQ(loaded->Sel()->ItemCount(), 0);  // the options were left out
    EXPECT_EQ(loaded->Sel()->PageOptCount(), 0);

    // With no option count from a live page only "nothing selected" fits.
    auto source = Selection("s", -1, 2);
    EXPECT_TRUE(loaded->SetValue(source.get()));
    source->Sel()->SetSelIndex(0);
    EXPECT_FALSE(loaded->SetValue(source.get()));
    EXPECT_EQ(loaded->Sel()->SelIndex(), -1);
}

TEST(PageStream, OptionIndexIsReadUnsigned) {
    auto loaded =
        LoadElement({0x09, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF});
    ASSERT_EQ(loaded->Sel()->ItemCount(), 1);
    EXPECT_EQ(loaded->Sel()->GetItem(0)->index, 65535);
}

TEST(PageStream, VersionOneStreamHoldsNoElements) {
    CPwdStream out;
    auto page = EveryTypePage();
    page->StoreToStream(out, ie::kVerDatabase);
    Bytes block(out.Buffer() + 4, out.Buffer() + out.Size());

    constexpr uint32_t kHeaderVersion1 = 0x8421;  // (0x8421 >> 5) & 31 == 1
    auto loaded = LoadPage(block, kHeaderVersion1);
    EXPECT_EQ(loaded->Address(), page->Address());
    EXPECT_EQ(loaded->Title(), page->Title());
    EXPECT_EQ(loaded->Submit(), page->Submit());
    EXPECT_EQ(loaded->ElementCount(), 0);
}

TEST(PageStream, EveryElementTypeRoundTrips) {
    auto page = EveryTypePage();
    page->SetSubmit(ie::kSubmitEnter);
    Bytes block = BlockOf(*page, ie::kVerDatabase);
    const size_t submitAt = 2 + page->Address().size() + 2 + page->Title().size();
    EXPECT_EQ(Bytes(block.begin() + submitAt, block.begin() + submitAt + 4), (Bytes{0x02, 0x00, 0x0D, 0x0A}));

    auto loaded = LoadPage(block);
    EXPECT_EQ(loaded->Address(), page->Address());
    EXPECT_EQ(loaded->Title(), page->Title());
    EXPECT_EQ(loaded->Submit(), "\r\n");
    ASSERT_EQ(loaded->ElementCount(), page->ElementCount());
    for (int i = 0; i < page->ElementCount(); ++i) ExpectSameElement(*page->GetElement(i), *loaded->GetElement(i));
    EXPECT_EQ(BlockOf(*loaded, ie::kVerDatabase), block);
}

TEST(PageStream, WithoutListBitGroupsAndOptionsAreDropped) {
    auto page = EveryTypePage();
    auto loaded = LoadPage(BlockOf(*page, 0));
    const CIeElementDesc* group = IEGetItemById(loaded.get(), "Irad_sex");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->Radio()->IsGroup());
    const CIeElementDesc* lang = IEGetItemById(loaded.get(), "Ise_lang");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->Sel()->SelIndex(), 2);
    EXPECT_EQ(lang->Sel()->ItemCount(), 0);
    EXPECT_EQ(IEGetFirstItemByType(loaded.get(), ie::kElPassword)->Text().view(), "Hunter2!");
}

TEST(PageStream, ShortDataReadsAsEmptyAndConsumesOnlyWhatIsThere) {
    // A text whose count runs past the end is absent; only its count is consumed.
    StreamOver cut({0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x61});
    CIeElementDesc e;
    e.LoadFromStream(*cut.stream, ie::kVerDatabase);
    EXPECT_EQ(e.Type(), ie::kElText);
    EXPECT_TRUE(e.Text().empty());
    EXPECT_EQ(cut.stream->Remaining(), 1u);

    // A radio block without its kind byte is a single button.
    auto radio = LoadElement({0x04, 0x00, 0x00, 0x00, 0x01});
    ASSERT_NE(radio->Radio(), nullptr);
    EXPECT_FALSE(radio->Radio()->IsGroup());
    EXPECT_EQ(radio->Radio()->Checked(), 0);

    // Every cut of a full page loads; the elements stored wholly before the
    // cut come back unchanged. (Bytes past a cut text are read as whatever
    // they hold, so what follows a cut is not predictable.)
    auto page = EveryTypePage();
    Bytes block = BlockOf(*page, ie::kVerDatabase);
    std::vector<size_t> elementEnds;
    size_t at = 2 + page->Address().size() + 2 + page->Title().size() + 2 + page->Submit().size() + 2;
    for (const auto& e : page->Elements()) elementEnds.push_back(at += BlockOf(*e, ie::kVerDatabase).size());
    for (size_t n = 0; n <= block.size(); ++n) {
        auto loaded = LoadPage(Bytes(block.begin(), block.begin() + n));
        for (size_t i = 0; i < elementEnds.size() && elementEnds[i] <= n; ++i) {
            ASSERT_NE(loaded->GetElement(int(i)), nullptr) << n;
            EXPECT_EQ(BlockOf(*loaded->GetElement(int(i)), 2), BlockOf(*page->GetElement(int(i)), 2)) << n;
        }
    }
    EXPECT_EQ(BlockOf(*LoadPage(block), ie::kVerDatabase), block);
}

TEST(PageStream, LoadReplacesWhatThePageHeld) {
    auto page = EveryTypePage();
    StreamOver in(Bytes(8, 0));
    page->LoadFromStream(*in.stream, ie::kVerDatabase);
    EXPECT_EQ(page->Address(), "");
    EXPECT_EQ(page->ElementCount(), 0);
}

}  // namespace qk
