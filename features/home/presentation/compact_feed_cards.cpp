/*
 * Fills three Home cards from watched providers and rebuilds their rows whenever a card's
 * StateWatcher runs its callback. The mentions and assigned cards pass the watched value to a
 * HomeSection, whose builder lambda turns a list into a card, while the recent activity card lays
 * out its loading, error, empty and filled states itself in rebuild(). Rows are FeedRow buttons
 * holding copies of the task and project ids, and a press passes those to the card's m_open. Each
 * constructor creates the watcher before it binds the texts, because the binding's callback sets
 * the title and then rebuilds through that watcher.
 */
#include "features/home/presentation/compact_feed_cards.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// These styles are copied during static initialisation, so tlTextRoles() must not depend on
// anything set up later.
const TlTextStyle kFeedName = tlTextRoles().section;
const TlTextStyle kFeedAuthor = tlTextRoles().heading;
const TlTextStyle kFeedBody = tlTextRoles().body.withHeight(1.4);
const TlTextStyle kFeedMeta = tlTextRoles().caption;
const TlTextStyle kFeedDue = tlTextRoles().captionStrong;
const TlTextStyle kFeedTrail = tlTextRoles().bodyStrong;

// A label meant to sit inside a FeedRow. It lets mouse events through, so a press on the text
// lands on the row beneath, and its minimum width of 0 lets the row's layout make it narrower than
// its text. It wraps only when `lines` is above 1.
TlLabel* feedLabel(const QString& text, const TlTextStyle& style, TlColorRole color, int lines = 1) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, color);
    label->setMinimumWidth(0);
    if (lines > 1) label->setWrapping(true, lines);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Gives a pointer to the TlColors member for a tone rather than a colour, so the label can look it
// up in a palette. Tones without a case, such as gray, get the secondary text colour.
TlColorRole dueToneText(TlTone tone) {
    switch (tone) {
        case TlTone::blue:
            return &TlColors::primaryText;
        case TlTone::green:
            return &TlColors::greenText;
        case TlTone::amber:
            return &TlColors::amberText;
        case TlTone::red:
            return &TlColors::redText;
        case TlTone::violet:
            return &TlColors::violetText;
        case TlTone::crit:
            return &TlColors::critText;
        default:
            return &TlColors::text2;
    }
}

// A row of a compact list that opens its task: hover fill, focus mark, Return or Space to press.
class FeedRow : public QAbstractButton {
public:
    // The caller installs a layout on the row afterwards, and the size methods below depend on it.
    // `spoken` is there for assistive technology: paintEvent draws no text, and what the user sees
    // comes from the child labels.
    FeedRow(const QString& spoken, std::function<void()> press) {
        // With TabFocus a mouse click does not move the focus to the row.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves, which paintEvent needs
        // because it tests underMouse().
        setAttribute(Qt::WA_Hover);
        setAccessibleName(spoken);
        setText(spoken);
        connect(this, &QAbstractButton::clicked, this, [press] {
            if (press) press();
        });
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // As tall as its wrapped texts need at its width.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // The total includes the layout's margins. Until a layout is installed, the base class
    // answers.
    int heightForWidth(int width) const override {
        return layout() ? layout()->totalHeightForWidth(width) : QAbstractButton::heightForWidth(width);
    }
    QSize sizeHint() const override { return layout() ? layout()->totalSizeHint() : QAbstractButton::sizeHint(); }

protected:
    // click() emits the same signal as a mouse press, so one connection serves both. Space goes on
    // to QAbstractButton, which presses on key down and clicks on release.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    // QAbstractButton leaves painting to its subclasses. The hover fill is half transparent and
    // goes under the focus mark, which follows the same rounded shape; the child labels are
    // painted on top of both.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        if (underMouse()) p.fillPath(shape, tlWithAlpha(TlTheme::of(this).colors().muted, 0.5));
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
};

// Cuts at the first space: "Ann Marie Lee" has it at index 3 and gives "Ann", while "Ann" has none
// (-1) and comes back whole.
QString firstName(const QString& name) {
    const qsizetype space = name.indexOf(u' ');
    return space < 0 ? name : name.left(space);
}

}  // namespace

