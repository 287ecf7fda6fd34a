/*
 * Loads the window-path library and looks up program paths through its one export; after a failed
 * load both members are null, so ProgramPath gives an empty string.
 */
#include "loader/WindowPathLibrary.h"

#include "common/program_folder.h"

namespace qk {

CWindowPathLibrary::LoadResult CWindowPathLibrary::Load(const std::string& folder) {
    // Cleared first, as the assignment below unloads the library this pointer leads into.
    m_function = nullptr;
    m_library = CLoadedLibrary::Load(folder + "/" + kWindowPathLibraryFile);
    if (!m_library) return LoadResult::LibraryMissing;
    m_function = m_library->Export<GetWndAppExePathFn>(kWindowPathExport);
    if (!m_function) {
        m_library.reset();
        return LoadResult::ExportMissing;
    }
    return LoadResult::Loaded;
}

CWindowPathLibrary::LoadResult CWindowPathLibrary::LoadFromProgramFolder() { return Load(ProgramFolder()); }

std::string CWindowPathLibrary::ProgramPath(uint32_t w) const {
    if (!m_function) return {};
    // The library's buffer lives only until its next call: copy it at once.
    const char* path = m_function(w);
    return path ? std::string(path) : std::string();
}

}  // namespace qk
