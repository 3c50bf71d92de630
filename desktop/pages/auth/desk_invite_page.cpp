/*
 * Checks an invitation as soon as the page is built and swaps one content widget in its column as
 * the answer comes: a skeleton, then an error with a retry or the details with their buttons. Each
 * swap goes through show(), which looks the buttons up again, so showDetails() puts the busy state
 * back on them afterwards. join() runs a coroutine that accepts the invitation and refreshes the
 * user, and m_accepted carries the result over to another attempt. Both pages here only emit where
 * to go or that the way home was asked for; the listener navigates.
 */
#include "desktop/pages/auth/desk_invite_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// Wraps, so a long name makes the fixed-width card taller instead of being cut off.
TlLabel* line(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.35), color);
    label->setWrapping(true);
    return label;
}

// Treats an empty string like a missing one, so callers can leave out the whole line with a single
// test.
std::optional<QString> filled(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}


}  // namespace

DeskInvitePage::DeskInvitePage(Container& container, bool isProject, QString token, QWidget* parent)
    : QWidget(parent), m_container(container), m_isProject(isProject), m_token(std::move(token)) {
    // The column must exist before load(), which adds the skeleton to it at once.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    load();
}

// Worked out from the state instead of stored: details win, then the type of the current content
// decides. After a retry, load() has cleared the details and put up a skeleton, so the answer is
// "loading" again.
QString DeskInvitePage::form() const {
    if (m_details) return QStringLiteral("details");
    return m_content && qobject_cast<TlErrorState*>(m_content) ? QStringLiteral("error")
                                                               : QStringLiteral("loading");
}

void DeskInvitePage::show(QWidget* content) {
    if (m_content) {
        // Hidden first, because deletion waits for the event loop and both contents would show
        // until then. It has to wait: on a retry this runs inside a signal of the very widget
        // being replaced.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    // Found by object name in the new content, and null when it has no such button. This also
    // drops the pointers into the old content before that is deleted.
    m_join = qobject_cast<TlButton*>(content->findChild<TlButton*>(QStringLiteral("join")));
    m_notNow = qobject_cast<TlButton*>(content->findChild<TlButton*>(QStringLiteral("notNow")));
    m_column->addWidget(content);
}

void DeskInvitePage::load() {
    // Cleared first, so join() does nothing while the invitation is being checked again.
    m_details.reset();
    show(new TlSkeletonList(3));
    auto api = m_container.read(inviteApiProvider);
    runFor(
        this, api->validate(m_isProject, m_token),
        [this](const InviteInfo& info) {
            // Stored before the call, as showDetails() dereferences it without a test.
            m_details = info;
            showDetails();
        },
        [this](const AppException& error) {
            auto* failure = new TlErrorState(error.toExceptionPtr(), true);
            connect(failure, &TlErrorState::retry, this, &DeskInvitePage::load);
            show(failure);
        });
}

void DeskInvitePage::showDetails() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const InviteInfo& info = *m_details;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    // A project uses its own colour, with an empty string passed on when it has none; a team's
    // colour is derived from its name.
    const QColor color =
        m_isProject ? colorFromHex(info->projectColor.value_or(QString())) : TlAvatar::colorFor(info->name);
    head->addWidget(new TlProjectIcon(info->name, color, 48), 0, Qt::AlignTop);
    const QString heading =
        m_isProject ? l10n.deskInviteProject(info->name) : l10n.deskInviteTeam(info->name);
    auto* title = line(heading, tlTextRoles().headline, &TlColors::text);
    title->setAccessibleName(heading);
    tlSetAccessibleRole(title, QAccessible::Heading);
    head->addWidget(title, 1, Qt::AlignVCenter);
    column->addLayout(head);
    column->addSpacing(4);

    if (const auto inviter = filled(info->inviterName))
        column->addWidget(line(l10n.invitedBy(*inviter), tlTextRoles().leadEmphasis, &TlColors::text2));
    if (m_isProject) {
        if (const auto team = filled(info->teamName))
            column->addWidget(line(l10n.deskInviteInTeam(*team), tlTextRoles().leadEmphasis, &TlColors::text2));
        if (const auto level = filled(info->accessLevel))
            column->addWidget(line(l10n.deskInviteAs(deskAccessLevelText(l10n, *level)), tlTextRoles().leadEmphasis, &TlColors::text2));
    }
    // Both stay empty when no user is available, and the line below is still shown.
    QString name, email;
    const auto user = m_container.read(authControllerProvider);
    if (user.hasValue() && user.value()) {
        name = (*user.value())->name;
        email = (*user.value())->email;
    }
    column->addWidget(line(l10n.deskInviteJoiningAs(name, email), tlTextRoles().caption, &TlColors::text3));
    column->addSpacing(8);

    auto* join = new TlButton(m_isProject ? l10n.deskInviteJoinProject() : l10n.deskInviteJoinTeam(),
                              TlButtonVariant::primary);
    // show() finds the buttons by these names; with a different name here, setBusy() would
    // silently skip the button.
    join->setObjectName(QStringLiteral("join"));
    join->setExpand(true);
    connect(join, &QAbstractButton::clicked, this, &DeskInvitePage::join);
    column->addWidget(join);
    auto* notNow = new TlButton(l10n.deskInviteNotNow(), TlButtonVariant::secondary);
    notNow->setObjectName(QStringLiteral("notNow"));
    notNow->setExpand(true);
    connect(notNow, &QAbstractButton::clicked, this, [this] {
        // Leaves without telling the service anything, so the invitation is not answered.
        if (!m_busy) emit leaveRequested(QStringLiteral("/home"));
    });
    column->addWidget(notNow);
    column->addSpacing(6);
    column->addWidget(new TermsNotice(m_container));
    show(content);
    // Has to follow show(), which has only now pointed m_join and m_notNow at the new buttons.
    setBusy(m_busy);
}