// For "Ann Lee" and "Bo" on project "Site", the loop collects "Ann" and "Bo", and the join gives
// "Ann, Bo · Site". The early return keeps the line from starting with a bare separator.
QString assignedByMeLine(const QStringList& assigneeNames, const QString& projectName) {
    if (assigneeNames.isEmpty()) return projectName;
    QStringList firsts;
    for (const QString& name : assigneeNames) firsts << firstName(name);
    return firsts.join(QStringLiteral(", ")) + QStringLiteral(" \u00b7 ") + projectName;
}

// ---- mentions ---------------------------------------------------------------------------------------------

MentionsWidget::MentionsWidget(Container& container, HomeOpenTask open, QWidget* parent)
    : QWidget(parent), m_container(container), m_open(std::move(open)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The retry callback below captures this reference, which binds to the caller's Container and
    // not to a local, so it works after the constructor has ended for as long as the container
    // lives.
    Container& scope = container;
    auto* section = new HomeSection<QList<HomeMention>>(
        tlCatalogue(this).widgetMentions(), nullptr,
        [this](const QList<HomeMention>& mentions, QWidget*) -> QWidget* {
            const AppLocalizations& l10n = tlCatalogue(this);
            if (mentions.isEmpty()) {
                const bool dark = TlTheme::of(this).isDark();
                return homeEmptyCard(dark ? QStringLiteral("assets/Images/No Notification (Dark Mode).png")
                                          : QStringLiteral("assets/Images/no_notifications.png"),
                                     l10n.emptyMentionsTitle(), l10n.emptyMentionsBody());
            }
            // Read once before the loop, so every row's relative time is measured from the same
            // instant.
            const QDateTime now = m_container.read(clockProvider)->now();
            const QLocale locale = tlLocale(this);
            auto* card = new TlListCard;
            for (const HomeMention& mention : mentions) {
                // Copied out for the closure, because the row outlives this loop's reference to
                // the mention.
                const QString taskId = mention->taskId;
                const QString projectId = mention->projectId;
                auto* row = new FeedRow(mention->authorName + QStringLiteral(", ") + mention->excerpt, [this, taskId, projectId] {
                    // An empty m_open is allowed; the press then does nothing.
                    if (m_open) m_open(taskId, projectId);
                });
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(12, 10, 12, 10);
                line->setSpacing(12);
                auto* avatar = new TlAvatar(mention->authorName, 36);
                // The picture address is optional. Without one the avatar keeps what it was given
                // at construction, the author's name.
                if (mention->authorAvatarUrl) avatar->setImageUrl(*mention->authorAvatarUrl);
                avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
                line->addWidget(avatar, 0, Qt::AlignTop);
                auto* texts = new QVBoxLayout;
                texts->setSpacing(3);
                auto* who = new QHBoxLayout;
                who->setSpacing(6);
                who->addWidget(feedLabel(mention->authorName, kFeedAuthor, &TlColors::text));
                // A mention without a creation time shows the author alone. The stretch after it
                // keeps both labels together at the left.
                if (mention->createdAt)
                    who->addWidget(feedLabel(relativeTime(l10n, *mention->createdAt, now, locale), kFeedMeta,
                                             &TlColors::text3));
                who->addStretch(1);
                texts->addLayout(who);
                // The one text of this row that may take a second line, so the row's height
                // depends on its width. In a row 360 wide, the margins take 24 and the avatar with
                // its spacing 48, which leaves 288 for the excerpt.
                texts->addWidget(feedLabel(mention->excerpt, kFeedBody, &TlColors::text2, 2));
                texts->addWidget(feedLabel(mention->taskName + QStringLiteral(" \u00b7 ") + mention->projectName,
                                           kFeedMeta, &TlColors::text3));
                line->addLayout(texts, 1);
                card->addRow(row);
            }
            return card;
        },
        [&scope] { scope.invalidate(homeMentionsProvider); });
    m_section = section;
    column->addWidget(section);
    // The callback goes through m_watcher, which is null until this assignment is done, so the
    // first run has to come from a later rebuild(). It captures the typed section because
    // m_section keeps only the base type.
    m_watcher = new StateWatcher(container, this, [this, section] { section->setValue(m_watcher->watch(homeMentionsProvider)); });
    // The title and the rows both take their words from the catalogue, so a run of this callback
    // renews the two together.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_section->titleBar()->setTitle(l10n.widgetMentions());
        m_watcher->rebuild();
    });
}

