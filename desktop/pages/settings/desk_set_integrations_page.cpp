/*
 * Shows the Slack and GitHub connections on one settings page and lets the team's managers change
 * them. The content is rebuilt whenever the catalogue's texts are bound, and rebuild() then fills
 * it from the watched providers, so the make functions must have run before it can show state.
 * Clicks go through a coroutine started by runFor: connecting fetches an address and opens it in
 * the browser, disconnecting asks first, and the channel rows call the API directly. Successful
 * changes invalidate providers rather than edit widgets, and the new state comes back through
 * rebuild(). The pending browser notice is a flag on the page, so it outlives a change of
 * language.
 */
#include "desktop/pages/settings/desk_set_integrations_page.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "features/projects/data/service_address.h"
#include "features/tasks/presentation/widgets/github_dialogs.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The notice after a launch: a box in the soft accent colour.
class NoticeBox : public QWidget {
protected:
    // The colour is looked up at each paint, so a repaint is enough to follow a change of theme.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TlContext::tl(this).primarySoft);
        painter.drawRoundedRect(rect(), 12, 12);
    }
};

// The services to come: cards at least 280 wide, as many side by side as the column holds, 16 apart, sharing its
// width so that each line ends at the column's right edge as the cards above do. The cards of a line are as high
// as the highest of them.
class ComingSoonGrid : public QWidget {
public:
    // The cards become children here and are placed by hand, without a layout. The size policy's
    // height-for-width flag goes with hasHeightForWidth() below: the height depends on how many
    // columns fit, so the surrounding layout has to ask for it by width.
    explicit ComingSoonGrid(const QList<QWidget*>& cards) : m_cards(cards) {
        for (QWidget* card : m_cards) card->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // The cast lets measuring and moving share one routine. With `apply` false place() changes
    // nothing, which is what keeps this const method honest; anything added to place() that alters
    // the grid must stay behind `apply`.
    int heightForWidth(int width) const override { return const_cast<ComingSoonGrid*>(this)->place(width, false); }
    // Prefers all cards in one line at their least width: three cards give 3 × 296 − 16 = 872.
    QSize sizeHint() const override {
        const int width = int(m_cards.size()) * (kLeast + kGap) - kGap;
        return {width, heightForWidth(width)};
    }
    // The narrowest form is a single column, so the height given with it is that of all the cards
    // stacked.
    QSize minimumSizeHint() const override { return {kLeast, heightForWidth(kLeast)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    static constexpr int kLeast = 280;
    static constexpr int kGap = 16;

    // Lays the cards out `width` wide (moving them when `apply`); gives the height used.
    int place(int width, bool apply) {
        const int count = int(m_cards.size());
        // Has to come before the clamp, whose upper bound would otherwise be below its lower one,
        // and keeps the result from being a negative height.
        if (count == 0) return 0;
        // Adding one gap to the width lets each column count as card plus gap. At 872 wide, 888 /
        // 296 gives 3 columns; at 871, 887 / 296 gives 2. The clamp keeps one column when even 280
        // does not fit, and never makes more columns than there are cards, so no empty column
        // takes up width.
        const int columns = std::clamp((width + kGap) / (kLeast + kGap), 1, count);
        // The integer division may leave a few pixels over. At 901 wide with 3 columns, (901 − 32)
        // / 3 gives 289 with 2 left; the third card starts at 2 × 305 = 610 and is stretched to
        // 901, so it is 291 wide.
        const int cardWidth = (width - (columns - 1) * kGap) / columns;
        int top = 0;
        for (int first = 0; first < count; first += columns) {
            const int last = std::min(count, first + columns);
            int height = 0;
            for (int i = first; i < last; ++i) {
                QWidget* card = m_cards.at(i);
                // Both heights are compared because heightForWidth() gives -1 for a widget whose
                // height does not depend on its width, while wrapped text may need more than the
                // size hint at this card width.
                height = std::max({height, card->sizeHint().height(), card->heightForWidth(cardWidth)});
            }
            // This second pass needs the line's final height, so it cannot be merged with the
            // measuring loop. When only measuring, `apply` ends it at once.
            for (int i = first; apply && i < last; ++i) {
                const int left = (i - first) * (cardWidth + kGap);
                // The last of a full line takes what the division left over, and ends at the edge.
                const int right = i - first == columns - 1 ? width : left + cardWidth;
                // Positions are worked out from left to right and mirrored here for right-to-left
                // languages. The mirroring uses the grid's real rect(), which matches `width`
                // because only resizeEvent() applies positions.
                m_cards.at(i)->setGeometry(
                    QStyle::visualRect(layoutDirection(), rect(), QRect(left, top, right - left, height)));
            }
            top += height + kGap;
        }
        // Takes off the gap that was added after the last line.
        return top - kGap;
    }

    QList<QWidget*> m_cards;
};

// The small print of the page: the cards' status lines, the managers' note and the note that no
// channel is linked. Wrapping lets a long translation grow downwards.
TlLabel* small(const QString& text, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(tlTextRoles().caption.withHeight(1.4), role);
    label->setWrapping(true);
    return label;
}

// A coroutine of its own with the API as a parameter: parameters are kept in the coroutine's
// frame, so the shared pointer holds the API until the answer is in. In a coroutine lambda the
// captures would stay in the lambda object, which can be gone before the coroutine resumes. The
// other small coroutines below follow the same pattern.
QCoro::Task<QString> slackAddress(std::shared_ptr<IntegrationsApi> api) {
    co_return co_await api->slackInstallUrl();
}

QCoro::Task<QString> githubAddress(std::shared_ptr<IntegrationsApi> api) {
    co_return co_await api->githubInstallUrl();
}

// Gives false when the user declines, without having started `call`, and true once `call` has
// finished. The texts and the call are taken by value because they must last while the dialog is
// open.
QCoro::Task<bool> confirmThenCall(QWidget* context, QString confirm, QString title, QString message,
                                  std::function<QCoro::Task<>()> call) {
    TlConfirmOptions options;
    options.message = message;
    options.destructive = true;
    const bool confirmed = co_await showTlConfirm(context, confirm, title, options);
    if (!confirmed) co_return false;
    // A failure here leaves as an exception, so the caller's error handler runs and `true` is
    // never returned for a call that did not complete.
    co_await call();
    co_return true;
}

QCoro::Task<> slackOff(std::shared_ptr<IntegrationsApi> api) {
    co_await api->slackDisconnect();
}

QCoro::Task<> githubOff(std::shared_ptr<IntegrationsApi> api) {
    co_await api->githubDisconnect();
}

QCoro::Task<> refreshRepos(std::shared_ptr<IntegrationsApi> api) {
    co_await api->githubRefresh();
}

// Sends the wanted state, not a request to flip the current one, so the outcome does not depend on
// what this page last loaded.
QCoro::Task<> setLinkActive(std::shared_ptr<IntegrationsApi> api, QString id, bool active) {
    co_await api->slackSetActive(id, active);
}

QCoro::Task<> deleteLink(std::shared_ptr<IntegrationsApi> api, QString id) {
    co_await api->slackDeleteChannel(id);
}

}  // namespace

// A failure of `fetch` passes through unchanged, so the caller can show the request's own error.
// Finishing normally means that the opener accepted the address, not that the installation is
// done.
QCoro::Task<> openInstallPage(std::function<QCoro::Task<QString>()> fetch, BrowserOpener open) {
    const QString address = co_await fetch();
    // Only a web page goes to the browser: anything else is refused with the link error.
    const QUrl url = requireWebAddress(address);
    // A missing opener and one that reports failure end the same way, so the caller never takes an
    // unopened page for a launched one.
    if (!open || !open(url)) throw RequestException(std::nullopt, QStringLiteral("INVALID_LINK"));
}

DeskSetIntegrationsPage::DeskSetIntegrationsPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_frame(new DeskSetFrame(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // Created before the texts are bound, because the binding's callback uses the watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // Each run replaces the whole content and points the members at the new widgets. The new cards
    // start as not connected, so the rebuild has to come last to put the known state back. Widget
    // pointers must not be kept across a run.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_frame->setTexts(l10n.deskIntegrations(), l10n.deskSiSubtitle());
        m_frame->setContent(makeContent(l10n));
        m_watcher->rebuild();
    });
}

// The page's content, made anew in each language: the browser notice, the Slack and GitHub cards, the
// managers' note and the services to come.
QWidget* DeskSetIntegrationsPage::makeContent(const AppLocalizations& l10n) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // 16 apart; the notice and the managers' note, while hidden, leave no gap.
    column->setSpacing(16);
    // The parts hold fixed texts and placeholders at this point; what depends on the connections
    // or on the user's role is set in rebuild().
    column->addWidget(makeNotice(l10n));
    column->addWidget(makeSlackCard(l10n));
    column->addWidget(makeGithubCard(l10n));
    m_managersNote = small(l10n.deskSiManagersOnly(), &TlColors::text3);
    column->addWidget(m_managersNote);
    column->addWidget(makeComingSoon(l10n));
    return content;
}

