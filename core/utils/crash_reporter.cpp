#include "core/utils/crash_reporter.h"

#include <algorithm>

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>
#include <atomic>
#include <backward.hpp>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "core/utils/errors.h"

namespace tallowen {

namespace {

// Everything a signal handler reads lives in static storage, prepared by install().
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kAltStackSize = 1024 * 1024;
constexpr unsigned kReportTimeLimitSeconds = 10;

char g_directory[4096];
std::atomic<bool> g_installed{false};
std::atomic<long> g_crashingThread{0};
QtMessageHandler g_previousMessageHandler = nullptr;

// ---- Writing without allocation (usable in a signal handler) -----------------------------------

void writeAll(int fd, const char* data, size_t size) {
    while (fd >= 0 && size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= size_t(written);
    }
}

// The decimal digits of `value`, at least `width` of them (zero-padded), most significant first.
struct Decimal {
    char digits[24];
    int count = 0;
    Decimal(uint64_t value, int width) {
        char reversed[24];
        size_t n = 0;
        do {
            reversed[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0);  // at most 20 digits
        const size_t padded = width > 0 ? std::min(size_t(width), sizeof reversed) : 0;
        while (n < padded) reversed[n++] = '0';
        for (size_t i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
        count = int(n);
    }
};

// The same text to the report file (when there is one) and to stderr.
class Output {
public:
    explicit Output(int file) : m_file(file) {}

    void text(const char* s) { bytes(s, std::strlen(s)); }
    void bytes(const char* s, size_t size) {
        writeAll(m_file, s, size);
        writeAll(STDERR_FILENO, s, size);
    }
    void number(uint64_t value, int width = 0) {
        const Decimal decimal(value, width);
        bytes(decimal.digits, size_t(decimal.count));
    }
    void hex(uintptr_t value) {
        char digits[2 + 2 * sizeof(uintptr_t)];
        size_t count = sizeof digits;
        do {
            digits[--count] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value > 0);
        digits[--count] = 'x';
        digits[--count] = '0';
        bytes(digits + count, sizeof digits - count);
    }
    int file() const { return m_file; }

private:
    int m_file;
};

struct Stamp {
    int64_t year;
    unsigned month, day, hour, minute, second, millis;
};

Stamp stampNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t seconds = now.tv_sec;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const unsigned day = unsigned(doy - (153 * mp + 2) / 5 + 1);
    const unsigned month = unsigned(mp < 10 ? mp + 3 : mp - 9);
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            unsigned(rest / 3600),
            unsigned(rest % 3600 / 60),
            unsigned(rest % 60),
            unsigned(now.tv_nsec / 1000000)};
}

// Appends without allocation; stops at the end of the buffer.
struct PathBuilder {
    char* buffer;
    size_t capacity;
    size_t length = 0;

    void text(const char* s) {
        while (*s && length + 1 < capacity) buffer[length++] = *s++;
        buffer[length] = '\0';
    }
    void number(uint64_t value, int width = 0) {
        const Decimal decimal(value, width);
        for (int i = 0; i < decimal.count && length + 1 < capacity; ++i) buffer[length++] = decimal.digits[i];
        buffer[length] = '\0';
    }
};

// Opens a new report file "crash-YYYYMMDD-HHMMSS-mmm-<pid>[-n].txt" (owner-only) and puts its path in
// `path`. Returns -1 when no directory is set or the file cannot be made.
int openReportFile(const Stamp& stamp, char* path, size_t capacity) {
    path[0] = '\0';
    if (g_directory[0] == '\0') return -1;
    for (unsigned attempt = 1; attempt < 100; ++attempt) {
        PathBuilder name{path, capacity};
        name.text(g_directory);
        name.text("/crash-");
        name.number(uint64_t(stamp.year), 4);
        name.number(stamp.month, 2);
        name.number(stamp.day, 2);
        name.text("-");
        name.number(stamp.hour, 2);
        name.number(stamp.minute, 2);
        name.number(stamp.second, 2);
        name.text("-");
        name.number(stamp.millis, 3);
        name.text("-");
        name.number(uint64_t(::getpid()));
        if (attempt > 1) {
            name.text("-");
            name.number(attempt);
        }
        name.text(".txt");
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void writeHeader(Output& out, const Stamp& stamp, const char* kind) {
    out.text("Tallowen crash report\nTime: ");
    out.number(uint64_t(stamp.year), 4);
    out.text("-");
    out.number(stamp.month, 2);
    out.text("-");
    out.number(stamp.day, 2);
    out.text("T");
    out.number(stamp.hour, 2);
    out.text(":");
    out.number(stamp.minute, 2);
    out.text(":");
    out.number(stamp.second, 2);
    out.text(".");
    out.number(stamp.millis, 3);
    out.text("Z\nVersion: " TALLOWEN_VERSION "\nProcess: ");
    out.number(uint64_t(::getpid()));
    out.text("\nKind: ");
    out.text(kind);
    out.text("\n");
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGABRT:
            return "SIGABRT (abort)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        default:
            return "fatal signal";
    }
}

void restoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

std::string printStack(backward::StackTrace& trace) {
    std::ostringstream text;
    backward::Printer printer;
    printer.snippet = false;
    printer.address = true;
    printer.color_mode = backward::ColorMode::never;
    printer.print(trace, text);
    return text.str();
}

// ---- Handlers ------------------------------------------------------------------------------------

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    if (!g_crashingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            // A fault while writing the report: give up on it and end as the signal would.
            restoreDefault(signal);
            ::raise(signal);
            return;
        }
        // Another thread is writing its report and will end the process.
        for (;;) ::pause();
    }
    // A report must never keep a crashed process alive: SIGALRM ends it if writing hangs.
    ::alarm(kReportTimeLimitSeconds);

