/*
 * Shows one portal project under a header and a row of tabs, and keeps that frame while the
 * record, the tab or the route changes. The watcher's callback rebuild() reads the project for
 * m_id and chooses between loading, failure and content; showProject() fills the frame, which
 * buildContent() makes without data, and buildTab() puts in the widget of the current tab. m_shown
 * holds the record on screen and m_builtTab the tab whose widget exists, so both must be reset
 * when the content is dropped. A portal write marks the page busy until it ends, and the record is
 * then loaded again.
 */
#include "desktop/pages/client_portal/projects/project_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/projects/access_tab.h"
#include "desktop/pages/client_portal/projects/files_tab.h"
#include "desktop/pages/client_portal/projects/milestones_tab.h"
#include "desktop/pages/client_portal/projects/overview_tab.h"
#include "desktop/pages/client_portal/projects/tasks_tab.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/portal/application/portal_clients.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

const QString kProjectsPath = QStringLiteral("/client-portal/projects");

constexpr DeskCpProjectTab kProjectTabs[] = {DeskCpProjectTab::overview, DeskCpProjectTab::milestones,
                                             DeskCpProjectTab::tasks,    DeskCpProjectTab::files,
                                             DeskCpProjectTab::discussions, DeskCpProjectTab::access};

QString projectTabLabel(const AppLocalizations& l10n, DeskCpProjectTab tab) {
    switch (tab) {
    case DeskCpProjectTab::overview: return l10n.deskOverview();
    case DeskCpProjectTab::milestones: return l10n.deskCpmTab();
    case DeskCpProjectTab::tasks: return l10n.deskCpsSharedTasks();
    case DeskCpProjectTab::files: return l10n.deskCpsSharedFiles();
    case DeskCpProjectTab::discussions: return l10n.deskCpqTabDiscussions();
    case DeskCpProjectTab::access: return l10n.deskCpjTabAccess();
    }
    return {};
}

// Joins client, phase and status, for example "Client A · Design · On track". A project without a
// client starts with the no-client words, and a missing or empty phase is left out, so no
// separator stands alone.
QString subtitleOf(const AppLocalizations& l10n, const PortalProject& project) {
    QStringList parts{project.organizationName.value_or(l10n.deskCpjNoClient())};
    if (project.phase && !project.phase->isEmpty()) parts.append(deskCpPhaseName(l10n, *project.phase));
    parts.append(deskCpProjectStatusName(l10n, project.status));
    return parts.join(QStringLiteral(" · "));
}

}  // namespace

DeskCpProjectTab deskCpProjectTab(const std::optional<QString>& text) {
    if (!text) return DeskCpProjectTab::overview;
    if (*text == u"milestones") return DeskCpProjectTab::milestones;
    if (*text == u"tasks") return DeskCpProjectTab::tasks;
    if (*text == u"files") return DeskCpProjectTab::files;
    if (*text == u"discussions") return DeskCpProjectTab::discussions;
    if (*text == u"access") return DeskCpProjectTab::access;
    return DeskCpProjectTab::overview;
}

// The widget comes back without a parent; the caller must put it into a layout or own it in
// another way. The overview and discussions get only the project id, the others the whole record.
QWidget* deskCpProjectTabWidget(Container& container, DeskCpProjectTab tab, const PortalProject& project) {
    switch (tab) {
    case DeskCpProjectTab::overview: return new DeskCpProjectOverview(container, project.id);
    case DeskCpProjectTab::milestones: return new DeskCpProjectMilestones(container, project);
    case DeskCpProjectTab::tasks: return new DeskCpProjectTasks(container, project);
    case DeskCpProjectTab::files: return new DeskCpProjectFiles(container, project);
    case DeskCpProjectTab::discussions: return new DeskCpDiscussionsPage(container, project.id);
    case DeskCpProjectTab::access: return new DeskCpProjectAccess(container, project);
    }
    return new QWidget;
}

