#pragma once
// A private $XDG_CONFIG_HOME for one test, removed afterwards.

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

struct TempConfigHome {
    TempConfigHome() { setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1); }
    ~TempConfigHome() { unsetenv("XDG_CONFIG_HOME"); }
    QString Path(const QString& relative) const { return dir.path() + u'/' + relative; }
    QTemporaryDir dir;
};
