/*
 * Shows a customisable grid of portal cards and keeps three versions of its arrangement apart: the
 * one being edited, the one last written and the one last loaded, looked up in that order. Nearly
 * every action changes this state and then has the watcher run rebuild(), which alone decides
 * between skeleton, error, empty view and grid and brings the header in line. The grid calls back
 * into the page for each card's content and hands finished drags over as layout changes. Saving
 * and resetting share one coroutine and shut each other out through two flags. Card data is
 * requested only once an arrangement is known, for its visible widgets.
 */
#include "desktop/pages/client_portal/overview/overview_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/network/app_exception_text.h"
#include "core/realtime/socket_event.h"
#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/client_portal/overview/slot_grid.h"
#include "desktop/utils/desk_refresh_on.h"
#include "desktop/utils/desk_texts.h"
#include "features/portal/application/portal_overview.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kUndo{0xe166};
constexpr TlIcon kCustomizeIcon{0xe99b};  // dashboard_customize
constexpr qint64 kRefreshMs = 60 * 1000;
// The loading skeleton uses the same side inset as the content, so the grid appears where the
// skeleton stood.
constexpr int kOverviewInset = 24;

// The text starts empty because the callers fill it through deskBindTexts(), which also covers a
// change of language. A null icon leaves a button with text only.
TlButton* headerButton(const TlIcon& icon, TlButtonVariant variant, QWidget* parent) {
    auto* button = new TlButton(QString(), variant, parent);
    button->setCompact(true);
    if (!icon.isNull()) button->setLeadingIcon(icon);
    return button;
}

// Sends the layout, then has the saved layout read again and says so; a failure is said too. Both reach
// the person even when the page closed meanwhile (the messenger was taken before).
QCoro::Task<> storeLayout(Container& container, std::shared_ptr<PortalOverviewApi> api,
                          std::optional<QList<OverviewSlot>> layout, TlMessenger messenger, QString done) {
    // The api pointer, the messenger and the text are held by value, so they live in the coroutine
    // across the wait. The container is a reference and has to outlive the write.
    try {
        // A missing layout means reset. The test is for presence, not content, so an empty list
        // would still be sent as a save.
        QCoro::Task<> write = layout ? api->saveLayout(*layout) : api->resetLayout();
        co_await std::move(write);
    } catch (const CancelledException&) {
        // A cancelled write is passed on without a notice.
        throw;
    } catch (const AppException&) {
        messenger.error(std::current_exception());
        // Thrown on after the notice so that the caller's failure handler can clear its busy flag.
        // It also skips the invalidation and the success message below.
        throw;
    }
    // Must follow the finished write; read earlier, the service could still answer with the old
    // arrangement.
    container.invalidate(portalOverviewLayoutProvider);
    messenger.success(done);
}

// The red box above the grid when the widgets' data could not be loaded at all.
class ErrorBanner : public QWidget {
public:
    explicit ErrorBanner(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 10, 10);
        row->setSpacing(10);
        m_icon = new QWidget(this);
        m_icon->setFixedSize(18, 18);
        // The icon is a plain widget without a paintEvent of its own, so the banner paints it from
        // eventFilter().
        m_icon->installEventFilter(this);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
        m_text = new TlLabel(QString(), this);
        m_text->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
        m_text->setWrapping(true, 3);
        row->addWidget(m_text, 1);
        m_retry = new TlTextButton(QString(), &TlTextTheme::body, this);
        row->addWidget(m_retry, 0, Qt::AlignVCenter);
        tlSetAccessibleRole(this, QAccessible::AlertMessage);
    }
    TlLabel* text() const { return m_text; }
    TlTextButton* retry() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 12), TlContext::tl(this).redSoft);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_icon && event->type() == QEvent::Paint) {
            QPainter p(m_icon);
            TlIcons::errorOutline.paint(p, QRectF(m_icon->rect()), 18, TlContext::tl(this).redText);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* m_icon;
    TlLabel* m_text;
    TlTextButton* m_retry;
};

}  // namespace

