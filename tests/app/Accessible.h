#pragma once
// Controls of a running program found over the accessibility bus (AT-SPI),
// as assistive tools see them, and driven with the real pointer (XTest).

#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace qk::test {

// The screen rectangle of the first showing accessible of process `pid` with
// the role (e.g. "push button", "table cell", "text", "check box") and the name.
std::optional<QRect> FindAccessible(qint64 pid, const QString& role, const QString& name);
// The control shows and is enabled (sensitive).
bool AccessibleEnabled(qint64 pid, const QString& role, const QString& name);
// The same within the top-level windows whose name holds `window`.
std::optional<QRect> FindAccessibleIn(qint64 pid, const QString& window, const QString& role, const QString& name);
// Waits for it to show.
std::optional<QRect> WaitAccessible(qint64 pid, const QString& role, const QString& name,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(15));
// The text of the first showing accessible with the role and name (a text
// control's contents, else its name); nullopt when none shows.
std::optional<QString> AccessibleText(qint64 pid, const QString& role, const QString& name);
// Whether it is checked; nullopt when none shows.
std::optional<bool> AccessibleChecked(qint64 pid, const QString& role, const QString& name);
// The names of the showing accessibles of the role (for failure messages).
QStringList AccessibleNames(qint64 pid, const QString& role);
// "role:name|..." of every showing accessible of the process (for failure messages).
QString AccessibleDump(qint64 pid);
// Moves the pointer to the centre of `area` and clicks (count 2: a double click; button 3: the right one).
void ClickAt(const QRect& area, int count = 1, int button = 1);
// Waits for the control in the windows named `window` and clicks it; false when it never showed.
bool ClickIn(qint64 pid, const QString& window, const QString& role, const QString& name);
// Waits for the control and clicks it; false when it never showed.
bool Click(qint64 pid, const QString& role, const QString& name, int count = 1);

}  // namespace qk::test
