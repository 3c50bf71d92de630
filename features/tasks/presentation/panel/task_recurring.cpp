/*
 * Shows whether a task repeats, and edits how, as a row of the field list and a dialog over it.
 * The row derives its switch from the task's schedule id, loads that schedule through a watcher
 * and hands it to the dialog once it is there. In the dialog a choice makes a new working
 * schedule, setWorking stores it, and rebuild describes the form again as keyed parts before
 * takeParts looks up the controls. A typed interval skips that path and goes straight into the
 * working schedule. Nothing is written before save, which uses the same detail controller as the
 * row's switch.
 */
#include "features/tasks/presentation/panel/task_recurring.h"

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
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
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
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_page.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Row and dialog both reach the controller by project and task id, so their writes for one task go
// through the same provider key.
TaskDetailController& recurringDetail(Container& container, const TaskKey& key) {
    return container.notifier(taskDetailProvider(TaskDetailKey{key.projectId, key.taskId}));
}

// The short name of a weekday, 0 being Sunday, in the catalogue's language.
QString shortWeekday(const AppLocalizations& l10n, int day) {
    // QLocale counts Monday as 1 up to Sunday as 7, while schedules count Sunday as 0. Only 0
    // needs mapping: 0 becomes 7, and 3 is Wednesday in both.
    return QLocale(l10n.localeName()).dayName(day == 0 ? 7 : day, QLocale::ShortFormat);
}

TlLabel* smallCaption(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    label->setWrapping(true);
    return label;
}

// One of the dialog's drop-downs, in the kit's look, with its caption above it.
TlComboField* dropDown(const QString& caption, const QList<TlComboOption>& options, const QString& current) {
    // The callers here pass no options and no current value: a part's maker only creates the box,
    // and its updater fills it on each rebuild.
    auto* box = new TlComboField(caption, options, current);
    box->setMinimumWidth(160);
    return box;
}

// Options named by their place: "0", "1", ...
QList<TlComboOption> numbered(const QStringList& labels, int from = 0) {
    // The value is the label's place plus `from`, so a handler gets its number back with toInt.
    // With from = 1 the labels of 28 dates get the values "1" to "28".
    QList<TlComboOption> options;
    options.reserve(labels.size());
    for (int i = 0; i < labels.size(); ++i) options.append({QString::number(from + i), labels.at(i)});
    return options;
}

// A row of chips under an optional caption; a click says which chip.
class ChipGroup : public QWidget {
public:
    // The number of chips is fixed here, and they stay blank until showChips. A click only reports
    // its index and selects nothing itself: the owner changes the schedule, and the next showChips
    // moves the selection.
    ChipGroup(int count, int spacing, bool captioned, std::function<void(int)> clicked) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        if (captioned) {
            m_caption = smallCaption(QString());
            column->addWidget(m_caption);
        }
        auto* chips = new QWidget;
        auto* wrap = new TlWrapLayout(chips, spacing, spacing);
        for (int i = 0; i < count; ++i) {
            auto* chip = new TlChip(QString());
            connect(chip, &TlChip::clicked, this, [clicked, i] { clicked(i); });
            wrap->addWidget(chip);
            m_chips.append(chip);
        }
        column->addWidget(chips);
    }
    // `selected` is called before this returns and is not kept, so callers may capture locals by
    // reference. A chip without a label gets an empty text, since value() tolerates an index past
    // the end.
    void showChips(const QString& caption, const QStringList& labels, const std::function<bool(int)>& selected) {
        if (m_caption) m_caption->setText(caption);
        for (int i = 0; i < m_chips.size(); ++i) {
            m_chips[i]->setText(labels.value(i));
            m_chips[i]->setSelected(selected(i));
        }
    }
    const QList<TlChip*>& chips() const { return m_chips; }

private:
    TlLabel* m_caption = nullptr;
    QList<TlChip*> m_chips;
};