MentionsWidget::~MentionsWidget() {
    // The destructor body runs before the members are destroyed and before QWidget deletes its
    // children. Removing the watcher here means its callback cannot reach a section or an m_open
    // that is already gone.
    delete m_watcher;
    m_watcher = nullptr;
}

// ---- assigned by me ---------------------------------------------------------------------------------------

AssignedByMeWidget::AssignedByMeWidget(Container& container, HomeOpenTask open, QWidget* parent)
    : QWidget(parent), m_container(container), m_open(std::move(open)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Container& scope = container;
    // Built like the mentions section, but each entry pairs a task with the people it was given
    // to.
    auto* section = new HomeSection<QList<AssignedTask>>(
        tlCatalogue(this).widgetAssignedByMe(), nullptr,
        [this](const QList<AssignedTask>& tasks, QWidget*) -> QWidget* {
            const AppLocalizations& l10n = tlCatalogue(this);
            if (tasks.isEmpty())
                return homeEmptyCard(QStringLiteral("assets/Images/no_task.png"), l10n.emptyAssignedByMeTitle(),
                                     l10n.emptyAssignedByMeBody());
            const QDateTime now = m_container.read(clockProvider)->now();
            const QLocale locale = tlLocale(this);
            auto* card = new TlListCard;
            for (const AssignedTask& entry : tasks) {
                const HomeTask& task = entry.task;
                const QString taskId = task->id;
                const QString projectId = task->projectId;
                auto* row = new FeedRow(task->name, [this, taskId, projectId] {
                    if (m_open) m_open(taskId, projectId);
                });
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(14, 10, 14, 10);
                line->setSpacing(10);
                auto* texts = new QVBoxLayout;
                texts->setSpacing(4);
                texts->addWidget(feedLabel(task->name, kFeedName, &TlColors::text));
                auto* who = new QHBoxLayout;
                who->setSpacing(6);
                // Filled in the same loop as the avatars, so names and pictures keep one order. It
                // stays empty without assignees: no avatar stack is added then, and
                // assignedByMeLine() returns the project alone.
                QStringList names;
                if (!entry.assignees.isEmpty()) {
                    auto* stack = new TlAvatarStack(20, 3);
                    QList<TlPerson> people;
                    for (const AssignedPerson& person : entry.assignees) {
                        people << TlPerson{person.name, person.avatarUrl.value_or(QString())};
                        names << person.name;
                    }
                    stack->setPeople(people);
                    stack->setAttribute(Qt::WA_TransparentForMouseEvents);
                    who->addWidget(stack, 0, Qt::AlignVCenter);
                }
                who->addWidget(feedLabel(assignedByMeLine(names, task->projectName), kFeedMeta, &TlColors::text2), 1);
                texts->addLayout(who);
                line->addLayout(texts, 1);
                auto* side = new QVBoxLayout;
                side->setSpacing(5);
                // Gray is the starting tone; a status that brings its own colour replaces it.
                auto* pill = new TlPill(task->status, TlTone::gray);
                if (task->statusColor) pill->setColor(colorFromHex(*task->statusColor));
                pill->setAttribute(Qt::WA_TransparentForMouseEvents);
                side->addWidget(pill, 0, Qt::AlignRight);
                // Both branches add one label under the pill, so the side column has the same two
                // parts in every row. dueLabel() also learns whether the status counts as done,
                // and returns the wording with a tone that dueToneText() turns into a text colour.
                if (task->endDate) {
                    const DueLabel due = dueLabel(l10n, *task->endDate, now, locale, task->statusCategory->isDone);
                    side->addWidget(feedLabel(due.text, kFeedDue, dueToneText(due.tone)), 0, Qt::AlignRight);
                } else {
                    side->addWidget(feedLabel(l10n.noDueDate(), kFeedDue, &TlColors::text2), 0, Qt::AlignRight);
                }
                line->addLayout(side);
                card->addRow(row);
            }
            return card;
        },
        [&scope] { scope.invalidate(assignedByMeProvider); });
    m_section = section;
    column->addWidget(section);
    m_watcher = new StateWatcher(container, this, [this, section] { section->setValue(m_watcher->watch(assignedByMeProvider)); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_section->titleBar()->setTitle(l10n.widgetAssignedByMe());
        m_watcher->rebuild();
    });
}

