#pragma once
// The web entry property dialog (template 102): name, comment, the page's
// address and title, its element list with the values to fill, the submit
// choice, the web mode and the two options. Refresh reads the page again
// from the browser and keeps the user's values for the elements still there.

#include <QComboBox>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/secure_buffer.h"
#include "pagedesc/IePageInfo.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qk::ie {
class IBrowserAutomation;
}
namespace qk::ie::ui {

class CElementList;

// What the opener hands in and takes back.
struct CWebEntryData {
    std::string name;
    std::string comment;
    int webMode = 3;
    bool autoFill = false;      // entry flag 0x0001
    bool secondOption = false;  // entry flag 0x0002
    std::unique_ptr<CIePageInfo> page;
};

struct CWebEntryEnv {
    // True when no other web login of the entry's folder has the name (null: no check).
    std::function<bool(const std::string&)> nameUnique;
    // A new password from the generator, nullopt when the user cancelled.
    std::function<std::optional<qk::SecureBuffer>()> generate;
    int pageAttempts = 30;                     // "WebPageTout"
    IBrowserAutomation* automation = nullptr;  // the program's browser; null: no page can be read
};

// A submit choice list that is refilled just before it opens.
class CSubmitChoiceBox final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> beforeShow;
    void showPopup() override;
};

// Fills `box` with the submit choices of `page`, selecting the row of `submit`.
void FillSubmitChoices(QComboBox& box, const CIePageInfo& page, const std::string& submit);
// The submit choice the box's selected row stands for.
std::string SelectedSubmit(const QComboBox& box);
void FillWebModes(QComboBox& box, int mode);

class CWebEntryDialog final : public QDialog {
    Q_OBJECT
public:
    CWebEntryDialog(CWebEntryData& data, CWebEntryEnv env, QWidget* parent = nullptr);
    ~CWebEntryDialog() override;

    void accept() override;
    void Refresh();

private:
    void ShowPage();
    void Generate();

    CWebEntryData& m_data;
    CWebEntryEnv m_env;
    std::unique_ptr<CIePageInfo> m_base;
    QLineEdit* m_name;
    QLineEdit* m_comment;
    QLineEdit* m_address;
    QLineEdit* m_title;
    CElementList* m_list;
    QCheckBox* m_showValues;
    QPushButton* m_generate;
    CSubmitChoiceBox* m_submit;
    QComboBox* m_webMode;
    QCheckBox* m_autoFill;
    QCheckBox* m_second;
};

}  // namespace qk::ie::ui
