/*
 * Shows the keyboard options as widgets and turns them back into a KeyboardPage, the plain value
 * that is checked and stored. The constructor loads that value once and fills the widgets; from
 * then on the widgets are the only state. Read collects them into a fresh KeyboardPage, and
 * CheckAndWarn and Store each work on such a reading, so both see what is on screen at that
 * moment. Capture puts a pressed key into the same widgets a user could set by hand.
 */
#include "settings/SettingsKeyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "settings/KeyCaptureDialog.h"

namespace qk::ui {

namespace {

// The order Ctrl, Alt, Shift is fixed: Capture and Read address the boxes by 0, 1 and 2. The
// prefix keeps the object names of the two groups apart, as in "listCtrl" and "slotsCtrl".
QHBoxLayout* ModifierBoxes(QCheckBox* (&boxes)[3], const char* prefix, const QString& group, bool ctrl, bool alt,
                           bool shift, QWidget* parent) {
    auto* row = new QHBoxLayout;
    // The three arrays run in parallel; an index must mean the same modifier in all of them.
    const uint32_t texts[] = {ids::kKeyItemCtrl, ids::kKeyItemAlt, ids::kKeyItemShift};
    const bool states[] = {ctrl, alt, shift};
    const char* names[] = {"Ctrl", "Alt", "Shift"};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QCheckBox(Text(texts[i]), parent);
        boxes[i]->setObjectName(QLatin1String(prefix) + QLatin1String(names[i]));
        boxes[i]->setChecked(states[i]);
        // Both groups have a Ctrl, an Alt and a Shift: the group tells a screen reader which is which.
        boxes[i]->setAccessibleName(group + QStringLiteral(": ") + Text(texts[i]));
        row->addWidget(boxes[i]);
    }
    row->addStretch(1);
    return row;
}

}  // namespace

CSettingsKeyboard::CSettingsKeyboard(const COptions& o, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dialog%1").arg(dlg::kSettingsKeyboard));
    const KeyboardPage page = KeyboardPage::Load(o);
    auto* layout = new QVBoxLayout(this);

    auto* list = new QGroupBox(Text(ids::kSetKeyListGroup), this);
    auto* listLayout = new QVBoxLayout(list);
    auto* keyRow = new QHBoxLayout;
    m_listKey = new QComboBox(list);
    m_listKey->setObjectName(QStringLiteral("listKey"));
    // Editable, so a key can also be typed; Read therefore takes the text and not the index.
    m_listKey->setEditable(true);
    // Keeps Enter in the edit field from adding the typed text to the list.
    m_listKey->setInsertPolicy(QComboBox::NoInsert);
    m_listKey->setCompleter(nullptr);  // "L" stays "L", not the first name that starts with it
    m_listKey->addItem(Text(ids::kSetKeyNone));
    for (const std::string& name : KeyListNames()) m_listKey->addItem(QString::fromStdString(name));
    // An empty key is shown as the "none" text, and Read turns that text back into an empty key.
    m_listKey->setCurrentText(page.listKey.empty() ? Text(ids::kSetKeyNone) : QString::fromStdString(page.listKey));
    m_listKey->lineEdit()->setAccessibleName(Text(ids::kSetKeyListKey).remove(QLatin1Char('&')));
    auto* keyLabel = new QLabel(Text(ids::kSetKeyListKey), list);
    keyLabel->setBuddy(m_listKey);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(m_listKey, 1);
    auto* capture = new QPushButton(Text(ids::kSetKeyCapture), list);
    capture->setObjectName(QStringLiteral("capture"));
    keyRow->addWidget(capture);
    listLayout->addLayout(keyRow);
    listLayout->addLayout(ModifierBoxes(m_listMods, "list", Text(ids::kSetKeyListGroup), page.listCtrl, page.listAlt,
                                        page.listShift, list));
    layout->addWidget(list);

    auto* slotBox = new QGroupBox(Text(ids::kSetKeySlotsGroup), this);
    auto* slotsLayout = new QVBoxLayout(slotBox);
    auto* setRow = new QHBoxLayout;
    m_keySet = new QComboBox(slotBox);
    m_keySet->setObjectName(QStringLiteral("keySet"));
    // The items must stand in the order of KeySet's values, since the index is cast to KeySet and
    // back.
    m_keySet->addItems({Text(ids::kSetKeyNone), QString::fromLatin1(kDigitKeySet.data(), kDigitKeySet.size()),
                        QString::fromLatin1(kFunctionKeySet.data(), kFunctionKeySet.size())});
    m_keySet->setCurrentIndex(static_cast<int>(page.keySet));
    m_keySet->setAccessibleName(Text(ids::kSetKeySlotKeys).remove(QLatin1Char('&')));
    auto* setLabel = new QLabel(Text(ids::kSetKeySlotKeys), slotBox);
    setLabel->setBuddy(m_keySet);
    setRow->addWidget(setLabel);
    setRow->addWidget(m_keySet, 1);
    slotsLayout->addLayout(setRow);
    slotsLayout->addLayout(ModifierBoxes(m_setMods, "slots", Text(ids::kSetKeySlotsGroup), page.setCtrl, page.setAlt,
                                         page.setShift, slotBox));
    layout->addWidget(slotBox);

    auto* typing = new QGroupBox(Text(ids::kSetKeyTypingGroup), this);
    auto* typingForm = new QFormLayout(typing);
    m_speed = new QSlider(Qt::Horizontal, typing);
    m_speed->setObjectName(QStringLiteral("speed"));
    // QSlider holds its value within this range, so a stored speed of 150 would show as 100.
    m_speed->setRange(0, 100);
    m_speed->setValue(static_cast<int>(page.speed));
    m_speed->setAccessibleName(Text(ids::kSetKeySpeed).remove(QLatin1Char('&')));
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(Text(ids::kSetKeySlow), typing));
    speedRow->addWidget(m_speed, 1);
    speedRow->addWidget(new QLabel(Text(ids::kSetKeyFast), typing));
    auto* speedLabel = new QLabel(Text(ids::kSetKeySpeed), typing);
    speedLabel->setBuddy(m_speed);
    typingForm->addRow(speedLabel, speedRow);
    // Both buttons have the same parent, so Qt lets only one be on, and Read needs to ask only the
    // first.
    m_checkField = new QRadioButton(Text(ids::kSetKeyCheckField), typing);
    m_checkField->setObjectName(QStringLiteral("checkPasswordField"));
    m_noCheck = new QRadioButton(Text(ids::kSetKeyNoCheck), typing);
    m_noCheck->setObjectName(QStringLiteral("noPasswordFieldCheck"));
    (page.checkPasswordField ? m_checkField : m_noCheck)->setChecked(true);
    typingForm->addRow(m_checkField);
    typingForm->addRow(m_noCheck);
    layout->addWidget(typing);
    layout->addStretch(1);

    connect(capture, &QPushButton::clicked, this, &CSettingsKeyboard::Capture);
}

