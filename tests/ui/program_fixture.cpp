/*
 * Builds the whole program over the real window system and key sender, shows its frame and waits
 * until it is exposed, so that a test starts with a window that can take input. Teardown first
 * checks that each expected dialog appeared, then destroys the program.
 */
#include "program_fixture.h"

#include <QTest>
#include <cstdlib>

#include "loader/WindowPathLibrary.h"
// Last: they bring Xlib, whose macros clash with the Qt headers above.
#include "keysender/X11KeySender.h"
#include "x11/AccessibleFocus.h"
#include "x11/X11WindowSystem.h"

namespace qk::test {

// Defined here because the header only declares the classes its unique pointers own, and deleting
// them needs the full types.
ProgramTest::ProgramTest() = default;
ProgramTest::~ProgramTest() = default;

void ProgramTest::SetUp() {
    ClearHandlers();
    const char* bin = std::getenv("QK_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    m_paths = std::make_unique<CWindowPathLibrary>();
    ASSERT_EQ(m_paths->Load(bin), CWindowPathLibrary::LoadResult::Loaded);
    m_windows = std::make_unique<CX11WindowSystem>(m_paths.get());
    ASSERT_TRUE(m_windows->IsConnected());
    m_accessible = std::make_unique<CAccessibleFocus>();
    m_keySender = std::make_unique<keysender::CX11KeySender>(*m_windows, *m_accessible);
    m_keys = std::make_unique<sender::KeyPlatform>(m_keySender->Platform());
    m_desktop.windows = m_windows.get();
    m_desktop.keys = m_keys.get();
    m_program = m_desktop.Build();
    ASSERT_NE(m_program, nullptr);
    m_program->Start(0);
    m_program->Frame().resize(760, 420);
    m_program->Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_program->Frame()));
}

void ProgramTest::TearDown() {
    EXPECT_TRUE(AllHandlersRan()) << "a dialog the test expected never appeared";
    ClearHandlers();
    // The program goes first, while the window system and keys it was built on still exist.
    m_program.reset();
}

}  // namespace qk::test
