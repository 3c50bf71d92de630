/*
 * Fills the dialog that lists the user's teams and carries out a switch between them. The
 * constructor builds the fixed widgets once; rebuild() then runs for changed state and for a new
 * query, and hands fresh values to keyed lists, so rows and their focus survive. A click on a tile
 * goes to switchTo(), which lets the router ask the current page first and then launches the
 * switchTeam coroutine. That coroutine may outlast the dialog, so it works on handles gathered
 * before it starts. After a successful switch it moves the router to teamSafeLocation() of the old
 * path, if that differs, and closes the dialog.
 */
#include "desktop/shell/desk_team_menu.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/tl_children.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_route.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/teams/presentation/invite_row.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/application/teams_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPersonAdd{0xe7fe};

// Dropping the empty parts makes leading, trailing and doubled slashes disappear: "/projects//42/"
// gives "projects" and "42", and "/" gives an empty list. Path and pattern are both split this
// way, so their indexes line up.
QStringList segmentsOf(const QString& path) {
    QStringList parts = path.split(QLatin1Char('/'));
    parts.removeAll(QString());
    return parts;
}

// The way back from segmentsOf, with one leading slash and none at the end.
QString joined(const QStringList& parts) {
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// The patterns of the route that matched, outermost first (nested routes extend their parent's).
bool matchedPattern(const std::vector<DeskRoute>& routes, const QString& prefix, const QString& path,
                    QString& pattern) {
    // Depth first, and the first hit ends the search: a route is tried before its children, so the
    // table's order decides between two patterns that fit the same path. A prefix "/projects" and
    // a child ":id" are tested as "/projects/:id". The pattern is written only on a hit.
    for (const DeskRoute& route : routes) {
        const QString full = prefix.isEmpty() ? route.pattern : prefix + QLatin1Char('/') + route.pattern;
        if (deskMatchPattern(full, path)) {
            pattern = full;
            return true;
        }
        if (matchedPattern(route.routes, full, path, pattern)) return true;
    }
    return false;
}

// True for a single segment that equals an area's id; a deeper path fails at the size check, even
// inside an area.
bool isAreaRoot(const QStringList& parts) {
    if (parts.size() != 1) return false;
    for (const DeskArea& area : deskAreas())
        if (area.id == parts.first()) return true;
    return false;
}

// One team of the list: its icon, name and owner; the active one carries a check and does not react.
class TeamTile : public TlButtonBase {
public:
    // The icon lets mouse events through, so a press on it counts as a press on the tile. The name
    // is also set as the button's text, although paintEvent draws it from the team, because
    // assistive tools read a button's text.
    TeamTile(const Team& team, QWidget* parent = nullptr) : TlButtonBase(1.0, parent), m_team(team) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(52);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setText(team->name);
        m_icon = new TlProjectIcon(team->name, TlAvatar::colorFor(team->name), 36, this);
        m_icon->setGeometry(8, 8, 36, 36);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const Team& team() const { return m_team; }
    // The team as it is now (a rename, the active one changed): the tile stays, with its focus.
    void setTeam(const Team& team) {
        // The icon gets its name and colour at construction, so a rename needs a new one, while an
        // unchanged name keeps the old. The comparison has to come before m_team is replaced
        // below.
        if (team->name != m_team->name) {
            auto* icon = new TlProjectIcon(team->name, TlAvatar::colorFor(team->name), 36, this);
            icon->setGeometry(8, 8, 36, 36);
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A child added to a parent that is already visible stays hidden until it is shown.
            icon->show();
            delete m_icon;
            m_icon = icon;
        }
        m_team = team;
        setText(team->name);
        update();
    }
    // The check mark is merely painted; this state is what tells a screen reader which team is
    // active.
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.selectable = true;
        state.selected = m_team->active;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        const AppLocalizations& l10n = tlCatalogue(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 10);
        TlInkState ink = inkState();
        // Matches switchTo(), which returns at once for the active team: no hover or press is
        // shown where a click does nothing.
        if (m_team->active) ink.hovered = ink.pressed = false;
        tlPaintInk(p, this, shape, ink);
        // The text ends 8 px before the edge, and the active team leaves another 28 px for the
        // check and its gap. On a tile 372 px wide the text, which starts at 56, gets 308 px, or
        // 280 px when active.
        const qreal right = width() - 8 - (m_team->active ? 20 + 8 : 0);
        tlDrawTextLine(p, QRectF(56, 8, right - 56, 19), tlTextRoles().heading.withColor(c.text), m_team->name);
        const QString owner = m_team->owner ? l10n.ownedByYou() : l10n.ownedByName(m_team->ownsBy.value_or(QString()));
        tlDrawTextLine(p, QRectF(56, 27, right - 56, 17), tlTextRoles().caption.withColor(c.text3), owner);
        if (m_team->active)
            TlIcons::checkCircle.paint(p, QRectF(width() - 8 - 20, height() / 2.0 - 10, 20, 20), 20, c.green);
    }

private:
    Team m_team;
    QWidget* m_icon;
};

