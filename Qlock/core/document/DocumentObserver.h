#pragma once
// How the document tells the views and the frame about its changes.

#include <string>

namespace qk {

class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    // The database changed as a whole (loaded, emptied, imported into): every
    // view rebuilds its lists.
    virtual void OnUpdateAllViews() = 0;
    // The enabled state of the file commands may have changed.
    virtual void OnUpdateToolBar() {}
    // The document's title: the file name part of its path.
    virtual void OnTitleChanged(const std::string& title) { (void)title; }
    // A file was opened or saved: the frame adds it to its recent-file list.
    virtual void OnAddToRecentFiles(const std::string& path) { (void)path; }
};

}  // namespace qk
