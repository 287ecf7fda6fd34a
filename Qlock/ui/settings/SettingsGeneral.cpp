/*
 * Builds the general page from a COptions, checks it and writes it back. The constructor fills the
 * widgets, which then hold the edited values; m_inactivity keeps a second state for the inactivity
 * close, and its text is taken again from the minutes field before it is used. The caller runs
 * CheckAndWarn first and Store after it, as Store shows no message. Two settings bypass COptions:
 * the autostart box is read through AutostartWanted, and the support log is switched by its own
 * box.
 */
#include "settings/SettingsGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "supportlog/IeSuppLog.h"
#include "common/field_number.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "generator/SpinField.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"

namespace qk::ui {

namespace {

// These limits are used twice: for the spin fields and again in Store, where a typed number is
// forced into them.
constexpr int kWebTimeoutMin = 10;
constexpr int kWebTimeoutMax = 120;
constexpr int kClipboardSecondsMax = 600;
// Cuts only the path offered to the file dialog in BrowseDatabase; the field itself may hold more.
constexpr int kMaxPathChars = 259;

// Sets the state before anything is connected to the box, so filling the page sets off no handler.
QCheckBox* Box(uint32_t text, const char* name, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(Text(text), parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

// A label whose mnemonic reaches `buddy` (a row made of a layout has none by itself).
QLabel* BuddyLabel(uint32_t text, QWidget* buddy) {
    auto* label = new QLabel(Text(text), buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

// The row has no parent yet; the form layout it is added to takes it over. The field gets the
// spare width.
QHBoxLayout* WithButton(QWidget* field, QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

}  // namespace

CSettingsGeneral::CSettingsGeneral(const COptions& o, bool autostartOn, QWidget* parent)
    : QWidget(parent), m_inactivity(InactivityField::Load(o.WaitInactiveToClose)) {
    setObjectName(QStringLiteral("dialog%1").arg(dlg::kSettingsGeneral));
    auto* layout = new QVBoxLayout(this);

    auto* start = new QGroupBox(Text(ids::kSetGenStartGroup), this);
    auto* startLayout = new QVBoxLayout(start);
    m_autostart = Box(ids::kSetGenAutostart, "autostart", autostartOn, start);
    m_openAtStart = Box(ids::kSetGenOpenAtStart, "openAtStart", o.AutoReadAtStart != 0, start);
    m_autoSave = Box(ids::kSetGenAutoSave, "autoSave", o.AutoSave != 0, start);
    for (QWidget* w : {m_autostart, m_openAtStart, m_autoSave}) startLayout->addWidget(w);
    layout->addWidget(start);

    auto* safety = new QGroupBox(Text(ids::kSetGenSafetyGroup), this);
    auto* safetyForm = new QFormLayout(safety);
    m_closeInactive = Box(ids::kSetGenCloseInactive, "closeInactive", m_inactivity.ticked, safety);
    m_minutes = new CSpinField(kInactivityMinMinutes, kInactivityMaxMinutes, safety);
    // The ampersand that marks a mnemonic is no part of the spoken name, so a text such as
    // "&Minutes" becomes "Minutes".
    m_minutes->Edit()->setAccessibleName(Text(ids::kSetGenMinutes).remove(QLatin1Char('&')));
    m_minutes->SetText(QString::fromStdString(m_inactivity.text));
    // OnInactivityBox keeps to the same rule later: the minutes can be edited only while the box
    // is ticked.
    m_minutes->setEnabled(m_inactivity.ticked);
    auto* minutesRow = new QHBoxLayout;
    minutesRow->addWidget(m_minutes);
    minutesRow->addWidget(new QLabel(Text(ids::kSetGenMinutes), safety));
    minutesRow->addStretch(1);
    safetyForm->addRow(m_closeInactive, minutesRow);
    m_closeOnLock = Box(ids::kSetGenCloseOnLock, "closeOnLock", o.CloseOnScreenLock != 0, safety);
    safetyForm->addRow(m_closeOnLock);
    m_clipboardSeconds = new CSpinField(0, kClipboardSecondsMax, safety);
    m_clipboardSeconds->SetText(QString::number(o.ClipboardClearSeconds));
    m_clipboardSeconds->Edit()->setAccessibleName(Text(ids::kSetGenClipboard).remove(QLatin1Char('&')));
    safetyForm->addRow(Text(ids::kSetGenClipboard), m_clipboardSeconds);
    layout->addWidget(safety);

    auto* files = new QGroupBox(Text(ids::kSetGenFilesGroup), this);
    auto* filesForm = new QFormLayout(files);
    m_defaultPath = new QLineEdit(QString::fromStdString(o.DefFilePath), files);
    m_defaultPath->setObjectName(QStringLiteral("defaultDatabase"));
    m_defaultPath->setMinimumWidth(320);
    auto* browse = new QPushButton(Text(ids::kSetGenBrowse), files);
    browse->setObjectName(QStringLiteral("browseDatabase"));
    browse->setAccessibleName(Text(ids::kSetGenBrowseDatabase));
    filesForm->addRow(BuddyLabel(ids::kSetGenDefaultDatabase, m_defaultPath), WithButton(m_defaultPath, browse));
    // No card storage exists: the database always lives in a file.
    auto* deviceRow = new QHBoxLayout;
    auto* file = new QRadioButton(Text(ids::kSetGenDeviceFile), files);
    auto* card = new QRadioButton(Text(ids::kSetGenDeviceCard), files);
    file->setChecked(true);
    // Both choices are shown but locked, and Store writes kStorageFile whatever they show.
    file->setEnabled(false);
    card->setEnabled(false);
    deviceRow->addWidget(file);
    deviceRow->addWidget(card);
    deviceRow->addStretch(1);
    filesForm->addRow(Text(ids::kSetGenDevice), deviceRow);
    auto* note = new QLabel(Text(ids::kSetGenDeviceNote), files);
    note->setWordWrap(true);
    filesForm->addRow(QString(), note);
    m_saveFormat = new QComboBox(files);
    m_saveFormat->setObjectName(QStringLiteral("saveFormat"));
    // The item data, not the shown text, is what Store writes.
    m_saveFormat->addItem(Text(ids::kSetGenFormatHardened), QStringLiteral("hardened"));
    m_saveFormat->addItem(Text(ids::kSetGenFormatClassic), QStringLiteral("classic"));
    // Any value but "classic" selects the first item, so an unknown format becomes "hardened" at
    // the next Store.
    m_saveFormat->setCurrentIndex(o.SaveFormat == "classic" ? 1 : 0);
    filesForm->addRow(Text(ids::kSetGenSaveFormat), m_saveFormat);
    layout->addWidget(files);

    auto* web = new QGroupBox(Text(ids::kSetGenWebGroup), this);
    auto* webForm = new QFormLayout(web);
    m_browser = new QLineEdit(QString::fromStdString(o.Browser), web);
    m_browser->setObjectName(QStringLiteral("browser"));
    // Only a hint in an empty field: Store then writes an empty string, not this name.
    m_browser->setPlaceholderText(QStringLiteral("chromium"));
    auto* chooseBrowser = new QPushButton(Text(ids::kSetGenBrowse), web);
    chooseBrowser->setObjectName(QStringLiteral("browseBrowser"));
    chooseBrowser->setAccessibleName(Text(ids::kSetGenBrowseBrowser));
    webForm->addRow(BuddyLabel(ids::kSetGenBrowser, m_browser), WithButton(m_browser, chooseBrowser));
    m_webTimeout = new CSpinField(kWebTimeoutMin, kWebTimeoutMax, web);
    m_webTimeout->SetText(QString::number(o.WebPageTout));
    m_webTimeout->Edit()->setAccessibleName(Text(ids::kSetGenWebTimeout).remove(QLatin1Char('&')));
    webForm->addRow(Text(ids::kSetGenWebTimeout), m_webTimeout);
    // Read from the log's own state, not from the options.
    m_supportLog = Box(ids::kSetGenSupportLog, "supportLog", IeSuppLogOn(), web);
    webForm->addRow(m_supportLog);
    layout->addWidget(web);
    layout->addStretch(1);

    // Connected last, so that the setChecked calls above neither run OnInactivityBox nor switch
    // the log.
    connect(m_closeInactive, &QCheckBox::toggled, this, &CSettingsGeneral::OnInactivityBox);
    connect(browse, &QPushButton::clicked, this, &CSettingsGeneral::BrowseDatabase);
    connect(chooseBrowser, &QPushButton::clicked, this, &CSettingsGeneral::BrowseBrowser);
    // The log is switched at once; Cancel leaves it switched.
    connect(m_supportLog, &QCheckBox::toggled, this, [](bool on) { IeSetSuppLog(on); });
}

// The typed text is handed to m_inactivity before SetTicked, and the text it holds afterwards goes
// back to the field. Without the first step the field would fall back to an older text.
void CSettingsGeneral::OnInactivityBox(bool on) {
    m_inactivity.text = m_minutes->Text().toStdString();
    m_inactivity.SetTicked(on);
    m_minutes->SetText(QString::fromStdString(m_inactivity.text));
    m_minutes->setEnabled(on);
}

void CSettingsGeneral::BrowseDatabase() {
    QFileDialog dialog(this, Text(ids::kTitleChooseDefaultDatabase));
    dialog.setObjectName(QStringLiteral("browseDefaultDatabase"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before an existing file is chosen for writing
    // Together with AcceptSave this lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Added to a name typed without a suffix: "home" gives "home.pwd".
    dialog.setDefaultSuffix(QStringLiteral("pwd"));
    // Keeps only the words before the first "(" of the resource text and adds patterns of its own:
    // "Databases (*.x)" would become "Databases (*.Pwd *.pwd *.PWD)".
    dialog.setNameFilters(
        {Text(ids::kFilterDatabaseFiles).section(QLatin1Char('('), 0, 0).trimmed() +
             QStringLiteral(" (*.Pwd *.pwd *.PWD)"),
         Text(ids::kFilterAllFiles).section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (*)")});
    const QString current = m_defaultPath->text().left(kMaxPathChars);
    if (!current.isEmpty()) dialog.selectFile(current);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_defaultPath->setText(dialog.selectedFiles().first());
}

void CSettingsGeneral::BrowseBrowser() {
    QFileDialog dialog(this, Text(ids::kSetGenChooseBrowserTitle));
    dialog.setObjectName(QStringLiteral("browseBrowserProgram"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // AllDirs keeps the folders listed, so the user can still move around while the files are
    // limited to executable ones.
    dialog.setFilter(QDir::Files | QDir::Executable | QDir::AllDirs | QDir::NoDotAndDotDot);
    dialog.setDirectory(QStringLiteral("/usr/bin"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_browser->setText(dialog.selectedFiles().first());
}

// Only the text is fetched here; the tick is already current through OnInactivityBox. Zero from
// Check means the page passes.
uint32_t CSettingsGeneral::CheckAndWarn() {
    m_inactivity.text = m_minutes->Text().toStdString();
    if (const uint32_t message = m_inactivity.Check()) {
        ShowMessage(this, message, MessageIcon::kStop);
        return message;
    }
    return 0;
}

bool CSettingsGeneral::AutostartWanted() const { return m_autostart->isChecked(); }

void CSettingsGeneral::Store(COptions& o) const {
    // Store is const, so the fresh text goes into a copy of m_inactivity.
    InactivityField inactivity = m_inactivity;
    inactivity.text = m_minutes->Text().toStdString();
    o.AutoReadAtStart = m_openAtStart->isChecked() ? 1 : 0;
    o.AutoSave = m_autoSave->isChecked() ? 1 : 0;
    o.WaitInactiveToClose = inactivity.Stored();
    o.CloseOnScreenLock = m_closeOnLock->isChecked() ? 1 : 0;
    // A text that gives no number leaves the option at its old value; one above the limit is cut,
    // so 900 is stored as 600.
    if (const auto seconds = FieldNumber(m_clipboardSeconds->Text().toStdString()))
        o.ClipboardClearSeconds = std::min<uint32_t>(*seconds, kClipboardSecondsMax);
    o.DefFilePath = m_defaultPath->text().toStdString();
    o.StorageDev = kStorageFile;
    o.Browser = m_browser->text().trimmed().toStdString();
    o.SaveFormat = m_saveFormat->currentData().toString().toStdString();
    // Held to both ends: 5 is stored as 10 and 500 as 120. Without a number the old value stays.
    if (const auto timeout = FieldNumber(m_webTimeout->Text().toStdString()))
        o.WebPageTout = std::clamp<uint32_t>(*timeout, kWebTimeoutMin, kWebTimeoutMax);
}

}  // namespace qk::ui
