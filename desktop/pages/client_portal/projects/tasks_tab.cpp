/*
 * Shows one project's tasks in a table that is filtered, searched and paged, and a dialog that
 * edits what the client sees of one task. Filter, search and paging setters change the tab's own
 * state and then ask its watcher to rebuild; the rebuild turns that state into a query, watches
 * the provider under it and shows a skeleton, an error or the table. Writes go the other way: a
 * row's switch or the dialog patches the task through the workspace API, then invalidates the
 * whole task family, so the rows come from a fresh reply and are not edited in place. The tab
 * allows one switch write at a time, and the dialog guards its own save with a separate flag.
 */
#include "desktop/pages/client_portal/projects/tasks_tab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/number_texts.h"
#include "core/widgets/desk_list_paging.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// The name a notice gives a task: its client-facing title, else its own.
QString shownName(const PortalTask& task) {
    // With a title of "Fix login" and a client title of "Sign-in repair" this gives "Sign-in
    // repair"; with an empty client title it gives "Fix login". The table also uses it for the
    // client column and the switch's accessible name.
    return task.clientTitle.isEmpty() ? task.title : task.clientTitle;
}

// The assignee: a small avatar and the name, or a dash.
class AssigneeCell : public QWidget {
public:
    // The cell starts without content, and set() must follow, both for a new cell and for one the
    // table hands back.
    AssigneeCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_avatar = new TlAvatar(QString(), 24);
        row->addWidget(m_avatar);
        m_name = new TlLabel;
        // The ignored width hint stops a long name from demanding room; the label takes what the
        // stretch factor leaves beside the avatar.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_name->setStyleRole(&TlTextTheme::body, &TlColors::text);
        row->addWidget(m_name, 1);
    }
    // Writes the whole state on each call, because a reused cell still holds the previous row's
    // assignee. A missing name and an empty one are treated alike: the avatar is hidden, keeping
    // its old name unseen, and the dash is shown.
    void set(const std::optional<QString>& name) {
        const bool someone = name && !name->isEmpty();
        m_avatar->setVisible(someone);
        if (someone) m_avatar->setName(*name);
        m_name->setText(someone ? *name : kCpDash);
    }

private:
    TlAvatar* m_avatar;
    TlLabel* m_name;
};

}  // namespace

// Any status other than the two tested, an empty one included, reads as not started, so a new wire
// value needs its own branch here to be told apart.
QString deskCpTaskClientStatus(const AppLocalizations& l10n, const QString& status) {
    if (status == u"in_progress") return l10n.deskRoInProgress();
    if (status == u"done") return l10n.deskCptkDone();
    return l10n.deskCptkNotStarted();
}

// Differs from the client wording only in the fallback, which is the internal "to do" label.
QString deskCpTaskStatus(const AppLocalizations& l10n, const QString& status) {
    if (status == u"in_progress") return l10n.deskRoInProgress();
    if (status == u"done") return l10n.deskCptkDone();
    return l10n.deskRoColTodo();
}

// Zero is a figure and not a gap: 0 gives "0.0 h", while a missing, infinite or NaN value gives
// the dash. In an English locale 1234.5 gives "1,234.5 h". The marks follow the locale, but the "
// h" suffix is fixed.
QString deskCpTaskHours(const std::optional<double>& hours, const QString& localeName) {
    if (!hours || !std::isfinite(*hours)) return kCpDash;
    // Hundredths at most; a whole or tenth figure keeps one digit after the mark.
    return patternNumber(*hours, QStringLiteral("#,##0.0#"), QLocale(localeName)) + QStringLiteral(" h");
}

