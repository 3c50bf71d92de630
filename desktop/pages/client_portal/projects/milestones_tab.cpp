/*
 * Shows the milestones of one portal project as a table with inline controls, plus one dialog to
 * add or edit a milestone and another to complete one. The tab holds no edited rows of its own: a
 * control starts a write through the workspace API, the write is followed by an invalidation of
 * the project's providers, and the new data returns through rebuild(). Quick changes and deletion
 * go through run(), which holds the whole tab busy until the write ends. The two dialogs keep a
 * busy flag of their own and are given a Save closure that both writes and refreshes. The table
 * cells read the tab's busy flag, busy control and reset count whenever their rows are bound, so
 * these must be set before the rows are bound again.
 */
#include "desktop/pages/client_portal/projects/milestones_tab.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/json/iso_date.h"
#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/projects/tab_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Tasks and files share one link list in the dialog, so each key carries its kind in front of the
// id. Without the prefix a task and a file with the same id could not be told apart when one is
// toggled.
const QString kTaskPrefix = QStringLiteral("task:");
const QString kFilePrefix = QStringLiteral("file:");

// Gives a null date for empty text and an invalid one for text that does not fit the pattern or
// names no real day, such as "2025-02-30". Callers test isValid() and need no separate check for
// empty text.
QDate milestoneDayOf(const QString& text) {
    return text.isEmpty() ? QDate() : QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// The Ignored width policy keeps a long text from asking for more room than the column has; the
// layout alone decides the width. The caller places the label in a layout, which gives it its
// parent.
TlLabel* milestoneLine(const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel;
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setFixedStyle(style.withHeight(1.3), color);
    return label;
}

// The milestone column: the name (after a lock while the client does not see it), the description, the
// linked counts and the internal note, each line only when it has something to say.
class MilestoneSummaryCell : public QWidget {
public:
    MilestoneSummaryCell() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        // This stretch and the one at the end share the spare height, so the lines stay centred in
        // the row however many of them are hidden.
        column->addStretch(1);
        auto* first = new QHBoxLayout;
        first->setSpacing(4);
        m_lock = new TlGlyph(cp_icon::lock, 13, &TlColors::text3, 0);
        first->addWidget(m_lock, 0, Qt::AlignVCenter);
        m_name = milestoneLine(tlTextRoles().bodyStrong, &TlColors::text);
        first->addWidget(m_name, 1);
        column->addLayout(first);
        m_description = milestoneLine(tlTextRoles().caption, &TlColors::text3);
        column->addWidget(m_description);
        m_counts = milestoneLine(tlTextRoles().micro, &TlColors::text3);
        column->addWidget(m_counts);
        m_note = milestoneLine(tlTextRoles().micro, &TlColors::amberText);
        column->addWidget(m_note);
        column->addStretch(1);
    }
    // Cells are reused for other milestones, so every text and every visibility is set on each
    // call; a line left alone would keep the previous row's state.
    void set(const PortalMilestone& m, const AppLocalizations& l10n) {
        m_lock->setVisible(!m.clientVisible);
        m_name->setText(m.name);
        // Descriptions are rich text. The markup is dropped and runs of spaces and line breaks
        // shrink to one space, so the text fits one line, and a description that holds markup but
        // no text counts as empty and hides its line.
        const QString description = richToPlain(m.description).simplified();
        m_description->setText(description);
        m_description->setVisible(!description.isEmpty());
        const bool linked = !m.linkedTaskIds.isEmpty() || !m.linkedFileIds.isEmpty();
        // Linked tasks / linked files, then linkedVisible/linkedTotal. Two tasks and one file with
        // linkedVisible 2 and linkedTotal 3 read "2 / 1 · 2/3".
        m_counts->setText(QStringLiteral("%1 / %2 \u00B7 %3/%4")
                              .arg(m.linkedTaskIds.size())
                              .arg(m.linkedFileIds.size())
                              .arg(m.linkedVisible)
                              .arg(m.linkedTotal));
        m_counts->setVisible(linked);
        const QString note = richToPlain(m.internalNote).simplified();
        m_note->setText(l10n.deskCpmInternal() + u' ' + note);
        m_note->setVisible(!note.isEmpty());
    }

private:
    TlGlyph* m_lock;
    TlLabel* m_name;
    TlLabel* m_description;
    TlLabel* m_counts;
    TlLabel* m_note;
};

// Builds one entry per status and marks the current one. Each entry holds its own copy of the
// callback, because it runs long after the reference passed in here has gone.
QList<DeskChoice> statusChoices(const AppLocalizations& l10n, MilestoneStatus current,
                                const std::function<void(MilestoneStatus)>& choose) {
    QList<DeskChoice> choices;
    for (MilestoneStatus status : kMilestoneStatuses)
        choices.append({deskCpMilestoneStatusName(l10n, status), status == current, [choose, status] { choose(status); }});
    return choices;
}