// The hint that connecting goes on in the browser, and its Check button.
QWidget* DeskSetIntegrationsPage::makeNotice(const AppLocalizations& l10n) {
    m_notice = new NoticeBox;
    auto* notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(16, 12, 16, 12);
    notice->setSpacing(12);
    auto* hint = new TlLabel(l10n.deskSiBrowserHint());
    hint->setFixedStyle(tlTextRoles().bodyEmphasis.withHeight(1.4), &TlColors::text);
    hint->setWrapping(true);
    notice->addWidget(hint, 1);
    auto* checkButton = new TlButton(l10n.deskSiCheck(), TlButtonVariant::primary);
    checkButton->setCompact(true);
    connect(checkButton, &TlButton::clicked, this, [this] { check(); });
    notice->addWidget(checkButton);
    return m_notice;
}

// Slack's card: connect or disconnect, and the project channels it posts to.
QWidget* DeskSetIntegrationsPage::makeSlackCard(const AppLocalizations& l10n) {
    QWidget* slackButtons = nullptr;
    auto* slackColumn = new QVBoxLayout;
    // makeCard() installs the column in the card's body and fills it down to the buttons, so what
    // is added to it afterwards, here the channels, lands below them.
    m_slack = makeCard(QStringLiteral("Slack"), l10n.deskSiSlackDesc(), slackColumn, slackButtons);
    connect(m_slack.button, &TlButton::clicked, this, [this] {
        // One button serves both directions. The flag is read at the click, not captured, since
        // setCard() changes it together with the button's label.
        if (!m_slack.connected) {
            connectSlack();
            return;
        }
        // The call keeps its own reference to the API, which has to last until the user has
        // answered the confirmation.
        const auto api = m_container.read(integrationsApiProvider);
        disconnectService(QStringLiteral("Slack"), [api] { return slackOff(api); });
    });
    // One container for heading, note and rows, so that updateChannels() can hide them together.
    m_channels = new QWidget;
    auto* channels = new QVBoxLayout(m_channels);
    channels->setContentsMargins(0, 16, 0, 0);
    channels->setSpacing(8);
    auto* heading = new TlLabel(l10n.deskSiChannels());
    heading->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    channels->addWidget(heading);
    m_noChannels = small(l10n.deskSiNoChannels(), &TlColors::text3);
    channels->addWidget(m_noChannels);
    auto* channelRows = new QVBoxLayout;
    channelRows->setSpacing(4);
    channels->addLayout(channelRows);
    // Rows are kept by the link's id, so a switch keeps its focus across a reload.
    m_channelList = new TlKeyedList<SlackChannelConfig, SlackChannelRow>(
        channelRows, [](const SlackChannelConfig& link) { return link.id; },
        [this](const SlackChannelConfig& link) { return channelRow(link.id); },
        [this](SlackChannelRow* row, const SlackChannelConfig& link) {
            // Whatever may change for the same link is set here and not in channelRow(), because a
            // row that is kept is not made again. A link from project Website to channel general
            // reads "Website → #general".
            row->text->setText(link.projectName + QStringLiteral(" → #") + link.channelName);
            row->active->setValue(link.active);
            // The switch has no text of its own; naming it after the channel tells the rows apart
            // for a screen reader.
            row->active->setAccessibleName(tlCatalogue(this).deskSiChannelActive(QStringLiteral("#") + link.channelName));
        });
    slackColumn->addWidget(m_channels);
    return m_slack.card;
}