// `tab` must be the tab that `tabWidget` was made for, since the casts are unchecked. That is why
// showProject() passes m_builtTab here and not m_tab.
void deskCpProjectTabUpdate(QWidget* tabWidget, DeskCpProjectTab tab, const PortalProject& project) {
    switch (tab) {
    case DeskCpProjectTab::overview: break;  // reads the overview of the same id
    case DeskCpProjectTab::milestones: static_cast<DeskCpProjectMilestones*>(tabWidget)->setProject(project); break;
    case DeskCpProjectTab::tasks: static_cast<DeskCpProjectTasks*>(tabWidget)->setProject(project); break;
    case DeskCpProjectTab::files: static_cast<DeskCpProjectFiles*>(tabWidget)->setProject(project); break;
    case DeskCpProjectTab::discussions: break;  // keyed by the project id alone
    case DeskCpProjectTab::access: static_cast<DeskCpProjectAccess*>(tabWidget)->setProject(project); break;
    }
}

// The one banner over the tabs: a rounded amber box with a warning mark and the text.
class DeskCpProjectPage::Banner : public QWidget {
public:
    Banner() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(10);
        // This label stays empty and only keeps a 20 by 20 place in the row; paintEvent() draws
        // the mark at its geometry.
        m_icon = new TlLabel;
        m_icon->setFixedSize(20, 20);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        m_text = new TlLabel;
        m_text->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
        m_text->setWrapping(true);
        row->addWidget(m_text, 1);
    }
    void setText(const QString& text) {
        m_text->setText(text);
        setVisible(!text.isEmpty());
    }
    // isHidden() asks for the banner's own hidden flag, so the text is also given while the page
    // itself is not on screen yet; isVisible() would be false then.
    QString text() const { return isHidden() ? QString() : m_text->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(path, c.amberSoft);
        p.setPen(QPen(c.border, 1));
        p.drawPath(path);
        cp_icon::warning.paint(p, QRectF(m_icon->geometry()), 20, c.amberText);
    }

private:
    TlLabel* m_icon;
    TlLabel* m_text;
};

// m_tab is declared before m_tabName, so the tab is read from `tab` before its text is moved away.
// The order of these two members must stay.
DeskCpProjectPage::DeskCpProjectPage(Container& container, QString projectId, std::optional<QString> tab, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(projectId)), m_tab(deskCpProjectTab(tab)), m_tabName(std::move(tab)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new DeskCpItemStack;
    layout->addWidget(m_body);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // New words: the frame is made again around the same data.
        if (m_body->content()) {
            m_body->dropContent();
            m_tabContent = nullptr;
            // Without this reset buildTab() would take the tab as built and leave the new frame
            // empty.
            m_builtTab.reset();
            m_shown.reset();
        }
        m_watcher->rebuild();
    });
}

void DeskCpProjectPage::setRoute(const DeskRouteMatch& match) {
    const QString id = match.param(QStringLiteral("id"));
    const std::optional<QString> name =
        match.params.contains(QStringLiteral("tab")) ? std::optional(match.param(QStringLiteral("tab"))) : std::nullopt;
    if (id != m_id) {
        // Another project on the same route: everything of the last one goes.
        m_id = id;
        m_busy = false;
        m_tabName = name;
        m_tab = deskCpProjectTab(name);
        if (m_body->content()) {
            m_body->dropContent();
            m_tabContent = nullptr;
        }
        m_builtTab.reset();
        m_shown.reset();
        m_watcher->rebuild();
        return;
    }
    // The name is compared with the last route and not with m_tab, as tabs picked in the bar leave
    // the location alone. With the route at "files" and tasks picked, a repeat of the same route
    // returns here and tasks stay open.
    if (name == m_tabName) return;
    m_tabName = name;
    selectTab(deskCpProjectTab(name));
}

