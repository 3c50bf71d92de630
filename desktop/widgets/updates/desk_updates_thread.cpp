/*
 * Shows one project's updates as a thread with a composer below it, and runs what can be done with
 * a message: reply, react, pin, edit, delete, copy, make a task, read its history. Data comes in
 * through the watcher, whose rebuild() turns the provider's updates into rows for the list.
 * Changes to updates go out through the same provider's notifier and do not touch the rows, which
 * are renewed when the provider delivers again. The id in m_editing outlasts a rebuild, and
 * openEditor() has to follow setRows(), because it places the field by row index.
 */
#include "desktop/widgets/updates/desk_updates_thread.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/widgets/updates/update_composer.h"
#include "desktop/widgets/updates/updates_list.h"
#include "desktop/widgets/updates/updates_thread_rules.h"
#include "features/auth/application/auth_controller.h"
#include "features/project_updates/application/project_updates_controller.h"
#include "features/tasks/data/task_socket.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

namespace thread_icon {
constexpr TlIcon addReaction{0xe7f2}, reply{0xe15e}, pin{0xf10d}, pinOutline{0xe6aa}, addTask{0xf23a},
    copy{0xe14d}, forum{0xe0bf}, link{0xe157}, attach{0xe226}, history{0xe889};
}  // namespace thread_icon

// Used by both the reaction row and the menu's submenu, which show the emojis in this order.
const QStringList kReactionSet = {QStringLiteral("👍"), QStringLiteral("❤️"), QStringLiteral("😂"),
                                  QStringLiteral("😮"), QStringLiteral("😢"), QStringLiteral("🙏"),
                                  QStringLiteral("🎉"), QStringLiteral("🔥")};

// One edit of an update: who and when, the text before (struck) and after.
class HistoryEntry : public QWidget {
public:
    HistoryEntry() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_head = new TlLabel;
        m_head->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(m_head);
        m_before = new TlLabel;
        m_before->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        // The font is read back after the style is set, so the strike is added to the style's own
        // font.
        QFont struck = m_before->font();
        struck.setStrikeOut(true);
        m_before->setFont(struck);
        m_before->setWordWrap(true);
        column->addWidget(m_before);
        m_after = new TlLabel;
        m_after->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text);
        m_after->setWordWrap(true);
        column->addWidget(m_after);
    }
    void setTexts(const QString& head, const QString& before, const QString& after) {
        m_head->setText(head);
        m_before->setText(before);
        m_after->setText(after);
    }

private:
    TlLabel* m_head;
    TlLabel* m_before;
    TlLabel* m_after;
};

