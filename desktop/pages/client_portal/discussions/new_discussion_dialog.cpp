/*
 * A form that gathers a project, a subject, client users to notify, a first message and
 * attachments, and turns them into one request that starts a thread. The fields write their
 * choices into members through the setters; rebuild() reads the projects and the chosen project's
 * options through the watcher and brings the fields into line, and refresh() sets which buttons
 * can be used. submit() freezes the members into a DiscussionStart and hands the call to
 * runDialogWrite(). A choice can outlive the list it came from, so discussionStart() checks the
 * chosen contacts against those on offer at the moment of sending.
 */
#include "desktop/pages/client_portal/discussions/new_discussion_dialog.h"

#include <QKeyEvent>
#include <QTextEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
// Before the portal services: the rich field's document lines hash numbers with the global qHash overloads.
#include "features/portal/presentation/desk_rich_text.h"
#include "features/portal/application/draft_attachments.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/presentation/draft_attachment_bar.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Subject keys have the form "type:id". Nothing after the colon means the project as a whole, so
// this key yields no reference id in discussionStart().
const QString kGeneral = QStringLiteral("project:");

TlLabel* discussionNote(const QString& text, const TlTextStyle& style) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.4), &TlColors::text3);
    label->setWrapping(true);
    return label;
}

// Finds the type whose wire text equals the part of a key before the colon. Text that matches none
// falls back to the project type, so a malformed key still gives a valid request.
ThreadContextType typeOf(const QString& text) {
    for (ThreadContextType type : kThreadContextTypes)
        if (wireText(type) == text) return type;
    return ThreadContextType::project;
}

// The parameters are taken by value because the coroutine can outlive submit(), whose locals they
// come from. An exception thrown here ends up in the returned task, so an empty project id takes
// the same path as a failed request.
QCoro::Task<QString> startCall(std::shared_ptr<PortalDiscussionsApi> api, DiscussionStart start) {
    if (start.projectId.isEmpty()) throw RequestException();
    co_return co_await api->start(start.projectId, start.type, start.refId, start.message, start.fileIds, start.notifyIds);
}

}  // namespace

// Splits the subject key and keeps the contacts still on offer. With chosen [b, x, a] and offered
// [a, b], x is dropped, notifyIds is [b, a] in the order of choosing, and notifiedNames holds the
// names of a and b in the order of the offer.
DiscussionStart discussionStart(const QString& projectId, const QString& aboutKey, const QList<QString>& chosen,
                                const QList<PortalRef>& offered, const std::optional<QString>& html,
                                const QList<QString>& fileIds) {
    DiscussionStart out;
    out.projectId = projectId;
    // The split is at the first colon, so an id may itself contain one: "task:7:2" gives the type
    // text "task" and the reference "7:2". A key with no colon is read as a type alone.
    const qsizetype colon = aboutKey.indexOf(u':');
    out.type = typeOf(colon < 0 ? aboutKey : aboutKey.left(colon));
    const QString ref = colon < 0 ? QString() : aboutKey.mid(colon + 1);
    if (!ref.isEmpty()) out.refId = ref;
    // A missing message becomes empty text, which is the case when attachments are sent on their
    // own.
    out.message = html.value_or(QString());
    out.fileIds = fileIds;
    for (const QString& id : chosen)
        if (std::any_of(offered.begin(), offered.end(), [&](const PortalRef& c) { return c.id == id; })) out.notifyIds.append(id);
    for (const PortalRef& contact : offered)
        if (chosen.contains(contact.id)) out.notifiedNames.append(contact.name);
    return out;
}

