/*
 * Shows a form for turning a change request into a task and sends the choice through the API's
 * convert() call. The constructor builds both alternative parts at once, and setMode() shows one
 * and hides the other. Field handlers write the choices into members; rebuild() runs on watched
 * state and carries staff, tasks and those members back into the combo fields. refresh() derives
 * the state of the two buttons from canSubmit() and m_busy, so it has to follow a change to
 * either. submit() reads the members and hands the write to runDialogWrite(), whose callbacks
 * report back the busy state and the result.
 */
#include "desktop/pages/client_portal/requests/convert_dialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/portal/application/portal_requests.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Makes a wrapping paragraph with a line height of 1.4, used for the intros and hints that can run
// over several lines.
TlLabel* bodyText(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.4), color);
    label->setWrapping(true);
    return label;
}

}  // namespace

// The order matters: the fields come first, then the watcher whose rebuild() fills them, and
// setMode() last, because it touches both parts and, through refresh(), both buttons.
DeskCpConvertDialog::DeskCpConvertDialog(Container& container, PortalChangeRequest request, std::function<void()> done,
                                         QWidget* parent)
    : QWidget(parent), m_container(container), m_request(std::move(request)), m_done(std::move(done)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // An assignee with an empty id counts as none, since the empty string is the value of the
    // "unassigned" option in the menu.
    if (m_request.assignee && !m_request.assignee->id.isEmpty()) m_assignee = m_request.assignee->id;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the focus chain, so Tab moves between the fields inside
    // it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(cpFieldLabel(l10n.cprConvertHow()));
    // The segments carry the mode as an int inside a QVariant, and the handlers cast it back to
    // Mode. The label callback looks up the catalogue when it runs instead of holding on to the
    // constructor's reference.
    m_modeSwitch = new DeskSegmented({QVariant(int(Mode::create)), QVariant(int(Mode::link))}, QVariant(int(m_mode)),
                                     [this](const QVariant& value) {
                                         const AppLocalizations& t = tlCatalogue(this);
                                         return Mode(value.toInt()) == Mode::create ? t.cprConvertModeCreate()
                                                                                    : t.cprConvertModeLink();
                                     });
    connect(m_modeSwitch, &DeskSegmented::changed, this, [this](const QVariant& value) { setMode(Mode(value.toInt())); });
    column->addWidget(m_modeSwitch, 0, Qt::AlignLeft);
    column->addSpacing(6);

    m_createPart = new QWidget;
    auto* create = new QVBoxLayout(m_createPart);
    create->setContentsMargins(0, 0, 0, 0);
    create->setSpacing(8);
    // The two intros take their arguments in different orders: project then request number here,
    // request number then project in the link part. All are strings, so a swap would still
    // compile.
    create->addWidget(bodyText(l10n.cprConvertCreateIntro(m_request.projectName, m_request.crNo), tlTextRoles().body, &TlColors::text));
    create->addSpacing(4);
    create->addWidget(cpFieldLabel(l10n.cprConvertTaskTitle() + QStringLiteral(" *")));
    m_title = new TlTextField(QString());
    // QLineEdit cuts its text at this limit, which holds for the title filled in below as well as
    // for typed text.
    m_title->lineEdit()->setMaxLength(200);
    m_title->lineEdit()->setAccessibleName(l10n.cprConvertTaskTitle());
    // The suggested title joins number and title: "CR-12" and "Add export" give "CR-12: Add
    // export". It makes the create mode ready to submit without typing.
    m_title->setText(m_request.crNo + QStringLiteral(": ") + m_request.title);
    connect(m_title, &TlTextField::edited, this, [this] { refresh(); });
    connect(m_title, &TlTextField::submitted, this, [this] { submit(); });
    create->addWidget(m_title);
    create->addWidget(cpFieldLabel(l10n.deskCprColAssignee()));
    // Starts without options; rebuild() supplies them, at first from the call at the end of this
    // constructor.
    m_assigneeField = new TlComboField(QString(), {}, QString());
    m_assigneeField->lineEdit()->setAccessibleName(l10n.deskCprColAssignee());
    connect(m_assigneeField, &TlComboField::changed, this, [this](const QString& value) {
        // Choosing "unassigned" arrives as an empty string and is stored as no value, so convert()
        // is not given an empty id.
        m_assignee = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    });
    create->addWidget(m_assigneeField);
    create->addWidget(cpFieldLabel(l10n.cprConvertVisibility()));
    // The segment values are the bool itself, false for internal and true for visible to the
    // client. The initial false matches the default of m_clientVisible.
    m_visibility = new DeskSegmented({QVariant(false), QVariant(true)}, QVariant(false), [this](const QVariant& value) {
        const AppLocalizations& t = tlCatalogue(this);
        return value.toBool() ? t.cpvVisibilityClient() : t.deskCpmTagInternal();
    });
    connect(m_visibility, &DeskSegmented::changed, this, [this](const QVariant& value) { setClientVisible(value.toBool()); });
    create->addWidget(m_visibility, 0, Qt::AlignLeft);
    create->addWidget(bodyText(l10n.cprConvertVisibilityHint(), tlTextRoles().caption, &TlColors::text3));
    column->addWidget(m_createPart);

    m_linkPart = new QWidget;
    auto* link = new QVBoxLayout(m_linkPart);
    link->setContentsMargins(0, 0, 0, 0);
    link->setSpacing(8);
    link->addWidget(bodyText(l10n.cprConvertLinkIntro(m_request.crNo, m_request.projectName), tlTextRoles().body, &TlColors::text));
    link->addSpacing(4);
    link->addWidget(cpFieldLabel(l10n.cprConvertExistingTask()));
    m_taskField = new TlComboField(QString(), {}, QString());
    m_taskField->lineEdit()->setAccessibleName(l10n.cprConvertExistingTask());
    m_taskField->setHint(l10n.cprConvertChooseTask());
    connect(m_taskField, &TlComboField::changed, this, [this](const QString& value) {
        // An empty value becomes no task, which makes canSubmit() false in link mode.
        setLinkedTask(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    });
    link->addWidget(m_taskField);
    m_linkNote = bodyText(l10n.cprConvertLinkableHint(), tlTextRoles().caption, &TlColors::text3);
    link->addWidget(m_linkNote);
    column->addWidget(m_linkPart);
    column->addStretch(1);
    scroll->setWidget(content);
    // Has to come after setWidget(), because QScrollArea turns the background fill of its widget
    // on when it takes it over.
    content->setAutoFillBackground(false);
    scroll->setMinimumHeight(360);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // The route is looked up at the click, as the dialog is not yet placed in an overlay while
        // it is being constructed. Without a route, or during a write, the click does nothing.
        TlOverlayRoute* route = TlOverlayRoute::of(this);
        if (!m_busy && route) route->close();
    });
    m_submit = new TlButton(l10n.cprConvertCreate(), TlButtonVariant::primary);
    m_submit->setCompact(true);
    connect(m_submit, &TlButton::clicked, this, [this] { submit(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new TlDialog(l10n.cprConvertTitle(), {.content = scroll, .actions = {m_cancel, m_submit}, .width = 560}));

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Called once the pointer is stored, since rebuild() itself uses m_watcher to watch its
    // providers.
    m_watcher->rebuild();
    setMode(m_mode);
}

// Runs again when watched state changes, so it must keep what the user has chosen: it replaces the
// options and then selects m_assignee and m_task anew.
void DeskCpConvertDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<PortalRef>> staff = m_watcher->watch(portalStaffProvider);
    // The first option has an empty value, the same one that m_assignee.value_or() yields below,
    // so no assignee shows as "unassigned".
    QList<TlComboOption> people{{QString(), l10n.cprConvertUnassigned()}};
    if (const QList<PortalRef>* list = staff.valueOrNull())
        for (const PortalRef& member : *list) people.append({member.id, member.name});
    // The request's own assignee is offered by name when the staff list lacks it (or has not come), so
    // the menu shows who is sent.
    const bool listed = std::any_of(people.begin(), people.end(),
                                    [this](const TlComboOption& o) { return m_assignee && o.value == *m_assignee; });
    // Example: while the staff list is loading, people holds just "unassigned". With a request
    // assigned to id "u7", that person is appended from the request, and setCurrent("u7") finds an
    // entry.
    if (m_assignee && !listed && m_request.assignee && m_request.assignee->id == *m_assignee)
        people.append({m_request.assignee->id, m_request.assignee->name});
    // Options are replaced only when they differ, which leaves the field alone on rebuilds caused
    // by other state.
    if (m_assigneeField->options() != people) m_assigneeField->setOptions(people);
    {
        // Blocks the field's signals so that selecting a value from code does not come back
        // through the changed handler as a user's choice.
        const QSignalBlocker block(m_assigneeField);
        m_assigneeField->setCurrent(m_assignee.value_or(QString()));
    }

    // The provider is keyed by project, so the menu offers tasks of the request's own project.
    const AsyncValue<QList<LinkableTask>> tasks = m_watcher->watch(portalLinkableTasksProvider(m_request.projectId));
    QList<TlComboOption> options;
    if (const QList<LinkableTask>* list = tasks.valueOrNull())
        for (const LinkableTask& task : *list) options.append({task.id, task.key + QStringLiteral(" · ") + task.title});
    if (m_taskField->options() != options) m_taskField->setOptions(options);
    {
        const QSignalBlocker block(m_taskField);
        m_taskField->setCurrent(m_task.value_or(QString()));
    }
    // True only for a list that has arrived and is empty. While there is no value yet, the note
    // keeps the ordinary hint and does not claim that there is nothing to link.
    const bool none = tasks.valueOrNull() && tasks.valueOrNull()->isEmpty();
    m_linkNote->setText(none ? l10n.cprConvertNoLinkable() : l10n.cprConvertLinkableHint());
}

