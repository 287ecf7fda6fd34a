// qk_target_app: a login window for the tests to type into.
//
// Usage: qk_target_app [--out FILE] [--title TEXT] [--focus user|password]
//
// A window (default title "Quillock Test Target") with two fields: "user"
// (a plain QLineEdit, accessible name "User name") and "password" (echo mode
// Password, so the accessibility bus reports role "password text"). Qt's
// accessibility is switched on before the application starts.
//
// It reports one line per event, UTF-8, to FILE (flushed at once) or else to
// stdout. Fields are separated by one space; the last field of "text" and
// "key" lines is escaped: "\\" for a backslash, "\n", "\t", "\r", and "\xHH"
// for other control characters, so a line never holds a raw newline or tab.
//   ready <window id, decimal> <pid>    the window is mapped (exposed)
//   focus <field>                       a field received the keyboard focus
//   text <field> <escaped text>         a field's text after every change
//   key <field> <key> <mods> <keysym> <escaped text>
//                                       every key press in the window: <key>
//                                       is Qt's portable name ("Home", "F5",
//                                       "X", "Backtab"), <mods> "ctrl+alt+shift"
//                                       or "-", <keysym> hexadecimal
//   return <field>                      Enter was pressed in a field
//   quit                                the window was closed
// <field> is "user", "password" or "-" (no field has the focus).

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QByteArray Escape(const QString& text) {
    QByteArray out;
    for (char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (b < 0x20 || b == 0x7F)
            out += QByteArray("\\x") + QByteArray::number(b, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

class Reporter : public QObject {
public:
    explicit Reporter(const QString& path) {
        if (!path.isEmpty()) {
            m_file.setFileName(path);
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                std::fprintf(stderr, "qk_target_app: cannot write %s\n", qPrintable(path));
                std::exit(2);
            }
        } else {
            m_file.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
    }

    void Line(const QByteArray& line) {
        m_file.write(line + '\n');
        m_file.flush();
    }

    static QByteArray FieldOf(QObject* o) {
        auto* w = qobject_cast<QWidget*>(o);
        while (w && w->objectName() != "user" && w->objectName() != "password") w = w->parentWidget();
        return w ? w->objectName().toUtf8() : QByteArray("-");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every key press reaches the focus widget first; report it once, there.
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
            auto* k = static_cast<QKeyEvent*>(event);
            QByteArray mods;
            if (k->modifiers() & Qt::ControlModifier) mods += "ctrl+";
            if (k->modifiers() & Qt::AltModifier) mods += "alt+";
            if (k->modifiers() & Qt::ShiftModifier) mods += "shift+";
            mods = mods.isEmpty() ? QByteArray("-") : mods.chopped(1);
            QString name = QKeySequence(k->key()).toString(QKeySequence::PortableText);
            if (name.isEmpty() || name.contains(' ')) name = QString::number(k->key(), 16);
            Line("key " + FieldOf(watched) + ' ' + name.toUtf8() + ' ' + mods + ' ' +
                 QByteArray::number(k->nativeVirtualKey(), 16) + ' ' + Escape(k->text()));
        }
        return false;
    }

private:
    QFile m_file;
};

}  // namespace

int main(int argc, char** argv) {
    // The password-field check reads roles from the accessibility bus.
    qputenv("QT_ACCESSIBILITY", "1");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);

    QString out, title = "Quillock Test Target", focus = "user";
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out")
            out = args[i + 1];
        else if (args[i] == "--title")
            title = args[i + 1];
        else if (args[i] == "--focus")
            focus = args[i + 1];
    }

    Reporter reporter(out);
    QWidget window;
    window.setWindowTitle(title);
    auto* user = new QLineEdit;
    user->setObjectName("user");
    user->setAccessibleName("User name");
    auto* password = new QLineEdit;
    password->setObjectName("password");
    password->setAccessibleName("Password");
    password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(&window);
    form->addRow("User name:", user);
    form->addRow("Password:", password);
    window.resize(400, 120);

    for (QLineEdit* field : {user, password}) {
        const QByteArray name = field->objectName().toUtf8();
        QObject::connect(field, &QLineEdit::textChanged,
                         [&reporter, name](const QString& t) { reporter.Line("text " + name + ' ' + Escape(t)); });
        QObject::connect(field, &QLineEdit::returnPressed, [&reporter, name] { reporter.Line("return " + name); });
    }
    QObject::connect(&app, &QApplication::focusChanged, [&reporter](QWidget*, QWidget* now) {
        if (now) reporter.Line("focus " + Reporter::FieldOf(now));
    });
    app.installEventFilter(&reporter);
    QObject::connect(&app, &QApplication::aboutToQuit, [&reporter] { reporter.Line("quit"); });

    window.show();
    (focus == "password" ? password : user)->setFocus();
    window.activateWindow();
    // Report ready once the window manager has mapped the window.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
        poll.stop();
        reporter.Line("ready " + QByteArray::number(window.winId()) + ' ' + QByteArray::number(getpid()));
    });
    poll.start(20);
    return app.exec();
}
