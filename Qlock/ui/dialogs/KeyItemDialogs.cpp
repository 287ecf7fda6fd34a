// The item dialogs of the key sequence editor: a key with modifiers, a
// literal text, and a pause.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "dialogs/KeySequenceEditor.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "keyseq/KeyNames.h"
#include "keyseq/KeyTable.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"
#include "docui/TextLimit.h"

namespace qk::ui {

using keyseq::EditorItem;

namespace {

// Wires Cancel but leaves OK to the caller, because the key dialog has to check its input before
// it may close.
QDialogButtonBox* AddButtons(QDialog& dialog, QFormLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    return buttons;
}

// Rounds before formatting, so the label shows the value that will be stored. The number is padded
// to five characters: a rounded 1500 ms reads " 1.50 sec".
QString PauseSeconds(int ms) { return QString::asprintf("%5.2f sec", keyseq::RoundPause(uint32_t(ms)) / 1000.0); }

}  // namespace

// Edits a key item in place, but touches it only after OK; on false the caller's item is
// unchanged. The kind is written too, so the item becomes a key whatever it was before.
bool RunKeyItemDialog(QWidget* parent, EditorItem& item) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("keyItemDialog"));
    dialog.setWindowTitle(Text(qk::ids::kKeyItemCaption));
    auto* layout = new QFormLayout(&dialog);
    auto* ctrl = new QCheckBox(Text(qk::ids::kKeyItemCtrl), &dialog);
    auto* alt = new QCheckBox(Text(qk::ids::kKeyItemAlt), &dialog);
    auto* shift = new QCheckBox(Text(qk::ids::kKeyItemShift), &dialog);
    auto* force = new QCheckBox(Text(qk::ids::kKeyItemForceKey), &dialog);
    ctrl->setObjectName(QStringLiteral("ctrl"));
    alt->setObjectName(QStringLiteral("alt"));
    shift->setObjectName(QStringLiteral("shift"));
    force->setObjectName(QStringLiteral("forceKey"));
    ctrl->setChecked(item.modifiers.ctrl);
    alt->setChecked(item.modifiers.alt);
    shift->setChecked(item.modifiers.shift);
    force->setChecked(item.modifiers.forceKey);
    for (QCheckBox* box : {ctrl, alt, shift, force}) layout->addRow(box);
    auto* name = new QComboBox(&dialog);
    name->setObjectName(QStringLiteral("keyName"));
    // Editable, so a name can also be typed; what is typed is checked when OK is pressed.
    name->setEditable(true);
    for (const auto& entry : keyseq::KeyTable())
        name->addItem(QString::fromStdString(keyseq::DisplayName(entry.name, false)));
    // Key code 0 stands for no key yet and leaves the field blank instead of looking up a name.
    name->setCurrentText(item.keyCode
                             ? QString::fromStdString(keyseq::DisplayName(keyseq::KeyName(item.keyCode, false), false))
                             : QString());
    layout->addRow(Text(qk::ids::kKeyItemKeyName), name);
    QDialogButtonBox* buttons = AddButtons(dialog, layout);
    // Filled by the OK handler through its reference capture and read after exec. The captured
    // locals are still alive then, because exec blocks within this function.
    uint32_t code = 0;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Turns the shown name back into the internal one and then into a code. Code 0 means the
        // name is unknown: the message appears and the dialog stays open, so an accepted dialog
        // has a nonzero code.
        std::string internal = keyseq::InternalName(name->currentText().toStdString());
        code = keyseq::ReadKey(internal, true, false).code;
        if (code == 0) {
            ShowMessage(&dialog, qk::ids::kMsgUnknownKeyName, MessageIcon::kExclamation);
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    item.kind = EditorItem::Kind::kKey;
    item.keyCode = code;
    // The order here is shift, alt, ctrl, force, unlike the ctrl, alt, shift of the boxes; a
    // swapped pair of booleans would still compile.
    item.modifiers = {shift->isChecked(), alt->isChecked(), ctrl->isChecked(), force->isChecked()};
    return true;
}

// Accepts an empty text as well. AddText drops such an item, while EditCurrent stores the result
// as it comes.
bool RunTextItemDialog(QWidget* parent, EditorItem& item) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("textItemDialog"));
    dialog.setWindowTitle(Text(qk::ids::kTextItemCaption));
    auto* layout = new QFormLayout(&dialog);
    auto* text = new QLineEdit(QString::fromStdString(item.text), &dialog);
    text->setObjectName(QStringLiteral("text"));
    LimitStoredText(text);
    layout->addRow(Text(qk::ids::kTextItemText), text);
    QObject::connect(AddButtons(dialog, layout), &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return false;
    item.kind = EditorItem::Kind::kText;
    item.text = text->text().toStdString();
    return true;
}

bool RunPauseItemDialog(QWidget* parent, EditorItem& item) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("pauseItemDialog"));
    dialog.setWindowTitle(Text(qk::ids::kKeyItemPause));
    auto* layout = new QFormLayout(&dialog);
    auto* slider = new QSlider(Qt::Horizontal, &dialog);
    slider->setObjectName(QStringLiteral("pause"));
    // The range must be set before the value, since a slider forces its value into the current
    // range, which is 0 to 99 by default.
    slider->setRange(int(keyseq::kPauseSliderMinMs), int(keyseq::kPauseSliderMaxMs));
    slider->setSingleStep(int(keyseq::kPauseStepMs));
    slider->setPageStep(500);
    // A pause outside the slider's range is moved to the nearer end, and OK then stores that end
    // even if the slider was not touched.
    slider->setValue(int(std::clamp(item.pauseMs, keyseq::kPauseSliderMinMs, keyseq::kPauseSliderMaxMs)));
    // Takes its first text from the slider, because valueChanged is connected only afterwards and
    // has not reported the starting value.
    auto* shown = new QLabel(PauseSeconds(slider->value()), &dialog);
    QObject::connect(slider, &QSlider::valueChanged, shown, [shown](int v) { shown->setText(PauseSeconds(v)); });
    layout->addRow(slider);
    layout->addRow(shown);
    QObject::connect(AddButtons(dialog, layout), &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return false;
    item.kind = EditorItem::Kind::kPause;
    // The slider can stop between steps when dragged; this is the same rounding as in the label,
    // so the stored pause matches the one shown.
    item.pauseMs = keyseq::RoundPause(uint32_t(slider->value()));
    return true;
}

}  // namespace qk::ui
