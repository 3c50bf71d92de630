#pragma once
// A C library opened when a feature first needs it rather than linked: a library the first frame does not
// use is then neither loaded nor relocated at each start. Its entry points are looked up by name into a table
// of function pointers, filled once and kept for the rest of the run (pointers into the library may be held
// as long as the program runs, so it is never closed once filled).
//
//   struct ZipLibrary { decltype(&zip_open) open; ... };
//   bool fill(void* handle, ZipLibrary& t, QString& error) { return deferredSymbol(handle, "zip_open", t.open, error); }
//   DeferredLibrary<ZipLibrary>& zip() { static auto* lib = new DeferredLibrary<ZipLibrary>("libzip.so.5", "zip", fill); return *lib; }
//   if (const ZipLibrary* z = zip().get()) z->open(...);
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace tallowen {

namespace deferred_detail {
void* open(const QString& fileName, QString& error);
void close(void* handle);
void* symbol(void* handle, const char* name);
void logUnavailable(const char* what, const QString& error);
}  // namespace deferred_detail

// Looks `name` up in an opened library; a missing one is recorded in `error` (the first only).
template <class F>
bool deferredSymbol(void* handle, const char* name, F& slot, QString& error) {
    slot = reinterpret_cast<F>(deferred_detail::symbol(handle, name));
    if (!slot && error.isEmpty()) error = QStringLiteral("%1 is missing").arg(QLatin1String(name));
    return slot != nullptr;
}

// Whether a shared object whose file name starts with `prefix` ("libgumbo.so") is loaded in this process.
bool isSharedObjectLoaded(const QString& prefix);

template <class Table>
class DeferredLibrary {
public:
    // Fills the table from the opened library; false, with the reason in `error`, when it lacks an entry or
    // is not of the interface the program was built for.
    using Fill = bool (*)(void* handle, Table& table, QString& error);

    // `what` names the feature in the log line written when the library cannot be used ("%1 is unavailable").
    DeferredLibrary(QString fileName, const char* what, Fill fill)
        : fileName_(std::move(fileName)), what_(what), fill_(fill) {}

    // The table, the library opened on the first call; null when it is not installed or not usable (the
    // reason then in error()). Later calls return the first answer.
    const Table* get() {
        std::lock_guard guard(lock_);
        if (!tried_) {
            tried_ = true;
            if (void* handle = deferred_detail::open(fileName_, error_)) {
                auto table = std::make_unique<Table>();
                if (fill_(handle, *table, error_)) {
                    table_ = table.get();
                    opened_.push_back(std::move(table));
                } else {
                    deferred_detail::close(handle);
                }
            }
            if (!table_) deferred_detail::logUnavailable(what_, error_);
        }
        return table_;
    }

    QString error() {
        std::lock_guard guard(lock_);
        return error_;
    }

    // Another file for the next get() (tests: one that does not exist); the same name changes nothing.
    void setFileName(const QString& fileName) {
        std::lock_guard guard(lock_);
        if (fileName == fileName_) return;
        fileName_ = fileName;
        tried_ = false;
        table_ = nullptr;
        error_.clear();
    }

private:
    std::mutex lock_;
    QString fileName_;
    const char* what_;
    Fill fill_;
    bool tried_ = false;
    const Table* table_ = nullptr;
    // Every table filled, never freed: what was made from one may live as long as the program.
    std::vector<std::unique_ptr<Table>> opened_;
    QString error_;
};

}  // namespace tallowen
