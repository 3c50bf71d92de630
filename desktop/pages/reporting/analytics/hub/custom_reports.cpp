/*
 * Supplies the custom reports of the analytics hub: rows for saved templates, the page that opens
 * one by id, the dashboard pages, and the titles, descriptions and sample series of the report
 * kinds. A row holds a copy of its template and only emits signals. The all-reports page listens,
 * calls the API and on success invalidates analyticsTemplatesProvider, so a change reaches the
 * screen through a reload and not by editing rows. The saved-report page watches the same provider
 * and keeps its report page for as long as the template is listed with a known kind.
 */
#include "desktop/pages/reporting/analytics/hub/hub_page.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/pages/report_pages.h"
#include "features/auth/application/auth_controller.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kBookmark{0xe867};
constexpr TlIcon kMore{0xe5d4};
constexpr TlIcon kDashboard{0xe871};
constexpr TlIcon kAdd{0xe145};
constexpr TlIcon kDelete{0xe872};
constexpr int kNameLimit = 60;

// Ends in a slash because the id's segment is appended to it directly.
const QString kCustomPrefix = QStringLiteral("/reporting/analytics/custom/");

// Does nothing when the container has no router to give.
void goFromCustomReports(Container& container, const QString& location) {
    if (const auto router = container.read(deskRouterProvider)) router->go(location);
}

}  // namespace

// Fixed illustrative series, not computed from any report: ten values for each kind, all between
// 28 and 84. A value outside the enum gives an empty list, so callers can't count on ten.
QList<double> analyticsHubSample(AnalyticsReport report) {
    switch (report) {
    case AnalyticsReport::projectHealth: return {70, 55, 48, 62, 40, 52, 36, 44, 30, 38};
    case AnalyticsReport::plannedVsActualTasks: return {40, 52, 48, 64, 58, 70, 62, 74, 68, 80};
    case AnalyticsReport::plannedVsActualMilestones: return {30, 42, 36, 50, 44, 58, 48, 62, 54, 66};
    case AnalyticsReport::utilization: return {55, 62, 58, 70, 66, 74, 68, 72, 64, 76};
    case AnalyticsReport::timeReport: return {38, 52, 44, 68, 56, 72, 48, 80, 60, 74};
    case AnalyticsReport::budgetTracking: return {30, 40, 48, 56, 62, 70, 66, 74, 78, 84};
    case AnalyticsReport::velocity: return {45, 58, 52, 66, 60, 72, 64, 70, 68, 76};
    case AnalyticsReport::cumulativeFlow: return {28, 36, 44, 52, 58, 64, 70, 74, 78, 82};
    case AnalyticsReport::timeInStatus: return {62, 54, 48, 58, 42, 50, 38, 46, 34, 40};
    }
    return {};
}

// The title also opens the subtitle of a custom row, so a change of wording shows there too. A
// value outside the enum gives an empty string.
QString analyticsReportTitle(const AppLocalizations& l10n, AnalyticsReport report) {
    switch (report) {
    case AnalyticsReport::projectHealth: return l10n.anProjectHealth();
    case AnalyticsReport::plannedVsActualTasks: return l10n.anPlannedVsActualTasks();
    case AnalyticsReport::plannedVsActualMilestones: return l10n.anPlannedVsActualMilestones();
    case AnalyticsReport::utilization: return l10n.anUtilization();
    case AnalyticsReport::timeReport: return l10n.anTimeReport();
    case AnalyticsReport::budgetTracking: return l10n.anBudgetTracking();
    case AnalyticsReport::velocity: return l10n.anVelocity();
    case AnalyticsReport::cumulativeFlow: return l10n.anCumulativeFlow();
    case AnalyticsReport::timeInStatus: return l10n.anTimeInStatus();
    }
    return {};
}

