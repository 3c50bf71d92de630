/*
 * Builds two desktop dialogs: a small edit form and a list of a project's statuses. The form
 * gathers its values and checks them in submit(); the open function packs the result into a map
 * that the route closes with, and the awaiting function turns that map back into a struct. A route
 * closed without a map means the user cancelled. The status list keeps no copy of the statuses:
 * its watcher reads them from the container and refreshes the rows, which call back into the list
 * with their index or id. Changes there are written at once, and invalidating the provider
 * afterwards makes the list read the order and names again.
 */
#include "desktop/pages/project/roadmap/roadmap_dialogs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/colour_codes.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_swatch.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/time_chart/timeline_rules.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/task_query.h"
#include "features/tasks/data/tasks_api.h"
#include "features/tasks/presentation/widgets/board_column_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kRoadmapDateRange{0xe916};

// One colour to choose: a 24 px circle, ringed in the text colour when chosen.
class RoadmapSwatch : public QWidget {
public:
    RoadmapSwatch(QString color, std::function<void()> pick) : m_color(std::move(color)), m_pick(std::move(pick)) {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Reads the member, because the parameter was moved from in the initialiser list.
        setAccessibleName(m_color);
    }
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle leaves 2 px free on each side of the 28 px widget, which is where the focus
        // mark goes, so focus and choice can show together.
        const QRectF circle(2, 2, 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(m_color));
        p.drawEllipse(circle);
        if (m_chosen) {
            p.setPen(QPen(TlContext::tl(this).text, 2));
            p.setBrush(Qt::NoBrush);
            // A 2 px pen straddles its path, so the ring is drawn 1 px further in: around a radius
            // of 11 it covers 10 to 12 and ends flush with the filled circle.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        if (hasFocus()) {
            QPainterPath shape;
            shape.addEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            tlPaintFocusMark(p, this, shape);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The choice is made on release and inside the widget, so a press can be taken back by
        // sliding off the swatch before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_pick();
    }
    // Space picks as a click does. Other keys go to the base class, which leaves them for the
    // parent widgets.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Space) {
            m_pick();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        // The focus mark is part of paintEvent, so gaining or losing focus needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }

private:
    QString m_color;
    std::function<void()> m_pick;
    bool m_chosen = false;
};

}  // namespace

// Without a given colour the first palette colour is preselected. With the colour row shown,
// submit() then returns that colour even if no swatch was ever clicked. The date range starts
// empty whatever is being edited; a caller that wants dates filled in calls setRange().
RoadmapEditForm::RoadmapEditForm(const QString& name, const std::optional<QString>& color, bool withColor, bool withDates,
                                 QWidget* parent)
    : QWidget(parent), m_color(color.value_or(planningColourCodes().first())), m_withColor(withColor) {
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_name = new TlTextField(QString());
    m_name->setText(name);
    m_name->setAutofocus(true);
    // The validator ignores the typed text and looks at m_missing, which submit() sets. An empty
    // field therefore shows no error before the first attempt to save.
    m_name->setValidator([this](const QString&) -> std::optional<QString> {
        if (m_missing) return tlCatalogue(this).rmeNameRequired();
        return std::nullopt;
    });
    connect(m_name, &TlTextField::submitted, this, [this] { emit submitted(); });
    column->addWidget(m_name);
    if (withColor) {
        column->addSpacing(16);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // Swatches are appended in palette order, and chooseColor() depends on that: it finds the
        // colour of swatch i at position i of the palette.
        for (const QString& swatch : planningColourCodes()) {
            const QString& code = swatch;
            // The lambda copies the code, so it does not depend on the loop's reference once the
            // loop has moved on.
            auto* s = new RoadmapSwatch(code, [this, code] { chooseColor(code); });
            s->setChosen(code == m_color);
            m_swatches.append(s);
            row->addWidget(s);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    if (withDates) {
        column->addSpacing(12);
        m_dates = new TlButton(QString(), TlButtonVariant::ghost);
        m_dates->setCompact(true);
        m_dates->setLeadingIcon(kRoadmapDateRange);
        connect(m_dates, &TlButton::clicked, this, [this] {
            // The picker opens on the range chosen before, or with neither end set when there is
            // none yet.
            auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1),
                                                 m_range ? std::optional(m_range->first) : std::nullopt,
                                                 m_range ? std::optional(m_range->second) : std::nullopt);
            TlOverlayRoute* route = tlOpenDeskDialog(this, new TlDialog(tlCatalogue(this).rmeDates(), {.content = picker}));
            // The picker's route is the context of both connections, so they end with it.
            // Accepting stores the range in the form and closes just the picker's dialog; the edit
            // form stays open beneath it.
            connect(picker, &TlDateRangePicker::accepted, route, [this, route](const QDate& s, const QDate& e) {
                setRange(s, e);
                route->close();
            });
            connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
            picker->setFocus(Qt::OtherFocusReason);
        });
        column->addWidget(m_dates, 0, Qt::AlignLeft);
    }
    // Label and range text are set here and not in the constructor's body, so that both follow a
    // change of language.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_name->setLabel(l10n.columnNameLabel());
        updateRangeLabel();
    });
}