// GitHub's card: connect or disconnect, refresh the repositories, the sync status.
QWidget* DeskSetIntegrationsPage::makeGithubCard(const AppLocalizations& l10n) {
    QWidget* githubButtons = nullptr;
    auto* githubColumn = new QVBoxLayout;
    m_github = makeCard(QStringLiteral("GitHub"), l10n.deskSiGithubDesc(), githubColumn, githubButtons);
    // Works as on Slack's card: the current flag decides between connecting and disconnecting.
    connect(m_github.button, &TlButton::clicked, this, [this] {
        if (!m_github.connected) {
            connectGithub();
            return;
        }
        const auto api = m_container.read(integrationsApiProvider);
        disconnectService(QStringLiteral("GitHub"), [api] { return githubOff(api); });
    });
    m_refresh = new TlButton(l10n.deskSiRefreshRepos(), TlButtonVariant::outline);
    m_refresh->setCompact(true);
    connect(m_refresh, &TlButton::clicked, this, [this] {
        const auto api = m_container.read(integrationsApiProvider);
        // After a successful refresh the status is invalidated, because the card's line shows the
        // number of repositories. After a failure the shown status stays and the error is
        // reported.
        runFor(this, refreshRepos(api),
               [this] {
                   m_container.invalidate(githubStatusProvider);
                   TlMessenger::of(this).success(tlCatalogue(this).deskSiReposRefreshed());
               },
               [this](const AppException& error) { TlMessenger::of(this).error(error); });
    });
    // The row comes from makeCard() and already holds the connect button, so this one and the sync
    // button follow it. Both are shown or hidden by rebuild().
    githubButtons->layout()->addWidget(m_refresh);
    m_sync = new TlButton(l10n.ghSyncButton(), TlButtonVariant::outline);
    m_sync->setCompact(true);
    connect(m_sync, &TlButton::clicked, this, [this] {
        // The dialog's result is ignored: closing it changes nothing on this page.
        runFor(this, showDeskDialog<bool>(this, new GithubSyncStatusDialog(m_container)),
               [](const std::optional<bool>&) {});
    });
    githubButtons->layout()->addWidget(m_sync);
    return m_github.card;
}

