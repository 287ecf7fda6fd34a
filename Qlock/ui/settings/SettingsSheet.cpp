/*
 * Hosts the general and the keyboard page in tabs and edits a private copy of the options. On OK,
 * accept checks both pages, then stores both and takes over the autostart choice. The caller reads
 * the result after that through Options and AutostartWanted.
 */
#include "settings/SettingsSheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "docui/ResourceText.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"
#include "settings/SettingsGeneral.h"
#include "settings/SettingsKeyboard.h"

namespace qk::ui {

CSettingsPS::CSettingsPS(const COptions& options, bool autostartOn, QWidget* parent)
    : QDialog(parent), m_copy(options), m_autostart(autostartOn) {
    setObjectName(QStringLiteral("settingsSheet"));
    setWindowTitle(Text(ids::kSettingsCaption));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_general = new CSettingsGeneral(m_copy, autostartOn, m_tabs);
    m_keyboard = new CSettingsKeyboard(m_copy, m_tabs);
    m_tabs->addTab(m_general, Text(ids::kSetGenTab));
    m_tabs->addTab(m_keyboard, Text(ids::kSetKeyTab));
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsPS::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsPS::reject);
    layout->addWidget(buttons);
}

void CSettingsPS::ShowPage(int index) { m_tabs->setCurrentIndex(index); }

void CSettingsPS::accept() {
    // A page that does not pass its check comes to the front with its message.
    m_tabs->setCurrentWidget(m_general);
    // A non-zero answer means the message was shown already; returning here keeps the sheet open.
    if (m_general->CheckAndWarn()) return;
    m_tabs->setCurrentWidget(m_keyboard);
    if (m_keyboard->CheckAndWarn()) return;
    // Both checks come before the first Store, so a failed check leaves m_copy as it was.
    m_general->Store(m_copy);
    m_keyboard->Store(m_copy);
    m_autostart = m_general->AutostartWanted();
    QDialog::accept();
}

}  // namespace qk::ui
