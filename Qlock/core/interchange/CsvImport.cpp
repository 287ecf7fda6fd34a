/*
 * Reads a password export in CSV form into a list of foreign entries. The libcsv callbacks first
 * gather the whole file into rows; the header row then selects a layout by its column names, and
 * each later row is mapped by the rules of that layout. All failures are returned before the
 * source is changed. CsvField works the other way and quotes one value for writing.
 */
#include "interchange/CsvImport.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

namespace qk::interchange {

namespace {

// libcsv's buffers hold passwords: they are wiped before they are given back.
void* WipingRealloc(void* p, size_t size);
void WipingFree(void* p);

// This header sits in front of each block because libcsv hands back a bare pointer, while wiping
// needs the size. Both functions must therefore be installed together: a pointer without the
// header would be misread.
struct Allocation {
    size_t size;
};

// A plain realloc may move the data and leave the old copy unwiped, so this allocates, copies,
// wipes and frees itself. On failure the old block stays valid, as callers of realloc expect.
void* WipingRealloc(void* p, size_t size) {
    auto* old = p ? static_cast<Allocation*>(p) - 1 : nullptr;
    auto* fresh = static_cast<Allocation*>(std::malloc(sizeof(Allocation) + size));
    if (!fresh) return nullptr;
    fresh->size = size;
    if (old) {
        std::memcpy(fresh + 1, old + 1, std::min(old->size, size));
        SecureWipe(old + 1, old->size);
        std::free(old);
    }
    return fresh + 1;
}

void WipingFree(void* p) {
    if (!p) return;
    auto* block = static_cast<Allocation*>(p) - 1;
    SecureWipe(block + 1, block->size);
    std::free(block);
}

// Fields gather in current until the end of the row moves them into rows.
struct CRows {
    std::vector<std::vector<SecureBuffer>> rows;
    std::vector<SecureBuffer> current;
};

void OnField(void* data, size_t length, void* context) {
    static_cast<CRows*>(context)->current.emplace_back(data, length);
}

void OnRow(int, void* context) {
    auto* rows = static_cast<CRows*>(context);
    rows->rows.push_back(std::move(rows->current));
    // A moved-from vector has no specified content, so it is cleared before the next row's fields
    // arrive.
    rows->current.clear();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The peer text also selects the mapping in ReadCsvExport, so a change here must be made in the
// comparisons there too.
struct CLayout {
    const char* peer;
    std::vector<std::string> required;  // header names (lower case) that identify it
};

// The first layout whose names are all present wins. Further columns do no harm, so optional ones
// such as "totp" are left out of these lists.
const CLayout kLayouts[] = {
    {"KeePassXC CSV", {"group", "title", "username", "password", "url", "notes"}},
    {"Bitwarden CSV", {"folder", "type", "name", "notes", "login_uri", "login_username", "login_password"}},
    {"Firefox CSV", {"url", "username", "password", "httprealm", "formactionorigin"}},
    {"Chromium CSV", {"name", "url", "username", "password"}},
};

std::vector<std::string> SplitGroup(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further '/', end becomes the path's size and start then passes it, which ends
        // the loop. Empty parts are dropped: "/Root//Web/" gives Root and Web.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Firefox names no title: the address's host stands in.
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    // An address without "://" is searched from its first character; otherwise the three separator
    // characters are skipped.
    start = start == std::string::npos ? 0 : start + 3;
    const size_t end = url.find_first_of("/:?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Error CsvFailure(CsvResult code, std::string text) { return Error(static_cast<int32_t>(code), std::move(text)); }

}  // namespace

Result<void> ReadCsvExport(const uint8_t* data, size_t size, CForeignSource& source) {
    // A byte-order mark at the start is not part of the first header.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) data += 3, size -= 3;
    csv_parser parser;
    // Strict mode reports misplaced quotes as errors, and the second flag does the same for a
    // quoted field still open at the end of the data.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        return CsvFailure(CsvResult::kMalformed, "the CSV reader could not start");
    }
    // Both functions must be set before csv_parse, so that the parser's first buffer already
    // carries the size header.
    csv_set_realloc_func(&parser, WipingRealloc);
    csv_set_free_func(&parser, WipingFree);
    CRows rows;
    // csv_parse returns less than size when it stops at an error. csv_fini delivers the last row
    // of a file that lacks a final line break.
    const bool parsed =
        csv_parse(&parser, data, size, OnField, OnRow, &rows) == size && csv_fini(&parser, OnField, OnRow, &rows) == 0;
    const int error = csv_error(&parser);
    // The parser is freed on success and failure alike, which wipes its buffer through WipingFree.
    csv_free(&parser);
    if (!parsed) {
        return CsvFailure(CsvResult::kMalformed, std::string("the CSV file is malformed: ") + csv_strerror(error));
    }
    if (rows.rows.empty()) {
        return CsvFailure(CsvResult::kUnknownLayout, "the CSV file is empty");
    }

    // Names are compared in lower case, and of two columns with the same name the later one
    // counts.
    std::map<std::string, size_t> column;
    for (size_t i = 0; i < rows.rows[0].size(); ++i) column[Lower(rows.rows[0][i].view())] = i;
    const CLayout* layout = nullptr;
    for (const CLayout& candidate : kLayouts)
        if (std::all_of(candidate.required.begin(), candidate.required.end(),
                        [&](const std::string& name) { return column.count(name) != 0; })) {
            layout = &candidate;
            break;
        }
    if (!layout) {
        return CsvFailure(CsvResult::kUnknownLayout,
                          "the CSV header is not one of KeePassXC, Bitwarden, Chromium or Firefox");
    }
    source.peer = layout->peer;
    const std::string peer = layout->peer;

    for (size_t r = 1; r < rows.rows.size(); ++r) {
        const std::vector<SecureBuffer>& row = rows.rows[r];
        if (row.size() == 1 && row[0].empty()) continue;  // a blank line
        // A missing column and a row that is too short both read as empty, so optional columns
        // need no test of their own.
        auto text = [&](const char* name) -> std::string {
            const auto it = column.find(name);
            return it != column.end() && it->second < row.size() ? std::string(row[it->second].view()) : std::string();
        };
        // Passwords are copied from SecureBuffer to SecureBuffer and do not pass through a
        // std::string, as the other fields do.
        auto secret = [&](const char* name) -> SecureBuffer {
            const auto it = column.find(name);
            return it != column.end() && it->second < row.size() ? row[it->second] : SecureBuffer();
        };
        CForeignEntry entry;
        if (peer == "KeePassXC CSV") {
            std::vector<std::string> path = SplitGroup(text("group"));
            // "Root/Web/Mail" becomes Web and Mail, and an entry directly in the root gets an
            // empty path.
            if (!path.empty()) path.erase(path.begin());  // the root group
            entry.groupPath = std::move(path);
            entry.title = text("title");
            entry.userName = text("username");
            entry.password = secret("password");
            entry.url = text("url");
            entry.notes = text("notes");
            if (!text("totp").empty()) entry.otpSeeds = 1;
        } else if (peer == "Bitwarden CSV") {
            if (text("type") != "login") {
                ++source.itemsSkipped;
                continue;
            }
            entry.groupPath = SplitGroup(text("folder"));
            entry.title = text("name");
            entry.userName = text("login_username");
            entry.password = secret("login_password");
            // Several addresses come as one field, separated by commas: the first is the page.
            std::string uris = text("login_uri");
            // Addresses are cut from the end. "a,b,c" counts c, then b, and leaves "a" with
            // furtherUrls raised by 2; a trailing comma adds nothing.
            for (size_t comma; (comma = uris.rfind(',')) != std::string::npos; uris.resize(comma))
                if (comma + 1 < uris.size()) ++entry.furtherUrls;
            entry.url = uris;
            entry.notes = text("notes");
            if (!text("login_totp").empty()) entry.otpSeeds = 1;
            // The column's content is not taken over; one or more custom fields count as 1.
            if (!text("fields").empty()) entry.customFields = 1;
        } else if (peer == "Firefox CSV") {
            entry.url = text("url");
            entry.title = HostOf(entry.url);
            entry.userName = text("username");
            entry.password = secret("password");
        } else {
            // This branch takes the one layout not named above, so a new layout needs its own
            // branch before it.
            entry.title = text("name");
            entry.url = text("url");
            entry.userName = text("username");
            entry.password = secret("password");
            entry.notes = text("note");
        }
        source.entries.push_back(std::move(entry));
    }
    return {};
}

std::string CsvField(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        // A quote inside the value is doubled: a"b becomes "a""b". As the outer quotes are written
        // for every value, commas and line breaks need no special case.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace qk::interchange
