/*
 * Lists the portal projects with filters, sorting and paging, lets status, phase and portal be
 * changed right in the rows, and supplies the write helper and texts that a single project's page
 * uses too. A filter, sort or page change sets a member and runs rebuild(), which turns the
 * members into a query, watches its provider and fills counters, table and pager. A write goes
 * through run(), which marks one field of one row busy. Status and phase choices are also kept in
 * m_choices, so that they show at once and a later choice can wait for a running save.
 */
#include "desktop/pages/client_portal/projects/projects_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/desk_list_paging.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/data/portal_paths.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {



// The next milestone: its name over its day (muted), or a muted dash.
class NextMilestoneCell : public QWidget {
public:
    NextMilestoneCell() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        column->addStretch(1);
        m_name = new TlLabel;
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_name);
        m_day = new TlLabel;
        m_day->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_day->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
        column->addWidget(m_day);
        column->addStretch(1);
    }
    // Cells are reused for other rows, so each call sets the colour, the text and the visibility
    // again. A milestone without a date shows its name alone; without a milestone the dash shows
    // and the day is hidden.
    void set(const std::optional<UpcomingMilestone>& milestone, const QLocale& locale) {
        m_name->setStyleRole(&TlTextTheme::body, milestone ? &TlColors::text : &TlColors::text3);
        m_name->setText(milestone ? milestone->name : kCpDash);
        const bool dated = milestone && milestone->date;
        m_day->setVisible(dated);
        if (dated) m_day->setText(formatSkeleton(milestone->date->toLocalTime(), "yMMMd", locale));
    }

private:
    TlLabel* m_name;
    TlLabel* m_day;
};

// The portal switch of a row. The holder keeps the tooltip, so it shows also while the switch is disabled.
class ProjectSwitchCell : public QWidget {
public:
    ProjectSwitchCell() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_switch = new TlSwitch;
        row->addWidget(m_switch);
        row->addStretch(1);
        // Connected once for the life of the cell; set() only swaps m_onChange. Connecting in
        // set() would add one more call on each reuse.
        QObject::connect(m_switch, &TlSwitch::changeRequested, this, [this](bool value) {
            if (m_onChange) m_onChange(value);
        });
    }
    void set(const QString& name, bool value, bool enabled, const QString& tip, std::function<void(bool)> onChange) {
        m_switch->setValue(value);
        m_switch->setEnabled(enabled);
        m_switch->setAccessibleName(name);
        m_switch->setToolTip(tip);
        setToolTip(tip);
        m_onChange = std::move(onChange);
    }
    TlSwitch* control() const { return m_switch; }

private:
    TlSwitch* m_switch;
    std::function<void(bool)> m_onChange;
};

}  // namespace

// If the call throws, the lines after it are skipped: nothing is invalidated, no success is
// reported, and the error goes on to the caller. The text and the id are taken by value because
// the coroutine can outlive the caller's variables; the container is a reference and has to
// outlive the write.
QCoro::Task<> deskCpProjectChange(Container& container, QCoro::Task<> call, TlMessenger messenger, QString successText,
                                  std::optional<QString> projectId) {
    co_await std::move(call);
    // Without an id only the families of project lists and client users are invalidated; the
    // project's own page gives its id to renew its record too.
    if (projectId) container.invalidate(*portalProjectProvider(*projectId));
    container.invalidateFamily(&portalProjectsProvider);
    container.invalidateFamily(&portalClientUsersProvider);
    messenger.success(successText);
}

// Translates the stored English phase names by exact match. Any other text, such as "Testing",
// comes back as it is, so a phase of the project's own still shows.
QString deskCpPhaseName(const AppLocalizations& l10n, const QString& phase) {
    if (phase == u"Discovery") return l10n.deskCppPhaseDiscovery();
    if (phase == u"Design") return l10n.deskCppPhaseDesign();
    if (phase == u"Development") return l10n.deskCppPhaseDevelopment();
    if (phase == u"UAT") return l10n.deskCppPhaseUat();
    if (phase == u"Deployment") return l10n.deskCppPhaseDeployment();
    return phase;
}