// Without the colour row the swatch list is empty and just m_color changes. A colour outside the
// palette is kept as well, but then no swatch is ringed.
void RoadmapEditForm::chooseColor(const QString& color) {
    m_color = color;
    for (int i = 0; i < m_swatches.size(); ++i)
        static_cast<RoadmapSwatch*>(m_swatches[i])->setChosen(planningColourCodes().at(i) == color);
}

void RoadmapEditForm::setRange(const QDate& start, const QDate& end) {
    m_range = std::pair(start, end);
    updateRangeLabel();
}

// Runs after a new range and after a change of language, since both alter the text. A form built
// without dates has no button, and setRange() still stores the range there.
void RoadmapEditForm::updateRangeLabel() {
    if (!m_dates) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_range) {
        m_dates->setText(l10n.rmeDates());
        return;
    }
    // The dates follow the locale of the catalogue in use, so they match the language of the rest
    // of the form.
    const QLocale locale(l10n.localeName());
    m_dates->setText(formatDateSkeleton(m_range->first, "yMMMd", locale) + QStringLiteral(" – ") +
                     formatDateSkeleton(m_range->second, "yMMMd", locale));
}

// The name is trimmed before the check and in the result: " Beta " is returned as "Beta", and a
// name of three spaces counts as blank.
std::optional<RoadmapEditResult> RoadmapEditForm::submit() {
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        // Once shown, the error stays until the dialog closes.
        m_missing = true;
        // The flag has to be set before this call, because the validator reads nothing else.
        m_name->validate();
        return std::nullopt;
    }
    // The fields go by position in the order colour, end, name, start. End comes before start, and
    // swapping two of the optional strings would still compile.
    RoadmapEditResult result{std::nullopt, std::nullopt, name, std::nullopt};
    if (m_withColor) result.color = m_color;
    // Start and end are filled together, so a result carries both or neither.
    if (m_range) {
        result.start = timelineDayText(m_range->first);
        result.end = timelineDayText(m_range->second);
    }
    return result;
}

// Opens the dialog and returns its route without waiting. The route closes with a map on save and
// with no value on cancel.
TlOverlayRoute* openRoadmapEditDialog(QWidget* context, const QString& title, const QString& name,
                                      const std::optional<QString>& color, bool withColor, bool withDates) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* form = new RoadmapEditForm(name, color, withColor, withDates);
    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    auto* save = new TlButton(l10n.save(), TlButtonVariant::primary);
    auto* dialog = new TlDialog(title, {.content = form, .actions = {cancel, save}});
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog);
    // Shared by the save button and by the form's submitted signal. When submit() returns nothing
    // the route is left alone, so the dialog stays open with the error showing.
    const auto submit = [form, route] {
        const std::optional<RoadmapEditResult> result = form->submit();
        if (!result) return;
        // Optional values are left out of the map when unset, and the reader tells "not given" by
        // the absent key. A task saved without dates gives just a name entry.
        QVariantMap out{{QStringLiteral("name"), result->name}};
        if (result->color) out.insert(QStringLiteral("color"), *result->color);
        if (result->start) out.insert(QStringLiteral("start"), *result->start);
        if (result->end) out.insert(QStringLiteral("end"), *result->end);
        route->close(out);
    };
    QObject::connect(cancel, &TlButton::clicked, route, [route] { route->close(); });
    QObject::connect(save, &TlButton::clicked, route, submit);
    QObject::connect(form, &RoadmapEditForm::submitted, route, submit);
    // Done after the dialog is open, so the focus goes to a field that is already inside it.
    form->nameField()->setFocus(Qt::OtherFocusReason);
    return route;
}

// Text parameters are taken by value because this is a coroutine: references to a caller's
// temporaries could dangle once it suspends.
QCoro::Task<std::optional<RoadmapEditResult>> showRoadmapEditDialog(QWidget* context, QString title, QString name,
                                                                     std::optional<QString> color, bool withColor,
                                                                     bool withDates) {
    const QVariant value = co_await tlAwaitRoute(openRoadmapEditDialog(context, title, name, color, withColor, withDates));
    // An invalid value is what a close without a map leaves, so cancelling gives no result at all
    // instead of a result with an empty name.
    if (!value.isValid()) co_return std::nullopt;
    const QVariantMap map = value.toMap();
    // Turns an absent key into nullopt, the counterpart of the inserts made when saving. The key
    // names must match on both sides.
    const auto text = [&map](const char* key) -> std::optional<QString> {
        const auto it = map.constFind(QLatin1String(key));
        if (it == map.constEnd()) return std::nullopt;
        return it->toString();
    };
    // Again in the struct's field order, with end before start.
    co_return RoadmapEditResult{text("color"), text("end"), map.value(QStringLiteral("name")).toString(), text("start")};
}

