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
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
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

// Shows the failure of an edit while the page lives.
void runFieldEdit(QWidget* page, QCoro::Task<> edit) {
    runFor(page, std::move(edit), [] {}, [page = QPointer<QWidget>(page)](const AppException& error) {
        if (page) showErrorSnack(page, error.toExceptionPtr());
    });
}

TaskDetailController& fieldsDetail(Container& container, const QString& projectId, const QString& taskId) {
    return container.notifier(taskDetailProvider(TaskDetailKey{projectId, taskId}));
}

TlSectionTitle* sectionTitle(const QString& title) {
    return new TlSectionTitle(title, true);
}

}  // namespace

// ---- rows ----

TaskFieldsRow::TaskFieldsRow(const TlIcon& icon, TlTone tone, const QString& label, const QString& value, bool tappable,
                             QWidget* parent)
    : TlButtonBase(0.99, parent), m_icon(icon), m_tone(tone), m_tappable(tappable), m_badge(new QWidget),
      m_value(new TlLabel(value)) {
    setText(label);
    setAccessibleName(label);
    setAccessibleDescription(value);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    m_badge->setFixedSize(32, 32);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* title = new TlLabel(label);
    title->setFixedStyle(TlTextStyle{15, 500, 1.3, 0, {}, false}, &TlColors::text);
    row->addWidget(title, 1, Qt::AlignVCenter);
    m_value->setFixedStyle(TlTextStyle{14, 500, 1.3, 0, {}, false}, &TlColors::text3);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    else
        setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TaskFieldsRow::value() const {
    return m_value->text();
}

QSize TaskFieldsRow::sizeHint() const {
    return QSize(layout()->sizeHint().width(), qMax(56, layout()->sizeHint().height()));
}

void TaskFieldsRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    const TlPillColors tone = tlToneColors(c, m_tone);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF badge = QRectF(m_badge->geometry());
    p.fillPath(tlRoundedPath(badge, 10), tone.background);
    m_icon.paint(p, badge, 17, tone.foreground);
    if (m_tappable) tlPaintInk(p, this, QPainterPath([this] {
                                   QPainterPath path;
                                   path.addRect(QRectF(rect()));
                                   return path;
                               }()),
                               inkState());
}

