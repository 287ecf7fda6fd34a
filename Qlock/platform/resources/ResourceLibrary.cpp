#include "resources/ResourceLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "common/program_folder.h"

namespace qk {

// Owns the dlopen handle. dlopen is used directly rather than QLibrary,
// which also tries other file names beside the one given.
struct ResourceLibrary::Handle {
    void* raw = nullptr;
    explicit Handle(void* h) : raw(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (raw) dlclose(raw);
    }
};

namespace {

std::string DlError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

ResourceLibrary::LoadResult ResourceLibrary::Load(const std::string& fullPath) {
    // A name without a slash makes dlopen search LD_LIBRARY_PATH and the
    // system folders; only an absolute path names exactly one file.
    if (fullPath.empty() || fullPath.front() != '/') {
        return {nullptr, "resource library path is not absolute: \"" + fullPath + "\""};
    }
    dlerror();
    auto handle = std::make_unique<Handle>(dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle->raw) return {nullptr, "cannot load " + fullPath + ": " + DlError()};

    auto findString = reinterpret_cast<rsc::FindStringFn>(dlsym(handle->raw, rsc::kFindStringExport));
    auto resourcePath = reinterpret_cast<rsc::ResourcePathFn>(dlsym(handle->raw, rsc::kResourcePathExport));
    if (!findString || !resourcePath) {
        return {nullptr,
                fullPath + " lacks the export " + (findString ? rsc::kResourcePathExport : rsc::kFindStringExport)};
    }
    return {
        std::unique_ptr<ResourceLibrary>(new ResourceLibrary(fullPath, std::move(handle), findString, resourcePath)),
        {}};
}

ResourceLibrary::LoadResult ResourceLibrary::LoadFromProgramFolder() {
    return Load(InProgramFolder(kResourceLibraryFileName));
}

ResourceLibrary::ResourceLibrary(std::string path, std::unique_ptr<Handle> handle, rsc::FindStringFn findString,
                                 rsc::ResourcePathFn resourcePath)
    : path_(std::move(path)), handle_(std::move(handle)), findString_(findString), resourcePath_(resourcePath) {}

ResourceLibrary::~ResourceLibrary() {
    // Nothing may reach the library's texts once it is unloaded.
    if (ResourceStrings() == this) SetResourceStrings(nullptr);
}

const char* ResourceLibrary::Find(uint32_t id) const { return findString_(id); }

QString ResourceLibrary::ResourcePath(rsc::ResourceKind kind, uint32_t id) const {
    const char* path = resourcePath_(static_cast<uint32_t>(kind), id);
    return path ? QString::fromUtf8(path) : QString();
}

void ResourceLibrary::InstallAsStringSource() const { SetResourceStrings(this); }

}  // namespace qk
