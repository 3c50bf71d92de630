/*
 * Keeps unsent text in one hash per user and place, and takes a sent text out of it after the send
 * succeeded.
 */
#include "core/state/composer_drafts.h"

namespace tallowen {

namespace {

// The line break keeps the two parts apart: "1" with "23" and "12" with "3" give different keys.
QString draftKey(const QString& userId, const QString& place) {
    return userId + u'\n' + place;
}

}  // namespace

QString ComposerDrafts::text(const QString& userId, const QString& place) const {
    return m_texts.value(draftKey(userId, place));
}

void ComposerDrafts::setText(const QString& userId, const QString& place, const QString& text) {
    if (text.isEmpty())
        m_texts.remove(draftKey(userId, place));
    else
        m_texts.insert(draftKey(userId, place), text);
}

void ComposerDrafts::sent(const QString& userId, const QString& place, const QString& sent) {
    setText(userId, place, composerTextAfterSend(text(userId, place), sent));
}

QCoro::Task<> sendThenForgetDraft(QCoro::Task<> send, DraftPlace place, QString sent) {
    // A send that throws leaves the coroutine here, so the draft stays whole.
    co_await std::move(send);
    if (place.drafts) place.drafts->sent(place.userId, place.place, sent);
}

QString composerTextAfterSend(const QString& current, const QString& sent) {
    // An empty `sent` would be found at 0 and cost the text its leading blanks, hence the -1. With
    // "hi there" and "hi", the match at 0 leaves " there", then "there".
    const qsizetype at = sent.isEmpty() ? -1 : current.indexOf(sent);
    if (at < 0) return current;
    QString rest = current;
    rest.remove(at, sent.size());
    // The blanks that stood between the sent text and what was typed after it go with it.
    qsizetype lead = 0;
    while (lead < rest.size() && rest.at(lead).isSpace()) ++lead;
    rest.remove(0, lead);
    return rest.trimmed().isEmpty() ? QString() : rest;
}

const Provider<std::shared_ptr<ComposerDrafts>> composerDraftsProvider(
    [](Ref) { return std::make_shared<ComposerDrafts>(); },
    ProviderOptions{.autoDispose = false, .name = "composerDraftsProvider"});

}  // namespace tallowen
