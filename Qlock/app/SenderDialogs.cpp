/*
 * Answers the sender's questions with modal Qt dialogs and translates the results into the
 * sender's own types. Both calls ignore the owner window and open without a parent, and both
 * return only once the user has answered.
 */
#include "app/SenderDialogs.h"

#include <QMessageBox>

#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::app {

namespace {

QString Title() {
    // Only the first line of the string serves as title; without a line break find gives npos and
    // substr keeps it all.
    const std::string t = LoadString(ids::kAppTitle);
    return QString::fromStdString(t.substr(0, t.find('\n')));
}

}  // namespace

sender::BoxAnswer CSenderDialogs::MessageBox(WindowHandle, const std::string& text, const std::string& caption,
                                             sender::BoxStyle style) {
    using sender::BoxAnswer;
    using sender::BoxStyle;
    const QString c = QString::fromStdString(caption.empty() ? Title().toStdString() : caption);
    const QString t = QString::fromStdString(text);
    if (style == BoxStyle::kErrorOk) {
        QMessageBox::critical(nullptr, c, t);
        return BoxAnswer::kOk;
    }
    const auto answer = style == BoxStyle::kQuestionYesNo
                            ? QMessageBox::question(nullptr, c, t, QMessageBox::Yes | QMessageBox::No)
                            : QMessageBox::warning(nullptr, c, t, QMessageBox::Yes | QMessageBox::No);
    // Anything but Yes counts as No, including a box that was closed unanswered.
    return answer == QMessageBox::Yes ? BoxAnswer::kYes : BoxAnswer::kNo;
}

sender::LoginChoice CSenderDialogs::ChooseLogin(WindowHandle, uint32_t kind, uint32_t preselectedId) {
    const auto chosen = m_chooser.Choose(nullptr, kind, preselectedId);
    // The flag, not the id, tells a cancelled choice apart.
    return chosen ? sender::LoginChoice{true, *chosen} : sender::LoginChoice{false, 0};
}

}  // namespace qk::app