QString deskCpProjectStatusName(const AppLocalizations& l10n, ClientProjectStatus status) {
    switch (status) {
    case ClientProjectStatus::onTrack: return l10n.deskCppStatusOnTrack();
    case ClientProjectStatus::atRisk: return l10n.deskCppStatusAtRisk();
    case ClientProjectStatus::onHold: return l10n.deskCppStatusOnHold();
    case ClientProjectStatus::completed: return l10n.deskCppStatusCompleted();
    }
    return {};
}

QCoro::Task<bool> deskCpConfirmPortalOff(QWidget* context, QString projectName, int activeClientUsers) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const QString confirm = l10n.deskCppTurnOff();
    const QString title = l10n.deskCppConfirmTitle();
    const QString message = l10n.deskCppConfirmBody(projectName, activeClientUsers);
    const bool yes = co_await cpConfirmDestructive(context, confirm, title, message);
    co_return yes;
}

QString deskCpPortalSwitchedText(const AppLocalizations& l10n, const QString& projectName, bool enabled) {
    return enabled ? l10n.deskCppTurnedOn(projectName) : l10n.deskCppTurnedOff(projectName);
}

DeskCpPick::DeskCpPick(QWidget* parent) : QWidget(parent) {
    tlEnsureAccessibility();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    m_field = new TlComboField(QString(), {}, QString(), TlComboField::Density::dense);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    m_spinner = new TlSpinner(14);
    m_spinner->hide();
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    connect(m_field, &TlComboField::changed, this, [this](const QString& value) {
        // Choosing the value already shown is no change and saves nothing. m_current moves only in
        // set(), not by the choice itself, so the page decides what is shown.
        if (value != m_current && m_onChange) m_onChange(value);
    });
}

void DeskCpPick::set(const QString& accessibleLabel, const QList<std::pair<QString, QString>>& items,
                     const QString& current, bool busy, std::function<void(const QString&)> onChange) {
    QList<TlComboOption> options;
    for (const auto& [value, label] : items) options.append({value, label});
    // The callback and m_current are replaced before the field is touched: if setting the current
    // value makes the field signal it, the comparison in the constructor finds no change and no
    // save starts for the row.
    m_onChange = std::move(onChange);
    m_current = current;
    m_field->setLabel(accessibleLabel);
    // A reused cell that last showed a value of its own holds one option more than `options`, so
    // it differs here and the extra one is dropped.
    if (m_field->options() != options) m_field->setOptions(options);
    // A value that is no option (a phase of its own) shows as it is.
    bool known = false;
    for (const TlComboOption& option : options) known = known || option.value == current;
    // An empty value is not added: for the phase it is already the "not set" item, and as an
    // option of its own it would have no words.
    if (!known && !current.isEmpty()) {
        options.append({current, current});
        m_field->setOptions(options);
    }
    m_field->setCurrent(current);
    // While its value saves the drop-down keeps the focus and takes another choice; the spinner says so.
    m_busy = busy;
    m_spinner->setVisible(busy);
}

QString DeskCpPick::accessibleNameText() const {
    return m_field->accessibleNameText();
}

// The field's state is taken first, then disabled and busy are set over it, so that a running save
// is told although the field stays usable.
void DeskCpPick::accessibleState(QAccessible::State& state) const {
    m_field->accessibleState(state);
    state.disabled = !m_field->isEnabled();
    state.busy = m_busy;
}

QStringList DeskCpPick::accessibleActions() const {
    if (!m_field->isEnabled()) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void DeskCpPick::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::pressAction() && m_field->isEnabled() && !m_field->isListOpen())
        m_field->openList();
}

// True only with neither client nor portal. A project without a client whose portal is on gives
// false, so its switch stays usable and the portal can still be switched off.
bool DeskCpProjectsPage::needsClientFirst(const PortalProject& project) {
    return !project.organizationId && !project.portalEnabled;
}

