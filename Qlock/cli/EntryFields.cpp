/*
 * Flattens an entry into a run of named fields handed to an IFieldSink. DescribeEntry writes the
 * fields common to all kinds, branches on the kind for the rest and ends with the comment, so the
 * order of calls here is the order the sink sees. Lists and items are closed in the function that
 * opened them, and nested ones close first.
 */
#include "cli/EntryFields.h"

#include "database/PwdAppItem.h"
#include "database/PwdRecentItem.h"
#include "database/PwdWebItem.h"
#include "pagedesc/IePageInfo.h"

namespace qk::cli {

namespace {

void DescribeApp(const CPwdAppItem& app, IFieldSink& sink) {
    sink.Text("userName", app.UserName());
    sink.Secret("password", app.PasswordValue());
    sink.Text("keySequence", app.KeySequence());
    sink.Number("matchFlags", app.MatchFlags());
    // The entry gives either two target numbers or the path and title texts, never both sets, so a
    // reader of the output can tell the forms apart by the names present.
    if (app.IsPairForm()) {
        sink.Number("targetFirst", app.Pair().first);
        sink.Number("targetSecond", app.Pair().second);
    } else {
        sink.Text("programPath", app.ProgramPath());
        sink.Text("windowTitle", app.WindowTitle());
        sink.Text("inputPath", app.InputPath());
    }
}

void DescribeElement(const CIeElementDesc& element, IFieldSink& sink) {
    sink.Number("type", element.Type());
    sink.Text("typeName", ie::ElemTypeTag(element.Type()));
    sink.Text("name", element.Name());
    // Text and password elements both keep their content in Text(); only the type decides between
    // sink.Text and sink.Secret. Merging the two cases would hand passwords on as plain text.
    switch (element.Type()) {
    case ie::kElText:
        sink.Text("value", element.Text().view());
        break;
    case ie::kElPassword:
        sink.Secret("value", element.Text());
        break;
    case ie::kElCheckBox:
        sink.Number("checked", element.Checked());
        break;
    case ie::kElRadio:
    case ie::kElRadioAbsorbed:
        // Without a radio description only the type, its name and the element's name are written.
        if (const CIeElemRadioDesc* radio = element.Radio()) {
            sink.Text("value", radio->Value());
            sink.Number("checked", radio->Checked());
            if (radio->IsGroup()) {
                sink.Number("selectedIndex", radio->SelIndex());
                sink.BeginList("groupValues");
                for (const std::string& value : radio->GroupValues()) {
                    sink.BeginItem();
                    sink.Text("value", value);
                    sink.EndItem();
                }
                sink.EndList();
            }
        }
        break;
    case ie::kElSelect:
        if (const CIeElemSelDesc* sel = element.Sel()) {
            sink.Number("selectedIndex", sel->SelIndex());
            sink.BeginList("options");
            for (int i = 0; i < sel->ItemCount(); ++i) {
                const CIeSelOptItem* item = sel->GetItem(i);
                sink.BeginItem();
                sink.Text("text", item->text);
                sink.Text("value", item->value);
                // The stored index is passed on, not the loop position.
                sink.Number("index", item->index);
                sink.EndItem();
            }
            sink.EndList();
        }
        break;
    default:
        break;
    }
}

void DescribeWeb(const CPwdWebItem& web, IFieldSink& sink) {
    sink.Text("userName", web.UserNameValue());
    sink.Text("address", web.PageAddress());
    sink.Text("pageTitle", web.PageTitle());
    sink.Number("webMode", web.WebMode());
    const CIePageInfo* page = web.Page();
    // With no page the "elements" list is absent altogether, not present and empty.
    if (!page) return;
    sink.Text("submit", page->Submit());
    sink.BeginList("elements");
    for (const auto& element : page->Elements()) {
        sink.BeginItem();
        DescribeElement(*element, sink);
        sink.EndItem();
    }
    sink.EndList();
}

}  // namespace

const char* KindName(uint32_t kind) {
    switch (kind) {
    case kKindApp:
        return "app";
    case kKindWeb:
        return "web";
    case kKindNote:
        return "note";
    case kKindRecent:
        return "recent";
    default:
        return "unknown";
    }
}

void DescribeEntry(const CPwdItem& entry, std::string_view folder, IFieldSink& sink) {
    sink.Text("kind", KindName(entry.Kind()));
    sink.Text("folder", folder);
    sink.Text("name", entry.Name());
    sink.Number("flags", entry.Flags());
    // -1 means no slot, so that slot 0 stays distinct. The cast keeps the expression signed,
    // whatever type QuickSlot has.
    sink.Number("quickSlot", entry.HasQuickSlot() ? int64_t(entry.QuickSlot()) : -1);
    // The casts below are unchecked and rely on Kind() matching the object's class. A new kind
    // with fields of its own needs a case here and one in KindName.
    switch (entry.Kind()) {
    case kKindApp:
        DescribeApp(static_cast<const CPwdAppItem&>(entry), sink);
        break;
    case kKindWeb:
        DescribeWeb(static_cast<const CPwdWebItem&>(entry), sink);
        break;
    case kKindRecent: {
        const auto& recent = static_cast<const CPwdRecentItem&>(entry);
        sink.Text("refersTo", KindName(recent.RefKind()));
        break;
    }
    default:
        break;
    }
    // A note's body is stored as its comment, so the same value goes out under the name "text" for
    // that kind.
    sink.Text(entry.Kind() == kKindNote ? "text" : "comment", entry.Comment());
}

}  // namespace qk::cli
