#pragma once
// The window-path library libwinexe.so and its one export.

#include <cstdint>
#include <memory>
#include <string>

#include "loader/LoadedLibrary.h"

namespace qk {

inline constexpr char kWindowPathLibraryFile[] = "libwinexe.so";
inline constexpr char kWindowPathExport[] = "GetWndAppExePath";

class CWindowPathLibrary {
public:
    enum class LoadResult { Loaded, LibraryMissing, ExportMissing };

    // Loads kWindowPathLibraryFile from the given folder.
    LoadResult Load(const std::string& folder);
    // From the program's own folder, as the program does at start.
    LoadResult LoadFromProgramFolder();
    bool IsLoaded() const { return m_function != nullptr; }
    // The executable path of the process owning w; "" when unknown or not loaded.
    std::string ProgramPath(uint32_t w) const;

private:
    using GetWndAppExePathFn = char*(uint32_t);
    std::unique_ptr<CLoadedLibrary> m_library;
    GetWndAppExePathFn* m_function = nullptr;
};

}  // namespace qk
