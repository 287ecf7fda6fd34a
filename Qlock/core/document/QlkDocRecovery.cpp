// The recovery copy: unsaved changes kept beside the file when the program
// is ended from outside, and offered back when that file is opened next.

#include <sys/stat.h>

#include <cstdio>

#include "common/result_codes.h"
#include "database/PwdDatabase.h"
#include "document/QlkDoc.h"
#include "envelope/FileEnvelope.h"
#include "envelope/SilentStorageUi.h"
#include "rsc/string_ids.h"

namespace qk {

bool CQlkDoc::KeepChangesUnasked() {
    if (!IsModified()) return true;
    if (m_currentPath.empty() || IsCardStorage()) return false;
    // The key in force and the file's own format: nothing to ask.
    CSilentStorageUi silent;
    const auto write = [&](const std::string& path) {
        CStorageContext context{m_lock, m_cipher, silent, nullptr, {}, m_fileOps};
        context.saveFormat = m_format;
        return qk::storage::SaveFile(context, path).HasValue();
    };
    // A file another program changed meanwhile is not overwritten unasked.
    if (m_options.AutoSave && !ChangedOutside() && write(m_currentPath)) {
        std::remove(RecoveryPath(m_currentPath).c_str());
        return true;
    }
    if (!write(RecoveryPath(m_currentPath))) return false;
    // Still the file's database, with its changes not in the file.
    CDbAccess access(m_lock);
    if (access) {
        access->SetPath(m_currentPath);
        access->SetModified(1, true);
    }
    return true;
}

void CQlkDoc::OfferRecoveryCopy(const std::string& path) {
    const std::string copy = RecoveryPath(path);
    struct stat info {};
    if (::stat(copy.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (!m_ui.AskYesNo(qk::ids::kMsgRestoreRecovery)) {
        std::remove(copy.c_str());
        return;
    }
    // Written under the key in force for the file, so it opens without a question.
    const Result<void> result = Load(copy);
    if (!result) {
        // The file as it was stays open; the copy stays for another try.
        ReportFailure(result.Err());
        return;
    }
    CDbAccess access(m_lock);
    if (access) {
        access->SetPath(path);
        access->SetModified(1, true);
    }
}

}  // namespace qk