void DeskCpProjectPage::selectTab(DeskCpProjectTab tab) {
    if (tab == m_tab) return;
    m_tab = tab;
    // There is no bar before the first content; m_tab is then only remembered and buildContent()
    // starts with it. m_tab is set first, so if the bar reports this change back, the check above
    // ends it.
    if (m_tabs) m_tabs->setCurrent(int(tab));
    buildTab();
}

QString DeskCpProjectPage::bannerText() const {
    return m_banner ? m_banner->text() : QString();
}

QString DeskCpProjectPage::form() const {
    return m_body->form();
}

void DeskCpProjectPage::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

void DeskCpProjectPage::showFailure(const std::exception_ptr& error) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Hands over both outcomes: the words for a project that is not there, with a way back to the
    // list, and a retry that invalidates the provider. The retry reads m_id when pressed, so it
    // follows a change of project.
    m_body->showFailure(
        error,
        {.title = l10n.deskCpjNotFound(), .message = l10n.deskCpjNotFoundBody(), .actionLabel = l10n.deskProjects(),
         .onAction = [this] { go(kProjectsPath); }},
        [this] { m_container.invalidate(*portalProjectProvider(m_id)); });
}

void DeskCpProjectPage::rebuild() {
    const AsyncValue<PortalProject> value = m_watcher->watch(portalProjectProvider(m_id));
    // A value goes before an error or a loading state that comes with it, so a failed reload that
    // still carries the project does not replace the page.
    const PortalProject* project = value.valueOrNull();
    if (!project) {
        if (value.hasError()) showFailure(value.error());
        else m_body->showLoading();
        return;
    }
    if (m_body->content() && m_shown && *m_shown == *project) {
        // Only the busy mark may have changed.
        m_switch->setEnabled(project->organizationId && !m_busy);
        return;
    }
    m_shown = *project;
    showProject(*project);
}

void DeskCpProjectPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* back = new TlButton(l10n.deskProjects(), TlButtonVariant::ghost);
    back->setCompact(true);
    back->setLeadingIcon(cp_icon::back);
    connect(back, &TlButton::clicked, this, [this] { go(kProjectsPath); });
    m_preview = new TlButton(l10n.deskCpjPreviewAs(), TlButtonVariant::outline);
    m_preview->setCompact(true);
    m_preview->setLeadingIcon(cp_icon::eye);
    connect(m_preview, &TlButton::clicked, this, [this] {
        if (Routes::isSafeId(m_id)) go(QStringLiteral("/client-portal/preview?project=") + Routes::segment(m_id));
    });
    auto* portal = new QWidget;
    auto* portalRow = new QHBoxLayout(portal);
    portalRow->setContentsMargins(8, 0, 0, 0);
    portalRow->setSpacing(8);
    auto* portalLabel = new TlLabel(l10n.deskCpjPortalSwitch());
    portalLabel->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    portalRow->addWidget(portalLabel);
    m_switch = new TlSwitch;
    m_switch->setAccessibleName(l10n.deskCpjPortalSwitch());
    // The click only requests a change; showProject() sets the switch's value from the loaded
    // record.
    connect(m_switch, &TlSwitch::changeRequested, this, [this](bool value) { setPortal(value); });
    portalRow->addWidget(m_switch);
    m_header = new DeskFinHeader(QString(), QString(), {back, m_preview, portal});
    column->addWidget(m_header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(12);
    QList<TlTabBar::Tab> tabs;
    for (DeskCpProjectTab tab : kProjectTabs) tabs.append({int(tab), projectTabLabel(l10n, tab)});
    m_tabs = new TlTabBar(tabs, int(m_tab));
    connect(m_tabs, &TlTabBar::changed, this, [this](const QVariant& value) { selectTab(DeskCpProjectTab(value.toInt())); });
    body->addWidget(m_tabs);
    m_banner = new Banner;
    m_banner->hide();
    body->addWidget(m_banner);
    m_tabHolder = new QVBoxLayout;
    m_tabHolder->setContentsMargins(0, 0, 0, 12);
    body->addLayout(m_tabHolder, 1);
    column->addLayout(body, 1);
    m_body->setContent(content);
}