// Creates the widgets once; later changes go through rebuild() and refresh(). With `projectId` the
// project is fixed for the dialog's life. `started` receives the id of the new thread.
DeskCpNewDiscussion::DeskCpNewDiscussion(Container& container, std::optional<QString> projectId,
                                         std::function<void(const QString&)> started, QWidget* parent)
    : QWidget(parent), m_container(container), m_fixedProject(projectId), m_started(std::move(started)),
      m_projectId(std::move(projectId)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Made before the attachment bar, which is given a plain pointer to it.
    m_files = useDraftAttachments(container, [this](const QString& problem) {
        TlMessenger::of(this).show(problem, {.kind = TlNoticeKind::error});
    });
    connect(m_files.get(), &DraftAttachments::changed, this, [this] { refresh(); });

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    // The fields are created without a parent; the layout makes them children of `content`, which
    // then deletes them.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(6);

    column->addWidget(cpFieldLabel(l10n.project() + QStringLiteral(" *")));
    m_projectField = new TlComboField(QString(), {}, QString());
    m_projectField->lineEdit()->setAccessibleName(l10n.project());
    // A fixed project gets a single disabled option with a general label, as just its id is known
    // here. The field's change signal is left unconnected in this case.
    if (m_fixedProject) {
        m_projectField->setOptions({{*m_fixedProject, l10n.cpdNewThisProject()}});
        m_projectField->setCurrent(*m_fixedProject);
        m_projectField->setEnabled(false);
    } else {
        m_projectField->setHint(l10n.cpaCreateProjectPlaceholder());
        connect(m_projectField, &TlComboField::changed, this, [this](const QString& value) {
            setProjectId(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
        });
    }
    column->addWidget(m_projectField);
    m_noProjects = discussionNote(l10n.cpdNewNoPortalProjects(), tlTextRoles().caption);
    m_noProjects->setVisible(false);
    column->addWidget(m_noProjects);

    column->addSpacing(8);
    column->addWidget(cpFieldLabel(l10n.cpdNewAbout()));
    m_aboutField = new TlComboField(QString(), {{kGeneral, l10n.cpdNewGeneral()}}, kGeneral);
    m_aboutField->lineEdit()->setAccessibleName(l10n.cpdNewAbout());
    connect(m_aboutField, &TlComboField::changed, this, [this](const QString& value) {
        // Changes are ignored while there is no project, and a cleared field counts as the general
        // subject.
        if (m_projectId) setAboutKey(value.isEmpty() ? kGeneral : value);
    });
    column->addWidget(m_aboutField);
    column->addWidget(discussionNote(l10n.cpdNewAboutHint(), tlTextRoles().caption));

    column->addSpacing(8);
    column->addWidget(cpFieldLabel(l10n.cpdNewNotify()));
    m_chipRow = new QWidget;
    auto* chipWrap = new TlWrapLayout(m_chipRow, 8, 8);
    chipWrap->setContentsMargins(0, 0, 0, 0);
    // One chip per client user, kept by id: a new list of users keeps the focus and the choice of those still in it.
    m_chipList = new TlKeyedList<PortalRef, TlChip>(
        chipWrap, [](const PortalRef& client) { return client.id; },
        [this](const PortalRef& client) {
            auto* chip = new TlChip(client.name);
            chip->setProperty("contact", client.id);
            // The id is copied for the click handler, since `client` is a reference valid for this
            // call alone. The handler looks up m_notify at the time of the click, so each click
            // flips the current state.
            const QString id = client.id;
            connect(chip, &TlChip::clicked, this, [this, id] { setNotified(id, !m_notify.contains(id)); });
            return chip;
        },
        [this](TlChip* chip, const PortalRef& client) {
            // The selection is taken from m_notify again, so a chip that is created or kept shows
            // the choice held there and not a state of its own.
            chip->setText(client.name);
            chip->setSelected(m_notify.contains(client.id));
        });
    m_chipRow->setVisible(false);
    column->addWidget(m_chipRow);
    m_notifyText = new TlLabel(l10n.cpdNewNotifyPlaceholder());
    m_notifyText->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
    column->addWidget(m_notifyText);
    column->addWidget(discussionNote(l10n.cpdNewNotifyHint(), tlTextRoles().caption));

    column->addSpacing(8);
    column->addWidget(cpFieldLabel(l10n.cpdNewFirstMessage() + QStringLiteral(" *")));
    m_message = new DeskRichField({.maxLength = kMostCharacters,
                                   .onChanged = [this](const std::optional<QString>& html, const QString& plain) {
                                       setMessage(html, plain);
                                   }});
    m_message->editor()->setAccessibleName(l10n.cpdNewFirstMessage());
    column->addWidget(m_message);
    column->addSpacing(2);
    m_bar = new DraftAttachmentBar(container, m_files.get());
    m_bar->setShowSharedNote(true);
    m_bar->setProjectId(m_projectId);
    column->addWidget(m_bar);
    column->addStretch(1);
    scroll->setWidget(content);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // Closing is refused during a write, and the route may be null when the widget is not
        // shown in an overlay.
        TlOverlayRoute* route = TlOverlayRoute::of(this);
        if (!m_busy && route) route->close();
    });
    m_start = new TlButton(l10n.cpdNewStart(), TlButtonVariant::primary);
    m_start->setCompact(true);
    connect(m_start, &TlButton::clicked, this, [this] { submit(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* dialog = new TlDialog(l10n.cpdNewTitle(), {.content = scroll, .actions = {m_cancel, m_start}, .width = 580});
    dialog->titleLabel()->setStyleRole(&TlTextTheme::title, &TlColors::text);
    outer->addWidget(dialog);
    setMaximumSize(580, 760);
    scroll->setMinimumHeight(480);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first run has to wait until here: rebuild() reads through m_watcher and touches the
    // fields, the chips and, through refresh(), the buttons.
    m_watcher->rebuild();
    refresh();
}

DeskCpNewDiscussion::~DeskCpNewDiscussion() {
    if (m_files) m_files->dispose();
}

// Null without a project or until its options have arrived. The pointer leads into m_options,
// which rebuild() resets, so it must not be kept across a rebuild.
const ThreadOptions* DeskCpNewDiscussion::options() const {
    return m_options ? &*m_options : nullptr;
}

// Runs when watched data changes and when a setter alters the project or the subject. It derives
// the offered lists anew and leaves the user's choices in m_projectId, m_about and m_notify as
// they are.
void DeskCpNewDiscussion::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_fixedProject) {
        const AsyncValue<PortalProjectPage> projects = m_watcher->watch(portalProjectsProvider(PortalProjectQuery::picker()));
        QList<TlComboOption> offered;
        if (const PortalProjectPage* page = projects.valueOrNull())
            for (const PortalProject& project : page->items)
                if (project.organizationId) offered.append({project.id, project.name});
        if (m_projectField->options() != offered) m_projectField->setOptions(offered);
        const bool shown = m_projectId && std::any_of(offered.begin(), offered.end(),
                                                      [this](const TlComboOption& o) { return o.value == *m_projectId; });
        // Signals stay blocked to the end of this branch. Otherwise an empty field, shown while
        // the project list is still loading, could pass for the user clearing the project, and
        // setProjectId() would discard the subject and the attachments.
        const QSignalBlocker block(m_projectField);
        m_projectField->setCurrent(shown ? *m_projectId : QString());
        // The note waits for a loaded page, so it does not flash during loading. A page of three
        // projects that all lack an organization does show it.
        m_noProjects->setVisible(projects.valueOrNull() && offered.isEmpty());
    }

    // Cleared first, so that the subjects and client users of the previous project are not offered
    // while those of the new one load.
    m_options.reset();
    if (m_projectId) {
        const AsyncValue<ThreadOptions> value = m_watcher->watch(portalThreadOptionsProvider(*m_projectId));
        if (const ThreadOptions* options = value.valueOrNull()) m_options = *options;
    }
    // The general subject is there even without options. The prefixes added below must equal the
    // wire texts of their types, or typeOf() would turn the subject into the project type.
    QList<TlComboOption> about{{kGeneral, l10n.cpdNewGeneral()}};
    if (m_options) {
        for (const PortalRef& task : m_options->contexts.tasks) about.append({QStringLiteral("task:") + task.id, l10n.cpdNewTaskItem(task.name)});
        for (const PortalRef& file : m_options->contexts.files) about.append({QStringLiteral("file:") + file.id, l10n.cpdNewFileItem(file.name)});
        for (const PortalRef& approval : m_options->contexts.approvals)
            about.append({QStringLiteral("approval:") + approval.id, l10n.cpdNewApproval(approval.name)});
    }
    if (m_aboutField->options() != about) m_aboutField->setOptions(about);
    const bool known = std::any_of(about.begin(), about.end(), [this](const TlComboOption& o) { return o.value == m_about; });
    {
        // Without the block, setting the field here could count as a choice and call
        // setAboutKey(), which starts another rebuild from within this one.
        const QSignalBlocker block(m_aboutField);
        m_aboutField->setCurrent(known ? m_about : kGeneral);
    }
    m_aboutField->setEnabled(m_projectId.has_value());

    const QList<PortalRef> clients = m_options ? m_options->clients : QList<PortalRef>();
    // Two cases share the text line: options not there yet give the placeholder, and loaded
    // options with an empty client list say that there are no client users.
    if (!m_options || clients.isEmpty()) {
        m_chipRow->setVisible(false);
        m_notifyText->setVisible(true);
        m_notifyText->setText(m_options ? l10n.cpdNewNoClientUsers() : l10n.cpdNewNotifyPlaceholder());
    } else {
        m_notifyText->setVisible(false);
        m_chipRow->setVisible(true);
        // m_chipClients and m_chips are filled together and must stay in the same order, because
        // setNotified() pairs them by index.
        m_chipClients = clients;
        m_chipList->setValues(clients);
        m_chips.clear();
        // The cast holds because the list's builder creates nothing but TlChip widgets.
        for (QWidget* chip : m_chipList->widgets()) m_chips.append(static_cast<TlChip*>(chip));
    }
    refresh();
}

