#pragma once
// The unsent texts of the composers (a task's comment, a project update, a client chat), kept for the
// application's life: a composer made again finds what was typed in it, also after the service forgot the
// session and the person signed in again. In memory only; each text is the signed-in user's own.
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>

#include "core/state/state.h"

namespace tallowen {

class ComposerDrafts {
public:
    // The text kept for `place` of the user (empty when none).
    QString text(const QString& userId, const QString& place) const;
    // Keeps `text`; an empty text forgets the draft.
    void setText(const QString& userId, const QString& place, const QString& text);
    // `sent` (the composer's text when its send began) went out: it leaves the draft, what was typed
    // meanwhile stays (composerTextAfterSend). Also when the composer is gone by then.
    void sent(const QString& userId, const QString& place, const QString& sent);

private:
    QHash<QString, QString> m_texts;  // user id, a line break, the place
};

// Where a composer keeps its draft: the store, the signed-in user and the composer's place ("comment:<task>").
struct DraftPlace {
    std::shared_ptr<ComposerDrafts> drafts;
    QString userId;
    QString place;
};

// Runs `send`, then takes `sent` out of the draft at `place` (none: nothing to take). The draft follows the
// send, not the composer, which may be gone when it ends.
QCoro::Task<> sendThenForgetDraft(QCoro::Task<> send, DraftPlace place, QString sent);

// A composer's text once `sent` has gone out of it: only that text is taken out (with the blanks between it
// and what follows), so what was typed meanwhile stays; a text left blank is empty.
QString composerTextAfterSend(const QString& current, const QString& sent);

// Kept for the container's life (not reset with the team or the sign-in).
extern const Provider<std::shared_ptr<ComposerDrafts>> composerDraftsProvider;
TALLOWEN_EXTERN_PROVIDER(composerDraftsProvider);

}  // namespace tallowen
