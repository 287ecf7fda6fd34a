// create, add-app, add-note, passwd and import-old: commands that save.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/PwdAppItem.h"
#include "database/PwdNoteItem.h"
#include "database/TextLimits.h"
#include "envelope/PwdCipher.h"
#include "keyseq/StandardSequence.h"
#include "rsc/string_ids.h"

namespace qk::cli {

namespace {

// The folder of `kind` named `name` ("" = the root folder), created when missing.
CPwdFolder* FolderFor(CPwdDatabase& db, uint32_t kind, const std::string& name) {
    // A command without --folder arrives here with the empty name, so its entry goes to the root
    // folder.
    if (name.empty()) return db.RootFolder(kind);
    // The root is left out of the search, so a name that equals the root's own finds or makes a
    // separate folder. The first match in the list wins.
    for (const auto& folder : *db.FolderListOf(kind))
        if (!folder->IsRoot() && folder->Name() == name) return folder.get();
    return db.CreateFolder(kind, name, true);
}

}  // namespace

// Checks the name, adds the entry to its folder and saves the file.
int AddAndSave(CCliSession& session, const CCliArgs& args, std::unique_ptr<CPwdItem> entry) {
    {
        // The access lives only inside this block, so the database is no longer held when
        // SaveCurrent runs below.
        CDbAccess access(session.lock);
        // A missing folder is created before the entry's name is checked. When the name is then
        // refused, the new folder exists in memory only, because that return skips SaveCurrent.
        CPwdFolder* folder = FolderFor(*access.Db(), entry->Kind(), args.Value("folder").value_or(""));
        if (entry->Name().empty()) return session.Fail(ids::kMsgNameEmpty);
        if (!folder || !access->IsEntryNameUnique(folder->Id(), entry->Name(), 0))
            return session.Fail(ids::kMsgNameNotUnique);
        // The entry is given away here, so everything that reads it (kind and name) has to come
        // before this line.
        if (!access->AddEntry(folder->Id(), std::move(entry))) return session.Fail(kSaveFailure);
        access->SetModified(1);
    }
    return session.SaveCurrent() ? kExitOk : kExitFailed;
}

// The entry's password: the next line of standard input, or typed twice.
bool ReadEntryPassword(CCliSession& session, SecureBuffer& password) {
    // NewSecret fills both buffers, and the caller's `password` counts only when this function
    // returns true; it may already hold a refused one otherwise.
    SecureBuffer confirmation;
    if (!session.secrets.NewSecret(false, "Password of the entry: ", password, confirmation)) {
        session.Fail("no password was given for the entry; nothing was changed");
        return false;
    }
    // The password never stands on the command line, so the length check in main does not see it.
    // 65,535 bytes pass, 65,536 are refused. The limit comes before the comparison, so a password
    // that is too long is reported as such even when the two differ.
    if (password.size() > kMaxTextBytes) {
        session.Fail("the password is longer than 65,535 bytes, the most a stored text holds");
        return false;
    }
    if (password == confirmation) return true;
    session.Fail(ids::kMsgPasswordsDiffer);
    return false;
}

namespace {

// The note's text from standard input (after the master password's line, if any).
std::string ReadRestOfInput() {
    std::string text;
    char buffer[4096];
    // A read of 0 bytes is the end of input and ends the loop. The loop has no step expression, so
    // `continue` after an interrupted read goes straight back to read().
    for (ssize_t n; (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, size_t(n));
    }
    return text;
}

// Reads the stored fields back, so it must run after the program, title and input path are set.
// With --program and --title alone the result is kMatchProgramPath | kMatchWindowTitle; with none
// of the three it is 0.
uint16_t MatchFlagsFor(const CPwdAppItem& app) {
    uint16_t flags = 0;
    if (!app.ProgramPath().empty()) flags |= CPwdAppItem::kMatchProgramPath;
    if (!app.WindowTitle().empty()) flags |= CPwdAppItem::kMatchWindowTitle;
    if (!app.InputPath().empty()) flags |= CPwdAppItem::kMatchInputPath;
    return flags;
}

// Saves to `path` under a new master password, as Save as does.
bool SaveAsNew(CCliSession& session, const std::string& path) {
    // OnFileSaveAs puts its questions to the session's ui, so both answers are laid ready first.
    // The new password is the line ReadFirstLine took; RunPasswd passes false because there that
    // line is the current password.
    session.ui.SetNewPasswordFromFirstLine(true);
    session.ui.SetFileAnswer(path);
    const bool saved = session.doc.OnFileSaveAs();
    // Withdrawn whether or not the save worked, so that a later question for a file does not get
    // this path.
    session.ui.SetFileAnswer({});
    return saved;
}

}  // namespace

// Refuses an existing file or an unknown format before a password is read. The `at` calls in these
// commands rely on main, which has already checked the number of arguments.
int RunCreate(CCliSession& session, const CCliArgs& args) {
    const std::string& path = args.positional.at(0);
    session.ui.SetSubject(path);
    // With --force nothing is deleted here; the old file stays where it is until the save.
    if (std::filesystem::exists(path) && !args.Has("force"))
        return session.Fail(path + ": the file exists (--force replaces it)");
    const std::string format = args.Value("format").value_or("hardened");
    if (format != "hardened" && format != "classic") {
        // Fail is used for its message only. Its return value is dropped so that a bad --format
        // ends with kExitUsage, like other mistakes on the command line.
        session.Fail("--format takes \"classic\" or \"hardened\"");
        return kExitUsage;
    }
    // The format reaches the save through the session's options and not as an argument, so it is
    // set before SaveAsNew.
    session.options.SaveFormat = format;
    session.secrets.ReadFirstLine();
    session.doc.NewDocument();
    return SaveAsNew(session, path) ? kExitOk : kExitFailed;
}

int RunConvert(CCliSession& session, const CCliArgs& args) {
    session.secrets.ReadFirstLine();
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    // A hardened file counts as success and is not written again, so the command can be repeated
    // on the same file.
    if (session.doc.StorageFormat() == storage::FileFormat::kHardened) {
        std::printf("%s: already in the hardened format\n", args.positional.at(0).c_str());
        return kExitOk;
    }
    return session.doc.SaveHardened() ? kExitOk : kExitFailed;
}

int RunAddApp(CCliSession& session, const CCliArgs& args) {
    session.secrets.ReadFirstLine();
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    auto app = std::make_unique<CPwdAppItem>();
    app->SetName(args.positional.at(1));
    app->SetUserName(args.Value("user").value_or(""));
    keyseq::StandardSequenceOptions standard;
    // User name, tab, password, enter: the sequence an entry gets when --keys is not given.
    standard.hasUserName = standard.tabAfterUser = standard.hasPassword = standard.enterAtEnd = true;
    app->SetKeySequence(args.Value("keys").value_or(keyseq::WriteStandardSequence(standard)));
    // As the program's own dialog stores it: the window check compares only the
    // file name unless the entry asks for the full path (flag 0x0020).
    const std::string program = args.Value("program").value_or("");
    // The switch decides two things that must agree, the stored path and the flag. For
    // /usr/bin/foo the entry keeps "foo" with the flag off, or the whole path with --full-path and
    // the flag on.
    const bool fullPath = args.Has("full-path");
    app->SetProgramPath(fullPath ? program : ProgramFileName(program));
    app->SetFlag(uint16_t(kEntryFullProgramPath), fullPath);
    app->SetWindowTitle(args.Value("title").value_or(""));
    app->SetInputPath(args.Value("input").value_or(""));
    app->SetMatchFlags(MatchFlagsFor(*app));
    app->SetComment(args.Value("comment").value_or(""));
    app->SetFlag(kEntryAutoLogin, args.Has("auto-login"));
    SecureBuffer password;
    // Asked for only after the database has opened. A refusal returns before AddAndSave, so the
    // file stays as it was.
    if (!ReadEntryPassword(session, password)) return kExitFailed;
    app->SetPassword(password, true);
    return AddAndSave(session, args, std::move(app));
}

int RunAddNote(CCliSession& session, const CCliArgs& args) {
    session.secrets.ReadFirstLine();
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    auto note = std::make_unique<CPwdNoteItem>();
    note->SetName(args.positional.at(1));
    // --text-stdin wins when --text is given too. The rest of the input is read only now, after
    // ReadFirstLine has had its turn at the master password's line.
    note->SetComment(args.Has("text-stdin") ? ReadRestOfInput() : args.Value("text").value_or(""));
    // Text from standard input has not passed the length check in main, which sees only command
    // line values, so the limit is tested again on the stored comment.
    if (!FitsComment(note->Comment()))
        return session.Fail("the note's text is longer than 1,024 characters, the most a comment holds");
    return AddAndSave(session, args, std::move(note));
}

int RunPasswd(CCliSession& session, const CCliArgs& args) {
    session.secrets.ReadFirstLine();
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    // The first line has served as the current master password, so the new one must come from a
    // further answer.
    session.ui.SetNewPasswordFromFirstLine(false);
    if (session.doc.OnChangeMasterPassword()) return kExitOk;
    // A refused password was reported; an answer that never came was not.
    if (!session.ui.AnyShown()) session.Fail("no new master password was given; nothing was changed");
    return kExitFailed;
}

int RunImportOld(CCliSession& session, const CCliArgs& args) {
    const std::string& oldPath = args.positional.at(0);
    const std::string& path = args.positional.at(1);
    session.secrets.ReadFirstLine();
    // Looked up once and kept, because it decides twice: open or start a new document, then save
    // in place or save as new.
    const bool existing = std::filesystem::exists(path);
    if (existing) {
        if (!session.Open(path)) return kExitFailed;
    } else {
        session.doc.NewDocument();
    }
    // The conversion tries the key in force and the default passphrase
    // before it asks for the old file's password.
    const SecureBuffer master = session.ui.MasterAnswered();
    // While the import runs, the ui's subject, prompt and file answer all stand for the old file.
    session.ui.SetSubject(oldPath);
    session.ui.SetPromptFor(CCliUi::PromptFor::kOldFile);
    session.ui.SetFileAnswer(oldPath);
    const bool imported = session.doc.OnImportOldFile();
    // All three are set back before the result is looked at, so a failed import leaves none of
    // them behind.
    session.ui.SetFileAnswer({});
    session.ui.SetPromptFor(CCliUi::PromptFor::kMaster);
    session.ui.SetSubject(path);
    if (!imported) return kExitFailed;
    // A new document has no file or master password yet, so it takes the same way as create.
    if (!existing) return SaveAsNew(session, path) ? kExitOk : kExitFailed;
    // Saved under the master password the file was opened with.
    session.cipher.SetKey(master);
    {
        CDbAccess access(session.lock);
        access->SetModified(1);
    }
    return session.SaveCurrent() ? kExitOk : kExitFailed;
}

}  // namespace qk::cli