// The services to come, each a card with its description.
QWidget* DeskSetIntegrationsPage::makeComingSoon(const AppLocalizations& l10n) {
    QList<QWidget*> cards;
    // The names are product names and stay the same in each language; the descriptions come from
    // the catalogue.
    const std::pair<QString, QString> coming[] = {{QStringLiteral("Microsoft Teams"), l10n.deskSiTeamsDesc()},
                                                  {QStringLiteral("Google Drive"), l10n.deskSiDriveDesc()},
                                                  {QStringLiteral("Google Calendar"), l10n.deskSiCalendarDesc()}};
    for (const auto& [name, description] : coming) {
        auto* body = new QWidget;
        auto* texts = new QVBoxLayout(body);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(8);
        auto* text = new TlLabel(description);
        text->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
        text->setWrapping(true);
        texts->addWidget(text);
        // Aligned left so that the pill keeps its own width instead of filling the card.
        texts->addWidget(new TlPill(l10n.deskSiComingSoon(), TlTone::gray), 0, Qt::AlignLeft);
        cards.append(new DeskFinCard(name, body));
    }
    return new ComingSoonGrid(cards);
}

// Builds the part that both services share. The caller passes a new, empty column and gets the
// button row back through `buttons`, to which it may add more.
DeskSetIntegrationsPage::Card DeskSetIntegrationsPage::makeCard(const QString& name, const QString& description,
                                                                QVBoxLayout* column, QWidget*& buttons) {
    const AppLocalizations& l10n = tlCatalogue(this);
    Card card;
    auto* body = new QWidget;
    body->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* text = new TlLabel(description);
    text->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
    text->setWrapping(true);
    column->addWidget(text);
    // An ellipsis stands for a state not yet known, as it does in rebuild() while a status is
    // loading.
    card.status = small(QStringLiteral("…"), &TlColors::text3);
    column->addWidget(card.status);
    column->addSpacing(6);
    buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    card.button = new TlButton(l10n.deskSiConnect(), TlButtonVariant::primary);
    card.button->setCompact(true);
    row->addWidget(card.button);
    column->addWidget(buttons);
    // The alignment belongs to the row's layout, so it also covers buttons that are added later:
    // they stay together at the left.
    static_cast<QHBoxLayout*>(buttons->layout())->setAlignment(Qt::AlignLeft);
    card.pill = new TlPill(l10n.deskSiNotConnected(), TlTone::gray);
    card.card = new DeskFinCard(name, body, card.pill);
    return card;
}

// The one place where the flag, the pill and the button change, so the label always matches what a
// click will do. Disconnect gets the quieter outline look and Connect the primary one.
void DeskSetIntegrationsPage::setCard(Card& card, bool connected, bool enabled, const QString& status) {
    const AppLocalizations& l10n = tlCatalogue(this);
    card.connected = connected;
    card.pill->setLabel(connected ? l10n.deskSiConnected() : l10n.deskSiNotConnected());
    card.pill->setTone(connected ? TlTone::green : TlTone::gray);
    card.status->setText(status);
    card.button->setText(connected ? l10n.deskSiDisconnect() : l10n.deskSiConnect());
    card.button->setVariant(connected ? TlButtonVariant::outline : TlButtonVariant::primary);
    card.button->setEnabled(enabled);
}

