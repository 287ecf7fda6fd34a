/*
 * Moves databases and entries to and from stream bytes and builds the sample entries that go into
 * them. A typical test makes an entry, hands it to a root folder, saves the database to bytes and
 * loads those into a second database. Expected bytes are put together by hand from length-prefixed
 * texts and raw byte lists, independently of the stream class.
 */
#pragma once
// Builders shared by the database tests.

#include <cstdint>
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

using Bytes = std::vector<uint8_t>;

// The result starts with the 4-byte header word. It is a copy, because the stream and its buffer
// end with this function.
inline Bytes SaveBytes(const CPwdDatabase& db) {
    CPwdStream s;
    db.Save(s, qk::kDbFormatVersion);
    return Bytes(s.Buffer(), s.Buffer() + s.Size());
}

// False means damage such as a folder of the wrong kind; data that merely ends early still gives
// true.
inline bool LoadBytes(CPwdDatabase& db, const Bytes& bytes) {
    CPwdStream s(bytes.data(), bytes.size());
    return db.Load(s, qk::kDbFormatVersion);
}

// The record bytes one entry writes (without the stream's header word).
inline Bytes EntryBytes(const CPwdItem& entry) {
    CPwdStream s;
    entry.Save(s, qk::kDbFormatVersion);
    return Bytes(s.Buffer() + 4, s.Buffer() + s.Size());
}

// Two length bytes, low byte first, then the text without a terminator: "pw" gives 02 00 70 77.
// The length must fit in 16 bits.
inline Bytes Text(const std::string& t) {
    // Reserved first: GCC 12 at -O2 misreads the insert into a two-byte vector.
    Bytes b;
    b.reserve(2 + t.size());
    b.push_back(uint8_t(t.size()));
    b.push_back(uint8_t(t.size() >> 8));
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The match flags leave out the pair form, so the path and title set here are stored.
inline std::unique_ptr<CPwdAppItem> AppLogin(const std::string& name, const std::string& user,
                                             const std::string& password, const std::string& path = {}) {
    auto app = std::make_unique<CPwdAppItem>();
    app->SetName(name);
    app->SetUserName(user);
    app->SetPassword(password.c_str(), true);
    app->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
    app->SetMatchFlags(CPwdAppItem::kMatchProgramPath | CPwdAppItem::kMatchWindowTitle);
    app->SetProgramPath(path.empty() ? "/usr/bin/" + name : path);
    app->SetWindowTitle(name + " - Sign in");
    return app;
}

inline std::unique_ptr<CIeElementDesc> PageField(int type, const std::string& name, const std::string& value) {
    auto e = std::make_unique<CIeElementDesc>(type, name);
    e->SetText(value);
    e->MakeElementId();
    return e;
}

// User name and password are not fields of the web login itself; they are the texts of two page
// elements.
inline std::unique_ptr<CPwdWebItem> WebLogin(const std::string& name, const std::string& address,
                                             const std::string& user, const std::string& password) {
    auto web = std::make_unique<CPwdWebItem>();
    web->SetName(name);
    web->SetWebMode(2);
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress(address);
    page->SetTitle(name + " login");
    page->SetSubmit("\r\n");
    page->AddElement(PageField(ie::kElText, "user", user));
    page->AddElement(PageField(ie::kElPassword, "pass", password));
    web->SetPage(std::move(page));
    return web;
}

// The body of a note is its comment.
inline std::unique_ptr<CPwdNoteItem> Note(const std::string& title, const std::string& text) {
    auto note = std::make_unique<CPwdNoteItem>();
    note->SetName(title);
    note->SetComment(text);
    return note;
}

// Adds the entry to the root folder of its kind and answers its new id.
inline uint32_t AddToRoot(CPwdDatabase& db, std::unique_ptr<CPwdItem> entry) {
    uint32_t rootId = 0;
    db.RootFolder(entry->Kind(), &rootId);
    // Taken before the move, which empties the pointer. Ids start at 2, so 0 can stand for a
    // refused entry.
    CPwdItem* raw = entry.get();
    if (!db.AddEntry(rootId, std::move(entry))) return 0;
    return raw->Id();
}

}  // namespace qk
