#pragma once
// What outlives a docs page: the last save of a page that closes, and the copy that keeps local edits when
// the page is reloaded after a conflict.
//
// A page that closes hands its autosave to the keeper, which sends the pending edit at once (the page's
// 800 ms timer dies with it) and holds the autosave until the save is done. At quit the application waits
// for those saves, for at most a few seconds.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/state/state.h"
#include "core/utils/clock.h"
#include "features/docs/application/doc_autosave.h"

namespace tallowen {

class DocSaveKeeper {
public:
    // How long quitting waits for the kept saves.
    static constexpr qint64 kQuitWaitMs = 5000;

    // Flushes the autosave's pending edit now and keeps it until that is done; its listeners are released.
    void keep(std::shared_ptr<DocAutosave> autosave);
    // The saves still running.
    int pending() const { return int(kept_.size()); }
    // Waits until no kept save is running or `limitMs` have passed; true when all finished.
    QCoro::Task<bool> drain(Clock& clock, qint64 limitMs = kQuitWaitMs);

private:
    QCoro::Task<> run(std::shared_ptr<DocAutosave> autosave);

    std::vector<std::shared_ptr<DocAutosave>> kept_;
};

// One keeper for the application; not disposed automatically.
extern const Provider<std::shared_ptr<DocSaveKeeper>> docSaveKeeperProvider;
TALLOWEN_EXTERN_PROVIDER(docSaveKeeperProvider);

// Keeps local edits that a reload would replace: creates a page under `parentId` in the project with
// `title`, then saves `content` into it. The new page as saved.
QCoro::Task<DocPage> saveDocAsNewPage(std::shared_ptr<DocsApi> api, QString projectId,
                                      std::optional<QString> parentId, QString title, QByteArray content);

}  // namespace tallowen
