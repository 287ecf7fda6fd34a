#include "database/DbLock.h"

namespace qk {

CPwdDatabase* CDbLock::Acquire() {
    if (!m_database) return nullptr;
    // Tried, never waited for: a lock held elsewhere means busy.
    if (!m_mutex.try_lock()) return nullptr;
    if (m_inUse) {
        m_mutex.unlock();
        return nullptr;
    }
    m_inUse = true;
    return m_database;
}

void CDbLock::Release() {
    m_inUse = false;
    m_mutex.unlock();
}

}  // namespace qk
