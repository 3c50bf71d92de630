/*
 * Builds the home page's team card and the sheet that pages through the whole team. The card gets
 * its people from teamPeopleProvider through a StateWatcher and opens the sheet from its last row
 * when there are more. The sheet fetches its own pages: loadMore() starts load(), the reply adds
 * to m_people, and render() brings the widgets in line with the state. Scrolling near the end and
 * a changed search both lead back to loadMore(). m_loading keeps a second request for the same
 * search from starting, and m_generation tells replies of an earlier search from current ones.
 */
#include "features/home/presentation/team_members_cards.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/home/presentation/team_person_row.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kGroupAddIcon{0xe7f0};  // group_add

HomePerson homePersonOf(const TeamPerson& person) {
    HomePerson p;
    p.avatarUrl = person.avatarUrl.value_or(QString());
    p.email = person.email;
    p.id = person.id;
    p.pending = person.isPending;
    p.jobTitle = person.jobTitle.value_or(QString());
    p.name = person.name;
    p.role = person.role.value_or(QString());
    return p;
}

std::optional<QString> activeTeamName(Container& container) {
    const AsyncValue<std::optional<AuthUser>> auth = container.read(authControllerProvider);
    const std::optional<AuthUser>* user = auth.valueOrNull();
    if (!user || !*user) return std::nullopt;
    return (**user)->teamName;
}

// "View all {total} people" with a chevron, centred, in the primary colour.
class ViewAllRow : public QAbstractButton {
public:
    explicit ViewAllRow(const QString& label) {
        setText(label);
        setAccessibleName(label);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // The height grows with the text scale but does not shrink below 48: a scale of 1.5 gives
        // 72, a scale of 0.8 still 48.
        setFixedHeight(qRound(48 * qMax<qreal>(1, tlTextScale())));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        if (underMouse()) p.fillPath(shape, tlWithAlpha(colors.muted, 0.5));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
        const QFont f = tlTextRoles().heading.withWeight(600).font();
        p.setFont(f);
        const QFontMetricsF metrics(f);
        const qreal textWidth = metrics.horizontalAdvance(text());
        // Text, a gap of 4 and the 18 px chevron are centred as one block. A text of 100 px in a
        // row of 322 makes a block of 122 that starts at x = 100, with the chevron at 204.
        const qreal total = textWidth + 4 + 18;
        const qreal x = (width() - total) / 2;
        p.setPen(colors.primaryText);
        p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        TlIcons::chevronRight.paint(p, QRectF(x + textWidth + 4, (height() - 18) / 2.0, 18, 18), 18, colors.primaryText);
    }
};

}  // namespace

// ---- the sheet ---------------------------------------------------------------------------------------------

TeamMembersSheet::TeamMembersSheet(Container& container, Pager pager, QWidget* parent)
    : QWidget(parent), m_container(container), m_pager(std::move(pager)), m_subtitle(new TlLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_subtitle->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text2);
    column->addWidget(m_subtitle);
    m_search = new DeskSearchField(QString(), QString(), 320);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field's own pause is not used: the sheet keeps the 300 ms pause on the app's clock.
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) { searchChanged(text); });
    column->addWidget(m_search);
    m_area = new QVBoxLayout;
    m_area->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_area, 1);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_search->setHint(l10n.searchPeople());
        m_search->setAccessibleName(l10n.searchPeople());
        m_subtitle->setText(subtitle());
        m_subtitle->setVisible(!m_subtitle->text().isEmpty());
        // m_face is empty until the first render(), so nothing is built here before then. Later,
        // clearing it makes render() see a changed face and rebuild the rows from m_people,
        // without a new request.
        if (!m_face.isEmpty()) {
            m_face.clear();  // the texts of the faces follow the language
            render();
        }
    });
    render();
    loadMore();
}

TeamMembersSheet::~TeamMembersSheet() {
    m_debounce.cancel();
}

QString TeamMembersSheet::subtitle() const {
    QStringList parts;
    // The count appears only without a search, because during one m_total comes from the searched
    // pages. With neither part the result is empty and the callers hide the label.
    if (m_total && m_query.isEmpty()) parts << tlCatalogue(this).peopleCount(int(*m_total));
    if (const std::optional<QString> team = activeTeamName(m_container); team && !team->isEmpty()) parts << *team;
    return parts.join(QStringLiteral(" \u00b7 "));
}

