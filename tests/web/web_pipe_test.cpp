// The DevTools pipe to a browser that stopped reading it (hung, or stopped by
// a signal): once the pipe is full a message fails as a lost browser instead
// of keeping the caller, and the program's exit after it, waiting for ever.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonObject>
#include <QString>

#include "DevToolsPipe.h"
#include "automation/IeAutomation.h"

namespace {

TEST(DevToolsPipeToAStoppedBrowser, AMessageThatFindsNoRoomFailsAndClosesTheConnection) {
    int toBrowser[2], fromBrowser[2];
    ASSERT_EQ(::pipe2(toBrowser, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(fromBrowser, O_CLOEXEC), 0);
    // The browser's ends stay open and nobody reads: a stopped browser.
    qk::ie::DevToolsPipe pipe(fromBrowser[0], toBrowser[1]);
    const QJsonObject params{{"expression", QString(256 * 1024, QLatin1Char('x'))}};
    EXPECT_THROW(pipe.Post(QStringLiteral("Runtime.evaluate"), params), qk::ie::IeAutomationError);
    EXPECT_FALSE(pipe.IsOpen());
    ::close(toBrowser[0]);
    ::close(fromBrowser[1]);
}

}  // namespace
