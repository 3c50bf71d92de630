/*
 * Supplies the building blocks of the request pages: a body that switches between loading, problem
 * and content, cards and cells for tables, small text and status helpers, and confirmation steps.
 * Most functions return a new widget without a parent, which the caller places in a layout. The
 * cell makers take the previous widget of a cell and update it when its type fits. The
 * confirmation helpers are coroutines, and one builds on the other to run an action after a yes.
 */
#include "desktop/pages/client_portal/requests/request_parts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/state/state_watcher.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The loading page is added first, and QStackedWidget shows its first page by default, so m_form
// starts as "loading". Adding the content makes the stack its parent and owner.
DeskCpBody::DeskCpBody(int skeletonRows, QWidget* content, QWidget* parent)
    : QStackedWidget(parent), m_content(content) {
    m_loading = new QWidget;
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(24, 8, 24, 24);
    loading->addWidget(new TlSkeletonList(skeletonRows));
    loading->addStretch(1);
    m_problem = new QWidget;
    auto* problem = new QVBoxLayout(m_problem);
    problem->setContentsMargins(24, 8, 24, 24);
    m_state = new TlStatePart;
    problem->addWidget(m_state);
    addWidget(m_loading);
    addWidget(m_problem);
    addWidget(m_content);
    m_form = QStringLiteral("loading");
}

void DeskCpBody::showLoading() {
    setCurrentWidget(m_loading);
    // m_form names the visible state in step with the current page. The names "notFound" and
    // "error" share one page, so the page alone would not tell them apart.
    m_form = QStringLiteral("loading");
}

void DeskCpBody::showContent() {
    setCurrentWidget(m_content);
    m_form = QStringLiteral("content");
}

// The problem stands in a state part: the same failure again keeps its view and the focus on "Try again".
void DeskCpBody::showError(const std::exception_ptr& error, std::function<void()> retry, const QString& notFoundTitle,
                           const QString& notFoundMessage, const QString& asked) {
    // The not-found view appears only if the caller gave a title for it; with an empty title a
    // missing item is shown as an ordinary error. This view gets no retry, as the callback is
    // passed on in the other branch alone.
    if (!notFoundTitle.isEmpty() && cpIsNotFound(error)) {
        m_state->showEmpty(notFoundTitle, {.message = notFoundMessage, .icon = cp_icon::searchOff});
        m_form = QStringLiteral("notFound");
    } else {
        m_state->showError(error, std::move(retry), asked);
        m_form = QStringLiteral("error");
    }
    setCurrentWidget(m_problem);
}

// Groups thousands and shows at most two decimals, dropping trailing zeros: with an English locale
// 1234.5 gives "1,234.5" and 1200 gives "1,200". The separators follow the locale tag.
QString cpNum(const QString& localeTag, double value) {
    return patternNumber(value, QStringLiteral("#,##0.##"), QLocale(localeTag));
}

// Installs the page's top layout, so the page must not have one already. The returned column holds
// the back row, and the caller adds its own content beneath it.
QVBoxLayout* cpRequestColumn(QWidget* page, const QString& backText, std::function<void()> back) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* backRow = new QHBoxLayout;
    backRow->setContentsMargins(16, 12, 24, 0);
    auto* button = new TlButton(backText, TlButtonVariant::ghost);
    button->setCompact(true);
    button->setLeadingIcon(cp_icon::back);
    // The page is the context object, so the connection ends with the page and the callback cannot
    // run after it.
    QObject::connect(button, &TlButton::clicked, page, std::move(back));
    backRow->addWidget(button);
    backRow->addStretch(1);
    outer->addLayout(backRow);
    return outer;
}

QWidget* cpHistoryCard(const AppLocalizations& l10n, const QList<PortalHistoryEntry>& entries, const QDateTime& now) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QLocale locale(l10n.localeName());
    // Walks the list backwards, so the last entry stands at the top of the card. An empty list
    // gives a card without rows.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(10);
        row->addWidget(new TlGlyph(it->isClient ? cp_icon::person : cp_icon::shield, 16, &TlColors::text3), 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* who = new QHBoxLayout;
        who->setSpacing(8);
        auto* actor = new TlLabel(it->actor);
        actor->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text);
        who->addWidget(actor);
        who->addWidget(new TlPill(it->isClient ? l10n.deskColClient() : l10n.deskCpaSideInternal(),
                                  it->isClient ? TlTone::violet : TlTone::gray));
        who->addStretch(1);
        text->addLayout(who);
        auto* what = new TlLabel(it->text);
        what->setStyleRole(&TlTextTheme::caption, &TlColors::text);
        what->setWrapping(true);
        text->addWidget(what);
        // An entry without a time simply gets no time line. The time is worded relative to the
        // passed `now`, not to a clock read here.
        if (it->at) {
            auto* when = new TlLabel(deskCpMomentText(l10n, *it->at, now, locale));
            when->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
            text->addWidget(when);
        }
        row->addLayout(text, 1);
        column->addLayout(row);
    }
    return new DeskFinCard(l10n.deskCprTabHistory(), list);
}

