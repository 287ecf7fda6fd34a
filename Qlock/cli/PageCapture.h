#pragma once
// Reads a login page for quillock-cli: the address opened in the program's
// own Chromium, headless, on a profile made for this one read and deleted
// afterwards, so nothing the page sets stays behind.

#include <string>

namespace qk {
class CIePageInfo;
}  // namespace qk

namespace qk::cli {

// Every form element of the page at `address` into `page`; false with a
// reason when the browser cannot start or the page does not load in time.
bool CapturePage(const std::string& address, const std::string& browser, int attempts, CIePageInfo& page,
                 std::string& error);

}  // namespace qk::cli
