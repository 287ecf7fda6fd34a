/*
 * Turns a KeePass 2 XML document into foreign entries, and the program's own database into such a
 * document. Reading is one forward pass: each handler of CReader is entered on a start element and
 * leaves the reader on the matching end element, so that the loops above it stay in step. The
 * protected values share one key stream, whose position depends on the values before; parts that
 * are not wanted, such as old versions of an entry, are therefore still run through it. Writing
 * first gathers the folders of the three item kinds by path, then emits them as nested groups in
 * sorted order.
 */
#include "interchange/KeePassXml.h"

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "crypto/RandomBytes.h"
#include "database/PwdAppItem.h"
#include "database/PwdNoteItem.h"
#include "database/PwdWebItem.h"
#include "interchange/AutoType.h"
#include "pagedesc/SimplePage.h"

namespace qk::interchange {

namespace {

// Base64 text decoded into a wiping buffer (Qt's decoder would leave a copy).
SecureBuffer FromBase64(QStringView text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    SecureBuffer out;
    uint32_t bits = 0;
    int count = 0;
    for (QChar c : text) {
        const size_t value = alphabet.find(char(c.unicode()));
        if (value == std::string::npos) continue;  // padding and white space
        bits = bits << 6 | uint32_t(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            const uint8_t byte = uint8_t(bits >> count);
            out.append(&byte, 1);
        }
    }
    return out;
}

SecureBuffer Utf8(const QString& text) {
    SecureBuffer out;
    // Encoded by hand so that no QByteArray copy is left behind. A character
    // beyond U+FFFF (an emoji) is a surrogate pair in the QString.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
        // The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2
        // 82 AC, and U+1F600, joined above from D83D and DE00, becomes F0 9F 98 80.
        uint8_t b[4];
        size_t n;
        if (u < 0x80)
            b[0] = uint8_t(u), n = 1;
        else if (u < 0x800)
            b[0] = uint8_t(0xC0 | u >> 6), b[1] = uint8_t(0x80 | (u & 0x3F)), n = 2;
        else if (u < 0x10000)
            b[0] = uint8_t(0xE0 | u >> 12), b[1] = uint8_t(0x80 | (u >> 6 & 0x3F)), b[2] = uint8_t(0x80 | (u & 0x3F)),
            n = 3;
        else
            b[0] = uint8_t(0xF0 | u >> 18), b[1] = uint8_t(0x80 | (u >> 12 & 0x3F)),
            b[2] = uint8_t(0x80 | (u >> 6 & 0x3F)), b[3] = uint8_t(0x80 | (u & 0x3F)), n = 4;
        out.append(b, n);
    }
    return out;
}

class CReader {
public:
    // The byte array only refers to the caller's buffer, without a copy of the plain text, so
    // `xml` must stay alive and unchanged as long as the reader. The stream and the source are
    // borrowed too.
    CReader(const SecureBuffer& xml, CProtectedStream* stream, CForeignSource& source)
        : m_data(QByteArray::fromRawData(reinterpret_cast<const char*>(xml.data()), qsizetype(xml.size()))),
          m_xml(m_data),
          m_stream(stream),
          m_source(source) {}

    // Entries go to the source as they are read, so those before a damaged place are already in it
    // when this returns false.
    bool Run(std::string& detail) {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"KeePassFile") {
            detail = "not a KeePass XML document";
            return false;
        }
        // The recycle bin's UUID from Meta is compared while the groups are read, so it takes
        // effect only if Meta comes before Root.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Meta")
                Meta();
            else if (m_xml.name() == u"Root")
                Root();
            else
                m_xml.skipCurrentElement();
        }
        // readNextStartElement also returns false on malformed XML, which ends the loops in all
        // handlers as a normal end tag would. Only this check tells the two apart.
        if (m_xml.hasError()) {
            detail = "the XML document is damaged: " + m_xml.errorString().toStdString();
            return false;
        }
        return true;
    }

