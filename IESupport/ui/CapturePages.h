#pragma once
// The pages of the capture wizard (their template numbers are their page codes).

#include <QTimer>

#include "CaptureWizard.h"
#include "wizard/WizardSheet.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QComboBox;

namespace qk::ui {
class CWndInfoTip;
}

namespace qk::ie::ui {

class CElementList;
class CSubmitChoiceBox;

struct CCaptureContext {
    CCaptureWizardData& data;
    const CCaptureWizardEnv& env;
    int capturedGeneration = 0;  // counts replacements of the captured page
    void SetCaptured(std::unique_ptr<CIePageInfo> page) {
        data.captured = std::move(page);
        ++capturedGeneration;
    }
};

std::unique_ptr<qk::ui::CWizardPage> MakeCapturePage(int code, CCaptureContext& context);

// 252 (capture or simple) and 257 (point or open): a choice of two.
class CChoicePage final : public qk::ui::CWizardPage {
public:
    CChoicePage(int code, CCaptureContext& c);
    void OnShow() override;
    bool OnNext() override;
    int Successor() const override;

private:
    CCaptureContext& m_c;
    QButtonGroup* m_group;
    bool m_shown = false;
};

// 253 (point at a browser window) and 256 (open an address): the page read
// every 200 ms while the wizard is in front; Next reads it completely. A pick
// runs from the press on the pick control to the release over the browser.
class CSourcePage final : public qk::ui::CWizardPage {
public:
    CSourcePage(int code, CCaptureContext& c);
    ~CSourcePage() override;
    void OnShow() override;
    void OnLeave() override;
    bool OnNext() override;
    int Successor() const override { return 254; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void OpenAddress();
    void StartPick();
    void EndPick(const QPoint& global);

    CCaptureContext& m_c;
    QLineEdit* m_title;
    QLineEdit* m_address;
    QTimer m_timer;
    qk::WindowHandle m_window = 0;
    bool m_readable = false;
    // Picking.
    QWidget* m_floating = nullptr;
    qk::ui::CWndInfoTip* m_tip = nullptr;
    bool m_picking = false;
    bool m_mainHidden = false;
};

// 254: the element list and the submit choice.
class CElementPage final : public qk::ui::CWizardPage {
public:
    explicit CElementPage(CCaptureContext& c);
    void OnShow() override;
    bool OnNext() override;
    int Successor() const override { return 255; }

private:
    CCaptureContext& m_c;
    CElementList* m_list;
    CSubmitChoiceBox* m_submit;
    QCheckBox* m_showValues;
    QLineEdit* m_address;
    QPushButton* m_generate;
    bool m_shown = false;
    int m_filledGeneration = -1;
};

// 255: name, comment, web mode and the two options.
class CFinishPage final : public qk::ui::CWizardPage {
public:
    explicit CFinishPage(CCaptureContext& c);
    void OnShow() override;
    bool OnFinish() override;

private:
    CCaptureContext& m_c;
    QComboBox* m_webMode;
    QCheckBox* m_autoFill;
    QLineEdit* m_comment;
    QCheckBox* m_second;
    QLineEdit* m_name;
};

// 258: the simple entry.
class CSimplePage final : public qk::ui::CWizardPage {
public:
    explicit CSimplePage(CCaptureContext& c);
    void OnShow() override;
    bool OnFinish() override;

private:
    CCaptureContext& m_c;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_comment;
    QLineEdit* m_name;
};

// The name check of pages 255 and 258: false (after message 3350) when the name is taken.
bool CheckNameUnique(QWidget* page, CCaptureWizardData& data, QLineEdit* name);

}  // namespace qk::ie::ui
