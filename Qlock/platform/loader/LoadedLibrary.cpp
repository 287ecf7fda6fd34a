/*
 * Opens a shared library by absolute path and closes it when the owning object is destroyed, so
 * pointers from Symbol must not be used after that.
 */
#include "loader/LoadedLibrary.h"

#include <dlfcn.h>

namespace qk {

std::unique_ptr<CLoadedLibrary> CLoadedLibrary::Load(const std::string& fullPath, std::string* error) {
    if (fullPath.empty() || fullPath[0] != '/') {
        if (error) *error = "not a full path: " + fullPath;
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at a later call.
    void* handle = ::dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = ::dlerror();
        return nullptr;
    }
    return std::unique_ptr<CLoadedLibrary>(new CLoadedLibrary(handle));
}

CLoadedLibrary::~CLoadedLibrary() { ::dlclose(m_handle); }

void* CLoadedLibrary::Symbol(const char* name) const { return ::dlsym(m_handle, name); }

}  // namespace qk