private:
    void Meta() {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"RecycleBinUUID")
                m_recycleBin = m_xml.readElementText();
            else if (m_xml.name() == u"RecycleBinEnabled")
                m_recycleBinOn = m_xml.readElementText() == u"True";
            else
                Skip();
        }
    }
    void Root() {
        bool first = true;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Group")
                Group({}, first), first = false;
            else
                Skip();
        }
    }
    // The first group under Root is the database's root; its name is no folder.
    void Group(std::vector<std::string> path, bool isRoot) {
        // `path` is this call's own copy, so the name added here reaches the group's entries and
        // subgroups but not its siblings: Mail inside Work below the root gets {"Work", "Mail"}.
        // The root counts as named from the start, which sends its Name to Skip. Name and UUID act
        // on what follows them, so they have to precede the entries.
        bool named = isRoot, skip = false;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"Name" && !named) {
                path.push_back(m_xml.readElementText().toStdString());
                named = true;
            } else if (name == u"UUID") {
                // Read in any case: an element left unread would end this group here.
                const QString uuid = m_xml.readElementText();
                // The two UUIDs are compared as their Base64 text, without decoding.
                skip = m_recycleBinOn && !m_recycleBin.isEmpty() && uuid == m_recycleBin;
            } else if (name == u"Entry") {
                // An entry in the recycle bin is still parsed in full, because its protected
                // values move the stream on; the flag only keeps it out of the result.
                Entry(path, skip, false);
            } else if (name == u"Group") {
                if (skip)
                    SkipCountingSecrets();
                else
                    Group(path, false);
            } else {
                Skip();
            }
        }
    }
    // Reads a value element; protected ones are revealed in document order.
    SecureBuffer Value() {
        // The attribute has to be looked up first: readElementText moves the reader on to the end
        // tag, where the start tag's attributes are gone.
        const bool isProtected = m_xml.attributes().value(QStringLiteral("Protected")) == u"True";
        QString text = m_xml.readElementText();
        SecureBuffer value = isProtected ? FromBase64(text) : Utf8(text);
        // An unprotected value (a plain XML export) is the secret itself.
        text.fill(QChar(0));
        // Must run exactly once for each protected value. One left out or done twice would shift
        // the stream, and the values after it would come out as garbage.
        if (isProtected && m_stream) m_stream->Reveal(value);
        return value;
    }
    void Entry(const std::vector<std::string>& path, bool skip, bool history) {
        CForeignEntry entry;
        entry.groupPath = path;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"String")
                String(entry);
            else if (name == u"Binary")
                ++entry.attachments, Skip();
            else if (name == u"AutoType")
                AutoType(entry);
            else if (name == u"History") {
                // Old versions go through the same method for the sake of the stream. Each fills
                // an entry of its own that is then dropped, while the count is kept in the current
                // one.
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"Entry")
                        ++entry.historyItems, Entry(path, true, true);
                    else
                        Skip();
                }
            } else {
                Skip();
            }
        }
        if (!skip && !history) m_source.entries.push_back(std::move(entry));
    }
    // Key and Value are collected first and assigned after the end tag, so their order inside the
    // element does not matter. If a standard key occurs twice in an entry, the later value
    // replaces the earlier.
    void String(CForeignEntry& entry) {
        QString key;
        SecureBuffer value;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"Key")
                key = m_xml.readElementText();
            else if (m_xml.name() == u"Value")
                value = Value();
            else
                Skip();
        }
        auto text = [&] { return std::string(value.view()); };
        // Only the password is moved in its wiping buffer; the other standard fields become
        // ordinary strings. One-time password settings are counted per string, not per secret: an
        // entry with "TOTP Seed" and "TOTP Settings" adds two. Other keys count only when they
        // have a value.
        if (key == u"Title")
            entry.title = text();
        else if (key == u"UserName")
            entry.userName = text();
        else if (key == u"Password")
            entry.password = std::move(value);
        else if (key == u"URL")
            entry.url = text();
        else if (key == u"Notes")
            entry.notes = text();
        else if (key == u"otp" || key.startsWith(u"TOTP ") || key.startsWith(u"TimeOtp-"))
            ++entry.otpSeeds;
        else if (!value.empty())
            ++entry.customFields;
    }
    void AutoType(CForeignEntry& entry) {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"DefaultSequence") {
                entry.autoTypeSequence = m_xml.readElementText().toStdString();
            } else if (m_xml.name() == u"Association") {
                // The first window title that is not empty wins; later ones, and an association's
                // own key sequence, are skipped.
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"Window" && entry.autoTypeWindow.empty())
                        entry.autoTypeWindow = m_xml.readElementText().toStdString();
                    else
                        Skip();
                }
            } else {
                Skip();
            }
        }
    }
    // Anything skipped may hold protected values: the stream must pass over them too.
    void Skip() { SkipCountingSecrets(); }
    // Starts on the start tag of the element to drop and stops on its end tag. `depth` counts the
    // open elements, beginning with that one. Value() consumes its own end tag, so a protected
    // value leaves the count as it was. On damaged XML atEnd() becomes true, which ends the loop
    // before the depth reaches zero.
    void SkipCountingSecrets() {
        int depth = 1;
        if (m_xml.name() == u"Value" && m_xml.attributes().value(QStringLiteral("Protected")) == u"True") {
            SecureBuffer ignored = Value();
            return;
        }
        while (depth > 0 && !m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == u"Value" && m_xml.attributes().value(QStringLiteral("Protected")) == u"True") {
                    SecureBuffer ignored = Value();
                } else {
                    ++depth;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
    }

    // Declared before m_xml because members are built in this order and m_xml is constructed from
    // it.
    QByteArray m_data;
    QXmlStreamReader m_xml;
    CProtectedStream* m_stream;
    CForeignSource& m_source;
    QString m_recycleBin;
    // Holds when Meta has no RecycleBinEnabled element: a bin named by its UUID is then left out.
    bool m_recycleBinOn = true;
};