// A read-only row's grey pill, or the status list of a row that can change.
class StatusCell : public QWidget {
public:
    StatusCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_pill = new TlPill(QString(), TlTone::gray);
        row->addWidget(m_pill);
        m_list = new DeskMenuChip(QString(), TlIcon(), false, {});
        m_list->setFixedWidth(150);
        row->addWidget(m_list);
        row->addStretch(1);
    }
    // Binds the cell to a row. Both widgets exist all the time and exactly one is shown, so a
    // reused cell can switch between read-only and editable rows. A read-only row returns early
    // and leaves the hidden list and m_identity as they were.
    void set(const PortalMilestone& m, const AppLocalizations& l10n, bool enabled, int reset,
             std::function<void(MilestoneStatus)> choose) {
        const QString name = deskCpMilestoneStatusName(l10n, m.status);
        m_pill->setVisible(m.readOnly);
        m_list->setVisible(!m.readOnly);
        if (m.readOnly) {
            m_pill->setLabel(name);
            return;
        }
        // A list shown for another milestone, status or round of choosing starts afresh.
        const QString identity = m.id + u'|' + wireText(m.status) + u'|' + QString::number(reset);
        // A rebind that changes only the enabled state gives the same identity, so an open menu
        // survives it. With milestone "a" and an unchanged status, a reset going from 0 to 1 is
        // enough to close the menu.
        if (identity != m_identity) m_list->closeMenu();
        m_identity = identity;
        m_list->setLabel(name);
        m_list->setChildren(statusChoices(l10n, m.status, choose));
        m_list->setEnabled(enabled);
        m_list->setAccessibleName(l10n.deskColStatus() + u' ' + m.name);
    }
    DeskMenuChip* list() const { return m_list; }

private:
    TlPill* m_pill;
    DeskMenuChip* m_list;
    // What the list was last bound to: milestone id, status and reset count. It is compared on the
    // next bind to decide whether the menu must close.
    QString m_identity;
};

// A read-only row's green eye, or the switch of a row that can change.
class MilestoneVisibleCell : public QWidget {
public:
    MilestoneVisibleCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_eye = new TlGlyph(TlIcons::visibility, 18, &TlColors::green, 0);
        row->addWidget(m_eye);
        // The widget returned here is passed back on each later bind, where the return value is
        // ignored. m_switch therefore has to stay the widget that sits in this layout.
        m_switch = deskCpSwitchCell(nullptr, false, true, QString(), {});
        row->addWidget(m_switch);
        row->addStretch(1);
    }
    void set(const PortalMilestone& m, const QString& name, bool enabled, bool busy, std::function<void(bool)> change) {
        m_eye->setVisible(m.readOnly);
        m_switch->setVisible(!m.readOnly);
        if (!m.readOnly) deskCpSwitchCell(m_switch, m.clientVisible, enabled, name, std::move(change), busy);
    }

private:
    TlGlyph* m_eye;
    QWidget* m_switch;
};

class ActionsCell : public QWidget {
public:
    ActionsCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_menu = new DeskCpRowMenu(QString(), {});
        row->addWidget(m_menu);
    }
    // The entries are replaced on every bind because their callbacks carry a copy of the
    // milestone; entries kept from an earlier bind would act on old data or on another row.
    void set(const PortalMilestone& m, const QList<DeskCpMenuEntry>& entries) {
        m_menu->setVisible(!m.readOnly);
        m_menu->setRowLabel(m.name);
        m_menu->setEntries(entries);
    }

private:
    DeskCpRowMenu* m_menu;
};

}  // namespace

// The table, its status lists and the dialog take their status names from here, so they agree. The
// return after the switch answers for a value outside the listed cases, which reads as upcoming.
QString deskCpMilestoneStatusName(const AppLocalizations& l10n, MilestoneStatus status) {
    switch (status) {
    case MilestoneStatus::upcoming: return l10n.deskCpqMsUpcoming();
    case MilestoneStatus::inProgress: return l10n.deskRoInProgress();
    case MilestoneStatus::completed: return l10n.deskCppStatusCompleted();
    case MilestoneStatus::delayed: return l10n.deskCpqMsDelayed();
    }
    return l10n.deskCpqMsUpcoming();
}

// Turns the stored ISO day into a short date for the locale, so "2025-03-09" becomes "Mar 9, 2025"
// in US English. Empty or unreadable text gives a dash, which the table and the dialog's date
// button both show.
QString deskCpMilestoneTarget(const QString& dateText, const QString& localeName) {
    const QDate day = milestoneDayOf(dateText);
    return day.isValid() ? formatDateSkeleton(day, "yMMMd", QLocale(localeName)) : kCpDash;
}

