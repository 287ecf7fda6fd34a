#pragma once
// What the document's file commands need from the user interface, beyond the
// password prompt, the yes/no question and the message box that loading and
// saving use (envelope/StorageUi.h): the Yes/No/Cancel question, the file
// dialogs, the new-password dialog, the destroy confirmation and the progress
// window. The Qt interface implements it; tests script it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "envelope/StorageUi.h"

namespace qk {

class CNewPasswordDialog;

enum class YesNoCancel { kYes, kNo, kCancel };

// A common file dialog.
struct CFileDialogRequest {
    enum class Mode { kOpen, kSave };
    Mode mode = Mode::kOpen;
    uint32_t titleId = 0;          // string number of the title
    std::string initialName;       // at most 259 characters
    std::string defaultExtension;  // "*.PWD"
    // (string number of the description, pattern), in order.
    std::vector<std::pair<uint32_t, std::string>> filters;
    bool hideReadOnly = false;
    bool overwritePrompt = false;
    // Open mode only: the extra check box 1007 "open this file by default".
    bool showOpenByDefault = false;
    bool openByDefaultChecked = false;  // its initial state
};

struct CFileDialogAnswer {
    std::string path;            // may be empty: the document answers with message 1279
    bool openByDefault = false;  // the check box's final state
};

// The progress window of Destroy database file (dialog 208): a text area that
// gets one line per step, and a progress bar.
class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;
    virtual void AppendLine(const std::string& text) = 0;
    virtual void SetPercent(int percent) = 0;
    // Waits between steps so the user can follow them; the Qt window keeps
    // repainting meanwhile, a scripted one need not wait at all.
    virtual void Pause(int milliseconds) = 0;
    // The window closes by itself this long after the last step.
    virtual void CloseAfter(int milliseconds) = 0;
};

class IDocumentUi : public IStorageUi {
public:
    // A question box with Yes, No and Cancel (warning icon) for message `messageId`.
    virtual YesNoCancel AskYesNoCancel(uint32_t messageId) = 0;
    // False on Cancel.
    virtual bool RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer) = 0;
    // The new-password dialog (169), bound to its logic in `dialog`: the
    // dialog calls dialog.SetKeepCurrent when the box changes and dialog.Accept
    // on OK, and closes only when Accept answers true. False on Cancel.
    virtual bool RunNewPasswordDialog(CNewPasswordDialog& dialog) = 0;
    // Dialog 211; true only for OK.
    virtual bool ConfirmDestroy() = 0;
    // Opens the progress window (dialog 208); it lives as long as the result.
    virtual std::unique_ptr<IProgressWindow> OpenProgressWindow() = 0;
};

}  // namespace qk