// The arguments are copies or shared handles because the coroutine resumes after the dialog may
// have gone; menu turns null in that case. The container is a plain pointer and has to outlive the
// switch.
QCoro::Task<> switchTeam(Container* container, Team team, QPointer<DeskTeamMenu> menu, TlMessenger messenger,
                         std::shared_ptr<const AppLocalizations> l10n, std::shared_ptr<DeskRouter> router,
                         QString path) {
    try {
        co_await container->notifier(teamsProvider).switchTo(team);
    } catch (const CancelledException&) {
        // A cancelled switch is passed on to the caller instead of being reported to the user as
        // an error.
        throw;
    } catch (...) {
        // The dialog stays open; the list shows what the switch left behind.
        messenger.error(std::current_exception());
        // Leaves before the navigation and the success message, so a failed switch keeps the
        // location as it was.
        co_return;
    }
    // Worked out from the path as it was before the switch. A path that names no record comes back
    // unchanged, and the router is then left alone.
    const QString safe = teamSafeLocation(path, router->table());
    if (safe != path) router->go(safe);
    if (menu)
        if (TlOverlayRoute* route = TlOverlayRoute::of(menu)) route->close();
    // Shown even when the dialog was closed during the switch, since messenger and catalogue were
    // fetched beforehand.
    messenger.show(l10n->teamSwitched(team->name));
}

}  // namespace

QString teamSafeLocation(const QString& path, const DeskRouteTable& table) {
    const QStringList parts = segmentsOf(path);
    QString pattern;
    // Routes outside the shell are tried first. The pattern stays empty when both tables miss.
    const bool matched =
        matchedPattern(table.outside, {}, path, pattern) || matchedPattern(table.shell, {}, path, pattern);
    if (!matched) {
        // No route to read parameters from: ids are recognised by their UUID shape.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
        // The part before the first UUID is kept: "/x/<uuid>/edit" gives "/x". A UUID as the very
        // first segment leaves nothing to keep, hence "/".
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (uuid.match(parts.at(i)).hasMatch()) return i == 0 ? QStringLiteral("/") : joined(parts.mid(0, i));
        return path;
    }
    const QStringList patternParts = segmentsOf(pattern);
    qsizetype cut = -1;
    // Walks pattern and path side by side to the first parameter. For "/projects/:id/tasks/:task"
    // and "/projects/42/tasks/7" that is index 1, so "projects" is what remains. Later parameters
    // need no look, as they lie behind the cut.
    for (qsizetype i = 0; i < patternParts.size() && i < parts.size(); ++i) {
        if (patternParts.at(i).startsWith(QLatin1Char(':'))) {
            cut = i;
            break;
        }
    }
    if (cut < 0) return path;
    // Up to the nearest location that some route shows (or an area, which the redirect opens).
    QStringList kept = parts.mid(0, cut);
    // Each turn removes one segment, so the loop ends at the latest with an empty list, which
    // stands for "/". If "/a/b" is shown by no route and "a" is an area, the result is "/a".
    while (!kept.isEmpty() && !isAreaRoot(kept)) {
        QString ignored;
        const QString candidate = joined(kept);
        // Just the yes or no counts here, so the pattern found is thrown away.
        if (matchedPattern(table.shell, {}, candidate, ignored) || matchedPattern(table.outside, {}, candidate, ignored))
            break;
        kept.removeLast();
    }
    return kept.isEmpty() ? QStringLiteral("/") : joined(kept);
}

void showDeskTeamMenu(QWidget* context, Container& container) {
    tlOpenDeskDialog(context, new DeskTeamMenu(container));
}

