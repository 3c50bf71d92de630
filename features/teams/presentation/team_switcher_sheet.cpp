/*
 * Draws the pill that opens the switcher and builds the sheet behind it. Both widgets make their
 * parts once in the constructor; a StateWatcher then runs refresh() or rebuild(), which carry the
 * signed-in user, the teams and the invitations from their providers into those parts. Taps go the
 * other way: a team row calls switchTo(), which hands the change to the teams notifier, and a
 * retry invalidates teamsProvider. Each watcher is created last, because its callback uses the
 * widgets made before it.
 */
#include "features/teams/presentation/team_switcher_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/application/teams_controller.h"
#include "features/teams/presentation/invite_row.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPersonAdd{0xe7fe};

// Gives nullopt both while the provider has no value and when it holds no user, so callers handle
// the two cases alike.
std::optional<AuthUser> signedInUser(const AsyncValue<std::optional<AuthUser>>& value) {
    return value.hasValue() ? value.value() : std::nullopt;
}

// A caption over a block of the sheet: 13 semi-bold secondary text, 4 in, 8 above what follows.
TlLabel* sheetCaption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    label->setContentsMargins(4, 0, 0, 8);
    return label;
}

}  // namespace

TeamPill::TeamPill(Container& container, QWidget* parent)
    : TlButtonBase(0.97, parent), m_container(container) {
    setFixedHeight(44);
    setCursor(Qt::PointingHandCursor);
    m_avatar = new TlAvatar(QString(), 36, this);
    // Presses on the avatar fall through to the pill, so the whole stadium acts as one button.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] { showTeamSwitcher(this, m_container); });
    m_watcher = new StateWatcher(container, this, [this] { refresh(); });
    // refresh() reads m_watcher, so the first run is a separate call after the pointer has been
    // assigned.
    m_watcher->rebuild();
}

// Without a user the avatar gets an empty name and image, and a missing team name leaves the
// accessible name ending in the comma and space. The tooltip leaves the team out.
void TeamPill::refresh() {
    const std::optional<AuthUser> user = signedInUser(m_watcher->watch(authControllerProvider));
    m_avatar->setName(user ? (*user)->name : QString());
    m_avatar->setImageUrl(user ? (*user)->avatarUrl.value_or(QString()) : QString());
    const QString team = user ? (*user)->teamName.value_or(QString()) : QString();
    m_name = tlCatalogue(this).switchTeam() + QStringLiteral(", ") + team;
    setAccessibleName(m_name);
    setToolTip(tlCatalogue(this).switchTeam());
}

QSize TeamPill::sizeHint() const {
    // Adds up to 72, matching paintEvent: the chevron's box spans x 8 to 32, the avatar 32 to 68,
    // and 4 stay free at the right. Change the two together.
    return QSize(4 + 24 + 4 + 36 + 4, 44);
}

void TeamPill::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlContext::tl(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
    // At 44 high the box is 43 and the corner radius 21.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, box.height() / 2);
    painter.fillPath(shape, colors.surface);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(shape);
    TlIcons::expandMore.paint(painter, QRectF(8, 0, 24, height()), 22, colors.text2);
    // The avatar is placed from the current width, so it stays at the right end if a layout makes
    // the pill wider than its hint. 4 above and below centre its 36 in the 44.
    m_avatar->move(width() - 4 - 36, 4);
    tlPaintInk(painter, this, shape, inkState());
}

void showTeamSwitcher(QWidget* context, Container& container) {
    tlOpenSheet(context, new TeamSwitcherSheet(container));
}