// The number of days, weeks or months between two repeats: a caption over a field of digits.
class IntervalBox : public QWidget {
public:
    IntervalBox() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        caption = smallCaption(QString());
        column->addWidget(caption);
        field = new QLineEdit;
        field->setFixedWidth(120);
        field->setMinimumHeight(32);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        // The input hint above only advises on-screen keyboards; the validator is what refuses
        // other characters. It accepts an empty text too, so the field can be cleared while typing
        // and editingFinished still fires.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        column->addWidget(field);
    }
    TlLabel* caption;
    QLineEdit* field;
};

}  // namespace

// ---- the row ----

RecurringValue::RecurringValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_task(task), m_canEdit(canEdit),
      m_switch(new TlSwitch), m_type(new TlTextButton(QString(), &TlTextTheme::body)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    row->addWidget(m_type, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_type->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The switch only asks for a change. What it shows is set in rebuild() from the task's
    // schedule id.
    connect(m_switch, &TlSwitch::changeRequested, this, [this](bool on) { setRecurring(on); });
    connect(m_type, &TlButtonBase::clicked, this, [this] { openDialog(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_switch->setAccessibleName(l10n.deskRecurring());
        rebuild();
    });
    // rebuild() returns while m_watcher is null, so a text callback that comes earlier does no
    // harm. The first real pass starts once the pointer is assigned.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The watcher goes first, while the members its callback reads still exist. The null pointer then
// makes a late rebuild() return at once.
RecurringValue::~RecurringValue() {
    delete m_watcher;
    m_watcher = nullptr;
}

// The new task may have gained, lost or changed its schedule id, so the row is derived again in
// full. A write still running keeps its busy state.
void RecurringValue::setTask(const TaskDetail& task, bool canEdit) {
    m_task = task;
    m_canEdit = canEdit;
    if (m_watcher) m_watcher->rebuild();
}

// A second request during a write is dropped. The switch does not flip here: turning it on for a
// task without a schedule shows it off and busy, until setTask brings a task with a schedule id.
void RecurringValue::setRecurring(bool on) {
    if (!m_canEdit || m_busy) return;
    m_busy = true;
    rebuild();
    // Passed for both outcomes of the write, so a refusal also ends the busy state and the switch
    // shows the task's own value again.
    const auto done = [this] {
        m_busy = false;
        if (m_watcher) m_watcher->rebuild();
    };
    runWrite(this, recurringDetail(m_container, m_key).setRecurring(on), done, done);
}

// m_schedule may be empty or belong to an earlier state until m_loaded is set, so the dialog does
// not open before that.
void RecurringValue::openDialog() {
    if (!m_canEdit || !m_loaded) return;
    showRecurringDialog(this, m_container, m_key, m_schedule);
}

void RecurringValue::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QString> scheduleId = m_task->scheduleId;
    m_switch->setValue(scheduleId.has_value());
    // While its own write runs the switch keeps the focus and shows that it is busy.
    m_switch->setEnabled(m_canEdit);
    m_switch->setBusy(m_busy);
    // Starts from not loaded on each pass, so a schedule that was removed or is loading again
    // disables the button instead of leaving the old one open to editing.
    m_loaded = false;
    if (scheduleId) {
        const AsyncValue<RecurringSchedule> schedule = m_watcher->watch(recurringScheduleProvider(*scheduleId));
        // A value can still be present while a newer one loads. Both conditions must hold, or the
        // dialog would start from a schedule about to be replaced.
        if (const RecurringSchedule* loaded = schedule.valueOrNull(); loaded && !schedule.isLoading()) {
            m_schedule = *loaded;
            m_loaded = true;
        }
    }
    m_type->setVisible(scheduleId.has_value());
    // The ellipsis stands in while a schedule id is known but its schedule is not loaded. The
    // label is also read out after the settings name, so the button tells its current type.
    const QString label = m_loaded ? repeatTypeLabel(l10n, m_schedule->type) : QStringLiteral("…");
    m_type->setText(label);
    m_type->setAccessibleName(l10n.deskRecurringSettings() + QStringLiteral(": ") + label);
    m_type->setEnabled(m_canEdit && m_loaded);
    // The label's width differs by type and language, so the layout has to ask for the button's
    // size again.
    m_type->updateGeometry();
}

// ---- the dialog ----

RecurringDialog::RecurringDialog(Container& container, TaskKey key, const RecurringSchedule& schedule, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_working(schedule),
      m_fieldsBox(new QWidget), m_errorLabel(new TlLabel),
      m_save(new TlButton(QString(), TlButtonVariant::primary)), m_cancel(new TlButton(QString(), TlButtonVariant::secondary)) {
    setObjectName(QStringLiteral("recurringDialog"));
    // This layout has to exist before the keyed children that fill it, and those before the first
    // rebuild().
    m_fields = new QVBoxLayout(m_fieldsBox);
    m_fields->setContentsMargins(0, 0, 4, 0);
    m_fields->setSpacing(14);
    m_parts = new TlKeyedChildren(m_fields);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Without sideways scrolling the fields must fit the width they get, which is why
    // fieldsHeight() measures their height for a given width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, m_fieldsBox);
    m_scroll = scroll;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The scroll area takes the spare height. The error label sits below it and not inside, so a
    // failure stays in view wherever the form is scrolled.
    column->addWidget(scroll, 1);
    m_errorLabel->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::redText);
    m_errorLabel->setWrapping(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    m_dialog = new TlDialog(QString(), {.content = content, .actions = {m_cancel, m_save}});
    m_title = m_dialog->titleLabel();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_dialog);
    // Cancelling drops m_working with the dialog and writes nothing. Outside an overlay there is
    // no route, and the click does nothing.
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    connect(m_save, &TlButton::clicked, this, [this] { save(); });

    // A change of language also has to run rebuild(), because captions, option names and weekday
    // names are set by the parts' updaters.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_title->setText(l10n.deskRecurringSettings());
        m_cancel->setText(l10n.cancel());
        m_save->setText(l10n.save());
        rebuild();
    });
    // The callback uses m_watcher itself, so its first run is started by hand after the
    // assignment.
    m_watcher = new StateWatcher(container, this, [this] {
        const AsyncValue<QList<StatusOption>> statuses = m_watcher->watch(taskStatusesProvider(m_key.projectId));
        // While the statuses load, or if they have no value, the list is empty and the form still
        // works; the target box then has no options.
        m_statuses = statuses.valueOrNull() ? *statuses.valueOrNull() : QList<StatusOption>{};
        rebuild();
    });
    m_watcher->rebuild();
}