AssignedByMeWidget::~AssignedByMeWidget() {
    // Goes first for the same reason as in MentionsWidget: the callback uses the section, a child
    // of this widget.
    delete m_watcher;
    m_watcher = nullptr;
}

// ---- recent activity --------------------------------------------------------------------------------------

RecentActivityCard::RecentActivityCard(Container& container, HomeOpenTask open, QWidget* parent)
    : QWidget(parent), m_container(container), m_open(std::move(open)), m_list(new TlListCard) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Starts blank; the text binding below supplies the words.
    auto* title = new TlSectionTitle(QString());
    column->addWidget(title);
    column->addWidget(m_list);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this, title](const AppLocalizations& l10n) {
        title->setTitle(l10n.widgetContinue());
        // The segment labels are fixed when the switch is built, so a new catalogue needs a new
        // switch. Clearing the pointer makes rebuild() create one, and m_showTime carries the
        // chosen side over to it.
        if (m_switch) m_switch->deleteLater();
        m_switch = nullptr;
        m_watcher->rebuild();
    });
}

RecentActivityCard::~RecentActivityCard() {
    delete m_watcher;
    m_watcher = nullptr;
}

// Stores the wish and leaves it to rebuild() to decide what is shown. While one of the two lists
// is hidden the wish has no effect on the card, but it is kept and applies again once there is a
// choice.
void RecentActivityCard::setShowTime(bool showTime) {
    if (showTime == m_showTime) return;
    m_showTime = showTime;
    m_watcher->rebuild();
}

