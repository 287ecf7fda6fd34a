#pragma once
// The application login property dialog (156): edits a copy of an
// application login. Its window picker takes the target's texts over, its key
// sequence editor (160) replaces the sequence; OK checks the name, its
// uniqueness in the folder and the user name before the copy is written.

#include <QDialog>
#include <functional>
#include <string>

#include "common/secure_buffer.h"
#include "targets/WindowSystem.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qk {
class CPwdAppItem;
class ResourceLibrary;
}  // namespace qk

namespace qk::ui {

struct AppLoginDialogEnv {
    IWindowSystem* windows = nullptr;  // null: the picker button is disabled
    WindowHandle ownWindow = 0;
    const ResourceLibrary* resources = nullptr;
    // True when no other application login of the entry's folder has the name.
    std::function<bool(const std::string& name)> nameUnique;
    // The password generator dialog; empty: the Generate button is disabled.
    std::function<bool(QWidget* parent, SecureBuffer& password)> generate;
};

// The password field's text for a password-protected entry.
inline constexpr char kProtectedPasswordMask[] = "****************";

class CAppLoginDialog final : public QDialog {
    Q_OBJECT
public:
    CAppLoginDialog(CPwdAppItem& entry, const AppLoginDialogEnv& env, QWidget* parent = nullptr);
    ~CAppLoginDialog() override;

    void accept() override;
    // The key sequence editor, as its button opens it.
    void OpenKeySequenceEditor();
    void PickWindow();
    // 0 when the fields pass the checks, else the reason's string number.
    uint32_t CheckFields() const;

private:
    void LoadSequenceOptions();
    void OnUseUserName(bool on);
    void OnSequenceOption();
    void ShowTarget();
    void WriteBack();

    CPwdAppItem& m_entry;
    AppLoginDialogEnv m_env;
    std::string m_sequence;
    std::string m_programPath, m_windowTitle, m_inputPath;
    bool m_loading = false;

    QLineEdit* m_name;
    QCheckBox* m_useUserName;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QCheckBox* m_tabAfterUser;
    QCheckBox* m_tabAfterPassword;
    QCheckBox* m_enterAtEnd;
    QLineEdit* m_sequenceLine;
    QLineEdit* m_programLine;
    QComboBox* m_match;
    QLineEdit* m_titleLine;
    QLineEdit* m_inputLine;
    QCheckBox* m_autoLogin;
    QCheckBox* m_confirm;
    QCheckBox* m_protect;
    QCheckBox* m_fullPath;
};

}  // namespace qk::ui
