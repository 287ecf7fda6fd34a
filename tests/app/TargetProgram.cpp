#include "TargetProgram.h"

#include <QFile>
#include <QTextStream>

#include "AppHarness.h"

namespace qk::test {

namespace {

QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

CTargetProgram::CTargetProgram(const QString& outFile, const QString& title) : m_out(outFile)
{
    QFile::remove(outFile);
    m_process.start(qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/qk_target_app"),
                    {QStringLiteral("--out"), outFile, QStringLiteral("--title"), title, QStringLiteral("--focus"),
                     QStringLiteral("user")});
    m_process.waitForStarted();
}

CTargetProgram::~CTargetProgram() { Close(); }

void CTargetProgram::Close()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString CTargetProgram::WaitReady()
{
    WaitUntil([&] {
        for (const QString& line : Lines(m_out))
            if (line.startsWith(QStringLiteral("ready "))) {
                m_window = line.section(QLatin1Char(' '), 1, 1);
                return true;
            }
        return false;
    });
    return m_window;
}

QString CTargetProgram::FieldText(const QString& field) const
{
    QString text;
    const QString prefix = QStringLiteral("text ") + field + QLatin1Char(' ');
    for (const QString& line : Lines(m_out)) {
        if (line.startsWith(prefix))
            text = line.mid(prefix.size());
        else if (line == QStringLiteral("text ") + field)
            text.clear();
    }
    return text;
}

int CTargetProgram::Fills(const QString& field) const
{
    int fills = 0;
    bool empty = true;
    const QString prefix = QStringLiteral("text ") + field;
    for (const QString& line : Lines(m_out)) {
        if (!line.startsWith(prefix))
            continue;
        const bool nowEmpty = line.size() <= prefix.size() + 1;
        if (empty && !nowEmpty)
            ++fills;
        empty = nowEmpty;
    }
    return fills;
}

}  // namespace qk::test
