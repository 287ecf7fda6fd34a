/*
 * Loads a page in a headless browser started for a single read and copies its form elements into
 * the caller's page object. The temporary profile is made first and outlives the connection, since
 * the browser works inside that folder until Shutdown. Starting, loading and reading are tried in
 * turn; the first that fails sets the error, and all paths after the launch attempt meet at the
 * same shutdown.
 */
#include "cli/PageCapture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "BrowserConnection.h"
#include "DevToolsAutomation.h"
#include "common/resource_strings.h"
#include "iesupport/IeSupport.h"
#include "rsc/string_ids.h"

namespace qk::cli {

namespace {

// A private folder (mkdtemp makes it 0700), removed with everything in it.
class CTemporaryProfile {
public:
    CTemporaryProfile() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/quillock-capture-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern then holds the real folder name; on
        // failure m_path stays empty, which CapturePage checks.
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~CTemporaryProfile() {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

bool CapturePage(const std::string& address, const std::string& browser, int attempts, CIePageInfo& page,
                 std::string& error) {
    CTemporaryProfile profile;
    if (profile.Path().empty()) {
        error = "cannot make a temporary browser profile";
        return false;
    }
    ie::BrowserLaunchOptions options = ie::BrowserOptionsFromEnvironment();
    // A browser named by the environment wins over the one from the settings.
    if (options.binary.empty()) options.binary = browser;
    options.profileDir = profile.Path();
    options.headless = true;
    // A browser of this capture only, on its own temporary profile.
    ie::BrowserConnection connection(options);
    ie::DevToolsAutomation automation(connection);
    bool read = false;
    bool leftOut = false;
    if (!connection.EnsureRunning()) {
        error = "cannot start the browser (see the \"Browser\" setting)";
    } else if (const ie::WndHandle window = IEOpenExplorer(automation, address, 0, attempts); !window) {
        error = "the page did not load: " + address;
    } else if (!IEGetPageInfo(automation, window, &page, false, &leftOut)) {
        error = "the page cannot be read: " + address;
    } else {
        read = true;
        if (leftOut) std::fprintf(stderr, "quillock-cli: %s\n", LoadString(ids::kMsgPagePartlyTaken).c_str());
    }
    // The browser goes before its profile folder.
    connection.Shutdown();
    return read;
}

}  // namespace qk::cli