TeamSwitcherSheet::TeamSwitcherSheet(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.switchTeam());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* list = new QWidget;
    m_list = list;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_invitations = new QWidget;
    auto* invitations = new QVBoxLayout(m_invitations);
    invitations->setContentsMargins(0, 0, 0, 0);
    invitations->setSpacing(0);
    invitations->addWidget(sheetCaption(l10n.invitations()));
    m_invitationRows = new TlListCard;
    invitations->addWidget(m_invitationRows);
    invitations->addSpacing(18);
    // The caption over the teams sits inside the invitations block, so it hides with it: with no
    // invitations above, the teams need no heading of their own.
    invitations->addWidget(sheetCaption(l10n.yourTeams()));
    m_invitations->hide();
    column->addWidget(m_invitations);

    auto* teams =
        new AsyncValueView<QList<Team>>([this](const QList<Team>& list, QWidget* shown) -> QWidget* {
            Q_UNUSED(shown);
            auto* rows = new QWidget;
            auto* rowColumn = new QVBoxLayout(rows);
            rowColumn->setContentsMargins(0, 0, 0, 0);
            rowColumn->setSpacing(4);
            const AppLocalizations& l10n = tlCatalogue(this);
            for (const Team& team : list) {
                auto* icon = new TlProjectIcon(team->name, TlAvatar::colorFor(team->name), 40);
                const QString subtitle =
                    team->owner ? l10n.ownedByYou() : l10n.ownedByName(team->ownsBy.value_or(QString()));
                auto* row = new TlOptionRow(icon, team->name, subtitle, team->active);
                // teamRows() finds the rows by this object name, so the two strings must stay
                // equal.
                row->setObjectName(QStringLiteral("teamRow"));
                // The handler keeps its own copy of the team, as `list` is only a reference passed
                // to the builder and the click comes later.
                connect(row, &QAbstractButton::clicked, this, [this, team] { switchTo(team); });
                rowColumn->addWidget(row);
            }
            return rows;
        });
    teams->setLoadingView([] { return new TlSkeletonList(3); });
    teams->setRetryEnabled(true);
    Container* scope = &m_container;
    connect(teams, &AsyncValueViewBase::retryRequested, this, [scope] { scope->invalidate(teamsProvider); });
    m_teamsView = teams;
    column->addWidget(teams);

    column->addSpacing(14);
    m_invite = new TlButton(l10n.invitePeople(), TlButtonVariant::secondary);
    m_invite->setLeadingIcon(kPersonAdd);
    m_invite->setExpand(true);
    connect(m_invite, &QAbstractButton::clicked, this, [this] { showInviteTeamSheet(this, m_container); });
    column->addWidget(m_invite);
    // The stretch takes the spare height when the content is shorter than the scroll area, so the
    // rows stay at the top.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the rows
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, list);

    m_count = new TlLabel;
    m_count->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    m_count->hide();
    TlSheet::Options options;
    options.trailing = m_count;
    options.child = scroll;
    options.expand = true;
    outer->addWidget(new TlSheet(l10n.switchTeam(), options));

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QSize TeamSwitcherSheet::sizeHint() const {
    // As high as the content with the title, at most 70% of the window; the list scrolls inside.
    const int room = window() && window() != this ? int(window()->height() * 0.7) : 560;
    // The 84 is added to the list's height for what surrounds it. In a window 1000 high the room
    // is 700: a list of 500 gives 584, one of 900 is held at 700. While the sheet is its own
    // window there is no outer height to measure, and 560 is the cap.
    return QSize(480, qMin(room, m_list->sizeHint().height() + 84));
}

QList<QAbstractButton*> TeamSwitcherSheet::teamRows() const {
    QList<QAbstractButton*> rows;
    if (QWidget* shown = m_teamsView->shown())
        for (auto* row : shown->findChildren<TlOptionRow*>(QStringLiteral("teamRow"))) rows.append(row);
    return rows;
}

void TeamSwitcherSheet::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<Team>> teams = m_watcher->watch(teamsProvider);
    // The cast relies on the constructor having stored exactly an AsyncValueView of QList<Team> in
    // this base pointer; m_invitationRows is cast back to TlListCard below in the same way.
    static_cast<AsyncValueView<QList<Team>>*>(m_teamsView)->setValue(teams);
    m_count->setVisible(teams.hasValue());
    if (teams.hasValue()) m_count->setText(l10n.teamsCount(int(teams.value().size())));

    const AsyncValue<QList<TeamInvite>> invites = m_watcher->watch(teamInvitesProvider);
    // Invitations without data count as none, so loading or a failure hides the block and leaves
    // the teams usable.
    const QList<TeamInvite> pending = invites.hasData() ? invites.value() : QList<TeamInvite>();
    if (pending != m_shownInvites) {
        // Each row keeps its own busy state, so rows are made again only when the list changes.
        QList<QWidget*> rows;
        for (const TeamInvite& invite : pending) rows.append(new InviteRow(m_container, invite));
        static_cast<TlListCard*>(m_invitationRows)->setRows(rows);
        // Remembers what the rows show for the next comparison. It starts empty, so a first run
        // without invitations makes no rows.
        m_shownInvites = pending;
    }
    m_invitations->setVisible(!pending.isEmpty());

    const std::optional<AuthUser> user = signedInUser(m_watcher->watch(authControllerProvider));
    // Without a signed-in user the button is hidden too; otherwise being owner or administrator is
    // enough.
    m_invite->setVisible(user && ((*user)->owner || (*user)->isAdmin));
}

// Ignores the active team and any tap while m_switching is set. Both checks come before the
// notifier call, which is made as an argument of runDialogWrite. The busy callback sets and clears
// the flag, and the notice holds a copy of the name instead of reading it from the sheet.
void TeamSwitcherSheet::switchTo(const Team& team) {
    if (team->active || m_switching) return;
    // The switch and its notice go through whatever becomes of the sheet meanwhile.
    runDialogWrite<void>(this, m_container.notifier(teamsProvider).switchTo(team),
                         {.busy = [this](bool busy) { m_switching = busy; },
                          .notice = [name = team->name](const AppLocalizations& l10n) { return l10n.teamSwitched(name); },
                          .closeWith = QVariant()});
}

}  // namespace tallowen
