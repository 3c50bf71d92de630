/*
 * Lays out one task's fields once and afterwards only refills them from watched state. The
 * constructor builds the sections, binds the texts and creates the watcher last; the watcher's
 * callback is rebuild(), which needs the task first and only then goes on to rights, phases,
 * subscribers and dependencies. What rebuild() leaves in m_task, m_canEdit and m_phases is what
 * the click handlers check and use later. The handlers send their changes to the providers'
 * notifiers through runWrite and set no row text themselves, so new values reach the page through
 * rebuild().
 */
#include "features/tasks/presentation/task_fields_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_bar.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/widgets/dependency_picker.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPlayIcon{0xe037};
constexpr TlIcon kEventIcon{0xe878};
constexpr TlIcon kLayersIcon{0xe53b};
constexpr TlIcon kMoneyIcon{0xe227};

// Looks the controller up at the moment of each write, under the same project and task key that
// rebuild() watches, so a write and the page's display meet at one provider.
TaskDetailController& fieldsDetail(Container& container, const QString& projectId, const QString& taskId) {
    return container.notifier(taskDetailProvider(TaskDetailKey{projectId, taskId}));
}

}  // namespace

// ---- rows ----

TaskFieldsRow::TaskFieldsRow(const TlIcon& icon, TlTone tone, const QString& label, const QString& value, bool tappable,
                             QWidget* parent)
    : TlButtonBase(0.99, parent), m_icon(icon), m_tone(tone), m_tappable(tappable), m_badge(new QWidget),
      m_value(new TlLabel(value)) {
    // paintEvent() does not draw this text; the visible label is m_title. The button's own text
    // and the accessible name are kept equal to it here and in setTexts().
    setText(label);
    setAccessibleName(label);
    setAccessibleDescription(value);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    m_badge->setFixedSize(32, 32);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_title = new TlLabel(label);
    m_title->setFixedStyle(tlTextRoles().bodyMedium.withWeight(500).withHeight(1.3), &TlColors::text);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    m_value->setStyleRole(&TlTextTheme::leadEmphasis, &TlColors::text3);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    // The children would otherwise take the mouse press meant for the row. This has to follow the
    // addWidget calls, because the layout makes the badge and labels children of the row only
    // then.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // setTappable() returns early when nothing changes, so the opposite is stored first to force a
    // full first pass. With tappable false, m_tappable becomes true here, the call sees a
    // difference, and the focus policy is really set to NoFocus.
    m_tappable = !tappable;
    setTappable(tappable);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Refreshes a row in place, so the visible labels and what assistive tools read change together
// and the widget itself survives a change of the task.
void TaskFieldsRow::setTexts(const QString& label, const QString& value) {
    setText(label);
    setAccessibleName(label);
    setAccessibleDescription(value);
    m_title->setText(label);
    m_value->setText(value);
}

// Keeps the cursor, the focus policy and the ink of paintEvent() in step with m_tappable, which
// inputBlocked() also reads. A repeated value costs nothing, so rebuild() can call it on each
// pass.
void TaskFieldsRow::setTappable(bool tappable) {
    if (tappable == m_tappable) return;
    m_tappable = tappable;
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        unsetCursor();
        setFocusPolicy(Qt::NoFocus);
    }
    update();
}

QString TaskFieldsRow::value() const {
    return m_value->text();
}

// The vertical policy is Fixed, so this hint is the row's height. The badge with its margins needs
// 10 + 32 + 10 = 52, which is raised to 56; taller text lets the row grow beyond that.
QSize TaskFieldsRow::sizeHint() const {
    return QSize(layout()->sizeHint().width(), qMax(56, layout()->sizeHint().height()));
}

void TaskFieldsRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    const TlPillColors tone = tlToneColors(c, m_tone);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // m_badge is an empty widget that only reserves a place in the layout. The badge is painted on
    // the row itself at that place, so it follows the layout without coordinates of its own.
    const QRectF badge = QRectF(m_badge->geometry());
    p.fillPath(tlRoundedPath(badge, 10), tone.background);
    m_icon.paint(p, badge, 17, tone.foreground);
    // A row without an action shows no hover or press ink. The path is the whole rectangle,
    // without rounded corners.
    if (m_tappable) tlPaintInk(p, this, QPainterPath([this] {
                                   QPainterPath path;
                                   path.addRect(QRectF(rect()));
                                   return path;
                               }()),
                               inkState());
}

// ---- the page ----