DeskCpProjectsPage::DeskCpProjectsPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new DeskFinHeader(l10n.deskCpPortalProjects(), l10n.deskCppSubtitle(), {});
    header->subtitleLabel()->setWrapping(true, 2);
    column->addWidget(header);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(24, 4, 24, 12);
    top->setSpacing(14);
    // rebuild() fills these by index, so their order must match there. They show a dash until a
    // page has come.
    m_counters = {deskCpKpiCard(l10n.deskCppStatEnabled(), kCpDash, &TlColors::text),
                  deskCpKpiCard(l10n.deskCppStatApproval(), kCpDash, &TlColors::amberText),
                  deskCpKpiCard(l10n.deskCpvStatOpenCr(), kCpDash, &TlColors::text),
                  deskCpKpiCard(l10n.deskCpoWDelayed(), kCpDash, &TlColors::amberText)};
    top->addWidget(deskKpiRow(m_counters));

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    // Starts with the "none" choice alone; rebuild() adds the clients once they are known.
    m_clientChip = new DeskCpMultiChip(l10n.deskColClient(), {{QStringLiteral("none"), l10n.deskNoClient()}}, m_clients);
    connect(m_clientChip, &DeskCpMultiChip::changed, this,
            [this](const QStringList& values) { changed([this, values] { m_clients = values; }); });
    filters->addWidget(m_clientChip);
    QList<std::pair<QString, QString>> statuses;
    for (ClientProjectStatus status : kClientProjectStatuses) statuses.append({wireText(status), deskCpProjectStatusName(l10n, status)});
    m_statusChip = new DeskCpMultiChip(l10n.deskCppColStatus(), statuses, m_statuses);
    connect(m_statusChip, &DeskCpMultiChip::changed, this,
            [this](const QStringList& values) { changed([this, values] { m_statuses = values; }); });
    filters->addWidget(m_statusChip);
    QList<std::pair<QString, QString>> phases;
    for (const QString& phase : portalProjectPhases()) phases.append({phase, deskCpPhaseName(l10n, phase)});
    m_phaseChip = new DeskCpMultiChip(l10n.phase(), phases, m_phases);
    connect(m_phaseChip, &DeskCpMultiChip::changed, this,
            [this](const QStringList& values) { changed([this, values] { m_phases = values; }); });
    filters->addWidget(m_phaseChip);
    m_portalChip = new DeskCpMultiChip(l10n.deskCppColPortal(),
                                       {{QStringLiteral("on"), l10n.deskCppPortalOn()},
                                        {QStringLiteral("off"), l10n.deskCppPortalOff()}},
                                       m_portal);
    connect(m_portalChip, &DeskCpMultiChip::changed, this,
            [this](const QStringList& values) { changed([this, values] { m_portal = values; }); });
    filters->addWidget(m_portalChip);
    filters->addStretch(1);
    m_search = new DeskSearchField(l10n.deskCppSearch(), m_searchText, 320);
    connect(m_search, &DeskSearchField::changed, this,
            [this](const QString& text) { changed([this, text] { m_searchText = text; }); });
    filters->addWidget(m_search);
    top->addLayout(filters);
    column->addLayout(top);

    m_table = new TlDataTable<PortalProject>;
    m_table->setRowKey([](const PortalProject& row) { return row.id; });
    m_table->setAccessibleName(l10n.deskCpPortalProjects());
    m_table->setRowHeight(56);
    m_table->setSortEnabled(true);
    m_table->onOpen([this](const PortalProject& row) {
        if (const auto location = PortalPaths::project(row.id)) m_container.read(deskRouterProvider)->go(*location);
    });
    connect(m_table, &TlDataTableBase::sortRequested, this,
            [this](const TlSort& sort) { changed([this, sort] { m_sort = sort; }); });
    m_empty = new TlEmptyState(l10n.deskCppEmpty(), {.icon = cp_icon::folder, .compact = true});
    m_table->setEmptyView(m_empty);
    m_pager = deskListPager(m_page, m_size, [this](int page) { setPage(page); },
                            [this](int size) { setPageSize(size); });
    m_body = new DeskCpBody(8, cpTableCard(m_table, m_pager));
    column->addWidget(m_body, 1);

    // rebuild() uses the widgets made above, so the watcher comes last and the first run is
    // started by hand.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

