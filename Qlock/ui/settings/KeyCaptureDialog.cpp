/*
 * Turns a key press into the name the key list uses for it and keeps that name with the state of
 * Ctrl, Alt and Shift. An event filter on the whole application takes the keys before a widget can
 * act on them. A press is looked up by its Qt key code first and, if that has no name, by the
 * physical key on X11. Each named press replaces the one before it, so the accessors give the last
 * one.
 */
#include "settings/KeyCaptureDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "docui/ResourceText.h"
#include "options/HotkeyText.h"
#include "options/SettingsSheetRules.h"
#include "keyseq/KeyNames.h"
#include "keyseq/KeyTable.h"
#include "x11/KeyCaps.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"

namespace qk::ui {

// Letters and digits need no table entry, as their Qt codes equal their ASCII codes. Return and
// the keypad's Enter both give ENTER.
std::string KeyNameOfQtKey(int key) {
    struct Named {
        int qt;
        const char* name;
    };
    static constexpr Named kNamed[] = {
        {Qt::Key_Backspace, "BACK"}, {Qt::Key_Tab, "TAB"},     {Qt::Key_Return, "ENTER"},    {Qt::Key_Enter, "ENTER"},
        {Qt::Key_Escape, "ESC"},     {Qt::Key_Space, "SPACE"}, {Qt::Key_Home, "HOME"},       {Qt::Key_End, "END"},
        {Qt::Key_Delete, "DEL"},     {Qt::Key_PageUp, "PGUP"}, {Qt::Key_PageDown, "PGDOWN"}, {Qt::Key_Up, "UP"},
        {Qt::Key_Down, "DOWN"},      {Qt::Key_Left, "LEFT"},   {Qt::Key_Right, "RIGHT"},
    };
    for (const Named& n : kNamed)
        if (n.qt == key) return keyseq::DisplayName(n.name, false);
    // The function key codes follow one another: Key_F5 is four past Key_F1, so 4 + 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return "F" + std::to_string(key - Qt::Key_F1 + 1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::string(1, static_cast<char>(key));
    return {};
}

std::string KeyNameOfVirtualKey(uint32_t virtualKey) {
    if (const std::string_view name = keyseq::FindKeyTableName(virtualKey); !name.empty())
        return keyseq::DisplayName(name, false);
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return std::string(1, static_cast<char>(virtualKey));
    return {};
}

namespace {

// With Shift held Qt reports what the key types ("!" for Shift+1, Backtab for
// Shift+Tab); the list names the key by its cap: its unshifted symbol, or the
// shifted one where that is the name (the digits of a French keyboard).
std::string KeyNameOfKeyCap(const QKeyEvent& event) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // Without an X display, as under Wayland, or with an event that carries no scan code, there is
    // no key cap to look up.
    if (!display || !event.nativeScanCode()) return {};
    for (unsigned level : {0u, 1u}) {
        const uint32_t key = x11::KeyCapVirtualKey(display, event.nativeScanCode(), event.nativeModifiers(), level);
        if (std::string name = KeyNameOfVirtualKey(key); !name.empty()) return name;
    }
    return {};
}

}  // namespace

CKeyCaptureDialog::CKeyCaptureDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog%1").arg(dlg::kKeyCapture));
    setWindowTitle(Text(ids::kCaptureCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(ids::kCaptureHelp), this));
    m_shown = new QLabel(QStringLiteral("-"), this);
    m_shown->setObjectName(QStringLiteral("capturedKey"));
    m_shown->setAlignment(Qt::AlignCenter);
    QFont big = m_shown->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_shown->setFont(big);
    layout->addWidget(m_shown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays off until eventFilter has a named key, so a dialog accepted with it has one.
    m_ok->setEnabled(false);
    // Keys are what is captured; the buttons answer only the pointer.
    for (QAbstractButton* b : buttons->buttons()) b->setFocusPolicy(Qt::NoFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(300);
    // Set on the application, since a filter on the dialog alone would miss keys sent to its
    // children. Qt drops the filter when the dialog is destroyed.
    qApp->installEventFilter(this);
}

bool CKeyCaptureDialog::eventFilter(QObject*, QEvent* event) {
    // The filter is offered the events of all windows, so it lets them pass unless this dialog is
    // the active one.
    if (!isActiveWindow() || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // no shortcut or mnemonic takes the key away from the capture
        return false;
    }
    std::string name = KeyNameOfQtKey(key->key());
    if (name.empty()) name = KeyNameOfKeyCap(*key);
    // The press is swallowed, and an earlier capture stays as it was.
    if (name.empty()) return true;  // a modifier alone, or a key the list cannot name
    const Qt::KeyboardModifiers mods = key->modifiers();
    m_ctrl = mods & Qt::ControlModifier;
    m_alt = mods & Qt::AltModifier;
    m_shift = mods & Qt::ShiftModifier;
    m_key = name;
    m_shown->setText(QString::fromStdString(FormatHotkey(m_ctrl, m_alt, m_shift, m_key)));
    m_ok->setEnabled(true);
    // Taking the event keeps Escape from rejecting the dialog and Enter from pressing its default
    // button.
    return true;
}

}  // namespace qk::ui
