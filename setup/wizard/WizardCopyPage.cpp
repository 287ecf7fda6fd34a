/*
 * Runs the engine's action on a worker thread while the wizard shows its progress. Activation
 * locks the navigation buttons and starts the thread once; progress and the result travel back
 * through the GUI thread's event queue. The page's event handler then stores the result in the
 * frame and picks the next page or ends the dialog.
 */
#include "WizardCopyPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include "SetupStrings.h"
#include "WizardFrame.h"

namespace qk::setup {

namespace {

// The worker's one command to the page: the action's result.
class CCompletionEvent : public QEvent {
public:
    // The type is registered once, on first use, and then kept. Sender and event handler must both
    // get it from here, or the handler would not recognise the event.
    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    explicit CCompletionEvent(int result) : QEvent(EventType()), result(result) {}
    const int command = kCompletionCommand;
    const int result;
};

// Progress from the worker, posted to the page's controls.
class CPostedProgress : public IProgressSink {
public:
    // Widgets may be touched only on the GUI thread, so both setters queue a call there and return
    // at once. The lambdas copy the pointer and the value and do not hold the sink itself.
    CPostedProgress(QProgressBar* bar, QLabel* label) : m_bar(bar), m_label(label) {}
    void SetPosition(int percent) override {
        QMetaObject::invokeMethod(
            m_bar, [bar = m_bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
    }
    void SetText(const QString& text) override {
        QMetaObject::invokeMethod(
            m_label, [label = m_label, text] { label->setText(text); }, Qt::QueuedConnection);
    }

private:
    QProgressBar* m_bar;
    QLabel* m_label;
};

class CCopyPage : public CWizardPage {
public:
    explicit CCopyPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageCopying, false, QStringLiteral("Installing"),
                      QStringLiteral("Please wait while Setup installs Quillock on your computer.")) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 16, 20, 16);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("progressText"));
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, 100);
        layout->addWidget(m_text);
        layout->addWidget(m_bar);
        layout->addStretch(1);
        m_sink = std::make_unique<CPostedProgress>(m_bar, m_text);
    }
    // The worker uses this page, its sink and the frame, so destruction blocks until the action
    // has ended. Deleting a QThread that still runs would abort the program.
    ~CCopyPage() override {
        if (m_worker) {
            m_worker->wait();
            delete m_worker;
        }
    }
    bool OnSetActive() override {
        // With the buttons off before the thread starts, the user cannot go back and edit the
        // state the action works from.
        m_frame.SetButtons(0);
        const int action = m_frame.State().state;
        // The frame reads the titles after OnSetActive returns, so changing them here takes effect
        // at once. Other actions keep the constructor's wording.
        if (action == kActionUpdate) SetTitle(SetupString(text::kUpdatingTitle), SetupString(text::kUpdatingSubtitle));
        if (action == kActionRemove) SetTitle(SetupString(text::kRemovingTitle), SetupString(text::kRemovingSubtitle));
        // A second activation finds the thread and does not run the action again.
        if (!m_worker) {
            m_worker = QThread::create([this] {
                const int result = m_frame.Engine().RunAction(m_frame.State(), *m_sink);
                QCoreApplication::postEvent(this, new CCompletionEvent(result));
            });
            m_worker->setStackSize(256 * 1024);
            m_worker->start();
        }
        return true;
    }
    // Cancel may still be enabled here, since a removal comes straight from the maintenance page
    // without CancelToClose. This refusal keeps a running action from being left.
    bool OnQueryCancel() override { return false; }

protected:
    bool event(QEvent* e) override {
        if (e->type() != CCompletionEvent::EventType()) return CWizardPage::event(e);
        const auto* done = static_cast<CCompletionEvent*>(e);
        if (done->command != kCompletionCommand) return true;
        // The event is posted from inside the thread function, so the thread may still be
        // finishing.
        m_worker->wait();
        // Stored before GoTo, because the cancelling page reads it while it is being activated.
        m_frame.actionResult = done->result;
        if (done->result != 0)
            m_frame.GoTo(kPageCancelling);
        else if (m_frame.State().state == kActionRemove)
            m_frame.End(1);  // a removal ends at once
        else
            m_frame.GoTo(kPageCompleting);
        return true;
    }

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    std::unique_ptr<IProgressSink> m_sink;
    QThread* m_worker = nullptr;
};

}  // namespace

CWizardPage* CreateCopyPage(CWizardFrame& frame) { return new CCopyPage(frame); }

}  // namespace qk::setup