void TeamMembersSheet::loadMore() {
    if (m_loading) return;
    // Compares full pages with the last known total. With 65 people, two pages give 60, so page 3
    // is requested; after it 90 covers 65 and calls stop here. Before the first reply there is no
    // total and the request goes out. The cast keeps the product from overflowing int.
    if (m_total && qint64(m_pages) * kPageSize >= *m_total) return;
    m_loading = true;
    m_error = nullptr;
    render();
    std::optional<QString> search;
    if (!m_query.isEmpty()) search = m_query;
    launch("home", load(m_generation, m_pages + 1, std::move(search)));
}

QCoro::Task<> TeamMembersSheet::load(int generation, int page, std::optional<QString> search) {
    // The sheet can be deleted while the coroutine waits, so after co_await members are reached
    // through this pointer, and only once it has been checked.
    QPointer<TeamMembersSheet> self(this);
    // A copy in the coroutine's frame: the function object, with whatever it captured, stays alive
    // until the reply even when the sheet and its m_pager are gone.
    const Pager pager = m_pager;
    const auto api = pager ? nullptr : m_container.read(homeApiProvider);
    TeamPage reply;
    std::exception_ptr error;
    try {
        if (pager) {
            reply = co_await pager(kPageSize, page, search.value_or(QString()));
        } else {
            reply = co_await api->teamMembers(kPageSize, page, search.value_or(QString()));
        }
    } catch (...) {
        // Kept instead of handled here, so that the check for a closed sheet or a replaced search
        // covers failures too.
        error = std::current_exception();
    }
    // A reply for a sheet that closed, or for a search that was replaced, changes nothing.
    if (!self || generation != self->m_generation) co_return;
    // Reached only for the current search: an outdated reply must not clear the flag while a newer
    // request is running.
    self->m_loading = false;
    if (error) {
        self->m_error = error;
        self->render();
        co_return;
    }
    // Counted on success only. If page 3 fails, m_pages stays 2 and the next loadMore() asks for
    // page 3 again.
    self->m_pages += 1;
    self->m_people += reply.people;
    self->m_total = reply.total;
    self->render();
}

void TeamMembersSheet::searchChanged(const QString& text) {
    m_debounce.cancel();
    // Each change starts the wait anew: changes at 0, 100 and 200 ms lead to one search, at 500
    // ms, with the last text.
    m_debounce = m_container.read(clockProvider)->singleShot(kSearchDelayMs, [self = QPointer<TeamMembersSheet>(this), text] {
        if (!self) return;
        const QString query = text.trimmed();
        if (query == self->m_query) return;
        self->m_query = query;
        self->m_people.clear();
        self->m_pages = 0;
        self->m_total.reset();
        self->m_error = nullptr;
        // A request of the old search may still be running. Clearing the flag lets loadMore()
        // start at once, and raising the generation makes load() discard the old reply, so it
        // cannot add people to the new list.
        self->m_loading = false;
        self->m_generation += 1;
        self->render();
        self->loadMore();
    });
}

void TeamMembersSheet::checkNearEnd() {
    // m_scroll is null unless the people face is up, which also covers late signals from a scroll
    // area waiting to be deleted.
    if (!m_scroll || !m_scroll->isVisible()) return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // With a maximum of 2000, a value of 1700 leaves 300 px and loads, while 1600 leaves 400 and
    // does not. A list too short to scroll has 0 left and loads too, until loadMore() finds every
    // page in.
    if (bar->maximum() - bar->value() < kLoadAheadPx) loadMore();
}