QString analyticsReportDescription(const AppLocalizations& l10n, AnalyticsReport report) {
    switch (report) {
    case AnalyticsReport::projectHealth: return l10n.anDescProjectHealth();
    case AnalyticsReport::plannedVsActualTasks: return l10n.anDescPlannedVsActualTasks();
    case AnalyticsReport::plannedVsActualMilestones: return l10n.anDescPlannedVsActualMilestones();
    case AnalyticsReport::utilization: return l10n.anDescUtilization();
    case AnalyticsReport::timeReport: return l10n.anDescTimeReport();
    case AnalyticsReport::budgetTracking: return l10n.anDescBudgetTracking();
    case AnalyticsReport::velocity: return l10n.anDescVelocity();
    case AnalyticsReport::cumulativeFlow: return l10n.anDescCumulativeFlow();
    case AnalyticsReport::timeInStatus: return l10n.anDescTimeInStatus();
    }
    return {};
}

// ---- a custom report row ----

AnalyticsCustomRow::AnalyticsCustomRow(const AnalyticsTemplate& saved, const AuthUser& user, QWidget* parent)
    : TlButtonBase(1, parent) {
    // The whole row is a button that can take the keyboard focus, with the "more" button nested in
    // it. Each has its own click: the row's asks to open the report, the nested one's opens the
    // menu.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(new TlGlyph(kBookmark, 20, &TlColors::primaryText), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Both labels start empty; setTemplate fills them, so a new row and a reused one go through
    // the same code.
    m_title = analyticsText(QString(), tlTextRoles().heading, &TlColors::text);
    m_subtitle = analyticsText(QString(), tlTextRoles().caption, &TlColors::text3);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_more = new TlIconButton(kMore, tlCatalogue(this).anHubActions(), 20);
    row->addWidget(m_more, 0, Qt::AlignVCenter);
    connect(m_more, &QAbstractButton::clicked, this, &AnalyticsCustomRow::openMenu);
    connect(this, &QAbstractButton::clicked, this, &AnalyticsCustomRow::openRequested);
    // Has to come last, as it writes to the labels and the "more" button created above.
    setTemplate(saved, user);
}

// Also called on a row already on screen when the list reloads, so it must refresh everything that
// depends on the template or the user. `user` is dereferenced and must not be null.
void AnalyticsCustomRow::setTemplate(const AnalyticsTemplate& saved, const AuthUser& user) {
    // Both copies are stored first because subtitle() below reads the members, not the arguments.
    m_template = saved;
    m_user = user;
    const AppLocalizations& l10n = tlCatalogue(this);
    m_title->setText(saved.name);
    m_subtitle->setText(subtitle());
    // Matches the owner test in entries(): for anyone else the menu would be empty, so its button
    // is hidden.
    m_more->setVisible(saved.ownerId == user->id);
    setAccessibleName(saved.name);
    setAccessibleDescription(m_subtitle->text());
    Q_UNUSED(l10n);
}

// Joins the parts that apply with a middle dot. The viewer's own velocity template, default and
// shared, reads as the velocity title, "you", the default badge and the shared badge; another
// person's plain one has just the title and the owner's name, or the title alone when no name is
// known. A kind that maps to no report uses the general custom report text.
QString AnalyticsCustomRow::subtitle() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    QStringList parts;
    const std::optional<AnalyticsReport> report = analyticsReportOfKind(m_template.kind);
    parts.append(report ? analyticsReportTitle(l10n, *report) : l10n.anDescCustomReport());
    if (m_template.ownerId == m_user->id) parts.append(l10n.anYou());
    else if (m_template.ownerName) parts.append(*m_template.ownerName);
    if (m_template.isDefault) parts.append(l10n.anDefaultBadge());
    if (m_template.isShared) parts.append(l10n.anSharedBadge());
    return parts.join(QStringLiteral(" · "));
}

// The single source of the menu: what a user may do is decided here, and each entry pairs a label
// with the signal it emits. Only the template's owner gets entries. A workspace owner or admin
// with a template that isn't the default sees all five, while an ordinary member whose template is
// already the default sees three: open, rename and delete.
QList<AnalyticsCustomRow::Entry> AnalyticsCustomRow::entries() const {
    if (m_template.ownerId != m_user->id) return {};
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<Entry> out{{l10n.anHubOpen(), &AnalyticsCustomRow::openRequested},
                     {l10n.anRenameTemplate(), &AnalyticsCustomRow::renameRequested}};
    if (!m_template.isDefault) out.append({l10n.anSetAsDefault(), &AnalyticsCustomRow::defaultRequested});
    if (m_user->owner || m_user->isAdmin)
        out.append({m_template.isShared ? l10n.anUnshareTemplate() : l10n.anShareWithWorkspace(),
                    &AnalyticsCustomRow::shareRequested});
    out.append({l10n.anDeleteTemplate(), &AnalyticsCustomRow::deleteRequested});
    return out;
}

