/*
 * Keeps the latest edit in one pending slot and sends it after a pause. `schedule` fills the slot
 * and restarts the timer; the timer and `retry` both end in `flush`, which queues behind a running
 * attempt and leaves the sending to `perform`. Nothing goes out until `markClean` or `touchSaved`
 * has supplied a version, and each successful reply for the pending page supplies the next one.
 */
#include "features/docs/application/doc_autosave.h"

#include "core/json/json_writer.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"

namespace tallowen {

DocAutosave::DocAutosave(std::shared_ptr<DocsApi> api, Clock& clock, PageCallback onSaved, PageCallback onConflict)
    : api_(std::move(api)), clock_(clock), onSaved_(std::move(onSaved)), onConflict_(std::move(onConflict)) {}

DocAutosave::~DocAutosave() = default;

void DocAutosave::addListener(std::function<void(DocSaveState)> listener) {
    if (!disposed_) listeners_.push_back(std::move(listener));
}

// Title " Plan " with content [] gives {"t":"Plan","c":[]}, so outer spaces alone are no change.
// Empty content counts as null.
QByteArray DocAutosave::fingerprint(const QString& title, const QByteArray& content) {
    QByteArray text = "{\"t\":";
    text += jsonOf(title.trimmed()).dump().c_str();
    text += ",\"c\":";
    text += content.isEmpty() ? QByteArray("null") : content;
    text += '}';
    return text;
}

void DocAutosave::setState(DocSaveState next) {
    if (next == state_) return;
    state_ = next;
    if (disposed_) return;
    // A copy, because a listener may add another or call `dispose` while the loop runs.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(next);
}

void DocAutosave::markClean(const DocPage& page, const QByteArray& content) {
    timer_.cancel();
    // Filled with the clean page rather than emptied: a flush without an edit then finds equal
    // fingerprints and ends idle.
    pending_ = Pending{content, page.summary.id, page.summary.title};
    expected_ = page.summary.updatedAt;
    fingerprint_ = fingerprint(page.summary.title, content);
    conflict_ = false;
    setState(DocSaveState::saved);
}

void DocAutosave::schedule(const QString& id, const QString& title, const QByteArray& content) {
    if (conflict_ || disposed_) return;
    pending_ = Pending{content, id, title};
    // Edits at 0, 500 and 900 ms lead to one save, at 1700 ms.
    timer_ = clock_.singleShot(kPauseMs, [this] { launch("docs", flush(), QStringLiteral("autosave")); });
}

void DocAutosave::schedule(const QString& id, const QString& title, std::function<QByteArray()> content) {
    if (conflict_ || disposed_) return;
    pending_ = Pending{{}, id, title, std::move(content)};
    timer_ = clock_.singleShot(kPauseMs, [this] { launch("docs", flush(), QStringLiteral("autosave")); });
}

// Needs a pending edit. The source is asked once and then dropped, so later calls no longer depend
// on the editor.
const QByteArray& DocAutosave::pendingContent() {
    if (pending_->source) {
        pending_->content = pending_->source();
        pending_->source = nullptr;
    }
    return pending_->content;
}

void DocAutosave::seal() {
    if (pending_) pendingContent();
}

void DocAutosave::retry() {
    if (conflict_) return;
    launch("docs", flush(), QStringLiteral("autosave retry"));
}

void DocAutosave::touchSaved(const QString& updatedAt, const QString& title) {
    expected_ = updatedAt;
    if (!pending_) return;
    // Compared before the new title goes in. If the pending edit was already saved, the
    // fingerprint moves to the new title and nothing is sent; otherwise it stays, and the next
    // flush sends the edit with the new version.
    const bool unchanged = fingerprint(pending_->title, pendingContent()) == fingerprint_;
    pending_->title = title;
    if (unchanged) fingerprint_ = fingerprint(title, pending_->content);
}

// The pending edit is kept, and `flush` does not look at `disposed_`, so a last edit can still be
// sent afterwards.
void DocAutosave::dispose() {
    timer_.cancel();
    disposed_ = true;
    listeners_.clear();
}

void DocAutosave::finish(const std::shared_ptr<Attempt>& attempt) {
    attempt->done = true;
    // Moved out first, since each resumed waiter runs at once, inside the loop.
    const auto waiters = std::move(attempt->waiters);
    for (std::coroutine_handle<> waiting : waiters) waiting.resume();
}

QCoro::Task<DocFlush> DocAutosave::flush() {
    // Keeps this object alive until the attempt is over, whoever lets go of it meanwhile.
    const std::shared_ptr<DocAutosave> self = shared_from_this();
    timer_.cancel();
    // A loop because several flushes may wait for one attempt: the first to resume starts its own,
    // and the others must then wait for that.
    while (running_) {
        // A named awaiter: GCC 12 destroys a temporary built inside a co_await expression twice, which
        // would drop a count of the running attempt that the awaiter does not own.
        AttemptDone done{running_};
        co_await done;
    }
    const auto attempt = std::make_shared<Attempt>();
    running_ = attempt;
    DocFlush result = DocFlush::error;
    std::exception_ptr failed;
    try {
        result = co_await perform();
    } catch (...) {
        // Held back so that the attempt is ended and its waiters resumed before the exception
        // travels on.
        failed = std::current_exception();
    }
    // Must come before `finish`: a waiter resumed with the ended attempt still in `running_` would
    // find it done, not suspend, and loop forever.
    if (running_ == attempt) running_.reset();
    finish(attempt);
    if (failed) std::rethrow_exception(failed);
    co_return result;
}

QCoro::Task<DocFlush> DocAutosave::perform() {
    if (conflict_) co_return DocFlush::conflict;
    if (!pending_ || !expected_) co_return DocFlush::idle;
    const QString trimmed = pending_->title.trimmed();
    // A blank title is saved under the title new pages get: never saving it would drop the edits while the
    // header said "Saved".
    const QString title = trimmed.isEmpty() ? untitled_ : trimmed;
    if (fingerprint(pending_->title, pendingContent()) == fingerprint_) {
        setState(DocSaveState::saved);
        co_return DocFlush::idle;
    }
    setState(DocSaveState::saving);
    // A copy, since `schedule` or `markClean` may replace the pending edit during the request.
    const Pending sent{pending_->content, pending_->id, pending_->title};
    DocPage reply;
    std::exception_ptr failed;
    try {
        reply = co_await api_->update(sent.id, *expected_, title, sent.content);
    } catch (...) {
        failed = std::current_exception();
    }
    // After a switch to another page the reply must not touch that page's version, fingerprint or
    // state. On the same page, an edit made meanwhile stays pending and goes out with the new
    // version.
    const bool samePage = pending_ && pending_->id == sent.id;
    if (!failed) {
        if (!samePage) co_return DocFlush::idle;
        expected_ = reply.summary.updatedAt;
        // Of what was handed in (a blank title too), so that the same edit is not sent again.
        fingerprint_ = fingerprint(sent.title, sent.content);
        setState(DocSaveState::saved);
        if (onSaved_) onSaved_(reply);
        co_return DocFlush::saved;
    }
    try {
        std::rethrow_exception(failed);
    } catch (const CancelledException&) {
        throw;
    } catch (const DocConflict& conflict) {
        if (!samePage) co_return DocFlush::idle;
        // Set before the callback, so an edit scheduled from there is already ignored, while a
        // `markClean` from there lifts the block for good.
        conflict_ = true;
        setState(DocSaveState::conflict);
        if (onConflict_) onConflict_(conflict.page());
        co_return DocFlush::conflict;
    } catch (...) {
        // Version and fingerprint stay as they were, so a retry still sees a change and sends it
        // again.
        if (samePage) setState(DocSaveState::error);
    }
    co_return DocFlush::error;
}

}  // namespace tallowen