DeskCpProjectTasks::DeskCpProjectTasks(Container& container, const PortalProject& project, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(project.id) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    // The order of these values is fixed by rebuild(), which labels the segments by position: all,
    // client, internal. The labels are set there too, since they carry counts.
    m_filter = new DeskSegmented({QVariant(QString()), QVariant(QStringLiteral("client")), QVariant(QStringLiteral("internal"))},
                                 QVariant(QString()), {});
    connect(m_filter, &DeskSegmented::changed, this, [this](const QVariant& value) {
        const QString chosen = value.toString();
        // The "all" segment carries an empty string, which becomes no filter at all in the query.
        setVisibility(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
    });
    toolbar->addWidget(m_filter);
    toolbar->addStretch(1);
    m_searchField = new DeskSearchField(l10n.deskCptkSearch(), QString(), 280);
    connect(m_searchField, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    toolbar->addWidget(m_searchField);
    column->addLayout(toolbar);

    auto* intro = new TlLabel(l10n.deskCptkIntro());
    intro->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    intro->setWrapping(true);
    column->addWidget(intro);

    // The order in which pages are added is a contract: 0 is the skeleton, 1 the error, 2 the
    // table card. form() and rebuild() use these numbers directly, so a page inserted in between
    // would break both.
    m_area = new QStackedWidget;
    m_area->addWidget(new TlSkeletonList(6));
    m_errorHolder = new QWidget;
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_table = new TlDataTable<PortalTask>;
    m_table->setRowHeight(56);
    m_table->setRowKey([](const PortalTask& t) { return t.id; });
    m_table->onOpen([this](const PortalTask& t) { openTask(t); });
    // A reply without tasks is still content: the table page is shown with this view in it, and
    // form() says "content".
    m_table->setEmptyView(new TlEmptyState(l10n.deskCptkEmpty(), {.icon = TlIcons::checklist, .compact = true}));
    m_pager = deskListPager(m_page, m_size, [this](int page) { setPage(page); },
                            [this](int size) { setPageSize(size); });
    m_area->addWidget(new DeskCpCard(m_table, m_pager));
    column->addWidget(m_area, 1);

    // Created after the widgets, because rebuild() writes to the filter, table, pager and stack
    // without null checks.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Bound after the watcher exists, since the callback uses it. Clearing the column marker makes
    // updateColumns() build the headers and cells again, even when the locale name is unchanged.
    tlBindTexts(this, [this, intro](const AppLocalizations& texts) {
        intro->setText(texts.deskCptkIntro());
        m_searchField->setHint(texts.deskCptkSearch());
        m_columnsFor.clear();
        m_watcher->rebuild();
    });
}

// A record with the same id changes nothing here, so the page is kept. For another project the
// page returns to 1 and the counts to their defaults, so that the segments don't show the former
// project's numbers while the new reply loads.
void DeskCpProjectTasks::setProject(const PortalProject& project) {
    if (project.id == m_projectId) return;
    m_projectId = project.id;
    m_page = 1;
    m_counts = {};
    m_watcher->rebuild();
}

// Builds the key under which rebuild() watches the provider, so each field that changes the reply
// belongs in it. The search is trimmed here and not in m_search: " logo" and "logo" give the same
// query while the typed text stays as it was.
PortalTaskQuery DeskCpProjectTasks::query() const {
    const QString search = m_search.trimmed();
    return PortalTaskQuery{.limit = m_size, .page = m_page, .projectId = m_projectId, .search = search, .visibility = m_visibility};
}

QString DeskCpProjectTasks::form() const {
    switch (m_area->currentIndex()) {
    case 0: return QStringLiteral("loading");
    case 1: return QStringLiteral("error");
    default: return QStringLiteral("content");
    }
}

// Also callable from code, hence the filter is moved to match; no value selects the "all" segment.
void DeskCpProjectTasks::setVisibility(const std::optional<QString>& visibility) {
    m_visibility = visibility;
    m_page = 1;
    m_filter->setSelected(QVariant(visibility.value_or(QString())));
    m_watcher->rebuild();
}

void DeskCpProjectTasks::setSearch(const QString& text) {
    m_search = text;
    m_page = 1;
    m_watcher->rebuild();
}

// Takes the page as given, without a range check against the total.
void DeskCpProjectTasks::setPage(int page) {
    m_page = page;
    m_watcher->rebuild();
}

// Going back to page 1 is needed because a page number means other rows at another size: page 3
// starts at row 41 with 20 per page, but at row 101 with 50.
void DeskCpProjectTasks::setPageSize(int size) {
    m_size = size;
    m_page = 1;
    m_watcher->rebuild();
}

// An unchanged flag returns early, which spares a rebind. The busy task is cleared before the
// rebind, so that no row is still drawn as the one being written.
void DeskCpProjectTasks::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    if (!busy) m_busyTask.clear();
    // The switches read the flag as their rows are bound again; the rows and the focus stay.
    m_table->rebindRows();
}

// A second call while a write runs is dropped, not queued. The new value is not put into the row
// here; it arrives with the reply that follows the invalidation.
void DeskCpProjectTasks::setTaskVisible(const PortalTask& task, bool visible) {
    if (m_busy) return;
    // Set before the write starts, because the rebind in setBusy(true) compares each row with this
    // id to find the switch to show as busy.
    m_busyTask = task.id;
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    // The follow-up below captures the container and not the tab, so it touches no widget. The
    // name is copied for the same reason of lifetime: `task` is a reference and the notice comes
    // later.
    Container* store = &m_container;
    const QString name = shownName(task);
    // The family is invalidated as a whole, not just the current query, because a changed
    // visibility alters the counts and can move the task between the filtered lists.
    runBusyWrite(
        this,
        followedBy(api->patchTask(task.id, JsonMap{{QStringLiteral("visibility"),
                                                    visible ? QStringLiteral("client") : QStringLiteral("internal")}}),
                   [store] { store->invalidateFamily(&portalProjectTasksProvider); }),
        [this](bool busy) { setBusy(busy); },
        [this, visible, name] {
            // The catalogue is read when the write has landed, so the notice is in the language in
            // use then.
            const AppLocalizations& l10n = tlCatalogue(this);
            TlMessenger::of(this).success(visible ? l10n.deskCptkShared(name) : l10n.deskCptkUnshared(name));
        });
}

// The dialog's result is ignored, as the list is refreshed through the callback passed to the
// dialog. That callback holds only the container, since a save may finish after the dialog was
// closed.
void DeskCpProjectTasks::openTask(const PortalTask& task) {
    Container* store = &m_container;
    auto* dialog = new DeskCpTaskDialog(m_container, task, m_projectId,
                                        [store] { store->invalidateFamily(&portalProjectTasksProvider); });
    runFor(this, showDeskDialog<bool>(this, dialog), [](const std::optional<bool>&) {});
}

// Runs at each rebuild but does its work only when the locale differs from the one the columns
// were built for. The marker starts empty, so the first call builds them.
void DeskCpProjectTasks::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_columnsFor == l10n.localeName()) return;
    m_columnsFor = l10n.localeName();
    // The cell builders outlive this call, so they share ownership of the catalogue; the plain
    // reference above serves only for the labels made here.
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    QList<TlColumn<PortalTask>> columns;
    const auto add = [&columns](const char* key, const QString& label, double width,
                                std::function<QWidget*(const PortalTask&, QWidget*)> cell) {
        columns.append({.key = QString::fromLatin1(key), .label = label, .cell = std::move(cell), .width = width,
                        .resizable = true});
    };
    add("task", l10n.deskColTask(), 320, [](const PortalTask& t, QWidget* reuse) -> QWidget* {
        return deskCpTwoLineCell(reuse, t.title, t.key, &TlColors::text3);
    });
    add("status", l10n.deskColStatus(), 130, [texts](const PortalTask& t, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, deskCpTaskStatus(*texts, t.status), tlTextRoles().body, &TlColors::text);
    });
    add("due", l10n.deskFiColDue(), 130, [texts](const PortalTask& t, QWidget* reuse) -> QWidget* {
        // The due date is converted to local time before the day is taken: 23:00 UTC on 4 March
        // reads as 5 March for a user two hours ahead of UTC.
        const QString due = t.dueDate ? formatSkeleton(t.dueDate->toLocalTime(), "yMMMd", QLocale(texts->localeName())) : kCpDash;
        return deskTextCell(reuse, due, tlTextRoles().body, &TlColors::text);
    });
    add("assignee", l10n.deskCptkColAssignee(), 160, [](const PortalTask& t, QWidget* reuse) -> QWidget* {
        // The cast gives null both when there is no widget to reuse and when it is of another
        // type, and a new cell is made in either case. AssigneeCell has no Q_OBJECT, so
        // qobject_cast is not an option here.
        auto* cell = dynamic_cast<AssigneeCell*>(reuse);
        if (!cell) cell = new AssigneeCell;
        cell->set(t.assignee);
        return cell;
    });
    add("sees", l10n.deskCptkColSees(), 260, [texts](const PortalTask& t, QWidget* reuse) -> QWidget* {
        // A hidden task passes an empty title, which leaves just the muted "hidden" line. A shared
        // one shows the name and status in the client's wording.
        if (!t.clientVisible) return deskCpTwoLineCell(reuse, QString(), texts->deskCptkHidden(), &TlColors::text3);
        return deskCpTwoLineCell(reuse, shownName(t), deskCpTaskClientStatus(*texts, t.status), &TlColors::text3, 500);
    });
    // The builders and switch callbacks are kept by the table, so they hold a guarded pointer that
    // turns null once the tab is destroyed. The cell then counts as busy and its switch is
    // disabled.
    const QPointer<DeskCpProjectTasks> self(this);
    add("visible", l10n.deskCpmColVisible(), 130, [self, texts](const PortalTask& t, QWidget* reuse) -> QWidget* {
        const bool busy = !self || self->isBusy();
        // The switch whose write runs keeps the focus and shows it is busy; the others wait.
        const bool mine = self && busy && self->m_busyTask == t.id;
        // The accessible name joins the column's label and the task's name, so that the switches
        // of different rows can be told apart without seeing the table.
        return deskCpSwitchCell(reuse, t.clientVisible, !busy, texts->deskCpmColVisible() + u' ' + shownName(t),
                                [self, t](bool on) {
                                    if (self) self->setTaskVisible(t, on);
                                },
                                mine);
    });
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskColTask());
}

