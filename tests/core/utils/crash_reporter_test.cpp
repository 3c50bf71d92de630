// Crash reports written by a child process that crashes on purpose (tests/core/utils/crash_helper).
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// One row of the table below: how to start the helper, how it should end, and what its report has
// to say.
struct Crash {
    const char* mode;
    bool crashes;
    int signal;               // expected end of the child, when it crashes
    QStringList mustContain;  // in the report file and on stderr
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in
// messages. Without it the struct would be printed as raw bytes, pointers included.
void PrintTo(const Crash& crash, std::ostream* out) {
    *out << crash.mode;
}

struct Outcome {
    QProcess::ExitStatus status;
    int code;
    QString out;
    QString err;
    QStringList reports;  // paths
};

// Runs the helper to its end and gathers everything the test looks at, including the files it left
// in the directory. The mode and the directory become the helper's first and second argument.
Outcome runHelper(const QString& mode, const QString& directory) {
    QProcess child;
    // The helper is built next to the test program.
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/crash_helper"), {mode, directory});
    // A non-fatal check, since the fatal form cannot be used in a function that returns a value.
    // After a time-out the outcome is still filled in with whatever is there.
    EXPECT_TRUE(child.waitForFinished(30'000)) << "helper did not finish";
    Outcome outcome{child.exitStatus(),
                    child.exitCode(),
                    QString::fromLocal8Bit(child.readAllStandardOutput()),
                    QString::fromLocal8Bit(child.readAllStandardError()),
                    {}};
    for (const QFileInfo& file : QDir(directory).entryInfoList(QDir::Files)) {
        outcome.reports << file.absoluteFilePath();
    }
    return outcome;
}

// Gives an empty string for a file that cannot be opened, so the test then fails on the missing
// heading.
QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class CrashReport : public testing::TestWithParam<Crash> {};

TEST_P(CrashReport, WritesOneReportWithTheErrorAndItsStack) {
    const Crash& crash = GetParam();
    // Removes itself with all its content at the end of the test, so reports do not pile up from
    // run to run.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString directory = root.filePath(QStringLiteral("crash-reports"));  // created by install

    const Outcome outcome = runHelper(QString::fromLatin1(crash.mode), directory);
    if (crash.crashes) {
        EXPECT_EQ(outcome.status, QProcess::CrashExit) << outcome.err.toStdString();
        // For a child killed by a signal the code holds the signal's number. An uncaught exception
        // is expected as SIGABRT because std::terminate aborts the process.
        EXPECT_EQ(outcome.code, crash.signal);
    } else {
        EXPECT_EQ(outcome.status, QProcess::NormalExit);
        EXPECT_EQ(outcome.code, 0) << outcome.err.toStdString();
    }

    // Exactly one: an uncaught exception also raises SIGABRT, so a reporter acting on both events
    // would leave two files. The check is fatal because the next line needs a first element.
    ASSERT_EQ(outcome.reports.size(), 1) << outcome.err.toStdString();
    const QFileInfo info(outcome.reports.first());
    // Groups of eight, six and three digits, then a number of any length. The anchors make a
    // leftover with a further suffix fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^crash-\\d{8}-\\d{6}-\\d{3}-\\d+\\.txt$"))
                    .match(info.fileName())
                    .hasMatch())
        << info.fileName().toStdString();
    // The report must be closed to group and others, for reading and for writing. The mask leaves
    // out the owner's bits and the execute bits, which are not judged here.
    EXPECT_EQ(
        info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    if (!crash.crashes) {
        // In this mode the helper prints the path that reportError returned, followed by a line
        // break, hence the trimming.
        EXPECT_EQ(outcome.out.trimmed(), info.absoluteFilePath());
    }

    const QString report = read(info.absoluteFilePath());
    EXPECT_TRUE(report.startsWith(QStringLiteral("Tallowen crash report\nTime: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Stack trace (most recent call last)")))
        << report.toStdString();
    // Every text has to appear twice, in the file and on stderr, so a crash can be read even where
    // the file is out of reach.
    for (const QString& text : crash.mustContain) {
        EXPECT_TRUE(report.contains(text)) << "report lacks " << text.toStdString() << ":\n"
                                           << report.toStdString();
        EXPECT_TRUE(outcome.err.contains(text)) << "stderr lacks " << text.toStdString();
    }
}

// Three of the modes end in SIGABRT, so the Kind line is what tells them apart. Where a helper
// function does the crashing, its name must show up in the stack; the abort mode calls std::abort
// straight from main and has no such name to look for.
INSTANTIATE_TEST_SUITE_P(
    Handlers, CrashReport,
    testing::Values(Crash{"exception",
                          true,
                          SIGABRT,
                          {"Kind: uncaught exception", "std::runtime_error: helper exploded",
                           "helperThrowsUncaught"}},
                    Crash{"segv", true, SIGSEGV, {"Kind: fatal signal", "SIGSEGV", "helperRaisesSignal"}},
                    Crash{"fpe", true, SIGFPE, {"Kind: fatal signal", "SIGFPE", "helperRaisesSignal"}},
                    Crash{"abort", true, SIGABRT, {"Kind: fatal signal", "SIGABRT"}},
                    Crash{"qfatal", true, SIGABRT, {"Kind: qFatal", "helper fatal 42", "helperCallsQFatal"}},
                    Crash{"report",
                          false,
                          0,
                          {"Kind: error (non-fatal)", "std::logic_error: escaped the zone",
                           "helperReportsEscapedError"}}),
    [](const testing::TestParamInfo<Crash>& info) { return std::string(info.param.mode); });

}  // namespace
