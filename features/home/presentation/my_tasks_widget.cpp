/*
 * Shows the user's tasks as one due-soon list or as four collapsible groups, each task in a row
 * that can be opened, completed or given another status. StateWatcher calls rebuild(), which
 * builds new content for the current view and gives it to the switcher; the view and the collapsed
 * groups live in the card, so they outlast that content. Completing and changing status run as
 * coroutines over a QPointer to the row, and m_completing blocks new runs once a completion has
 * started. The rows here and the progress card share one completion notice with its undo action.
 */
#include "features/home/presentation/my_tasks_widget.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_window.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/home_widget_helpers.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/task_flight.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr int kTaskCompleteDelayMs = 280;
constexpr int kGroupMs = 240;
constexpr int kSwitchMaxWidth = 380;
const TlTextStyle kRowName = tlTextRoles().section;
const TlTextStyle kRowProject = tlTextRoles().caption;
const TlTextStyle kRowDue = tlTextRoles().captionStrong;

// Used for the due label: only red and green have a text colour of their own here, and the other
// tones, blue and amber among them, fall back to text2.
TlColorRole toneText(TlTone tone) {
    switch (tone) {
        case TlTone::red:
            return &TlColors::redText;
        case TlTone::green:
            return &TlColors::greenText;
        default:
            return &TlColors::text2;
    }
}

// The 8 px dot in the project's colour.
class ProjectDot : public QWidget {
public:
    explicit ProjectDot(const QColor& color) : m_color(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// The status pill as a button: "Change status, {name}"; inert while the project has no statuses.
class StatusPillButton : public QAbstractButton {
public:
    // The layout makes the pill a child of the button, and the pill lets the mouse through, so
    // clicks land on the button.
    StatusPillButton(TlPill* pill, bool active) {
        setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
        setEnabled(active);
        if (active) setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(pill);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Handled here, so that the event does not travel up to the row, whose own key handler
        // would open the task. Space is left to the base class, which presses a button on it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!tlShowsFocusMark(this)) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 10));
    }
};

// Runs from a notice, which can still be pressed after the row is gone, so it holds no row and
// takes its arguments by value. The finished text comes along so that no catalogue is needed after
// the await.
QCoro::Task<> reopenTask(Container* container, TlMessenger messenger, HomeTask task, QString reopened) {
    try {
        co_await container->notifier(homeTasksProvider).reopen(task);
    } catch (...) {
        messenger.error(std::current_exception());
        co_return;
    }
    messenger.show(reopened);
}

}  // namespace

void showHomeTaskCompleted(Container& container, const TlMessenger& messenger, const HomeOpenTask& open,
                           const HomeTask& task) {
    const AppLocalizations* l10n = nullptr;
    std::shared_ptr<const AppLocalizations> handle;
    // The shared handle keeps the catalogue alive while the texts are read. Without a host or a
    // catalogue there is no notice, and so no undo either.
    if (messenger.host()) handle = tlCatalogueHandle(messenger.host());
    l10n = handle.get();
    if (!l10n) return;
    TlNoticeOptions options;
    options.kind = TlNoticeKind::success;
    options.actionLabel = l10n->undo();
    Container* scope = &container;
    options.onAction = [scope, messenger, task, reopened = l10n->taskReopened()] {
        launch("home", reopenTask(scope, messenger, task, reopened));
    };
    if (open) {
        options.secondaryLabel = l10n->view();
        options.onSecondary = [open, task] { open(task->id, task->projectId); };
    }
    messenger.show(l10n->taskCompletedNamed(task->name), options);
}

// ---- the row ---------------------------------------------------------------------------------------------

// The row's long-running steps, run over a guarded pointer: the row may leave the page at any await.
struct HomeTaskRowRun {
    // Everything needed after an await is copied out of the row first, because the row may be gone
    // by then; the notice and a failure message go through the messenger instead.
    static QCoro::Task<> complete(QPointer<HomeTaskRow> row, std::optional<StatusOption> doneStatus) {
        Container* container = &row->m_container;
        const TlMessenger messenger = TlMessenger::of(row);
        const HomeOpenTask open = row->m_open;
        const HomeTask task = row->m_task;
        row->setCompleting(true);
        co_await container->read(clockProvider)->delay(kTaskCompleteDelayMs, row);
        if (!row) co_return;
        // The copy is built already completing and without a parent, which makes paintEvent() give
        // it a solid background.
        flyTaskInto(row, new HomeTaskRow(*container, task, true, {}));
        try {
            HomeTasksController& controller = container->notifier(homeTasksProvider);
            // A status picked in the sheet is set exactly; with none, the choice is left to the
            // controller's complete().
            if (doneStatus) {
                co_await controller.setStatus(task, *doneStatus);
            } else {
                co_await controller.complete(task);
            }
        } catch (...) {
            // Only a failure resets the row. After success its check stays set and disabled until
            // new content replaces the row.
            if (row) row->setCompleting(false);
            messenger.error(std::current_exception());
            co_return;
        }
        showHomeTaskCompleted(*container, messenger, open, task);
    }

