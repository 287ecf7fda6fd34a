#pragma once
// A shared library loaded by its full path (never by a bare name that the
// loader would search for), unloaded when the object goes.

#include <memory>
#include <string>

namespace qk {

class CLoadedLibrary {
public:
    // Null when the file is missing or cannot be loaded; the loader's reason
    // goes to *error when given.
    static std::unique_ptr<CLoadedLibrary> Load(const std::string& fullPath, std::string* error = nullptr);
    ~CLoadedLibrary();
    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    // The export of that exact name, or null.
    void* Symbol(const char* name) const;
    template <class Function>
    Function* Export(const char* name) const {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    explicit CLoadedLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

}  // namespace qk
