#pragma once
// The key capture dialog (162): the next key pressed, with the modifiers held,
// as the key list names keys. Escape and Enter are captured like any other
// key; the dialog is confirmed and cancelled with its buttons.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace qk::ui {

class CKeyCaptureDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CKeyCaptureDialog(QWidget* parent = nullptr);
    bool Ctrl() const { return m_ctrl; }
    bool Alt() const { return m_alt; }
    bool Shift() const { return m_shift; }
    // The captured key's display name; empty while none was pressed.
    const std::string& KeyName() const { return m_key; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_shown;
    QPushButton* m_ok;
    bool m_ctrl = false, m_alt = false, m_shift = false;
    std::string m_key;
};

// The key table's display name or the upper-cased character of a Qt key; empty for a key the table cannot name.
std::string KeyNameOfQtKey(int qtKey);
// The key list's name of a virtual-key code (the key table's name, a letter or a digit); empty when it has none.
std::string KeyNameOfVirtualKey(uint32_t virtualKey);

}  // namespace qk::ui
