#pragma once
// The keyboard page (242) of the settings sheet: the login list's hot key (key
// list, modifier boxes, capture), the quick slots' key set with its modifier
// boxes, the typing speed and the password-field check.

#include <QWidget>

#include "options/SettingsSheetRules.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSlider;

namespace qk::ui {

class CSettingsKeyboard final : public QWidget {
    Q_OBJECT
public:
    CSettingsKeyboard(const COptions& options, QWidget* parent = nullptr);
    // 0 when the page may be left, else the message shown (1320).
    uint32_t CheckAndWarn();
    void Store(COptions& options) const;
    void Capture();

private:
    KeyboardPage Read() const;

    QComboBox* m_listKey;
    QCheckBox* m_listMods[3];
    QComboBox* m_keySet;
    QCheckBox* m_setMods[3];
    QSlider* m_speed;
    QRadioButton* m_checkField;
    QRadioButton* m_noCheck;
};

}  // namespace qk::ui