// Called after each milestone write. The overview goes too because it says where the milestones
// come from, and the project lists are dropped as a whole family since this function does not know
// which of them show the project. It takes a container and an id instead of a widget, so a
// dialog's save can use it without holding on to the tab.
void deskCpRefreshMilestones(Container& container, const QString& projectId) {
    container.invalidate(*portalProjectMilestonesProvider(projectId));
    container.invalidate(*portalProjectOverviewProvider(projectId));
    container.invalidate(*portalProjectProvider(projectId));
    container.invalidateFamily(&portalProjectsProvider);
}

DeskCpProjectMilestones::DeskCpProjectMilestones(Container& container, const PortalProject& project, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(project.id) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    // The first value, true, takes milestones from the phases and the second, false, means they
    // are kept by hand. The text binding below relabels the segments by position, so both orders
    // must match.
    m_source = new DeskSegmented({QVariant(true), QVariant(false)}, QVariant(false), [this](const QVariant& value) {
        const AppLocalizations& texts = tlCatalogue(this);
        return value.toBool() ? texts.deskCpmSourceTl() : texts.deskCpjProgressManual();
    });
    connect(m_source, &DeskSegmented::changed, this, [this](const QVariant& value) { setSource(value.toBool()); });
    toolbar->addWidget(m_source);
    toolbar->addStretch(1);
    m_add = new TlButton(l10n.deskCpmAdd(), TlButtonVariant::primary);
    m_add->setCompact(true);
    m_add->setLeadingIcon(TlIcons::add);
    connect(m_add, &TlButton::clicked, this, [this] { edit(std::nullopt); });
    toolbar->addWidget(m_add);
    column->addLayout(toolbar);

    // The page order is a contract: 0 loading, 1 error, 2 list. rebuild() selects pages by these
    // numbers and form() translates them back into names.
    m_area = new QStackedWidget;
    m_area->addWidget(new TlSkeletonList(5));
    m_errorHolder = new QWidget;
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    auto* listed = new QWidget;
    auto* listColumn = new QVBoxLayout(listed);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    m_hint = new TlLabel;
    m_hint->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    m_hint->setWrapping(true);
    listColumn->addWidget(m_hint);
    m_table = new TlDataTable<PortalMilestone>;
    m_table->setRowHeight(72);
    m_table->setRowKey([](const PortalMilestone& m) { return m.id; });
    m_table->setEmptyView(new TlEmptyState(l10n.deskCpmEmpty(), {.icon = TlIcons::flag, .compact = true}));
    listColumn->addWidget(new DeskCpCard(m_table, nullptr), 1);
    m_area->addWidget(listed);
    column->addWidget(m_area, 1);

    // Has to exist before the texts are bound, because the binding's callback uses it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& texts) {
        const QList<QAbstractButton*> segments = m_source->segments();
        segments.at(0)->setText(texts.deskCpmSourceTl());
        segments.at(1)->setText(texts.deskCpjProgressManual());
        m_add->setText(texts.deskCpmAdd());
        // Forgetting the locale makes updateColumns() build the columns again. Their headers and
        // cell closures hold the old catalogue and would otherwise stay in the old language.
        m_columnsFor.clear();
        m_watcher->rebuild();
    });
}

// Only the id matters, since everything shown is read from providers keyed by it. A project object
// with the same id and other contents is ignored here; its changes arrive through the watcher.
void DeskCpProjectMilestones::setProject(const PortalProject& project) {
    if (project.id == m_projectId) return;
    m_projectId = project.id;
    m_watcher->rebuild();
}

QString DeskCpProjectMilestones::form() const {
    switch (m_area->currentIndex()) {
    case 0: return QStringLiteral("loading");
    case 1: return QStringLiteral("error");
    default: return QStringLiteral("content");
    }
}

void DeskCpProjectMilestones::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    // Cleared before the rows are bound again below, since the cells compare this text with their
    // own key to see whether the running write is theirs.
    if (!busy) m_busyControl.clear();
    m_add->setEnabled(!busy);
    // The lists and switches read the flag as their rows are bound again; the rows and the focus stay.
    m_table->rebindRows();
}

// Runs one write with the tab marked busy, then refreshes the project's data. The control text,
// such as "status:" plus a milestone id, names the cell that started the write; a write that
// belongs to no cell leaves it empty. A success message appears only when done holds a text.
void DeskCpProjectMilestones::run(QCoro::Task<> action, std::optional<QString> done, QString control) {
    // Set before setBusy(), which binds the rows at once; in the other order the cell that started
    // the write would be treated like all the others.
    m_busyControl = std::move(control);
    setBusy(true);
    Container* store = &m_container;
    // Copied now, since setProject() may change m_projectId while the write runs and the refresh
    // must reach the project that was written to.
    const QString projectId = m_projectId;
    runFor(this, followedBy(std::move(action), [store, projectId] { deskCpRefreshMilestones(*store, projectId); }),
           [this, done] {
               if (done) TlMessenger::of(this).success(*done);
               setBusy(false);
           },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               // Failure has to end the busy state just as success does, or the controls would
               // stay blocked after one error.
               setBusy(false);
           });
}