// ---- Add widget ----

DeskCpoAddWidgetMenu::DeskCpoAddWidgetMenu(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = headerButton(TlIcons::add, TlButtonVariant::outline, this);
    row->addWidget(m_button);
    setFocusProxy(m_button);
    deskBindTexts(this, [this](const AppLocalizations& l10n) { m_button->setText(l10n.deskCpoAddWidget()); });
    connect(m_button, &QAbstractButton::clicked, this, [this] { toggle(); });
    // Nothing can be offered before the first setSlots(), which then enables the button if a
    // widget is hidden.
    m_button->setEnabled(false);
}

void DeskCpoAddWidgetMenu::setSlots(const QList<OverviewSlot>& layout) {
    m_layout = layout;
    m_button->setEnabled(!hiddenWidgets().isEmpty());
}

QList<PortalWidget> DeskCpoAddWidgetMenu::hiddenWidgets() const {
    QList<PortalWidget> hidden;
    for (const OverviewSlot& slot : m_layout)
        if (slot.hidden) hidden.push_back(slot.key);
    return hidden;
}

TlPopover* DeskCpoAddWidgetMenu::toggle() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The menu is built at each toggle from the current layout and language, so neither setSlots()
    // nor a language change has to update it.
    auto* menu = new TlPopoverMenu(220);
    for (const PortalWidget widget : hiddenWidgets())
        menu->addItem(TlIcons::add, cpoTitle(l10n, widget), [this, widget] { emit chosen(widget); });
    return TlPopover::toggle(m_button, menu, QPoint(0, 6));
}

// ---- The page ----

DeskCpOverviewPage::DeskCpOverviewPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_addWidget = new DeskCpoAddWidgetMenu(this);
    m_reset = headerButton(kUndo, TlButtonVariant::outline, this);
    m_cancel = headerButton(TlIcon(), TlButtonVariant::outline, this);
    m_save = headerButton(TlIcon(), TlButtonVariant::primary, this);
    m_customize = headerButton(TlIcons::edit, TlButtonVariant::outline, this);
    m_header = new DeskFinHeader(QString(), QString(), {m_addWidget, m_reset, m_cancel, m_save, m_customize}, this);
    if (m_header->subtitleLabel()) m_header->subtitleLabel()->setWrapping(true, 2);
    column->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(kOverviewInset, 0, kOverviewInset, kOverviewInset);
    lines->setSpacing(12);
    auto* banner = new ErrorBanner(content);
    m_banner = banner;
    m_bannerText = banner->text();
    m_bannerRetry = banner->retry();
    m_banner->hide();
    // This retry loads the cards' data again. The retry of the full error view asks for the layout
    // instead, as that is what failed there.
    connect(banner->retry(), &QAbstractButton::clicked, this, [this] { reload(); });
    lines->addWidget(m_banner);
    m_grid = new DeskCpoSlotGrid([this](CpoLayoutChange change) { edit(change); },
                                 [this](const OverviewSlot& slot, QWidget* existing) { return syncCard(slot, existing); },
                                 content);
    lines->addWidget(m_grid);
    lines->addStretch(1);
    tlSetScrollContent(scroll, content);

    auto* bodyHost = new QWidget(this);
    m_body = new TlStateLayout(bodyHost, scroll);
    column->addWidget(bodyHost, 1);

    connect(m_customize, &QAbstractButton::clicked, this, [this] { customize(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { cancelEditing(); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { reset(); });
    connect(m_addWidget, &DeskCpoAddWidgetMenu::chosen, this, [this](PortalWidget widget) {
        // The change is a function of the layout rather than a finished list, so it applies to
        // whatever the working layout is when edit() runs it.
        edit([widget](const QList<OverviewSlot>& layout) { return showOverviewWidget(layout, widget); });
    });

    // Created after all the widgets, since rebuild() uses the header, body, banner and grid, and
    // before the text binding, whose callback calls the watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_header->titleLabel()->setText(l10n.deskOverview());
        m_reset->setText(l10n.deskCpoReset());
        m_cancel->setText(l10n.cancel());
        m_save->setText(l10n.save());
        m_customize->setText(l10n.deskCpoCustomize());
        m_bannerRetry->setText(l10n.tryAgain());
        // The subtitle and the banner's error words are set during a rebuild, so a new language
        // needs one too.
        m_watcher->rebuild();
    });

    // The data of every card again on the portal's events and every minute, as long as the page lives.
    deskRefreshOn(this, container,
                  {SocketEvent::clientPortalNewMessage, SocketEvent::clientPortalRequestStatusUpdated,
                   SocketEvent::clientPortalInvoiceCreated},
                  [this] { reload(); });
    // Without a clock there is no minute refresh; the portal events above still reload the data.
    if (Clock* clock = container.read(clockProvider)) m_tick = clock->repeating(kRefreshMs, [this] { reload(); });
}

