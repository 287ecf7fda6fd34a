#pragma once
// The document as the application and the frame use it: the save prompt,
// closing and opening databases, the busy counter and the automatic login.

#include <cstdint>
#include <string>

#include "common/CommandTable.h"
#include "app/LoginServices.h"

namespace qk::app {

// Save-prompt flags.
inline constexpr int kPromptPlain = 0;
inline constexpr int kPromptExit = 2;
inline constexpr int kPromptInactivity = 4;

class IFrameDocument : public IBusyCounter {
public:
    virtual const CCommandTable& Commands() const = 0;
    // False when the user cancelled.
    virtual bool SaveModifiedPrompt(int flags) = 0;
    // Closes the open database after the save prompt with `flags`.
    virtual void CloseDatabase(int promptFlags) = 0;
    virtual bool IsDatabaseOpen() const = 0;
    virtual void NewDocument() = 0;
    virtual void OpenDocumentFile(const std::string& path) = 0;
    virtual void RaiseBusy() = 0;
    // Every view shows the database afresh (after entries came in from outside).
    virtual void RefreshViews() = 0;
};

}  // namespace qk::app