// Watches the provider for the caller, so the watcher's owner is rebuilt when the organizations
// arrive. Until then the result is empty, which callers have to accept as a normal state.
QList<std::pair<QString, QString>> cpClientOptions(StateWatcher* watcher) {
    const AsyncValue<ClientOrganizationPage> value = watcher->watch(portalOrganizationsProvider(ClientListQuery::picker()));
    QList<std::pair<QString, QString>> options;
    if (const ClientOrganizationPage* page = value.valueOrNull())
        for (const ClientOrganization& organization : page->items) options.append({organization.id, organization.name});
    return options;
}

// A linked item with a file version gets it as a suffix: "Plan" with version 3 becomes "Plan ·
// v3". Without a version the name stands alone.
QString cpLinkedName(const ApprovalLinkedItem& item) {
    if (item.fileVersion) return item.name + QStringLiteral(" · v") + QString::number(*item.fileVersion);
    return item.name;
}

// Completed, rejected and cancelled count as closed; a status added to the enum later would count
// as open until it is listed here.
bool cpRequestClosed(ChangeRequestStatus status) {
    return status == ChangeRequestStatus::completed || status == ChangeRequestStatus::rejected ||
           status == ChangeRequestStatus::cancelled;
}

TlButton* cpButton(const QString& label, TlButtonVariant variant, const TlIcon& icon) {
    auto* b = new TlButton(label, variant);
    b->setCompact(true);
    // A null icon means a button with text only.
    if (!icon.isNull()) b->setLeadingIcon(icon);
    return b;
}

QWidget* cpTableCard(QWidget* table, DeskPager* pager) {
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 0, 24, 24);
    column->addWidget(new DeskCpCard(table, pager), 1);
    return card;
}

TlLabel* cpFieldLabel(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
    return label;
}

QWidget* cpWrapRow(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    auto* wrap = new TlWrapLayout(row, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) wrap->addWidget(widget);
    return row;
}

namespace {

// A table cell for titles that wrap to at most two lines.
class TitleCell : public QWidget {
public:
    TitleCell() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_label = new TlLabel;
        m_label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        m_label->setWrapping(true, 2);
        // With the Ignored policy the label's own width hint does not count, so a long title wraps
        // or is cut within the column instead of widening it.
        m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_label, 0, Qt::AlignVCenter);
    }
    void setTitle(const QString& title) { m_label->setText(title); }
    // Room for two lines, so the table gives the cell the height the text may need.
    QSize sizeHint() const override { return QSize(120, 40); }

private:
    TlLabel* m_label;
};

}  // namespace

// A null `reuse` or a widget of another type fails the cast and leads to a new cell. The old
// widget is not deleted here; that stays with the caller.
QWidget* cpTitleCell(QWidget* reuse, const QString& title) {
    auto* cell = dynamic_cast<TitleCell*>(reuse);
    if (!cell) cell = new TitleCell;
    cell->setTitle(title);
    return cell;
}

// Reuse must set both the label and the entries, since the widget may have served a different row
// before.
QWidget* cpRowMenuCell(QWidget* reuse, const QString& rowLabel, const QList<DeskCpMenuEntry>& entries) {
    auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
    if (!menu) return new DeskCpRowMenu(rowLabel, entries);
    menu->setRowLabel(rowLabel);
    menu->setEntries(entries);
    return menu;
}

// The strings are taken by value because a coroutine can outlive the caller's arguments while it
// waits for the answer. `context` is a plain pointer and is not kept alive by this.
QCoro::Task<bool> cpConfirmDestructive(QWidget* context, QString confirm, QString title, QString message) {
    TlConfirmOptions options;
    options.message = message;
    options.destructive = true;
    const bool confirmed = co_await showTlConfirm(context, confirm, title, options);
    co_return confirmed;
}

// Returns false if the user declines, in which case act() is never called, and true once the
// action has finished. An exception from the action passes through to whoever awaits this task.
QCoro::Task<bool> cpConfirmThen(QWidget* context, QString confirm, QString title, QString message,
                                std::function<QCoro::Task<>()> act) {
    const bool confirmed = co_await cpConfirmDestructive(context, confirm, title, message);
    if (!confirmed) co_return false;
    // `act` is a by-value parameter and so lives in this coroutine's frame until the await ends.
    // That matters when it wraps a coroutine lambda, whose captures are stored in the function
    // object and not in its own frame.
    QCoro::Task<> call = act();
    co_await std::move(call);
    co_return true;
}

}  // namespace tallowen

#include "moc_request_parts.cpp"