DeskCpOverviewPage::~DeskCpOverviewPage() {
    // The timer's callback holds `this`, so it must not fire once the page is gone.
    m_tick.cancel();
}

void DeskCpOverviewPage::go(const QString& location) {
    m_container.read(deskRouterProvider)->go(location);
}

std::optional<QList<OverviewSlot>> DeskCpOverviewPage::savedSlots() const {
    // The stored arrangement goes before the loaded one, which may still be the arrangement from
    // before the write.
    if (m_stored) return m_stored;
    if (m_layoutValue) return m_layoutValue->arrangement;
    return std::nullopt;
}

std::optional<QList<OverviewSlot>> DeskCpOverviewPage::shownSlots() const {
    if (m_working) return m_working;
    return savedSlots();
}

bool DeskCpOverviewPage::isDirty() const {
    const std::optional<QList<OverviewSlot>> saved = savedSlots();
    // Compares contents, not whether anything was touched: a card moved from column 0 to 3 and
    // back to 0 leaves the page clean. Outside edit mode the answer is false.
    return m_working && saved && *m_working != *saved;
}

QWidget* DeskCpOverviewPage::stateView() const {
    return m_body->stateView();
}

DeskCpoWidgetCard* DeskCpOverviewPage::card(PortalWidget widget) const {
    // The cast holds because syncCard() makes the grid's cards, all of this type; a widget without
    // a card gives null.
    return static_cast<DeskCpoWidgetCard*>(m_grid->card(widget));
}

void DeskCpOverviewPage::customize() {
    // A second call would otherwise replace the edits made so far with a fresh copy.
    if (m_working) return;
    const std::optional<QList<OverviewSlot>> shown = shownSlots();
    if (!shown) return;
    // Read before the rebuild, because that hides the button and Qt then moves the focus away. The
    // focus goes to Cancel only afterwards, when Cancel is visible.
    const bool hadFocus = m_customize->hasFocus();
    m_working = *shown;
    m_watcher->rebuild();
    if (hadFocus) m_cancel->setFocus(Qt::OtherFocusReason);
}

void DeskCpOverviewPage::cancelEditing() {
    if (!m_working) return;
    // Any of these three buttons may hold the focus, and the rebuild hides them all.
    const bool hadFocus = m_cancel->hasFocus() || m_save->hasFocus() || m_reset->hasFocus();
    m_working.reset();
    m_watcher->rebuild();
    if (hadFocus) m_customize->setFocus(Qt::OtherFocusReason);
}

void DeskCpOverviewPage::edit(const CpoLayoutChange& change) {
    if (!m_working || !change) return;
    // The result replaces the working layout whole. A finished drag relies on this: its change
    // ignores the argument and returns the arrangement as dropped.
    m_working = change(*m_working);
    m_watcher->rebuild();
}

void DeskCpOverviewPage::reload() {
    // Each set of visible widgets has its own key, so the whole family is invalidated and the page
    // need not know which one is in use.
    m_container.invalidateFamily(&portalOverviewProvider);
}

