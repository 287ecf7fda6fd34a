#pragma once
// What every command of quillock-cli works with: the database behind its
// lock, the options (for the default passphrase and the generator's
// parameters), the terminal interface and the document over them.

#include <string>

#include "cli/CliUi.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "document/QlkDoc.h"
#include "options/Options.h"

namespace qk::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

class CCliSession {
public:
    explicit CCliSession(bool passwordFromStdin);
    ~CCliSession();
    CCliSession(const CCliSession&) = delete;
    CCliSession& operator=(const CCliSession&) = delete;

    // Opens `path`, asking for the master password as needed. Failures are
    // reported on standard error.
    bool Open(const std::string& path);
    // Saves to the current path under the key in force.
    bool SaveCurrent();
    // Reports `result` unless it was reported already; the exit status.
    int Fail(int32_t result);
    // A failure with a message of this tool's own (usage, file exists, ...).
    int Fail(const std::string& text);

private:
    // The user's settings are not the tool's to change.
    class CNoSaving final : public ISettingsStore {
    public:
        std::unique_ptr<ISettingsKey> OpenKey(std::string_view, bool) override { return nullptr; }
    } m_noSaving;

public:
    CPwdDatabase db;
    CDbLock lock{&db};
    qk::COptions options;
    CPwdCipher cipher;
    CSecretSource secrets;
    CCliUi ui{secrets};
    CQlkDoc doc;
};

}  // namespace qk::cli
