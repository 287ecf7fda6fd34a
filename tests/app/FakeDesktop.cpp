/*
 * Puts the recording services together into a ProgramPlatform and builds a CProgram over them,
 * with the resource library loaded by the constructor as the one real part.
 */
#include "FakeDesktop.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace qk::test {

FakeDesktop::FakeDesktop() {
    auto loaded =
        ResourceLibrary::Load(qEnvironmentVariable("QK_BIN_DIR").toStdString() + "/" + kResourceLibraryFileName);
    EXPECT_NE(loaded.library, nullptr) << loaded.error;
    resources = std::move(loaded.library);
    if (resources) resources->InstallAsStringSource();
}

// Needs a loaded library, since it dereferences resources; Build() checks for that first.
app::ProgramPlatform FakeDesktop::Platform() {
    return app::ProgramPlatform{
        .windows = *windows,
        .resources = *resources,
        .settings = settings,
        .autostart = autostart,
        .hotkeys = hotkeys,
        .keys = keys ? *keys : sender::KeyPlatform{noKeys, noKeys, noKeys, noKeys},
        .web = browser,
        .webPages = browser,
        .starter = starter,
        .clock = clock,
        .lockIndicators = {},
        .userFolder = userFolder.path().toStdString(),
    };
}

// A failed load was already reported by the constructor, so the null return only keeps Platform()
// from being reached.
std::unique_ptr<app::CProgram> FakeDesktop::Build() {
    if (!resources) return nullptr;
    auto program = std::make_unique<app::CProgram>(Platform());
    EXPECT_EQ(program->BuildResult(), 0);
    return program;
}

}  // namespace qk::test