namespace {

// One status: its colour square and name, and when editable the move and edit buttons. Kept by status: a
// move keeps the row and the focus on the button that moved it.
class RoadmapStatusRow : public QWidget {
public:
    // The id is fixed for the row's life, while position, name and colour arrive later through
    // setStatus(). The list is the context of the connections, as it is the one that acts on a
    // click.
    RoadmapStatusRow(const QString& id, bool editable, DeskStatusesList* list) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 6, 4, 6);
        row->setSpacing(10);
        m_square = new TlSwatch(QColor(), 12, 3);
        row->addWidget(m_square);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        row->addWidget(m_name, 1);
        // A read-only row stops here and keeps m_up and m_down null, which is why setStatus()
        // tests them.
        if (!editable) return;
        const AppLocalizations& l10n = tlCatalogue(list);
        m_up = new TlIconButton(TlIcons::arrowUpward, l10n.moveUp(), 28);
        m_up->setIconSize(16);
        // The index is read at the moment of the click, not when the button is made. A row that
        // went from place 2 to place 1 asks to move from 1 the next time.
        QObject::connect(m_up, &TlIconButton::clicked, list, [this, list] { list->move(m_index, -1); });
        m_down = new TlIconButton(TlIcons::arrowDownward, l10n.moveDown(), 28);
        m_down->setIconSize(16);
        QObject::connect(m_down, &TlIconButton::clicked, list, [this, list] { list->move(m_index, 1); });
        auto* edit = new TlIconButton(TlIcons::edit, l10n.edit(), 28);
        edit->setIconSize(16);
        // The id is copied into the lambda; the parameter is a reference and may not outlive the
        // constructor.
        QObject::connect(edit, &TlIconButton::clicked, list, [list, id] { list->openSheet(id); });
        row->addWidget(m_up);
        row->addWidget(m_down);
        row->addWidget(edit);
    }
    void setStatus(const StatusOption& status, int index, bool last) {
        m_index = index;
        m_square->setColor(colorFromHex(status->colorCode.value_or(QString())));
        m_name->setText(status->name);
        // The first row cannot go up and the last cannot go down. This is also what keeps the
        // target of move() within the list, and a single status has both buttons disabled.
        if (m_up) m_up->setEnabled(index > 0);
        if (m_down) m_down->setEnabled(!last);
    }

private:
    TlSwatch* m_square;
    TlLabel* m_name;
    TlIconButton* m_up = nullptr;
    TlIconButton* m_down = nullptr;
    int m_index = 0;
};

}  // namespace

// The container is held by reference and has to outlive the list. The rows must exist before the
// watcher, whose callback fills them, and the watcher before the text binding, whose callback uses
// it.
DeskStatusesList::DeskStatusesList(Container& container, QString projectId, bool editable, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_editable(editable) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Rows are keyed by status id, so a status that changes place or name keeps its widget.
    // Whatever can change must therefore be set in setStatus() and not when the row is created.
    m_rows = new TlKeyedList<StatusOption, QWidget>(
        column, [](const StatusOption& status) { return status->id; },
        [this](const StatusOption& status) -> QWidget* { return new RoadmapStatusRow(status->id, m_editable, this); });
    if (m_editable) {
        m_add = new TlButton(QString(), TlButtonVariant::ghost);
        m_add->setCompact(true);
        m_add->setLeadingIcon(TlIcons::add);
        connect(m_add, &TlButton::clicked, this, [this] { openSheet(std::nullopt); });
        column->addWidget(m_add, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        if (m_add) m_add->setText(l10n.addColumn());
        // Runs the watcher again together with the new texts when the language changes.
        m_watcher->rebuild();
    });
}

DeskStatusesList::~DeskStatusesList() {
    // Deleted by hand so that the watcher is gone while the members its callback uses still exist.
    delete m_watcher;
    m_watcher = nullptr;
}

// Watching, rather than just reading, ties this method to the provider: invalidating it leads back
// here. While there is no value yet the list is empty.
void DeskStatusesList::rebuild() {
    const AsyncValue<QList<StatusOption>> loaded = m_watcher->watch(taskStatusesProvider(m_projectId));
    const QList<StatusOption> statuses = loaded.hasValue() ? loaded.value() : QList<StatusOption>();
    m_rows->setValues(statuses);
    // Rows and statuses are matched by position, so the widgets must be fetched after setValues().
    // With three statuses the row at i = 2 is told that it is the last.
    const QList<QWidget*> rows = m_rows->widgets();
    for (int i = 0; i < rows.size(); ++i)
        static_cast<RoadmapStatusRow*>(rows.at(i))->setStatus(statuses.at(i), i, i == rows.size() - 1);
}

