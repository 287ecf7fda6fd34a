#pragma once
// A private root for the setup engine: HOME with its desktop and menu folders,
// the machine store, the autostart folder and a distribution folder whose
// program is a small stand-in that answers "/u" with a chosen exit code.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

#include "SetupEngine.h"
#include "SetupUi.h"

namespace qk::setup::test {

class CScriptedUi : public ISetupUi {
public:
    int Ask(const QString& text, Buttons) override {
        asked << text;
        return answer ? answer(text) : kAnswerOk;
    }
    void Tell(const QString& caption, const QString& text) override { told << caption + u':' + text; }
    void ReportInternal(int module, int line, std::optional<uint32_t> status) override {
        reports << InternalReportText(module, line, status);
    }
    std::function<int(const QString&)> answer;
    QStringList asked, told, reports;
};

class CRecordedProgress : public IProgressSink {
public:
    void SetPosition(int percent) override { positions.push_back(percent); }
    void SetText(const QString& text) override { texts << text; }
    std::vector<int> positions;
    QStringList texts;
};

class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Root() const { return m_root.path(); }
    QString Path(const QString& relative) const { return m_root.path() + u'/' + relative; }
    // The state as the distribution's library finds it.
    SetupState Discover(bool fromInstalledCopy = false, int* result = nullptr);
    // Discovery and the action; the result of the action.
    int Run(int action, bool fromInstalledCopy = false);
    SetupState InstalledState();
    // Every file and folder below the root with its content, for "nothing changed".
    std::map<std::string, std::string> Snapshot() const;
    std::unique_ptr<QSettings> Log() const;
    void SetStopCode(const QString& code);
    QStringList StopCalls() const;
    static void WriteFile(const QString& path, const QByteArray& content);

    QTemporaryDir m_root;
    SetupEnvironment m_env;
    CScriptedUi m_ui;
    CRecordedProgress m_progress;
    QString m_dist, m_install;
    QByteArray m_oldConfigHome, m_oldDataHome;
};

}  // namespace qk::setup::test