void DeskCpOverviewPage::save() {
    if (!m_working || m_saving || m_resetting) return;
    m_saving = true;
    // A copy, so that what is later shown as stored is exactly what was sent.
    const QList<OverviewSlot> sending = *m_working;
    // The text is fetched now because the message can appear after the page, and its catalogue
    // lookup, are gone.
    const QString done = tlCatalogue(this).deskCpoSaved();
    const bool hadFocus = m_save->hasFocus();
    runFor(this,
           storeLayout(m_container, m_container.read(portalOverviewApiProvider), sending, TlMessenger::of(this), done),
           [this, sending, hadFocus] {
               m_saving = false;
               // The sent layout is put in place before edit mode ends; otherwise the rebuild
               // would fall back to the arrangement loaded before the save.
               m_stored = sending;
               m_working.reset();
               m_watcher->rebuild();
               if (hadFocus || m_save->hasFocus()) m_customize->setFocus(Qt::OtherFocusReason);
           },
           [this](const AppException&) {
               // The notice was shown; the changes stay to be saved again.
               m_saving = false;
               m_watcher->rebuild();
           });
    // Shows the busy state as soon as the write is under way: Save turns to loading and Reset is
    // disabled.
    m_watcher->rebuild();
}

void DeskCpOverviewPage::reset() {
    if (m_saving || m_resetting) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    TlConfirmOptions options;
    options.message = l10n.deskCpoResetBody();
    options.icon = kUndo;
    // The flags stay clear while the question is open, so the page can still be used and
    // startReset() has to check them again.
    runFor(this, showTlConfirm(this, l10n.deskCpoReset(), l10n.deskCpoResetTitle(), options), [this](bool confirmed) {
        if (confirmed) startReset();
    });
}

void DeskCpOverviewPage::startReset() {
    // A save may have started while the question was open: one layout write at a time.
    if (m_saving || m_resetting) return;
    m_resetting = true;
    const QString done = tlCatalogue(this).deskCpoResetDone();
    runFor(this,
           storeLayout(m_container, m_container.read(portalOverviewApiProvider), std::nullopt, TlMessenger::of(this),
                       done),
           [this] {
               m_resetting = false;
               // The write returns no arrangement, so the default layout known here is shown until
               // the service's own arrives. Dropping the working layout also leaves edit mode, and
               // with it any unsaved edits.
               m_stored = defaultOverviewLayout();
               m_working.reset();
               m_watcher->rebuild();
           },
           [this](const AppException&) {
               // A failed reset leaves m_working alone, so someone who was editing carries on with
               // the same changes.
               m_resetting = false;
               m_watcher->rebuild();
           });
    m_watcher->rebuild();
}

void DeskCpOverviewPage::syncHeader(bool hasSlots) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool editing = isEditing();
    if (DeskFinHeader* header = m_header; header->subtitleLabel())
        header->subtitleLabel()->setText(editing ? l10n.deskCpoEditing() : l10n.deskCpoSubtitle());
    // Customize and the four editing actions are never shown together, and before an arrangement
    // is known none of them is.
    m_customize->setVisible(hasSlots && !editing);
    for (QWidget* action : QList<QWidget*>{m_addWidget, m_reset, m_cancel, m_save}) action->setVisible(hasSlots && editing);
    m_save->setEnabled(isDirty() && !m_resetting);
    m_save->setLoading(m_saving);
    m_reset->setEnabled(!m_saving && !m_resetting);
    // In edit mode this is the working layout, so a card just hidden can be added back at once.
    if (const std::optional<QList<OverviewSlot>> shown = shownSlots()) m_addWidget->setSlots(*shown);
}

