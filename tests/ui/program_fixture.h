#pragma once
// The main view inside the program as it is built for a run (CProgram), over
// the real X11 window system and key sender and otherwise fake desktop
// services: a login the view posts is run by the program's own frame.

#include <memory>

#include "FakeDesktop.h"
#include "ui_fixture.h"

namespace qk {
class CAccessibleFocus;
class CWindowPathLibrary;
class CX11WindowSystem;
namespace keysender {
class CX11KeySender;
}
}  // namespace qk

namespace qk::test {

class ProgramTest : public ViewDriver {
protected:
    ProgramTest();
    ~ProgramTest() override;
    void SetUp() override;
    void TearDown() override;
    CPwdDatabase& Db() override { return m_program->Database(); }
    ui::CQlkView& View() override { return m_program->View(); }
    CQlkDoc& Document() { return m_program->Document(); }

    std::unique_ptr<CWindowPathLibrary> m_paths;
    std::unique_ptr<CX11WindowSystem> m_windows;
    std::unique_ptr<CAccessibleFocus> m_accessible;
    std::unique_ptr<keysender::CX11KeySender> m_keySender;
    std::unique_ptr<sender::KeyPlatform> m_keys;
    FakeDesktop m_desktop;
    std::unique_ptr<app::CProgram> m_program;
};

}  // namespace qk::test
