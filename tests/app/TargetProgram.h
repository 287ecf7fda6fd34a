#pragma once
// The test target programs: a login window that reports every text its
// fields receive to a file. Qt (qk_target_app), GTK 3 (gtk_target.py) and Tk
// (tk_target.py) report the same lines.

#include <QProcess>
#include <QString>

namespace qk::test {

// kTkSilentAccessibility: the Tk window, from a process that claims a place on the
// accessibility bus and then never answers a question there.
enum class Toolkit { kQt, kGtk, kTk, kTkSilentAccessibility };
const char* ToolkitName(Toolkit toolkit);

class CTargetProgram {
public:
    // program: another copy of qk_target_app to run (Qt only); empty for the built one.
    CTargetProgram(const QString& outFile, const QString& title = QStringLiteral("Quillock Test Target"),
                   Toolkit toolkit = Toolkit::kQt, const QString& program = {});
    ~CTargetProgram();
    // The file name of the program behind the window (what a login's program
    // path names): qk_target_app, or the Python interpreter's.
    static QString ProgramFileName(Toolkit toolkit);
    qint64 Pid() const { return m_process.processId(); }
    // Ends the program at once (SIGKILL), as a crash would.
    void Kill();
    // Every report line, in order.
    QStringList Lines() const;
    // Waits until the window is mapped; its id, or "" when it did not come up.
    QString WaitReady();
    QString Window() const { return m_window; }
    // The last text the field ("user" or "password") reported; "" when none.
    QString FieldText(const QString& field) const;
    // How often the field changed from empty to non-empty (one typed login each).
    int Fills(const QString& field) const;
    void Close();

private:
    QString m_out;
    QProcess m_process;
    QString m_window;
};

}  // namespace qk::test