void DeskCpProjectMilestones::setSource(bool fromPhases) {
    // Puts the segment back to the stored value before anything is sent. The choice moves only
    // when rebuild() reads it from the refreshed overview, so a refused or failed change leaves
    // the control showing what really applies.
    m_source->setSelected(QVariant(m_fromPhases));
    if (m_busy || fromPhases == m_fromPhases) return;
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    run(api->setMilestoneSource(m_projectId, fromPhases), std::nullopt);
}

// Picking the current status does nothing. Completed is the one status that is not patched
// directly: it opens the completion dialog, which can add a note. The others send a patch that
// holds the status alone.
void DeskCpProjectMilestones::chooseStatus(const PortalMilestone& milestone, MilestoneStatus status) {
    if (m_busy || status == milestone.status) return;
    if (status == MilestoneStatus::completed) {
        const QPointer<DeskCpProjectMilestones> self(this);
        complete(milestone, [self] {
            if (!self) return;
            // Runs when the dialog closes, whether it was confirmed or cancelled. After a cancel
            // the id and status are unchanged, so only the raised count gives the status cell a
            // new identity and makes its list start afresh.
            ++self->m_reset;
            self->m_table->rebindRows();
        });
        return;
    }
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    run(api->patchMilestone(milestone.id, JsonMap{{QStringLiteral("status"), wireText(status)}}), std::nullopt,
        QStringLiteral("status:") + milestone.id);
}

// Sends the visibility alone. The "visible:" key lets the row's switch recognise the write as its
// own and show itself busy.
void DeskCpProjectMilestones::setMilestoneVisible(const PortalMilestone& milestone, bool visible) {
    if (m_busy) return;
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    run(api->patchMilestone(milestone.id, JsonMap{{QStringLiteral("visibility"),
                                                   visible ? QStringLiteral("client") : QStringLiteral("internal")}}),
        std::nullopt, QStringLiteral("visible:") + milestone.id);
}

// Opens the dialog for an existing milestone, or for a new one when given none. The dialog's
// result is ignored because the save closure has already refreshed the data by the time the dialog
// reports success.
void DeskCpProjectMilestones::edit(const std::optional<PortalMilestone>& milestone) {
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    const QString projectId = m_projectId;
    const std::optional<QString> id = milestone ? std::optional<QString>(milestone->id) : std::nullopt;
    Container* store = &m_container;
    // Not a coroutine itself: it builds the task and returns it, so its captures are read before
    // it returns and not from a suspended frame. The id decides between update and create. It
    // captures no widget, so it does not depend on the tab still being there.
    DeskCpMilestoneDialog::Save save = [api, store, projectId, id](MilestoneForm form) -> QCoro::Task<> {
        QCoro::Task<> write = id ? api->updateMilestone(*id, std::move(form)) : api->createMilestone(projectId, std::move(form));
        return followedBy(std::move(write), [store, projectId] { deskCpRefreshMilestones(*store, projectId); });
    };
    auto* dialog = new DeskCpMilestoneDialog(m_container, m_projectId, milestone, std::move(save));
    runFor(this, showDeskDialog<bool>(this, dialog), [](const std::optional<bool>&) {});
}

// Opens the note dialog and completes the milestone from it. Both the status list and the row menu
// lead here; only the status list passes done, which is why it is checked before the call, as
// calling an empty std::function throws.
void DeskCpProjectMilestones::complete(const PortalMilestone& milestone, std::function<void()> done) {
    const auto api = m_container.read(portalProjectWorkspaceApiProvider);
    const QString projectId = m_projectId;
    const QString id = milestone.id;
    Container* store = &m_container;
    DeskCpCompleteDialog::Save save = [api, store, projectId, id](QString note) -> QCoro::Task<> {
        // An editor emptied again still holds markup; a note without text is no note.
        if (richToPlain(note).trimmed().isEmpty()) note.clear();
        return followedBy(api->completeMilestone(id, std::move(note)),
                          [store, projectId] { deskCpRefreshMilestones(*store, projectId); });
    };
    auto* dialog = new DeskCpCompleteDialog(milestone.name, std::move(save));
    runFor(this, showDeskDialog<bool>(this, dialog), [done](const std::optional<bool>&) {
        if (done) done();
    });
}

