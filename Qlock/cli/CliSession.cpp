#include "cli/CliSession.h"

#include <cstdio>

#include "settings/IniSettingsStore.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "envelope/PwdCipher.h"
#include "rsc/string_table.h"

namespace qk::cli {

namespace {

// LoadFile's result for an old-format file (its conversion is declined here).
constexpr int32_t kOldFormatDeclined = -1;

}  // namespace

CCliSession::CCliSession(bool passwordFromStdin)
    : options(m_noSaving), secrets(passwordFromStdin), doc(lock, cipher, options, ui) {
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    // The user's settings hold the default passphrase (and the generator's
    // parameters); without them the shipped values apply. They are read, never
    // written: the tool's options keep a store that refuses every key.
    CIniSettingsStore store(CIniSettingsStore::CurrentUserPath());
    COptions read(store);
    read.LoadSettings();
    options = read;
    // Files saved without a master password are encrypted under this passphrase.
    cipher.SetDefaultPassphrase(options.DefaultPassphrase.view());
}

CCliSession::~CCliSession() { cipher.ClearKey(); }

bool CCliSession::Open(const std::string& path) {
    ui.SetSubject(path);
    ui.SetPromptFor(CCliUi::PromptFor::kMaster);
    ui.ForgetMasterAnswer();
    const Result<void> opened = doc.OpenDocument(path);
    if (opened) return true;
    Fail(opened.Err().Code());
    return false;
}

bool CCliSession::SaveCurrent() { return doc.SaveDocument(doc.CurrentPath()).HasValue(); }

int CCliSession::Fail(int32_t result) {
    if (result == kOldFormatDeclined)
        return Fail("an old-format database file: convert it with \"quillock-cli import-old\"");
    // The document shows every failure but a cancelled prompt; internal
    // errors were shown where they happened.
    if (result > 0 && !ui.HasShown(uint32_t(result)) && result != kInternalErrorReported)
        ui.Report(uint32_t(result), LoadString(uint32_t(result)));
    return kExitFailed;
}

int CCliSession::Fail(const std::string& text) {
    std::fprintf(stderr, "quillock-cli: %s\n", text.c_str());
    return kExitFailed;
}

}  // namespace qk::cli
