/*
 * Makes the small widgets and failure views that the portal's pages put together. The table cell
 * makers take the widget built before and refill it, so scrolling a table need not build new
 * cells. Failures go through one path: deskCpShowFailure sorts the error with cpIsNotFound, and
 * either view lands in the single TlStatePart that holderState keeps in the holder.
 * DeskCpItemStack switches a page between loading, failure and content on top of that path, and
 * expects setContent before showContent.
 */
#include "desktop/pages/client_portal/shared/parts.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/container.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "features/auth/application/signed_in_user.h"
#include "features/portal/data/portal_paths.h"

namespace tallowen {

namespace {

// The widgets are built once and set() swaps only the name, so a reused cell keeps the size,
// spacing and weight it was built with.
class AvatarNameCell : public QWidget {
public:
    AvatarNameCell(int size, int spacing, int weight) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spacing);
        m_avatar = new TlAvatar(QString(), size);
        row->addWidget(m_avatar);
        m_name = new TlLabel;
        // Ignored lets the layout make the label narrower than its text. The label's own width
        // then says nothing to the layout, which is why sizeHint() measures the text itself.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_name->setFixedStyle(tlTextRoles().body.withWeight(weight), &TlColors::text);
        row->addWidget(m_name, 1);
    }
    void set(const QString& name) {
        m_avatar->setName(name);
        m_name->setText(name);
        // The hint depends on the name, so the layout around the cell has to ask for it again.
        updateGeometry();
    }
    // The avatar and the whole name: the width a column measures the cell by (the name itself gives way in
    // the layout, cut with its ellipsis).
    QSize sizeHint() const override {
        const QSize avatar = m_avatar->sizeHint();
        const int spacing = layout()->spacing();
        // The text width is rounded up and given one spare pixel, so that a fraction does not cut
        // the last letter. An avatar of 28, a spacing of 8 and a text of 60.2 give 28 + 8 + 61 + 1
        // = 98.
        return QSize(avatar.width() + spacing + int(std::ceil(tlTextWidth(m_name->resolvedStyle(), m_name->text()))) + 1,
                     qMax(avatar.height(), m_name->sizeHint().height()));
    }

private:
    TlAvatar* m_avatar;
    TlLabel* m_name;
};

}  // namespace

TlLabel* deskCpLabel(const QString& text, const TlTextStyle& style, TlColorRole color, bool wrap) {
    auto* l = new TlLabel(text);
    l->setFixedStyle(style.withHeight(1.4), color);
    if (wrap) l->setWrapping(true);
    return l;
}

// A `reuse` without a pill is given a row here, so it must not have a layout of its own: a widget
// takes only one.
QWidget* deskCpPillCell(QWidget* reuse, const QString& label, TlTone tone) {
    QWidget* holder = reuse ? reuse : new QWidget;
    auto* pill = holder->findChild<TlPill*>();
    if (!pill) {
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        pill = new TlPill(label, tone);
        row->addWidget(pill);
        row->addStretch(1);
    }
    pill->setLabel(label);
    pill->setTone(tone);
    return holder;
}

QWidget* deskCpAvatarNameCell(QWidget* reuse, const QString& name, int size, int spacing, int weight) {
    // Null and a widget of another kind both fail the cast and lead to a new cell; the widget
    // passed in is then left to the caller. The cast is dynamic_cast because the class has no
    // Q_OBJECT, which qobject_cast needs.
    auto* cell = dynamic_cast<AvatarNameCell*>(reuse);
    if (!cell) cell = new AvatarNameCell(size, spacing, weight);
    cell->set(name);
    return cell;
}

namespace {

// The state part a failure holder shows its view in, made the first time.
TlStatePart* holderState(QWidget* holder) {
    // Direct children only, so that a state part nested deeper inside a shown view is not taken
    // for the holder's own.
    auto* state = holder->findChild<TlStatePart*>(QString(), Qt::FindDirectChildrenOnly);
    if (!state) {
        state = new TlStatePart(holder);
        // The holder must already have a layout; it is used here without a check.
        holder->layout()->addWidget(state);
    }
    return state;
}

}  // namespace

void deskCpShowError(QWidget* holder, const std::exception_ptr& error, std::function<void()> retry, const QString& asked) {
    // The same failure again keeps its view, and a focused Try again the focus; the retry is the newest one.
    holderState(holder)->showError(error, std::move(retry), asked);
}