// The edit history of one update. The edits are kept by when they were made, so another edit arriving keeps
// the view where it was read; the loading and failed views stand in their own part.
class HistoryView : public QWidget {
public:
    // Builds the parts first and starts the first rebuild() by hand at the end, because it uses
    // m_state, m_entries and m_watcher.
    HistoryView(Container& container, ProjectUpdate update) : m_container(container), m_update(std::move(update)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_state = new TlStatePart;
        column->addWidget(m_state);
        // The key holds milliseconds, so two edits within the same second stay separate entries.
        m_entries = new TlKeyedList<UpdateEdit, HistoryEntry>(
            column, [](const UpdateEdit& edit) { return edit->editedAt ? edit->editedAt->toString(Qt::ISODateWithMs) : QString(); },
            [](const UpdateEdit&) { return new HistoryEntry; },
            [this](HistoryEntry* entry, const UpdateEdit& edit) { showEdit(entry, edit); }, 1);
        column->addStretch(1);
        // Keeps room for the spinner or the error while there are no entries to give the view a
        // height.
        setMinimumHeight(160);
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

private:
    void rebuild() {
        const AsyncValue<QList<UpdateEdit>> edits = m_watcher->watch(updateHistoryProvider(m_update->id));
        // Asks for a value before an error, so a result that carries both still shows its entries.
        if (!edits.hasValue()) {
            // Empties the list first, so that old entries do not stand beside the error or the
            // spinner.
            m_entries->setValues({});
            if (edits.hasError()) {
                // Retry only invalidates the provider; drawing the outcome is left to the next
                // rebuild().
                m_state->showError(edits.error(), [this] { m_container.invalidate(*updateHistoryProvider(m_update->id)); });
            } else {
                m_state->showView(QStringLiteral("loading"), [] { return new TlSpinner; });
            }
            return;
        }
        m_state->clear();
        m_entries->setValues(edits.value());
    }
    void showEdit(HistoryEntry* entry, const UpdateEdit& edit) const {
        const QLocale locale = tlLocale(this);
        // Name and time may each be missing; joining only what is there leaves no loose separator.
        QStringList meta;
        if (edit->editedByName) meta << *edit->editedByName;
        if (edit->editedAt) {
            const QDateTime& at = *edit->editedAt;
            meta << formatSkeleton(at, "yMMMd", locale) + u' ' + formatSkeleton(at, "Hm", locale);
        }
        // Both texts are resolved with the update's present mentions, as the edit is not asked for
        // any of its own.
        entry->setTexts(meta.join(QStringLiteral(" · ")), updateText(edit->previousContent, m_update->mentions),
                    updateText(edit->newContent, m_update->mentions));
    }

    Container& m_container;
    ProjectUpdate m_update;
    TlStatePart* m_state;
    TlKeyedList<UpdateEdit, HistoryEntry>* m_entries;
    StateWatcher* m_watcher = nullptr;
};

// The inline editor of one message: Escape cancels, Enter saves, Shift+Enter breaks the line.
class EditField : public QWidget {
public:
    EditField(const QString& text, std::function<void(const QString&)> save, std::function<void()> cancel)
        : m_save(std::move(save)), m_cancel(std::move(cancel)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        m_text = new TlTextArea(QString(), 1, 8);
        m_text->setText(text);
        // Keys go to the inner editor, not to this widget, so a filter is needed to take Escape
        // and Enter before the editor acts on them.
        m_text->editor()->installEventFilter(this);
        column->addWidget(m_text);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* cancelButton = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        cancelButton->setCompact(true);
        cancelButton->setMinimumButtonHeight(32);
        QObject::connect(cancelButton, &TlButton::clicked, this, [this] { m_cancel(); });
        auto* saveButton = new TlButton(l10n.save(), TlButtonVariant::primary);
        saveButton->setCompact(true);
        saveButton->setMinimumButtonHeight(32);
        QObject::connect(saveButton, &TlButton::clicked, this, [this] { this->save(); });
        buttons->addWidget(cancelButton);
        buttons->addWidget(saveButton);
        column->addLayout(buttons);
        setFixedWidth(440);
    }
    // Puts the cursor behind the existing text, so that typing carries on from its end.
    void focusText() {
        m_text->editor()->setFocus(Qt::OtherFocusReason);
        m_text->editor()->moveCursor(QTextCursor::End);
    }
    TlTextArea* textArea() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_text->editor() && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                // Cancelling ends the editing in the thread, and so does a save that goes through,
                // so nothing here touches a member after the callback.
                m_cancel();
                return true;
            }
            if (tlIsPlainReturn(key)) {
                save();
                // Returning true keeps the Return out of the text. A Return that tlIsPlainReturn()
                // turns down goes on to the editor.
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Serves both the button and the Enter key. A blank text is not saved and leaves the editor
    // open; any other goes out as typed, with its outer spaces, since the trim is only for the
    // test.
    void save() {
        const QString text = m_text->text();
        if (text.trimmed().isEmpty()) return;
        m_save(text);
    }

    TlTextArea* m_text = nullptr;
    std::function<void(const QString&)> m_save;
    std::function<void()> m_cancel;
};

}  // namespace