DeskTeamMenu::DeskTeamMenu(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.switchTeam());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto* title = new TlLabel(l10n.switchTeam());
    title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    title->setAccessibleName(l10n.switchTeam());
    column->addWidget(title);
    column->addSpacing(12);
    m_search = new DeskSearchField(l10n.deskTeamSearch(), QString(), 380);
    connect(m_search, &DeskSearchField::changed, this, &DeskTeamMenu::setQuery);
    column->addWidget(m_search);
    column->addSpacing(10);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the scroll area itself out of the tab order, so Tab passes from the search field to
    // the rows.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and list stay unfilled so that the rounded surface drawn by paintEvent shows
    // through.
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    m_invitations = new QWidget;
    auto* invitations = new QVBoxLayout(m_invitations);
    invitations->setContentsMargins(0, 0, 0, 0);
    invitations->setSpacing(0);
    m_invitationsHeading = new TlLabel;
    m_invitationsHeading->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    m_invitationsHeading->setContentsMargins(4, 0, 4, 4);
    invitations->addWidget(m_invitationsHeading);
    m_invitationsLine = new QWidget;
    m_invitationsLine->setFixedHeight(1);
    // The line is a 1 px widget filled with its palette's Window colour, which rebuild() sets from
    // the theme.
    m_invitationsLine->setAutoFillBackground(true);
    invitations->addWidget(m_invitationsLine);
    // One row per invitation, kept by its id (an Accept being pressed keeps its row), between the heading
    // and the line.
    m_invites = new TlKeyedList<TeamInvite, QWidget>(
        invitations, [](const TeamInvite& invite) { return invite->id; },
        [this](const TeamInvite& invite) { return new InviteRow(m_container, invite); }, {}, 1);
    list->addWidget(m_invitations);
    m_teams = new QWidget;
    auto* teams = new QVBoxLayout(m_teams);
    teams->setContentsMargins(0, 0, 0, 0);
    list->addWidget(m_teams);
    m_noMatch = new TlLabel(l10n.deskTeamNoMatch());
    static_cast<TlLabel*>(m_noMatch)->setFixedStyle(tlTextRoles().lead.withHeight(1.3), &TlColors::text3);
    static_cast<TlLabel*>(m_noMatch)->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(20, 20, 20, 20);
    // Hidden until the teams have arrived and the query is known to match none of them.
    m_noMatch->hide();
    list->addWidget(m_noMatch);
    // Takes up the spare height, so a short list stays at the top.
    list->addStretch(1);
    scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);  // setWidget turned it on
    column->addWidget(scroll, 1);
    column->addSpacing(12);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_invite = new TlButton(l10n.invitePeople(), TlButtonVariant::secondary);
    m_invite->setCompact(true);
    m_invite->setMinimumButtonHeight(34);
    m_invite->setLeadingIcon(kPersonAdd);
    connect(m_invite, &QAbstractButton::clicked, this, [this] {
        // Window and container are fetched before the route closes, because closing may take this
        // dialog with it; nothing after that line may go through this.
        QWidget* over = window();
        Container* container = &m_container;
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
        container->read(deskOpenersProvider).inviteTeam(over, *container);
    });
    actions->addWidget(m_invite);
    actions->addStretch(1);
    auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::ghost);
    close->setCompact(true);
    close->setMinimumButtonHeight(34);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    actions->addWidget(close);
    column->addLayout(actions);

    // Has to come last: rebuild() uses the invite button, the invitation widgets, m_teams and
    // m_noMatch. The direct call fills the dialog before it is first shown.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QSize DeskTeamMenu::sizeHint() const {
    // The layout counts the scroll area with its own modest hint, so that is taken out and the
    // list's full height put in; the list's grandparent is the scroll area, with the viewport
    // between them. With a layout hint of 400, a scroll hint of 192 and a list of 520 the natural
    // height is 728.
    const int natural = layout()->sizeHint().height() - m_list->parentWidget()->parentWidget()->sizeHint().height() +
                        m_list->sizeHint().height();
    // Leaves 48 px of the surrounding window free, and falls back to 560 while the dialog is not
    // inside another window. A natural 728 becomes 560 in a window 800 high and 452 in one 500
    // high.
    const int room = window() && window() != this ? window()->height() - 48 : 560;
    return QSize(420, qBound(200, natural, qMin(560, room)));
}

void DeskTeamMenu::setQuery(const QString& text) {
    const QString query = text.trimmed();
    // Compared after trimming, so typing a space at the end does not rebuild the list.
    if (query == m_query) return;
    m_query = query;
    rebuild();
}

QList<QAbstractButton*> DeskTeamMenu::tiles() const {
    QList<QAbstractButton*> list;
    // isHidden() asks whether a tile was hidden itself, so the answer is right even before the
    // dialog is on screen.
    for (TeamTile* tile : tlChildrenOfType<TeamTile>(m_teams))
        if (!tile->isHidden()) list.append(tile);
    return list;
}