// Composes the whole card from the hidden tabs, m_showTime and the provider of the chosen list.
// m_timeMode and m_state are assigned nowhere else, so showsTime() and state() describe the latest
// run.
void RecentActivityCard::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TextSet hidden = m_watcher->watch(hiddenContinueTabsProvider);
    const bool tasksShown = !hidden.contains(QStringLiteral("tasks"));
    const bool timeShown = !hidden.contains(QStringLiteral("time"));
    // Equal flags mean both lists are shown or both are hidden, and either way the switch is
    // offered. With only "tasks" hidden the flags are false and true, so there is no choice and
    // m_timeMode becomes true; with only "time" hidden it becomes false.
    const bool choice = tasksShown == timeShown;
    m_timeMode = choice ? m_showTime : timeShown;
    // One provider is watched per run, the one behind the visible list.
    const AsyncValue<QList<ActivityTask>> value =
        m_watcher->watch(m_timeMode ? timeLoggedTasksProvider : recentTasksProvider);

    QList<QWidget*> rows;
    if (choice) {
        // The switch is kept from one rebuild to the next. A press on it leads back into this
        // method, so the control must survive the rebuild that its own signal started.
        if (!m_switch) {
            m_switch = new TlSegmented({{false, l10n.recentTasks()}, {true, l10n.timeLogged()}}, m_showTime);
            m_switch->setAccessibleName(l10n.widgetContinue());
            connect(m_switch, &TlSegmented::changed, this, [this](const QVariant& v) {
                m_switch->setSelected(v);
                setShowTime(v.toBool());
            });
        }
        auto* holder = new QWidget;
        auto* pad = new QVBoxLayout(holder);
        pad->setContentsMargins(12, 12, 12, 8);
        // The previous holder is still the parent here, and a widget deletes its children. The
        // switch has to leave it before that holder goes away.
        m_switch->setParent(nullptr);
        pad->addWidget(m_switch);
        rows << holder;
    } else if (m_switch) {
        m_switch->setParent(nullptr);
        // Deferred, because a signal of the switch may still be on the call stack.
        m_switch->deleteLater();
        m_switch = nullptr;
    }

    // Empty while loading or after a failure, so the row loop below then adds nothing.
    const QList<ActivityTask> items = value.hasValue() ? value.value() : QList<ActivityTask>{};
    // A present value wins: an error that comes with a value still shows the rows. Loading means
    // neither value nor error, and the error text appears only when there is no value to show.
    if (!value.hasValue() && !value.hasError()) {
        m_state = QStringLiteral("loading");
        auto* holder = new QWidget;
        auto* pad = new QHBoxLayout(holder);
        pad->setContentsMargins(12, 16, 12, 16);
        pad->addStretch(1);
        pad->addWidget(new TlSpinner);
        pad->addStretch(1);
        rows << holder;
    } else if (!value.hasValue()) {
        m_state = QStringLiteral("error");
        auto* holder = new QWidget;
        auto* pad = new QHBoxLayout(holder);
        pad->setContentsMargins(14, 14, 14, 14);
        pad->addWidget(feedLabel(l10n.widgetLoadFailed(), kFeedMeta, &TlColors::text3));
        rows << holder;
    } else if (items.isEmpty()) {
        m_state = QStringLiteral("empty");
        rows << new TlEmptyState(m_timeMode ? l10n.emptyTimeTitle() : l10n.emptyRecentTitle(),
                                 TlEmptyState::Options{.message = m_timeMode ? l10n.noTimeLogged() : l10n.noRecentTasks(),
                                                       .asset = m_timeMode ? QStringLiteral("assets/Images/notimelogs.png")
                                                                           : QStringLiteral("assets/Images/no_task.png"),
                                                       .compact = true});
    } else {
        m_state = QStringLiteral("rows");
    }
    const QDateTime now = m_container.read(clockProvider)->now();
    const QLocale locale = tlLocale(this);
    for (const ActivityTask& item : items) {
        const QString taskId = item->taskId;
        const QString projectId = item->projectId;
        auto* row = new FeedRow(item->taskName, [this, taskId, projectId] {
            if (m_open) m_open(taskId, projectId);
        });
        // The icon with its margins needs 10 + 32 + 10 = 52, so this minimum keeps rows with short
        // texts at 60.
        row->setMinimumHeight(60);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(12);
        auto* icon = new TlProjectIcon(item->projectName,
                                       item->projectColor ? colorFromHex(*item->projectColor) : tlDefaultHexFallback(), 32);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(feedLabel(item->taskName, kFeedName, &TlColors::text));
        QString where = item->projectName;
        // The separator is added together with the status, so a missing or empty status leaves
        // just the project name.
        if (item->statusName && !item->statusName->isEmpty()) where += QStringLiteral(" \u00b7 ") + *item->statusName;
        texts->addWidget(feedLabel(where, kFeedMeta, &TlColors::text2));
        line->addLayout(texts, 1);
        if (m_timeMode) {
            line->addWidget(feedLabel(TimeMath::shortText(std::chrono::seconds(item->loggedSeconds)), kFeedTrail,
                                      &TlColors::text));
        } else {
            // A task without a time still gets its label, with no text in it.
            line->addWidget(feedLabel(item->at ? relativeTime(l10n, *item->at, now, locale) : QString(), kFeedTrail,
                                      &TlColors::text3));
        }
        rows << row;
    }
    // Hands over the complete list at once, in display order: the switch if there is one, then a
    // spinner, message or empty state, or else the task rows.
    m_list->setRows(rows);
}

}  // namespace tallowen
