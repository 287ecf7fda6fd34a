/*
 * Turns the entries read from another password manager into items of the database and gathers what
 * the user must be told. AddForeignEntries first picks one free base folder name, then handles the
 * entries in order: it shortens their texts, finds or makes the folder for their group path, gives
 * them a name unique there and adds them as a web or an application login. The counters, the set
 * of shortened field kinds and the lists of titles left out grow during that loop and become notes
 * after it. SummaryLines then turns the finished summary into sentences.
 */
#include "interchange/ImportMapping.h"

#include <map>
#include <set>

#include "database/PwdAppItem.h"
#include "database/PwdWebItem.h"
#include "database/TextLimits.h"
#include "interchange/AutoType.h"
#include "pagedesc/SimplePage.h"

namespace qk::interchange {

namespace {

// "Import", else Import[1], ...: free in both kinds, with every group folder below it.
std::string BaseName(const CPwdDatabase& db) {
    // Both kinds are searched because web and application logins share this one base name. A
    // folder such as "Import/Work" also makes "Import" taken, while "Imports" does not, since the
    // test wants the name itself or the name followed by a slash.
    std::string name = "Import";
    auto taken = [&](const std::string& n) {
        for (uint32_t kind : {kKindApp, kKindWeb})
            for (const auto& folder : *db.FolderListOf(kind))
                if (folder->Name() == n || folder->Name().rfind(n + "/", 0) == 0) return true;
        return false;
    };
    while (taken(name)) CPwdDatabase::NextUniqueName(name);
    return name;
}

// Cut to what a stored text holds, at a character boundary; reported once per field kind.
std::string Fit(std::string text, size_t limit, bool characters, const char* what, std::set<std::string>& cut) {
    // The end moves forward one whole UTF-8 character at a time, continuation bytes (10xxxxxx)
    // included. With a limit of 4 bytes, "aéé" (1 + 2 + 2 bytes) gives ends 1 and 3; the next
    // would be 5, so "aé" is kept. When counting characters, a limit of 2 gives the same text.
    size_t end = 0, count = 0;
    while (end < text.size() && (characters ? count < limit : end < limit)) {
        size_t next = end + 1;
        while (next < text.size() && (uint8_t(text[next]) & 0xC0) == 0x80) ++next;
        if (!characters && next > limit) break;
        end = next;
        ++count;
    }
    if (end < text.size()) {
        text.resize(end);
        cut.insert(what);
    }
    return text;
}

// Maps a group path to a folder id and creates the folder on first use, so a path without entries
// gets none. The kind is part of the key: the same path can lead to one web folder and one
// application folder.
class CFolders {
public:
    CFolders(CPwdDatabase& db, std::string base) : m_db(db), m_base(std::move(base)) {}
    uint32_t For(uint32_t kind, const std::vector<std::string>& path) {
        std::string name = m_base;
        for (const std::string& group : path) name += "/" + group;
        // A new key starts with id 0, which stands for "no folder yet". If CreateFolder fails, the
        // 0 stays in the map, so the next entry with this path tries again.
        auto& id = m_ids[{kind, name}];
        if (id == 0) {
            if (CPwdFolder* folder = m_db.CreateFolder(kind, name, false)) id = folder->Id();
        }
        return id;
    }

private:
    CPwdDatabase& m_db;
    std::string m_base;
    std::map<std::pair<uint32_t, std::string>, uint32_t> m_ids;
};

// Needs the folder's id, so the folder must be found or made before the entry is named. Entries
// added earlier in the same import count as taken too; two foreign entries of the same title
// therefore end up with different names.
std::string UniqueEntryName(CPwdDatabase& db, uint32_t folderId, std::string name) {
    uint32_t kinds = kKindApp | kKindWeb;
    CPwdFolder* folder = db.FindFolder(folderId, kinds);
    if (!folder) return name;
    auto taken = [&](const std::string& n) {
        for (const auto& entry : folder->Entries())
            if (entry->Name() == n) return true;
        return false;
    };
    while (taken(name)) CPwdDatabase::NextUniqueName(name);
    return name;
}

}  // namespace

CImportSummary AddForeignEntries(CPwdDatabase& db, const CForeignSource& source) {
    CImportSummary summary;
    summary.folder = BaseName(db);
    CFolders folders(db, summary.folder);
    std::set<std::string> cut, unknownPlaceholders;
    uint32_t attachments = 0, otp = 0, history = 0, custom = 0, urls = 0;

    std::vector<std::string> tooLong, notAdded;
    for (const CForeignEntry& foreign : source.entries) {
        // A password is never cut (a cut password no longer logs in), and one
        // longer than a stored text would make the whole save fail: left out.
        if (foreign.password.size() > kMaxTextBytes) {
            tooLong.push_back(foreign.title);
            continue;
        }
        // Counted after the password check, so an entry left out for its long password adds
        // nothing to these totals.
        attachments += foreign.attachments;
        otp += foreign.otpSeeds;
        history += foreign.historyItems;
        custom += foreign.customFields;
        urls += foreign.furtherUrls;
        const std::string name =
            Fit(foreign.title.empty() ? std::string("(no title)") : foreign.title, kMaxTextBytes, false, "titles", cut);
        const std::string comment = Fit(foreign.notes, kMaxCommentChars, true, "notes", cut);
        const std::string user = Fit(foreign.userName, kMaxTextBytes, false, "user names", cut);
        // The URL alone decides the kind. An auto-type sequence or window title of an entry with a
        // URL is not used.
        if (!foreign.url.empty()) {
            const uint32_t folderId = folders.For(kKindWeb, foreign.groupPath);
            auto web = std::make_unique<CPwdWebItem>();
            web->SetName(UniqueEntryName(db, folderId, name));
            web->SetComment(comment);
            std::unique_ptr<CIePageInfo> page = ie::IeMakeSimplePage(user, foreign.password);
            page->SetAddress(Fit(foreign.url, kMaxTextBytes, false, "addresses", cut));
            web->SetWebMode(uint16_t(ie::kSimplePageWebMode));
            web->SetPage(std::move(page));
            std::unique_ptr<CPwdItem> entry = std::move(web);
            if (db.AddEntry(folderId, std::move(entry)))
                ++summary.webLogins;
            else
                notAdded.push_back(foreign.title);
        } else {
            const uint32_t folderId = folders.For(kKindApp, foreign.groupPath);
            auto app = std::make_unique<CPwdAppItem>();
            app->SetName(UniqueEntryName(db, folderId, name));
            app->SetComment(comment);
            app->SetUserName(user);
            app->SetPassword(foreign.password, true);
            std::vector<std::string> unknown;
            std::string sequence = AutoTypeToKeySequence(
                foreign.autoTypeSequence.empty() ? kKeePassDefaultSequence : foreign.autoTypeSequence, unknown);
            // A key sequence is replaced as a whole instead of being shortened, because a cut
            // could fall inside a key's notation. The second call's unknown placeholders go into a
            // list of their own and are dropped.
            if (!FitsText(sequence)) {
                std::vector<std::string> none;
                sequence = AutoTypeToKeySequence(kKeePassDefaultSequence, none);
                cut.insert("auto-type sequences (the standard one was used)");
            }
            unknownPlaceholders.insert(unknown.begin(), unknown.end());
            app->SetKeySequence(sequence);
            if (!foreign.autoTypeWindow.empty()) {
                app->SetWindowTitle(Fit(foreign.autoTypeWindow, kMaxTextBytes, false, "window titles", cut));
                app->SetMatchFlags(CPwdAppItem::kMatchWindowTitle);
            }
            std::unique_ptr<CPwdItem> entry = std::move(app);
            if (db.AddEntry(folderId, std::move(entry)))
                ++summary.appLogins;
            else
                notAdded.push_back(foreign.title);
        }
    }
    auto count = [&](uint32_t n, const char* what) {
        if (n) summary.notes.push_back(std::to_string(n) + " " + what + " not carried over (no place for them here)");
    };
    count(attachments, "attachments");
    count(otp, "one-time password seeds");
    count(history, "history items");
    count(custom, "custom fields");
    count(urls, "further page addresses");
    if (source.itemsSkipped)
        summary.notes.push_back(std::to_string(source.itemsSkipped) + " items that are not logins were skipped");
    for (const std::string& what : cut) summary.notes.push_back("some " + what + " were cut to what an entry holds");
    // Names at most five titles, each shortened to 64 characters, but gives the full number: seven
    // titles are listed as five followed by ", ...". The set passed to Fit is thrown away, since
    // shortening a title for this message is no change to an entry.
    auto leftOut = [&](const std::vector<std::string>& titles, const char* why) {
        if (titles.empty()) return;
        std::set<std::string> unused;
        std::string list;
        for (size_t i = 0; i < titles.size() && i < 5; ++i)
            list += (i ? ", \"" : "\"") + Fit(titles[i], 64, true, "", unused) + "\"";
        if (titles.size() > 5) list += ", ...";
        summary.notes.push_back(std::to_string(titles.size()) + " entries left out, " + why + ": " + list);
    };
    leftOut(tooLong, "their password is longer than 65,535 bytes");
    leftOut(notAdded, "the database could not take them");
    if (!unknownPlaceholders.empty()) {
        std::string list;
        for (const std::string& p : unknownPlaceholders) list += (list.empty() ? "" : ", ") + p;
        summary.notes.push_back("auto-type placeholders left out: " + list);
    }
    return summary;
}

std::vector<std::string> SummaryLines(const CImportSummary& summary) {
    std::vector<std::string> lines;
    lines.push_back("Imported into \"" + summary.folder + "\": " + std::to_string(summary.appLogins) +
                    " application logins, " + std::to_string(summary.webLogins) + " web logins.");
    // The notes are stored without a full stop, which is added here; a note that brings its own
    // would end in two.
    for (const std::string& note : summary.notes) lines.push_back(note + ".");
    return lines;
}

}  // namespace qk::interchange
