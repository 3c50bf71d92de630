/*
 * Turns QtKeychain's signal-based jobs into awaitable calls. Each operation makes a job with
 * makeJob, awaits run, and only then reads the job's error and data. JobRun is the state shared by
 * the signal handler and the awaiter. Apart from a missing entry in read and remove, errors go to
 * fail, which throws.
 */
#include "core/storage/secret_store.h"

#include <qt6keychain/keychain.h>

#include <coroutine>
#include <memory>

#include "core/utils/errors.h"

namespace tallowen {

namespace {

// Runs a keychain job to its end. The job reports through its signal, possibly before start() returns.
struct JobRun {
    bool done = false;
    std::coroutine_handle<> waiting;
};

class JobFinished {
public:
    explicit JobFinished(std::shared_ptr<JobRun> run) : run_(std::move(run)) {}
    // True when the job finished inside start(): the coroutine then goes on without suspending, as
    // no later signal would wake it.
    bool await_ready() const noexcept { return run_->done; }
    void await_suspend(std::coroutine_handle<> handle) { run_->waiting = handle; }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<JobRun> run_;
};

QCoro::Task<> run(QKeychain::Job& job) {
    auto state = std::make_shared<JobRun>();
    QObject::connect(&job, &QKeychain::Job::finished, &job, [state] {
        state->done = true;
        // The handle is cleared before resuming, so it is resumed at most once.
        if (auto handle = std::exchange(state->waiting, nullptr)) handle.resume();
    });
    // Started only after the connection is made; a signal sent during start() would otherwise be
    // lost and the await never end.
    job.start();
    co_await JobFinished(state);
}

template <class J>
std::unique_ptr<J, void (*)(J*)> makeJob(const QString& service, const QString& key) {
    // The coroutine resumes inside the job's own finished signal, so the job may be released while
    // still emitting; deleteLater puts the deletion off until that is over.
    std::unique_ptr<J, void (*)(J*)> job(new J(service), [](J* j) { j->deleteLater(); });
    // The caller reads error() and the data after the job has finished, so the job must not delete
    // itself; the unique_ptr owns it.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

[[noreturn]] void fail(const char* operation, const QString& key, const QKeychain::Job& job) {
    throw UnknownException(QStringLiteral("keychain %1 of \"%2\" failed: %3")
                               .arg(QLatin1String(operation), key, job.errorString()));
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
    co_await run(*job);
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) fail("read", key, *job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(value);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) fail("write", key, *job);
}

QCoro::Task<> KeychainSecretStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
    co_await run(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("delete", key, *job);
}

}  // namespace tallowen