void TeamMembersSheet::render() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_subtitle->setText(subtitle());
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
    QString face;
    // An error takes the whole area only while there are no people; once some are listed, a
    // failure shows in the footer and the list stays.
    if (m_people.isEmpty() && m_error) {
        face = QStringLiteral("error");
    } else if (m_people.isEmpty() && !m_loading && !m_query.isEmpty()) {
        face = QStringLiteral("noMatch:") + m_query;
    } else if (!m_people.isEmpty()) {
        face = QStringLiteral("people");
    } else {
        face = QStringLiteral("loading");
    }
    // The widgets are rebuilt only when the face changes, so a new page leaves the rows already
    // there in place.
    if (face != m_face) {
        if (m_faceWidget) {
            m_area->removeWidget(m_faceWidget);
            m_faceWidget->hide();
            // Deleted later rather than now, since render() can run inside a signal of this very
            // widget: the error view's retry calls loadMore(), which renders. Until then it is
            // hidden and out of the layout.
            m_faceWidget->deleteLater();
        }
        // These point into the old face. A new list starts without rows, so the count goes back to
        // 0 and the loop below adds everyone.
        m_scroll = nullptr;
        m_list = nullptr;
        m_footer = nullptr;
        m_rowsShown = 0;
        m_face = face;
        if (face == QLatin1String("error")) {
            auto* error = new TlErrorState(m_error, true);
            connect(error, &TlErrorState::retry, this, [this] { loadMore(); });
            m_faceWidget = error;
        } else if (face.startsWith(QLatin1String("noMatch:"))) {
            auto* text = new TlLabel(l10n.noPeopleMatch(m_query));
            text->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
            text->setWrapping(true, 3);
            text->setAlignment(Qt::AlignCenter);
            m_faceWidget = text;
        } else if (face == QLatin1String("people")) {
            m_scroll = new QScrollArea;
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setWidgetResizable(true);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* content = new QWidget;
            content->setAutoFillBackground(false);
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            m_list = new TlListCard;
            m_list->setBordered(true);
            column->addWidget(m_list);
            m_footer = new TlStatePart;
            column->addWidget(m_footer);
            column->addSpacing(8);
            column->addStretch(1);
            m_scroll->setWidget(content);
            m_scroll->viewport()->setAutoFillBackground(false);
            connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkNearEnd(); });
            // New rows change the range: a list that still ends within reach asks for more.
            connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkNearEnd(); });
            m_faceWidget = m_scroll;
        } else {
            m_faceWidget = new TlSkeletonList(6);
        }
        m_area->addWidget(m_faceWidget, 1);
    }
    if (!m_list) return;
    // Adds only the people that came since the last render: with 30 rows shown and 60 people
    // loaded, it runs from 30 to 59. This relies on m_people growing only at its end while the
    // face stays; searchChanged() empties it, which changes the face.
    for (qsizetype i = m_rowsShown; i < m_people.size(); ++i) {
        auto* row = new TeamPersonRow(homePersonOf(m_people[i]));
        row->layout()->setContentsMargins(12, 8, 12, 8);
        m_list->addRow(row);
    }
    m_rowsShown = int(m_people.size());
    // Under the list: a spinner while a page loads, or "Try again" after a failed one, kept while it shows
    // (a focused "Try again" keeps the focus when the same failure comes again).
    if (m_loading) {
        m_footer->showView(QStringLiteral("loading"), [] {
            auto* line = new QWidget;
            auto* centre = new QHBoxLayout(line);
            centre->setContentsMargins(0, 8, 0, 8);
            centre->addStretch(1);
            centre->addWidget(new TlSpinner(22));
            centre->addStretch(1);
            return line;
        });
    } else if (m_error) {
        m_footer->showView(QStringLiteral("retry"), [this, &l10n] {
            auto* line = new QWidget;
            auto* centre = new QHBoxLayout(line);
            centre->setContentsMargins(0, 0, 0, 0);
            auto* retry = new TlTextButton(l10n.tryAgain());
            connect(retry, &TlTextButton::clicked, this, [this] { loadMore(); });
            centre->addWidget(retry, 0, Qt::AlignHCenter);
            return line;
        });
    } else {
        m_footer->clear();
    }
}

