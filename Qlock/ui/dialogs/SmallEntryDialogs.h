#pragma once
// The note dialog (262: a title and a text) and the password dialog (159:
// the password, a show-password box and a generate button).

#include <QString>
#include <string>

#include "common/secure_buffer.h"

class QWidget;

namespace qk::ui {

// The note's comment is cut to this many characters on OK.
inline constexpr int kCommentMax = 1024;

bool RunNoteDialog(QWidget* parent, std::string& title, std::string& text);

// `password` is shown and replaced on OK. The generate button stays disabled
// until the generator dialog exists.
bool RunPasswordDialog(QWidget* parent, qk::SecureBuffer& password);

}  // namespace qk::ui
