/*
 * Checks that a focused text field gives an input path made of accessible roles, and that another
 * window of the same program gives the same path. Each run starts the target program with a chosen
 * focus, brings its window forward and polls until the path shows a text role. The program path
 * and the top-level class stay behind in the fixture for the test to compare.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "X11TestSupport.h"
#include "loader/WindowPathLibrary.h"
#include "targets/WindowIdentity.h"
#include "x11/X11WindowSystem.h"

namespace {

std::string TargetApp() {
    const char* dir = std::getenv("QK_BIN_DIR");
    return std::string(dir ? dir : ".") + "/qk_target_app";
}

class AccessibleIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        paths.Load(std::getenv("QK_BIN_DIR") ? std::getenv("QK_BIN_DIR") : ".");
        ASSERT_TRUE(ws.IsConnected());
    }

    // The input path of the focused field of a target window started with that focus.
    std::string InputPathWithFocusOn(const char* field, const std::string& title) {
        qk::test::CChildProcess app({TargetApp(), "--title", title, "--focus", field, "--out", "/dev/null"});
        const Window w = qk::test::WaitForClient(ws.NativeDisplay(), title);
        EXPECT_NE(w, None);
        EXPECT_TRUE(ws.SetForegroundWindow(w));
        std::string path;
        // The application registers on the accessibility bus a moment after it maps.
        qk::test::WaitFor([&] {
            // No focus window gives an empty path, which keeps the poll going. On timeout the last
            // path read is returned, for the caller's regex to reject.
            const qk::WindowHandle focus = ws.FocusWindow();
            path = focus ? qk::WindowInputPath(ws, focus) : "";
            return path.find("text/") != std::string::npos;
        });
        programPath = qk::WindowProgramPath(ws, w);
        topClass = ws.ClassName(w);
        return path;
    }

    qk::CWindowPathLibrary paths;
    // Declared after paths, whose address it takes, so that it is also destroyed first.
    qk::CX11WindowSystem ws{&paths};
    std::string programPath;
    std::string topClass;
};

TEST_F(AccessibleIdentity, TheInputPathNamesTheFocusedFieldByItsRoles) {
    const std::string user = InputPathWithFocusOn("user", "Quillock accessible user");
    // Matches for instance "1a2b/frame>panel>text/SomeClass": hex digits, roles joined by ">", and
    // the top-level class after the last slash.
    EXPECT_TRUE(std::regex_match(user, std::regex("[0-9a-f]{4,}/[a-z ]+(>[a-z ]+)*>text/.+"))) << user;
    EXPECT_EQ(user.substr(user.rfind('/') + 1), topClass);
    EXPECT_NE(programPath.find("qk_target_app"), std::string::npos) << programPath;

    const std::string password = InputPathWithFocusOn("password", "Quillock accessible password");
    EXPECT_TRUE(std::regex_match(password, std::regex("[0-9a-f]{4,}/[a-z ]+(>[a-z ]+)*>password text/.+"))) << password;
    EXPECT_NE(user, password);

    // The same field of another window of the program gives the same path.
    EXPECT_EQ(InputPathWithFocusOn("user", "Quillock accessible again"), user);
}

}  // namespace