// Both the mode switch and the constructor come through here. What was entered in the hidden part
// is kept, so switching back and forth loses nothing.
void DeskCpConvertDialog::setMode(Mode mode) {
    m_mode = mode;
    m_modeSwitch->setSelected(QVariant(int(mode)));
    m_createPart->setVisible(mode == Mode::create);
    m_linkPart->setVisible(mode == Mode::link);
    const AppLocalizations& l10n = tlCatalogue(this);
    m_submit->setText(mode == Mode::create ? l10n.cprConvertCreate() : l10n.cprConvertLink());
    // Needed because canSubmit() tests something else in each mode: a filled title may allow
    // create while link still lacks a task.
    refresh();
}

void DeskCpConvertDialog::setClientVisible(bool visible) {
    m_clientVisible = visible;
    m_visibility->setSelected(QVariant(visible));
}

void DeskCpConvertDialog::setLinkedTask(const std::optional<QString>& taskId) {
    m_task = taskId;
    refresh();
}

bool DeskCpConvertDialog::canSubmit() const {
    // Spaces alone do not count: "   " trims to an empty string and leaves the button disabled.
    if (m_mode == Mode::create) return !m_title->text().trimmed().isEmpty();
    return m_task.has_value();
}

void DeskCpConvertDialog::refresh() {
    // During a write the submit button stays enabled and shows its loading state; submit() itself
    // turns away further clicks through m_busy.
    m_submit->setEnabled(canSubmit() || m_busy);
    m_submit->setLoading(m_busy);
    m_cancel->setEnabled(!m_busy);
}