// Deleted before the members go, as its callback writes m_statuses and rebuilds the form.
RecurringDialog::~RecurringDialog() {
    delete m_watcher;
    m_watcher = nullptr;
}

// Empty until a save fails, and emptied again when the next one starts.
QString RecurringDialog::errorText() const {
    return m_error;
}

QSize RecurringDialog::sizeHint() const {
    // The scroll area asks for little of its own: size it to its fields, up to what the window allows.
    m_scroll->setMinimumHeight(fieldsHeight());
    // Has to be read after the scroll area got its minimum height, or the hint would leave the
    // fields out.
    return m_dialog->sizeHint();
}

// A width of 100 or less counts as not laid out yet and is replaced by 374, the same as a real
// width of 380 gives. Fields 300 high ask for 300; fields 600 high ask for 440 and scroll.
int RecurringDialog::fieldsHeight() const {
    // The fields at the width they get (chips wrap in longer languages), up to what a dialog may take.
    const int width = m_scroll->width() > 100 ? m_scroll->width() - 6 : 374;
    return qMin(m_fields->totalHeightForWidth(width), 440);
}

// Choices from chips and drop-downs end here. An equal schedule stops early, so picking the value
// already held does not run the form's updaters again.
void RecurringDialog::setWorking(const RecurringSchedule& schedule) {
    if (schedule == m_working) return;
    m_working = schedule;
    rebuild();
}

