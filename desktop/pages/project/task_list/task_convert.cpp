/*
 * Changes a task's place in the hierarchy: under a parent, under another parent, or out to the top
 * level. The first two open a dialog that searches the project for a parent and closes with the
 * chosen task or with nothing; the third needs no choice. All of them end in runConversion, which
 * awaits the change, calls the caller's refresh on success and shows the notices. The dialog is
 * awaited, so the asking view may be gone when it answers, and that is checked before anything is
 * written.
 */
#include "desktop/pages/project/task_list/task_convert.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr qint64 kSearchPauseMs = 250;

// One found task: its key (small, muted) in front when it has one, its name on one line.
class ParentRow : public QWidget {
public:
    ParentRow(const TaskRef& ref, std::function<void()> pick) : m_pick(std::move(pick)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() fill
        // in paintEvent depends on.
        setAttribute(Qt::WA_Hover);
        // Read out as one text: key AB-7 and name Budget give "AB-7 Budget", and a task without a
        // key gives just its name.
        setAccessibleName(ref->taskKey ? *ref->taskKey + u' ' + ref->name : ref->name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        if (ref->taskKey) {
            auto* key = new TlLabel(*ref->taskKey);
            key->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
            row->addWidget(key);
        }
        auto* name = new TlLabel(ref->name);
        name->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text);
        row->addWidget(name, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by one pixel on each side, so a row of 400 by 36 draws a shape of 398 by 34 and
        // the antialiased edge is not cut off.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8);
        if (underMouse()) p.fillPath(shape, TlContext::tl(this).surface2);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Picks on release and only inside the row, so a press can be called off by dragging away
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_pick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            return m_pick();
        // Other keys go to the base class, which leaves them unaccepted so that the dialog around
        // the row can handle them, Escape for example.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_pick;
};

// Gives nullopt when the dialog closes without a choice; callers treat that as a cancelled action.
QCoro::Task<std::optional<TaskRef>> pickParent(QWidget* context, Container& container, const QString& projectId,
                                              const TaskItem& task, const QString& title, const QString& description) {
    auto* picker = new TaskParentPicker(container.read(tasksApiProvider), *container.read(clockProvider), projectId,
                                        task->id, title, description);
    co_return co_await showDeskDialog<TaskRef>(context, picker);
}

// Runs one change and reports it; the messenger is taken first, so the notices show even when the view
// that asked has closed meanwhile.
QCoro::Task<> runConversion(QWidget* context, QCoro::Task<> action, std::function<void()> onDone,
                            std::optional<QString> done, std::optional<QString> failed) {
    const TlMessenger messenger = TlMessenger::of(context);
    try {
        co_await std::move(action);
    } catch (const CancelledException&) {
        // A cancelled change is no failure to report, so it passes on without a notice and must be
        // caught before the general handler.
        throw;
    } catch (...) {
        // With a text of its own the action shows that; otherwise the notice is made from the
        // exception.
        if (failed) messenger.show(*failed, {.kind = TlNoticeKind::error});
        else messenger.error(std::current_exception());
        co_return;
    }
    // Reached only after success, so a failed change neither refreshes the lists nor shows the
    // success text.
    if (onDone) onDone();
    if (done) messenger.success(*done);
}

}  // namespace

TaskParentPicker::TaskParentPicker(std::shared_ptr<TasksApi> api, Clock& clock, QString projectId, QString taskId,
                                   const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent),
      m_api(std::move(api)),
      m_projectId(std::move(projectId)),
      m_taskId(std::move(taskId)),
      m_debounce(clock, kSearchPauseMs) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    // The fixed height keeps the dialog from changing size when the spinner gives way to the
    // results or the number of rows changes.
    content->setFixedHeight(360);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* text = new TlLabel(description);
    text->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    text->setWrapping(true);
    column->addWidget(text);
    column->addSpacing(10);
    m_field = new TlSearchField(l10n.search());
    m_field->setAutofocus(true);
    column->addWidget(m_field);
    column->addSpacing(8);
    auto* area = new QWidget;
    // Page 0 is the spinner and page 1 the results. showResults switches by index, so the order in
    // which the pages are added matters.
    m_stack = new QStackedLayout(area);
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(new TlSpinner(24), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerBox);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays the last item and pushes the rows to the top; showResults inserts in front
    // of it.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(area, 1);

    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    cancel->setCompact(true);
    // An invalid QVariant closes the dialog without a result, unlike a row, which closes it with
    // its TaskRef.
    connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
    auto* frame = new TaskDialogFrame(title, content, {cancel}, 440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(m_field, &TlSearchField::changed, this, [this](const QString&) {
        // The text is read when the pause has passed, not at the keystroke, so the search uses
        // what the field holds by then.
        m_debounce.call([this] { search(m_field->text().trimmed()); });
    });
    // Searches once on opening, without the pause, so that tasks can be picked before anything is
    // typed.
    search(QString());
}

void TaskParentPicker::search(const QString& text) {
    // Numbers the searches so that only the latest may show its answer. If search 2 for "bu"
    // answers after search 3 for "budget", 2 no longer equals m_counter and the late answer is
    // dropped.
    const int id = ++m_counter;
    runFor(
        this, m_api->search(m_projectId, text, m_taskId),
        [this, id](const QList<TaskRef>& found) {
            if (id == m_counter) showResults(found);
        },
        [this, id](const AppException&) {
            // A failed search ends in an empty list, which also takes the spinner away if it was
            // the first.
            if (id == m_counter) showResults({});
        });
}

void TaskParentPicker::showResults(const QList<TaskRef>& results) {
    m_results = results;
    // Deleted later, so the old rows are still in the layout while the new ones go in. With three
    // old rows and the stretch, count() is 4 and the first new row lands at index 3, behind the
    // old ones, and moves up once they are gone.
    for (QWidget* row : std::as_const(m_rows)) row->deleteLater();
    m_rows.clear();
    for (const TaskRef& ref : results) {
        auto* row = new ParentRow(ref, [this, ref] { TlOverlayRoute::of(this)->close(QVariant::fromValue(ref)); });
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rows.append(row);
    }
    // Nothing switches back to the spinner, so during a later search the previous results stay
    // visible.
    m_stack->setCurrentIndex(1);
}

// The arguments are taken by value because the coroutine goes on after the caller has returned,
// while the dialog is open.
QCoro::Task<> convertToSubtask(QWidget* context, Container& container, QString projectId, TaskItem task,
                               std::function<void()> onDone) {
    const QPointer<QWidget> view(context);
    const auto l10n = tlCatalogueHandle(context);
    const std::optional<TaskRef> parent = co_await pickParent(context, container, projectId, task,
                                                              l10n->cvtConvertToSubTask(), l10n->cvtConvertToSubTaskDescription());
    // Stops when no parent was picked or when the view was destroyed during the dialog, since
    // runConversion needs a living widget to find its messenger.
    if (!parent || !view) co_return;
    const auto api = container.read(tasksApiProvider);
    co_await runConversion(view, api->convertToSubtask(projectId, task->id, (*parent)->id, task->statusId),
                           std::move(onDone), l10n->cvtConvertToSubTaskSuccess(), l10n->cvtConvertToSubTaskFailed());
}

QCoro::Task<> moveSubtask(QWidget* context, Container& container, QString projectId, TaskItem task,
                          std::function<void()> onDone) {
    const QPointer<QWidget> view(context);
    const auto l10n = tlCatalogueHandle(context);
    const std::optional<TaskRef> parent = co_await pickParent(context, container, projectId, task,
                                                              l10n->cvtMoveSubtask(), l10n->cvtMoveSubtaskDescription());
    // Picking the parent the task already has changes nothing, so it ends without a write or a
    // notice.
    if (!parent || !view || (*parent)->id == task->parentTaskId) co_return;
    const auto api = container.read(tasksApiProvider);
    co_await runConversion(view, api->moveSubtask(projectId, task->id, (*parent)->id), std::move(onDone),
                           l10n->cvtMoveSubtaskSuccess(), l10n->cvtMoveSubtaskFailed());
}

// Passes no texts: success is silent apart from onDone, and a failure shows the notice made from
// the exception.
QCoro::Task<> convertToTask(QWidget* context, Container& container, QString projectId, TaskItem task,
                            std::function<void()> onDone) {
    const auto api = container.read(tasksApiProvider);
    co_await runConversion(context, api->convertToTask(projectId, task->id), std::move(onDone), std::nullopt,
                           std::nullopt);
}

}  // namespace tallowen

#include "moc_task_convert.cpp"
