#pragma once
#include <QString>
#include <exception>

namespace tallowen {

// Crash reports stay on this machine: one text file per crash in the "crash-reports" folder of the
// application data, named by the time of the crash, and the same text on stderr. Nothing is sent.
class CrashReporter {
public:
    // Creates `directory` (owner-only) and installs the handlers: an uncaught C++ exception
    // (std::terminate), the fatal signals SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL, and qFatal.
    // Each writes a report with a stack trace and then lets the process end as it would have.
    // Calling again only changes the directory. Returns false when the directory cannot be made;
    // reports then go to stderr only.
    static bool install(const QString& directory);

    // "<application data>/crash-reports".
    static QString defaultDirectory();
    // The directory given to install; empty before.
    static QString directory();

    // Reports an error that escaped to the start-up's guarded zone, marked fatal or not, with
    // `stack` (the current stack when empty). The process goes on. Returns the report's path,
    // empty when it went to stderr only.
    static QString reportError(const std::exception_ptr& error, const QString& stack = {}, bool fatal = true);

    // The current call stack as text, most recent call last.
    static QString currentStack();
};

}  // namespace tallowen