// m_interval is null for a type without an interval. The last branch of the choice below stands
// for months, as only interval types get this far.
void RecurringDialog::showStoredInterval() {
    if (!m_interval) return;
    const RepeatType type = m_working->type;
    const int stored = type == RepeatType::everyXDays    ? m_working->intervalDays
                       : type == RepeatType::everyXWeeks ? m_working->intervalWeeks
                                                         : m_working->intervalMonths;
    // Writing only on a difference leaves the cursor alone; the texts are compared, so "07"
    // becomes "7" for a stored 7. setText does not emit textEdited, so this never feeds back into
    // withInterval.
    if (m_interval->text() != QString::number(stored)) m_interval->setText(QString::number(stored));
}

void RecurringDialog::save() {
    // m_saving follows the write's busy callback below, so another click while it runs does not
    // send the schedule twice.
    if (m_saving) return;
    // The field shows what is saved, never a number over the limit.
    showStoredInterval();
    // The statuses go along because the schedule may target one of them. The result is a separate
    // value: m_working stays as edited, and after a failure the form can be saved again.
    const RecurringSchedule toSend = scheduleToSave(m_working, m_statuses);
    m_error.clear();
    m_errorLabel->hide();
    // The schedule is saved whatever becomes of the dialog meanwhile; the task's detail takes it itself.
    runDialogWrite<void>(this, recurringDetail(m_container, m_key).saveRecurring(toSend),
                         {.busy =
                              [this](bool busy) {
                                  m_saving = busy;
                                  m_save->setLoading(busy);
                              },
                          .failed =
                              [this](const AppException& error) {
                                  // The text is kept in m_error as well as in the label, so
                                  // errorText() can report it.
                                  m_error = errorMessage(tlCatalogue(this), error.toExceptionPtr());
                                  m_errorLabel->setText(m_error);
                                  m_errorLabel->show();
                              },
                          .closeWith = QVariant()});
}

// The form's parts are kept by what they are: a choice hands the kept controls the new schedule, and only a
// part that belongs to another type or mode is made or dropped, so the control just used keeps the focus and
// a number being typed stays.
void RecurringDialog::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // Handlers connected in a part's maker outlive this call. They capture `this` and plain
    // values, never the catalogue reference, and read m_working when the user acts, not as it was
    // when the control was made.
    QList<TlKeyedPart> parts;
    addModeParts(parts, l10n);
    addRepeatParts(parts, l10n);
    m_parts->setParts(parts);
    // Must follow setParts: that may have deleted controls, and the member pointers would still
    // point to them.
    takeParts();
}

// When it repeats: the mode, and the status a task changes to.
void RecurringDialog::addModeParts(QList<TlKeyedPart>& parts, const AppLocalizations& l10n) {
    // This order ties three things together: the chip's index, the label at that place and the
    // mode stored. Chip 0 is createTask and chip 1 is changeStatus.
    const QList<RecurringMode> modes{RecurringMode::createTask, RecurringMode::changeStatus};
    // A part is a key, a maker for a key that is not in the form yet, and an updater that gives
    // the control the present state. The updaters cast by key, so one key must always stand for
    // one kind of widget.
    parts.append({QStringLiteral("mode"),
                  [this, modes] {
                      return new ChipGroup(int(modes.size()), 8, true, [this, modes](int i) {
                          setWorking(m_working.copyWith([&](auto& f) { f.mode = modes[i]; }));
                      });
                  },
                  [this, &l10n, modes](QWidget* w) {
                      static_cast<ChipGroup*>(w)->showChips(l10n.deskRecurringMode(),
                                                            {l10n.deskRecurringCreateTask(), l10n.deskRecurringChangeStatus()},
                                                            [&](int i) { return m_working->mode == modes[i]; });
                  }});
    // Only the mode field changes with the chips, so a status picked earlier is still in m_working
    // when the user switches away and back.
    if (m_working->mode == RecurringMode::changeStatus) {
        QList<TlComboOption> statuses;
        for (const StatusOption& status : std::as_const(m_statuses)) statuses.append({status->id, status->name});
        // A status that is not (or no longer) among them shows the first one.
        QString shown = m_statuses.isEmpty() ? QString() : m_statuses.first()->id;
        for (const StatusOption& status : std::as_const(m_statuses))
            if (m_working->targetStatusId == status->id) shown = status->id;
        parts.append({QStringLiteral("target"),
                      [this, &l10n] {
                          auto* box = dropDown(l10n.deskRecurringTargetStatus(), {}, QString());
                          connect(box, &TlComboField::changed, this, [this](const QString& id) {
                              setWorking(m_working.copyWith([&](auto& f) { f.targetStatusId = id; }));
                          });
                          return box;
                      },
                      [&l10n, statuses, shown](QWidget* w) {
                          auto* box = static_cast<TlComboField*>(w);
                          box->setLabel(l10n.deskRecurringTargetStatus());
                          // The options come before the current value, so the value is looked for
                          // among the new ones.
                          box->setOptions(statuses);
                          box->setCurrent(shown);
                      }});
    }
}

