#pragma once
// The test target program (qk_target_app): a login window that reports
// every text its fields receive to a file.

#include <QProcess>
#include <QString>

namespace qk::test {

class CTargetProgram {
public:
    CTargetProgram(const QString& outFile, const QString& title = QStringLiteral("Quillock Test Target"));
    ~CTargetProgram();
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
