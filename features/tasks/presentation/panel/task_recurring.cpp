#include "features/tasks/presentation/panel/task_recurring.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/network/app_exception_text.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_field_logic.h"
#include "features/tasks/presentation/panel/task_panel_run.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

TaskDetailController& recurringDetail(Container& container, const TaskKey& key) {
    return container.notifier(taskDetailProvider(TaskDetailKey{key.projectId, key.taskId}));
}

// The short name of a weekday, 0 being Sunday, in the catalogue's language.
QString shortWeekday(const AppLocalizations& l10n, int day) {
    return QLocale(l10n.localeName()).dayName(day == 0 ? 7 : day, QLocale::ShortFormat);
}

TlLabel* smallCaption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(TlTextStyle{12.5, 600, 1.3, 0, {}, false}, &TlColors::text2);
    label->setWrapping(true);
    return label;
}

QComboBox* dropDown(const QString& name) {
    auto* box = new QComboBox;
    box->setAccessibleName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumHeight(32);
    return box;
}

// A labelled control of the dialog: the caption over it.
QWidget* labelled(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(smallCaption(caption));
    column->addWidget(control);
    return box;
}

}  // namespace

// ---- the row ----

RecurringValue::RecurringValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_task(task), m_canEdit(canEdit),
      m_switch(new TlSwitch), m_type(new TlTextButton(QString(), 13)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    row->addWidget(m_type, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_type->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_switch, &TlSwitch::changeRequested, this, [this](bool on) { setRecurring(on); });
    connect(m_type, &TlButtonBase::clicked, this, [this] { openDialog(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_switch->setAccessibleName(l10n.deskRecurring());
        rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

RecurringValue::~RecurringValue() {
    delete m_watcher;
    m_watcher = nullptr;
}

void RecurringValue::setTask(const TaskDetail& task, bool canEdit) {
    m_task = task;
    m_canEdit = canEdit;
    if (m_watcher) m_watcher->rebuild();
}

void RecurringValue::setRecurring(bool on) {
    if (!m_canEdit || m_busy) return;
    m_busy = true;
    rebuild();
    runFor(this, recurringDetail(m_container, m_key).setRecurring(on),
           [this] {
               m_busy = false;
               if (m_watcher) m_watcher->rebuild();
           },
           [this](const AppException& error) {
               m_busy = false;
               if (m_watcher) m_watcher->rebuild();
               showErrorSnack(this, error.toExceptionPtr());
           });
}

void RecurringValue::openDialog() {
    if (!m_canEdit || !m_loaded) return;
    showRecurringDialog(this, m_container, m_key, m_schedule);
}

void RecurringValue::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QString> scheduleId = m_task->scheduleId;
    m_switch->setValue(scheduleId.has_value());
    m_switch->setEnabled(m_canEdit && !m_busy);
    m_loaded = false;
    if (scheduleId) {
        const AsyncValue<RecurringSchedule> schedule = m_watcher->watch(recurringScheduleProvider(*scheduleId));
        if (const RecurringSchedule* loaded = schedule.valueOrNull(); loaded && !schedule.isLoading()) {
            m_schedule = *loaded;
            m_loaded = true;
        }
    }
    m_type->setVisible(scheduleId.has_value());
    const QString label = m_loaded ? repeatTypeLabel(l10n, m_schedule->type) : QStringLiteral("…");
    m_type->setText(label);
    m_type->setAccessibleName(l10n.deskRecurringSettings() + QStringLiteral(": ") + label);
    m_type->setEnabled(m_canEdit && m_loaded);
    m_type->updateGeometry();
}

// ---- the dialog ----

RecurringDialog::RecurringDialog(Container& container, TaskKey key, const RecurringSchedule& schedule, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_working(schedule),
      m_fieldsBox(new QWidget), m_errorLabel(new TlLabel),
      m_save(new TlButton(QString(), TlButtonVariant::primary)), m_cancel(new TlButton(QString(), TlButtonVariant::secondary)) {
    setObjectName(QStringLiteral("recurringDialog"));
    m_fields = new QVBoxLayout(m_fieldsBox);
    m_fields->setContentsMargins(0, 0, 4, 0);
    m_fields->setSpacing(14);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_fieldsBox);
    m_fieldsBox->setAutoFillBackground(false);
    m_scroll = scroll;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(scroll, 1);
    m_errorLabel->setFixedStyle(TlTextStyle{13, 500, 1.3, 0, {}, false}, &TlColors::redText);
    m_errorLabel->setWrapping(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    m_dialog = new TlDialog(QString(), {.content = content, .actions = {m_cancel, m_save}});
    m_title = m_dialog->titleLabel();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_dialog);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    connect(m_save, &TlButton::clicked, this, [this] { save(); });

    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.deskRecurringSettings());
        m_cancel->setText(l10n.cancel());
        m_save->setText(l10n.save());
        rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] {
        const AsyncValue<QList<StatusOption>> statuses = m_watcher->watch(taskStatusesProvider(m_key.projectId));
        m_statuses = statuses.valueOrNull() ? *statuses.valueOrNull() : QList<StatusOption>{};
        rebuild();
    });
    m_watcher->rebuild();
}

