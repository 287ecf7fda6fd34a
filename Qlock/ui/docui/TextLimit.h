#pragma once
// Editors of stored texts refuse what does not fit: a stored text holds at
// most 65,535 bytes of UTF-8, a comment at most 1,024 characters. An edit or
// paste that would pass the limit is undone, and a tip beside the field says
// why (Qt's own line edit would cut the text silently at 32,767 characters).

#include <cstddef>

class QLineEdit;
class QPlainTextEdit;

namespace qk::ui {

// maxChars 0: only the byte limit.
void LimitStoredText(QLineEdit* edit, size_t maxChars = 0);
void LimitStoredText(QPlainTextEdit* edit, size_t maxChars);

}  // namespace qk::ui