namespace {

// One task that blocks this one: its name and key, and with the right to edit a remove button.
class BlockerRow : public QWidget {
public:
    // Whether there is a remove button is settled here and cannot change later, so a change of the
    // right to edit needs a new row and not just new values.
    BlockerRow(bool editable, std::function<void(const TaskDependency&)> remove) {
        setMinimumHeight(56);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(16, 8, 12, 8);
        line->setSpacing(12);
        m_pill = new TlPill(QString(), TlTone::amber);
        line->addWidget(m_pill, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_name = new TlLabel;
        m_name->setFixedStyle(tlTextRoles().bodyMedium.withWeight(500).withHeight(1.3), &TlColors::text);
        // With an ignored width hint a long task name cannot widen the row; the label takes what
        // the pill and the button leave over.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_name);
        m_key = new TlLabel;
        m_key->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        texts->addWidget(m_key);
        line->addLayout(texts, 1);
        if (editable) {
            m_remove = new TlIconButton(TlIcons::close, QString(), 32);
            // The dependency is read at the click and not captured, so a row that was given a
            // newer value through setDependency() removes that one. Before the first value a click
            // does nothing.
            connect(m_remove, &TlIconButton::clicked, this, [this, remove = std::move(remove)] {
                if (m_dependency) remove(*m_dependency);
            });
            line->addWidget(m_remove, 0, Qt::AlignVCenter);
        }
    }
    void setDependency(const AppLocalizations& l10n, const TaskDependency& dependency) {
        m_dependency = dependency;
        m_pill->setLabel(l10n.blockedByTitle());
        m_name->setText(dependency->taskName);
        // A missing key and an empty one are treated alike: the second label is hidden, so the
        // name does not sit above a blank line.
        const bool keyed = dependency->taskKey && !dependency->taskKey->isEmpty();
        m_key->setText(keyed ? *dependency->taskKey : QString());
        m_key->setVisible(keyed);
        // The button carries only an icon, so the tooltip and accessible name say which task it
        // removes. They are set on each update because the name can change while the row stays.
        if (m_remove) {
            m_remove->setToolTip(l10n.removeBlocker(dependency->taskName));
            m_remove->setAccessibleName(l10n.removeBlocker(dependency->taskName));
        }
    }
    TlIconButton* removeButton() const { return m_remove; }

private:
    std::optional<TaskDependency> m_dependency;
    TlPill* m_pill;
    TlLabel* m_name;
    TlLabel* m_key;
    TlIconButton* m_remove = nullptr;
};

}  // namespace

// The page's parts are made once; a change of the task hands them their new values, so a row keeps the
// focus and a sheet opened from it stays with its row.
TaskFieldsScreen::TaskFieldsScreen(Container& container, QString projectId, QString taskId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_taskId(std::move(taskId)),
      m_body(new QWidget) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new TlBar(QString());
    outer->addWidget(bar);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(16, 8, 16, 24);
    m_column->setSpacing(8);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, m_body);
    outer->addWidget(scroll, 1);

    m_state = new TlStatePart;
    m_column->addWidget(m_state, 1);
    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    m_column->addWidget(m_content);
    m_column->addStretch(1);

    addScheduleSection(content);
    addDetailsSection(content);
    addBlockersSection(content);

    // Who created it.
    content->addSpacing(20);
    m_footer = new TlLabel;
    m_footer->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    m_footer->setWrapping(true);
    content->addWidget(m_footer, 0, Qt::AlignHCenter);