// An exception_ptr does not tell its type, so the error is thrown again and caught by type. Types
// derived from NotFoundException count too; null is no failure of this kind.
bool cpIsNotFound(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const NotFoundException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool deskCpShowFailure(QWidget* holder, const std::exception_ptr& error, DeskCpMissing missing,
                       std::function<void()> retry) {
    // A null error also takes this branch, since cpIsNotFound is false for it.
    if (!cpIsNotFound(error)) {
        deskCpShowError(holder, error, std::move(retry));
        return false;
    }
    // The line breaks keep the parts apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same key. The action is not part of the key.
    const QString key = QStringLiteral("missing:") + missing.title + u'\n' + missing.message + u'\n' + missing.actionLabel;
    // The builder uses the locals by reference and moves onAction out, so it has to run before
    // this function returns, and once at most.
    holderState(holder)->showView(key, [&] {
        auto* empty = new TlEmptyState(missing.title, {.message = missing.message, .icon = cp_icon::searchOff,
                                                       .actionLabel = missing.actionLabel});
        QObject::connect(empty, &TlEmptyState::action, holder, std::move(missing.onAction));
        return empty;
    });
    return true;
}

QScrollArea* deskCpScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. With the horizontal bar off, content that cannot
    // get that narrow has its right edge out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own, where it would show no mark: a control inside that takes the focus is
    // scrolled into view, and the wheel and the bar scroll the rest.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, content);
    return scroll;
}

// The order counts: showLoading() picks the skeleton by index 0. It is also the page a new stack
// shows first, which matches the "loading" that m_form starts with.
DeskCpItemStack::DeskCpItemStack(QWidget* parent) : QStackedWidget(parent) {
    addWidget(new TlSkeletonList(8));
    m_failure = new QWidget;
    // holderState() adds its state part to this layout, so the first failure needs it to be there.
    new QVBoxLayout(m_failure);
    addWidget(m_failure);
}

// The stack becomes the content's parent. An earlier content is not taken out here, so
// dropContent() comes first when there is one.
void DeskCpItemStack::setContent(QWidget* content) {
    m_content = content;
    addWidget(content);
}

void DeskCpItemStack::dropContent() {
    if (!m_content) return;
    // removeWidget only takes the page out of the stack and does not delete it. deleteLater waits
    // for the event loop, so a handler of the content that led here can still finish. m_form keeps
    // its value until the next show call.
    removeWidget(m_content);
    m_content->deleteLater();
    m_content = nullptr;
}

void DeskCpItemStack::showLoading() {
    setCurrentIndex(0);
    m_form = QStringLiteral("loading");
}

void DeskCpItemStack::showContent() {
    setCurrentWidget(m_content);
    m_form = QStringLiteral("content");
}

void DeskCpItemStack::showFailure(const std::exception_ptr& error, DeskCpMissing missing, std::function<void()> retry) {
    // The failure page is filled before the stack turns to it, so an earlier failure does not show
    // in between. The result also picks the name that form() gives.
    const bool notFound = deskCpShowFailure(m_failure, error, std::move(missing), std::move(retry));
    m_form = notFound ? QStringLiteral("missing") : QStringLiteral("error");
    setCurrentWidget(m_failure);
}

DeskKpiCard* deskCpKpiCard(const QString& caption, const QString& value, TlColorRole role) {
    return new DeskKpiCard(caption, value, role);
}

// The segment "42" with the tab "files" gives "/client-portal/clients/42?tab=files"; an empty tab
// leaves the query out. The tab is added as it stands, so it must need no encoding.
std::optional<QString> deskCpWorkspaceLocation(const QString& id, const QString& tab) {
    if (!PortalPaths::isOpenable(id)) return std::nullopt;
    QString location = kCpClientsPath + u'/' + Routes::segment(id);
    if (!tab.isEmpty()) location += QStringLiteral("?tab=") + tab;
    return location;
}

// With no location nothing happens, so the result of deskCpWorkspaceLocation can be passed in
// unchecked.
void deskCpGo(Container& container, const std::optional<QString>& location) {
    if (location) container.read(deskRouterProvider)->go(*location);
}

QString deskCpMomentText(const AppLocalizations& l10n, const QDateTime& at, const QDateTime& now, const QLocale& locale) {
    return dayAndTime(l10n, at, now, locale);
}

}  // namespace tallowen

#include "moc_parts.cpp"
