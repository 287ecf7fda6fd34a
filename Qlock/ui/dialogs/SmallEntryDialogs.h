#pragma once
// The note dialog (262: a title and a text) and the password dialog (159:
// the password, a show-password box and a generate button).

#include <QString>
#include <functional>
#include <string>

#include "common/secure_buffer.h"

class QWidget;

namespace qk::ui {

// The note's comment is cut to this many characters on OK.
inline constexpr int kCommentMax = 1024;

bool RunNoteDialog(QWidget* parent, std::string& title, std::string& text);

// The password generator dialog as a dialog's Generate button runs it.
using PasswordGenerator = std::function<bool(QWidget* parent, qk::SecureBuffer& password)>;

// `password` is shown and replaced on OK. Generate puts the generator's
// password into the field; without a generator the button is disabled.
bool RunPasswordDialog(QWidget* parent, qk::SecureBuffer& password, const PasswordGenerator& generate = {});

}  // namespace qk::ui
