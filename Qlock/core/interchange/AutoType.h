#pragma once
// KeePass auto-type sequences and our key sequences, both ways.
//   {USERNAME}{TAB}{PASSWORD}{ENTER}  <->  <USERNAME><_TAB><PASSWORD><_ENTER>

#include <string>
#include <string_view>
#include <vector>

namespace qk::interchange {

// KeePass's sequence when an entry names none.
inline constexpr std::string_view kKeePassDefaultSequence = "{USERNAME}{TAB}{PASSWORD}{ENTER}";

// Placeholders that a key sequence cannot express are left out and named in `unknown`.
std::string AutoTypeToKeySequence(std::string_view autoType, std::vector<std::string>& unknown);
std::string KeySequenceToAutoType(std::string_view sequence);

}  // namespace qk::interchange