void DeskTeamMenu::switchTo(const Team& team) {
    if (team->active) return;
    // A page with unsaved changes is asked first: the switch replaces what every page shows.
    QPointer<DeskTeamMenu> self(this);
    m_container.read(deskRouterProvider)->leave([self, team] {
        // The router may call back later, after the page has been asked, and the dialog may be
        // closed by then.
        if (!self) return;
        // Messenger, catalogue, router and current path are collected here, while the dialog is
        // known to exist.
        launch("teams", switchTeam(&self->m_container, team, self, TlMessenger::of(self),
                                   tlCatalogueHandle(self), self->m_container.read(deskRouterProvider),
                                   self->m_container.read(deskRouterProvider)->match().path));
    });
}

void DeskTeamMenu::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AuthUser user = m_watcher->watch(currentUserProvider);
    m_invite->setVisible(user->owner || user->isAdmin);

    // Invitations, when there are any (none while they load or failed).
    const AsyncValue<QList<TeamInvite>> invites = m_watcher->watch(teamInvitesProvider);
    const QList<TeamInvite> pending = invites.hasValue() ? invites.value() : QList<TeamInvite>();
    m_invitations->setVisible(!pending.isEmpty());
    m_invitationsHeading->setText(l10n.invitations());
    // Taken from the theme on each rebuild, as the palette holds a fixed colour.
    QPalette pal = m_invitationsLine->palette();
    pal.setColor(QPalette::Window, TlTheme::of(this).colors().border);
    m_invitationsLine->setPalette(pal);
    m_invites->setValues(pending);

    // The teams: a skeleton while loading, the error view with a retry, or the tiles that match the query.
    auto* teams = static_cast<QVBoxLayout*>(m_teams->layout());
    // The view is created on the first rebuild and found again by its type afterwards. Its builder
    // reads m_query when it runs, so one builder serves every later query.
    auto* view = m_teams->findChild<AsyncValueView<QList<Team>>*>();
    if (!view) {
        view = new AsyncValueView<QList<Team>>([this](const QList<Team>& all, QWidget* shown) -> QWidget* {
            // The same box is handed the teams again, so the tiles update in place, each kept by its team.
            QWidget* box = shown;
            // m_tiles is a QPointer and turns null when its list is destroyed; a new box then
            // needs a new list with it.
            if (!box || !m_tiles) {
                box = new QWidget;
                auto* rows = new QVBoxLayout(box);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(0);
                m_tiles = new TlKeyedList<Team, QWidget>(
                    rows, [](const Team& team) { return team->id; },
                    [this](const Team& team) {
                        auto* tile = new TeamTile(team);
                        // Reads the team from the tile at the click, not the one it was created
                        // with, since setTeam() may have replaced it.
                        connect(tile, &QAbstractButton::clicked, this, [this, tile] { switchTo(tile->team()); });
                        return tile;
                    },
                    [](QWidget* tile, const Team& team) { static_cast<TeamTile*>(tile)->setTeam(team); });
            }
            QList<Team> matching;
            // Ignores case and looks anywhere in the name: "des" finds both "Design" and "Odessa".
            // An empty query is contained in every name and so keeps all teams.
            for (const Team& team : all)
                if (team->name.toLower().contains(m_query.toLower())) matching.append(team);
            m_tiles->setValues(matching);
            const int matches = int(matching.size());
            m_noMatch->setVisible(matches == 0);
            return box;
        });
        view->setLoadingView([] { return new TlSkeletonList(3); });
        view->setRetryEnabled(true);
        // Invalidating the provider makes it load again, and the watch on it below brings the
        // outcome back here.
        connect(view, &AsyncValueViewBase::retryRequested, this, [this] { m_container.invalidate(teamsProvider); });
        teams->addWidget(view);
    }
    const AsyncValue<QList<Team>> value = m_watcher->watch(teamsProvider);
    // The builder that decides about this label needs data, so while loading or after a failure
    // the label is put away here.
    if (!value.hasValue()) m_noMatch->hide();
    // The query changes the data form without a new value: the builder runs again.
    view->setValue(value);
}

void DeskTeamMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(TlTheme::of(this).colors().surface);
    p.drawRoundedRect(QRectF(rect()), 18, 18);
}

}  // namespace tallowen

#include "moc_desk_team_menu.cpp"