DeskUpdatesThread::DeskUpdatesThread(Container& container, QString projectId,
                                     std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* area = new QWidget;
    // The list has no access to the provider; all it can do to an update goes through these
    // functions.
    UpdatesListActions actions;
    actions.reply = [this](const ProjectUpdate& update) { reply(update); };
    actions.react = [this](const ProjectUpdate& update, const QString& emoji) { react(update, emoji); };
    actions.showHistory = [this](const ProjectUpdate& update) { showHistory(update); };
    actions.openMenu = [this](const ProjectUpdate& update, QWidget* anchor) { return openMenu(update, anchor); };
    actions.openReactions = [this](const ProjectUpdate& update, QWidget* anchor) {
        return openReactions(update, anchor);
    };
    m_list = new UpdatesList(std::move(actions), this);
    m_stack = new TlStateLayout(area, m_list);
    column->addWidget(area, 1);
    // Both callbacks drop the reply. m_reply and the composer's target are always changed
    // together, here and in reply(), so that they name the same message.
    m_composer = new UpdateComposer(container, m_projectId, [this] {
        m_reply.reset();
        m_composer->setReplyTarget(std::nullopt);
    }, [this] {
        m_reply.reset();
        m_composer->setReplyTarget(std::nullopt);
    });
    column->addWidget(m_composer);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Day labels, times and the empty view are written by rebuild() itself, so a new language
    // needs a whole rebuild. The constructor starts no other one.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskUpdatesThread::~DeskUpdatesThread() = default;

// Null stands for the list; any other widget takes its place.
void DeskUpdatesThread::showView(QWidget* view) {
    if (view) m_stack->showState(view);
    else m_stack->showMain();
}

// Shows an error, a skeleton or the empty view when there are no rows to show; otherwise makes one
// row per update, each judged against the one before it. Both providers are watched, so a change
// of user as well as of updates leads back here.
void DeskUpdatesThread::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AuthUser user = m_watcher->watch(currentUserProvider);
    // Kept in a member because the menus and the edit calls need it between rebuilds.
    m_userId = user->id;
    const AsyncValue<QList<ProjectUpdate>> value = m_watcher->watch(projectUpdatesProvider(m_projectId));
    // An error view appears only when there is no value at all; a result that has both keeps the
    // thread on screen.
    if (!value.hasValue()) {
        if (value.hasError()) {
            auto* error = new TlErrorState(value.error(), true);
            connect(error, &TlErrorState::retry, this,
                    [this] { m_container.invalidate(*projectUpdatesProvider(m_projectId)); });
            showView(error);
        } else {
            showView(new TlSkeletonList(5));
        }
        // This return and the one for an empty thread leave m_rows, m_editing and m_scrolledOnce
        // as they are, so the next build with updates carries on from them.
        return;
    }
    const QList<ProjectUpdate>& updates = value.value();
    if (updates.isEmpty()) {
        showView(new TlEmptyState(l10n.deskNoUpdatesTitle(),
                                  {.message = l10n.deskNoUpdatesBody(), .icon = thread_icon::forum, .compact = true}));
        return;
    }
    // One moment serves all the rows, so their day labels agree with each other. The clock is read
    // and not watched, so passing time alone causes no rebuild.
    const QDateTime now = m_container.read(clockProvider)->now();
    const QLocale locale = tlLocale(this);
    QList<ThreadRow> rows;
    rows.reserve(updates.size());
    // Points into the provider's list, which value keeps alive for the whole loop; null marks the
    // first update.
    const ProjectUpdate* older = nullptr;
    for (const ProjectUpdate& update : updates) {
        ThreadRow row{update};
        // Has to come before threadIsCompact(), which takes the day line into account.
        row.dayLine = threadNeedsDayLine(older, update);
        row.compact = threadIsCompact(older, update, row.dayLine);
        // An update without a user id counts as someone else's.
        row.mine = update->userId && *update->userId == m_userId;
        // Without a creation time, the time and the day label stay empty and the row is still
        // shown.
        if (update->createdAt) {
            const QDateTime& at = *update->createdAt;
            if (row.dayLine) row.dayLabel = threadDayLabel(l10n, at, now, locale);
            row.time = formatSkeleton(at, "Hm", locale);
        }
        row.text = update.text();
        rows.push_back(std::move(row));
        older = &update;
    }
    // Kept so that starting or cancelling an edit can hand the same rows to the list again without
    // a new load.
    m_rows = std::move(rows);
    // Has to be asked before setRows(): new rows lengthen the list, and a reader who was at its
    // end would no longer count as being there. The first filled build always goes to the end;
    // later ones leave a reader further up in place.
    const bool atBottom = !m_scrolledOnce || m_list->isAtBottom();
    m_list->setRows(m_rows, m_userId, m_editing);
    showView(nullptr);
    if (atBottom) m_list->scrollToBottomLater();
    m_scrolledOnce = true;
    // The rows have just been replaced, so a message still being edited may need its field put
    // back.
    openEditor();
}

void DeskUpdatesThread::openEditor() {
    // An editor already open keeps what was typed into it.
    if (!m_editing || m_list->hasEditor()) return;
    // If the edited update is no longer among the rows, the loop ends without opening anything.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const ThreadRow& row = m_rows.at(i);
        if (row.update->id != *m_editing) continue;
        // A copy, because the editor's callback outlives this row: the next rebuild replaces
        // m_rows.
        const ProjectUpdate update = row.update;
        auto* editor = new EditField(row.text, [this, update](const QString& text) { saveEdit(update, text); },
                                     [this] { cancelEditing(); });
        // The index fits the list because setRows() was given these same rows. The focus comes
        // after, once the field is in its place.
        m_list->setEditor(int(i), editor);
        editor->focusText();
        return;
    }
}

