#pragma once
// The engine's questions and reports as the wizard shows them: message boxes
// and the error report dialog 118, always on the wizard's thread (the
// worker waits for the answer).

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "SetupUi.h"

namespace qk::setup {

class CWizardUi : public QObject, public ISetupUi {
    Q_OBJECT
public:
    CWizardUi();
    void SetOwner(QWidget* owner) { m_owner = owner; }

    int Ask(const QString& text, Buttons buttons) override;
    void Tell(const QString& caption, const QString& text) override;
    void ReportInternal(int module, int line, std::optional<uint32_t> status) override;

    // The error report dialog (118).
    static void ShowErrorReport(QWidget* owner, const QString& text);

private:
    template <typename F>
    auto OnGuiThread(F f);
    QPointer<QWidget> m_owner;
};

}  // namespace qk::setup