// Empty while the chips take the line's place. isVisibleTo() asks about the line relative to this
// widget, so the answer is right even before the dialog is on screen.
QString DeskCpNewDiscussion::notifyText() const {
    return m_notifyText->isVisibleTo(this) ? m_notifyText->text() : QString();
}

// Does nothing for a fixed project or an unchanged id, so picking the same project again keeps the
// attachments. A real change drops the subject and the files, which belong to the old project.
// m_notify is kept: ids the new project does not offer are filtered out on sending.
void DeskCpNewDiscussion::setProjectId(const std::optional<QString>& projectId) {
    if (m_fixedProject || projectId == m_projectId) return;
    m_projectId = projectId;
    m_about = kGeneral;
    m_files->reset();
    m_bar->setProjectId(m_projectId);
    m_watcher->rebuild();
}

void DeskCpNewDiscussion::setAboutKey(const QString& key) {
    m_about = key.isEmpty() ? kGeneral : key;
    m_watcher->rebuild();
}

// Keeps m_notify free of duplicates, so setting the same state twice changes nothing. The chips
// are updated directly, with no need for a rebuild, and an id without a chip is accepted too.
void DeskCpNewDiscussion::setNotified(const QString& contactId, bool notified) {
    if (notified && !m_notify.contains(contactId)) m_notify.append(contactId);
    if (!notified) m_notify.removeAll(contactId);
    for (int i = 0; i < m_chips.size(); ++i) m_chips[i]->setSelected(m_notify.contains(m_chipClients[i].id));
}