void showTeamMembersSheet(QWidget* context, Container& container, std::function<void()> invite) {
    const AppLocalizations& l10n = tlCatalogue(context);
    TlSheet::Options options;
    options.child = new TeamMembersSheet(container);
    options.expand = true;
    if (invite) {
        auto* button = new TlTextButton(l10n.inviteAction());
        QObject::connect(button, &TlTextButton::clicked, button, [invite] { invite(); });
        options.trailing = button;
    }
    auto* sheet = new TlSheet(l10n.deskHwTeamMembers(), options);
    // The widgets are passed as parameters, not captured: parameters are copied into the
    // coroutine's frame, while captures would live in the temporary lambda, which is gone after
    // this statement although the coroutine may still be waiting.
    launch("home", [](QWidget* at, QWidget* content) -> QCoro::Task<> {
        co_await showTlSheet<bool>(at, content, true);
    }(context, sheet));
}

// ---- the card ----------------------------------------------------------------------------------------------

TeamMembersWidget::TeamMembersWidget(Container& container, std::function<void()> invite, QWidget* parent)
    : QWidget(parent), m_container(container), m_invite(std::move(invite)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* trailing = new QWidget;
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    m_count = new TlLabel;
    m_count->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    m_count->hide();
    line->addWidget(m_count, 0, Qt::AlignVCenter);
    TlTextButton* inviteButton = nullptr;
    if (m_invite) {
        inviteButton = new TlTextButton(QString());
        connect(inviteButton, &TlTextButton::clicked, this, [this] { m_invite(); });
        line->addWidget(inviteButton, 0, Qt::AlignVCenter);
    }
    Container& scope = container;
    // The retry callback refers to the container itself, so the container must outlive the
    // section.
    auto* section = new HomeSection<TeamPage>(
        tlCatalogue(this).deskHwTeamMembers(), trailing, [this](const TeamPage& page, QWidget*) { return build(page); },
        [&scope] { scope.invalidate(teamPeopleProvider); });
    m_section = section;
    column->addWidget(section);
    m_watcher = new StateWatcher(container, this, [this, section] {
        // Uses m_watcher, which is set only after the StateWatcher constructor returns, so this
        // body has to run later than that.
        const AsyncValue<TeamPage> value = m_watcher->watch(teamPeopleProvider);
        const qint64 total = value.hasValue() ? value.value().total : 0;
        m_count->setText(total > 0 ? tlCatalogue(this).peopleCount(int(total)) : QString());
        m_count->setVisible(total > 0);
        section->setValue(value);
    });
    tlBindTexts(this, [this, inviteButton](const AppLocalizations& l10n) {
        m_section->titleBar()->setTitle(l10n.deskHwTeamMembers());
        if (inviteButton) inviteButton->setText(l10n.inviteAction());
        m_watcher->rebuild();
    });
}

TeamMembersWidget::~TeamMembersWidget() {
    // Ended before the members its callback touches are destroyed.
    delete m_watcher;
    m_watcher = nullptr;
}

QWidget* TeamMembersWidget::build(const TeamPage& page) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Reset first, so viewAllRow() does not hand out the row of an earlier card when this page
    // needs none.
    m_viewAll = nullptr;
    if (page.people.size() <= 1) {
        auto* card = new TlCard;
        auto* empty = new TlEmptyState(l10n.noTeamMembers(),
                                       TlEmptyState::Options{.message = l10n.emptyTeamBody(),
                                                             .icon = kGroupAddIcon,
                                                             .actionLabel = m_invite ? l10n.invitePeople() : QString(),
                                                             .compact = true});
        connect(empty, &TlEmptyState::action, this, [this] {
            if (m_invite) m_invite();
        });
        card->setChild(empty);
        return card;
    }
    auto* card = new TlListCard;
    for (const TeamPerson& person : page.people) {
        auto* row = new TeamPersonRow(homePersonOf(person));
        row->layout()->setContentsMargins(12, 8, 12, 8);
        card->addRow(row);
    }
    // With 5 people on the page and a total of 12 the row appears; with 12 of 12 it does not.
    if (page.people.size() < page.total) {
        auto* viewAll = new ViewAllRow(l10n.viewAllPeople(int(page.total)));
        connect(viewAll, &QAbstractButton::clicked, this,
                [this] { showTeamMembersSheet(this, m_container, m_invite); });
        m_viewAll = viewAll;
        card->addRow(viewAll);
    }
    return card;
}

}  // namespace tallowen
