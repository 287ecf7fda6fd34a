/*
 * Lets its callers work with CQlkDoc through narrow interfaces, passing calls straight on and
 * converting number types where the two sides differ. Neither adapter owns what it refers to, so
 * the document and the options must outlive them. Whether a database is open is read from the
 * options; the other answers come from the document.
 */
#pragma once
// The document as the frame and the automatic login use it.

#include "app/FrameDocument.h"
#include "document/QlkDoc.h"
#include "options/SettingsApplier.h"
#include "targets/AutoLogin.h"

namespace qk::app {

class CDocumentAdapter final : public IFrameDocument, public IAutoLoginDocument {
public:
    CDocumentAdapter(CQlkDoc& doc, COptions& options) : m_doc(doc), m_options(options) {}

    const CCommandTable& Commands() const override { return m_doc.Commands(); }
    bool SaveModifiedPrompt(int flags) override { return m_doc.SaveModifiedPrompt(static_cast<uint32_t>(flags)) != 0; }
    // The same document call as SaveModifiedPrompt with its answer dropped, so a caller that needs
    // the answer must use that one.
    void CloseDatabase(int promptFlags) override { m_doc.SaveModifiedPrompt(static_cast<uint32_t>(promptFlags)); }
    bool IsDatabaseOpen() const override { return m_options.DatabaseOpen != 0; }
    void NewDocument() override { m_doc.NewDocument(); }
    void OpenDocumentFile(const std::string& path) override { m_doc.OpenDocument(path); }
    void RaiseBusy() override { m_doc.RaiseBusy(); }
    void RefreshViews() override { m_doc.NotifyViews(); }
    void LowerBusy() override { m_doc.LowerBusy(); }

    bool AutoLoginPaused() const override { return m_doc.AutoLoginPaused(); }
    int BusyCount() const override { return static_cast<int>(m_doc.BusyCount()); }

private:
    CQlkDoc& m_doc;
    COptions& m_options;
};

// The options' way of opening the default database.
class CDefaultDatabaseOpener final : public IDefaultDatabaseOpener {
public:
    explicit CDefaultDatabaseOpener(CQlkDoc& doc) : m_doc(doc) {}
    void OpenDocumentFile(const std::string& path) override { m_doc.OpenDocument(path); }

private:
    CQlkDoc& m_doc;
};

}  // namespace qk::app
