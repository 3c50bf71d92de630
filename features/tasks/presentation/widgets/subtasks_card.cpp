/*
 * Shows a task's sub-tasks as a card: a header with the progress, one row per sub-task and, for
 * someone who may edit, a field that adds another. The constructor builds the fixed widgets once,
 * then runs the watcher, whose rebuild() reads the sub-tasks and the project's statuses and
 * updates those widgets and the rows. Ticks and adds go to the notifier of the same sub-task
 * provider and run through runWrite. Since the rows are kept by id and reused, their handlers read
 * the row's current value when clicked.
 */
#include "features/tasks/presentation/widgets/subtasks_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/widgets/tl_glyph.h"
#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/application/task_sections.h"
#include "core/widgets/tl_run_write.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {


// One sub-task: the tick, the name and a chevron; a click beside the tick opens it.
class SubtaskRow : public TlButtonBase {
public:
    explicit SubtaskRow(QWidget* parent = nullptr) : TlButtonBase(1, parent) {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 8, 0);
        row->setSpacing(6);
        check = new TlCheck(false, this);
        check->setFixedSize(36, 36);
        row->addWidget(check);
        m_name = new TlLabel(QString(), this);
        // Ignored keeps the name's own width out of the layout, so a long name cannot force the
        // card wider; the stretch gives it the room left over.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_name, 1);
        row->addWidget(new TlGlyph(TlIcons::chevronRight, 18, &TlColors::text3, 4, this));
        setMinimumHeight(44);
    }
    // What the row shows now; a kept row keeps the focus and a press in progress.
    void setSubtask(const Subtask& value, bool done) {
        // Stored first because the click handlers, connected once per row, take the id and the
        // value to toggle from here.
        subtask = value;
        setText(value->name);
        check->setChecked(done);
        check->setIdleColor(colorFromHex(value->statusColor.value_or(QString())));
        m_name->setText(value->name);
        m_name->setStyleRole(&TlTextTheme::leadEmphasis, done ? &TlColors::text3 : &TlColors::text);
        // Taken after the role is set, so the strike-out is added to the font the label then has.
        // It is set for both states, so a reopened sub-task loses its line.
        QFont font = m_name->font();
        font.setStrikeOut(done);
        m_name->setFont(font);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }

    TlCheck* check;
    std::optional<Subtask> subtask;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 10);
        if (underMouse()) p.fillPath(shape, TlTheme::of(this).colors().surface2);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
    // paintEvent picks the hover fill from underMouse(), so entering and leaving each ask for a
    // repaint.
    void enterEvent(QEnterEvent* event) override {
        TlButtonBase::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        TlButtonBase::leaveEvent(event);
        update();
    }

private:
    TlLabel* m_name;
};

}  // namespace

// A sub-task without a status counts in the total but not as done: of four, with two done and one
// without a status, the result is 2 of 4. An empty list gives 0 of 0, so callers must check the
// total before dividing.
SubtaskProgress subtaskProgress(const QList<Subtask>& subtasks, const QList<StatusOption>& statuses) {
    SubtaskProgress progress{0, int(subtasks.size())};
    for (const Subtask& subtask : subtasks)
        if (subtask->statusId && isDoneStatus(statuses, *subtask->statusId)) ++progress.done;
    return progress;
}