// The length is measured on the plain text, so markup does not count, and in UTF-16 units, so an
// emoji outside the basic plane counts as two. A text of exactly kMostCharacters is still
// accepted.
void DeskCpNewDiscussion::setMessage(const std::optional<QString>& html, const QString& plain) {
    m_html = html;
    m_plain = plain;
    const bool tooLong = plain.size() > kMostCharacters;
    m_message->setErrorText(tooLong ? std::optional<QString>(tlCatalogue(this).cpdComposerTooLong(QString::number(kMostCharacters)))
                                    : std::nullopt);
    refresh();
}

// A project is required, uploads must have finished and the text must be within the limit. After
// that either text or a file will do: no text with one file can be sent, no text with no file
// cannot.
bool DeskCpNewDiscussion::canSend() const {
    if (!m_projectId || m_files->isUploading() || m_plain.size() > kMostCharacters) return false;
    return !m_plain.isEmpty() || !m_files->fileIds().isEmpty();
}

void DeskCpNewDiscussion::refresh() {
    // The button stays enabled during a write, next to its loading state; a second press has no
    // effect because submit() returns while m_busy is set.
    m_start->setEnabled(canSend() || m_busy);
    m_start->setLoading(m_busy);
    m_cancel->setEnabled(!m_busy);
    m_bar->setEnabledForInput(!m_busy);
}


void DeskCpNewDiscussion::submit() {
    if (m_busy || !canSend()) return;
    // A snapshot of the form, so later edits do not reach the request. Until the options have
    // loaded the offer is empty, and nobody is notified whatever m_notify holds.
    const DiscussionStart start = discussionStart(m_projectId.value_or(QString()), m_about, m_notify,
                                                  m_options ? m_options->clients : QList<PortalRef>(), m_html, m_files->fileIds());
    const QStringList names = start.notifiedNames;
    // The list is read again and the new thread chosen once it is started (`m_started`), also when the dialog was
    // closed meanwhile.
    runDialogWrite(this, startCall(m_container.read(portalDiscussionsApiProvider), start),
                   TlDialogWrite<QString>{.busy =
                                              [this](bool busy) {
                                                  // Set before refresh(), which reads it to lock or
                                                  // release the controls.
                                                  m_busy = busy;
                                                  refresh();
                                              },
                                          .landed = [started = m_started](const QString& id) {
                                              // Works on a copy of the callback and not on `this`,
                                              // so it does not depend on the dialog still
                                              // existing. An empty callback is allowed.
                                              if (started) started(id);
                                          },
                                          .notice = [names](const AppLocalizations& l10n, const QString&) {
                                              // The names are those that passed the check against
                                              // the offer, so the notice does not mention a
                                              // contact who was dropped.
                                              return names.isEmpty() ? l10n.cpdNewStarted()
                                                                     : l10n.cpdNewStartedNotified(names.join(QStringLiteral(", ")));
                                          },
                                          .failureNotice = [](const AppLocalizations& l10n, const AppException&) {
                                              return l10n.cpdNewFailed();
                                          }});
}

}  // namespace tallowen

#include "moc_new_discussion_dialog.cpp"
