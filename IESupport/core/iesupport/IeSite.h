#pragma once
// The site of a page address (scheme and host, without case), for the rule
// that a password filled by position never goes into a frame of another site.

#include <string>
#include <string_view>

namespace qk::ie {

// "scheme://host" in lower case; the whole address for one without an
// authority (about:, data:, javascript:), which is then a site of its own.
std::string IeSiteOf(std::string_view address);
// Both addresses have an authority and the same scheme and host.
bool IeSameSite(std::string_view a, std::string_view b);

}  // namespace qk::ie
