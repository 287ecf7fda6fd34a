#pragma once
// The password generation routine shared by the generator dialog and the
// record wizard's generator page.

#include <cstdint>
#include <string_view>

#include "common/secure_buffer.h"
#include "generator/PasswordClasses.h"

namespace qk {

enum PasswordMethod : int32_t {
    kMethodSimple = 1,  // digits, letters and the user's symbols, from MD5 of strong random bytes
    kMethodCast = 2,    // the table, time-based generator over CAST-128
    kMethodAes = 3,     // the table, time-based generator over AES-128
};

// Writes a NUL-terminated password into out, which holds length + 1 bytes.
// minLength is used by the table methods only (callers pass the length, so the
// password always has that length). symbols is the simple method's symbol text,
// used only when classes has kClassSymbols; it may be null. The result is 1 for
// methods 1 and 2 and 0 otherwise (callers ignore it); an unknown method, or a
// table method with lengths outside 1..255 or minLength > length, leaves out
// untouched.
int Generate(char* out, int minLength, int length, uint32_t classes, int method, const char* symbols);

// The same, into a wiping buffer: the password's bytes without the zero.
SecureBuffer GeneratePassword(int length, uint32_t classes, int method, std::string_view symbols = {});

}  // namespace qk
