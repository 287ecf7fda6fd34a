#include "document/QlkDoc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "common/program_folder.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "envelope/FileEnvelope.h"
#include "envelope/SilentStorageUi.h"
#include "oldformat/ImportOldFile.h"
#include "rsc/string_ids.h"

namespace qk {

using qk::storage::FileFormat;

namespace {

// LoadFile's result for an old-format file whose conversion was declined.
constexpr int32_t kConversionDeclined = -1;
// Wrong-password retries that ask the user (message 1276 between them).
constexpr int kPasswordPrompts = 3;

std::string FileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CQlkDoc::CQlkDoc(CDbLock& lock, CPwdCipher& cipher, qk::COptions& options, IDocumentUi& ui)
    : m_lock(lock), m_cipher(cipher), m_options(options), m_ui(ui), m_programFolder(qk::ProgramFolder()) {
    BuildCommands();
}

CQlkDoc::~CQlkDoc() = default;

void CQlkDoc::AddObserver(IDocumentObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CQlkDoc::RemoveObserver(IDocumentObserver* observer) { std::erase(m_observers, observer); }

void CQlkDoc::NotifyViews() {
    for (IDocumentObserver* observer : m_observers) observer->OnUpdateAllViews();
}

void CQlkDoc::NotifyToolBar() {
    for (IDocumentObserver* observer : m_observers) observer->OnUpdateToolBar();
}

bool CQlkDoc::IsCardStorage() const { return m_options.CurrentStorageDev == qk::kStorageSmartCard; }

bool CQlkDoc::IsModified() const {
    CDbAccess access(m_lock);
    // A database that a load or save holds counts as modified, so that no
    // caller throws it away unasked.
    return !access || access->IsModified();
}

void CQlkDoc::SetModifiedFlag(bool modified) {
    CDbAccess access(m_lock);
    if (access) access->SetModified(modified ? 1 : 0);
}

// --- New, open, save ---------------------------------------------------------

bool CQlkDoc::NewDocument() {
    m_cipher.ClearKey();
    m_currentPath.clear();
    m_format = PreferredFormat();
    {
        CDbAccess access(m_lock);
        if (!access) return false;
        access->Reset();
        access->SetPath(qk::LoadString(qk::ids::kUnnamedDatabase));
        access->SetModified(0, true);
    }
    m_options.DatabaseOpen = 0;
    m_title = qk::LoadString(qk::ids::kUnnamedDatabase);
    for (IDocumentObserver* observer : m_observers) observer->OnTitleChanged(m_title);
    NotifyToolBar();
    NotifyViews();
    return true;
}

Result<void> CQlkDoc::Load(const std::string& path) {
    qk::oldformat::COldFormatConverter converter(m_lock, m_cipher, m_ui);
    CStorageContext context{m_lock, m_cipher, m_ui, &converter, [this] { NotifyViews(); }, m_fileOps};
    // An old-format file converted into the database keeps this one: it is
    // saved like a new database.
    FileFormat loaded = PreferredFormat();
    context.loadedFormat = &loaded;
    Result<void> result = qk::storage::LoadFile(context, path);
    if (result) m_format = loaded;
    return result;
}

Result<void> CQlkDoc::Save(const std::string& path) {
    CStorageContext context{m_lock, m_cipher, m_ui, nullptr, nullptr, m_fileOps};
    context.saveFormat = FormatForSave(path);
    Result<void> result = qk::storage::SaveFile(context, path);
    if (result) m_format = context.saveFormat;
    return result;
}

uint32_t CQlkDoc::FileSizeIfSaved() {
    CSilentStorageUi silent;
    CStorageContext context{m_lock, m_cipher, silent, nullptr, {}, m_fileOps};
    context.saveFormat = m_currentPath.empty() ? PreferredFormat() : m_format;
    uint32_t size = 0;
    return qk::storage::SaveFile(context, std::string(), true, &size) ? size : 0;
}

FileFormat CQlkDoc::PreferredFormat() const {
    return m_options.SaveFormat == "classic" ? FileFormat::kClassic : FileFormat::kHardened;
}

FileFormat CQlkDoc::FormatForSave(const std::string& path) {
    if (m_forceHardened) return FileFormat::kHardened;
    if (m_currentPath.empty()) return PreferredFormat();
    // A hardened database is never turned back, not even under another name;
    // a classic one saved under another name is a new file.
    if (m_format == FileFormat::kHardened) return FileFormat::kHardened;
    if (path != m_currentPath) return PreferredFormat();
    if (PreferredFormat() == FileFormat::kClassic || IsRememberedClassic(path)) return FileFormat::kClassic;
    if (m_ui.AskYesNo(qk::ids::kMsgConvertToHardened)) return FileFormat::kHardened;
    RememberClassic(path);
    return FileFormat::kClassic;
}

bool CQlkDoc::IsRememberedClassic(const std::string& path) const {
    size_t start = 0;
    const std::string& list = m_options.ClassicFiles;
    while (start < list.size()) {
        const size_t end = std::min(list.find('\n', start), list.size());
        if (list.compare(start, end - start, path) == 0) return true;
        start = end + 1;
    }
    return false;
}

void CQlkDoc::RememberClassic(const std::string& path) {
    if (path.empty() || path.find('\n') != std::string::npos) return;
    if (!m_options.ClassicFiles.empty()) m_options.ClassicFiles += '\n';
    m_options.ClassicFiles += path;
    m_options.SaveSettings(qk::kSaveGeneral);
}

// First the default passphrase, then three prompts with message 1276 before
// the second and the third. Stops at the first other result.
Result<void> CQlkDoc::RetryWrongPassword(const std::string& path) {
    m_cipher.SetKey(std::string_view());
    Result<void> result = Load(path);
    for (int prompt = 0; prompt < kPasswordPrompts && result.Code() == qk::kWrongPasswordOrDamaged; ++prompt) {
        if (prompt > 0)
            m_ui.ShowMessage(qk::ids::kMsgWrongPasswordOrDamaged, MessageIcon::kExclamation,
                             qk::LoadString(qk::ids::kMsgWrongPasswordOrDamaged));
        m_cipher.ClearKey();
        result = Load(path);
    }
    return result;
}

void CQlkDoc::ReportFailure(const Error& failure) {
    // A cancelled prompt needs no message, and an internal error was
    // reported (with its location) where it happened.
    const int32_t code = failure.Code();
    if (code == qk::kOpenPromptCancelled || code == qk::kInternalErrorReported) return;
    std::string text = qk::LoadString(uint32_t(code));
    if (!failure.Text().empty()) text += " (" + failure.Text() + ")";
    m_ui.ShowMessage(uint32_t(code), MessageIcon::kStop, text);
}

std::optional<CQlkDoc::CFileStamp> CQlkDoc::StampOf(const std::string& path) {
    struct stat info {};
    // Only a database file counts: nothing, or a folder, in its place is no other save.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return CFileStamp{uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size), info.st_mtim.tv_sec,
                      info.st_mtim.tv_nsec};
}

bool CQlkDoc::ChangedOutside() const {
    if (!m_stamp || m_currentPath.empty()) return false;
    const std::optional<CFileStamp> now = StampOf(m_currentPath);
    return now && !(*now == *m_stamp);
}

void CQlkDoc::BecomeFile(const std::string& path) {
    m_stamp = StampOf(path);
    SetModifiedFlag(false);
    for (IDocumentObserver* observer : m_observers) observer->OnAddToRecentFiles(path);
    m_currentPath = path;
    m_title = FileNamePart(path);
    for (IDocumentObserver* observer : m_observers) observer->OnTitleChanged(m_title);
    m_options.DatabaseOpen = 1;
    NotifyToolBar();
}

Result<void> CQlkDoc::OpenDocument(const std::string& path) {
    if (path == qk::doc::kCardPath) return {};
    if (!m_cipher.HasKey()) m_cipher.SetKey(std::string_view());

    // Taken before the read: a file replaced while it is read counts as
    // changed, so the next save asks rather than replacing it unseen.
    const std::optional<CFileStamp> before = StampOf(path);
    Result<void> result = Load(path);
    if (result.Code() == qk::kWrongPasswordOrDamaged) result = RetryWrongPassword(path);

    if (result.Code() == kConversionDeclined) {
        NewDocument();
        m_cipher.ClearKey();
        SetModifiedFlag(false);
        return result;
    }
    if (!result) {
        NewDocument();
        m_cipher.ClearKey();
        ReportFailure(result.Err());
        SetModifiedFlag(false);
        return result;
    }
    BecomeFile(path);
    m_stamp = before;
    if (m_offersRecovery) OfferRecoveryCopy(path);
    return {};
}

Result<void> CQlkDoc::SaveDocument(const std::string& path) {
    if (path == qk::doc::kCardPath) return {};
    // Another program (quillock-cli, a second copy of this one) saved the file
    // meanwhile: saving over it loses its changes, so ask first.
    if (path == m_currentPath && ChangedOutside() && !m_ui.AskYesNo(qk::ids::kMsgFileChangedOutside))
        return Error(qk::kSavePromptCancelled);
    const Result<void> result = Save(path);
    if (!result) {
        m_cipher.ClearKey();
        ReportFailure(result.Err());
        return result;
    }
    // The changes a recovery copy kept are in the file now. Another tool's
    // save leaves the copy alone: its changes are not in this database.
    if (m_offersRecovery) std::remove(RecoveryPath(path).c_str());
    BecomeFile(path);
    return {};
}

int CQlkDoc::SaveModifiedPrompt(uint32_t flags) {
    const bool thenNew = (flags & qk::doc::kPromptThenNew) != 0;
    if (!IsModified()) {
        if (thenNew) NewDocument();
        return 1;
    }
    if (m_options.AutoSave && !(flags & qk::doc::kPromptAlways)) {
        OnFileSave();
        if (!IsModified()) {
            if (thenNew) NewDocument();
            return 1;
        }
    }
    switch (m_ui.AskYesNoCancel(qk::ids::kMsgSaveChanges)) {
    case YesNoCancel::kNo:
        if (flags & qk::doc::kPromptClearOnNo) SetModifiedFlag(false);
        if (thenNew) NewDocument();
        return 1;
    case YesNoCancel::kYes:
        OnFileSave();
        if (IsModified()) return 0;
        if (thenNew) NewDocument();
        return 1;
    case YesNoCancel::kCancel:
        break;
    }
    return 0;
}

}  // namespace qk
