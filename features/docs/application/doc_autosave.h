#pragma once
// Saves the open document page by itself: each edit of the title or content restarts an 800 ms wait, then
// one save goes out with the version the service last confirmed. Saves that would change nothing are
// skipped, at most one save is in flight, and a save refused because the page changed elsewhere stops all
// saving until the page has been loaded again (`markClean`).
//
// Held by shared pointer: a running save keeps its autosave alive, so a page that closes (or an
// application that quits) while a save is out still completes it. A page with a blank title is saved
// under "Untitled", the title new pages get, rather than never.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/utils/clock.h"
#include "features/docs/data/docs_api.h"

namespace tallowen {

enum class DocSaveState { saved, saving, error, conflict };

// What one flush did: `idle` when nothing was sent (or the reply belonged to a page no longer pending).
enum class DocFlush { idle, saved, conflict, error };

// The title a page with a blank title is saved under, until the page sets the one of the user's language
// (the title new pages get).
inline constexpr const char* kUntitledDocTitle = "Untitled";

class DocAutosave final : public std::enable_shared_from_this<DocAutosave> {
public:
    using PageCallback = std::function<void(const DocPage&)>;
    static constexpr qint64 kPauseMs = 800;

    DocAutosave(std::shared_ptr<DocsApi> api, Clock& clock, PageCallback onSaved, PageCallback onConflict);
    ~DocAutosave();
    DocAutosave(const DocAutosave&) = delete;
    DocAutosave& operator=(const DocAutosave&) = delete;

    DocSaveState state() const { return state_; }
    // Told of every change of `state` until `dispose`.
    void addListener(std::function<void(DocSaveState)> listener);

    // The page has just been loaded or applied; `content` is what the editor reports for it unchanged.
    void markClean(const DocPage& page, const QByteArray& content);
    // An edit of the page with that id; ignored after a conflict until `markClean`.
    void schedule(const QString& id, const QString& title, const QByteArray& content);
    // The same, with the content written only when it is needed (when the save goes out, or `seal`): a
    // large page is then written once per pause rather than once per keystroke. `content` must give what
    // the editor holds for that page until `seal` or the next `schedule` / `markClean`.
    void schedule(const QString& id, const QString& title, std::function<QByteArray()> content);
    // Writes a pending edit's content now; the page calls it before its editor goes or shows another page.
    void seal();
    // Sends the pending edit now (after any save in flight) and tells what happened.
    QCoro::Task<DocFlush> flush();
    // The header's retry: a flush nobody waits for, unless a conflict holds the saves.
    void retry();
    // The page was renamed through another request whose reply carried this version and title.
    void touchSaved(const QString& updatedAt, const QString& title);
    // Stops the timer and releases the listeners; a save in flight still completes.
    void dispose();
    // The title a blank title is saved under.
    void setUntitledTitle(const QString& title) { untitled_ = title; }

    // True while an edit waits for its timer or a save is in flight.
    bool busy() const { return timer_.isActive() || running_ != nullptr; }

    // The text two versions are compared by: {"t": trimmed title, "c": content}.
    static QByteArray fingerprint(const QString& title, const QByteArray& content);

private:
    struct Pending {
        QByteArray content;
        QString id;
        QString title;
        std::function<QByteArray()> source;  // the content, while not yet written
    };
    // The pending edit's content, written from its source first when needed.
    const QByteArray& pendingContent();
    // One flush attempt; waiters resume when it ends.
    struct Attempt {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct AttemptDone {
        std::shared_ptr<Attempt> attempt;
        bool await_ready() const noexcept { return attempt->done; }
        void await_suspend(std::coroutine_handle<> waiting) { attempt->waiters.push_back(waiting); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<DocFlush> perform();
    void setState(DocSaveState next);
    static void finish(const std::shared_ptr<Attempt>& attempt);

    std::shared_ptr<DocsApi> api_;
    Clock& clock_;
    PageCallback onSaved_;
    PageCallback onConflict_;
    std::vector<std::function<void(DocSaveState)>> listeners_;
    DocSaveState state_ = DocSaveState::saved;
    TimerHandle timer_;
    std::optional<Pending> pending_;
    std::optional<QString> expected_;
    QByteArray fingerprint_;
    bool conflict_ = false;
    std::shared_ptr<Attempt> running_;
    bool disposed_ = false;
    QString untitled_ = QString::fromLatin1(kUntitledDocTitle);
};

}  // namespace tallowen
