#pragma once
// The document over a real database, cipher and temporary folder, driven by
// the scripted interface.

#include <string>

#include "MemorySettingsStore.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "document/QlkDoc.h"
#include "envelope/FileEnvelope.h"
#include "envelope/KdfCost.h"
#include "old_file_writer.h"
#include "options/Options.h"
#include "scripted_doc_ui.h"
#include "storage_fixture.h"

namespace qk {

class DocumentFixture : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        m_doc.SetProgramFolder(PathIn(""));
        m_doc.AddObserver(&m_views);
        // Files are written as new databases are; the key derivation kept cheap.
        qk::storage::OverrideKdfCost({64, 1, 1});
        m_context.saveFormat = qk::storage::FileFormat::kHardened;
    }

    // A database file with one login, saved under `password` ("" = the default passphrase).
    std::string SavedFile(const std::string& name, const std::string& password) {
        AddLogin("Mail", "ann", "pw-mail");
        m_cipher.SetKey(password);
        EXPECT_EQ(qk::storage::SaveFile(m_context, PathIn(name)).Code(), qk::kOk);
        m_cipher.ClearKey();
        m_db.Reset();
        return PathIn(name);
    }
    // An old-format file without a master password holding the login Legacy/lee/old-pw.
    std::string WriteLegacyOldFile(const std::string& name) {
        COldFile old;
        COldRecord record;
        record.name = "Legacy";
        record.userName = "lee";
        record.password = "old-pw";
        old.records = {record};
        WriteAll(PathIn(name), BuildOldFile(old, ""));
        return PathIn(name);
    }
    // An open file with unsaved changes.
    std::string OpenModified(const std::string& name) {
        const std::string path = SavedFile(name, "");
        EXPECT_TRUE(m_doc.OpenDocument(path));
        AddLogin("Bank", "bob", "pw-bank");
        m_db.SetModified(1);
        return path;
    }

    struct CountingObserver : IDocumentObserver {
        int updates = 0;
        std::vector<std::string> recent;
        std::string title;
        void OnUpdateAllViews() override { ++updates; }
        void OnTitleChanged(const std::string& t) override { title = t; }
        void OnAddToRecentFiles(const std::string& path) override { recent.push_back(path); }
    };

    CMemorySettingsStore m_settings;
    qk::COptions m_options{m_settings};
    CScriptedDocUi m_docUi;
    CQlkDoc m_doc{m_lock, m_cipher, m_options, m_docUi};
    CountingObserver m_views;
};

}  // namespace qk