RecurringDialog::~RecurringDialog() {
    delete m_watcher;
    m_watcher = nullptr;
}

QString RecurringDialog::errorText() const {
    return m_error;
}

QSize RecurringDialog::sizeHint() const {
    // The scroll area asks for little of its own: size it to its fields, up to what the window allows.
    m_scroll->setMinimumHeight(fieldsHeight());
    return m_dialog->sizeHint();
}

int RecurringDialog::fieldsHeight() const {
    // The fields at the width they get (chips wrap in longer languages), up to what a dialog may take.
    const int width = m_scroll->width() > 100 ? m_scroll->width() - 6 : 374;
    return qMin(m_fields->totalHeightForWidth(width), 440);
}

void RecurringDialog::setWorking(const RecurringSchedule& schedule) {
    if (schedule == m_working) return;
    m_working = schedule;
    rebuild();
}

void RecurringDialog::showStoredInterval() {
    if (!m_interval) return;
    const RepeatType type = m_working->type;
    const int stored = type == RepeatType::everyXDays    ? m_working->intervalDays
                       : type == RepeatType::everyXWeeks ? m_working->intervalWeeks
                                                         : m_working->intervalMonths;
    if (m_interval->text() != QString::number(stored)) m_interval->setText(QString::number(stored));
}

void RecurringDialog::save() {
    if (m_saving) return;
    // The field shows what is saved, never a number over the limit.
    showStoredInterval();
    const RecurringSchedule toSend = scheduleToSave(m_working, m_statuses);
    m_saving = true;
    m_error.clear();
    m_save->setLoading(true);
    m_errorLabel->hide();
    runFor(this, recurringDetail(m_container, m_key).saveRecurring(toSend),
           [this] {
               m_saving = false;
               m_save->setLoading(false);
               if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
           },
           [this](const AppException& error) {
               m_saving = false;
               m_save->setLoading(false);
               m_error = errorMessage(tlCatalogue(this), error.toExceptionPtr());
               m_errorLabel->setText(m_error);
               m_errorLabel->show();
           });
}

