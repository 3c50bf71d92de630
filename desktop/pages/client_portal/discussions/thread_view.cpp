/*
 * Shows one discussion thread from watched state and lets staff answer it. rebuild() reads the
 * thread and the options of its project, showThread() fills the header and the messages when the
 * thread differs from the one shown, and refreshComposer() writes the draft's state into the
 * composer controls. Typing, mentions and the audience switch change the members first and then
 * refresh. The text field is replaced rather than emptied when the audience changes or a sent
 * message leaves, so m_field must be read again after makeComposerField(). A send posts the draft,
 * clears it and invalidates the thread's provider, so that the thread is read again.
 */
#include "desktop/pages/client_portal/discussions/thread_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/record.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/pages/client_portal/discussions/thread_messages.h"
#include "desktop/shell/desk_commands.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Counted on the plain text in UTF-16 units, as QString::size() does, not on the HTML that is
// posted: an emoji outside the basic plane counts as two. The limit is inclusive: 4000 can be
// sent, while 4001 shows the error and disables the send button.
constexpr int kMostCharacters = 4000;

// The label is made without a parent and gets one from the layout it is added to, so the caller
// must add it.
TlLabel* styled(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    return label;
}

// With no frame shape the line draws nothing itself: the one pixel shows only through its filled
// background.
QWidget* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::NoFrame);
    return line;
}

}  // namespace

// A name without a space is returned whole, so an empty name stays empty.
QString threadFirstName(const QString& name) {
    const qsizetype space = name.indexOf(u' ');
    return space < 0 ? name : name.left(space);
}

// The cases are tried in order, and the first that fits wins: internal, mentioned clients, then
// all clients. With clients c1 and c2 and only c2 mentioned, the line names c2; with nobody
// mentioned it names both. Names follow the order of the project's clients, not the order of the
// mentions, and a mentioned id that is not among the clients is left out.
QString threadAudienceLine(const AppLocalizations& l10n, bool internal, const std::optional<ThreadOptions>& options,
                           const QStringList& mentionedIds) {
    if (internal) return l10n.deskCpdAudInternal();
    const QList<PortalRef> candidates = options ? options->clients : QList<PortalRef>{};
    QStringList mentioned;
    for (const PortalRef& person : candidates)
        if (mentionedIds.contains(person.id)) mentioned.append(threadFirstName(person.name));
    if (!mentioned.isEmpty()) return l10n.deskCpdAudMentioned(mentioned.join(QStringLiteral(", ")));
    // While the options load, no candidate could have matched above, so the line claims no reader.
    if (!options) return l10n.deskCpdAudNone();
    if (!options->clients.isEmpty()) {
        QStringList names;
        for (const PortalRef& person : options->clients) names.append(threadFirstName(person.name));
        return l10n.deskCpdAudClients(names.join(QStringLiteral(", ")));
    }
    return l10n.deskCpdAudNone();
}

