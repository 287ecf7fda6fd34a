#pragma once
// The setup wizard's frame (dialog 130): the pages in their table order, the
// Back, Next, Finish and Cancel buttons, the white header band of interior
// pages and the watermark of exterior ones.

#include <QDialog>
#include <QPointer>
#include <vector>

#include "SetupEngine.h"
#include "SetupState.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QFrame;

namespace qk::setup {

class CWizardPage;

// Wizard buttons (bits of the set-buttons call).
inline constexpr int kButtonBack = 1;
inline constexpr int kButtonNext = 2;
inline constexpr int kButtonFinish = 4;

// The page resource ids.
enum PageId : int {
    kPageWelcome = 102,
    kPageLicence = 107,
    kPageDestination = 104,
    kPageStartMenu = 133,
    kPageTasks = 134,
    kPageReady = 115,
    kPageCopying = 114,
    kPageCompleting = 103,
    kPageCancelling = 116,
    kPageMaintenance = 131,
};

// Navigation answers of wizard-back and wizard-next.
inline constexpr int kStay = -1;
inline constexpr int kNeighbour = 0;

class CWizardFrame : public QDialog {
    Q_OBJECT
public:
    CWizardFrame(CSetupEngine& engine, SetupState& state, ISetupUi& ui);
    ~CWizardFrame() override;

    // Runs the wizard: 1 finished, 2 cancelled.
    int Run();

    // Page to frame.
    void SetButtons(int buttons);
    void CancelToClose();
    void GoTo(int pageId);
    void End(int result);

    CSetupEngine& Engine() { return m_engine; }
    SetupState& State() { return m_state; }
    ISetupUi& Ui() { return m_ui; }
    bool licenceAccepted = false;
    // The action's result, once the worker has run (-1 before).
    int actionResult = -1;

    // Frame → page notifications go through here; the cancel confirmation too.
    bool ConfirmCancel();

protected:
    void reject() override;  // Escape and the window's close button: query-cancel
    void paintEvent(QPaintEvent* event) override;

private:
    void Show(int index);
    int IndexOf(int pageId) const;
    void OnBack();
    void OnNext();
    void OnFinish();
    void OnCancel();

    CSetupEngine& m_engine;
    SetupState& m_state;
    ISetupUi& m_ui;
    std::vector<CWizardPage*> m_pages;
    int m_current = -1;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_watermark = nullptr;
    QFrame* m_headerLine = nullptr;
    QPushButton *m_back = nullptr, *m_next = nullptr, *m_finish = nullptr, *m_cancel = nullptr;
};

// One page: a widget with the notifications of the frame.
class CWizardPage : public QWidget {
    Q_OBJECT
public:
    CWizardPage(CWizardFrame& frame, int id, bool exterior, QString title, QString subtitle = {});
    int Id() const { return m_id; }
    bool Exterior() const { return m_exterior; }
    const QString& Title() const { return m_titleText; }
    const QString& Subtitle() const { return m_subtitleText; }

    // False refuses the page.
    virtual bool OnSetActive() = 0;
    virtual int OnBack() { return kNeighbour; }
    virtual int OnNext() { return kNeighbour; }
    virtual bool OnFinish() { return true; }
    // The default: the cancel confirmation; the plain cancel is always refused.
    virtual bool OnQueryCancel();

protected:
    void SetTitle(QString title, QString subtitle);
    CWizardFrame& m_frame;

private:
    int m_id;
    bool m_exterior;
    QString m_titleText, m_subtitleText;
};

}  // namespace qk::setup
