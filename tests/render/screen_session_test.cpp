// The screen session's own start-up, where a fault would put every screen test on a wrong footing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <stdexcept>

#include "tests/render/screen_session.h"

namespace tallowen::render {
namespace {

// A stand-in that takes the connection and never answers (a machine too busy to serve it in time): the
// session fails within its timeout, saying why, rather than running on the wall clock against a seed whose
// tasks are dated by the stand-in's fixed day.
TEST(ScreenSessionStart, AStandinWhoseClockDoesNotAnswerFailsTheSession) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    SessionOptions options;
    options.standin = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    options.timeoutMs = 400;
    QElapsedTimer waited;
    waited.start();
    try {
        (void)ScreenSession::start(options);
        FAIL() << "the session started without the stand-in's clock";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("clock did not answer"), std::string::npos) << error.what();
    }
    EXPECT_LT(waited.elapsed(), 5000);
}

}  // namespace
}  // namespace tallowen::render
