// The document's file commands: its command table and what each command does.

#include <memory>

#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "document/DebugStorage.h"
#include "document/DestroyFile.h"
#include "document/NewPasswordDialog.h"
#include "document/QlkDoc.h"
#include "oldformat/ImportOldFile.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

// The longest initial name a file dialog takes (MAX_PATH less the zero).
constexpr size_t kMaxInitialName = 259;

CFileDialogRequest DatabaseFileDialog(CFileDialogRequest::Mode mode, uint32_t titleId, const std::string& initial) {
    CFileDialogRequest request;
    request.mode = mode;
    request.titleId = titleId;
    request.initialName = initial.substr(0, kMaxInitialName);
    request.defaultExtension = "*.PWD";
    request.filters = {{qk::ids::kFilterDatabaseFiles, "*.Pwd"}, {qk::ids::kFilterAllFiles, "*.*"}};
    if (mode == CFileDialogRequest::Mode::kSave) {
        request.hideReadOnly = true;
        request.overwritePrompt = true;
    }
    return request;
}

void ShowFileNameEmpty(IDocumentUi& ui) {
    ui.ShowMessage(qk::ids::kMsgFileNameEmpty, MessageIcon::kExclamation, qk::LoadString(qk::ids::kMsgFileNameEmpty));
}

}  // namespace

void CQlkDoc::BuildCommands() {
    using namespace qk::cmd;
    const auto fileOpen = [this] { return qk::EnabledIf(m_options.DatabaseOpen != 0); };
    const auto noFileOpen = [this] { return qk::EnabledIf(m_options.DatabaseOpen == 0); };
    const auto fileWithPath = [this] { return qk::EnabledIf(!IsCardStorage() && !m_currentPath.empty()); };
    const auto open = [this] { return OnFileOpen(); };
    const auto save = [this] { return OnFileSave(); };
    const auto close = [this] { return OnCloseDatabase(); };
    m_commands.On(kOpenDatabase, open, noFileOpen, "Ctrl+O")
        .On(kOpenDatabaseToolbar, open, noFileOpen)
        .On(kSave, save, nullptr, "Ctrl+S")
        .On(kSaveToolbar, save, fileOpen)
        .On(kSaveAs, [this] { return OnFileSaveAs(); })
        .On(kCloseDatabase, close, fileOpen)
        .On(kCloseDatabaseAlways, close)
        .On(kCloseDatabaseAlways2, close)
        .On(
            kChangeMasterPassword, [this] { return OnChangeMasterPassword(); }, fileWithPath)
        .On(
            kDestroyDatabaseFile, [this] { return OnDestroyDatabaseFile(); }, fileWithPath)
        .On(
            kPauseAutoLogin, [this] { OnToggleAutoLoginPaused(); }, [this] { return qk::CheckedIf(AutoLoginPaused()); })
        .On(kImportOldFormat, [this] { return OnImportOldFile(); })
        .On(kDebugWriteTestStorage, [this] { return OnDebugWriteTestStorage(); })
        .On(kDebugReadTestStorage, [this] { return OnDebugReadTestStorage(); });
}

bool CQlkDoc::OnFileOpen() {
    if (IsCardStorage()) return false;
    if (!SaveModifiedPrompt(qk::doc::kPromptAlways)) return false;
    for (;;) {
        CFileDialogRequest request = DatabaseFileDialog(CFileDialogRequest::Mode::kOpen, qk::ids::kTitleOpenDatabase,
                                                        m_currentPath.empty() ? m_options.DefFilePath : m_currentPath);
        request.showOpenByDefault = true;
        request.openByDefaultChecked = true;
        CFileDialogAnswer answer;
        if (!m_ui.RunFileDialog(request, answer)) return false;
        if (answer.path.empty()) {
            ShowFileNameEmpty(m_ui);
            continue;
        }
        if (OpenDocument(answer.path)) {
            m_options.OpenToDef = answer.openByDefault ? 1 : 0;
            if (answer.openByDefault) m_options.DefFilePath = answer.path;
            m_options.SaveSettings(qk::kSaveAll);
            return true;
        }
        NewDocument();
    }
}

bool CQlkDoc::OnFileSave() {
    if (IsCardStorage()) return false;
    if (m_currentPath.empty()) return OnFileSaveAs();
    return SaveDocument(m_currentPath).HasValue();
}

bool CQlkDoc::RunNewPasswordDialog(bool keepBoxEnabled, bool& keepCurrent, qk::SecureBuffer& password) {
    CNewPasswordDialog dialog(m_ui, keepBoxEnabled);
    if (!m_ui.RunNewPasswordDialog(dialog)) return false;
    keepCurrent = dialog.KeepCurrent();
    password = dialog.NewPassword();
    return true;
}

