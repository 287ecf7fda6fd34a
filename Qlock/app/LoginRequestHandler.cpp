/*
 * Carries out one login request from start to end. Handle copies the entry under the database lock
 * and lets the lock go, so the waits, dialogs and typing that follow work on the copy alone. The
 * entry's kind then picks one of three ways: keys for an application, a filled form for a web
 * page, or a note typed as text. The first two can loop, because the user may choose another login
 * on the way, which is copied and tried in its turn. Windows that were served are recorded for the
 * automatic login.
 */
#include "app/LoginRequestHandler.h"

#include "app/LoginRecordCopy.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"
#include "database/PwdWebItem.h"
#include "iesupport/IeFillFlags.h"
#include "supportlog/IeSuppLog.h"
#include "rsc/string_ids.h"
#include "sender/LoginRecord.h"
#include "sender/SenderFlags.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"
#include "common/text_compare.h"

namespace qk::app {

namespace {

using namespace qk::login;

constexpr uint32_t kWaitAfterProgramStart = 1000;
// A page that builds its login form by script after loading (as single-page
// applications do) is checked again this often, this many times, before an
// automatic login gives it up.
constexpr uint32_t kPageRecheckInterval = 250;
constexpr int kPageRechecks = 20;
constexpr char kSubmitSequence[] = "<_TAB><_ENTER>";
constexpr char kNoteSequence[] = "<USERNAME>";
// No confirmation, the password-field check only by option, user name only.
constexpr uint32_t kNoteSenderFlags =
    sender::kCallNoConfirmation | sender::kCallCheckFieldIfOption | sender::kCallUserNameOnly;
constexpr uint32_t kSubmitSenderFlags = sender::kCallNoConfirmation | sender::kCallCheckFieldIfOption;

// Lowers the document's busy counter when the request raised it, however the
// handler ends.
class CBusyRelease {
public:
    CBusyRelease(IBusyCounter* busy, bool raised) : m_busy(busy), m_raised(raised) {}
    // The counter is lowered only for a request that says it was raised, so raising and lowering
    // stay in pairs.
    ~CBusyRelease() {
        if (m_raised && m_busy) m_busy->LowerBusy();
    }
    CBusyRelease(const CBusyRelease&) = delete;
    CBusyRelease& operator=(const CBusyRelease&) = delete;

private:
    IBusyCounter* m_busy;
    bool m_raised;
};

}  // namespace

// Request flags without a sender counterpart, such as kReqAutomatic and kReqStartProgram, are
// dropped here; the handler reads those itself. A request with 0x05 gives 0x0C.
uint32_t SenderFlagsFromRequest(uint32_t requestFlags) {
    uint32_t flags = 0;
    if (requestFlags & kReqPasswordOnly) flags |= sender::kCallPasswordOnly;
    if (requestFlags & kReqUserNameOnly) flags |= sender::kCallUserNameOnly;
    if (requestFlags & kReqNoConfirmation) flags |= sender::kCallNoConfirmation;
    if (requestFlags & kReqCheckFieldIfOption) flags |= sender::kCallCheckFieldIfOption;
    return flags;
}

void CLoginRequestHandler::Handle(std::unique_ptr<LoginRequest> request) {
    if (!request || request->size != kLoginRequestSize) return;
    // Made before the entry is looked up, so that a request whose entry is gone lowers the counter
    // too.
    CBusyRelease release(&m_busy, (request->flags & kReqBusyRaised) != 0);

    std::unique_ptr<CPwdItem> entry = CopyEntry(request->kind, request->id);
    if (!entry) return;
    const WindowHandle target = request->target;
    switch (entry->Kind()) {
    case kKindApp:
        LogIntoApplication(target, std::move(entry), request->flags);
        break;
    case kKindWeb:
        LogIntoWebPage(target, std::move(entry), request->flags);
        break;
    case kKindNote:
        TypeNote(target, *entry);
        break;
    default:
        break;
    }
}

std::unique_ptr<CPwdItem> CLoginRequestHandler::CopyEntry(uint32_t kind, uint32_t id) {
    CDbAccess db(m_lock);
    if (!db) return nullptr;
    uint32_t mask = kind;
    const CPwdItem* entry = db->FindEntry(id, mask);
    if (entry && entry->Kind() == kKindRecent) {
        const auto* recent = static_cast<const CPwdRecentItem*>(entry);
        // The search goes on with the kind and id the reference names. One step is followed, and
        // the copy is made from the entry found there, not from the reference.
        mask = recent->RefKind();
        entry = db->FindEntry(recent->RefId(), mask);
    }
    if (!entry) return nullptr;
    auto copy = CreatePwdEntry(entry->Kind());
    if (!copy) return nullptr;
    copy->CopyFrom(*entry);
    // The login loops compare this id with the user's choice to tell whether another login was
    // picked.
    copy->SetId(entry->Id());
    return copy;
}

// Whether the window runs the entry's program, compared as the window check
// compares it: by file name unless the entry asks for the full path.
static bool RunsProgram(const IWindowSystem& windows, WindowHandle w, const CPwdAppItem& entry) {
    const std::string live = WindowProgramPath(windows, w);
    if (entry.Flags() & kEntryFullProgramPath) return EqualsNoCase(entry.ProgramPath(), live);
    return EqualsNoCase(ProgramFileName(entry.ProgramPath()), ProgramFileName(live));
}

// Gives the target back unchanged when the entry does not match by program path, has no path, or
// already runs in that window. Otherwise it starts the program and returns its window, or 0, on
// which LogIntoApplication types nothing.
WindowHandle CLoginRequestHandler::StartProgramIfOther(WindowHandle target, const CPwdAppItem& entry) {
    const std::string& ownPath = entry.ProgramPath();
    if (!(entry.MatchFlags() & CPwdAppItem::kMatchProgramPath) || ownPath.empty() ||
        RunsProgram(m_windows, target, entry))
        return target;
    // From here on the request's own window is out of the question, as it belongs to another
    // program.
    target = 0;
    if (!m_starter.Open(ownPath)) {
        m_ui.BringMainWindowForward();
        m_ui.ShowMessage(ids::kMsgProgramNotStarted);
        return target;
    }
    m_starter.Sleep(kWaitAfterProgramStart);
    const WindowHandle front = m_windows.ForegroundWindow();
    // Whatever window is in front after the wait is taken only if it runs the entry's program; the
    // keys must not go to some other window that came up.
    if (front && m_windows.IsWindow(front) && RunsProgram(m_windows, front, entry)) {
        target = front;
        m_starter.Sleep(kWaitAfterProgramStart);
    }
    return target;
}

void CLoginRequestHandler::AddHandledFrame(WindowHandle target) {
    const WindowHandle frame = m_windows.FrameWindow(target);
    // Record would replace the text of a window already listed with the empty one given here,
    // hence the test first.
    if (frame && !m_handled.Contains(frame)) m_handled.Record(frame, std::string());
}

void CLoginRequestHandler::LogIntoApplication(WindowHandle target, std::unique_ptr<CPwdItem> entry,
                                              uint32_t requestFlags) {
    auto* app = static_cast<CPwdAppItem*>(entry.get());
    if (requestFlags & kReqStartProgram) target = StartProgramIfOther(target, *app);
    if (!target) return;
    uint32_t senderFlags = SenderFlagsFromRequest(requestFlags);
    std::unique_ptr<CPwdItem> other;
    // Each round types one login. Another round comes only when the user picked a different login
    // in the confirmation dialog.
    for (;;) {
        const sender::LoginRecord record = MakeLoginRecord(*app);
        uint32_t chosen = app->Id();
        if (m_keys.SendLogin(target, record, senderFlags, kKindApp, chosen)) {
            AddHandledFrame(target);
            return;
        }
        // Nothing was typed: 0 means no other login was chosen, and the same id would only repeat
        // this round.
        if (chosen == 0 || chosen == app->Id()) return;
        other = CopyEntry(kKindApp, chosen);
        if (!other || other->Kind() != kKindApp) return;
        // This frees the copy that app points into, so app has to be set again before it is used.
        entry = std::move(other);
        app = static_cast<CPwdAppItem*>(entry.get());
        // The user has just made the choice, so the next round does not ask again.
        senderFlags |= sender::kCallNoConfirmation;
    }
}

void CLoginRequestHandler::TypeNote(WindowHandle target, const CPwdItem& note) {
    if (!target) return;
    CPwdAppItem typed;
    typed.SetKeySequence(kNoteSequence);
    // The note's text travels as the user name of a temporary login, whose key sequence consists
    // of that one field.
    typed.SetUserName(note.Comment());
    uint32_t chosen = 0;
    if (m_keys.SendLogin(target, MakeLoginRecord(typed), kNoteSenderFlags, kKindApp, chosen)) AddHandledFrame(target);
}

bool CLoginRequestHandler::CheckPage(WindowHandle target, CPwdWebItem& entry, uint32_t check, std::string& address,
                                     uint32_t requestFlags) {
    // SetPageContent writes its result bits into options, so each try must start again from the
    // value in check.
    uint32_t options = check;
    if (m_web->SetPageContent(target, entry, options, address)) return true;
    if (!(requestFlags & kReqAutomatic)) return false;
    // The request keeps the busy counter raised meanwhile, so the automatic
    // login posts nothing more for this window until the handler is done; the
    // program goes on answering while it waits, as it does under a dialog.
    for (int i = 0; i < kPageRechecks; ++i) {
        // 20 waits of 250 ms make 5 seconds at most, not counting the time the checks take.
        m_starter.WaitServingEvents(kPageRecheckInterval);
        // The user may have closed the browser window during the wait.
        if (!m_windows.IsWindow(target)) return false;
        options = check;
        if (m_web->SetPageContent(target, entry, options, address)) return true;
    }
    return false;
}

void CLoginRequestHandler::LogIntoWebPage(WindowHandle target, std::unique_ptr<CPwdItem> entry, uint32_t requestFlags) {
    if (!m_web) return;
    auto* web = static_cast<CPwdWebItem*>(entry.get());
    if (target) target = m_windows.TopLevelWindow(target);
    IWebLogin::Plan plan = m_web->FillPlan(*web, requestFlags);
    // This value has all bits set, so it must be sorted out before single option bits are tested;
    // each of them would read as on.
    if (plan.options == ie::kNoFillOptions) return;
    if (plan.clearTarget) target = 0;
    const std::string stored = web->PageAddress();
    if ((requestFlags & kReqStartProgram) && !plan.openNewWindow && !stored.empty()) {
        const auto shown = target ? m_web->PageAddress(target) : std::nullopt;
        // An address that cannot be read counts as a different page, so the login gets a window of
        // its own instead of replacing something unknown.
        plan.openNewWindow = !shown || !EqualsNoCase(*shown, stored);
    }
    if (plan.openNewWindow) target = m_web->OpenBrowser(stored, m_webPageTimeout);
    if (!target) {
        m_ui.BringMainWindowForward();
        m_ui.ShowMessage(ids::kMsgNoBrowserForLogin);
        return;
    }
    // Checks the page against the current entry and then, unless the plan passes straight through,
    // lets the user confirm it or take another. Another login starts a new round, because the page
    // must match that one as well.
    for (;;) {
        // With the match-only bit the call compares and fills nothing.
        uint32_t check = plan.options | ie::kFillMatchOnly;
        std::string address;
        if (!CheckPage(target, *web, check, address, requestFlags)) {
            // Nobody asked for an automatic login: no message, and the focus stays
            // where the user put it. The next time the page comes up it is tried again.
            if (requestFlags & kReqAutomatic) {
                IE_TRACE("automatic login: the page %s never showed the stored form", IeLogAddress(address).c_str());
                return;
            }
            m_ui.BringMainWindowForward();
            m_ui.ShowMessage(ids::kMsgPageMismatch);
            return;
        }
        if (plan.options & ie::kFillPassThrough) break;
        // Recorded before the question, so a page whose dialog the user cancels is on the list as
        // well.
        m_handled.Record(target, address);
        const auto chosen = m_ui.ChooseLogin(m_windows.FrameWindow(target), kKindWeb, web->Id());
        if (!chosen) return;
        if (*chosen == web->Id()) break;
        auto other = CopyEntry(kKindWeb, *chosen);
        if (!other || other->Kind() != kKindWeb) return;
        // The old copy is freed here; web must point into the new one before the plan is made from
        // it.
        entry = std::move(other);
        web = static_cast<CPwdWebItem*>(entry.get());
        plan = m_web->FillPlan(*web, requestFlags | kReqNoConfirmation);
        if (plan.options == ie::kNoFillOptions) return;
    }
    // Taken from the plan without the match-only bit, so this time the page is filled.
    uint32_t options = plan.options;
    std::string filled;
    m_web->SetPageContent(target, *web, options, filled);
    // Keys for the page go to it through the browser's protocol: a window the
    // program just opened has the address bar focused, and X keys would land there.
    if ((options & ie::kFillOutSimulateEnter) && !m_web->PressSubmitKeys(target)) {
        // The way out for browsers that cannot take the keys through their protocol: an otherwise
        // empty login whose sequence is just Tab and Enter goes through the key engine.
        CPwdAppItem submit;
        submit.SetKeySequence(kSubmitSequence);
        uint32_t none = 0;
        m_keys.SendLogin(target, MakeLoginRecord(submit), kSubmitSenderFlags, 0, none);
    }
    // Recorded again with the address reported by the filling call; it takes the place of the text
    // stored for this window before.
    m_handled.Record(target, filled);
}

}  // namespace qk::app