PortalProjectQuery DeskCpProjectsPage::query() const {
    PortalProjectQuery q;
    q.clients = m_clients;
    q.descending = m_sort && !m_sort->ascending;
    q.limit = m_size;
    q.page = m_page;
    q.phases = m_phases;
    // On and off together mean the same as neither, so the portal filter is sent only when exactly
    // one is chosen: with "on" alone q.portal is "on", with both it is left unset.
    if (m_portal.size() == 1) q.portal = m_portal.first();
    q.search = m_searchText;
    if (m_sort) q.sort = m_sort->key;
    q.statuses = m_statuses;
    return q;
}

// The assignment comes as a function so that the page reset and the rebuild follow it in one
// place. The page goes back to 1 because the old one may not exist in the new result: page 5 of a
// list that now fits on one page would ask for rows past its end.
void DeskCpProjectsPage::changed(const std::function<void()>& change) {
    change();
    m_page = 1;
    m_watcher->rebuild();
}

void DeskCpProjectsPage::setPage(int page) {
    m_page = page;
    m_watcher->rebuild();
}

void DeskCpProjectsPage::setPageSize(int size) {
    m_size = size;
    // Page boundaries move with the size: row 30 is on page 2 at 25 a page but on page 1 at 50, so
    // the old number would point elsewhere.
    m_page = 1;
    m_watcher->rebuild();
}

bool DeskCpProjectsPage::event(QEvent* event) {
    // Cells take colours while they are filled, such as the theme's primary colour for a bar
    // without its own, so a new theme needs them filled again.
    if (event->type() == TlThemeChangeEvent::eventType()) m_watcher->rebuild();
    return QWidget::event(event);
}

bool DeskCpProjectsPage::isBusy(const PortalProject& project, const char* field) const {
    // The key joins id and field, as in "p1:status", so a project's status, phase and portal are
    // busy each on their own and saving one leaves the others usable.
    return m_busy.contains(project.id + u':' + QLatin1String(field));
}

// `field` must be the same word that isBusy(), shownValue() and choose() are asked with, or the
// busy mark and the waiting choice are not found.
void DeskCpProjectsPage::run(const PortalProject& project, const QString& field, QCoro::Task<> call,
                             const QString& successText) {
    const QString key = project.id + u':' + field;
    runBusyWrite(
        this, deskCpProjectChange(m_container, std::move(call), TlMessenger::of(this), successText, std::nullopt),
        [this, key](bool busy) {
            if (busy) {
                m_busy.insert(key);
            } else {
                m_busy.remove(key);
                // A choice made while this one saved goes next.
                if (std::function<void()> next = m_choices.value(key).next) {
                    // Cleared before it runs, since next() comes back through run() and would
                    // otherwise be started again when that save ends.
                    m_choices[key].next = {};
                    next();
                }
            }
            m_watcher->rebuild();
        },
        // Saved: the chosen value shows until the list has loaded again.
        [this, key] {
            // contains() comes first, as operator[] would add an empty choice for a portal write.
            if (m_choices.contains(key)) m_choices[key].saved = true;
        },
        // Refused: the service's value shows again, unless another choice waits.
        [this, key] {
            if (!m_choices.value(key).next) m_choices.remove(key);
        });
}

// A choice goes before the stored value: with Design stored and UAT chosen, UAT shows until the
// choice is removed.
QString DeskCpProjectsPage::shownValue(const PortalProject& project, const char* field, const QString& stored) const {
    const auto it = m_choices.constFind(project.id + u':' + QLatin1String(field));
    return it == m_choices.constEnd() ? stored : it->value;
}

