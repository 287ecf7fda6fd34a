/*
 * Keeps an editor's text within the limits by undoing changes. The handler attached to an editor
 * remembers the last text that fitted: a change that fits replaces it, and one that does not is
 * overwritten with it and explained by a tip. The handler lives as long as its editor.
 */
#include "docui/TextLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

#include "database/TextLimits.h"
#include "docui/ResourceText.h"
#include "rsc/string_ids.h"

namespace qk::ui {

namespace {

// Bytes and characters are tested apart: 40,000 times "é" is 40,000 characters but 80,000 bytes,
// too many for the byte limit. size() counts UTF-16 units, so an emoji outside the basic plane
// counts as two.
bool Fits(const QString& text, size_t maxChars) {
    return size_t(text.toUtf8().size()) <= kMaxTextBytes && (maxChars == 0 || size_t(text.size()) <= maxChars);
}

void ShowWhy(QWidget* edit, size_t maxChars) {
    const QString why = maxChars ? Text(ids::kTipCommentTooLong) : Text(ids::kTipTextTooLong);
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), why, edit);
}

}  // namespace

void LimitStoredText(QLineEdit* edit, size_t maxChars) {
    // Long enough that a paste arrives whole and is refused, not cut.
    edit->setMaxLength(1 << 20);
    // Shared, because the handler still needs it after this function has returned.
    auto last = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxChars, last](const QString& text) {
        if (Fits(text, maxChars)) {
            *last = text;
            return;
        }
        // Without the blocker, setText would signal textChanged and run this handler again from
        // within.
        const QSignalBlocker quiet(edit);
        edit->setText(*last);
        ShowWhy(edit, maxChars);
    });
}

void LimitStoredText(QPlainTextEdit* edit, size_t maxChars) {
    auto last = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxChars, last] {
        const QString text = edit->toPlainText();
        if (Fits(text, maxChars)) {
            *last = text;
            return;
        }
        const QSignalBlocker quiet(edit);
        edit->setPlainText(*last);
        // setPlainText puts the cursor at the start; moving it lets typing go on at the end.
        edit->moveCursor(QTextCursor::End);
        ShowWhy(edit, maxChars);
    });
}

}  // namespace qk::ui
