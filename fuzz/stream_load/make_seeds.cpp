// Writes the seed streams of fuzz_stream_load into the folder given as argument.

#include <cstdio>
#include <string>

#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdNoteItem.h"
#include "database/PwdWebItem.h"
#include "pagedesc/IePageInfo.h"
#include "stream/PwdStream.h"

using namespace qk;

namespace {

// The stream is built in memory first and its bytes go to the file with nothing added, because the
// fuzzer hands the whole input to the loader. The format version must be the one the fuzzer loads
// with.
void Write(const std::string& path, const CPwdDatabase& db) {
    CPwdStream s;
    db.Save(s, qk::kDbFormatVersion);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(s.Buffer(), 1, s.Size(), f);
        std::fclose(f);
    }
}

// The id comes back through the pointer; it stays 0 if RootFolder does not set it.
uint32_t Root(CPwdDatabase& db, uint32_t kind) {
    uint32_t id = 0;
    db.RootFolder(kind, &id);
    return id;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];

    // This one database grows through the whole program, so each seed also holds what the earlier
    // ones held. The order of the Write calls therefore decides what lands in which file.
    CPwdDatabase db;
    Write(dir + "/empty.bin", db);

    auto app = std::make_unique<CPwdAppItem>();
    app->SetName("Mail");
    app->SetUserName("bob");
    app->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
    app->SetMatchFlags(CPwdAppItem::kMatchProgramPath);
    app->SetProgramPath("/usr/bin/mutt");
    app->SetPassword("pw", true);
    app->SetQuickSlot(1);
    // The move gives the entry away and leaves app null, so every field has to be set before this
    // call.
    db.AddEntry(Root(db, qk::kKindApp), std::move(app));
    auto pair = std::make_unique<CPwdAppItem>();
    pair->SetName("Pair");
    pair->SetMatchFlags(CPwdAppItem::kMatchPairForm);
    pair->SetPair({1, 2});
    // The second entry goes into a folder of its own, so that the seed holds more than root
    // folders.
    CPwdFolder* work = db.CreateFolder(qk::kKindApp, "Work", false);
    db.AddEntry(work->Id(), std::move(pair));
    Write(dir + "/app.bin", db);

    auto web = std::make_unique<CPwdWebItem>();
    web->SetName("Bank");
    web->SetWebMode(2);
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress("http://127.0.0.1/");
    page->SetTitle("Bank");
    page->SetSubmit("\r\n");
    for (int type : {ie::kElText, ie::kElPassword, ie::kElCheckBox, ie::kElSubmit}) {
        auto e = std::make_unique<CIeElementDesc>(type, "f" + std::to_string(type));
        // This relies on the order of the element type constants: types up to kElPassword get a
        // text, the later ones in the list stay without.
        if (type <= ie::kElPassword) e->SetText("v");
        page->AddElement(std::move(e));
    }
    auto radio = std::make_unique<CIeElementDesc>(ie::kElRadio, "r");
    auto group = std::make_unique<CIeElemRadioDesc>();
    group->NewGroup();
    group->AddGroupValue("a");
    group->AddGroupValue("b");
    group->SetSelIndex(1);
    radio->SetRadio(std::move(group));
    page->AddElement(std::move(radio));
    auto sel = std::make_unique<CIeElementDesc>(ie::kElSelect, "s");
    auto list = std::make_unique<CIeElemSelDesc>();
    auto item = std::make_unique<CIeSelOptItem>();
    item->text = "One";
    item->value = "1";
    list->AddItem(std::move(item));
    // The list has one item, and the index is -1, so the seed also carries a negative number.
    list->SetSelIndex(-1);
    sel->SetSel(std::move(list));
    page->AddElement(std::move(sel));
    web->SetPage(std::move(page));
    db.AddEntry(Root(db, qk::kKindWeb), std::move(web));
    auto note = std::make_unique<CPwdNoteItem>();
    note->SetName("Note");
    note->SetComment("text\r\nmore");
    db.AddEntry(Root(db, qk::kKindNote), std::move(note));
    Write(dir + "/every_kind.bin", db);
    return 0;
}