// A drop-down's choice: it shows at once; a choice made while the field saves waits for that save, the
// newest of them going next.
void DeskCpProjectsPage::choose(const PortalProject& project, const char* field, const QString& value,
                                std::function<void()> save) {
    const QString key = project.id + u':' + QLatin1String(field);
    // Makes the entry at the first choice. The reference is not used after save(), which can
    // change m_choices.
    Choice& choice = m_choices[key];
    choice.value = value;
    // Takes back the mark of an earlier save, so the reload that follows it does not drop this
    // newer choice.
    choice.saved = false;
    if (isBusy(project, field)) {
        // There is one waiting place, overwritten each time: if Design is saving and UAT and then
        // Deployment are chosen, UAT is never sent and Deployment goes when Design is done.
        choice.next = std::move(save);
        m_watcher->rebuild();
        return;
    }
    save();
}

void DeskCpProjectsPage::setPortal(const PortalProject& project, bool enabled) {
    // The switch has no waiting choice: a request during a running change is dropped, and the row
    // shows the stored value until the list has loaded again.
    if (isBusy(project, "portal")) return;
    if (enabled) {
        const QString text = deskCpPortalSwitchedText(tlCatalogue(this), project.name, true);
        run(project, QStringLiteral("portal"), m_container.read(portalProjectsApiProvider)->setPortal(project.id, true), text);
        return;
    }
    const QPointer<DeskCpProjectsPage> self(this);
    runFor(this, deskCpConfirmPortalOff(this, project.name, project.activeClientUsers), [self, project](bool yes) {
        // The answer may come after the page has gone or another change has begun, so both are
        // asked again. `project` is captured as a copy, since the row it came from may have been
        // replaced meanwhile.
        if (!yes || !self || self->isBusy(project, "portal")) return;
        const QString text = deskCpPortalSwitchedText(tlCatalogue(self), project.name, false);
        self->run(project, QStringLiteral("portal"),
                  self->m_container.read(portalProjectsApiProvider)->setPortal(project.id, false), text);
    });
}

void DeskCpProjectsPage::setStatus(const PortalProject& project, ClientProjectStatus status) {
    const QPointer<DeskCpProjectsPage> self(this);
    // The save may have to wait for a running one, so the function checks the page and takes the
    // words when it runs. Only the status is given; no phase together with false leaves the phase
    // out of this write.
    choose(project, "status", wireText(status), [self, project, status] {
        if (!self) return;
        const QString text = tlCatalogue(self).deskCppUpdated(project.name);
        self->run(project, QStringLiteral("status"),
                  self->m_container.read(portalProjectsApiProvider)->saveOverview(project.id, status, std::nullopt, false), text);
    });
}

void DeskCpProjectsPage::setPhase(const PortalProject& project, std::optional<QString> phase) {
    const QPointer<DeskCpProjectsPage> self(this);
    // An empty text stands for no phase, the same value the "not set" item has, so the drop-down
    // finds it.
    choose(project, "phase", phase.value_or(QString()), [self, project, phase] {
        if (!self) return;
        const QString text = tlCatalogue(self).deskCppUpdated(project.name);
        // The last argument tells clearing from leaving alone: choosing UAT sends no status, UAT
        // and false; choosing "not set" sends no status, no phase and true, while a status save
        // sends no phase with false.
        self->run(project, QStringLiteral("phase"),
                  self->m_container.read(portalProjectsApiProvider)->saveOverview(project.id, std::nullopt, phase, !phase), text);
    });
}