// Asks first and deletes only after a yes. The id and name are copied because the answer arrives
// after this call has returned, when the reference may no longer be valid; the name is also needed
// for the message once the row is gone.
void DeskCpProjectMilestones::remove(const PortalMilestone& milestone) {
    const AppLocalizations& l10n = tlCatalogue(this);
    TlConfirmOptions options;
    options.message = l10n.deskFilesDeleteBody();
    options.destructive = true;
    const QString id = milestone.id;
    const QString name = milestone.name;
    runFor(this, showTlConfirm(this, l10n.delete_(), l10n.deskFilesDeleteTitle(name), options), [this, id, name](bool confirmed) {
        if (!confirmed) return;
        const auto api = m_container.read(portalProjectWorkspaceApiProvider);
        run(api->deleteMilestone(id), tlCatalogue(this).deskCpmDeleted(name));
    });
}

// rebuild() calls this every time, but the columns are replaced only when the locale differs from
// the one they were built for.
void DeskCpProjectMilestones::updateColumns() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_columnsFor == l10n.localeName()) return;
    m_columnsFor = l10n.localeName();
    // The cell closures live in the table long after this call, so they share ownership of the
    // catalogue instead of keeping the local reference. For the same reason they reach the tab
    // through a QPointer and check it before use.
    const std::shared_ptr<const AppLocalizations> texts = tlCatalogueHandle(this);
    const QPointer<DeskCpProjectMilestones> self(this);
    QList<TlColumn<PortalMilestone>> columns;
    const auto add = [&columns](const char* key, const QString& label, double width,
                                std::function<QWidget*(const PortalMilestone&, QWidget*)> cell) {
        columns.append({.key = QString::fromLatin1(key), .label = label, .cell = std::move(cell), .width = width});
    };
    add("milestone", l10n.deskCpmColMilestone(), 360, [texts](const PortalMilestone& m, QWidget* reuse) -> QWidget* {
        // The table offers a widget to reuse. The cast gives null both for no widget and for one
        // of another type, and a new cell is made in either case. The other columns with their own
        // cell class work the same way.
        auto* cell = dynamic_cast<MilestoneSummaryCell*>(reuse);
        if (!cell) cell = new MilestoneSummaryCell;
        cell->set(m, *texts);
        return cell;
    });
    add("status", l10n.deskColStatus(), 160, [self, texts](const PortalMilestone& m, QWidget* reuse) -> QWidget* {
        auto* cell = dynamic_cast<StatusCell*>(reuse);
        if (!cell) cell = new StatusCell;
        // The list whose write runs keeps the focus; the others wait.
        const bool mine = self && self->busyControl() == QStringLiteral("status:") + m.id;
        // While "status:a" is being written, the list of milestone "a" stays enabled and that of
        // "b" does not. An enabled list still cannot start a second write, because chooseStatus()
        // returns while the tab is busy.
        cell->set(m, *texts, self && (!self->isBusy() || mine), self ? self->resetCount() : 0, [self, m](MilestoneStatus status) {
            if (self) self->chooseStatus(m, status);
        });
        return cell;
    });
    add("target", l10n.deskCpmColTarget(), 130, [texts](const PortalMilestone& m, QWidget* reuse) -> QWidget* {
        return deskTextCell(reuse, deskCpMilestoneTarget(m.targetDate, texts->localeName()), tlTextRoles().body, &TlColors::text);
    });
    add("completed", l10n.deskCppStatusCompleted(), 130, [texts](const PortalMilestone& m, QWidget* reuse) -> QWidget* {
        // completedAt is a moment in time, so it is turned into local time before its day is
        // taken: 23:30 UTC on 9 March shows as 10 March in a zone two hours ahead. The target
        // column holds a plain day and needs no such step.
        const QString at = m.completedAt ? formatSkeleton(m.completedAt->toLocalTime(), "yMMMd", QLocale(texts->localeName())) : kCpDash;
        return deskTextCell(reuse, at, tlTextRoles().body, &TlColors::text);
    });
    add("visible", l10n.deskCpmColVisible(), 130, [self, texts](const PortalMilestone& m, QWidget* reuse) -> QWidget* {
        auto* cell = dynamic_cast<MilestoneVisibleCell*>(reuse);
        if (!cell) cell = new MilestoneVisibleCell;
        const bool mine = self && self->busyControl() == QStringLiteral("visible:") + m.id;
        // Unlike the status list, the switch is disabled during its own write too; the separate
        // busy argument marks the row whose change is running.
        cell->set(m, texts->deskCpmColVisible() + u' ' + m.name, self && !self->isBusy(), mine, [self, m](bool on) {
            if (self) self->setMilestoneVisible(m, on);
        });
        return cell;
    });
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, texts](const PortalMilestone& m, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<ActionsCell*>(reuse);
                        if (!cell) cell = new ActionsCell;
                        QList<DeskCpMenuEntry> entries;
                        entries.append({TlIcons::edit, texts->deskCpmEdit(), [self, m] {
                                            if (self) self->edit(m);
                                        }});
                        // A completed milestone gets no entry to complete it again; editing and
                        // deleting stay available.
                        if (m.status != MilestoneStatus::completed)
                            entries.append({TlIcons::checkCircle, texts->deskCpmMarkComplete(), [self, m] {
                                                if (self) self->complete(m);
                                            }});
                        entries.append({TlIcons::deleteIcon, texts->deskCpmDelete(), [self, m] {
                                            if (self) self->remove(m);
                                        }, &TlColors::red});
                        cell->set(m, entries);
                        return cell;
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setAccessibleName(l10n.deskCpmTab());
}

