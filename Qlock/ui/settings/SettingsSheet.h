#pragma once
// The settings sheet (caption 2400): the general and the keyboard page on a
// copy of the options. OK checks both pages (a page whose check fails is shown
// with its message) and stores them into the copy; Cancel changes nothing but
// the support log, which its box switches at once.

#include <QDialog>

#include "options/Options.h"

class QTabWidget;

namespace qk::ui {

class CSettingsGeneral;
class CSettingsKeyboard;

class CSettingsPS final : public QDialog {
    Q_OBJECT
public:
    CSettingsPS(const COptions& options, bool autostartOn, QWidget* parent = nullptr);
    void accept() override;
    // After OK: the edited copy and whether the program is to start with the session.
    const COptions& Options() const { return m_copy; }
    bool AutostartWanted() const { return m_autostart; }
    void ShowPage(int index);

private:
    COptions m_copy;
    bool m_autostart;
    QTabWidget* m_tabs;
    CSettingsGeneral* m_general;
    CSettingsKeyboard* m_keyboard;
};

}  // namespace qk::ui