// "Work/Mail" as its parts; empty parts (a doubled or trailing slash) are dropped.
std::vector<std::string> FolderPath(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    // A search that finds no slash is cut to the name's length, so the last part is taken like the
    // others and `start` then passes the end. "Work//Mail/" gives "Work" and "Mail"; an empty name
    // gives no parts, which is the path of the top group.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        if (slash > start) parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Sixteen bytes as 24 Base64 characters. They are drawn anew on each call and not derived from the
// item, so an item's UUID differs from one export to the next.
QString Uuid() {
    uint8_t bytes[16];
    crypto::FillNonceBytes(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), 16).toBase64());
}

void WriteString(QXmlStreamWriter& xml, const char* key, const QString& value, bool protect = false) {
    xml.writeStartElement(QStringLiteral("String"));
    xml.writeTextElement(QStringLiteral("Key"), QString::fromLatin1(key));
    xml.writeStartElement(QStringLiteral("Value"));
    // This marks the field for the importing program; the text itself is written in the clear. The
    // reader above looks for "Protected" instead, so it takes such a value as plain text.
    if (protect) xml.writeAttribute(QStringLiteral("ProtectInMemory"), QStringLiteral("True"));
    xml.writeCharacters(value);
    xml.writeEndElement();
    xml.writeEndElement();
}

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void WriteEntry(QXmlStreamWriter& xml, const CPwdItem& item) {
    xml.writeStartElement(QStringLiteral("Entry"));
    xml.writeTextElement(QStringLiteral("UUID"), Uuid());
    WriteString(xml, "Title", Q(item.Name()));
    std::string sequence;
    SecureBuffer userName, password;
    QString url;
    // A note, or a web item without a page, matches neither branch fully and is written with empty
    // user name, password and URL elements.
    if (item.Kind() == kKindApp) {
        const auto& app = static_cast<const CPwdAppItem&>(item);
        userName.assign(app.UserName().data(), app.UserName().size());
        password = app.PasswordValue();
        sequence = KeySequenceToAutoType(app.KeySequence());
    } else if (item.Kind() == kKindWeb) {
        const auto& web = static_cast<const CPwdWebItem&>(item);
        if (const CIePageInfo* page = web.Page()) {
            url = Q(page->Address());
            ie::IeSimplePageValues(page, ie::kSimplePageWebMode, userName, password);
        }
    }
    WriteString(xml, "UserName", Q(userName.view()));
    {
        QString secret = Q(password.view());
        WriteString(xml, "Password", secret, true);
        secret.fill(QChar(0));  // the writer's own copy is wiped with the output
    }
    WriteString(xml, "URL", url);
    WriteString(xml, "Notes", Q(item.Comment()));
    // Only application items can have a sequence here; the others get no AutoType element.
    if (!sequence.empty()) {
        xml.writeStartElement(QStringLiteral("AutoType"));
        xml.writeTextElement(QStringLiteral("Enabled"), QStringLiteral("True"));
        xml.writeTextElement(QStringLiteral("DefaultSequence"), Q(sequence));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}  // namespace

bool ReadKeePassXml(const SecureBuffer& xml, CProtectedStream* stream, CForeignSource& source, std::string& detail) {
    // A caller that has already named the peer keeps its name.
    if (source.peer.empty()) source.peer = "KeePass 2";
    CReader reader(xml, stream, source);
    return reader.Run(detail);
}

SecureBuffer WriteKeePassXml(const CPwdDatabase& db) {
    QByteArray bytes;
    // Up to this size the document stays in one block, the one wiped at the end; growth would copy
    // the plain text to another.
    bytes.reserve(1 << 20);
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter xml(&buffer);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("KeePassFile"));
        xml.writeStartElement(QStringLiteral("Meta"));
        xml.writeTextElement(QStringLiteral("Generator"), QStringLiteral("Quillock"));
        xml.writeTextElement(QStringLiteral("DatabaseName"), QStringLiteral("Quillock"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("Root"));
        // The reader takes this outer group as the root and ignores its name, so it adds no level
        // to the folder paths when an export is read back.
        xml.writeStartElement(QStringLiteral("Group"));
        xml.writeTextElement(QStringLiteral("UUID"), Uuid());
        xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Quillock"));
        // A folder "Work/Mail" is the group Mail inside the group Work; folders of
        // the same path in different kinds share one group.
        std::map<std::vector<std::string>, std::vector<const CPwdItem*>> groups;
        for (uint32_t kind : {kKindApp, kKindWeb, kKindNote}) {
            for (const auto& folder : *db.FolderListOf(kind)) {
                std::vector<std::string> path;
                if (folder.get() != db.RootFolder(kind)) path = FolderPath(folder->Name());
                // The lookup creates the path even if the folder has no entries, so empty folders
                // are exported as empty groups. The stored pointers are borrowed from `db`.
                auto& entries = groups[path];
                for (const auto& entry : folder->Entries()) entries.push_back(entry.get());
            }
        }
        std::vector<std::string> open;  // the groups written and not yet closed
        // The map sorts a path before its extensions and keeps paths with a common beginning
        // together, so each group is opened once. Going from {"Work", "Mail"} to {"Work", "Web"},
        // `common` is 1: Mail is closed, Work stays open and Web is opened. A parent that is no
        // folder itself is opened on the way.
        for (const auto& [path, entries] : groups) {
            size_t common = 0;
            while (common < open.size() && common < path.size() && open[common] == path[common]) ++common;
            for (; open.size() > common; open.pop_back()) xml.writeEndElement();
            for (; open.size() < path.size(); open.push_back(path[open.size()])) {
                xml.writeStartElement(QStringLiteral("Group"));
                xml.writeTextElement(QStringLiteral("UUID"), Uuid());
                xml.writeTextElement(QStringLiteral("Name"), Q(path[open.size()]));
            }
            for (const CPwdItem* entry : entries) WriteEntry(xml, *entry);
        }
        for (; !open.empty(); open.pop_back()) xml.writeEndElement();
        // Closes the outer group, then Root, then KeePassFile.
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
    }
    // The copy has to be taken before the wipe, and after the block above has ended the writer and
    // its buffer.
    SecureBuffer out(bytes.constData(), size_t(bytes.size()));
    SecureWipe(bytes.data(), size_t(bytes.size()));
    return out;
}

}  // namespace qk::interchange