// Brings the whole tab in line with the two watched providers. Both loading and error return
// before the table is touched, so its old rows stay behind the other page until a list arrives.
void DeskCpProjectMilestones::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    updateColumns();
    const AsyncValue<ClientProjectOverview> overview = m_watcher->watch(portalProjectOverviewProvider(m_projectId));
    // Until the overview has loaded, the milestones count as kept by hand, so the add button is
    // shown.
    m_fromPhases = overview.valueOrNull() && overview.valueOrNull()->milestonesFromTallowen;
    m_source->setSelected(QVariant(m_fromPhases));
    m_add->setVisible(!m_fromPhases);
    m_add->setEnabled(!m_busy);

    const AsyncValue<QList<PortalMilestone>> milestones = m_watcher->watch(portalProjectMilestonesProvider(m_projectId));
    const QList<PortalMilestone>* list = milestones.valueOrNull();
    // A value comes first: as long as the provider still holds a list it is shown, even if the
    // provider also reports an error. The error page appears only when there is nothing to show.
    if (!list) {
        if (milestones.hasError()) {
            Container* store = &m_container;
            const QString id = m_projectId;
            deskCpShowError(m_errorHolder, milestones.error(), [store, id] { store->invalidate(*portalProjectMilestonesProvider(id)); });
            m_area->setCurrentIndex(1);
        } else {
            m_area->setCurrentIndex(0);
        }
        return;
    }
    if (m_fromPhases) {
        m_hint->setText(l10n.deskCpmPhasesHint());
    } else {
        const auto shared = std::count_if(list->begin(), list->end(), [](const PortalMilestone& m) { return m.clientVisible; });
        // Visible count first, hidden count second: five milestones of which three are visible to
        // the client give 3 and 2.
        m_hint->setText(l10n.deskCpmSummary(int(shared), int(list->size() - shared)));
    }
    m_table->setRows(*list);
    m_area->setCurrentIndex(2);
}

// ---- The milestone dialog -------------------------------------------------------------------------------