// The edit right is applied while building: without it there is no add field or spinner, and the
// ticks get no handler.
SubtasksCard::SubtasksCard(Container& container, TaskKey task, bool canEdit, std::function<void(const QString&)> onOpen,
                           QWidget* parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)), m_canEdit(canEdit), m_onOpen(std::move(onOpen)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* title = new TlLabel(l10n.subtasks());
    title->setStyleRole(&TlTextTheme::section, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    header->addWidget(title);
    header->addStretch(1);
    m_progressText = new TlLabel;
    m_progressText->setFixedStyle(tlTextRoles().captionEmphasis.withTabular(), &TlColors::text3);
    header->addWidget(m_progressText);
    m_bar = new TlProgressBar(0, 6);
    m_bar->setColorRole(&TlColors::progressDone);
    m_bar->setFixedWidth(64);
    header->addWidget(m_bar, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_retry = new TlButton({}, TlButtonVariant::ghost);
    m_retry->setCompact(true);
    m_retry->setLeadingIcon(TlIcon(0xe5d5));  // refresh
    m_retry->hide();
    // The key must be the one rebuild() watches, or the retry would reload a list this card does
    // not show.
    connect(m_retry, &TlButton::clicked, this,
            [this] { m_container.invalidate(*subtasksProvider(TaskDetailKey{m_task.projectId, m_task.taskId})); });
    column->addWidget(m_retry, 0, Qt::AlignLeft);

    // Only holds a one pixel high place in the column; the card's paintEvent draws the line there.
    m_divider = new QWidget;
    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(false);
    column->addWidget(m_divider);
    m_rowsBox = new QVBoxLayout;
    m_rowsBox->setSpacing(0);
    column->addLayout(m_rowsBox);
    // One row per sub-task, kept by its id.
    m_rows = new TlKeyedList<Subtask, QWidget>(
        m_rowsBox, [](const Subtask& s) { return s->id; },
        [this](const Subtask&) {
            // Each row made here must be a SubtaskRow: the update function below and checks() cast
            // the list's plain widgets back without a test.
            auto* row = new SubtaskRow;
            row->check->setInteractive(m_canEdit);
            connect(row, &TlButtonBase::clicked, this, [this, row] {
                if (m_onOpen && row->subtask) m_onOpen((*row->subtask)->id);
            });
            if (m_canEdit) {
                connect(row->check, &TlButtonBase::clicked, this, [this, row] {
                    if (!row->subtask) return;
                    auto& controller =
                        m_container.notifier(subtasksProvider(TaskDetailKey{m_task.projectId, m_task.taskId}));
                    runWrite(this, controller.toggleDone(*row->subtask));
                });
            }
            return row;
        },
        [this](QWidget* w, const Subtask& subtask) {
            auto* row = static_cast<SubtaskRow*>(w);
            row->setSubtask(subtask, subtask->statusId && isDoneStatus(m_statuses, *subtask->statusId));
            row->check->setSemanticLabel(tlCatalogue(this).markComplete(subtask->name));
        });

    if (m_canEdit) {
        auto* addRow = new QHBoxLayout;
        addRow->setContentsMargins(10, 0, 8, 0);
        addRow->setSpacing(8);
        addRow->addWidget(new TlGlyph(TlIcons::add, 18, &TlColors::text3, 4));
        m_field = new QLineEdit;
        m_field->setFrame(false);
        m_field->setPlaceholderText(l10n.addSubtask());
        m_field->setAccessibleName(l10n.addSubtask());
        m_field->setMinimumHeight(36);
        m_field->setFont(tlTextRoles().lead.font());
        addRow->addWidget(m_field, 1);
        m_spinner = new TlSpinner(16);
        m_spinner->hide();
        addRow->addWidget(m_spinner);
        column->addLayout(addRow);
        connect(m_field, &QLineEdit::returnPressed, this, [this] { add(); });
    }

    // Comes last because rebuild() uses the header, the retry button, the divider and the row
    // list. The first run is a separate call since rebuild() reads m_watcher, which must be
    // assigned by then.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QList<TlCheck*> SubtasksCard::checks() const {
    QList<TlCheck*> out;
    for (QWidget* row : m_rows->widgets()) out.append(static_cast<SubtaskRow*>(row)->check);
    return out;
}

// Surrounding blanks are dropped and a blank name adds nothing. m_adding turns away a second
// Return while an add runs, so one name is not sent twice.
void SubtasksCard::add() {
    if (!m_field) return;
    const QString name = m_field->text().trimmed();
    if (name.isEmpty() || m_adding) return;
    m_adding = true;
    // The field keeps the focus while its add runs; the spinner beside it says so.
    m_field->setReadOnly(true);
    m_spinner->show();
    auto& controller = m_container.notifier(subtasksProvider(TaskDetailKey{m_task.projectId, m_task.taskId}));
    QCoro::Task<> adding = controller.add(name);
    runWrite(this, finishAdd(std::move(adding), QPointer<SubtasksCard>(this)));
}

// The arguments are taken by value so that they live in the coroutine after add() returns. The
// card may be deleted during the wait; the QPointer is then null and the widgets are left alone.
QCoro::Task<> SubtasksCard::finishAdd(QCoro::Task<> adding, QPointer<SubtasksCard> card) {
    bool added = false;
    try {
        co_await std::move(adding);
        added = true;
    } catch (...) {
        // Unlocks the field before the error goes on to the caller's runWrite.
        if (card) card->endAdding(false);
        throw;
    }
    if (card) card->endAdding(added);
}

// Must follow each add, failed or not: while m_adding stays true, add() refuses every name. The
// field needs no null check, as add() returns early without one.
void SubtasksCard::endAdding(bool added) {
    m_adding = false;
    m_field->setReadOnly(false);
    m_spinner->hide();
    if (added) m_field->clear();  // a failed add keeps the name for another try
}

void SubtasksCard::rebuild() {
    const TaskDetailKey key{m_task.projectId, m_task.taskId};
    const AsyncValue<QList<Subtask>> list = m_watcher->watch(subtasksProvider(key));
    const AsyncValue<QList<StatusOption>> statusValue = m_watcher->watch(taskStatusesProvider(m_task.projectId));
    const QList<Subtask> subtasks = list.hasValue() ? list.value() : QList<Subtask>();
    const QList<StatusOption> statuses = statusValue.hasValue() ? statusValue.value() : QList<StatusOption>();
    const bool loading = !list.hasValue() && !list.hasError();
    // Hidden only for a reader with no rows to show once loading is over; an editor keeps the
    // empty card for its add field.
    setVisible(!(subtasks.isEmpty() && !m_canEdit && !loading));

    const AppLocalizations& l10n = tlCatalogue(this);
    const SubtaskProgress progress = subtaskProgress(subtasks, statuses);
    m_progressText->setVisible(progress.total > 0);
    m_bar->setVisible(progress.total > 0);
    // Guards the division: 3 done of 4 sets the bar to 0.75, while an empty list leaves it hidden
    // and untouched.
    if (progress.total > 0) {
        m_progressText->setText(l10n.subtasksProgress(progress.done, progress.total));
        m_bar->setValue(double(progress.done) / progress.total);
    }
    // An error that comes with a value does not count as failed: the rows stay and no retry is
    // offered.
    const bool failed = list.hasError() && !list.hasValue();
    m_retry->setVisible(failed);
    if (failed) m_retry->setText(errorMessage(l10n, list.error()));
    m_divider->setVisible(!subtasks.isEmpty());

    // Set before the rows, whose update function reads m_statuses to decide which are done.
    m_statuses = statuses;
    m_rows->setValues(subtasks);
}

void SubtasksCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A one pixel pen is centred on its path, so the half pixel inset puts the border on whole
    // pixels inside the card: at width 300 the path runs from 0.5 to 299.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillPath(tlRoundedPath(box, 14), c.surface);
    p.setPen(QPen(c.border, 1));
    p.drawPath(tlRoundedPath(box, 14));
    if (m_divider->isVisible()) {
        // The divider is a direct child of the card, so its geometry is already in the coordinates
        // painted here.
        const QRect line = m_divider->geometry();
        p.fillRect(QRectF(line.left(), line.top(), line.width(), 1), c.border);
    }
}

}  // namespace tallowen
