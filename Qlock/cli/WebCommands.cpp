// add-web: a web login from the command line, as the simple page, as named
// fields, or from a page read in the browser (--capture).

#include <memory>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/PageCapture.h"
#include "database/PwdWebItem.h"
#include "pagedesc/IePageInfo.h"
#include "pagedesc/SimplePage.h"

namespace qk::cli {

namespace {

// Web mode of named fields and captured pages: check the page's title and address.
constexpr int kNamedWebMode = 3;

// Builds a web login from command-line options and adds it to the database. RunAddWeb gathers the
// options in a request, has the combination checked before any secret is read or database opened,
// then makes the page in one of three ways: captured from a browser, built from named fields, or
// the simple form. Capture takes precedence, and field names then select among the fields found.
// The finished page is moved into the new entry, which AddAndSave takes over.
struct CWebRequest {
    std::optional<std::string> address, capture, userField, passwordField, submit;
    std::string user;
    int mode = 0;
};

bool IsButton(int type) {
    return type == ie::kElButton || type == ie::kElSubmit || type == ie::kElReset || type == ie::kElImage;
}

// "none" and "enter" are the two fixed choices; anything else names a button.
std::string SubmitChoice(const std::string& value) {
    // The empty string stands for "press nothing", which is why callers test the choice for being
    // empty.
    if (value == "none") return {};
    if (value == "enter") return ie::kSubmitEnter;
    return value;
}

// The options that do not fit together; empty when they do.
std::string CheckRequest(const CWebRequest& r) {
    // 0 means that no --mode was given and passes; RunAddWeb turns malformed values into -1, which
    // is caught here.
    if (r.mode < 0 || r.mode > 4) return "--mode takes 1, 2, 3 or 4";
    if (r.capture && r.address) return "--capture reads the address from the page; leave out --address";
    const bool named = r.userField || r.passwordField;
    if (named && !r.capture && !r.address) return "named fields need --address (or --capture)";
    // With just a password field named, the user name would have no field to go into. A capture is
    // exempt because FieldOf can pick the page's first text field.
    if (!r.capture && !r.userField && r.passwordField && !r.user.empty())
        return "--user needs --user-field when fields are named";
    // The simple form has no named button, so only "none" and "enter" make sense for it.
    if (!r.capture && !named && r.submit && !SubmitChoice(*r.submit).empty() && *r.submit != "enter")
        return "a button to press needs named fields or --capture";
    return {};
}

// The element of `type` named `name`, or the first of the type when no name is given.
CIeElementDesc* FieldOf(CIePageInfo& page, int type, const std::optional<std::string>& name) {
    if (!name) return IEGetFirstItemByType(&page, type);
    for (const auto& element : page.Elements())
        if (element->Type() == type && element->Name() == *name) return element.get();
    return nullptr;
}

std::unique_ptr<CIePageInfo> NamedPage(const CWebRequest& r, const SecureBuffer& password) {
    auto page = std::make_unique<CIePageInfo>();
    // The address is sure to be set: CheckRequest refuses named fields that have neither --address
    // nor --capture.
    page->SetAddress(*r.address);
    if (r.userField) {
        auto user = std::make_unique<CIeElementDesc>(ie::kElText, *r.userField);
        user->SetText(r.user);
        user->MakeElementId();
        page->AddElement(std::move(user));
    }
    if (r.passwordField) {
        auto pass = std::make_unique<CIeElementDesc>(ie::kElPassword, *r.passwordField);
        pass->SetText(password);
        pass->MakeElementId();
        page->AddElement(std::move(pass));
    }
    if (r.submit) page->SetSubmit(SubmitChoice(*r.submit));
    return page;
}

// The captured page with the values put into its fields; a reason in `error` otherwise.
std::unique_ptr<CIePageInfo> CapturedPage(CCliSession& session, const CWebRequest& r, const SecureBuffer& password,
                                          std::string& error) {
    auto page = std::make_unique<CIePageInfo>();
    if (!CapturePage(*r.capture, session.options.Browser, int(session.options.WebPageTout), *page, error))
        return nullptr;
    // A missing field is an error only if it was asked for by name or there is a value to put in
    // it. A page without a text field is therefore fine when neither --user nor --user-field is
    // given. The password below follows the same rule.
    if (CIeElementDesc* user = FieldOf(*page, ie::kElText, r.userField))
        user->SetText(r.user);
    else if (r.userField || !r.user.empty())
        return error = "no text field " + (r.userField ? "\"" + *r.userField + "\" " : "") + "on the page", nullptr;
    if (CIeElementDesc* pass = FieldOf(*page, ie::kElPassword, r.passwordField))
        pass->SetText(password);
    else if (r.passwordField || !password.empty())
        return error = "no password field " + (r.passwordField ? "\"" + *r.passwordField + "\" " : "") + "on the page",
               nullptr;
    // Without --submit the page keeps whatever submit choice it had after the capture.
    if (r.submit) {
        std::string choice = SubmitChoice(*r.submit);
        if (!choice.empty() && choice != ie::kSubmitEnter) {
            const CIeElementDesc* button = nullptr;
            for (const auto& element : page->Elements())
                if (IsButton(element->Type()) && (element->Id() == choice || element->Name() == choice)) {
                    button = element.get();
                    break;
                }
            if (!button) return error = "no button \"" + choice + "\" on the page", nullptr;
            // The user may give a button's name or its id, and the first match in page order wins;
            // the id is what gets stored.
            choice = button->Id();
        }
        page->SetSubmit(choice);
    }
    return page;
}

}  // namespace

int RunAddWeb(CCliSession& session, const CCliArgs& args) {
    CWebRequest r;
    r.address = args.Value("address");
    r.capture = args.Value("capture");
    r.userField = args.Value("user-field");
    r.passwordField = args.Value("password-field");
    r.submit = args.Value("submit");
    r.user = args.Value("user").value_or("");
    if (const auto mode = args.Value("mode")) {
        // Exactly one digit from 1 to 4 is taken: "3" becomes 3, while "0", "12" and an empty
        // value become -1 and are refused by CheckRequest.
        r.mode = (mode->size() == 1 && (*mode)[0] >= '1' && (*mode)[0] <= '4') ? (*mode)[0] - '0' : -1;
    }
    if (const std::string wrong = CheckRequest(r); !wrong.empty()) {
        session.Fail(wrong);
        return kExitUsage;
    }
    session.secrets.ReadFirstLine();
    if (!session.Open(args.positional.at(0))) return kExitFailed;
    SecureBuffer password;
    if (!ReadEntryPassword(session, password)) return kExitFailed;

    std::unique_ptr<CIePageInfo> page;
    int mode = kNamedWebMode;
    if (r.capture) {
        std::string error;
        page = CapturedPage(session, r, password, error);
        if (!page) return session.Fail(error);
    } else if (r.userField || r.passwordField) {
        page = NamedPage(r, password);
    } else {
        page = ie::IeMakeSimplePage(r.user, password);
        // With neither a user name nor a password the simple page has no elements, so there would
        // be nothing to fill in.
        if (page->ElementCount() == 0) return session.Fail("the simple form needs a user name or a password");
        if (r.address) page->SetAddress(*r.address);
        if (r.submit) page->SetSubmit(SubmitChoice(*r.submit));
        mode = ie::kSimplePageWebMode;
    }
    auto web = std::make_unique<CPwdWebItem>();
    web->SetName(args.positional.at(1));
    web->SetComment(args.Value("comment").value_or(""));
    web->SetFlag(kEntryAutoLogin, args.Has("auto-login"));
    // A --mode from the user wins; 0 falls back to the default for the kind of page that was
    // built.
    web->SetWebMode(uint16_t(r.mode ? r.mode : mode));
    web->SetPage(std::move(page));
    return AddAndSave(session, args, std::move(web));
}

}  // namespace qk::cli