// Brings every part of the view in line with the current state, so setters only change fields and
// call the watcher. `page` points into the local `tasks` and must not be kept beyond this call.
void DeskCpProjectTasks::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    updateColumns();
    const PortalTaskQuery key = query();
    const AsyncValue<PortalTaskPage> tasks = m_watcher->watch(portalProjectTasksProvider(key));
    const PortalTaskPage* page = tasks.valueOrNull();
    // The counts change only when a reply is there. While another filter or page loads, the
    // segments keep the last known numbers instead of dropping to zero.
    if (page) m_counts = *page;
    const QList<QAbstractButton*> segments = m_filter->segments();
    segments.at(0)->setText(l10n.deskCptkAll(m_counts.all));
    segments.at(1)->setText(l10n.deskCptkClient(m_counts.client));
    segments.at(2)->setText(l10n.deskCptkInternal(m_counts.internal));
    m_filter->setSelected(QVariant(m_visibility.value_or(QString())));
    // Data wins over an error: the error page is shown only when there is no value to display, and
    // neither a value nor an error means loading.
    if (!page) {
        if (tasks.hasError()) {
            Container* store = &m_container;
            // The retry invalidates the family through the container, without capturing the tab.
            deskCpShowError(m_errorHolder, tasks.error(), [store] { store->invalidateFamily(&portalProjectTasksProvider); });
            m_area->setCurrentIndex(1);
        } else {
            m_area->setCurrentIndex(0);
        }
        return;
    }
    m_table->setRows(page->items);
    m_pager->setValues(m_page, m_size, page->total);
    m_area->setCurrentIndex(2);
}

