/*
 * Keeps an autosave alive through its last save, and copies local edits into a new page. keep()
 * puts the autosave in kept_ and launches run(), which flushes it and takes it out again; drain()
 * polls kept_ until it is empty or the time is up.
 */
#include "features/docs/application/doc_save_keeper.h"

#include <algorithm>

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

void DocSaveKeeper::keep(std::shared_ptr<DocAutosave> autosave) {
    if (!autosave) return;
    autosave->dispose();
    // Listed before the launch, so that run() finds the entry to erase even when the flush
    // completes at once.
    kept_.push_back(autosave);
    launch("docs", run(std::move(autosave)), QStringLiteral("last save of a closed page"));
}

QCoro::Task<> DocSaveKeeper::run(std::shared_ptr<DocAutosave> autosave) {
    std::exception_ptr failed;
    try {
        const DocFlush result = co_await autosave->flush();
        if (result == DocFlush::error || result == DocFlush::conflict)
            logLine("docs", QStringLiteral("the last edits of a closed page were not saved"));
    } catch (...) {
        // Held until the entry is erased; an entry left in kept_ would make drain() wait for its
        // whole limit.
        failed = std::current_exception();
    }
    std::erase(kept_, autosave);
    if (failed) std::rethrow_exception(failed);
}

QCoro::Task<bool> DocSaveKeeper::drain(Clock& clock, qint64 limitMs) {
    const qint64 until = clock.elapsedMs() + limitMs;
    // Only at quit, for at most the limit: a short poll keeps this simple.
    while (!kept_.empty() && clock.elapsedMs() < until) co_await clock.delay(std::min<qint64>(25, until - clock.elapsedMs()));
    co_return kept_.empty();
}

const Provider<std::shared_ptr<DocSaveKeeper>> docSaveKeeperProvider(
    [](Ref) { return std::make_shared<DocSaveKeeper>(); }, ProviderOptions{false, "docSaveKeeperProvider"});

QCoro::Task<DocPage> saveDocAsNewPage(std::shared_ptr<DocsApi> api, QString projectId,
                                      std::optional<QString> parentId, QString title, QByteArray content) {
    const DocPage created = co_await api->create(projectId, std::move(parentId), title);
    // The update uses the id, timestamp and title that create returned, not the values passed in.
    co_return co_await api->update(created.summary.id, created.summary.updatedAt, created.summary.title, content);
}

}  // namespace tallowen
