#pragma once
// The simple page: a description made from a user name and a password alone,
// with no address, that fills the first text field and the first password
// field of whatever page it is used on (web mode 4, positional). The capture
// wizard, quillock-cli and the import make and recognise it here.

#include <memory>
#include <string_view>

#include "common/secure_buffer.h"
#include "pagedesc/IePageInfo.h"

namespace qk::ie {

// The web mode that fills by position.
constexpr int kSimplePageWebMode = 4;

// A text element "_T" with the user name when it is not empty, then a
// password element "_P" with the password when it is not empty.
std::unique_ptr<CIePageInfo> IeMakeSimplePage(std::string_view userName, const qk::SecureBuffer& password);

// The page is simple: web mode 4, at least one element, at most one text and
// one password element and nothing else.
bool IeIsSimplePage(const CIePageInfo* page, int webMode);

// In web mode 4 with a page: the first text element's value and the first
// password element's value (empty when missing), whether or not the page is
// simple; false (the outputs untouched) otherwise.
bool IeSimplePageValues(const CIePageInfo* page, int webMode, qk::SecureBuffer& userName, qk::SecureBuffer& password);

}  // namespace qk::ie