// Nothing changes on Cancel. After OK the key and all three modifiers are replaced together, so no
// box stays ticked from the earlier hot key. The options themselves change only with Store.
void CSettingsKeyboard::Capture() {
    CKeyCaptureDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.KeyName().empty()) return;
    m_listKey->setCurrentText(QString::fromStdString(dialog.KeyName()));
    m_listMods[0]->setChecked(dialog.Ctrl());
    m_listMods[1]->setChecked(dialog.Alt());
    m_listMods[2]->setChecked(dialog.Shift());
}

KeyboardPage CSettingsKeyboard::Read() const {
    KeyboardPage page;
    // Trimmed before the comparison, so " L " is read as "L".
    const QString key = m_listKey->currentText().trimmed();
    page.listKey = key == Text(ids::kSetKeyNone) ? std::string() : key.toStdString();
    page.listCtrl = m_listMods[0]->isChecked();
    page.listAlt = m_listMods[1]->isChecked();
    page.listShift = m_listMods[2]->isChecked();
    // currentIndex is -1 when nothing is selected; that counts as the first item.
    page.keySet = static_cast<KeySet>(std::max(0, m_keySet->currentIndex()));
    page.setCtrl = m_setMods[0]->isChecked();
    page.setAlt = m_setMods[1]->isChecked();
    page.setShift = m_setMods[2]->isChecked();
    page.speed = static_cast<uint32_t>(m_speed->value());
    page.checkPasswordField = m_checkField->isChecked();
    return page;
}

uint32_t CSettingsKeyboard::CheckAndWarn() {
    // Zero means the reading passed; a typed key is not judged on this page before this point.
    if (const uint32_t message = Read().Check()) {
        ShowMessage(this, message, MessageIcon::kStop);
        return message;
    }
    return 0;
}

void CSettingsKeyboard::Store(COptions& o) const { Read().Store(o); }

}  // namespace qk::ui
