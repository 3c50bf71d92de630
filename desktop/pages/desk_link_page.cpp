/*
 * Turns a task or comment link into a location and sends the router there. Building the page
 * starts the look-up at once, and the retry of the error view runs the same resolve() again. Each
 * try takes a new number from m_run, and both callbacks compare theirs with it before they act.
 * The switcher holds either the spinner or the error.
 */
#include "desktop/pages/desk_link_page.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/utils/desk_texts.h"
#include "features/links/data/links_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The link and the api are taken by value: a coroutine keeps such parameters in its own frame, so
// they outlast each wait, and `task` points into that copy.
QCoro::Task<QString> locationOf(DeskLinkPage::Link link, LinksApi api) {
    if (const auto* task = std::get_if<TaskLink>(&link)) co_return co_await task->resolve(api);
    // The variant has two alternatives and TaskLink is ruled out above, so this get finds its
    // type.
    co_return co_await std::get<CommentLink>(link).resolve(api);
}

}  // namespace

DeskLinkPage::DeskLinkPage(Container& container, Link link, QWidget* parent)
    : QWidget(parent), m_container(container), m_link(std::move(link)), m_switcher(new TlStateSwitcher(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(m_switcher);
    // Comes last because resolve() puts its spinner into the switcher straight away.
    resolve();
}

DeskLinkPage::~DeskLinkPage() = default;

void DeskLinkPage::resolve() {
    // If the first try is number 1 and a retry makes m_run 2, a late answer to the first finds 1
    // != 2 and is dropped.
    const int run = ++m_run;
    m_error = nullptr;
    showResolving();
    // The look-up belongs to the page: not sent, or aborted, once the page is gone; a result that arrives
    // after a newer try (or after the page closed) does nothing.
    const LinksApi api(m_container.read(dioProvider)->ownedBy(this));
    // The callback holds this shared pointer, so the router lives at least until the answer has
    // been handled.
    std::shared_ptr<DeskRouter> router = m_container.read(deskRouterProvider);
    runFor(
        this, locationOf(m_link, api),
        [this, run, router](QString location) {
            if (run == m_run) router->go(location);
        },
        [this, run](const AppException& error) {
            if (run == m_run) showError(error.toExceptionPtr());
        });
}

void DeskLinkPage::showResolving() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* spinner = new TlSpinner(32, box);
    spinner->setStrokeWidth(3);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The spinner shows no text; this name is what a screen reader can say about the wait.
    deskBindTexts(spinner, [spinner](const AppLocalizations& l10n) { spinner->setAccessibleName(l10n.deskOpeningLink()); });
    m_switcher->setChild(QStringLiteral("resolving"), box);
}

void DeskLinkPage::showError(std::exception_ptr error) {
    m_error = error;
    auto* view = new TlErrorState(error, true);
    connect(view, &TlErrorState::retry, this, &DeskLinkPage::resolve);
    m_switcher->setChild(QStringLiteral("error"), view);
}

}  // namespace tallowen

#include "moc_desk_link_page.cpp"