bool CQlkDoc::OnFileSaveAs() {
    const CFileDialogRequest request =
        DatabaseFileDialog(CFileDialogRequest::Mode::kSave, qk::ids::kTitleSaveDatabaseAs, m_currentPath);
    CFileDialogAnswer answer;
    if (!m_ui.RunFileDialog(request, answer)) return false;
    if (answer.path.empty()) {
        ShowFileNameEmpty(m_ui);
        return false;
    }
    bool keepCurrent = false;
    qk::SecureBuffer password;
    if (!RunNewPasswordDialog(m_cipher.HasKey(), keepCurrent, password)) return false;
    if (!keepCurrent) m_cipher.SetKey(password);
    return SaveDocument(answer.path).HasValue();
}

bool CQlkDoc::OnCloseDatabase() { return SaveModifiedPrompt(qk::doc::kPromptThenNew) != 0; }

bool CQlkDoc::OnChangeMasterPassword() {
    if (IsCardStorage() || m_currentPath.empty()) return false;
    bool keepCurrent = false;
    qk::SecureBuffer password;
    if (!RunNewPasswordDialog(false, keepCurrent, password)) return false;
    m_cipher.SetKey(password);
    // A new password is always saved with the stronger key protection.
    return SaveHardened();
}

bool CQlkDoc::SaveHardened() {
    if (m_currentPath.empty()) return false;
    m_forceHardened = true;
    const bool saved = SaveDocument(m_currentPath).HasValue();
    m_forceHardened = false;
    return saved;
}

bool CQlkDoc::OnDestroyDatabaseFile() {
    if (IsCardStorage() || m_currentPath.empty()) return false;
    if (!m_ui.ConfirmDestroy()) return false;
    const std::string path = m_currentPath;
    NewDocument();
    const std::unique_ptr<IProgressWindow> progress = m_ui.OpenProgressWindow();
    const bool destroyed = qk::doc::DestroyFile(path, *progress, m_fileOps);
    progress->CloseAfter(qk::doc::kDestroyWindowCloseMs);
    if (!destroyed)
        m_ui.ShowMessage(qk::ids::kMsgDestroyFailed, MessageIcon::kStop, qk::LoadString(qk::ids::kMsgDestroyFailed));
    return destroyed;
}

bool CQlkDoc::OnImportOldFile() {
    CFileDialogRequest request =
        DatabaseFileDialog(CFileDialogRequest::Mode::kOpen, qk::ids::kTitleOpenDatabase, m_options.DefFilePath);
    CFileDialogAnswer answer;
    if (!m_ui.RunFileDialog(request, answer)) return false;
    if (answer.path.empty()) {
        ShowFileNameEmpty(m_ui);
        return false;
    }
    const int32_t result = qk::oldformat::ConvertOldFile(m_lock, m_cipher, m_ui, answer.path).Code();
    if (result != qk::kOk) m_ui.ShowMessage(uint32_t(result), MessageIcon::kStop, qk::LoadString(uint32_t(result)));
    NotifyViews();
    return result == qk::kOk;
}

std::string CQlkDoc::TestStoragePath(const char* name) const { return m_programFolder + "/" + name; }

bool CQlkDoc::OnDebugWriteTestStorage() {
    CDbAccess access(m_lock);
    if (!access) return false;
    const bool written = qk::doc::WriteTestStorage(*access.Db(), TestStoragePath(qk::doc::kTestStorageFile),
                                                   TestStoragePath(qk::doc::kTestStoragePackedFile));
    access->SetPath(qk::doc::kDebugDirectPath);
    access->SetModified(0, true);
    if (!written)
        m_ui.ShowMessage(qk::ids::kMsgSaveFailed, MessageIcon::kStop, qk::LoadString(qk::ids::kMsgSaveFailed));
    return written;
}

bool CQlkDoc::OnDebugReadTestStorage() {
    bool loaded = false;
    {
        CDbAccess access(m_lock);
        if (!access) return false;
        loaded = qk::doc::ReadTestStorage(*access.Db(), TestStoragePath(qk::doc::kTestStorageFile));
        if (loaded) {
            access->SetPath(qk::doc::kDebugDirectPath);
            access->SetModified(0, true);
        }
    }
    if (!loaded) m_ui.ShowMessage(qk::ids::kMsgLoadFailed, MessageIcon::kStop, qk::LoadString(qk::ids::kMsgLoadFailed));
    NotifyViews();
    return loaded;
}

}  // namespace qk
