#pragma once
// The login tree dialog (171, 265, 266): the entries of the given kinds
// grouped by kind and folder, one preselected, answering the chosen entry;
// and the login list dialog (267): all stored entries in one list, with a
// pick-the-window option and the send choice.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

namespace qk {
class CDbLock;
}  // namespace qk
class QCheckBox;
class QListWidget;
class QRadioButton;
class QTreeWidget;

namespace qk::ui {

struct LoginChoice {
    uint32_t kind = 0;
    uint32_t id = 0;
};

// nullopt on Cancel (or when nothing was chosen). `templateId` names the
// dialog (171, 265 or 266).
std::optional<LoginChoice> RunLoginTreeDialog(QWidget* parent, CDbLock& lock, uint32_t kindMask, uint32_t preselectedId,
                                              const QString& title, uint32_t templateId);

class CLoginListDialog final : public QDialog {
    Q_OBJECT
public:
    CLoginListDialog(CDbLock& lock, LoginChoice initial, QWidget* parent = nullptr);

    std::optional<LoginChoice> Choice() const;
    bool PickWindow() const;
    // 0 user name and password, 1 password only, 2 user name only.
    int SendChoice() const;

private:
    QListWidget* m_list;
    QCheckBox* m_pick;
    QRadioButton* m_send[3];
};

}  // namespace qk::ui