    const Stamp stamp = stampNow();
    static char path[sizeof g_directory + 64];
    Output out(openReportFile(stamp, path, sizeof path));
    writeHeader(out, stamp, "fatal signal");
    out.text("Error: ");
    out.text(signalName(signal));
    // The faulting address, when the kernel raised the signal for a fault (not kill or raise).
    if (info->si_code > 0 && signal != SIGABRT) {
        out.text(" at address ");
        out.hex(reinterpret_cast<uintptr_t>(info->si_addr));
    }
    out.text("\n\n");

    // Raw frames first: they need no memory allocation, so they survive a damaged heap.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    out.text("Frames:\n");
    ::backtrace_symbols_fd(frames, count, out.file());
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    out.text("\n");

    // Then the resolved trace with function names and source lines (best effort: it allocates).
    void* errorAddress = nullptr;
#if defined(__x86_64__)
    errorAddress = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    errorAddress = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#endif
    backward::StackTrace trace;
    if (errorAddress) {
        trace.load_from(errorAddress, 48, context, info->si_addr);
    } else {
        trace.load_here(48, context, info->si_addr);
    }
    const std::string resolved = printStack(trace);
    out.bytes(resolved.data(), resolved.size());
    if (out.file() >= 0) ::close(out.file());

    // End the way the signal would have: it is delivered again, with the default action, on return.
    restoreDefault(signal);
    ::raise(signal);
}

// Writes a report from ordinary (non-signal) code and returns the file's path.
QString writeReport(const char* kind, const QString& error, const QString& stack) {
    const Stamp stamp = stampNow();
    char path[sizeof g_directory + 64];
    Output out(openReportFile(stamp, path, sizeof path));
    writeHeader(out, stamp, kind);
    const QByteArray body = QStringLiteral("Error: %1\n\n%2").arg(error, stack).toUtf8();
    out.bytes(body.constData(), size_t(body.size()));
    if (!body.endsWith('\n')) out.text("\n");
    if (out.file() < 0) return {};
    ::close(out.file());
    return QFile::decodeName(path);
}

[[noreturn]] void onTerminate() {
    const std::exception_ptr error = std::current_exception();
    writeReport(
        "uncaught exception",
        error ? describeErrorWithType(error) : QStringLiteral("std::terminate called without an exception"),
        CrashReporter::currentStack());
    // The abort below must not be reported a second time.
    restoreDefault(SIGABRT);
    std::abort();
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        writeReport("qFatal", message, CrashReporter::currentStack());
        // Qt aborts after this handler; that abort is already reported.
        restoreDefault(SIGABRT);
    }
    if (g_previousMessageHandler) g_previousMessageHandler(type, context, message);
}

void installAltStack() {
    // Handlers run on their own stack so that a stack overflow can still be reported. An existing
    // stack (a sanitizer's) is replaced only when it is too small for symbolising.
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
        current.ss_size >= kAltStackSize) {
        return;
    }
    void* memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) ::munmap(memory, kAltStackSize);
}

}  // namespace

bool CrashReporter::install(const QString& directory) {
    bool usable = QDir().mkpath(directory);
    if (usable) {
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray encoded = QFile::encodeName(QDir::cleanPath(directory));
    if (!usable || size_t(encoded.size()) >= sizeof g_directory) {
        usable = false;
        g_directory[0] = '\0';
    } else {
        std::memcpy(g_directory, encoded.constData(), size_t(encoded.size()) + 1);
    }

    if (g_installed.exchange(true)) return usable;

    // The first backtrace() loads the unwinder; do it now rather than inside a signal handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);
    installAltStack();

    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);

    std::set_terminate(&onTerminate);
    g_previousMessageHandler = qInstallMessageHandler(&onMessage);
    return usable;
}

QString CrashReporter::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/crash-reports");
}

QString CrashReporter::directory() {
    return QFile::decodeName(g_directory);
}

QString CrashReporter::reportError(const std::exception_ptr& error, const QString& stack, bool fatal) {
    return writeReport(fatal ? "error (fatal)" : "error (non-fatal)", describeErrorWithType(error),
                       stack.isEmpty() ? currentStack() : stack);
}

QString CrashReporter::currentStack() {
    backward::StackTrace trace;
    trace.load_here(64);
    trace.skip_n_firsts(2);  // the loader and this function
    return QString::fromStdString(printStack(trace));
}

}  // namespace tallowen