    // The rows mix translated labels with task data, so a change of language runs the whole
    // rebuild() and not just a change of titles.
    tlBindTexts(this, [this, bar](const AppLocalizations& l10n) {
        bar->setTitle(l10n.allFields());
        // The texts are bound before the watcher exists; the check keeps a call at that time from
        // starting a rebuild.
        if (m_watcher) m_watcher->rebuild();
    });
    // Comes after the sections because rebuild() writes to the widgets of all three and to the
    // footer without checking them for null.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The start and due dates, each opening the date sheet.
void TaskFieldsScreen::addScheduleSection(QVBoxLayout* content) {
    // The handlers hold a guarded pointer, which turns null when the page is destroyed, so a late
    // call or a resumed coroutine can tell that the page is gone.
    QPointer<TaskFieldsScreen> self(this);
    m_scheduleTitle = new TlSectionTitle(QString(), true);
    content->addWidget(m_scheduleTitle);
    auto* schedule = new TlListCard;
    m_start = new TaskFieldsRow(kPlayIcon, TlTone::blue, QString(), QString(), false);
    m_due = new TaskFieldsRow(kEventIcon, TlTone::amber, QString(), QString(), false);
    // Makes the click handler for either row: the outer call fixes whether it is the start or the
    // due date, and the inner function runs at each click.
    const auto pickDate = [self](bool start) {
        return [self, start] {
            // The check is made at the click, against the last rebuild. m_task is empty while the
            // task is loading or failed, and it is dereferenced just below.
            if (!self || !self->m_canEdit || !self->m_task) return;
            const AppLocalizations& l10n = tlCatalogue(self);
            const std::optional<QDateTime> current = start ? (*self->m_task)->startDate : (*self->m_task)->endDate;
            const QString title = start ? l10n.fieldStartDate() : l10n.fieldDueDate();
            const QDateTime now = self->m_container.read(clockProvider)->now();
            // The coroutine takes its values as parameters and captures nothing. Parameters are
            // copied into the coroutine's frame, while captures would live in the temporary
            // lambda, which is gone once this statement ends and the sheet is still open.
            runWrite(self, [](QPointer<TaskFieldsScreen> page, bool isStart, std::optional<QDateTime> date,
                              QDateTime reference, QString sheetTitle) -> QCoro::Task<> {
                const std::optional<DateSheetResult> result = co_await showDateSheet(page, date, reference, sheetTitle);
                // The page can be destroyed while the sheet is open, so it is checked again before
                // its members are used. Without a result no write is sent.
                if (!result || !page) co_return;
                TaskDetailController& controller = fieldsDetail(page->m_container, page->m_projectId, page->m_taskId);
                if (isStart)
                    co_await controller.setStartDate(result->date);
                else
                    co_await controller.setEndDate(result->date);
            }(self, start, current, now, title));
        };
    };
    connect(m_start, &TlButtonBase::clicked, this, pickDate(true));
    connect(m_due, &TlButtonBase::clicked, this, pickDate(false));
    schedule->setRows({m_start, m_due});
    content->addWidget(schedule);
}

// The phase, following the task's notifications, and billable.
void TaskFieldsScreen::addDetailsSection(QVBoxLayout* content) {
    QPointer<TaskFieldsScreen> self(this);
    content->addSpacing(8);
    m_detailsTitle = new TlSectionTitle(QString(), true);
    content->addWidget(m_detailsTitle);
    auto* details = new TlListCard;
    m_phase = new TaskFieldsRow(kLayersIcon, TlTone::violet, QString(), QString(), false);
    connect(m_phase, &TlButtonBase::clicked, this, [self] {
        // An empty phase list means there is nothing to offer, whether the phases are still
        // loading, failed or do not exist. rebuild() makes the row untappable by the same rule.
        if (!self || !self->m_canEdit || !self->m_task || self->m_phases.isEmpty()) return;
        runWrite(self, [](QPointer<TaskFieldsScreen> page, QList<PhaseOption> options,
                          std::optional<QString> phaseId) -> QCoro::Task<> {
            const std::optional<PhaseChoice> choice = co_await showPhaseSheet(page, options, phaseId);
            // phaseId is the task's phase from when the sheet was opened. Picking that same phase
            // again ends here without a write.
            if (!choice || !page || choice->id == phaseId) co_return;
            co_await fieldsDetail(page->m_container, page->m_projectId, page->m_taskId).setPhase(choice->id);
        }(self, self->m_phases, (*self->m_task)->phaseId));
    });
    m_notify = new TlSwitchRow(QString(), QString());
    m_notify->setIcon(TlIcons::notifications, TlTone::blue);
    // Following the task does not ask for the right to edit, unlike the other rows here. The
    // switch's new value is ignored because toggleMe() takes no target state.
    connect(m_notify, &TlSwitchRow::changed, this, [self](bool) {
        if (self) runWrite(self, self->m_container.notifier(subscribersProvider(self->m_taskId)).toggleMe());
    });
    m_billable = new TlSwitchRow(QString(), QString());
    m_billable->setIcon(kMoneyIcon, TlTone::green);
    // Unlike the notification switch, this one hands on the value it was switched to, and only
    // with the right to edit.
    connect(m_billable, &TlSwitchRow::changed, this, [self](bool on) {
        if (self && self->m_canEdit)
            runWrite(self, fieldsDetail(self->m_container, self->m_projectId, self->m_taskId).setBillable(on));
    });
    details->setRows({m_phase, m_notify, m_billable});
    content->addWidget(details);
}

// The tasks this one waits for, each with its remove button where the user may edit, and the title's add.
void TaskFieldsScreen::addBlockersSection(QVBoxLayout* content) {
    QPointer<TaskFieldsScreen> self(this);
    content->addSpacing(8);
    m_blockedTitle = new TlSectionTitle(QString(), true);
    connect(m_blockedTitle, &TlSectionTitle::action, this, [self] {
        if (self) showDependencyPicker(self, self->m_container, self->m_projectId, self->m_taskId);
    });
    content->addWidget(m_blockedTitle);
    m_blockersState = new TlStatePart;
    content->addWidget(m_blockersState);
    m_none = new TlLabel;
    m_none->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    content->addWidget(m_none);
    m_blockersCard = new TlListCard;
    content->addWidget(m_blockersCard);
    const auto remove = [self](const TaskDependency& dependency) {
        if (self) runWrite(self, self->m_container.notifier(dependenciesProvider(self->m_taskId)).remove(dependency));
    };
    // A row's make-up depends on the right to edit (its remove button), so the right is in its key.
    m_blockers = new TlKeyedList<TaskDependency, QWidget>(
        static_cast<QBoxLayout*>(m_blockersCard->layout()),
        [self](const TaskDependency& d) { return d->id + (self && self->m_canEdit ? QStringLiteral(":edit") : QString()); },
        [self, remove](const TaskDependency&) { return new BlockerRow(self && self->m_canEdit, remove); },
        [self](QWidget* row, const TaskDependency& d) {
            // The factory above creates nothing but BlockerRow, which is what makes this cast
            // valid; another row type in this list would break it and the one in removeButtons().
            if (self) static_cast<BlockerRow*>(row)->setDependency(tlCatalogue(self), d);
        });
}

TaskFieldsScreen::~TaskFieldsScreen() {
    // The watcher goes first, while the widgets that rebuild() writes to still exist; the base
    // class deletes child widgets only after this body. The null then makes the guard in rebuild()
    // hold for any later call.
    delete m_watcher;
    m_watcher = nullptr;
}

QWidget* TaskFieldsScreen::addBlockerButton() const {
    return m_blockedTitle->actionButton();
}

QList<QWidget*> TaskFieldsScreen::removeButtons() const {
    QList<QWidget*> buttons;
    // isHidden() tells whether the card itself was hidden, not whether it is on screen, so the
    // answer is also right before the page is shown.
    if (m_blockersCard->isHidden()) return buttons;
    for (QWidget* row : m_blockers->widgets())
        if (QWidget* remove = static_cast<BlockerRow*>(row)->removeButton()) buttons.append(remove);
    return buttons;
}

TlLabel* TaskFieldsScreen::footer() const {
    // rebuild() hides the footer when there is no one to credit, and that flag is what turns into
    // null here.
    return m_footer->isHidden() ? nullptr : m_footer;
}

void TaskFieldsScreen::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());

    // The value is kept in a named local because the pointer taken from it is used down to the end
    // of the method.
    const AsyncValue<TaskDetail> detail = m_watcher->watch(taskDetailProvider(TaskDetailKey{m_projectId, m_taskId}));
    const TaskDetail* task = detail.valueOrNull();
    // Only a missing value leads to the error or loading view; a task that is there is shown even
    // if an error came with it. Resetting m_task turns off the handlers that need it, and the
    // return skips the sections, which are hidden.
    if (!task) {
        m_task.reset();
        m_content->hide();
        if (detail.hasError()) {
            m_state->showError(detail.error(), [this] { m_container.invalidate(*taskDetailProvider(TaskDetailKey{m_projectId, m_taskId})); });
        } else {
            m_state->showLoading(5);
        }
        return;
    }
    m_task = *task;
    m_state->clear();
    m_content->show();
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    // Both conditions count: a user who may edit tasks in the project still gets a read-only page
    // when the task itself is marked read-only for the assignee scope. It is set before the
    // blockers are filled, since their rows depend on it.
    m_canEdit = permissions->canEditTasks && !(*task)->assigneeScopeReadonly;
    const bool editable = m_canEdit;
    // Loading and failure both give an empty list, so the page does not wait for the phases; the
    // phase row just cannot be opened until they are there.
    m_phases = [&] {
        const AsyncValue<QList<PhaseOption>> value = m_watcher->watch(projectPhasesProvider(m_projectId));
        return value.valueOrNull() ? *value.valueOrNull() : QList<PhaseOption>{};
    }();
    const QList<TaskMember> subscribers = [&] {
        const AsyncValue<QList<TaskMember>> value = m_watcher->watch(subscribersProvider(m_taskId));
        return value.valueOrNull() ? *value.valueOrNull() : QList<TaskMember>{};
    }();
    const QString userId = m_container.read(currentUserProvider)->id;

    // Schedule.
    const auto dateText = [&](const std::optional<QDateTime>& date) {
        return date ? formatSkeleton(*date, "yMMMEd", locale) : l10n.notSet();
    };
    m_scheduleTitle->setTitle(l10n.schedule());
    m_start->setTexts(l10n.fieldStartDate(), dateText((*task)->startDate));
    m_start->setTappable(editable);
    m_due->setTexts(l10n.fieldDueDate(), dateText((*task)->endDate));
    m_due->setTappable(editable);

    // Details.
    m_detailsTitle->setTitle(l10n.details());
    // The "no phase" text stays when the task has no phase and also when its id is not in the
    // list. With phase "p2" and phases still loading, the row shows it until the list arrives.
    QString phaseName = l10n.taskNoPhase();
    for (const PhaseOption& phase : std::as_const(m_phases))
        if ((*task)->phaseId && phase->id == *(*task)->phaseId) phaseName = phase->name;
    m_phase->setTexts(l10n.phase(), phaseName);
    m_phase->setTappable(editable && !m_phases.isEmpty());
    bool watching = false;
    for (const TaskMember& s : subscribers)
        if (s->userId == userId) watching = true;
    m_notify->setTexts(l10n.notifyMe(), l10n.notifyingCount(int(subscribers.size())));
    {
        // Without the blocker, a changed signal from setValue() would reach the handler that calls
        // toggleMe() and flip the subscription that was just read. The braces end the blocking
        // before a person can use the switch.
        const QSignalBlocker quiet(m_notify);  // the stored value, not a person's toggle
        m_notify->setValue(watching);
    }
    m_billable->setTexts(l10n.billable(), (*task)->billable ? l10n.billableOn() : l10n.billableOff());
    {
        // Same reason as above: showing the stored value must not send it back through
        // setBillable().
        const QSignalBlocker quiet(m_billable);
        m_billable->setValue((*task)->billable);
    }
    m_billable->setInteractive(editable);

    // Blocked by.
    m_blockedTitle->setTitle(l10n.blockedByTitle());
    m_blockedTitle->setActionLabel(editable ? l10n.add() : QString());
    m_addBlocker = m_blockedTitle->actionButton();
    // The dependencies have their own loading and error view inside the section, so a failure here
    // leaves the rest of the page usable.
    const AsyncValue<QList<TaskDependency>> dependencies = m_watcher->watch(dependenciesProvider(m_taskId));
    const QList<TaskDependency>* list = dependencies.valueOrNull();
    if (list) {
        m_blockersState->clear();
    } else if (dependencies.hasError()) {
        m_blockersState->showError(dependencies.error(), [this] { m_container.invalidate(*dependenciesProvider(m_taskId)); });
    } else {
        // The placeholder is 56 high, the minimum height of a BlockerRow, so the section keeps
        // room for one row while it waits.
        m_blockersState->showView(QStringLiteral("pending"), [] {
            auto* placeholder = new QWidget;
            placeholder->setFixedHeight(56);
            return placeholder;
        });
    }
    m_none->setText(l10n.none());
    // Loading or failed shows neither this text nor the card, an empty list shows this text, and
    // one or more entries show the card.
    m_none->setVisible(list && list->isEmpty());
    // The list's callbacks read m_canEdit for the key and the button. A dependency "d7" has the
    // key "d7" for a reader and "d7:edit" for an editor, so a changed right gives the row another
    // identity.
    m_blockers->setValues(list ? *list : QList<TaskDependency>{});
    m_blockersCard->setVisible(list && !list->isEmpty());
    m_removes = removeButtons();

    // Who created it.
    const bool credited = (*task)->reporter && !(*task)->reporter->isEmpty() && (*task)->createdAt;
    // Both optionals are dereferenced here, so the text is built only when the reporter is not
    // empty and the creation time is known.
    if (credited) m_footer->setText(l10n.createdByOn(*(*task)->reporter, formatSkeleton(*(*task)->createdAt, "yMMMEd", locale)));
    m_footer->setVisible(credited);
}

}  // namespace tallowen