void DeskSetIntegrationsPage::rebuild() {
    // The watcher may call before the texts are bound, when no widget exists yet. The cards are
    // made together, so testing one of them is enough.
    if (!m_slack.card) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool manages = deskSetManages(m_watcher);
    m_notice->setVisible(m_checkNotice);

    const AsyncValue<SlackStatus> slack = m_watcher->watch(slackStatusProvider);
    const SlackStatus* slackStatus = slack.valueOrNull();
    QString slackLine = QStringLiteral("…");
    // An error counts only when there is no value. If a status is still held beside an error, the
    // card goes on showing it.
    if (slack.hasError() && !slackStatus) slackLine = l10n.deskSiNotConnected();
    else if (slackStatus && !slackStatus->connected) slackLine = l10n.deskSiNotConnected();
    else if (slackStatus) slackLine = slackStatus->workspace ? l10n.deskSiWorkspace(*slackStatus->workspace) : l10n.deskSiConnected();
    // Without a status the card counts as not connected, so it offers Connect while loading. The
    // button then depends on the user's role alone.
    setCard(m_slack, slackStatus && slackStatus->connected, manages, slackLine);
    updateChannels(slackStatus && slackStatus->connected);

    const AsyncValue<GithubStatus> github = m_watcher->watch(githubStatusProvider);
    const GithubStatus* githubStatus = github.valueOrNull();
    QString githubLine = QStringLiteral("…");
    if (github.hasError() && !githubStatus) {
        githubLine = l10n.deskSiNotConnected();
    } else if (githubStatus) {
        // Tested before the connection, since a service that is not configured cannot be connected
        // from here and needs its own text. The pill still follows the connection flag.
        if (!githubStatus->configured) {
            githubLine = l10n.deskSiNotConfigured();
        } else if (!githubStatus->connected) {
            githubLine = l10n.deskSiNotConnected();
        } else {
            // The account, or a dash when none is given, then the repositories, and the suspension
            // last, joined by middle dots. A suspended installation is still connected, so it
            // keeps its Disconnect button.
            githubLine = l10n.deskSiGithubAccount(githubStatus->account.value_or(QStringLiteral("—"))) +
                         QStringLiteral(" · ") + l10n.deskSiRepositories(githubStatus->repositories);
            if (githubStatus->suspended) githubLine += QStringLiteral(" · ") + l10n.deskSiSuspended();
        }
    }
    // Until a status is there the role decides. After that both further conditions must hold: a
    // manager whose status has canManage true but configured false gets a disabled button.
    const bool githubEnabled = manages && (!githubStatus || (githubStatus->canManage && githubStatus->configured));
    const bool githubConnected = githubStatus && githubStatus->connected;
    setCard(m_github, githubConnected, githubEnabled, githubLine);
    // Both buttons act on an existing connection, so they are hidden, not disabled, without one or
    // for members who do not manage the team.
    m_refresh->setVisible(githubConnected && manages);
    m_sync->setVisible(githubConnected && manages);
    m_managersNote->setVisible(!manages);
}

// While Slack is not connected this returns before the provider is watched, so the page does not
// ask for links it would not show.
void DeskSetIntegrationsPage::updateChannels(bool shown) {
    if (!shown) {
        m_channels->setVisible(false);
        return;
    }
    const AsyncValue<QList<SlackChannelConfig>> value = m_watcher->watch(slackChannelsProvider);
    const QList<SlackChannelConfig>* links = value.valueOrNull();
    // The section stays hidden until there is a list, so the note about having no channels cannot
    // appear while the links are still loading.
    m_channels->setVisible(links != nullptr);
    if (!links) return;
    m_noChannels->setVisible(links->isEmpty());
    // An empty list is passed on as well, which removes the rows left from before.
    m_channelList->setValues(*links);
}