void RecurringDialog::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The field being typed in survives a rebuild caused by its own edit.
    const bool typing = m_interval && m_interval->hasFocus();
    QWidget* keepInterval = nullptr;
    if (typing) {
        keepInterval = m_interval->parentWidget();
        keepInterval->setParent(nullptr);
    }
    while (QLayoutItem* item = m_fields->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    m_modeChips.clear();
    m_monthlyChips.clear();
    m_dayChips.clear();
    m_target = m_date = m_week = m_weekday = nullptr;
    if (!typing) m_interval = nullptr;

    // When it repeats.
    {
        auto* chips = new QWidget;
        auto* wrap = new TlWrapLayout(chips, 8, 8);
        const QList<QPair<RecurringMode, QString>> modes{{RecurringMode::createTask, l10n.deskRecurringCreateTask()},
                                                         {RecurringMode::changeStatus, l10n.deskRecurringChangeStatus()}};
        for (const auto& entry : modes) {
            const RecurringMode mode = entry.first;
            auto* chip = new TlChip(entry.second);
            chip->setSelected(m_working->mode == mode);
            connect(chip, &TlChip::clicked, this, [this, mode] {
                setWorking(m_working.copyWith([&](auto& f) { f.mode = mode; }));
            });
            wrap->addWidget(chip);
            m_modeChips.append(chip);
        }
        m_fields->addWidget(labelled(l10n.deskRecurringMode(), chips));
    }
    if (m_working->mode == RecurringMode::changeStatus) {
        m_target = dropDown(l10n.deskRecurringTargetStatus());
        int shown = m_statuses.isEmpty() ? -1 : 0;
        for (int i = 0; i < m_statuses.size(); ++i) {
            m_target->addItem(m_statuses[i]->name, m_statuses[i]->id);
            if (m_working->targetStatusId == m_statuses[i]->id) shown = i;
        }
        m_target->setCurrentIndex(shown);
        connect(m_target, &QComboBox::activated, this, [this](int index) {
            if (index < 0 || index >= m_statuses.size()) return;
            setWorking(m_working.copyWith([&](auto& f) { f.targetStatusId = m_statuses[index]->id; }));
        });
        m_fields->addWidget(labelled(l10n.deskRecurringTargetStatus(), m_target));
    }

    // Repeats.
    m_repeats = dropDown(l10n.deskRepeats());
    const QList<RepeatType> types = allRepeatTypes();
    for (RepeatType type : types) m_repeats->addItem(repeatTypeLabel(l10n, type));
    m_repeats->setCurrentIndex(int(types.indexOf(m_working->type)));
    connect(m_repeats, &QComboBox::activated, this, [this, types](int index) {
        if (index < 0 || index >= types.size()) return;
        setWorking(m_working.copyWith([&](auto& f) { f.type = types[index]; }));
    });
    m_fields->addWidget(labelled(l10n.deskRepeats(), m_repeats));

    const RepeatType type = m_working->type;
    if (type == RepeatType::weekly) {
        auto* chips = new QWidget;
        auto* wrap = new TlWrapLayout(chips, 6, 6);
        for (int day = 0; day < 7; ++day) {
            auto* chip = new TlChip(shortWeekday(l10n, day));
            const bool on = m_working->daysOfWeek.contains(day);
            chip->setSelected(on);
            connect(chip, &TlChip::clicked, this, [this, day, on] { setWorking(withWeekday(m_working, day, !on)); });
            wrap->addWidget(chip);
            m_dayChips.append(chip);
        }
        m_fields->addWidget(labelled(l10n.deskRepeatDays(), chips));
    } else if (type == RepeatType::monthly) {
        auto* chips = new QWidget;
        auto* wrap = new TlWrapLayout(chips, 8, 8);
        const bool onWeekday = m_working.onWeekday();
        for (const bool weekday : {false, true}) {
            auto* chip = new TlChip(weekday ? l10n.deskRepeatOnWeekday() : l10n.deskRepeatOnDate());
            chip->setSelected(onWeekday == weekday);
            connect(chip, &TlChip::clicked, this, [this, weekday] { setWorking(withMonthlyOnWeekday(m_working, weekday)); });
            wrap->addWidget(chip);
            m_monthlyChips.append(chip);
        }
        m_fields->addWidget(chips);
        if (!onWeekday) {
            m_date = dropDown(l10n.deskRepeatDateOfMonth());
            for (int d = 1; d <= 28; ++d) m_date->addItem(QString::number(d), d);
            // A stored date past the 28th has no entry: it shows the 28th until another is picked.
            m_date->setCurrentIndex(std::clamp(m_working->dateOfMonth.value_or(1), 1, 28) - 1);
            connect(m_date, &QComboBox::activated, this, [this](int index) {
                setWorking(m_working.copyWith([&](auto& f) { f.dateOfMonth = index + 1; }));
            });
            m_fields->addWidget(labelled(l10n.deskRepeatDateOfMonth(), m_date));
        } else {
            auto* pair = new QWidget;
            auto* row = new QHBoxLayout(pair);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            m_week = dropDown(l10n.deskRepeatWeekOfMonth());
            for (const QString& name : {l10n.deskRepeatWeekFirst(), l10n.deskRepeatWeekSecond(), l10n.deskRepeatWeekThird(),
                                        l10n.deskRepeatWeekFourth(), l10n.deskRepeatWeekLast()})
                m_week->addItem(name);
            m_week->setCurrentIndex(std::clamp(m_working->weekOfMonth.value_or(1), 1, 5) - 1);
            connect(m_week, &QComboBox::activated, this, [this](int index) {
                setWorking(m_working.copyWith([&](auto& f) { f.weekOfMonth = index + 1; }));
            });
            m_weekday = dropDown(l10n.deskRepeatDayOfWeek());
            for (int d = 0; d < 7; ++d) m_weekday->addItem(QLocale(l10n.localeName()).dayName(d == 0 ? 7 : d));
            m_weekday->setCurrentIndex(std::clamp(m_working->dayOfWeek.value_or(0), 0, 6));
            connect(m_weekday, &QComboBox::activated, this, [this](int index) {
                setWorking(m_working.copyWith([&](auto& f) { f.dayOfWeek = index; }));
            });
            row->addWidget(labelled(l10n.deskRepeatWeekOfMonth(), m_week), 1);
            row->addWidget(labelled(l10n.deskRepeatDayOfWeek(), m_weekday), 1);
            m_fields->addWidget(pair);
        }
    } else if (maxInterval(type) > 0) {
        const QString caption = type == RepeatType::everyXDays    ? l10n.deskRepeatIntervalDays()
                                : type == RepeatType::everyXWeeks ? l10n.deskRepeatIntervalWeeks()
                                                                  : l10n.deskRepeatIntervalMonths();
        if (typing && keepInterval) {
            m_fields->addWidget(keepInterval);
        } else {
            auto* field = new QLineEdit;
            field->setFixedWidth(120);
            field->setMinimumHeight(32);
            field->setAccessibleName(caption);
            field->setInputMethodHints(Qt::ImhDigitsOnly);
            field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
            const int stored = type == RepeatType::everyXDays    ? m_working->intervalDays
                               : type == RepeatType::everyXWeeks ? m_working->intervalWeeks
                                                                 : m_working->intervalMonths;
            field->setText(QString::number(stored));
            connect(field, &QLineEdit::textEdited, this, [this, type](const QString& text) {
                m_working = withInterval(m_working, type, text);
            });
            // Leaving the field shows the number that will be saved.
            connect(field, &QLineEdit::editingFinished, this, [this] { showStoredInterval(); });
            m_interval = field;
            auto* box = labelled(caption, field);
            m_fields->addWidget(box);
        }
    }
    if (keepInterval && m_fields->indexOf(keepInterval) < 0) {
        keepInterval->deleteLater();
        m_interval = nullptr;
    }
    if (m_interval && typing) m_interval->setFocus();
    m_scroll->setMinimumHeight(fieldsHeight());
    updateGeometry();
}

TlOverlayRoute* showRecurringDialog(QWidget* context, Container& container, const TaskKey& key,
                                    const RecurringSchedule& schedule) {
    return tlOpenDeskDialog(context, new RecurringDialog(container, key, schedule));
}

}  // namespace tallowen