// ---- The sharing dialog ---------------------------------------------------------------------------------

DeskCpTaskDialog::DeskCpTaskDialog(Container& container, PortalTask task, QString projectId, std::function<void()> onSaved,
                                   QWidget* parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)), m_projectId(std::move(projectId)),
      m_onSaved(std::move(onSaved)), m_visible(m_task.clientVisible), m_html(m_task.clientDescription),
      m_files(m_task.attachedFileIds) {
    // The editable copies were initialised from m_task, not from the moved-from parameter, which
    // relies on m_task being declared before them in the class. Edits go to those copies and the
    // fields; m_task stays as opened.
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* key = new TlLabel(l10n.deskCptkDialogTitle(m_task.key));
    key->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    column->addWidget(key);

    m_visibility = new TlSwitchRow(l10n.deskCptkVisibility(), QString());
    m_visibility->setValue(m_visible);
    connect(m_visibility, &TlSwitchRow::changed, this, [this](bool on) { setClientVisible(on); });
    column->addWidget(m_visibility);

    m_title = new TlTextField(QString());
    // QLineEdit applies this limit to text set from code as well as to typing.
    m_title->lineEdit()->setMaxLength(255);
    m_title->lineEdit()->setAccessibleName(l10n.deskCptkClientTitle());
    m_title->setText(m_task.clientTitle);
    auto* titleBox = new QWidget;
    auto* titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(4);
    titleColumn->addWidget(m_title);
    auto* titleHint = new TlLabel(l10n.deskCptkClientTitleHint());
    titleHint->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    titleHint->setWrapping(true);
    titleColumn->addWidget(titleHint);
    column->addWidget(new DeskCpFormRow(l10n.deskCptkClientTitle(), titleBox));

    m_description = new DeskCpNotesEditor(m_html, false);  // the dialog opens on its first field, the switch
    connect(m_description, &DeskCpNotesEditor::changed, this, [this](const QString& html) { m_html = html; });
    column->addWidget(new DeskCpFormRow(l10n.deskCptkClientDesc(), m_description));

    auto* filesBox = new QWidget;
    auto* filesColumn = new QVBoxLayout(filesBox);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->setSpacing(6);
    m_fileList = new DeskCpLinkList(l10n.deskCptkNoFiles(), 150);
    connect(m_fileList, &DeskCpLinkList::toggled, this, [this](const QString& id) { toggleFile(id); });
    filesColumn->addWidget(m_fileList);
    auto* filesHint = new TlLabel(l10n.deskCptkAttachedHint());
    filesHint->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    filesHint->setWrapping(true);
    filesColumn->addWidget(filesHint);
    column->addWidget(new DeskCpFormRow(l10n.deskCptkAttached(), filesBox));

    m_internalPill = new TlPill(l10n.deskCptkInternalNotice(), TlTone::gray);
    column->addWidget(m_internalPill, 0, Qt::AlignLeft);

    auto* never = new TlLabel(l10n.deskCptkNever());
    never->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    column->addWidget(never);
    const QString locale = l10n.localeName();
    // The hours and the comment count are the task's real values; cost, dependencies and assignee
    // notes show just the "hidden" text, with no figure behind them.
    const QList<std::pair<QString, QString>> figures{
        {l10n.deskCptkEstimate(), deskCpTaskHours(m_task.estimateHours, locale)},
        {l10n.timeLogged(), deskCpTaskHours(m_task.loggedHours, locale)},
        {l10n.deskCptkComments(), QLocale(locale).toString(m_task.internalComments)},
        {l10n.deskCptkCost(), l10n.deskCptkHidden()},
        {l10n.satOptDependencies(), l10n.deskCptkHidden()},
        {l10n.deskCptkAssigneeNotes(), l10n.deskCptkHidden()}};
    for (const auto& [label, value] : figures) column->addWidget(deskCpLabelValueRow(label, value));
    column->addStretch(1);

    // The buttons are made before the TlDialog that receives them, and refresh() needs both
    // pointers set.
    const DeskCpDialogActions actions = deskCpDialogActions(this, l10n.save(), [this] { return m_busy; }, [this] { save(); });
    m_cancel = actions.cancel;
    m_save = actions.confirm;
    QScrollArea* scroll = deskCpScrollArea(content);
    scroll->setMinimumHeight(460);
    auto* dialog = new TlDialog(m_task.title, {.content = scroll, .actions = {m_cancel, m_save}, .width = 520});
    dialog->titleLabel()->setWrapping(true, 2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);

    // The first rebuild fills the file list and registers the watch on the project's files; the
    // refresh after it sets the notice and buttons to the opening state.
    m_watcher = new StateWatcher(container, this, [this] { rebuildFiles(); });
    m_watcher->rebuild();
    refresh();
}

