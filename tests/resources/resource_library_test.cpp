// Loading the built libQkoRscEN.so the way the program does: by full path.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/resource_strings.h"
#include "resources/ResourceLibrary.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"

namespace fs = std::filesystem;

namespace {

// Loads the real shared library by path and checks its string lookup, its compiled-in resources
// and the error texts of failed loads. Load hands back a library and an error text; the tests that
// use the library first assert that it is there and print the error if not. Once installed, a
// library serves qk::LoadString until the object is destroyed.
std::string BinDir() {
    const char* dir = std::getenv("QK_BIN_DIR");
    return dir ? dir : fs::path("/proc/self/exe").parent_path().string();
}

std::string BuiltLibrary() { return BinDir() + "/" + qk::kResourceLibraryFileName; }

TEST(ResourceLibrary, LoadsByFullPathAndServesStrings) {
    auto loaded = qk::ResourceLibrary::Load(BuiltLibrary());
    ASSERT_TRUE(loaded.library) << loaded.error;
    EXPECT_STREQ(loaded.library->Find(qk::ids::kDatabaseFileHeader), "Quillock Password Database 2.0");
    // A number without a text gives null, not an empty string, so callers can tell the two apart.
    EXPECT_EQ(loaded.library->Find(129), nullptr);

    loaded.library->InstallAsStringSource();
    // Nine characters are the eight of the name plus the line break, which shows that the name
    // stands alone on the first line.
    EXPECT_EQ(qk::LoadString(qk::ids::kAppTitle).substr(0, 9), "Quillock\n");
    EXPECT_TRUE(qk::HasString(qk::ids::kMsgWrongPasswordOrDamaged));

    // Unloading withdraws the provider, so no lookup reaches unmapped texts.
    loaded.library.reset();
    EXPECT_EQ(qk::ResourceStrings(), nullptr);
    EXPECT_EQ(qk::LoadString(qk::ids::kAppTitle), "");
}

TEST(ResourceLibrary, ProgramFolderHoldsTheLibrary) {
    // Tests run from the program folder, where the build puts the library too.
    auto loaded = qk::ResourceLibrary::LoadFromProgramFolder();
    ASSERT_TRUE(loaded.library) << loaded.error;
    EXPECT_EQ(fs::path(loaded.library->Path()).filename(), qk::kResourceLibraryFileName);
    EXPECT_TRUE(fs::path(loaded.library->Path()).is_absolute());
}

TEST(ResourceLibrary, FindsCompiledInResourcesByKindAndNumber) {
    auto loaded = qk::ResourceLibrary::Load(BuiltLibrary());
    ASSERT_TRUE(loaded.library) << loaded.error;
    const QString tray = loaded.library->ResourcePath(qk::rsc::ResourceKind::kIcon, qk::icon::kTray);
    EXPECT_EQ(tray, QStringLiteral(":/rsc/icons/132.svg"));
    // Opening the path through Qt shows that the resource is really registered, not just that a
    // path was put together.
    QFile file(tray);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));

    EXPECT_TRUE(loaded.library->ResourcePath(qk::rsc::ResourceKind::kIcon, 9999).isEmpty());
    // Kind and number count together: the tray icon's number finds nothing among the cursors.
    EXPECT_TRUE(loaded.library->ResourcePath(qk::rsc::ResourceKind::kCursor, qk::icon::kTray).isEmpty());
    EXPECT_TRUE(loaded.library->ResourcePath(static_cast<qk::rsc::ResourceKind>(99), 132).isEmpty());
}

TEST(ResourceLibrary, FailuresAreReportedNotHidden) {
    // A bare name is refused even where the loader (or the working folder) would find it.
    ASSERT_EQ(chdir(BinDir().c_str()), 0);
    // After the chdir the first two names do lead to the library, so their refusal rests on the
    // form of the path and not on a missing file.
    for (const std::string& relative :
         {std::string(qk::kResourceLibraryFileName), std::string("./") + qk::kResourceLibraryFileName, std::string()}) {
        auto loaded = qk::ResourceLibrary::Load(relative);
        EXPECT_FALSE(loaded.library) << relative;
        EXPECT_NE(loaded.error.find("not absolute"), std::string::npos) << loaded.error;
    }

    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("qk_rsc_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto missing = qk::ResourceLibrary::Load((dir / "libQkoRscEN.so").string());
    EXPECT_FALSE(missing.library);
    EXPECT_NE(missing.error.find((dir / "libQkoRscEN.so").string()), std::string::npos);

    const fs::path junk = dir / "junk.so";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load reads it.
    std::ofstream(junk) << "not a shared library";
    auto notElf = qk::ResourceLibrary::Load(junk.string());
    EXPECT_FALSE(notElf.library);
    EXPECT_NE(notElf.error.find("cannot load"), std::string::npos) << notElf.error;
    fs::remove_all(dir);

    // A real library that is not the resource library: Qt Core itself.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
    // Made absolute because the loader may report a relative name, which Load would refuse with a
    // different error.
    auto foreign = qk::ResourceLibrary::Load(fs::absolute(info.dli_fname).string());
    EXPECT_FALSE(foreign.library);
    EXPECT_NE(foreign.error.find("lacks the export"), std::string::npos) << foreign.error;
}

}  // namespace
