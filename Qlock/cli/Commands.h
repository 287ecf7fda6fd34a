#pragma once
// The commands of quillock-cli. Each answers the exit status.

#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "common/secure_buffer.h"

#include <memory>

#include "database/PwdItem.h"

namespace qk::cli {

int RunCreate(CCliSession& session, const CCliArgs& args);
int RunList(CCliSession& session, const CCliArgs& args);
int RunShow(CCliSession& session, const CCliArgs& args);
int RunExport(CCliSession& session, const CCliArgs& args);
int RunAddApp(CCliSession& session, const CCliArgs& args);
int RunAddWeb(CCliSession& session, const CCliArgs& args);
int RunAddNote(CCliSession& session, const CCliArgs& args);
int RunPasswd(CCliSession& session, const CCliArgs& args);
int RunImportOld(CCliSession& session, const CCliArgs& args);
int RunGenerate(CCliSession& session, const CCliArgs& args);
int RunConvert(CCliSession& session, const CCliArgs& args);
int RunImport(CCliSession& session, const CCliArgs& args);
// export --format csv|keepass-xml.
int RunForeignExport(CCliSession& session, const CCliArgs& args, const std::string& format);
int RunInfo(CCliSession& session, const CCliArgs& args);

// Shared by the add commands: the name check, the entry added, the file saved.
int AddAndSave(CCliSession& session, const CCliArgs& args, std::unique_ptr<CPwdItem> entry);
// The entry's password: the next line of standard input, or typed twice.
bool ReadEntryPassword(CCliSession& session, SecureBuffer& password);

}  // namespace qk::cli