// The way for writes that give nothing back. makeTask() calls runWrite() itself, since it needs
// the new task's id.
void DeskUpdatesThread::run(QCoro::Task<> action) {
    runWrite(this, std::move(action));
}

void DeskUpdatesThread::reply(const ProjectUpdate& update) {
    m_reply = update;
    m_composer->setReplyTarget(update);
}

// Adding a reaction and taking it back are the same call; the notifier's toggle decides which it
// is.
void DeskUpdatesThread::react(const ProjectUpdate& update, const QString& emoji) {
    run(m_container.notifier(projectUpdatesProvider(m_projectId)).toggleReaction(update, emoji));
}

void DeskUpdatesThread::togglePin(const ProjectUpdate& update) {
    run(m_container.notifier(projectUpdatesProvider(m_projectId)).togglePin(update));
}

void DeskUpdatesThread::startEditing(const ProjectUpdate& update) {
    m_editing = update->id;
    // The list learns which row is being edited before openEditor() puts the field there.
    m_list->setRows(m_rows, m_userId, m_editing);
    openEditor();
}

// Also the first step of saveEdit(), so it ends the editing without judging the text.
void DeskUpdatesThread::cancelEditing() {
    m_editing.reset();
    m_list->setRows(m_rows, m_userId, m_editing);
    // The field had the focus; handing it to the list keeps the keyboard in the thread.
    m_list->setFocus(Qt::OtherFocusReason);
}

void DeskUpdatesThread::saveEdit(const ProjectUpdate& update, const QString& text) {
    // The field closes before the write starts, so the row goes back to the text in m_rows until
    // the provider delivers the new one.
    cancelEditing();
    run(m_container.notifier(projectUpdatesProvider(m_projectId)).edit(update, text));
}

void DeskUpdatesThread::remove(const ProjectUpdate& update) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskDeleteUpdateTitle(),
                             {.message = l10n.deskDeleteUpdateBody(), .icon = TlIcons::deleteIcon, .destructive = true});
    // The answer comes later, so the update is captured by value; anything but a yes ends here
    // without a write.
    runFor(this, std::move(ask), [this, update](bool confirmed) {
        if (confirmed) run(m_container.notifier(projectUpdatesProvider(m_projectId)).remove(update));
    });
}

void DeskUpdatesThread::makeTask(const ProjectUpdate& update) {
    const QString name = threadTaskName(update.text());
    // A message may leave no text for a name; then a notice is shown and no task is made.
    if (name.isEmpty()) {
        TlMessenger::of(this).show(tlCatalogue(this).deskUpdateNoText());
        return;
    }
    const AuthUser user = m_container.read(currentUserProvider);
    const auto socket = m_container.read(taskSocketProvider);
    // The current user becomes the reporter, and the task goes into this thread's project. A user
    // without a team sends an empty team id.
    NewTask task{.name = name, .projectId = m_projectId, .reporterId = user->id, .teamId = user->teamId.value_or(QString())};
    // Runs only with the new task's id in hand; m_openTask may be empty, and then the notice is
    // all that happens.
    runWrite(this, socket->create(task), [this](const QString& taskId) {
        TlMessenger::of(this).show(tlCatalogue(this).deskUpdateTaskCreated());
        if (m_openTask) m_openTask(taskId);
    });
}

void DeskUpdatesThread::copy(const ProjectUpdate& update) {
    // The same text() that rebuild() puts into the row, so what is copied matches what is shown.
    QApplication::clipboard()->setText(update.text());
    TlMessenger::of(this).show(tlCatalogue(this).copied());
}

void DeskUpdatesThread::showHistory(const ProjectUpdate& update) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The view has a watcher of its own, so edits that arrive while the dialog is open still reach
    // it.
    auto* view = new HistoryView(m_container, update);
    auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::ghost);
    close->setCompact(true);
    auto* frame = new TaskDialogFrame(l10n.deskEditHistory(), view, {close}, 436);
    frame->setMaximumHeight(560);
    connect(close, &TlButton::clicked, frame, [frame] {
        // The route is looked up at the click, because the frame is built before the dialog is
        // shown.
        if (TlOverlayRoute* route = TlOverlayRoute::of(frame)) route->close(QVariant());
    });
    // The dialog is only for reading, so its result is dropped.
    runFor(this, showDeskDialog<bool>(this, frame), [](const std::optional<bool>&) {});
}

