// The commands that open a property dialog for an entry, change or protect
// its password, or copy its user name or password to the system clipboard.

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "dialogs/AppLoginDialog.h"
#include "dialogs/LoginChoiceDialogs.h"
#include "dialogs/SmallEntryDialogs.h"
#include "generator/GeneratorDialog.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "mainview/BusyGuard.h"
#include "mainview/QlkView.h"
#include "mainview/ViewCommands.h"
#include "mainview/WebEntryEditing.h"
#include "pagedesc/IePageInfo.h"
#include "rsc/dialog_ids.h"
#include "rsc/string_ids.h"
#include "viewops/ViewOperations.h"

namespace qk::ui {
namespace {

// The page's first password field, or null.
CIeElementDesc* PasswordElement(CPwdWebItem& web) {
    // The returned pointer belongs to the page, so callers use it only while they have access to
    // the entry and never keep it.
    CIePageInfo* page = web.Page();
    if (!page) return nullptr;
    for (const auto& element : page->Elements())
        if (element->Type() == 2) return element.get();
    return nullptr;
}

// Without options the result is an empty function. Otherwise the lambda keeps the options pointer,
// not the context, so the options must outlive the generator.
PasswordGenerator PasswordGeneratorOf(const ViewContext& c) {
    qk::COptions* options = c.options;
    if (!options) return {};
    return [options](QWidget* parent, qk::SecureBuffer& password) {
        return RunGeneratorDialog(parent, *options, password);
    };
}

// Runs the property dialog of the entry's kind on `copy`; true on OK.
bool RunPropertyDialog(CQlkView& view, CPwdItem& copy, uint32_t folderId, uint32_t ignoreId, bool keySequence) {
    const ViewContext& c = view.Context();
    // The note dialog edits local strings, so a cancelled dialog leaves the copy as it was.
    if (copy.Kind() == qk::kKindNote) {
        std::string title = copy.Name(), text = copy.Comment();
        if (!RunNoteDialog(view.window(), title, text)) return false;
        copy.SetName(title);
        copy.SetComment(text);
        return true;
    }
    if (copy.Kind() == qk::kKindWeb)
        return RunWebEntryDialog(view, static_cast<CPwdWebItem&>(copy), folderId, ignoreId);
    // A kind without a property dialog counts as cancelled, and the caller then changes nothing.
    if (copy.Kind() != qk::kKindApp) return false;
    AppLoginDialogEnv env;
    env.windows = c.windows;
    env.ownWindow = WindowHandle(view.window()->winId());
    env.resources = c.resources;
    CDbLock* lock = c.lock;
    // The dialog runs without database access, so each name check opens its own for a moment. The
    // entry's own id is ignored, or keeping its name would count as a duplicate. If the database
    // can't be had, the name passes.
    env.nameUnique = [lock, folderId, ignoreId](const std::string& name) {
        CDbAccess access(*lock);
        return !access || access->IsEntryNameUnique(folderId, name, ignoreId);
    };
    env.generate = PasswordGeneratorOf(c);
    CAppLoginDialog dialog(static_cast<CPwdAppItem&>(copy), env, view.window());
    // The zero timer fires only once exec() runs its event loop, so the editor opens on top of a
    // dialog that is already shown.
    if (keySequence) QTimer::singleShot(0, &dialog, &CAppLoginDialog::OpenKeySequenceEditor);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// The dialog works on a duplicate, so the database is free while the user types and Cancel needs
// no undo. On OK the entry is looked up again by kind and id, because pointers from the first
// access may no longer be valid.
void CViewCommands::EditEntry(uint32_t kind, uint32_t id, bool keySequence) {
    const ViewContext& c = m_view.Context();
    std::unique_ptr<CPwdItem> copy;
    uint32_t folderId = 0;
    {
        CDbAccess access(*c.lock);
        if (!access) return;
        uint32_t mask = kind;
        CPwdFolder* folder = nullptr;
        CPwdItem* entry = access->FindEntry(id, mask, nullptr, &folder);
        if (!entry || !folder) return;
        // For a protected entry the copy stays null. That is the sign, once the access has ended,
        // to show the message instead of the dialog.
        if (!entry->HasFlag(qk::kEntryPwdProtected)) {
            copy = entry->Duplicate();
            folderId = folder->Id();
        }
    }
    if (!copy) {
        ShowMessage(&m_view, qk::ids::kMsgEntryProtected, MessageIcon::kWarning);
        return;
    }
    // The inner scope ends the busy state as soon as the dialog closes, before the result is
    // written back.
    bool ok;
    {
        CBusyGuard busy(c.document);
        ok = RunPropertyDialog(m_view, *copy, folderId, id, keySequence);
    }
    if (!ok) return;
    // The limit counts UTF-16 units of the QString, not bytes of the UTF-8 string, so no UTF-8
    // sequence of a single unit is cut in the middle.
    copy->SetComment(QString::fromStdString(copy->Comment()).left(kCommentMax).toStdString());
    if (!WithEntry(kind, id, [&copy](CPwdDatabase& db, CPwdItem& entry) {
            entry.CopyFrom(*copy);
            db.SetModified(1);
            db.TouchRecent(0);
        }))
        return;
    // The Recent tab is rebuilt too, because the write above also touched the recent list.
    m_view.Refresh(kind | qk::kKindRecent, id);
}

// The new entry stays outside the database until OK; on every earlier return the unique_ptr simply
// destroys it. The place is worked out twice, before and after the dialog, since a folder pointer
// must not be carried from one access to the next.
void CViewCommands::NewEntryWithProperties() {
    const ViewContext& c = m_view.Context();
    uint32_t kind = m_view.CurrentKind();
    ViewSelection sel;
    // GetSelection reports failure as a negative number, and id 0 then stands for no selected row.
    uint32_t selectedId = m_view.GetSelection(0, false, sel) >= 0 ? sel.id : 0;
    std::unique_ptr<CPwdItem> entry;
    uint32_t folderId = 0;
    {
        CDbAccess access(*c.lock);
        if (!access) return;
        viewops::EntryPlace place = viewops::PlaceForNewEntry(*access.Db(), kind, selectedId);
        entry = CreatePwdEntry(kind);
        if (!entry || !place.folder) return;
        entry->SetName(viewops::UniqueEntryName(*access.Db(), kind, *place.folder, viewops::kNewItemName));
        folderId = place.folder->Id();
    }
    bool ok;
    {
        CBusyGuard busy(c.document);
        ok = RunPropertyDialog(m_view, *entry, folderId, entry->Id(), false);
    }
    if (!ok) return;
    // The id is read now because the entry is moved away below, and the refresh still needs it to
    // select the new row.
    uint32_t id = entry->Id();
    {
        CDbAccess access(*c.lock);
        if (!access) return;
        viewops::EntryPlace place = viewops::PlaceForNewEntry(*access.Db(), kind, selectedId);
        if (!place.folder) return;
        // The folder is marked expanded so that the new row is visible after the refresh. The cast
        // is there because the OR is computed in a wider type than the 16-bit flags.
        place.folder->SetFlags(uint16_t(place.folder->Flags() | qk::kFolderExpanded));
        viewops::InsertEntryAt(*access.Db(), place, std::move(entry));
    }
    m_view.Refresh(kind, id);
}

// Reads the password, runs the dialog on that copy and writes it back through a second lookup. The
// kind must be app or web: anything but app is cast to a web entry.
void CViewCommands::ChangePassword(uint32_t kind, uint32_t id) {
    const ViewContext& c = m_view.Context();
    qk::SecureBuffer password;
    bool isProtected = false;
    if (!WithEntry(kind, id, [&](CPwdDatabase&, CPwdItem& entry) {
            // The flag is only noted here, and the message box opens after WithEntry has returned.
            isProtected = entry.HasFlag(qk::kEntryPwdProtected);
            if (kind == qk::kKindApp)
                password = static_cast<CPwdAppItem&>(entry).PasswordValue();
            else if (CIeElementDesc* field = PasswordElement(static_cast<CPwdWebItem&>(entry)))
                password = field->Text();
        }))
        return;
    if (isProtected) {
        ShowMessage(&m_view, qk::ids::kMsgEntryProtected, MessageIcon::kWarning);
        return;
    }
    bool ok;
    {
        CBusyGuard busy(c.document);
        ok = RunPasswordDialog(m_view.window(), password, PasswordGeneratorOf(c));
    }
    if (!ok) return;
    if (!WithEntry(kind, id, [&](CPwdDatabase& db, CPwdItem& entry) {
            if (kind == qk::kKindApp)
                static_cast<CPwdAppItem&>(entry).SetPassword(password, false);
            else if (CIeElementDesc* field = PasswordElement(static_cast<CPwdWebItem&>(entry)))
                field->SetText(password);
            db.SetModified(1);
        }))
        return;
    m_view.Refresh(kind, id);
}

void CViewCommands::ChangePasswordChosen() {
    const ViewContext& c = m_view.Context();
    std::optional<LoginChoice> choice = ChooseLogin(qk::kKindApp | qk::kKindWeb, qk::kKindApp | qk::kKindWeb, QString(),
                                                    qk::dlg::kLoginTreeChangePassword);
    if (choice) ChangePassword(choice->kind, choice->id);
    // With the main window hidden, the last target gets the foreground back, after a cancelled
    // choice too.
    if (LastTargetExists() && !m_view.window()->isVisible()) c.windows->SetForegroundWindow(LastTarget());
}

void CViewCommands::ProtectPassword() {
    ViewSelection sel;
    if (!OneEntryOf(qk::kKindApp | qk::kKindWeb, &sel)) return;
    if (!AskYesNo(&m_view, qk::ids::kMsgProtectPassword, MessageIcon::kWarning)) return;
    // Stays false when the entry is already protected or can't be reached, so the view is rebuilt
    // only after a real change.
    bool changed = false;
    WithEntry(sel.kind, sel.id, [&changed](CPwdDatabase& db, CPwdItem& entry) {
        if (entry.HasFlag(qk::kEntryPwdProtected)) return;
        entry.SetFlag(qk::kEntryPwdProtected, true);
        db.SetModified(1);
        changed = true;
    });
    if (changed) m_view.Refresh(sel.kind, sel.id);
}

// Copies the password of a web or app entry, or else its user name. The text is collected under
// database access, but message and clipboard wait until that has ended.
void CViewCommands::CopyText(bool password) {
    ViewSelection sel;
    if (!OneEntryOf(password ? (qk::kKindApp | qk::kKindWeb) : qk::kKindMaskStored, &sel)) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared before anything is looked up, so that a failed copy leaves an empty clipboard and
    // not older text that could be pasted by mistake.
    clipboard->clear();
    qk::SecureBuffer text;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        uint32_t mask = sel.kind;
        CPwdItem* entry = access->FindEntry(sel.id, mask);
        if (!entry) return;
        if (sel.kind == qk::kKindApp) {
            auto* app = static_cast<CPwdAppItem*>(entry);
            if (!password)
                text = qk::SecureBuffer(app->UserName());
            else if (!app->HasFlag(qk::kEntryPwdProtected))
                text = app->PasswordValue();
        } else if (sel.kind == qk::kKindWeb) {
            auto* web = static_cast<CPwdWebItem*>(entry);
            if (!password)
                text = qk::SecureBuffer(web->UserNameValue());
            else if (!web->HasFlag(qk::kEntryPwdProtected))
                if (CIeElementDesc* field = PasswordElement(*web)) text = field->Text();
        } else if (sel.kind == qk::kKindNote && !password) {
            // A note has no user name: its text is what there is to copy.
            text = qk::SecureBuffer(entry->Comment());
        }
    }
    // Protected passwords, pages without a password field and empty values all arrive here as
    // empty text and share one message.
    if (text.empty()) {
        ShowMessage(&m_view, qk::ids::kMsgNothingToCopy, MessageIcon::kWarning);
        return;
    }
    QString value = QString::fromUtf8(text.c_str(), qsizetype(text.size()));
    // A password goes through m_secretClipboard with the clearing time from the options, or 10
    // seconds without options. A user name or note text is set plainly.
    if (password)
        m_secretClipboard.Put(value, m_view.Context().options ? m_view.Context().options->ClipboardClearSeconds : 10);
    else
        clipboard->setText(value);
    // Comes after the clipboard was set: the view compares its digest with the clipboard at once
    // and would forget it if the text were not there yet.
    m_view.RememberClipboardText(value);
    value.fill(QChar(0));
}

}  // namespace qk::ui