// Changes the dialog's state, the switch and the internal notice together; nothing is written
// until save().
void DeskCpTaskDialog::setClientVisible(bool visible) {
    m_visible = visible;
    m_visibility->setValue(visible);
    refresh();
}

// Unticking removes every occurrence of the id, and ticking appends it. From [a, b], toggling a
// gives [b], and toggling it again gives [b, a], which is the order changes() sends. The rebuild
// then redraws the ticks from this list.
void DeskCpTaskDialog::toggleFile(const QString& fileId) {
    if (m_files.contains(fileId)) m_files.removeAll(fileId);
    else m_files.append(fileId);
    m_watcher->rebuild();
}

void DeskCpTaskDialog::rebuildFiles() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<PortalFile>> files = m_watcher->watch(portalProjectFilesProvider(PortalFilesKey{m_projectId, std::nullopt}));
    // While the files load, or when they fail without a value, the list is empty and the box shows
    // its empty text. m_files is not touched, so ids without a row, for this or another reason,
    // are still sent on save.
    const QList<PortalFile> list = files.valueOrNull() ? *files.valueOrNull() : QList<PortalFile>();
    QList<DeskCpLinkItem> items;
    for (const PortalFile& file : list) items.append({file.id, file.name, file.clientVisible, m_files.contains(file.id)});
    m_fileList->setEmptyText(l10n.deskCptkNoFiles());
    m_fileList->setItems(items);
}