    static QCoro::Task<> changeStatus(QPointer<HomeTaskRow> row) {
        Container* container = &row->m_container;
        const HomeTask task = row->m_task;
        const std::optional<StatusOption> chosen = co_await showStatusSheet(row, task->projectStatuses, task->statusId);
        // statusId is optional, so the chosen id is wrapped for the comparison: a task without a
        // status differs from every choice, and picking the current one does nothing.
        if (!chosen || !row || std::optional<QString>((*chosen)->id) == task->statusId) co_return;
        if (chosen->isDone()) {
            // A done status takes the completing path with its flight and undo notice. If the row
            // began completing while the sheet was open, that call does nothing.
            row->complete(*chosen);
            co_return;
        }
        try {
            co_await container->notifier(homeTasksProvider).setStatus(task, *chosen);
        } catch (...) {
            if (row) showErrorSnack(row, std::current_exception());
        }
    }
};

// Also used for the flying copy, with startsCompleting true and an empty `open`. The container is
// kept by reference and has to outlive the row.
HomeTaskRow::HomeTaskRow(Container& container, const HomeTask& task, bool startsCompleting, HomeOpenTask open,
                         QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_task(task),
      m_open(std::move(open)),
      m_check(new TlCheck(startsCompleting)),
      m_name(new TlLabel(task->name)) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(task->name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 8, 12, 8);
    row->setSpacing(6);

    m_check->setIdleColor(task->statusColor ? colorFromHex(*task->statusColor) : tlDefaultHexFallback());
    connect(m_check, &QAbstractButton::clicked, this, [this] { complete(); });
    row->addWidget(m_check, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    m_name->setFixedStyle(kRowName, &TlColors::text);
    m_name->setMinimumWidth(0);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_name);
    auto* project = new QHBoxLayout;
    project->setContentsMargins(0, 0, 0, 0);
    project->setSpacing(6);
    project->addWidget(new ProjectDot(task->projectColor ? colorFromHex(*task->projectColor) : tlDefaultHexFallback()),
                       0, Qt::AlignVCenter);
    auto* where = new TlLabel;
    where->setFixedStyle(kRowProject, &TlColors::text2);
    where->setMinimumWidth(0);
    where->setAttribute(Qt::WA_TransparentForMouseEvents);
    project->addWidget(where, 1);
    texts->addLayout(project);
    row->addLayout(texts, 1);
    row->addSpacing(4);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(5);
    m_pill = new TlPill(task->status, TlTone::gray);
    if (task->statusColor) m_pill->setColor(colorFromHex(*task->statusColor));
    m_statusButton = new StatusPillButton(m_pill, !task->projectStatuses.isEmpty());
    connect(m_statusButton, &QAbstractButton::clicked, this, [this] { changeStatus(); });
    side->addWidget(m_statusButton, 0, Qt::AlignRight);
    if (task->endDate) {
        m_due = new TlLabel;
        m_due->setAttribute(Qt::WA_TransparentForMouseEvents);
        side->addWidget(m_due, 0, Qt::AlignRight);
    }
    side->addStretch(1);
    row->addLayout(side);

    tlBindTexts(this, [this, where](const AppLocalizations& l10n) {
        m_check->setSemanticLabel(l10n.markComplete(m_task->name));
        m_statusButton->setAccessibleName(l10n.changeStatus() + QStringLiteral(", ") + m_task->status);
        QString place = m_task->projectName;
        if (m_task->subTasksCount > 0)
            place += QStringLiteral(" \u00b7 ") + l10n.subtasksCount(int(m_task->subTasksCount));
        where->setText(place);
        if (m_due) {
            const DueLabel due = ::tallowen::dueLabel(l10n, *m_task->endDate, m_container.read(clockProvider)->now(),
                                                      tlLocale(this), m_task->statusCategory->isDone);
            m_due->setText(due.text);
            m_due->setFixedStyle(kRowDue, toneText(due.tone));
        }
    });
    setCompleting(startsCompleting);
}

void HomeTaskRow::setCompleting(bool completing) {
    m_completing = completing;
    m_check->setChecked(completing);
    m_check->setEnabled(!completing);
    // The style goes on first and the strike-out after it, on the font the label then has, so that
    // the style cannot wipe it out.
    m_name->setFixedStyle(kRowName, completing ? &TlColors::text3 : &TlColors::text);
    QFont font = m_name->font();
    font.setStrikeOut(completing);
    m_name->setFont(font);
}

void HomeTaskRow::complete(std::optional<StatusOption> doneStatus) {
    // setCompleting(true) runs before the first await, and a QCoro task starts at the call, so a
    // second press is stopped here.
    if (m_completing) return;
    launch("home", HomeTaskRowRun::complete(QPointer<HomeTaskRow>(this), std::move(doneStatus)));
}

void HomeTaskRow::changeStatus() {
    if (m_task->projectStatuses.isEmpty() || m_completing) return;
    launch("home", HomeTaskRowRun::changeStatus(QPointer<HomeTaskRow>(this)));
}

void HomeTaskRow::open() {
    if (m_open) m_open(m_task->id, m_task->projectId);
}

void HomeTaskRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row cancels the press. The row is used again after open(), so the
    // callback must not delete it on the spot.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
    QWidget::mouseReleaseEvent(event);
}

void HomeTaskRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HomeTaskRow::enterEvent(QEnterEvent* event) {
    update();
    QWidget::enterEvent(event);
}

void HomeTaskRow::leaveEvent(QEvent* event) {
    update();
    QWidget::leaveEvent(event);
}

void HomeTaskRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
    const TlColors& colors = TlTheme::of(this).colors();
    // A row in the list has a parent and stays see-through; only a completing row without one gets
    // the surface fill, so that the page does not show through it in flight.
    if (m_completing && !parentWidget()) p.fillPath(shape, colors.surface);  // the flying copy
    if (underMouse()) p.fillPath(shape, tlWithAlpha(colors.muted, 0.5));
    if (hasFocus() && tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// ---- the card ----------------------------------------------------------------------------------------------

namespace {

struct GroupPlace {
    HomeGroup group;
    TlTone tone;
};
// Sets both the order on screen and which groups are shown: a group left out of this array would
// not be built.
constexpr GroupPlace kGroupOrder[] = {{HomeGroup::today, TlTone::green},
                                      {HomeGroup::upcoming, TlTone::blue},
                                      {HomeGroup::overdue, TlTone::red},
                                      {HomeGroup::noDueDate, TlTone::gray}};

QString groupTitle(const AppLocalizations& l10n, HomeGroup group) {
    switch (group) {
        case HomeGroup::today:
            return l10n.today();
        case HomeGroup::upcoming:
            return l10n.groupUpcoming();
        case HomeGroup::overdue:
            return l10n.statOverdue();
        case HomeGroup::noDueDate:
            break;
    }
    return l10n.noDueDate();
}

// A group's body that opens and closes by growing and shrinking its height from the top.
class GroupReveal : public QWidget {
public:
    // The tween starts at its end value, so nothing moves at first. apply() is called by hand to
    // hide a closed group before any change signal comes.
    GroupReveal(QWidget* content, bool open) : m_content(content), m_tween(new TlTween(open ? 1 : 0, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content, 0, Qt::AlignTop);
        connect(m_tween, &TlTween::changed, this, [this] { apply(); });
        apply();
    }
    void setOpen(bool open) {
        m_tween->animateTo(open ? 1 : 0, TlMotion::of(this, kGroupMs), QEasingCurve(QEasingCurve::OutCubic));
        // When opening starts from closed, the value is still 0 but the target is 1, so this call
        // makes the content visible again before the first step.
        apply();
    }
    qreal openness() const { return m_tween->value(); }

private:
    void apply() {
        const qreal t = m_tween->value();
        // Hidden only when fully closed and meant to stay so, which also takes the rows out of the
        // tab order. In between, the height follows the value: a content height of 200 at 0.25
        // gives a cap of 50. At 1 the cap is lifted, so that the content can grow later.
        const bool closed = t <= 0 && m_tween->target() <= 0;
        m_content->setVisible(!closed);
        const int full = m_content->sizeHint().height();
        setMaximumHeight(t >= 1 ? QWIDGETSIZE_MAX : int(full * t));
    }

    QWidget* m_content;
    TlTween* m_tween;
};

}  // namespace

MyTasksWidget::MyTasksWidget(Container& container, HomeOpenTask open, QWidget* parent)
    : QWidget(parent), m_container(container), m_open(std::move(open)) {
    // Tasks without a due date start collapsed. The set keeps group values as ints and survives
    // rebuilds, so new content opens the same groups.
    m_collapsed.insert(int(HomeGroup::noDueDate));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new TlSectionTitle(QString());
    column->addWidget(title);
    column->addSpacing(8);
    // Built without options; the text binding fills them in, using the enum values as ints that
    // setView() gets back from `changed`.
    m_switch = new TlSegmented({}, QVariant(int(m_view)));
    connect(m_switch, &TlSegmented::changed, this,
            [this](const QVariant& value) { setView(HomeTaskView(value.toInt())); });
    column->addWidget(m_switch);
    column->addSpacing(12);
    m_body = new TlStateSwitcher;
    column->addWidget(m_body);
    column->addStretch(1);
    tlBindTexts(this, [this, title](const AppLocalizations& l10n) {
        title->setTitle(l10n.widgetMyTasks());
        m_switch->setOptions({{int(HomeTaskView::dueSoon), l10n.dueSoon()},
                              {int(HomeTaskView::assigned), l10n.assignedToMe()}});
        m_switch->setAccessibleName(l10n.widgetMyTasks());
        // The binding is set up before the watcher, so the watcher may not exist yet; the first
        // rebuild is the explicit one at the end of the constructor.
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

MyTasksWidget::~MyTasksWidget() {
    // Stopped before the members go, since a late rebuild() would touch m_body and the group maps.
    delete m_watcher;
    m_watcher = nullptr;
}

void MyTasksWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In an expanded window the switch keeps to 380 px at the start; otherwise it spans the card.
    const bool expanded = TlWindowContext::window(this) == TlWindow::expanded;
    if (expanded) {
        m_switch->setFixedWidth(qMin(kSwitchMaxWidth, width()));
    } else {
        // setFixedWidth() pins both limits, so both have to be released when the window is no
        // longer expanded.
        m_switch->setMinimumWidth(0);
        m_switch->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (auto* column = static_cast<QVBoxLayout*>(layout()))
        column->setAlignment(m_switch, expanded ? Qt::AlignLeft : Qt::Alignment());
}

void MyTasksWidget::setView(HomeTaskView view) {
    // m_view changes before setSelected(), so if that call emits `changed`, the nested setView()
    // ends at this test.
    if (view == m_view) return;
    m_view = view;
    m_switch->setSelected(int(view));
    m_watcher->rebuild();
}

// Works on the shown widgets without a rebuild, so the animation can run and the rows stay.
// m_collapsed records the choice for the next rebuild. value() returns null for a group that has
// no widgets now, and the checks skip it.
void MyTasksWidget::toggleGroup(HomeGroup group) {
    const bool collapse = !m_collapsed.contains(int(group));
    if (collapse) {
        m_collapsed.insert(int(group));
    } else {
        m_collapsed.remove(int(group));
    }
    if (auto* reveal = static_cast<GroupReveal*>(m_groupBodies.value(int(group)))) reveal->setOpen(!collapse);
    if (HomeGroupHeader* header = m_groupHeaders.value(int(group))) header->setExpanded(!collapse);
}

QList<HomeTaskRow*> MyTasksWidget::rows() const {
    // Only the current child is searched, so rows in content that is fading out are not included.
    QWidget* shown = m_body->currentChild();
    return shown ? shown->findChildren<HomeTaskRow*>() : QList<HomeTaskRow*>{};
}

void MyTasksWidget::rebuild() {
    const AsyncValue<QList<HomeTask>> list = m_watcher->watch(homeTasksProvider);
    const bool hasValue = list.hasValue();
    // Key: the view and whether there is a list, so that switching views and the first data cross-fade.
    const QVariant key = QStringLiteral("%1:%2").arg(int(m_view)).arg(hasValue ? 1 : 0);
    QWidget* content = nullptr;
    // The maps point into the old content, so they are emptied before it is replaced; only
    // buildGroups() fills them again.
    m_groupBodies.clear();
    m_groupHeaders.clear();
    // A list that is there wins over an error, so a failed reload that still carries the old value
    // keeps the tasks on screen.
    if (hasValue) {
        if (m_view == HomeTaskView::dueSoon) {
            const auto soon = m_watcher->watch(dueSoonProvider);
            content = buildDueSoon(soon.hasValue() ? soon.value() : QList<HomeTask>{});
        } else {
            const auto groups = m_watcher->watch(homeGroupsProvider);
            content = buildGroups(groups.hasValue() ? groups.value() : HomeGroups{});
        }
    } else if (list.hasError()) {
        auto* error = new TlErrorState(list.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(homeTasksProvider); });
        content = error;
    } else {
        content = new TlSkeletonList(4);
    }
    m_body->setChild(key, content);
}

QWidget* MyTasksWidget::buildDueSoon(const QList<HomeTask>& tasks) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (tasks.isEmpty())
        return homeEmptyCard(QStringLiteral("assets/Images/no_upcomming_task.png"), l10n.emptyHomeDueTitle(),
                             l10n.emptyHomeDueBody());
    auto* card = new TlListCard;
    for (const HomeTask& task : tasks) card->addRow(new HomeTaskRow(m_container, task, false, m_open));
    return card;
}

QWidget* MyTasksWidget::buildGroups(const HomeGroups& groups) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // One card stands for all groups when there are no tasks at all; otherwise all four are built,
    // and an empty one shows its own card inside HomeGroupBody.
    if (groups.isEmpty())
        return homeEmptyCard(QStringLiteral("assets/Images/no_task.png"), l10n.noTasks(), l10n.emptyHomeDueBody());
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const GroupPlace& place : kGroupOrder) {
        const QList<HomeTask>& tasks = groups.of(place.group);
        const bool expanded = !m_collapsed.contains(int(place.group));
        const HomeGroup group = place.group;
        auto* header = new HomeGroupHeader(groupTitle(l10n, group), place.tone, int(tasks.size()), expanded,
                                           [this, group] { toggleGroup(group); });
        m_groupHeaders.insert(int(group), header);
        column->addWidget(header);
        QList<QWidget*> rows;
        // Rows are made for collapsed groups too, so toggleGroup() only has to reveal them.
        for (const HomeTask& task : tasks) rows << new HomeTaskRow(m_container, task, false, m_open);
        // Header and body start from the same `expanded`, and toggleGroup() changes them together,
        // so chevron and content agree.
        auto* reveal = new GroupReveal(new HomeGroupBody(rows), expanded);
        m_groupBodies.insert(int(group), reveal);
        column->addWidget(reveal);
        column->addSpacing(12);
    }
    return holder;
}

}  // namespace tallowen
