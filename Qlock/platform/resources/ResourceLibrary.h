#pragma once
// The loaded resource library libQkoRscEN.so: the source of every string,
// menu, icon, bitmap and cursor of the program for the rest of the run.
//
// It is loaded only by its full path in the program's folder, never by a
// bare name that the dynamic loader would search for.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "common/resource_strings.h"
#include "rsc/graphic_ids.h"
#include "rsc/library_exports.h"

namespace qk {

inline constexpr char kResourceLibraryFileName[] = "libQkoRscEN.so";

class ResourceLibrary final : public IResourceStrings {
public:
    struct LoadResult {
        std::unique_ptr<ResourceLibrary> library;  // null on failure
        std::string error;                         // why it failed, for the log
    };

    // Loads the library at `fullPath`, which must be absolute.
    static LoadResult Load(const std::string& fullPath);
    // Loads kResourceLibraryFileName from the program's folder.
    static LoadResult LoadFromProgramFolder();

    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;
    // Uninstalls itself as the string provider, then unloads the library.
    ~ResourceLibrary() override;

    const char* Find(uint32_t id) const override;
    // ":/rsc/icons/132.svg" and the like; empty when the library has none.
    QString ResourcePath(rsc::ResourceKind kind, uint32_t id) const;

    // Makes this library the process-wide source of strings (qk::LoadString).
    void InstallAsStringSource() const;
    const std::string& Path() const { return path_; }

private:
    struct Handle;
    ResourceLibrary(std::string path, std::unique_ptr<Handle> handle, rsc::FindStringFn findString,
                    rsc::ResourcePathFn resourcePath);

    std::string path_;
    std::unique_ptr<Handle> handle_;
    rsc::FindStringFn findString_;
    rsc::ResourcePathFn resourcePath_;
};

}  // namespace qk