// Sends all four fields whether or not they were edited, so an emptied title or description goes
// out as empty and is not left out. The title is trimmed only here, and the description is the
// HTML last reported by the editor.
JsonMap DeskCpTaskDialog::changes() const {
    QVariantList files;
    for (const QString& id : m_files) files.append(id);
    return JsonMap{{QStringLiteral("visibility"), m_visible ? QStringLiteral("client") : QStringLiteral("internal")},
                   {QStringLiteral("client_title"), m_title->text().trimmed()},
                   {QStringLiteral("client_description"), m_html},
                   {QStringLiteral("attached_file_ids"), files}};
}

// Derives the notice and the controls from m_visible and m_busy; call it after either changes.
void DeskCpTaskDialog::refresh() {
    m_internalPill->setVisible(!m_visible);
    m_save->setLoading(m_busy);
    m_save->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_visibility->setInteractive(!m_busy);
}

void DeskCpTaskDialog::keyPressEvent(QKeyEvent* event) {
    // The description editor is named so that Return typed there is not taken as a submit. Keys
    // the helper does not take go on to QWidget.
    if (!deskCpDialogKey(event, {m_description}, [this] { save(); })) QWidget::keyPressEvent(event);
}

void DeskCpTaskDialog::save() {
    // Both the button and the Return key lead here, so this guard keeps a second press from
    // sending the patch twice.
    if (m_busy) return;
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    // The body is built now, from the values at this moment, so later edits are not part of this
    // request.
    deskCpSaveDialog(this, api->patchTask(m_task.id, changes()), tlCatalogue(this).deskCptkSaved(),
                     [this](bool busy) {
                         m_busy = busy;
                         refresh();
                     },
                     m_onSaved);
}

}  // namespace tallowen

#include "moc_tasks_tab.cpp"