// Makes a row with its controls only; its text, switch value and accessible name are filled in by
// the list's update function. The handlers capture the id, not the link, because the id is what
// stays the same while the row is kept.
SlackChannelRow* DeskSetIntegrationsPage::channelRow(const QString& id) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new SlackChannelRow;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    row->text = new TlLabel;
    row->text->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
    // Ignoring the label's own width lets it take what the controls leave, so a long project name
    // cannot push the switch and the button out of the column.
    row->text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(row->text, 1);
    row->active = new TlSwitch;
    connect(row->active, &TlSwitch::changeRequested, this, [this, id](bool active) {
        const auto api = m_container.read(integrationsApiProvider);
        // On success the links are loaded again and the new value arrives with them. On failure
        // nothing was stored, so the rebuild hands the last loaded links to the list once more, to
        // bring the switch back in line with them.
        runFor(this, setLinkActive(api, id, active), [this] { m_container.invalidate(slackChannelsProvider); },
               [this](const AppException& error) {
                   TlMessenger::of(this).error(error);
                   m_watcher->rebuild();
               });
    });
    line->addWidget(row->active);
    auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.deskSiRemoveChannel(), 36);
    remove->setIconColorRole(&TlColors::redText);
    connect(remove, &QAbstractButton::clicked, this, [this, id] {
        const auto api = m_container.read(integrationsApiProvider);
        // Removes the link without asking first, unlike disconnecting a whole service. The row is
        // not taken away here: it goes when the reloaded list no longer has its id.
        runFor(this, deleteLink(api, id), [this] { m_container.invalidate(slackChannelsProvider); },
               [this](const AppException& error) { TlMessenger::of(this).error(error); });
    });
    line->addWidget(remove);
    return row;
}

// Success raises the notice and leaves the connection state alone, because the installation goes
// on in the browser and the page is not told when it ends. The user's Check button then leads to
// check().
void DeskSetIntegrationsPage::launch(std::function<QCoro::Task<QString>()> fetch) {
    const BrowserOpener open = m_container.read(browserOpenerProvider);
    runFor(this, openInstallPage(std::move(fetch), open),
           [this] {
               m_checkNotice = true;
               m_watcher->rebuild();
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

void DeskSetIntegrationsPage::connectSlack() {
    const auto api = m_container.read(integrationsApiProvider);
    launch([api] { return slackAddress(api); });
}

void DeskSetIntegrationsPage::connectGithub() {
    const auto api = m_container.read(integrationsApiProvider);
    launch([api] { return githubAddress(api); });
}

// Also runs after a disconnection, which therefore clears a pending browser notice too. The
// channel links are invalidated with the statuses since they depend on Slack's connection. The
// flag has to be cleared before the rebuild, which reads it.
void DeskSetIntegrationsPage::check() {
    m_container.invalidate(slackStatusProvider);
    m_container.invalidate(slackChannelsProvider);
    m_container.invalidate(githubStatusProvider);
    m_checkNotice = false;
    m_watcher->rebuild();
}

void DeskSetIntegrationsPage::disconnectService(const QString& name, std::function<QCoro::Task<>()> call) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           confirmThenCall(this, l10n.deskSiDisconnect(), l10n.deskSiDisconnectTitle(name), l10n.deskSiDisconnectBody(),
                           std::move(call)),
           [this](bool done) {
               // A declined confirmation changes nothing and reports nothing. The card switches
               // over when the invalidated status has been loaded again, not at the click.
               if (done) check();
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

bool DeskSetIntegrationsPage::showsCheckNotice() const {
    // Asks whether the notice would show if the page did, so the answer is right even while the
    // page itself is not on screen; isVisible() would give false then.
    return m_notice && m_notice->isVisibleTo(this);
}

QString DeskSetIntegrationsPage::slackStatusText() const {
    return m_slack.status ? m_slack.status->text() : QString();
}

QString DeskSetIntegrationsPage::githubStatusText() const {
    return m_github.status ? m_github.status->text() : QString();
}

bool DeskSetIntegrationsPage::showsManagersNote() const {
    return m_managersNote && m_managersNote->isVisibleTo(this);
}

QList<std::pair<QString, TlSwitch*>> DeskSetIntegrationsPage::channelRows() const {
    QList<std::pair<QString, TlSwitch*>> rows;
    // Links that are held but hidden, as after Slack was disconnected, are not reported.
    if (!m_channels || !m_channels->isVisibleTo(this)) return rows;
    for (QWidget* child : m_channelList->widgets()) {
        // The cast holds because the list gets its rows from channelRow(), which makes nothing
        // else.
        auto* row = static_cast<SlackChannelRow*>(child);
        rows.append({row->text->text(), row->active});
    }
    return rows;
}

}  // namespace tallowen

#include "moc_desk_set_integrations_page.cpp"
