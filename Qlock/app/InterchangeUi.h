#pragma once
// File > Import from another password manager and File > Export for another
// password manager: the dialogs around the interchange code. A KeePass
// database's key derivation can take seconds, so the file is read on a
// worker thread while a busy window shows.

#include <QWidget>

#include "app/FrameDocument.h"
#include "database/DbLock.h"

namespace qk::app {

class CInterchangeUi {
public:
    CInterchangeUi(QWidget* parent, CDbLock& lock, IFrameDocument& document)
        : m_parent(parent), m_lock(lock), m_document(document) {}

    void Import();
    void Export();

private:
    QWidget* m_parent;
    CDbLock& m_lock;
    IFrameDocument& m_document;
};

}  // namespace qk::app
