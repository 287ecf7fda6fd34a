// Save and load of a database stream of about 1 MiB, and a text search over
// 20,000 entries.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdNoteItem.h"
#include "database/PwdWebItem.h"
#include "pagedesc/IePageInfo.h"
#include "stream/PwdStream.h"

namespace qk {

namespace {

// Builds databases of application, web and note entries in memory and times three operations on
// them: saving to a stream, loading from one, and a search that finds nothing. Fill puts each
// entry under the root folder of its kind, and the texts depend only on the entry's number, so
// equal counts give equal contents in every run. Filling comes before the timed loops and is not
// measured. The load benchmark gets its input from a save with the same format version.
uint32_t Root(CPwdDatabase& db, uint32_t kind) {
    uint32_t id = 0;
    db.RootFolder(kind, &id);
    return id;
}

// The number goes into every text except the key sequence, so entries differ from one another:
// App(7) has the user name user7 and the password Pw-7-x9#kQ.
std::unique_ptr<CPwdAppItem> App(int i) {
    auto app = std::make_unique<CPwdAppItem>();
    std::string n = std::to_string(i);
    app->SetName("Application login " + n);
    app->SetComment("Account for host " + n);
    app->SetUserName("user" + n);
    app->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
    app->SetMatchFlags(CPwdAppItem::kMatchProgramPath | CPwdAppItem::kMatchWindowTitle);
    app->SetProgramPath("/usr/lib/program-" + n + "/bin/client");
    app->SetWindowTitle("Sign in to server " + n);
    app->SetPassword(("Pw-" + n + "-x9#kQ").c_str(), true);
    return app;
}

std::unique_ptr<CPwdWebItem> Web(int i, int elements) {
    auto web = std::make_unique<CPwdWebItem>();
    std::string n = std::to_string(i);
    web->SetName("Web login " + n);
    web->SetWebMode(1);
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress("https://site" + n + ".example/login");
    page->SetTitle("Site " + n + " - Sign in");
    page->SetSubmit("\r\n");
    for (int e = 0; e < elements; ++e) {
        // Element 0 is a text field and 1 the password; from 2 on, even numbers are text and odd
        // ones check boxes. Ten elements give five text fields, one password and four check boxes.
        int type = e == 0 ? ie::kElText : e == 1 ? ie::kElPassword : e % 2 ? ie::kElCheckBox : ie::kElText;
        auto el = std::make_unique<CIeElementDesc>(type, "field" + std::to_string(e));
        if (type != ie::kElCheckBox) el->SetText("value-" + n + "-" + std::to_string(e));
        el->MakeElementId();
        page->AddElement(std::move(el));
    }
    web->SetPage(std::move(page));
    return web;
}

void Fill(CPwdDatabase& db, int apps, int webs, int notes) {
    uint32_t appRoot = Root(db, qk::kKindApp), webRoot = Root(db, qk::kKindWeb), noteRoot = Root(db, qk::kKindNote);
    for (int i = 0; i < apps; ++i) db.AddEntry(appRoot, App(i));
    for (int i = 0; i < webs; ++i) db.AddEntry(webRoot, Web(i, 10));
    for (int i = 0; i < notes; ++i) {
        auto note = std::make_unique<CPwdNoteItem>();
        note->SetName("Note " + std::to_string(i));
        note->SetComment("Some free text of note " + std::to_string(i));
        db.AddEntry(noteRoot, std::move(note));
    }
}

void BM_SaveDatabase(benchmark::State& state) {
    CPwdDatabase db;
    Fill(db, 5000, 1000, 0);
    size_t bytes = 0;
    for (auto _ : state) {
        // A new stream for each save, so that its size is that of one save and not a running
        // total.
        CPwdStream s;
        db.Save(s, qk::kDbFormatVersion);
        bytes = s.Size();
        benchmark::DoNotOptimize(s.Buffer());
    }
    state.counters["stream_bytes"] = double(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
    CPwdDatabase source;
    Fill(source, 5000, 1000, 0);
    CPwdStream saved;
    source.Save(saved, qk::kDbFormatVersion);
    // Stays alive across iterations: the first load meets an empty database, the later ones a
    // database that has been loaded before.
    CPwdDatabase db;
    for (auto _ : state) {
        // A new reader each time, so that every load starts at the first saved byte.
        CPwdStream s(saved.Buffer(), saved.Size());
        benchmark::DoNotOptimize(db.Load(s, qk::kDbFormatVersion));
    }
    state.counters["stream_bytes"] = double(saved.Size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(saved.Size()));
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

// A text found nowhere: every field of every entry is compared once.
void BM_FindTextMiss(benchmark::State& state) {
    CPwdDatabase db;
    Fill(db, 12000, 4000, 4000);
    bool caseSensitive = state.range(0) != 0;
    for (auto _ : state) {
        CDbSearchState st;
        // The two runs differ only in bit 0x0020: the options are 0x79E without it and 0x7BE with
        // it.
        st.options =
            0x0004 | 0x0008 | 0x0010 | 0x0002 | 0x0080 | 0x0100 | 0x0200 | 0x0400 | (caseSensitive ? 0x0020 : 0);
        st.text = "no such text";
        benchmark::DoNotOptimize(db.FindText(st));
    }
    // 20000 is the sum of the counts given to Fill above (12000 + 4000 + 4000); change them
    // together or the item rate is wrong.
    state.SetItemsProcessed(int64_t(state.iterations()) * 20000);
}
BENCHMARK(BM_FindTextMiss)->Arg(0)->Arg(1)->ArgName("case_sensitive")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qk

BENCHMARK_MAIN();