// How it repeats: the kind, then its days, its day of the month or its interval.
void RecurringDialog::addRepeatParts(QList<TlKeyedPart>& parts, const AppLocalizations& l10n) {
    // A type's place in this list is its option value. The handler turns the value back into a
    // type with it, so labels, handler and current value must use the same order.
    const QList<RepeatType> types = allRepeatTypes();
    QStringList typeLabels;
    for (RepeatType type : types) typeLabels.append(repeatTypeLabel(l10n, type));
    parts.append({QStringLiteral("repeats"),
                  [this, &l10n, types] {
                      auto* box = dropDown(l10n.deskRepeats(), {}, QString());
                      connect(box, &TlComboField::changed, this, [this, types](const QString& value) {
                          const int index = value.toInt();
                          // Keeps a value outside the list from indexing it; with five types, only
                          // 0 to 4 would pass.
                          if (index < 0 || index >= types.size()) return;
                          // Only the type changes. Days, date and intervals of the other types
                          // stay in the schedule, so going back to a type shows its former
                          // choices.
                          setWorking(m_working.copyWith([&](auto& f) { f.type = types[index]; }));
                      });
                      return box;
                  },
                  [this, &l10n, types, typeLabels](QWidget* w) {
                      auto* box = static_cast<TlComboField*>(w);
                      box->setLabel(l10n.deskRepeats());
                      box->setOptions(numbered(typeLabels));
                      box->setCurrent(QString::number(types.indexOf(m_working->type)));
                  }});

    const RepeatType type = m_working->type;
    if (type == RepeatType::weekly) {
        QStringList days;
        // Sunday comes first, so the chip's index is the number stored in daysOfWeek and needs no
        // conversion.
        for (int day = 0; day < 7; ++day) days.append(shortWeekday(l10n, day));
        parts.append({QStringLiteral("weekdays"),
                      [this] {
                          return new ChipGroup(7, 6, true, [this](int day) {
                              // The click toggles: the day is passed with the opposite of its
                              // present state. With days 1 and 3 stored, a click on 3 asks for 3
                              // to be off, and a click on 5 for 5 to be on.
                              setWorking(withWeekday(m_working, day, !m_working->daysOfWeek.contains(day)));
                          });
                      },
                      [this, &l10n, days](QWidget* w) {
                          static_cast<ChipGroup*>(w)->showChips(l10n.deskRepeatDays(), days,
                                                                [&](int day) { return m_working->daysOfWeek.contains(day); });
                      }});
    } else if (type == RepeatType::monthly) {
        addMonthlyParts(parts, l10n);
    } else if (maxInterval(type) > 0) {
        // A maximum above 0 marks the types that have an interval. A type that fits none of the
        // branches adds no further part.
        const QString caption = type == RepeatType::everyXDays    ? l10n.deskRepeatIntervalDays()
                                : type == RepeatType::everyXWeeks ? l10n.deskRepeatIntervalWeeks()
                                                                  : l10n.deskRepeatIntervalMonths();
        // One field per kind of interval: a number being typed stays while nothing else changes its kind.
        parts.append({QStringLiteral("interval:%1").arg(int(type)),
                      [this, type] {
                          auto* box = new IntervalBox;
                          const int stored = type == RepeatType::everyXDays    ? m_working->intervalDays
                                             : type == RepeatType::everyXWeeks ? m_working->intervalWeeks
                                                                               : m_working->intervalMonths;
                          // The number is set when the field is made and not by the updater, which
                          // would overwrite a half-typed number on any rebuild.
                          box->field->setText(QString::number(stored));
                          // textEdited comes from the user's typing, not from setText. The
                          // schedule is assigned without setWorking, so no rebuild runs per
                          // keystroke; the field may differ from the stored number until it is
                          // left or saved.
                          connect(box->field, &QLineEdit::textEdited, this, [this, type](const QString& text) {
                              m_working = withInterval(m_working, type, text);
                          });
                          // Leaving the field shows the number that will be saved.
                          connect(box->field, &QLineEdit::editingFinished, this, [this] { showStoredInterval(); });
                          return box;
                      },
                      [caption](QWidget* w) {
                          auto* box = static_cast<IntervalBox*>(w);
                          box->caption->setText(caption);
                          box->field->setAccessibleName(caption);
                      }});
    }
}

