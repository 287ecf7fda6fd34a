#pragma once
// The named 256-byte area through which the running instance is found.
//
// It is a file Quillock_ShArea_<GUID> in $XDG_RUNTIME_DIR (or a private
// per-user folder under /tmp), mapped MAP_SHARED. It "exists" exactly while a
// live process holds a flock on it, so an instance that crashed leaves nothing
// that blocks the next start: the kernel drops the lock with the process.

#include <memory>
#include <string>
#include <string_view>

#include "hookmod/SharedArea.h"

namespace qk {

class CSharedArea {
public:
    struct OpenResult {
        std::unique_ptr<CSharedArea> area;  // null on failure
        bool existed = false;               // another live process holds the area
        int error = 0;                      // errno of the failing step
    };

    // Creates the area, or opens it when another process holds it. The
    // caller holds it (and keeps it existing) until the object is destroyed.
    // A newly created area reads all zeros.
    static OpenResult CreateOrOpen(std::string_view name = hook::kSharedAreaName);
    // Opens an area only while some process holds it, without holding it
    // itself (a reader such as the hook library); null when it does not exist.
    static std::unique_ptr<CSharedArea> OpenExisting(std::string_view name = hook::kSharedAreaName);
    // Where the areas live: $XDG_RUNTIME_DIR when it is a private folder of
    // this user, else /tmp/quillock-<uid> (created 0700, owner checked); "" when neither is safe.
    static std::string Folder();

    ~CSharedArea();
    CSharedArea(const CSharedArea&) = delete;
    CSharedArea& operator=(const CSharedArea&) = delete;

    // The mapped view; null when mapping fails. The view stays until Unmap or
    // destruction; mapping again with another access replaces it.
    hook::SharedAreaLayout* MapForWriting();
    const hook::SharedAreaLayout* MapForReading();
    void Unmap();

private:
    explicit CSharedArea(int fd) : m_fd(fd) {}
    void* Map(int protection);

    int m_fd = -1;
    void* m_view = nullptr;
};

}  // namespace qk