// Builds the menu afresh from the update at each call, so the pin wording and the optional groups
// follow the update as it was handed in. The entries capture the update by value, as they are used
// after this call has returned.
TlPopover* DeskUpdatesThread::openMenu(const ProjectUpdate& update, QWidget* anchor) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Worked out from the update itself, since the menu gets no row and so no ready-made mine
    // flag.
    const bool mine = update->userId && *update->userId == m_userId;
    auto* menu = new TlPopoverMenu(200);
    // Reply and the reactions are here too, so that the keyboard reaches them from the message.
    menu->addItem(thread_icon::reply, l10n.iccReply(), [this, update] { reply(update); });
    menu->addSubmenu(thread_icon::addReaction, l10n.deskReact(), [this, update]() -> QWidget* {
        auto* reactions = new TlPopoverMenu(160);
        for (const QString& emoji : kReactionSet)
            reactions->addItem(TlIcon{}, emoji, [this, update, emoji] { react(update, emoji); });
        return reactions;
    });
    menu->addDivider();
    // The presence of a pin time is the pinned state; both entries call the same toggle and differ
    // in icon and wording.
    if (update->pinnedAt) menu->addItem(thread_icon::pinOutline, l10n.deskUnpinMessage(), [this, update] { togglePin(update); });
    else menu->addItem(thread_icon::pin, l10n.deskPinMessage(), [this, update] { togglePin(update); });
    menu->addItem(thread_icon::addTask, l10n.deskConvertToTask(), [this, update] { makeTask(update); });
    menu->addItem(thread_icon::copy, l10n.copyText(), [this, update] { copy(update); });
    // What a click opens in the message: its links, its files and its edit history.
    const QStringList links = threadLinks(updateText(update->content, update->mentions), update->mentions);
    // Asks the same question as the loop over the files below. If the two differed, the divider
    // could stand there with nothing under it, or be missing.
    const bool withFiles = std::any_of(update->attachments.begin(), update->attachments.end(),
                                       [](const UpdateFile& file) { return threadWebUrl(file->url); });
    // Covers exactly the three groups that follow: links, files and the edit history.
    if (!links.isEmpty() || withFiles || update->edited) menu->addDivider();
    for (const QString& link : links) {
        menu->addItem(thread_icon::link, link, [link] { QDesktopServices::openUrl(QUrl(link)); });
    }
    for (const UpdateFile& file : update->attachments) {
        // Only files with a web address get an entry; the others are left out of the menu.
        if (!threadWebUrl(file->url)) continue;
        // Copies just the address, so the entry does not depend on the file record it came from.
        menu->addItem(thread_icon::attach, file->name, [url = file->url] { QDesktopServices::openUrl(QUrl(url)); });
    }
    if (update->edited) menu->addItem(thread_icon::history, l10n.deskEditHistory(), [this, update] { showHistory(update); });
    // Edit and delete are offered only on the user's own messages, behind a divider of their own.
    if (mine) {
        menu->addDivider();
        menu->addItem(TlIcons::edit, l10n.edit(), [this, update] { startEditing(update); });
        menu->addItem(TlIcons::deleteIcon, l10n.delete_(), [this, update] { remove(update); }, &TlColors::red);
    }
    return TlPopover::toggle(anchor, menu);
}

// The quick counterpart of the menu's submenu: the same emojis side by side, each sent through
// react().
TlPopover* DeskUpdatesThread::openReactions(const ProjectUpdate& update, QWidget* anchor) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(2);
    for (const QString& emoji : kReactionSet) {
        auto* button = new TlButton(emoji, TlButtonVariant::ghost);
        button->setCompact(true);
        button->setToolTip(emoji);
        button->setAccessibleName(emoji);
        QFont font = button->font();
        // Set larger than button text, as the emoji is the button's whole content.
        font.setPointSizeF(18);
        button->setFont(font);
        // The row stays open after a pick.
        connect(button, &TlButton::clicked, this, [this, update, emoji] { react(update, emoji); });
        line->addWidget(button);
    }
    return TlPopover::toggle(anchor, row);
}

}  // namespace tallowen

#include "moc_desk_updates_thread.cpp"