void DeskCpConvertDialog::keyPressEvent(QKeyEvent* event) {
    // Receives the Enter presses that the focused child did not consume. The event is accepted
    // even when submit() declines, so it does not travel on to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskCpConvertDialog::submit() {
    // The check is repeated here because Enter and the title field call submit() without going
    // through the button and its enabled state.
    if (m_busy || !canSubmit()) return;
    const auto api = m_container.read(portalChangeRequestsApiProvider);
    const bool create = m_mode == Mode::create;
    // Exactly one of task and title is set: create sends the trimmed title and no task, link sends
    // the task id and no title. A task chosen before switching to create is therefore not sent.
    const std::optional<QString> task = create ? std::nullopt : m_task;
    const std::optional<QString> title = create ? std::optional<QString>(m_title->text().trimmed()) : std::nullopt;
    // Copied so that the notice callback needs nothing from the dialog, which may be gone when the
    // write ends.
    const QString crNo = m_request.crNo;
    // The request is read again once it is converted (`done`), also when the dialog was closed meanwhile.
    runDialogWrite(this, api->convert(m_request.id, m_assignee, m_clientVisible, task, title),
                   TlDialogWrite<QString>{.busy =
                                              [this](bool busy) {
                                                  // Set before refresh(), which reads it for all three
                                                  // button settings.
                                                  m_busy = busy;
                                                  refresh();
                                              },
                                          .landed = [done = m_done](const QString&) {
                                              // The callback holds its own copy of m_done rather
                                              // than the dialog, and an empty function is allowed.
                                              if (done) done();
                                          },
                                          .notice = [create, crNo](const AppLocalizations& l10n, const QString& key) {
                                              // The argument order differs between the two texts:
                                              // task key first for a created task, request number
                                              // first for a linked one.
                                              return create ? l10n.cprConvertCreated(key, crNo) : l10n.cprConvertLinked(crNo, key);
                                          },
                                          .failureNotice = [](const AppLocalizations& l10n, const AppException&) {
                                              return l10n.cprConvertFailed();
                                          }});
}

}  // namespace tallowen

#include "moc_convert_dialog.cpp"