// Built from the same entries() as the real menu, so the two can't drift apart.
QList<QString> AnalyticsCustomRow::menuLabels() const {
    QList<QString> labels;
    for (const Entry& entry : entries()) labels.append(entry.label);
    return labels;
}

void AnalyticsCustomRow::openMenu() {
    const QList<Entry> all = entries();
    // The Menu key and a right click also lead here on rows whose "more" button is hidden, so the
    // empty case does occur.
    if (all.isEmpty()) return;
    // The choices can outlive the row, which showTemplates deletes when a reload no longer lists
    // its template; the guarded pointer then turns a late choice into nothing.
    QPointer<AnalyticsCustomRow> self(this);
    QList<DeskChoice> choices;
    for (const Entry& entry : all) {
        // Copied by value, because the list of entries is gone by the time a choice is picked.
        const auto signal = entry.signal;
        choices.append(DeskChoice{entry.label, false, [self, signal] {
                                      if (self) emit(self->*signal)();
                                  }});
    }
    auto* menu = new TlMenu(choices, m_more);
    // The menu is created anew at each opening, so it has to free itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popUp(m_more);
}

void AnalyticsCustomRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel border stays inside the widget: at a width of 200 the
    // path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
    const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    p.fillPath(shape, c.surface);
    p.strokePath(shape, QPen(c.border, 1));
    // Painted after the fill and border, which would otherwise cover the hover and press feedback.
    tlPaintInk(p, this, shape, TlInkState{inkState().hovered, inkState().pressed, false});
    if (inkState().keyboardFocus)
        tlPaintFocusMark(p, this, shape);
}

void AnalyticsCustomRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Menu) {
        openMenu();
        return;
    }
    // Other keys must reach the base class, which handles the row's keys as a button.
    TlButtonBase::keyPressEvent(event);
}

void AnalyticsCustomRow::contextMenuEvent(QContextMenuEvent* event) {
    openMenu();
    // Accepted even when no menu opened, so the event doesn't travel on to a parent widget.
    event->accept();
}

// ---- a saved report ----

DeskAnCustomReportPage::DeskAnCustomReportPage(Container& container, QString id, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)) {
    // The column and m_watcher must both be set before the first pass, since rebuild() uses both.
    // That is why the pass is started separately and not from within the watcher's construction.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskAnCustomReportPage::~DeskAnCustomReportPage() = default;

// Chooses what the page shows from the state of the template list: an error or loading view
// without a list, the report page when the id is found and its kind has a page, else "Not found".
// A page already shown wins over building a new one.
void DeskAnCustomReportPage::rebuild() {
    // Kept in a local for the whole pass, because `list` and `found` below point into the value it
    // holds.
    const AsyncValue<QList<AnalyticsTemplate>> templates = m_watcher->watch(analyticsTemplatesProvider);
    const auto show = [this](QWidget* widget) {
        if (widget == m_shown) return;
        // Deleting a widget also takes it out of its layout, so the column holds one view at a
        // time.
        delete m_shown;
        m_shown = widget;
        m_column->addWidget(widget);
    };
    // A report page once shown stays while the template is listed, so a reload of the list keeps what
    // the person has typed or picked in it.
    const QList<AnalyticsTemplate>* list = templates.valueOrNull();
    const AnalyticsTemplate* found = nullptr;
    if (list) {
        for (const AnalyticsTemplate& t : *list) {
            if (t.id == m_id) {
                found = &t;
                break;
            }
        }
    }
    const std::optional<AnalyticsReport> report = found ? analyticsReportOfKind(found->kind) : std::nullopt;
    // Returns before any view is replaced. The page is therefore not given the reloaded template:
    // after a rename it goes on with the copy it was built from.
    if (m_page && report) return;
    if (!list) {
        // Cleared before show() deletes the page; a stale pointer would make the early return
        // above fire on a later pass and leave the wrong view up.
        m_page = nullptr;
        if (templates.hasError()) {
            auto* error = new TlErrorState(templates.error(), true);
            // Invalidating makes the provider load again, and the watcher then brings the result
            // back through rebuild().
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(analyticsTemplatesProvider); });
            show(error);
        } else {
            show(analyticsLoading());
        }
        return;
    }
    if (report) {
        // A known kind can still have no page, in which case nullptr falls through to the "Not
        // found" view below.
        if (QWidget* page = analyticsReportPage(m_container, *report, *found)) {
            m_page = page;
            page->setObjectName(pageKey());
            show(page);
            return;
        }
    }
    // A saved report that is not there is the kit's "Not found" view, whose way on leads to all reports.
    m_page = nullptr;
    auto* missing = new TlErrorState(std::make_exception_ptr(NotFoundException()), false);
    missing->setWayOn(TlWayOn::Way{tlCatalogue(this).anAllReports(), [this] {
                                       goFromCustomReports(m_container, QStringLiteral("/reporting/analytics"));
                                   }});
    show(missing);
}