// ---- the page ----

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
    scroll->setWidget(m_body);
    m_body->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    tlBindTexts(this, [this, bar](const AppLocalizations& l10n) {
        bar->setTitle(l10n.allFields());
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

TaskFieldsScreen::~TaskFieldsScreen() {
    delete m_watcher;
    m_watcher = nullptr;
}

void TaskFieldsScreen::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    m_start = m_due = m_phase = nullptr;
    m_notify = m_billable = nullptr;
    m_addBlocker = nullptr;
    m_removes.clear();
    m_footer = nullptr;

    const AsyncValue<TaskDetail> detail = m_watcher->watch(taskDetailProvider(TaskDetailKey{m_projectId, m_taskId}));
    const TaskDetail* task = detail.valueOrNull();
    if (!task) {
        if (detail.hasError()) {
            auto* error = new TlErrorState(detail.error(), true);
            connect(error, &TlErrorState::retry, this, [this] {
                m_container.invalidate(*taskDetailProvider(TaskDetailKey{m_projectId, m_taskId}));
            });
            m_column->addWidget(error, 1);
        } else {
            m_column->addWidget(new TlSkeletonList(5), 1);
        }
        return;
    }
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    m_canEdit = permissions->canEditTasks && !(*task)->assigneeScopeReadonly;
    const bool editable = m_canEdit;
    const QList<PhaseOption> phases = [&] {
        const AsyncValue<QList<PhaseOption>> value = m_watcher->watch(projectPhasesProvider(m_projectId));
        return value.valueOrNull() ? *value.valueOrNull() : QList<PhaseOption>{};
    }();
    const QList<TaskMember> subscribers = [&] {
        const AsyncValue<QList<TaskMember>> value = m_watcher->watch(subscribersProvider(m_taskId));
        return value.valueOrNull() ? *value.valueOrNull() : QList<TaskMember>{};
    }();
    const QString userId = m_container.read(currentUserProvider)->id;
    QPointer<TaskFieldsScreen> self(this);

    // Schedule.
    const auto dateText = [&](const std::optional<QDateTime>& date) {
        return date ? formatSkeleton(*date, "yMMMEd", locale) : l10n.notSet();
    };
    m_column->addWidget(sectionTitle(l10n.schedule()));
    auto* schedule = new TlListCard;
    m_start = new TaskFieldsRow(kPlayIcon, TlTone::blue, l10n.fieldStartDate(), dateText((*task)->startDate), editable);
    m_due = new TaskFieldsRow(kEventIcon, TlTone::amber, l10n.fieldDueDate(), dateText((*task)->endDate), editable);
    const auto pickDate = [self, &l10n](bool start, std::optional<QDateTime> current) {
        const QString title = start ? l10n.fieldStartDate() : l10n.fieldDueDate();
        return [self, start, current, title] {
            if (!self) return;
            const QDateTime now = self->m_container.read(clockProvider)->now();
            runFieldEdit(self, [](QPointer<TaskFieldsScreen> page, bool isStart, std::optional<QDateTime> date,
                                  QDateTime reference, QString sheetTitle) -> QCoro::Task<> {
                const std::optional<DateSheetResult> result = co_await showDateSheet(page, date, reference, sheetTitle);
                if (!result || !page) co_return;
                TaskDetailController& controller = fieldsDetail(page->m_container, page->m_projectId, page->m_taskId);
                if (isStart)
                    co_await controller.setStartDate(result->date);
                else
                    co_await controller.setEndDate(result->date);
            }(self, start, current, now, title));
        };
    };
    if (editable) {
        connect(m_start, &TlButtonBase::clicked, this, pickDate(true, (*task)->startDate));
        connect(m_due, &TlButtonBase::clicked, this, pickDate(false, (*task)->endDate));
    }
    schedule->setRows({m_start, m_due});
    m_column->addWidget(schedule);

    // Details.
    m_column->addSpacing(8);
    m_column->addWidget(sectionTitle(l10n.details()));
    auto* details = new TlListCard;
    QString phaseName = l10n.taskNoPhase();
    for (const PhaseOption& phase : phases)
        if ((*task)->phaseId && phase->id == *(*task)->phaseId) phaseName = phase->name;
    m_phase = new TaskFieldsRow(kLayersIcon, TlTone::violet, l10n.phase(), phaseName, editable && !phases.isEmpty());
    if (editable && !phases.isEmpty()) {
        connect(m_phase, &TlButtonBase::clicked, this, [self, phases, current = (*task)->phaseId] {
            if (!self) return;
            runFieldEdit(self, [](QPointer<TaskFieldsScreen> page, QList<PhaseOption> options,
                                  std::optional<QString> phaseId) -> QCoro::Task<> {
                const std::optional<PhaseChoice> choice = co_await showPhaseSheet(page, options, phaseId);
                if (!choice || !page || choice->id == phaseId) co_return;
                co_await fieldsDetail(page->m_container, page->m_projectId, page->m_taskId).setPhase(choice->id);
            }(self, phases, current));
        });
    }
    bool watching = false;
    for (const TaskMember& s : subscribers)
        if (s->userId == userId) watching = true;
    m_notify = new TlSwitchRow(l10n.notifyMe(), l10n.notifyingCount(int(subscribers.size())));
    m_notify->setIcon(TlIcons::notifications, TlTone::blue);
    m_notify->setValue(watching);
    connect(m_notify, &TlSwitchRow::changed, this, [self](bool) {
        if (self) runFieldEdit(self, self->m_container.notifier(subscribersProvider(self->m_taskId)).toggleMe());
    });
    m_billable = new TlSwitchRow(l10n.billable(), (*task)->billable ? l10n.billableOn() : l10n.billableOff());
    m_billable->setIcon(kMoneyIcon, TlTone::green);
    m_billable->setValue((*task)->billable);
    m_billable->setInteractive(editable);
    if (editable) {
        connect(m_billable, &TlSwitchRow::changed, this, [self](bool on) {
            if (self) runFieldEdit(self, fieldsDetail(self->m_container, self->m_projectId, self->m_taskId).setBillable(on));
        });
    }
    details->setRows({m_phase, m_notify, m_billable});
    m_column->addWidget(details);

    // Blocked by.
    m_column->addSpacing(8);
    auto* blockedTitle = sectionTitle(l10n.blockedByTitle());
    if (editable) {
        blockedTitle->setActionLabel(l10n.add());
        m_addBlocker = blockedTitle->actionButton();
        connect(blockedTitle, &TlSectionTitle::action, this, [self] {
            if (self) showDependencyPicker(self, self->m_container, self->m_projectId, self->m_taskId);
        });
    }
    m_column->addWidget(blockedTitle);
    const AsyncValue<QList<TaskDependency>> dependencies = m_watcher->watch(dependenciesProvider(m_taskId));
    if (const QList<TaskDependency>* list = dependencies.valueOrNull()) {
        if (list->isEmpty()) {
            auto* none = new TlLabel(l10n.none());
            none->setFixedStyle(TlTextStyle{13, 400, 1.3, 0, {}, false}, &TlColors::text3);
            m_column->addWidget(none);
        } else {
            auto* card = new TlListCard;
            QList<QWidget*> rows;
            for (const TaskDependency& dependency : *list) {
                auto* row = new QWidget;
                row->setMinimumHeight(56);
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(16, 8, 12, 8);
                line->setSpacing(12);
                line->addWidget(new TlPill(l10n.blockedByTitle(), TlTone::amber), 0, Qt::AlignVCenter);
                auto* texts = new QVBoxLayout;
                texts->setSpacing(1);
                auto* name = new TlLabel(dependency->taskName);
                name->setFixedStyle(TlTextStyle{15, 500, 1.3, 0, {}, false}, &TlColors::text);
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                texts->addWidget(name);
                if (dependency->taskKey && !dependency->taskKey->isEmpty()) {
                    auto* key = new TlLabel(*dependency->taskKey);
                    key->setFixedStyle(TlTextStyle{12.5, 400, 1.3, 0, {}, false}, &TlColors::text3);
                    texts->addWidget(key);
                }
                line->addLayout(texts, 1);
                if (editable) {
                    auto* remove = new TlIconButton(TlIcons::close, l10n.removeBlocker(dependency->taskName), 32);
                    connect(remove, &TlIconButton::clicked, this, [self, dependency] {
                        if (self) runFieldEdit(self, self->m_container.notifier(dependenciesProvider(self->m_taskId)).remove(dependency));
                    });
                    line->addWidget(remove, 0, Qt::AlignVCenter);
                    m_removes.append(remove);
                }
                rows.append(row);
            }
            card->setRows(rows);
            m_column->addWidget(card);
        }
    } else if (dependencies.hasError()) {
        auto* error = new TlErrorState(dependencies.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(*dependenciesProvider(m_taskId)); });
        m_column->addWidget(error);
    } else {
        auto* placeholder = new QWidget;
        placeholder->setFixedHeight(56);
        m_column->addWidget(placeholder);
    }

    // Who created it.
    if ((*task)->reporter && !(*task)->reporter->isEmpty() && (*task)->createdAt) {
        m_column->addSpacing(20);
        m_footer = new TlLabel(l10n.createdByOn(*(*task)->reporter, formatSkeleton(*(*task)->createdAt, "yMMMEd", locale)));
        m_footer->setFixedStyle(TlTextStyle{12.5, 400, 1.35, 0, {}, false}, &TlColors::text3);
        m_footer->setWrapping(true);
        m_column->addWidget(m_footer, 0, Qt::AlignHCenter);
    }
    m_column->addStretch(1);
}

}  // namespace tallowen
