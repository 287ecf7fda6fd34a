/*
 * Writes the database as CSV text into a secure buffer and puts such a buffer on disk through the
 * atomic writer. The export goes kind by kind, folder by folder, with one line for each entry
 * under a fixed heading. Building the text and writing it are separate calls, so the caller holds
 * the clear passwords in between.
 */
#include "interchange/ExportFile.h"

#include <sys/stat.h>

#include "database/PwdAppItem.h"
#include "database/PwdWebItem.h"
#include "envelope/AtomicFileWriter.h"
#include "interchange/CsvImport.h"
#include "pagedesc/SimplePage.h"

namespace qk::interchange {

SecureBuffer ExportCsv(const CPwdDatabase& db) {
    SecureBuffer out;
    auto line = [&](std::initializer_list<std::string_view> fields) {
        bool first = true;
        for (std::string_view field : fields) {
            // The quoted copy may hold a password, so it is wiped once it has been appended to the
            // buffer.
            std::string quoted = (first ? "" : ",") + CsvField(field);
            out.append(quoted.data(), quoted.size());
            SecureWipe(quoted.data(), quoted.size());
            first = false;
        }
        out.append("\n", 1);
    };
    line({"Group", "Title", "Username", "Password", "URL", "Notes"});
    for (uint32_t kind : {kKindApp, kKindWeb, kKindNote}) {
        for (const auto& folder : *db.FolderListOf(kind)) {
            const bool root = folder.get() == db.RootFolder(kind);
            // Folder names are put under a common root: entries of a folder named Mail get the
            // group "Root/Mail", those of the root folder just "Root".
            const std::string group = root ? std::string("Root") : "Root/" + folder->Name();
            for (const auto& entry : folder->Entries()) {
                // These stay empty for a note, and for a web entry without page data, so each line
                // still has its six fields.
                SecureBuffer user, password;
                std::string url;
                if (entry->Kind() == kKindApp) {
                    const auto& app = static_cast<const CPwdAppItem&>(*entry);
                    user.assign(app.UserName().data(), app.UserName().size());
                    password = app.PasswordValue();
                } else if (entry->Kind() == kKindWeb) {
                    const auto& web = static_cast<const CPwdWebItem&>(*entry);
                    if (const CIePageInfo* page = web.Page()) {
                        url = page->Address();
                        ie::IeSimplePageValues(page, ie::kSimplePageWebMode, user, password);
                    }
                }
                const std::string name = entry->Name(), comment = entry->Comment();
                line({group, name, user.view(), password.view(), url, comment});
            }
        }
    }
    return out;
}

bool WriteExportFile(const std::string& path, const SecureBuffer& contents) {
    // An existing file keeps its mode through the atomic writer: make it private
    // first (a read-only one stays read-only, and the writer refuses it).
    struct stat st {};
    // The mask keeps the owner's bits and drops those of group and others: 0644 becomes 0600, and
    // 0444 becomes 0400. A path that does not exist or is not a regular file is left alone.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(path.c_str(), st.st_mode & 0700);
    CAtomicFileWriter file(path);
    // Commit is reached only after the open and the full write have succeeded.
    return file.Open() && file.Write(contents.data(), contents.size()) && file.Commit();
}

}  // namespace qk::interchange