// ---- dashboards ----

DeskAnDashboardsPage::DeskAnDashboardsPage(Container& container, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> actions;
    // For a guest the list of actions stays empty and the header shows only its title.
    if (!container.read(currentUserProvider)->isGuest) {
        auto* create = new TlButton(l10n.anCreateDashboard(), TlButtonVariant::primary);
        create->setLeadingIcon(kAdd);
        create->setEnabled(false);
        actions.append(create);
    }
    column->addWidget(new DeskFinHeader(l10n.anDashboards(), std::nullopt, actions));
    // The stretch of 1 gives the empty state all the height below the header.
    column->addWidget(
        new TlEmptyState(l10n.anNoDashboardsTitle(), {.message = l10n.anNoDashboardsDescription(), .icon = kDashboard}),
        1);
}

DeskAnDashboardPage::DeskAnDashboardPage(QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new DeskFinHeader(l10n.anDashboardTitle(), std::nullopt, {}));
    column->addWidget(new TlEmptyState(l10n.anDashboardCanvasEmptyTitle(),
                                       {.message = l10n.anDashboardCanvasEmptyDescription(), .icon = kDashboard}),
                      1);
}

// ---- the hub's custom reports ----

void DeskAnAllReportsPage::showTemplates(const QList<AnalyticsTemplate>& templates) {
    // Matches the rows on screen to a new list, reusing widgets by template id. With rows A, B, C
    // and a new list C, A: C is moved to place 0, A is then already at place 1 and stays, and B,
    // left over in m_rowById, is deleted. It relies on an id occurring once in the list, since the
    // map holds one row for each.
    const AuthUser user = m_container.read(currentUserProvider);
    QHash<QString, AnalyticsCustomRow*> kept;
    for (int i = 0; i < templates.size(); ++i) {
        const AnalyticsTemplate& saved = templates[i];
        // Taking the row out of the old map is what makes the leftovers after the loop exactly the
        // templates that are gone.
        AnalyticsCustomRow* row = m_rowById.take(saved.id);
        if (row) {
            row->setTemplate(saved, user);
        } else {
            // Signals are connected only for a new row; doing it for a reused one as well would
            // run every action twice. The handlers read the template through the row when they
            // fire, so a later setTemplate needs no new connections.
            row = new AnalyticsCustomRow(saved, user);
            QPointer<AnalyticsCustomRow> guard(row);
            connect(row, &AnalyticsCustomRow::openRequested, this, [this, guard] {
                // An id that fails the check is never put into a route, and the click does
                // nothing.
                if (!guard || !Routes::isSafeId(guard->savedTemplate().id)) return;
                goFromCustomReports(m_container, kCustomPrefix + Routes::segment(guard->savedTemplate().id));
            });
            connect(row, &AnalyticsCustomRow::renameRequested, this, [this, guard] { renameTemplate(guard); });
            connect(row, &AnalyticsCustomRow::deleteRequested, this, [this, guard] { deleteTemplate(guard); });
            connect(row, &AnalyticsCustomRow::defaultRequested, this, [this, guard] {
                if (!guard) return;
                const auto api = m_container.read(analyticsApiProvider);
                run(api->setDefaultTemplate(guard->savedTemplate().id), tlCatalogue(this).anTemplateDefaultSet());
            });
            connect(row, &AnalyticsCustomRow::shareRequested, this, [this, guard] {
                if (!guard) return;
                const auto api = m_container.read(analyticsApiProvider);
                const AnalyticsTemplate& t = guard->savedTemplate();
                // Sends the opposite of the current state, so one menu entry both shares and
                // unshares.
                run(api->shareTemplate(t.id, !t.isShared), tlCatalogue(this).anTemplateShareUpdated());
            });
        }
        kept.insert(saved.id, row);
        // In the service's order; a row already in its place stays put (and keeps the focus).
        if (m_rows->indexOf(row) != i) {
            m_rows->removeWidget(row);
            m_rows->insertWidget(i, row);
        }
    }
    for (AnalyticsCustomRow* gone : std::as_const(m_rowById)) delete gone;
    m_rowById = kept;
    // Hides the whole section when there are no templates.
    m_custom->setVisible(!templates.isEmpty());
}