DeskCpMilestoneDialog::DeskCpMilestoneDialog(Container& container, QString projectId,
                                             const std::optional<PortalMilestone>& milestone, Save save, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_saveAction(std::move(save)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (milestone) {
        m_descriptionHtml = milestone->description;
        m_noteHtml = milestone->internalNote;
        m_date = milestone->targetDate;
        m_status = milestone->status;
        m_shared = milestone->clientVisible;
        m_tasks = milestone->linkedTaskIds;
        m_files = milestone->linkedFileIds;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_name = new TlTextField(QString());
    m_name->lineEdit()->setMaxLength(255);
    m_name->lineEdit()->setAccessibleName(l10n.deskProjectsColName());
    // Filled before edited is connected, so loading the name cannot reach refresh() while the
    // buttons do not exist yet.
    if (milestone) m_name->setText(milestone->name);
    m_name->setAutofocus(true);  // the dialog opens in its first field
    connect(m_name, &TlTextField::edited, this, [this] { refresh(); });
    column->addWidget(new DeskCpFormRow(l10n.deskProjectsColName(), m_name));

    m_description = new DeskCpNotesEditor(m_descriptionHtml, false);
    // The member follows the editor through this signal and body() reads only the member. A
    // description nobody touches is therefore sent back exactly as it came.
    connect(m_description, &DeskCpNotesEditor::changed, this, [this](const QString& html) { m_descriptionHtml = html; });
    column->addWidget(new DeskCpFormRow(l10n.deskColDescription(), m_description));

    auto* halves = new QHBoxLayout;
    halves->setSpacing(12);
    m_dateButton = new TlButton(QString(), TlButtonVariant::outline);
    m_dateButton->setLeadingIcon(TlIcons::calendarToday);
    m_dateButton->setCompact(true);
    m_dateButton->setFixedHeight(40);
    m_dateButton->setAccessibleName(l10n.deskCpmTargetDate());
    connect(m_dateButton, &TlButton::clicked, this, [this] { pickDate(); });
    halves->addWidget(new DeskCpFormRow(l10n.deskCpmTargetDate(), m_dateButton), 1, Qt::AlignTop);
    m_statusList = new DeskMenuChip(QString(), TlIcon(), false, {});
    m_statusList->setFixedHeight(40);
    m_statusList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_statusList->setAccessibleName(l10n.deskColStatus());
    halves->addWidget(new DeskCpFormRow(l10n.deskColStatus(), m_statusList), 1, Qt::AlignTop);
    column->addLayout(halves);

    m_links = new DeskCpLinkList(l10n.deskCpmNoLinkable(), 190);
    connect(m_links, &DeskCpLinkList::toggled, this, [this](const QString& key) { toggleLink(key); });
    column->addWidget(new DeskCpFormRow(l10n.deskCpmLinked(), m_links));

    m_delayed = new TlLabel(l10n.deskCpmDelayedNotice());
    m_delayed->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::amberText);
    m_delayed->setWrapping(true);
    column->addWidget(m_delayed);

    m_note = new DeskCpNotesEditor(m_noteHtml, false);
    connect(m_note, &DeskCpNotesEditor::changed, this, [this](const QString& html) { m_noteHtml = html; });
    column->addWidget(new DeskCpFormRow(l10n.deskCpmInternalNote(), m_note));

    m_share = new TlSwitchRow(l10n.deskCpmShare(), l10n.deskCpmShareHint());
    m_share->setValue(m_shared);
    connect(m_share, &TlSwitchRow::changed, this, [this](bool on) { setShared(on); });
    column->addWidget(m_share);
    column->addStretch(1);

    // The busy state is passed as a function, so it is asked for when needed and not fixed at the
    // value it has now.
    const DeskCpDialogActions actions = deskCpDialogActions(this, l10n.save(), [this] { return m_busy; }, [this] { submit(); });
    m_cancel = actions.cancel;
    m_save = actions.confirm;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = deskCpScrollArea(content);
    scroll->setMinimumHeight(460);
    outer->addWidget(new TlDialog(milestone ? l10n.deskCpmEdit() : l10n.deskCpmAdd(),
                                  {.content = scroll, .actions = {m_cancel, m_save}, .width = 520}));

    m_watcher = new StateWatcher(container, this, [this] { rebuildLinks(); });
    m_watcher->rebuild();
    setStatus(m_status);
    setDate(m_date);
}

// Collects the whole form, not just what changed, so an update sends every field shown here.
// Designated initialisers must follow the order in which MilestoneForm declares its fields.
MilestoneForm DeskCpMilestoneDialog::body() const {
    return MilestoneForm{.clientVisible = m_shared,
                         .description = m_descriptionHtml,
                         .internalNote = m_noteHtml,
                         .linkedFileIds = m_files,
                         .linkedTaskIds = m_tasks,
                         .name = m_name->text(),
                         .status = m_status,
                         .targetDate = m_date};
}

// Needs a name with more than spaces and a readable target day. A new milestone without a date
// therefore cannot be saved.
bool DeskCpMilestoneDialog::isValid() const {
    return !m_name->text().trimmed().isEmpty() && milestoneDayOf(m_date).isValid();
}

// The single way to change the date: it keeps the stored text, the button's label and the Save
// button in step.
void DeskCpMilestoneDialog::setDate(const QString& dateText) {
    m_date = dateText;
    m_dateButton->setText(deskCpMilestoneTarget(m_date, tlCatalogue(this).localeName()));
    refresh();
}

// Rebuilds the choices so that the mark moves to the new status. The choices call back into this
// function, and the delay notice follows the status each time.
void DeskCpMilestoneDialog::setStatus(MilestoneStatus status) {
    m_status = status;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_statusList->setLabel(deskCpMilestoneStatusName(l10n, status));
    m_statusList->setChildren(statusChoices(l10n, status, [this](MilestoneStatus chosen) { setStatus(chosen); }));
    m_delayed->setVisible(status == MilestoneStatus::delayed);
}

void DeskCpMilestoneDialog::setShared(bool shared) {
    m_shared = shared;
    m_share->setValue(shared);
}

// "task:42" is cut to "42" and added to or removed from m_tasks; any key without the task prefix
// is handled as a file. The rebuild at the end draws the ticks again from the two id lists.
void DeskCpMilestoneDialog::toggleLink(const QString& key) {
    QList<QString>& ids = key.startsWith(kTaskPrefix) ? m_tasks : m_files;
    const QString id = key.mid(key.startsWith(kTaskPrefix) ? kTaskPrefix.size() : kFilePrefix.size());
    if (ids.contains(id)) ids.removeAll(id);
    else ids.append(id);
    m_watcher->rebuild();
}

// Lists tasks first, then files, and ticks those whose ids are held. A source that has not loaded
// yet simply adds nothing and its items join on a later rebuild. The query reads one page of 100
// tasks; linked ids outside it stay in m_tasks and are still sent on save, though no row shows
// them.
void DeskCpMilestoneDialog::rebuildLinks() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const PortalTaskQuery query{.limit = 100, .page = 1, .projectId = m_projectId, .search = QString(), .visibility = std::nullopt};
    const AsyncValue<PortalTaskPage> tasks = m_watcher->watch(portalProjectTasksProvider(query));
    const AsyncValue<QList<PortalFile>> files = m_watcher->watch(portalProjectFilesProvider(PortalFilesKey{m_projectId, std::nullopt}));
    QList<DeskCpLinkItem> items;
    if (const PortalTaskPage* page = tasks.valueOrNull())
        for (const PortalTask& task : page->items)
            items.append({kTaskPrefix + task.id, l10n.deskCpmLinkTask(task.title), task.clientVisible, m_tasks.contains(task.id)});
    if (const QList<PortalFile>* list = files.valueOrNull())
        for (const PortalFile& file : *list)
            items.append({kFilePrefix + file.id, l10n.deskCpmLinkFile(file.name), file.clientVisible, m_files.contains(file.id)});
    m_links->setItems(items);
}

