/*
 * Runs a login window as a child process and learns what happened in it from the report file the
 * child writes. WaitReady polls that file for the window id, while FieldText and Fills replay it
 * from the start on each call. Their answers therefore cover what has been written up to that
 * moment, and a test has to wait for the text it expects.
 */
#include "TargetProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "AppHarness.h"

namespace qk::test {

namespace {

// A file that cannot be opened gives no lines, which is the normal case while the target is still
// starting.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

const char* ToolkitName(Toolkit toolkit) {
    switch (toolkit) {
    case Toolkit::kQt:
        return "Qt";
    case Toolkit::kGtk:
        return "GTK3";
    case Toolkit::kTk:
        return "Tk";
    case Toolkit::kTkSilentAccessibility:
        return "TkSilentAccessibility";
    }
    return "?";
}

namespace {
// Debian's own interpreter, which has python3-gi and python3-tk.
const QString kPython = QStringLiteral("/usr/bin/python3");
}  // namespace

QString CTargetProgram::ProgramFileName(Toolkit toolkit) {
    if (toolkit == Toolkit::kQt) return QStringLiteral("qk_target_app");
    // Links are resolved first: if python3 points to python3.12, the result is "python3.12", the
    // name of the file that really runs.
    return QFileInfo(QFileInfo(kPython).canonicalFilePath()).fileName();
}

CTargetProgram::CTargetProgram(const QString& outFile, const QString& title, Toolkit toolkit, const QString& program)
    : m_out(outFile) {
    // A report left under this name by an earlier target would let WaitReady accept the old window
    // id.
    QFile::remove(outFile);
    QStringList args{QStringLiteral("--out"), outFile, QStringLiteral("--title"), title, QStringLiteral("--focus"),
                     QStringLiteral("user")};
    if (toolkit == Toolkit::kTkSilentAccessibility)
        args << QStringLiteral("--silent-accessibility") << QStringLiteral("yes");
    if (toolkit == Toolkit::kQt) {
        m_process.start(
            program.isEmpty() ? qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/qk_target_app") : program, args);
    } else {
        const QString script =
            qEnvironmentVariable("QK_SOURCE_DIR") + QStringLiteral("/tests/targets/") +
            (toolkit == Toolkit::kGtk ? QStringLiteral("gtk_target.py") : QStringLiteral("tk_target.py"));
        // -B: no byte-code files in the source tree.
        m_process.start(kPython, QStringList{QStringLiteral("-B"), script} + args);
    }
    m_process.waitForStarted();
}

void CTargetProgram::Kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    // Waiting here leaves the process in the NotRunning state, so the later Close() from the
    // destructor returns at once.
    m_process.waitForFinished(3000);
}

QStringList CTargetProgram::Lines() const { return ReadLines(m_out); }

CTargetProgram::~CTargetProgram() { Close(); }

void CTargetProgram::Close() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    // The target gets three seconds to end on the polite request before it is killed.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString CTargetProgram::WaitReady() {
    WaitUntil([&] {
        for (const QString& line : ReadLines(m_out))
            if (line.startsWith(QStringLiteral("ready "))) {
                // The id is the second word: "ready 4194311" gives "4194311".
                m_window = line.section(QLatin1Char(' '), 1, 1);
                return true;
            }
        return false;
    });
    return m_window;
}

QString CTargetProgram::FieldText(const QString& field) const {
    QString text;
    const QString prefix = QStringLiteral("text ") + field + QLatin1Char(' ');
    // The loop runs on to the last line, so later reports replace earlier ones: "text user al"
    // followed by "text user" gives "".
    for (const QString& line : ReadLines(m_out)) {
        if (line.startsWith(prefix))
            text = line.mid(prefix.size());
        else if (line == QStringLiteral("text ") + field)
            text.clear();
    }
    return text;
}

int CTargetProgram::Fills(const QString& field) const {
    int fills = 0;
    // Starting as empty makes a first non-empty report count. The texts "a", "al", "", "b" give 2
    // fills.
    bool empty = true;
    const QString prefix = QStringLiteral("text ") + field;
    for (const QString& line : ReadLines(m_out)) {
        if (!line.startsWith(prefix)) continue;
        // One character beyond the prefix is allowed for the separating space: for "user" the
        // prefix has 9 characters, so a line of up to 10 is empty and "text user a" with 11 is
        // not.
        const bool nowEmpty = line.size() <= prefix.size() + 1;
        if (empty && !nowEmpty) ++fills;
        empty = nowEmpty;
    }
    return fills;
}

}  // namespace qk::test