// The common end of the four actions that change a template. Only success invalidates the list and
// shows the given message; a failure shows the error and leaves the list as it was.
void DeskAnAllReportsPage::run(QCoro::Task<> action, const QString& success) {
    // The callbacks capture the container and a messenger taken up front, so neither needs the
    // page itself.
    Container* container = &m_container;
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(
        this, std::move(action),
        [container, messenger, success] {
            container->invalidate(analyticsTemplatesProvider);
            messenger.success(success);
        },
        [messenger](const AppException& error) { messenger.error(error); });
}

void DeskAnAllReportsPage::renameTemplate(AnalyticsCustomRow* row) {
    if (!row) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    QPointer<AnalyticsCustomRow> guard(row);
    // Name and id are copied before the dialog opens, because the row may be updated or deleted
    // while it is up.
    const QString current = row->savedTemplate().name;
    const QString id = row->savedTemplate().id;
    runFor(this,
           showTlTextDialog(this, l10n.save(), l10n.anRenameTemplate(),
                            {.hint = l10n.anTemplateNamePlaceholder(), .initial = current}),
           [this, guard, current, id](const std::optional<QString>& typed) {
               // No value means the dialog was left without a name; a null guard means the
               // template went from the list meanwhile. Either way nothing is sent.
               if (!typed || !guard) return;
               const QString name = typed->trimmed();
               // Compared after trimming, so "  Sprint " typed over "Sprint" counts as unchanged
               // and makes no request.
               if (name.isEmpty() || name == current) return;
               const AppLocalizations& texts = tlCatalogue(this);
               // Counts UTF-16 units of the trimmed name: 60 pass, 61 are refused, and an emoji
               // usually takes two or more. The dialog has closed by then, so the user has to
               // start the rename again.
               if (name.size() > kNameLimit) {
                   TlMessenger::of(this).show(texts.anTemplateNameTooLong(QString::number(kNameLimit)),
                                              {.kind = TlNoticeKind::error});
                   return;
               }
               run(m_container.read(analyticsApiProvider)->renameTemplate(id, name), texts.anTemplateRenamed());
           });
}

void DeskAnAllReportsPage::deleteTemplate(AnalyticsCustomRow* row) {
    if (!row) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    QPointer<AnalyticsCustomRow> guard(row);
    // Copied for the same reason as in renameTemplate: the answer comes later, when the row may be
    // gone.
    const QString id = row->savedTemplate().id;
    runFor(this,
           showTlConfirm(this, l10n.anDeleteTemplate(), l10n.anDeleteTemplateConfirm(),
                         {.message = row->savedTemplate().name, .icon = kDelete, .destructive = true}),
           [this, guard, id](bool confirmed) {
               if (!confirmed || !guard) return;
               // The row isn't removed here; it goes when the reloaded list reaches showTemplates
               // without this id.
               run(m_container.read(analyticsApiProvider)->deleteTemplate(id), tlCatalogue(this).anTemplateDeleted());
           });
}

}  // namespace tallowen