void DeskCpMilestoneDialog::pickDate() {
    if (m_busy) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    const QDate day = milestoneDayOf(m_date);
    // Midday keeps the day clear of midnight, where a clock change or a zone conversion could move
    // it to the day before or after. Without a readable date the sheet opens on the current time.
    const QDateTime current = day.isValid() ? QDateTime(day, QTime(12, 0)) : now;
    const DateSheetBounds bounds{QDate(2000, 1, 1), QDate(2100, 1, 1)};
    runFor(this, showDateSheet(this, current, now, l10n.deskCpmTargetDate(), bounds),
           [this](const std::optional<DateSheetResult>& result) {
               // Closing the sheet, or returning without a date, keeps the date already chosen.
               if (!result || !result->date) return;
               setDate(formatIsoDate(result->date->toLocalTime().date()));
           });
}

// Called after each change that affects validity and whenever the busy state changes. Cancel
// depends on busy alone, so an incomplete form can still be closed.
void DeskCpMilestoneDialog::refresh() {
    m_save->setEnabled(isValid() && !m_busy);
    m_save->setLoading(m_busy);
    m_cancel->setEnabled(!m_busy);
}

void DeskCpMilestoneDialog::keyPressEvent(QKeyEvent* event) {
    // The two note editors are passed along so that keys typed in them can be told from keys meant
    // for the dialog. Keys the helper does not take go on to the base class.
    if (!deskCpDialogKey(event, {m_description, m_note}, [this] { submit(); })) QWidget::keyPressEvent(event);
}

void DeskCpMilestoneDialog::submit() {
    // The keyboard gets here without the Save button, so its disabled state is not enough and the
    // same conditions are checked again.
    if (m_busy || !isValid() || !m_saveAction) return;
    // The form is read once, at this moment; typing during the save does not change what is sent.
    deskCpSaveDialog(this, m_saveAction(body()), tlCatalogue(this).deskCpmSaved(), [this](bool busy) {
        m_busy = busy;
        refresh();
    });
}

// ---- The completion dialog ------------------------------------------------------------------------------

DeskCpCompleteDialog::DeskCpCompleteDialog(const QString& name, Save save, QWidget* parent)
    : QWidget(parent), m_saveAction(std::move(save)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_note = new DeskCpNotesEditor(QString());
    connect(m_note, &DeskCpNotesEditor::changed, this, [this](const QString& html) { m_noteHtml = html; });
    auto* row = new DeskCpFormRow(l10n.deskCpmCompleteNote(), m_note);
    const DeskCpDialogActions actions =
        deskCpDialogActions(this, l10n.deskCppStatusCompleted(), [this] { return m_busy; }, [this] { submit(); });
    m_cancel = actions.cancel;
    m_confirm = actions.confirm;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new TlDialog(l10n.deskCpmCompleteTitle(name), {.content = row, .actions = {m_cancel, m_confirm}, .width = 460}));
    refresh();
}

void DeskCpCompleteDialog::refresh() {
    m_confirm->setEnabled(!m_busy);
    m_confirm->setLoading(m_busy);
    m_cancel->setEnabled(!m_busy);
}

void DeskCpCompleteDialog::keyPressEvent(QKeyEvent* event) {
    if (!deskCpDialogKey(event, {m_note}, [this] { submit(); })) QWidget::keyPressEvent(event);
}

// Hands over the editor's raw markup; the closure from complete() decides whether it holds any
// text. The busy check stops a second press from completing the milestone twice.
void DeskCpCompleteDialog::submit() {
    if (m_busy || !m_saveAction) return;
    deskCpSaveDialog(this, m_saveAction(m_noteHtml), tlCatalogue(this).deskCpmSaved(), [this](bool busy) {
        m_busy = busy;
        refresh();
    });
}

}  // namespace tallowen

#include "moc_milestones_tab.cpp"