// A monthly repeat: on a date, or on a weekday of a week of the month.
void RecurringDialog::addMonthlyParts(QList<TlKeyedPart>& parts, const AppLocalizations& l10n) {
    const QLocale locale(l10n.localeName());
    const bool onWeekday = m_working.onWeekday();
    parts.append({QStringLiteral("monthly"),
                  [this] {
                      // Chip 1 is the weekday form, so the index converts directly to the flag.
                      // The group has no caption, and the empty one passed below is ignored.
                      return new ChipGroup(2, 8, false, [this](int i) { setWorking(withMonthlyOnWeekday(m_working, i == 1)); });
                  },
                  [&l10n, onWeekday](QWidget* w) {
                      static_cast<ChipGroup*>(w)->showChips(QString(), {l10n.deskRepeatOnDate(), l10n.deskRepeatOnWeekday()},
                                                            [&](int i) { return (i == 1) == onWeekday; });
                  }});
    if (!onWeekday) {
        QStringList dates;
        // Every month has these 28 days, so a repeat on one of them has a date in February too.
        for (int d = 1; d <= 28; ++d) dates.append(QString::number(d));
        // A stored date past the 28th has no entry: it shows the 28th until another is picked.
        const int date = std::clamp(m_working->dateOfMonth.value_or(1), 1, 28);
        parts.append({QStringLiteral("date"),
                      [this, &l10n] {
                          auto* box = dropDown(l10n.deskRepeatDateOfMonth(), {}, QString());
                          connect(box, &TlComboField::changed, this, [this](const QString& value) {
                              setWorking(m_working.copyWith([&](auto& f) { f.dateOfMonth = value.toInt(); }));
                          });
                          return box;
                      },
                      [&l10n, dates, date](QWidget* w) {
                          auto* box = static_cast<TlComboField*>(w);
                          box->setLabel(l10n.deskRepeatDateOfMonth());
                          box->setOptions(numbered(dates, 1));
                          box->setCurrent(QString::number(date));
                      }});
    } else {
        // The place plus 1 is the stored week, so 1 is the first week and 5 stands for the last
        // one, not for a fifth.
        const QStringList weeks{l10n.deskRepeatWeekFirst(), l10n.deskRepeatWeekSecond(), l10n.deskRepeatWeekThird(),
                                l10n.deskRepeatWeekFourth(), l10n.deskRepeatWeekLast()};
        QStringList weekdays;
        for (int d = 0; d < 7; ++d) weekdays.append(locale.dayName(d == 0 ? 7 : d));
        // Missing values show the first week and Sunday. The clamps keep the shown values among
        // the options: a week of 9 shows as 5, a day of 8 as 6.
        const int week = std::clamp(m_working->weekOfMonth.value_or(1), 1, 5);
        const int weekday = std::clamp(m_working->dayOfWeek.value_or(0), 0, 6);
        // Both boxes share one key, so they appear and disappear together. Their object names tell
        // them apart for the updater and for takeParts; the part's key "weekday" and the box of
        // the same name are separate lookups.
        parts.append({QStringLiteral("weekday"),
                      [this] {
                          auto* pair = new QWidget;
                          auto* row = new QHBoxLayout(pair);
                          row->setContentsMargins(0, 0, 0, 0);
                          row->setSpacing(12);
                          auto* weekBox = dropDown(QString(), {}, QString());
                          weekBox->setObjectName(QStringLiteral("week"));
                          connect(weekBox, &TlComboField::changed, this, [this](const QString& value) {
                              setWorking(m_working.copyWith([&](auto& f) { f.weekOfMonth = value.toInt(); }));
                          });
                          auto* dayBox = dropDown(QString(), {}, QString());
                          dayBox->setObjectName(QStringLiteral("weekday"));
                          connect(dayBox, &TlComboField::changed, this, [this](const QString& value) {
                              setWorking(m_working.copyWith([&](auto& f) { f.dayOfWeek = value.toInt(); }));
                          });
                          row->addWidget(weekBox, 1, Qt::AlignTop);
                          row->addWidget(dayBox, 1, Qt::AlignTop);
                          return pair;
                      },
                      [&l10n, weeks, weekdays, week, weekday](QWidget* w) {
                          auto* weekBox = w->findChild<TlComboField*>(QStringLiteral("week"));
                          weekBox->setLabel(l10n.deskRepeatWeekOfMonth());
                          weekBox->setOptions(numbered(weeks, 1));
                          weekBox->setCurrent(QString::number(week));
                          auto* dayBox = w->findChild<TlComboField*>(QStringLiteral("weekday"));
                          dayBox->setLabel(l10n.deskRepeatDayOfWeek());
                          dayBox->setOptions(numbered(weekdays));
                          dayBox->setCurrent(QString::number(weekday));
                      }});
    }
}

