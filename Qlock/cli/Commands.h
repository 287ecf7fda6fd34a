#pragma once
// The commands of quillock-cli. Each answers the exit status.

#include "cli/CliArgs.h"
#include "cli/CliSession.h"

namespace qk::cli {

int RunCreate(CCliSession& session, const CCliArgs& args);
int RunList(CCliSession& session, const CCliArgs& args);
int RunShow(CCliSession& session, const CCliArgs& args);
int RunExport(CCliSession& session, const CCliArgs& args);
int RunAddApp(CCliSession& session, const CCliArgs& args);
int RunAddNote(CCliSession& session, const CCliArgs& args);
int RunPasswd(CCliSession& session, const CCliArgs& args);
int RunImportOld(CCliSession& session, const CCliArgs& args);
int RunGenerate(CCliSession& session, const CCliArgs& args);

}  // namespace qk::cli
