// import and the foreign formats of export: moving in from, and out to,
// other password managers.

#include <cstdio>

#include "cli/Commands.h"
#include "cli/SecureOutput.h"
#include "interchange/ExportFile.h"
#include "interchange/ImportMapping.h"
#include "interchange/ImportSource.h"
#include "interchange/KeePassXml.h"

namespace qk::cli {

using namespace qk::interchange;

// Brings a foreign password file into the database, or writes the database out as CSV or KeePass
// XML. Import reads the whole source first and takes the lock only once that succeeded, so a wrong
// password or a damaged source leaves the open database unchanged. Export works the other way
// round: it builds the complete contents under the lock, then writes them to the named file or to
// standard output after access has ended.
int RunImport(CCliSession& session, const CCliArgs& args) {
    const std::string& path = args.positional.at(0);
    const std::string& sourcePath = args.positional.at(1);
    const std::optional<SourceFormat> format = ParseSourceFormat(args.Value("format").value_or("auto"));
    if (!format) {
        session.Fail("--format takes auto, kdbx, csv or keepass-xml");
        return kExitUsage;
    }
    session.secrets.ReadFirstLine();
    if (!session.Open(path)) return kExitFailed;

    CImportRequest request;
    request.path = sourcePath;
    request.format = *format;
    request.keyFile = args.Value("key-file").value_or("");
    // Declared outside the block below because the request holds only a pointer to it, which must
    // stay valid until ReadImportSource returns.
    SecureBuffer password;
    // With "auto" the source itself decides whether to prompt; an explicit csv or keepass-xml
    // never asks for a password.
    const bool keePass =
        *format == SourceFormat::kKdbx || (*format == SourceFormat::kAuto && NeedsPassword(sourcePath));
    if (keePass) {
        if (!session.secrets.Next(password, "Password of the file to import: "))
            return session.Fail(sourcePath + ": no password was given");
        // With a key file, an empty answer means the database has no password at all.
        if (!password.empty() || request.keyFile.empty()) request.password = &password;
    }
    const CImportRead read = ReadImportSource(request);
    if (read.failure == ImportFailure::kWrongKey)
        return session.Fail(sourcePath + ": wrong password or key file; nothing was imported");
    if (read.failure != ImportFailure::kNone)
        return session.Fail(sourcePath + ": " + read.detail + "; nothing was imported");

    CImportSummary summary;
    {
        CDbAccess access(session.lock);
        if (!access) return session.Fail("the database is busy");
        summary = AddForeignEntries(*access.Db(), read.source);
        access->SetModified(1);
    }
    // The summary is printed after the save, so entries are never reported as imported when the
    // database could not be written.
    if (!session.SaveCurrent()) return kExitFailed;
    std::printf("%s: %s\n", sourcePath.c_str(), read.source.peer.c_str());
    for (const std::string& line : SummaryLines(summary)) std::printf("%s\n", line.c_str());
    return kExitOk;
}

int RunForeignExport(CCliSession& session, const CCliArgs& args, const std::string& format) {
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    SecureBuffer contents;
    {
        CDbAccess access(session.lock);
        if (!access) return session.Fail("the database is busy");
        // RunExport lets just "csv" and "keepass-xml" through to here, so whatever is not "csv" is
        // written as KeePass XML.
        contents = format == "csv" ? ExportCsv(*access.Db()) : WriteKeePassXml(*access.Db());
    }
    if (const auto output = args.Value("output")) {
        if (!WriteExportFile(*output, contents)) return session.Fail(*output + ": the file cannot be written");
        return kExitOk;
    }
    CSecureOutput out(Holds::kPasswords);
    out.Write(contents.view());
    return out.Flush() ? kExitOk : kExitFailed;
}

}  // namespace qk::cli