// The target place is index + step, and callers keep it in range: the rows do so by disabling
// their end buttons. For ids A, B, C, a call with index 2 and step -1 sends the whole order with C
// and target 1.
void DeskStatusesList::move(int index, int step) {
    const AsyncValue<QList<StatusOption>> loaded = m_container.read(taskStatusesProvider(m_projectId));
    if (!loaded.hasData() || m_moving) return;
    QStringList ids;
    for (const StatusOption& s : loaded.value()) ids << s->id;
    // The index comes from a row and the ids from a fresh read, so it is checked against the list
    // as it is now.
    if (index < 0 || index >= ids.size()) return;
    // The order and the statuses' reload go through whatever becomes of the dialog meanwhile. A press while
    // a move runs, or before its order is read again, would move by the order from before it: it does nothing
    // (the buttons keep the focus).
    runDialogWrite<void>(this, m_container.read(boardColumnsProvider(m_projectId))->move(ids, ids.at(index), index + step),
                         {.busy = [this](bool busy) { m_moving = busy; },
                          .landed = [store = &m_container, projectId = m_projectId] {
                              // Works on the captured container pointer and id, not on the list,
                              // which may no longer exist when the write lands. The container
                              // itself must still be alive then.
                              store->invalidate(*taskStatusesProvider(projectId));
                          },
                          .closeWith = std::nullopt});
}

namespace {

// Parameters are taken by value, so the API object and the statuses stay alive across the wait.
QCoro::Task<QList<TaskGroup>> roadmapColumnsWithTasks(std::shared_ptr<TasksApi> api, QString projectId,
                                                      QList<StatusOption> statuses) {
    // The project's list grouped by status, so that each column carries the tasks it holds.
    const QList<TaskGroup> groups = co_await api->list(projectId, TaskQuery{});
    QList<TaskGroup> columns;
    // The statuses decide which columns there are and in what order; the groups just supply tasks.
    // Statuses A, B, C with groups C and A give A with its tasks, B empty and C with its tasks. A
    // group whose id matches no status is dropped.
    for (const StatusOption& s : statuses) {
        QList<TaskItem> tasks;
        for (const TaskGroup& g : groups)
            if (g->id == s->id) tasks = g->tasks;
        columns.append(TaskGroup(TaskGroupFields{s->id, s->name, s->colorCode, s->categoryId, tasks}));
    }
    co_return columns;
}

}  // namespace

void DeskStatusesList::openSheet(const std::optional<QString>& statusId) {
    const AsyncValue<QList<StatusOption>> loaded = m_container.read(taskStatusesProvider(m_projectId));
    const QList<StatusOption> statuses = loaded.hasValue() ? loaded.value() : QList<StatusOption>();
    // Fetched before the request starts and copied into the error callback, which then does not
    // need the list to report a failure.
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(this, roadmapColumnsWithTasks(m_container.read(tasksApiProvider), m_projectId, statuses),
           [this, statusId](const QList<TaskGroup>& columns) {
               std::optional<TaskGroup> column;
               for (const TaskGroup& c : columns)
                   if (statusId && c->id == *statusId) column = c;
               // A status asked for by id but absent from the loaded columns opens nothing, as an
               // empty column would turn an edit into the creation of a new one. With no id the
               // column stays empty on purpose.
               if (statusId && !column) return;
               TlOverlayRoute* route = showBoardColumnSheet(this, m_container, columns, m_projectId, column);
               // The statuses are read again however the sheet was closed, so an edit, a deletion
               // or a new status shows up without the sheet having to report it.
               connect(route, &TlOverlayRoute::closed, this, [this] { m_container.invalidate(*taskStatusesProvider(m_projectId)); });
           },
           [messenger](const AppException& error) { messenger.error(error); });
}

// There is just one button, because moves and edits are already written when they are made and
// closing has nothing left to save or undo.
TlOverlayRoute* showRoadmapStatusesDialog(QWidget* context, Container& container, const QString& projectId) {
    const AppLocalizations& l10n = tlCatalogue(context);
    auto* scroll = new QWidget;
    scroll->setFixedWidth(380);
    auto* column = new QVBoxLayout(scroll);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new DeskStatusesList(container, projectId, true));
    auto* done = new TlButton(l10n.done(), TlButtonVariant::primary);
    auto* dialog = new TlDialog(l10n.rmeManageStatuses(), {.content = scroll, .actions = {done}});
    TlOverlayRoute* route = tlOpenDeskDialog(context, dialog);
    QObject::connect(done, &TlButton::clicked, route, [route] { route->close(); });
    return route;
}

}  // namespace tallowen

#include "moc_roadmap_dialogs.cpp"
