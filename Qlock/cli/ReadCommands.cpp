// ls, show and export: reading a database without changing it.

#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/EntryFields.h"
#include "cli/JsonWriter.h"
#include "cli/SecureOutput.h"
#include "database/PwdAppItem.h"
#include "database/PwdWebItem.h"

namespace qk::cli {

namespace {

// Prints database contents as a tab-separated list, as the fields of one entry, or as a JSON
// document. Listing and showing share one walk over all kinds and folders; showing and exporting
// hand each entry to DescribeEntry, which reports its fields to a sink that formats them as text
// or JSON. Entries are used by reference, so the database access is held until the output is done.
// A write error sticks in the output object, so the final Flush also reports earlier failures.
std::string UserNameOf(const CPwdItem& entry) {
    if (entry.Kind() == kKindApp) return static_cast<const CPwdAppItem&>(entry).UserName();
    if (entry.Kind() == kKindWeb) return static_cast<const CPwdWebItem&>(entry).UserNameValue();
    return {};
}

// Calls fn(folder, entry) for every entry of every kind; fn(folder, nullptr)
// first for each folder.
template <typename Fn>
void ForEachFolderAndEntry(const CPwdDatabase& db, Fn&& fn) {
    for (uint32_t kind : kAllKinds)
        for (const auto& folder : *db.FolderListOf(kind)) {
            fn(*folder, static_cast<const CPwdItem*>(nullptr));
            for (const auto& entry : folder->Entries()) fn(*folder, entry.get());
        }
}

// "name: value" lines; list items numbered as "elements[0].name".
class CTextSink : public IFieldSink {
public:
    // Keeps a stack of the lists now open, so each line can carry its full path and be understood
    // by itself.
    CTextSink(CSecureOutput& out, bool showPasswords) : m_out(out), m_showPasswords(showPasswords) {}

