#pragma once
// Holds the document's busy counter raised for as long as a modal dialog
// opened for an entry is open, so that the automatic login waits meanwhile.

#include "document/QlkDoc.h"

namespace qk::ui {

class CBusyGuard {
public:
    explicit CBusyGuard(CQlkDoc* document) : m_document(document) {
        if (m_document) m_document->RaiseBusy();
    }
    ~CBusyGuard() {
        if (m_document) m_document->LowerBusy();
    }
    CBusyGuard(const CBusyGuard&) = delete;
    CBusyGuard& operator=(const CBusyGuard&) = delete;

private:
    CQlkDoc* m_document;
};

}  // namespace qk::ui
