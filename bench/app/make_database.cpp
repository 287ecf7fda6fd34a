// Writes the database of the start-up measurement: LOGINS logins, half of them
// application logins and half web logins, each with a name, a user name, a
// password and a comment, saved under the default passphrase so that the
// program opens it without asking. With XML it also writes the same entries as
// a KeePass 2 XML file, so that another password manager can import them.
//
// Usage: qk_make_bench_database FILE LOGINS [XML]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "common/resource_strings.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "envelope/FileEnvelope.h"
#include "envelope/PwdCipher.h"
#include "envelope/SilentStorageUi.h"
#include "pagedesc/IeElemTypes.h"
#include "pagedesc/IePageInfo.h"
#include "rsc/string_table.h"

using namespace qk;

namespace {

// One generated login, used for both the database entry and the XML entry; address stays empty for
// application logins.
struct Login {
    std::string name, user, password, comment, address;
};

// Depends only on its arguments, so repeated runs give the same logins. The product wraps modulo
// 2^32, and as the multiplier is odd, different values of i start from different seeds.
Login Make(int i, bool web) {
    const std::string n = std::to_string(i);
    uint32_t x = 2463534242u ^ uint32_t(i * 2654435761u);
    std::string password;
    for (int k = 0; k < 14; ++k) {
        // One xorshift step per character. x % 90 is 0 to 89, which gives '!' (33) to 'z' (122):
        // no spaces, but quotes, '&' and '<' can occur, so the XML output has to escape passwords.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        password += static_cast<char>('!' + x % 90);
    }
    if (web)
        return {"Site " + n, "user" + n + "@mail.example", password, "Shop " + n, "https://s" + n + ".example/login"};
    return {"Program " + n, "user" + n, password, "Host " + n, {}};
}

// Works byte by byte and copies everything but the five special characters, so multi-byte UTF-8
// passes through unchanged.
std::string Xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A distinct 16-byte id in base64, as the XML format stores entry and group ids.
std::string Uuid(uint32_t n) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Only the first 16 bytes are the id: a fixed start, zeros, and n in bytes 12 to 15. The two
    // extra zero bytes make the length a multiple of three, so the loop below needs no case for a
    // short last group.
    uint8_t bytes[18] = {0x51, 0x4b, 0x62, 0x65, 0x6e, 0x63, 0x68};
    // Lowest byte first: n = 258 is stored as 2, 1, 0, 0.
    for (int k = 0; k < 4; ++k) bytes[12 + k] = uint8_t(n >> (8 * k));
    std::string out;
    for (int i = 0; i < 18; i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int k = 3; k >= 0; --k) out += digits[(v >> (6 * k)) & 63];
    }
    // 18 bytes encode to 24 characters, but 16 bytes need only 22 plus two padding signs. The cut
    // characters stand for zero bits alone, so nothing of the id is lost.
    out.resize(22);
    return out + "==";
}

// Only the value is escaped; key is written as it stands and must hold no markup characters.
void Field(std::ofstream& out, const char* key, const std::string& value, bool secret = false) {
    out << "<String><Key>" << key << "</Key><Value" << (secret ? " ProtectInMemory=\"True\"" : "") << ">" << Xml(value)
        << "</Value></String>";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE LOGINS [XML]\n", argv[0]);
        return 2;
    }
    // Text that is not a number reads as 0, and the loop then adds no entries.
    const int logins = std::atoi(argv[2]);
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    CPwdDatabase db;
    uint32_t appRoot = 0, webRoot = 0;
    db.RootFolder(qk::kKindApp, &appRoot);
    db.RootFolder(qk::kKindWeb, &webRoot);
    std::ofstream xml;
    if (argc == 4) {
        xml.open(argv[3]);
        // The header leaves the root group open; the loop writes the entries into it and the
        // closing tags follow after the loop. The group's id uses the highest 32-bit number, which
        // no entry reaches because i is a non-negative int.
        xml << "<?xml version=\"1.0\" "
               "encoding=\"UTF-8\"?>\n<KeePassFile><Meta><Generator>qk_make_bench_database</Generator>"
               "</Meta><Root><Group><UUID>"
            << Uuid(0xFFFFFFFFu) << "</UUID><Name>Bench</Name>\n";
    }
    for (int i = 0; i < logins; ++i) {
        // Odd numbers become web logins. An odd total has one more application login: 5 gives 0, 2
        // and 4 against 1 and 3.
        const bool web = i % 2 == 1;
        const Login l = Make(i, web);
        if (web) {
            auto item = std::make_unique<CPwdWebItem>();
            item->SetName(l.name);
            item->SetComment(l.comment);
            item->SetWebMode(1);
            auto page = std::make_unique<CIePageInfo>();
            page->SetAddress(l.address);
            auto user = std::make_unique<CIeElementDesc>(ie::kElText, "u");
            user->SetText(l.user);
            user->MakeElementId();
            auto pass = std::make_unique<CIeElementDesc>(ie::kElPassword, "p");
            pass->SetText(l.password);
            pass->MakeElementId();
            // Ownership moves inwards step by step: elements into the page, the page into the
            // item, the item into the database. Each pointer is empty after its move, so an object
            // has to be filled in before it.
            page->AddElement(std::move(user));
            page->AddElement(std::move(pass));
            item->SetPage(std::move(page));
            db.AddEntry(webRoot, std::move(item));
        } else {
            auto item = std::make_unique<CPwdAppItem>();
            item->SetName(l.name);
            item->SetComment(l.comment);
            item->SetUserName(l.user);
            item->SetPassword(l.password.c_str(), true);
            item->SetMatchFlags(CPwdAppItem::kMatchWindowTitle);
            // The title is the login's own name, such as "Program 4", so no two application
            // entries share one.
            item->SetWindowTitle(l.name);
            db.AddEntry(appRoot, std::move(item));
        }
        if (xml.is_open()) {
            xml << "<Entry><UUID>" << Uuid(uint32_t(i)) << "</UUID>";
            Field(xml, "Title", l.name);
            Field(xml, "UserName", l.user);
            Field(xml, "Password", l.password, true);
            Field(xml, "Notes", l.comment);
            Field(xml, "URL", l.address);
            xml << "</Entry>\n";
        }
    }
    if (xml.is_open()) xml << "</Group></Root></KeePassFile>\n";
    CDbLock lock(&db);
    CPwdCipher cipher;
    cipher.SetKey(CPwdCipher::kShippedDefaultPassphrase);
    CSilentStorageUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
    // Zero means saved. Any other code is printed and becomes exit status 1, while 2 is kept for
    // wrong usage, so a calling script can tell them apart.
    const int32_t result = qk::storage::SaveFile(context, argv[1]).Code();
    if (result != 0) std::fprintf(stderr, "save failed: %d\n", result);
    return result == 0 ? 0 : 1;
}