// The order of construction matters. The draft of attachments comes first, because the bar is
// built on it. The composer field comes after its holder, and the watcher last, because the first
// rebuild() can reach refreshComposer(), which uses the controls and m_field without testing them.
DeskCpThreadView::DeskCpThreadView(Container& container, QString threadId, std::function<void()> onSent,
                                   QWidget* parent)
    : QWidget(parent), m_container(container), m_threadId(std::move(threadId)), m_onSent(std::move(onSent)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_files = useDraftAttachments(container, [this](const QString& problem) {
        TlMessenger::of(this).show(problem, {.kind = TlNoticeKind::error});
    });
    // An upload that starts, ends or fails can change canSend(), so the send button has to follow
    // the draft of attachments too.
    connect(m_files.get(), &DraftAttachments::changed, this, &DeskCpThreadView::refreshComposer);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    // Header: what the thread is about, where, and the way to its project.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = styled({}, tlTextRoles().section, &TlColors::text);
    m_title->setWrapping(true);
    m_subtitle = styled({}, tlTextRoles().caption, &TlColors::text3);
    m_subtitle->setWrapping(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_hidden = new TlPill(l10n.deskCpdHidden(), TlTone::amber);
    m_hidden->setToolTip(l10n.deskCpdHiddenHint());
    m_hidden->hide();
    header->addWidget(m_hidden, 0, Qt::AlignTop);
    m_openProject = new TlButton(l10n.deskTlOpenProject(), TlButtonVariant::ghost);
    connect(m_openProject, &TlButton::clicked, this, [this] {
        if (!m_shown) return;
        // project() can give no location for an id. showThread() disables the button by the same
        // test, so the click then has nowhere to go.
        if (const auto location = PortalPaths::project(m_shown->projectId))
            m_container.read(deskRouterProvider)->go(*location);
    });
    header->addWidget(m_openProject, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(divider());

    // The toggle captures the API by value and not the view, so a reaction under way needs nothing
    // from this widget. The failure notice does use the view.
    m_messages = new DeskCpThreadMessages(
        container,
        [api = container.read(portalDiscussionsApiProvider)](QString messageId, QString emoji) {
            return api->toggleReaction(std::move(messageId), std::move(emoji));
        },
        [this] { TlMessenger::of(this).show(tlCatalogue(this).deskCpdReactFailed(), {.kind = TlNoticeKind::error}); });
    column->addWidget(m_messages, 1);
    // Shares the place of the message list with the same stretch. showThread() shows one of the
    // two, so the composer stays at the bottom for an empty thread as well.
    m_noMessages = styled(l10n.deskCpdNoMessages(), tlTextRoles().body, &TlColors::text3);
    m_noMessages->setAlignment(Qt::AlignCenter);
    m_noMessages->hide();
    column->addWidget(m_noMessages, 1);
    column->addWidget(divider());

    // Composer.
    auto* composer = new QVBoxLayout;
    composer->setSpacing(8);
    auto* audienceRow = new QHBoxLayout;
    audienceRow->setSpacing(10);
    // The switch's values are those of m_internal: false is visible to the client, true is
    // internal. Both start as false, so they agree without a first update.
    m_audience = new DeskSegmented({QVariant(false), QVariant(true)}, QVariant(false), [this](const QVariant& value) {
        const AppLocalizations& words = tlCatalogue(this);
        return value.toBool() ? words.deskCpdInternalComment() : words.cpvVisibilityClient();
    });
    m_audience->setAccessibleName(l10n.deskCpdAudience());
    connect(m_audience, &DeskSegmented::changed, this, [this](const QVariant& value) { setInternal(value.toBool()); });
    audienceRow->addWidget(m_audience);
    m_mention = new DeskCpMultiChip(l10n.deskCpdMention(), {}, {});
    // The chip's selection replaces the whole list of ids. Someone picked here gets no entry in
    // m_mentionedNames, so editing the text does not drop them; only mentions made with "@" are
    // tied to the text.
    connect(m_mention, &DeskListFilter::changed, this, [this](const QStringList& selected) {
        m_mentionedIds = selected;
        refreshComposer();
    });
    audienceRow->addWidget(m_mention);
    m_audienceLine = styled({}, tlTextRoles().caption, &TlColors::text3);
    m_audienceLine->setWrapping(true);
    audienceRow->addStretch(1);
    composer->addLayout(audienceRow);
    // Who will read it, on a line of its own: beside the switch it would wrap a word a line.
    composer->addWidget(m_audienceLine);
    m_fieldHolder = new QWidget;
    // The messages take the height the composer does not need.
    m_fieldHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* holder = new QVBoxLayout(m_fieldHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    composer->addWidget(m_fieldHolder);
    m_bar = new DraftAttachmentBar(container, m_files.get());
    composer->addWidget(m_bar);
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(styled(l10n.deskCpdSendHint(), tlTextRoles().micro, &TlColors::text3), 1);
    m_send = new TlButton(l10n.iccSend(), TlButtonVariant::primary);
    m_send->setLeadingIcon(cp_icon::send);
    connect(m_send, &TlButton::clicked, this, &DeskCpThreadView::send);
    sendRow->addWidget(m_send);
    composer->addLayout(sendRow);
    column->addLayout(composer);

    m_body = new DeskCpBody(5, content);
    outer->addWidget(m_body);
    // Must come before the watcher's first run, since refreshComposer() dereferences m_field.
    makeComposerField();

    // The watcher is stored before it is run, because rebuild() itself reads m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskCpThreadView::~DeskCpThreadView() {
    // Late upload results find a disposed draft and change nothing.
    if (m_files) m_files->dispose();
}

QString DeskCpThreadView::form() const { return m_body->form(); }

QString DeskCpThreadView::audienceText() const { return m_audienceLine->text(); }

// The options belong to the thread's project, so they can be watched only once the thread is
// known. A thread at hand wins over an error: the error page appears only when there is no thread
// to show.
void DeskCpThreadView::rebuild() {
    const AsyncValue<PortalThread> value = m_watcher->watch(portalThreadProvider(m_threadId));
    const PortalThread* thread = value.valueOrNull();
    if (!thread) {
        if (value.hasError())
            m_body->showError(value.error(), [this] { m_container.invalidate(*portalThreadProvider(m_threadId)); },
                              tlCatalogue(this).deskCpdNotFound());
        else m_body->showLoading();
        return;
    }
    const AsyncValue<ThreadOptions> options = m_watcher->watch(portalThreadOptionsProvider(thread->projectId));
    const ThreadOptions* loaded = options.valueOrNull();
    // Copied, because the pointer is good only as long as the local value, while candidates() is
    // called from input handlers later.
    m_options = loaded ? std::optional<ThreadOptions>(*loaded) : std::nullopt;
    m_body->showContent();
    // An equal thread is not shown again, which spares the message list a needless update. The
    // composer is refreshed in either case, because the options may have arrived meanwhile.
    if (!m_shown || !(*m_shown == *thread)) showThread(*thread);
    refreshComposer();
}

void DeskCpThreadView::showThread(const PortalThread& thread) {
    // Compared before m_shown is overwritten on the next line; afterwards the two would be equal.
    // The first thread counts as a change, so the attachment bar gets its project.
    const bool projectChanged = !m_shown || m_shown->projectId != thread.projectId;
    m_shown = thread;
    m_title->setText(thread.contextLabel);
    QStringList parts;
    // Empty parts are left out so that no separator stands alone: "R-7", an empty organization and
    // "Site" give "R-7 · Site".
    for (const QString& part : {thread.refNo, thread.organizationName, thread.projectName})
        if (!part.isEmpty()) parts.append(part);
    m_subtitle->setText(parts.join(QStringLiteral(" · ")));
    m_subtitle->setVisible(!parts.isEmpty());
    m_hidden->setVisible(thread.hiddenFromClient);
    m_openProject->setEnabled(PortalPaths::project(thread.projectId).has_value());
    m_messages->setVisible(!thread.messages.isEmpty());
    m_noMessages->setVisible(thread.messages.isEmpty());
    m_messages->setMessages(thread.messages);
    if (projectChanged) m_bar->setProjectId(thread.projectId);
}

// Who can be mentioned depends on the audience: members for an internal comment, clients for a
// visible reply. The list is empty until the options are loaded.
QList<PortalRef> DeskCpThreadView::candidates() const {
    if (!m_options) return {};
    return m_internal ? m_options->members : m_options->clients;
}

// Makes a new field from m_html, m_internal and m_generation, so callers set these first.
// setInternal() keeps m_html and the typed text survives; sentMessageLeaves() resets it and gets
// an empty field.
void DeskCpThreadView::makeComposerField() {
    // The field made before can be the one this is called from (its change of text turns a hidden thread's
    // composer internal, a sent message leaves it): it is hidden at once and freed on the next turn.
    DeskRichField* old = std::exchange(m_field, nullptr);
    // Read before the new field exists, so that someone who was typing goes on typing in the new
    // one.
    const bool hadFocus = old && old->editor()->hasFocus();
    if (old) old->editor()->removeEventFilter(this);
    DeskRichField::Options options;
    options.initial = m_html;
    options.placeholder = tlCatalogue(this).deskCpdSendHint();
    options.maxLength = kMostCharacters;
    options.maxHeight = 220;
    for (const PortalRef& person : candidates()) options.mentionCandidates.append({person.id, person.name});
    options.onChanged = [this](const std::optional<QString>& html, const QString& plain) { composerEdited(html, plain); };
    options.onMentioned = [this](const QString& id) { mentioned(id); };
    m_field = new DeskRichField(options);
    // The name tells the fields apart: the first is "composer-0-false", and an internal one made
    // after one message was sent and cleared is "composer-1-true".
    m_field->setObjectName(QStringLiteral("composer-%1-%2").arg(m_generation).arg(m_internal ? "true" : "false"));
    m_field->editor()->installEventFilter(this);
    m_fieldHolder->layout()->addWidget(m_field);
    if (hadFocus) m_field->editor()->setFocus();
    tlDiscard(old);
}

// Sees the editor's keys before the editor does. Returning true keeps the line break out of the
// text, even when send() declines. The modifiers must match exactly, so Return alone still reaches
// the editor. m_field is tested because it is null while makeComposerField() swaps the fields.
bool DeskCpThreadView::eventFilter(QObject* watched, QEvent* event) {
    if (m_field && watched == m_field->editor() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination sendKeys = deskShortcut(Qt::Key_Return);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers() == sendKeys.keyboardModifiers()) {
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeskCpThreadView::composerEdited(const std::optional<QString>& html, const QString& plain) {
    m_html = html;
    m_plain = plain;
    // A mention whose "@Name" was deleted from the text is dropped.
    for (auto it = m_mentionedNames.begin(); it != m_mentionedNames.end();) {
        // If "Hi @Sam" is shortened to "Hi @Sa", the text no longer holds "@Sam", and that id
        // leaves both the list and the names. erase() returns the next entry, so the loop advances
        // only in the other branch.
        if (!plain.contains(QLatin1Char('@') + it.value())) {
            m_mentionedIds.removeAll(it.key());
            it = m_mentionedNames.erase(it);
        } else {
            ++it;
        }
    }
    refreshComposer();
}

// A repeated mention adds no second id. The name is kept because composerEdited() needs it to
// notice that the mention was deleted from the text.
void DeskCpThreadView::mentioned(const QString& id) {
    if (!m_mentionedIds.contains(id)) m_mentionedIds.append(id);
    for (const PortalRef& person : candidates()) {
        if (person.id == id) {
            m_mentionedNames.insert(id, person.name);
            break;
        }
    }
    refreshComposer();
}

bool DeskCpThreadView::isHiddenFromClient() const {
    return m_shown && m_shown->hiddenFromClient;
}

void DeskCpThreadView::setInternal(bool internal) {
    // The audience of a message on its way stays the one it is sent to.
    if (m_sending || (!internal && isHiddenFromClient())) return;
    // Leaves before anything is cleared, so choosing the current audience again keeps the mentions
    // and the field.
    if (internal == m_internal) return;
    m_internal = internal;
    // The candidates change with the audience: the mentions go, the typed text stays.
    m_mentionedIds.clear();
    m_mentionedNames.clear();
    // A click has already moved the switch; a call from refreshComposer() has not. Signals are
    // blocked because the change would call setInternal() again.
    if (m_audience->selected().toBool() != internal) {
        const QSignalBlocker block(m_audience);
        m_audience->setSelected(internal);
    }
    makeComposerField();
    refreshComposer();
}

// A message may consist of files alone. Sending waits for running uploads, since send() posts only
// the file ids known at that moment.
bool DeskCpThreadView::canSend() const {
    const bool hasContent = !m_plain.isEmpty() || !m_files->fileIds().isEmpty();
    return hasContent && m_plain.size() <= kMostCharacters && !m_sending && !m_files->isUploading();
}

// Can be called at any time after construction, from input, uploads and rebuilds. The detour
// through setInternal(true) ends after one round, because m_internal is set before this method is
// called again. It is not taken during a send: setInternal() would refuse, and the early return
// would leave the controls unrefreshed.
void DeskCpThreadView::refreshComposer() {
    // The client cannot see a hidden thread: a reply there would claim an audience it never reaches, and its
    // client mentions would notify people who cannot open it. Only internal comments are written there.
    if (isHiddenFromClient() && !m_internal && !m_sending) {
        setInternal(true);  // refreshes the composer
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<std::pair<QString, QString>> choices;
    for (const PortalRef& person : candidates()) choices.append({person.id, person.name});
    m_mention->setChoices(choices);
    // Signals are blocked because the chip's change handler assigns m_mentionedIds and calls this
    // method again.
    if (m_mention->selected() != m_mentionedIds) {
        const QSignalBlocker block(m_mention);
        m_mention->setSelected(m_mentionedIds);
    }
    m_audienceLine->setText(threadAudienceLine(l10n, m_internal, m_options, m_mentionedIds));
    m_field->setErrorText(m_plain.size() > kMostCharacters ? std::optional<QString>(l10n.deskCpdTooLong(kMostCharacters))
                                                           : std::nullopt);
    // The field can have been made before the options were loaded, so its candidates are renewed
    // here too.
    m_field->setMentionCandidates(choices);
    // While a message is sent, its audience and mentions stay as they were sent: the notice tells of them.
    m_audience->setEnabled(!m_sending && !isHiddenFromClient());
    m_audience->setToolTip(isHiddenFromClient() ? l10n.deskCpdHiddenHint() : QString());
    m_mention->setEnabled(!m_sending);
    m_bar->setEnabledForInput(!m_sending);
    m_bar->setShowSharedNote(!m_internal);
    m_send->setLoading(m_sending);
    m_send->setEnabled(canSend());
}

void DeskCpThreadView::send() {
    if (!canSend()) return;
    // Set before the refresh: it locks the audience, the mentions and the attachments, and makes
    // canSend() false, so a second Ctrl+Return sends nothing.
    m_sending = true;
    refreshComposer();
    // What the person saw when sending; the field stays open for the next message meanwhile.
    const bool internal = m_internal || isHiddenFromClient();
    // Taken from the editor and not from m_plain, because sentMessageLeaves() compares it with the
    // same toPlainText() call.
    const QString sentText = m_field->editor()->toPlainText();
    const auto api = m_container.read(portalDiscussionsApiProvider);
    runFor(
        this, api->post(m_threadId, m_files->fileIds(), internal, m_mentionedIds, m_html.value_or(QString())),
        [this, internal, sentText](const PostedMessage& posted) {
            const AppLocalizations& l10n = tlCatalogue(this);
            m_files->reset();
            m_sending = false;
            sentMessageLeaves(sentText);
            m_container.invalidate(*portalThreadProvider(m_threadId));
            if (m_onSent) m_onSent();
            if (internal) TlMessenger::of(this).success(l10n.deskCpdInternalSaved());
            else if (!posted.notified.isEmpty())
                TlMessenger::of(this).success(l10n.deskCpdSentNotified(QStringList(posted.notified).join(QStringLiteral(", "))));
            else TlMessenger::of(this).success(l10n.deskCpdSent());
            refreshComposer();
        },
        [this](const AppException& error) {
            // The text, mentions and files are left as they are, so the same message can be sent
            // again; only the lock is lifted.
            TlMessenger::of(this).error(error);
            m_sending = false;
            refreshComposer();
        });
}

void DeskCpThreadView::sentMessageLeaves(const QString& sentText) {
    QTextEdit* editor = m_field->editor();
    const QString now = editor->toPlainText();
    if (now == sentText) {
        // Nothing was typed meanwhile: a fresh empty composer.
        m_html.reset();
        m_plain.clear();
        // Gives the new field a name of its own, although the audience is the same.
        ++m_generation;
        m_mentionedIds.clear();
        m_mentionedNames.clear();
        makeComposerField();
        return;
    }
    // Typed meanwhile: the field keeps it (and its caret). The sent text leaves it when what was typed
    // follows it; when the sent text itself was changed, the whole text stays for the person to decide.
    if (now.startsWith(sentText)) {
        // If "Hello" was sent and the editor now holds "Hello", a line break and "More", end moves
        // from 5 to 6 and "More" stays. After a message of files alone sentText is empty, so only
        // leading white space is removed.
        qsizetype end = sentText.size();
        while (end < now.size() && now.at(end).isSpace()) ++end;
        // An edit through a cursor keeps the field, and with it the focus. The loop at the end
        // reads m_plain, so it relies on composerEdited() having been told of this removal.
        QTextCursor cursor(editor->document());
        cursor.setPosition(0);
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // The mentions sent go with their message; a person "@"-mentioned in the text that stays stays mentioned.
    QStringList kept;
    // Only ids with a name entry pass, which drops those picked in the chip. With 3 from the chip
    // and 7 from an "@", only 7 goes on to the check against the text.
    for (const QString& id : std::as_const(m_mentionedIds))
        if (m_mentionedNames.contains(id)) kept.append(id);
    m_mentionedIds = kept;
    for (auto it = m_mentionedNames.begin(); it != m_mentionedNames.end();) {
        if (!m_plain.contains(QLatin1Char('@') + it.value())) {
            m_mentionedIds.removeAll(it.key());
            it = m_mentionedNames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tallowen

#include "moc_thread_view.cpp"