    void Text(std::string_view name, std::string_view value) override {
        Label(name);
        WriteEscaped(m_out, value);
        m_out.Put('\n');
    }
    void Number(std::string_view name, int64_t value) override { Text(name, std::to_string(value)); }
    void Secret(std::string_view name, const SecureBuffer& value) override {
        Label(name);
        // The label is written either way, so the reader sees that the field exists even when its
        // value is hidden.
        if (m_showPasswords)
            WriteEscaped(m_out, value.view());
        else
            m_out.Write("(hidden)");
        m_out.Put('\n');
    }
    // Starts at -1 because BeginItem counts up before the item's fields arrive, which makes the
    // first item number 0.
    void BeginList(std::string_view name) override { m_path.push_back({std::string(name), -1}); }
    void BeginItem() override { ++m_path.back().index; }
    void EndItem() override {}
    void EndList() override { m_path.pop_back(); }

private:
    void Label(std::string_view name) {
        // Outer lists come first. Inside the second item of "elements", the field "name" gets the
        // label "elements[1].name: ".
        for (const auto& level : m_path) m_out.Write(level.name + "[" + std::to_string(level.index) + "].");
        m_out.Write(name);
        m_out.Write(": ");
    }
    struct Level {
        std::string name;
        int index;
    };
    CSecureOutput& m_out;
    bool m_showPasswords;
    std::vector<Level> m_path;
};

// Passes fields on to the JSON writer as members, so the caller must already have an object open.
// Lists become arrays with one object per item.
class CJsonSink : public IFieldSink {
public:
    CJsonSink(CJsonWriter& json, bool withPasswords) : m_json(json), m_withPasswords(withPasswords) {}
    void Text(std::string_view name, std::string_view value) override { m_json.Member(name, value); }
    void Number(std::string_view name, int64_t value) override { m_json.Member(name, value); }
    void Secret(std::string_view name, const SecureBuffer& value) override {
        // Without passwords the member is left out altogether, key included, so a consumer can
        // tell a withheld password from an empty one.
        if (m_withPasswords) m_json.Member(name, value.view());
    }
    void BeginList(std::string_view name) override {
        m_json.Key(name);
        m_json.BeginArray();
    }
    void BeginItem() override { m_json.BeginObject(); }
    void EndItem() override { m_json.EndObject(); }
    void EndList() override { m_json.EndArray(); }

private:
    CJsonWriter& m_json;
    bool m_withPasswords;
};

bool MatchesEntry(const CPwdFolder& folder, const CPwdItem& entry, const std::string& wanted) {
    // An entry "Mail" in folder "Bank" answers to "Mail" and to "Bank/Mail"; one in the root
    // folder answers to its bare name only.
    return entry.Name() == wanted || (!folder.IsRoot() && folder.Name() + "/" + entry.Name() == wanted);
}

}  // namespace

int RunList(CCliSession& session, const CCliArgs& args) {
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    CDbAccess access(session.lock);
    CSecureOutput out;
    ForEachFolderAndEntry(*access.Db(), [&](const CPwdFolder& folder, const CPwdItem* entry) {
        if (!entry) {
            // The root folder gets no line of its own, though its entries are listed like the
            // others.
            if (folder.IsRoot()) return;
            // The "-folder" suffix tells folder lines from entry lines by the first column; an
            // empty folder still shows up this way.
            out.Write(std::string(KindName(folder.Kind())) + "-folder\t");
            WriteEscaped(out, folder.Name());
            out.Put('\n');
            return;
        }
        out.Write(std::string(KindName(entry->Kind())) + "\t");
        WriteEscaped(out, folder.Name());
        out.Put('\t');
        WriteEscaped(out, entry->Name());
        out.Put('\t');
        WriteEscaped(out, UserNameOf(*entry));
        // Web logins have a fifth column, the address, after kind, folder, name and user name;
        // other kinds end at the fourth.
        if (entry->Kind() == kKindWeb) {
            out.Put('\t');
            WriteEscaped(out, static_cast<const CPwdWebItem&>(*entry).PageAddress());
        }
        out.Put('\n');
    });
    return out.Flush() ? kExitOk : kExitFailed;
}

int RunShow(CCliSession& session, const CCliArgs& args) {
    const std::string& wanted = args.positional.at(1);
    // Each kind has folders of its own: an application and a web login may share FOLDER/NAME.
    const std::optional<std::string> kind = args.Value("kind");
    if (kind && *kind != "app" && *kind != "web" && *kind != "note") {
        session.Fail("--kind takes app, web or note");
        return kExitUsage;
    }
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    CDbAccess access(session.lock);
    // Holds pointers into the database, valid only while access lives.
    std::vector<std::pair<const CPwdFolder*, const CPwdItem*>> matches;
    ForEachFolderAndEntry(*access.Db(), [&](const CPwdFolder& folder, const CPwdItem* entry) {
        if (entry && (!kind || *kind == KindName(entry->Kind())) && MatchesEntry(folder, *entry, wanted))
            matches.emplace_back(&folder, entry);
    });
    if (matches.empty()) return session.Fail("no entry named \"" + wanted + "\"");
    if (matches.size() > 1) {
        // The first two matches decide the advice. "Mail" in folders "Home" and "Work" can be told
        // apart as FOLDER/NAME; a web login and a note that both sit in a folder called "Work"
        // cannot, so there --kind is suggested.
        const bool sameFolder = matches[0].first->Name() == matches[1].first->Name();
        return session.Fail("several entries are named \"" + wanted + "\": " +
                            (sameFolder ? "choose one with --kind app, web or note" : "name one as FOLDER/NAME"));
    }

    // The output is marked as holding passwords only when they are really shown; otherwise the
    // permissions of a redirected file stay as they are.
    CSecureOutput out(args.Has("show-password") ? Holds::kPasswords : Holds::kText);
    CTextSink sink(out, args.Has("show-password"));
    DescribeEntry(*matches[0].second, matches[0].first->Name(), sink);
    return out.Flush() ? kExitOk : kExitFailed;
}

int RunExport(CCliSession& session, const CCliArgs& args) {
    const std::string format = args.Value("format").value_or("json");
    if (format != "json" && format != "csv" && format != "keepass-xml") {
        session.Fail("--format takes json, csv or keepass-xml");
        return kExitUsage;
    }
    // Branches off before Open because RunForeignExport opens the database itself.
    if (format != "json") return RunForeignExport(session, args, format);
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    CDbAccess access(session.lock);
    CSecureOutput out(args.Has("with-passwords") ? Holds::kPasswords : Holds::kText);
    CJsonWriter json(out);
    CJsonSink sink(json, args.Has("with-passwords"));
    json.BeginObject();
    json.Member("file", session.doc.CurrentPath());
    json.Key("folders");
    json.BeginArray();
    for (uint32_t kind : kAllKinds)
        for (const auto& folder : *access->FolderListOf(kind)) {
            json.BeginObject();
            json.Member("kind", KindName(kind));
            json.Member("name", folder->Name());
            json.MemberBool("root", folder->IsRoot());
            json.MemberBool("expanded", (folder->Flags() & kFolderExpanded) != 0);
            // Entries are nested in their folder, so an empty folder appears with an empty array.
            json.Key("entries");
            json.BeginArray();
            for (const auto& entry : folder->Entries()) {
                json.BeginObject();
                // The sink writes members only, so the braces around each entry are written here.
                DescribeEntry(*entry, folder->Name(), sink);
                json.EndObject();
            }
            json.EndArray();
            json.EndObject();
        }
    json.EndArray();
    json.EndObject();
    json.Finish();
    return out.Flush() ? kExitOk : kExitFailed;
}

}  // namespace qk::cli
