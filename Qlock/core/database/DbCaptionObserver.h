#pragma once
// The main window's caption, supplied by the user interface: SetModified
// tells it "path[*] - application title" whenever the modified state changes.

#include <string>

namespace qk {

class IDbCaptionObserver {
public:
    virtual ~IDbCaptionObserver() = default;
    virtual void SetCaption(const std::string& caption) = 0;
};

}  // namespace qk
