#pragma once
// The general page (243) of the settings sheet: starting with the session,
// opening and saving, the inactivity close with its minutes, closing when the
// screen locks, clearing the clipboard, the default database, the browser for
// web logins, the storage device (the file only), the browser's time-out and
// the support log, which is switched at once.

#include <QWidget>

#include "options/SettingsSheetRules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qk::ui {

class CSpinField;

class CSettingsGeneral final : public QWidget {
    Q_OBJECT
public:
    CSettingsGeneral(const COptions& options, bool autostartOn, QWidget* parent = nullptr);
    // 0 when the page may be left, else the message shown (2402).
    uint32_t CheckAndWarn();
    void Store(COptions& options) const;
    bool AutostartWanted() const;

private:
    void OnInactivityBox(bool on);
    void BrowseDatabase();
    void BrowseBrowser();

    InactivityField m_inactivity;
    QCheckBox* m_autostart;
    QCheckBox* m_openAtStart;
    QCheckBox* m_autoSave;
    QCheckBox* m_closeInactive;
    CSpinField* m_minutes;
    QCheckBox* m_closeOnLock;
    CSpinField* m_clipboardSeconds;
    QLineEdit* m_defaultPath;
    QLineEdit* m_browser;
    QComboBox* m_saveFormat;
    CSpinField* m_webTimeout;
    QCheckBox* m_supportLog;
};

}  // namespace qk::ui