// The table's columns: the project, its client, the status and phase picks, the progress, the next
// milestone, the active users, the portal switch and the row menu.
QList<TlColumn<PortalProject>> DeskCpProjectsPage::tableColumns() {
    // The columns are made anew for each rebuild, so the words and the locale in them are current.
    // Cell functions that need the page capture a guarded pointer and look up busy marks and
    // choices when a cell is filled.
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QPointer<DeskCpProjectsPage> self(this);
    QList<std::pair<QString, QString>> statusItems;
    for (ClientProjectStatus status : kClientProjectStatuses)
        statusItems.append({wireText(status), deskCpProjectStatusName(l10n, status)});
    QList<std::pair<QString, QString>> phaseItems{{QString(), l10n.notSet()}};
    for (const QString& phase : portalProjectPhases()) phaseItems.append({phase, deskCpPhaseName(l10n, phase)});
    const QString statusHeader = l10n.deskCppColStatus();
    const QString phaseHeader = l10n.phase();

    QList<TlColumn<PortalProject>> columns;
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const PortalProject& r, QWidget* reuse) { return deskNameCell(reuse, r.color, r.name); },
                    .width = 240, .sortable = true, .resizable = true});
    columns.append({.key = "client", .label = l10n.deskColClient(),
                    .cell = [self](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        if (r.organizationName)
                            return deskTextCell(reuse, *r.organizationName, tlTextRoles().body, &TlColors::text);
                        return deskTextCell(reuse, tlCatalogue(self).deskNoClient(), tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 170, .sortable = true, .resizable = true});
    columns.append({.key = "status", .label = statusHeader,
                    .cell = [self, statusItems, statusHeader](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        // If `reuse` is null or a cell of another kind, the cast gives null and a
                        // new pick is made. set() then replaces the values and the callback that
                        // belonged to the earlier row.
                        auto* pick = dynamic_cast<DeskCpPick*>(reuse);
                        if (!pick) pick = new DeskCpPick;
                        const bool busy = self && self->isBusy(r, "status");
                        const QString shown = self ? self->shownValue(r, "status", wireText(r.status)) : wireText(r.status);
                        pick->set(statusHeader + QStringLiteral(": ") + r.name, statusItems, shown, busy,
                                  [self, r](const QString& value) {
                                      if (!self) return;
                                      for (ClientProjectStatus status : kClientProjectStatuses)
                                          if (wireText(status) == value) self->setStatus(r, status);
                                  });
                        return pick;
                    },
                    .width = 170, .sortable = true, .resizable = true});
    columns.append({.key = "phase", .label = phaseHeader,
                    .cell = [self, phaseItems, phaseHeader](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        auto* pick = dynamic_cast<DeskCpPick*>(reuse);
                        if (!pick) pick = new DeskCpPick;
                        const bool busy = self && self->isBusy(r, "phase");
                        const QString stored = r.phase.value_or(QString());
                        pick->set(phaseHeader + QStringLiteral(": ") + r.name, phaseItems,
                                  self ? self->shownValue(r, "phase", stored) : stored, busy,
                                  [self, r](const QString& value) {
                                      if (!self) return;
                                      // The "not set" item comes back as an empty text and becomes
                                      // no phase, which setPhase() sends as clearing.
                                      self->setPhase(r, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
                                  });
                        return pick;
                    },
                    .width = 160, .sortable = true, .resizable = true});
    columns.append({.key = "progress", .label = l10n.deskCpjProgress(),
                    .cell = [self](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        // A missing colour gives an empty text, for which the theme's primary
                        // colour is the fallback.
                        const QColor color = colorFromHex(r.color.value_or(QString()), TlContext::tl(self).primary);
                        return deskBarCell(reuse, r.progress, color);
                    },
                    .width = 170, .sortable = true, .resizable = true});
    columns.append({.key = "next_milestone", .label = l10n.deskCppColMilestone(),
                    .cell = [locale](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<NextMilestoneCell*>(reuse);
                        if (!cell) cell = new NextMilestoneCell;
                        cell->set(r.nextMilestone, locale);
                        return cell;
                    },
                    .width = 190, .sortable = true, .resizable = true});
    columns.append({.key = "users", .label = l10n.deskCppColUsers(),
                    .cell = [self](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, tlCatalogue(self).deskCppActiveUsers(r.activeClientUsers), tlTextRoles().body, &TlColors::text);
                    },
                    .width = 130, .sortable = true, .resizable = true});
    columns.append({.key = "portal", .label = l10n.deskCppColPortal(),
                    .cell = [self](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        auto* cell = dynamic_cast<ProjectSwitchCell*>(reuse);
                        if (!cell) cell = new ProjectSwitchCell;
                        const AppLocalizations& words = tlCatalogue(self);
                        // A missing client disables the switch only while the portal is off. The
                        // hint follows the same case: link a client first, otherwise the present
                        // state.
                        const bool first = needsClientFirst(r);
                        const QString tip = first ? words.deskCppLinkFirst()
                                                  : (r.portalEnabled ? words.deskCppPortalOn() : words.deskCppPortalOff());
                        const bool busy = self && self->isBusy(r, "portal");
                        cell->set(words.deskCppColPortal() + QStringLiteral(": ") + r.name, r.portalEnabled, !first && !busy,
                                  tip, [self, r](bool value) {
                                      if (self) self->setPortal(r, value);
                                  });
                        return cell;
                    },
                    .width = 90, .sortable = true, .resizable = true});
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self](const PortalProject& r, QWidget* reuse) -> QWidget* {
                        // Without a client, or when no location can be made for it, `open` stays
                        // an empty function and the entry is listed without an action.
                        const std::optional<QString> location =
                            r.organizationId ? deskCpWorkspaceLocation(*r.organizationId) : std::nullopt;
                        std::function<void()> open;
                        if (location)
                            open = [self, location] {
                                if (self) self->m_container.read(deskRouterProvider)->go(*location);
                            };
                        const QList<DeskCpMenuEntry> entries{{cp_icon::workspaces, tlCatalogue(self).deskCppOpenClient(), open}};
                        return cpRowMenuCell(reuse, r.name, entries);
                    },
                    .width = 56, .minWidth = 56});
    return columns;
}

void DeskCpProjectsPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);

    QList<std::pair<QString, QString>> clients{{QStringLiteral("none"), l10n.deskNoClient()}};
    clients.append(cpClientOptions(m_watcher));
    m_clientChip->setChoices(clients);

    // The query is the provider's key: another filter, sort or page has an answer of its own. The
    // retry further down keeps this copy and so invalidates the query that failed, whatever the
    // filters say by then.
    const PortalProjectQuery key = query();
    const AsyncValue<PortalProjectPage> value = m_watcher->watch(portalProjectsProvider(key));
    const PortalProjectPage* page = m_answer.take(key, value);
    if (page) {
        const PortalProjectStats& s = page->stats;
        m_counters[0]->setValue(QString::number(s.portalEnabled) + QStringLiteral(" / ") + QString::number(s.total));
        m_counters[1]->setValue(QString::number(s.awaitingApproval));
        m_counters[2]->setValue(QString::number(s.openChangeRequests));
        m_counters[3]->setValue(QString::number(s.delayedMilestones));
    } else {
        for (DeskKpiCard* card : m_counters) card->setValue(kCpDash);
    }
    if (!page) {
        if (m_answer.hasFailed())
            m_body->showError(m_answer.error(), [this, key] { m_container.invalidate(*portalProjectsProvider(key)); }, {}, {},
                              tlAsked({tlAskedSearch(l10n, key.search), tlAskedPage(l10n, key.page)}));
        else m_body->showLoading();
        return;
    }
    m_body->showContent();
    // Once the list has loaded again, saved choices are what it shows.
    if (!value.isLoading()) m_choices.removeIf([](const auto& entry) { return entry.value().saved; });
    // Sort and page do not count: only the search or a filter changes the words for an empty
    // table.
    const bool filtered = !m_searchText.isEmpty() || !m_clients.isEmpty() || !m_statuses.isEmpty() ||
                          !m_phases.isEmpty() || !m_portal.isEmpty();
    m_empty->setTitle(filtered ? l10n.deskCpcEmptyFiltered() : l10n.deskCppEmpty());

    // Set before the rows, so that they are filled by the new cell functions.
    m_table->setColumns(tableColumns());
    m_table->setSort(m_sort);
    m_table->setRows(page->items);
    m_pager->setValues(m_page, m_size, page->total);
}

}  // namespace tallowen

#include "moc_projects_page.cpp"