// The parts' fields, found again after the parts were set.
void RecurringDialog::takeParts() {
    // Runs after each setParts and sets every control pointer anew. A part that is not in the form
    // gives null or an empty list, which is how the accessors report that the current choice has
    // no such control.
    const RepeatType type = m_working->type;

    const auto chipsOf = [this](const QString& key) {
        auto* group = static_cast<ChipGroup*>(m_parts->child(key));
        return group ? group->chips() : QList<TlChip*>{};
    };
    m_modeChips = chipsOf(QStringLiteral("mode"));
    m_dayChips = chipsOf(QStringLiteral("weekdays"));
    m_monthlyChips = chipsOf(QStringLiteral("monthly"));
    m_target = static_cast<TlComboField*>(m_parts->child(QStringLiteral("target")));
    m_repeats = static_cast<TlComboField*>(m_parts->child(QStringLiteral("repeats")));
    m_date = static_cast<TlComboField*>(m_parts->child(QStringLiteral("date")));
    QWidget* pair = m_parts->child(QStringLiteral("weekday"));
    m_week = pair ? pair->findChild<TlComboField*>(QStringLiteral("week")) : nullptr;
    m_weekday = pair ? pair->findChild<TlComboField*>(QStringLiteral("weekday")) : nullptr;
    // The key is built from the current type as in addRepeatParts; if the two differed, the field
    // would not be found and showStoredInterval would do nothing.
    auto* interval = static_cast<IntervalBox*>(m_parts->child(QStringLiteral("interval:%1").arg(int(type))));
    m_interval = interval ? interval->field : nullptr;
    // The form may have grown or shrunk with its parts. The minimum height is measured again
    // first, then the layouts around the dialog are told to ask for its size.
    m_scroll->setMinimumHeight(fieldsHeight());
    updateGeometry();
}

// The dialog edits its own working schedule, so the caller's row changes only through a save. It
// is made without a parent and handed to the overlay.
TlOverlayRoute* showRecurringDialog(QWidget* context, Container& container, const TaskKey& key,
                                    const RecurringSchedule& schedule) {
    return tlOpenDeskDialog(context, new RecurringDialog(container, key, schedule));
}

}  // namespace tallowen