void DeskCpProjectPage::showProject(const PortalProject& project) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_body->content()) buildContent();
    m_header->titleLabel()->setText(project.name);
    m_header->subtitleLabel()->setText(subtitleOf(l10n, project));
    const bool linked = project.organizationId.has_value();
    m_switch->setValue(project.portalEnabled);
    m_switch->setEnabled(linked && !m_busy);
    m_switch->setToolTip(linked ? QString() : l10n.deskCpjLinkFirst());
    m_switch->parentWidget()->setToolTip(linked ? QString() : l10n.deskCpjLinkFirst());
    m_preview->setEnabled(project.portalEnabled);
    // A missing client goes before a portal that is off: with both, only the no-client text shows.
    // A linked project with its portal on gives an empty text, which hides the banner.
    m_banner->setText(!linked ? l10n.deskCpjNoClientBanner()
                              : (!project.portalEnabled ? l10n.deskCpjPortalOffBanner() : QString()));
    m_tabs->setCurrent(int(m_tab));
    // The widget in place takes the new record, and buildTab() then returns at once if the tab is
    // the same. On the first showing there is no widget yet, and buildTab() makes it from this
    // same record.
    if (m_tabContent && m_builtTab) deskCpProjectTabUpdate(m_tabContent, *m_builtTab, project);
    buildTab();
    m_body->showContent();
}

void DeskCpProjectPage::buildTab() {
    // An empty m_builtTab equals no tab, so after a drop the tab is made anew. Leaving a tab
    // destroys its widget, so whatever the widget alone holds is gone when the user returns.
    if (!m_tabHolder || !m_shown || m_builtTab == m_tab) return;
    if (m_tabContent) {
        m_tabHolder->removeWidget(m_tabContent);
        // Deletion waits for the event loop, so a tab whose own signal led here is still whole
        // when control returns to it.
        m_tabContent->deleteLater();
    }
    m_tabContent = deskCpProjectTabWidget(m_container, m_tab, *m_shown);
    m_builtTab = m_tab;
    m_tabHolder->addWidget(m_tabContent, 1);
}

void DeskCpProjectPage::setPortal(bool enabled) {
    if (m_busy || !m_shown || !m_shown->organizationId) return;
    // A copy, since m_shown can be replaced or reset while the question is open.
    const PortalProject project = *m_shown;
    const QPointer<DeskCpProjectPage> self(this);
    const auto start = [self, project, enabled] {
        // Asked again because the page may be gone or another change running by the time the
        // question is answered.
        if (!self || self->m_busy) return;
        self->m_busy = true;
        self->m_switch->setEnabled(false);
        const QString id = project.id;
        const QString text = deskCpPortalSwitchedText(tlCatalogue(self), project.name, enabled);
        // The id makes deskCpProjectChange() invalidate this project's provider besides the lists,
        // which brings the new record to rebuild().
        QCoro::Task<> change = deskCpProjectChange(self->m_container, self->m_container.read(portalProjectsApiProvider)->setPortal(id, enabled),
                                            TlMessenger::of(self), text, id);
        // Runs after success and failure alike. The busy mark goes before the rebuild, as
        // rebuild() enables the switch from it.
        const auto clear = [self] {
            self->m_busy = false;
            self->m_watcher->rebuild();
        };
        runFor(self, std::move(change), clear, [self, clear](const AppException& error) {
            TlMessenger::of(self).error(error);
            clear();
        });
    };
    if (enabled) {
        start();
        return;
    }
    // Only switching off waits for an answer; the number of active client users goes into the
    // question. On a no, nothing was marked busy yet, so there is nothing to undo.
    runFor(this, deskCpConfirmPortalOff(this, project.name, project.activeClientUsers), [start](bool yes) {
        if (yes) start();
    });
}

}  // namespace tallowen

#include "moc_project_page.cpp"