void DeskCpOverviewPage::showFace(Face face, const std::exception_ptr& error) {
    // Repeating a face keeps its view, so the skeleton is not rebuilt at each pass. An error is
    // the exception, as the new one may have a different message.
    if (face == m_face && face != Face::error) return;
    m_face = face;
    const AppLocalizations& l10n = tlCatalogue(this);
    switch (face) {
        case Face::none:
        case Face::grid:
            m_body->showMain();
            return;
        case Face::loading: {
            auto* inset = new QWidget;
            auto* lines = new QVBoxLayout(inset);
            lines->setContentsMargins(kOverviewInset, 0, kOverviewInset, 0);
            lines->addWidget(new TlSkeletonList(6, inset));
            lines->addStretch(1);
            m_body->showState(inset);
            return;
        }
        case Face::error: {
            auto* view = new TlErrorState(error, true);
            connect(view, &TlErrorState::retry, this, [this] { m_container.invalidate(portalOverviewLayoutProvider); });
            m_body->showState(view);
            return;
        }
        case Face::empty:
            m_body->showState(new TlEmptyState(l10n.deskCpoEmptyTitle(), {.message = l10n.deskCpoEmptyBody(),
                                                                          .icon = kCustomizeIcon}));
            return;
    }
}

QWidget* DeskCpOverviewPage::syncCard(const OverviewSlot& slot, QWidget* existing) {
    auto* card = static_cast<DeskCpoWidgetCard*>(existing);
    if (!card) {
        CpoCardActions actions;
        actions.edit = [this](CpoLayoutChange change) { edit(change); };
        actions.retry = [this] { reload(); };
        actions.go = [this](const QString& location) { go(location); };
        // The clock callback takes the container itself instead of going through the page. The
        // container must outlive the card.
        Container& container = m_container;
        actions.now = [&container] {
            Clock* clock = container.read(clockProvider);
            return clock ? clock->now() : QDateTime::currentDateTimeUtc();
        };
        card = new DeskCpoWidgetCard(slot.key, std::move(actions));
    }
    std::optional<OverviewWidgetResult> entry;
    // The entry stays empty both when no data has arrived and when the data lacks this widget.
    if (const OverviewData* data = m_data.valueOrNull(); data && data->contains(slot.key)) entry = data->value(slot.key);
    // A card counts as loading only while there is no value at all. During the minute refresh the
    // earlier value is still there, so the cards keep their content.
    card->setState(slot, entry, m_data.isLoading() && !m_data.hasValue(), isEditing());
    return card;
}

void DeskCpOverviewPage::rebuild() {
    const AsyncValue<OverviewLayout> layout = m_watcher->watch(portalOverviewLayoutProvider);
    // Copied only when there is a value, so a failed or running reload leaves the last loaded
    // arrangement in m_layoutValue.
    if (const OverviewLayout* value = layout.valueOrNull()) m_layoutValue = *value;
    // What a save or reset stored stays until the layout value has newer data; a failed reload keeps it.
    if (m_stored && layout.hasData()) m_stored.reset();

    const std::optional<QList<OverviewSlot>> shown = shownSlots();
    syncHeader(shown.has_value());
    if (!shown) {
        if (layout.hasError()) showFace(Face::error, layout.error());
        else showFace(Face::loading);
        // Returning here means no card data is requested before it is known which widgets are
        // visible.
        return;
    }
    if (readingOrder(*shown).isEmpty()) {
        showFace(Face::empty);
        return;
    }
    // m_data has to be set before the grid gets its slots, because setSlots() calls syncCard() for
    // each shown card and that reads it. The key comes from the visible widgets, so showing or
    // hiding one asks for a different set.
    m_data = m_watcher->watch(portalOverviewProvider(overviewKey(visibleWidgets(*shown))));
    // A failed refresh over earlier data does not raise the banner; the cards go on showing what
    // they have.
    if (m_data.hasError() && !m_data.hasValue()) {
        // The error model's own words, not its kind's name.
        m_bannerText->setText(errorMessage(tlCatalogue(this), m_data.error()));
        m_banner->show();
    } else {
        m_banner->hide();
    }
    showFace(Face::grid);
    m_grid->setSlots(*shown, isEditing());
}

}  // namespace tallowen

#include "moc_overview_page.cpp"
