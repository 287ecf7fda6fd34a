/*
 * Looks up the setup's texts by number and fills in their placeholders. Table holds the texts,
 * SetupString turns one into a QString, FormatText replaces the placeholders of a given text, and
 * FormatString chains the two. Nothing here reports an error: an unknown number gives an empty
 * text and a missing argument an empty insertion, so a wrong number shows only as missing words.
 */
#include "SetupStrings.h"

#include <QRegularExpression>
#include <map>

namespace qk::setup {

namespace {

// Built on the first call and kept until the process ends, so the returned reference stays valid.
// Give each number one entry: std::map keeps the first of two equal keys and drops the other
// without a warning.
const std::map<int, const char*>& Table() {
    static const std::map<int, const char*> table = {
        {1, "TARNWICK Setup Wizard"},
        {3, "Error"},
        {6, "      Create shortcut in the Quick Launch\r\n"},
        {10, "Quillock"},
        {11, "Quillock"},
        {12, "Quillock.desktop"},
        {13, "Quillock main executable file."},
        {14, "Quillock"},
        {15, "Program/"},
        {20, "TARNWICK Setup Wizard v2.0 - Quillock\r\nModule number %1!lu!, line number %2!lu!."},
        {21, "TARNWICK Setup Wizard v2.0 - Quillock\r\nModule number %1!lu!, line number %2!lu!, status 0x%3!08lx!."},
        {23, "Requires a Linux system with kernel 3.2 or later."},
        {30, "Scanning files to be copied"},
        {31, "Creating the installation directory"},
        {32, "Creating shortcut on desktop"},
        {33, "Creating shortcuts in the applications menu"},
        {34, "Copying file %1"},
        {40, "      Run at session startup\r\n"},
        {41, "Destination directory\r\n      %1\r\n\r\n"},
        {42, "      Create shortcut on the Desktop\r\n"},
        {43, "Applications menu folder:\r\n      %1\r\n\r\n"},
        {44, "Additional tasks:\r\n"},
        {48, "Kwel"},
        {49, "Quillock"},
        {50, "Creating shourtcut in Quick Launch"},
        {51, "Registering uninstallation information"},
        {52, "Registering run on session startup"},
        {54, "version"},
        {55, "Setup cannot start because of system error."},
        {56, "/u"},
        {57, "The installation information is corrupted.\r\nDo you want to unregister the uninstallation information?"},
        {58, "Scanning files to be removed"},
        {59, "Terminating active %1"},
        {60, "Deleting file %1"},
        {61, "Deleting applications menu folder"},
        {62, "Deleting installation directory"},
        {63, "Unregistering run on session startup"},
        {64, "Unregistering uninstallation information"},
        {65, "The version information is corrupted."},
        {66, "User Guide.desktop"},
        {67, "Quillock User Guide document."},
        {69,
         "The program is now running and cannot be stopped automatically.\r\nYou can terminate it manually and then "
         "click OK or cancel the setup."},
        {70, "Quillock 2000"},
        {71, "Removing Installation Files"},
        {72, "Setup is now removing the installation files from your computer."},
        {73, "Updating Installation Files"},
        {74, "Setup is now updating the installation files on your computer."},
        {75,
         "The file cannot be deleted because it's in use.\r\nYou can try to delete it one more time by pressing OK."},
        {76,
         "The file cannot be copied because the target can be in use.\r\nYou can leave the original version and "
         "continue by pressing OK.\r\nOtherwise the setup will be cancelled."},
        {77,
         "The file cannot be immediately deleted, because it is in use.\r\nYou should close all running programs and "
         "press OK to try again\r\nor restart the setup (or computer) if the problem persists.\r\nCancel will "
         "terminate the setup."},
        {78, "Checking file %1"},
        {79, "The installation information names a path outside the installation:\r\n%1\r\nNothing has been removed."},
        {80,
         "This folder cannot hold the installation:\r\n%1\r\nChoose a folder of its own, not your home folder or a "
         "system folder."},
    };
    return table;
}

}  // namespace

QString SetupString(int id) {
    const auto it = Table().find(id);
    // The literals are read as UTF-8, so a text with letters beyond ASCII must be stored in that
    // encoding.
    return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

QString FormatText(const QString& text, const QStringList& args) {
    // Group 1 is a single digit, so "%10" is read as %1 followed by a 0. Group 2 is what stands
    // between the exclamation marks, "08lx" in "%3!08lx!", and is empty for a plain %3.
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])(?:!([^!]*)!)?"));
    QString out;
    qsizetype last = 0;
    // Matches come from the original text while the result is built apart, so a "%1" inside an
    // argument, such as a file name, is inserted as it stands and not replaced again.
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const int index = m.captured(1).toInt() - 1;
        QString value = index < args.size() ? args[index] : QString();
        const QString format = m.captured(2);
        // Numbers come as decimal texts; a hexadecimal format such as 08lx is applied here.
        if (format.endsWith(u'x')) {
            bool ok = false;
            const qulonglong number = value.toULongLong(&ok);
            if (ok) {
                // For "08lx" the x is cut off and the l removed, leaving "08", a width of 8: "255"
                // becomes "000000ff". An argument that is not a decimal number skips this and is
                // inserted unchanged, as are those with a format like "lu".
                const int width = format.left(format.size() - 1).remove(QStringLiteral("l")).toInt();
                value = QStringLiteral("%1").arg(number, width, 16, QLatin1Char('0'));
            }
        }
        out += value;
        last = m.capturedEnd();
    }
    // With no placeholder, last is still 0 and this copies the whole text.
    out += text.mid(last);
    return out;
}

QString FormatString(int id, const QStringList& args) { return FormatText(SetupString(id), args); }

}  // namespace qk::setup
