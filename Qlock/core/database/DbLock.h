#pragma once
// The database lock: a mutex and an in-use flag. It is only ever tried: a
// caller that finds the database in use (including a nested acquisition on
// the same thread, e.g. from a message pumped by a modal dialog) gets nothing
// and skips its work.

#include <mutex>

namespace qk {

class CPwdDatabase;

class CDbLock {
public:
    explicit CDbLock(CPwdDatabase* database = nullptr) : m_database(database) {}
    CDbLock(const CDbLock&) = delete;
    CDbLock& operator=(const CDbLock&) = delete;

    void SetDatabase(CPwdDatabase* database) { m_database = database; }
    // The database with the lock held, or nullptr when it is in use.
    CPwdDatabase* Acquire();
    void Release();
    bool InUse() const { return m_inUse; }

private:
    CPwdDatabase* m_database;
    // Recursive: a nested try on the owning thread must be defined and answer
    // through the in-use flag (try_lock on an owned std::mutex is undefined).
    std::recursive_mutex m_mutex;
    bool m_inUse = false;
};

// Acquires in its constructor, releases in its destructor when it succeeded.
// A null Db() means busy.
class CDbAccess {
public:
    explicit CDbAccess(CDbLock& lock) : m_lock(lock), m_db(lock.Acquire()) {}
    ~CDbAccess() {
        if (m_db) m_lock.Release();
    }
    CDbAccess(const CDbAccess&) = delete;
    CDbAccess& operator=(const CDbAccess&) = delete;

    CPwdDatabase* Db() const { return m_db; }
    CPwdDatabase* operator->() const { return m_db; }
    explicit operator bool() const { return m_db != nullptr; }

private:
    CDbLock& m_lock;
    CPwdDatabase* m_db;
};

}  // namespace qk