// The first id that is present, not empty and safe wins. With no accepted id and "p7" invited, a
// project join opens p7 if that id passes the check; a team join goes to the list whatever the ids
// are.
QString DeskInvitePage::destination(bool isProject, const std::optional<QString>& accepted,
                                    const std::optional<QString>& invited) {
    if (isProject) {
        // Ids from the service go into a location only when they can stand there unchanged.
        for (const std::optional<QString>& id : {accepted, invited})
            if (id && !id->isEmpty() && Routes::isSafeId(*id)) return Routes::project(*id);
    }
    return QStringLiteral("/projects");
}

void DeskInvitePage::join() {
    if (m_busy || !m_details) return;
    QString name, email;
    const auto user = m_container.read(authControllerProvider);
    if (user.hasValue() && user.value()) {
        name = (*user.value())->name;
        email = (*user.value())->email;
    }
    setBusy(true);
    // Captures nothing and takes everything as parameters: those are copied into the coroutine's
    // frame, while captures would vanish with the lambda when join() returns, with the work still
    // suspended.
    auto work = [](Container* container, bool isProject, QString email, QString name, QString token,
                   std::optional<std::optional<QString>> accepted,
                   QPointer<DeskInvitePage> self) -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> project;
        // The outer optional says whether the service has accepted, the inner one whether it named
        // a project. An acceptance without a project is therefore still remembered and not sent
        // twice.
        if (accepted) {
            project = *accepted;
        } else {
            auto api = container->read(inviteApiProvider);
            // If this throws, m_accepted stays unset and the next press sends the acceptance
            // again. `self` turns null if the page is deleted during the wait.
            project = co_await api->accept(email, isProject, name, token);
            // Accepted by the service: a later press only reads the user again.
            if (self) self->m_accepted = project;
        }
        co_await container->notifier(authControllerProvider).refresh();
        co_return project;
    };
    runFor(
        this,
        work(&m_container, m_isProject, email, name, m_token, m_accepted, QPointer<DeskInvitePage>(this)),
        [this](const std::optional<QString>& project) {
            // Busy stays set: the page is left.
            emit leaveRequested(destination(m_isProject, project, (*m_details)->projectId));
        },
        [this](const AppException& error) {
            // Makes the buttons usable again, with the details still on the page for another try.
            setBusy(false);
            showErrorSnack(this, error.toExceptionPtr());
        });
}

// The buttons are null while the skeleton or an error is shown, hence the tests; m_busy is what
// join() and "Not now" check.
void DeskInvitePage::setBusy(bool busy) {
    m_busy = busy;
    if (m_join) m_join->setLoading(busy);
    if (m_notNow) m_notNow->setEnabled(!busy);
}

DeskUnauthorizedPage::DeskUnauthorizedPage(QWidget* parent)
    : QWidget(parent), m_state(new TlErrorState(std::make_exception_ptr(ForbiddenException()), false)) {
    // The kit's "No access" view, the one a refused record shows too, with the way to the person's own first
    // area (the route names it; until then "Go to Home").
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_state);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        // Keeps a label given through setHomeLabel() from being overwritten by the default when
        // the texts are bound again.
        if (m_homeLabel.isEmpty()) setWay(l10n.deskUnauthorizedHome());
    });
}

void DeskUnauthorizedPage::setHomeLabel(const QString& label) {
    m_homeLabel = label;
    setWay(label);
}

// Text and action are handed over together, so each change of label must pass the action again;
// the signal is the same whatever the label says.
void DeskUnauthorizedPage::setWay(const QString& label) {
    m_state->setWayOn(TlWayOn::Way{label, [this] { emit homeRequested(); }});
}

TlButton* DeskUnauthorizedPage::homeButton() const {
    return m_state->wayOnButton();
}

}  // namespace tallowen

#include "moc_desk_invite_page.cpp"
