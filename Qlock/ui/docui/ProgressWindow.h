#pragma once
// The progress window of Destroy database file (dialog 208): a text area
// that gets one line per step, and a progress bar. It closes itself a while
// after the last step; the document may drop its handle before that.

#include <QDialog>
#include <QPointer>

#include "document/DocumentUi.h"

class QPlainTextEdit;
class QProgressBar;

namespace qk::ui {

class CProgressDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDialog(QWidget* parent = nullptr);
    QPlainTextEdit* Lines() const { return m_lines; }
    QProgressBar* Bar() const { return m_bar; }

private:
    QPlainTextEdit* m_lines;
    QProgressBar* m_bar;
};

// IProgressWindow over a CProgressDialog that outlives it until its close timer fires.
class CProgressWindow final : public IProgressWindow {
public:
    explicit CProgressWindow(QWidget* parent);
    ~CProgressWindow() override;
    void AppendLine(const std::string& text) override;
    void SetPercent(int percent) override;
    void Pause(int milliseconds) override;
    void CloseAfter(int milliseconds) override;

private:
    QPointer<CProgressDialog> m_dialog;
    bool m_closeScheduled = false;
};

}  // namespace qk::ui
