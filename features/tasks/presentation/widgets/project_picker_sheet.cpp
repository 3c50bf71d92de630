/*
 * Lets the user search the team's projects on the service and choose one. Typing sets a query
 * after a pause, the query selects a provider, and its answer goes through the async view into
 * resultList, which applies the manager limit and builds the rows. A tap on a row or Return in the
 * search ends in pick, which calls the callback first and closes the route with the project's id
 * second. showProjectPicker wraps the same sheet in a coroutine and relies on that order.
 */
#include "features/tasks/presentation/widgets/project_picker_sheet.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/projects/data/projects_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The family is keyed by the query text alone. The manager limit is no part of the key, so it is
// applied later, in resultList.
const FutureProviderFamily<QList<Project>, QString> projectPickerSearchProvider(
    [](Ref ref, QString query) -> QCoro::Task<QList<Project>> {
        const auto api = ref.watch(projectsApiProvider);
        const ProjectPage page = co_await api->list(query);
        QList<Project> open;
        // Archived projects are dropped after the page has arrived, so a page of 20 with 3
        // archived ones offers 17.
        for (const Project& project : page->items)
            if (!project->archived) open.append(project);
        co_return open;
    },
    ProviderOptions{.name = "projectPickerSearchProvider"});

// The result can be empty even though the search found projects; the sheet then shows its empty
// state.
QList<Project> projectsManagedBy(const QList<Project>& projects, const std::optional<QString>& managedBy) {
    if (!managedBy) return projects;
    QList<Project> managed;
    for (const Project& project : projects)
        if (project->projectManagerId == managedBy) managed.append(project);
    return managed;
}

QString projectPickerSubtitle(const AppLocalizations& l10n, const Project& project) {
    const QString count = l10n.taskCount(project->allTasksCount);
    // A missing client name and an empty one are treated alike, so the separator never stands
    // without a name before it.
    const QString client = project->clientName.value_or(QString());
    return client.isEmpty() ? count : client + QStringLiteral(" · ") + count;
}

namespace {

// The result rows scroll inside the height the sheet leaves them.
QWidget* pickerRowList(const QList<TlOptionRow*>& rows) {
    QList<QWidget*> widgets;
    for (TlOptionRow* row : rows) widgets.append(row);
    return new TlSheetList(widgets, false);
}

}  // namespace

// Creates the watcher last, after the widgets its rebuild writes to. The text binding is set up
// before that, hence its null check on m_watcher. The closing rebuild starts the first search,
// with the empty query.
ProjectPickerSheet::ProjectPickerSheet(Container& container, std::optional<QString> currentId,
                                       std::optional<QString> managedBy, QWidget* parent)
    : QWidget(parent), m_container(container), m_currentId(std::move(currentId)), m_managedBy(std::move(managedBy)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_search = new TlSearchField(QString());
    connect(m_search, &TlSearchField::changed, this, [this](const QString& text) {
        // Every change starts the pause again; the search is sent once typing stopped for a while.
        m_debounce = m_container.read(clockProvider)->singleShot(kDebounceMs, [this, text] {
            // Trimming comes before the comparison: going from "ab" to "ab " leaves the query as
            // it was, and nothing is asked for again.
            const QString query = text.trimmed();
            if (query == m_query) return;
            m_query = query;
            if (m_watcher) m_watcher->rebuild();
        });
    });
    column->addWidget(m_search);
    // Down from the search goes to the results; Return in it takes the first one.
    m_search->lineEdit()->installEventFilter(this);

    auto* results = new AsyncValueView<QList<Project>>(
        [this](const QList<Project>& projects, QWidget* shown) { return resultList(projects, shown); });
    results->setRetryEnabled(true);
    // m_query is read when retry is pressed, so the search for the current text is the one run
    // again.
    connect(results, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*projectPickerSearchProvider(m_query)); });
    m_results = results;
    column->addWidget(results, 1);

    auto* sheet = new TlSheet(QString(), {.child = content, .expand = true});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sheet);
    tlBindTexts(this, [this, sheet](const AppLocalizations& l10n) {
        sheet->titleLabel()->setText(l10n.chooseProject());
        m_search->setHint(l10n.searchProjectsHint());
        m_search->setAccessibleName(l10n.searchProjectsHint());
        // With m_shown emptied, a list that has projects differs from it on the next build, so new
        // rows are made instead of keeping those in the former language.
        m_shown.clear();  // the subtitles are in the language too
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QSize ProjectPickerSheet::sizeHint() const {
    return QSize(480, 640);
}

// Watches the provider of the current query. The cast holds because the constructor makes
// m_results as exactly this type.
void ProjectPickerSheet::rebuild() {
    if (!m_watcher) return;
    static_cast<AsyncValueView<QList<Project>>*>(m_results)->setValue(
        m_watcher->watch(projectPickerSearchProvider(m_query)));
}

QWidget* ProjectPickerSheet::resultList(const QList<Project>& projects, QWidget* shown) {
    const QList<Project> offered = projectsManagedBy(projects, m_managedBy);
    // Returning the widget already shown keeps its rows, and with them the keyboard focus, when a
    // refresh brings the same projects. m_rows still describes that widget, so it must not be
    // touched before this point.
    if (shown && offered == m_shown) return shown;
    m_shown = offered;
    m_rows.clear();
    const AppLocalizations& l10n = tlCatalogue(this);
    if (offered.isEmpty()) {
        return new TlEmptyState(l10n.emptySearchTitle(),
                                {.message = l10n.emptySearchBody(), .icon = TlIcon(0xeb83)});  // folder off
    }
    for (const Project& project : offered) {
        auto* icon = new TlProjectIcon(project->name, colorFromHex(project->colorCode.value_or(QString())), 40);
        auto* row = new TlOptionRow(icon, project->name, projectPickerSubtitle(l10n, project),
                                    m_currentId && *m_currentId == project->id);
        // The project is captured by value, so a tap does not depend on m_shown staying as it is.
        connect(row, &TlOptionRow::clicked, this, [this, project] { pick(project); });
        row->installEventFilter(this);
        m_rows.append(row);
    }
    return pickerRowList(m_rows);
}

// Returning true ends the key here; returning false lets the field or the row handle it as usual.
bool ProjectPickerSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, so that one is let through. Down with
    // Shift, for example, is left to the widget.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const auto focusRow = [this](qsizetype index) {
        if (index < 0 || index >= m_rows.size()) return false;
        m_rows.at(index)->setFocus(Qt::TabFocusReason);
        return true;
    };
    if (watched == m_search->lineEdit()) {
        if (key->key() == Qt::Key_Down) return focusRow(0);
        // A language change empties m_shown while the former rows are still listed. Comparing the
        // sizes keeps first() from being called on an empty list at that moment.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_rows.isEmpty() &&
            m_shown.size() == m_rows.size()) {
            pick(m_shown.first());
            return true;
        }
        return false;
    }
    // The cast pointer is only compared with the rows, never followed, so a watched object that is
    // no row simply gives -1.
    const qsizetype at = m_rows.indexOf(static_cast<TlOptionRow*>(watched));
    if (at < 0) return false;
    if (key->key() == Qt::Key_Down) {
        focusRow(at + 1);  // the last row keeps the focus
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        if (at == 0) m_search->lineEdit()->setFocus(Qt::BacktabFocusReason);
        else focusRow(at - 1);
        return true;
    }
    return false;
}

// Cancelling the pending search comes first, so no new query starts once the choice is made.
// Outside an overlay route there is nothing to close and just the callback runs.
void ProjectPickerSheet::pick(const Project& project) {
    m_debounce.cancel();
    if (m_onPicked) m_onPicked(project);
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(project->id);
}

TlOverlayRoute* openProjectPicker(QWidget* context, Container& container, std::optional<QString> currentId,
                                  std::optional<QString> managedBy, std::function<void(const Project&)> picked) {
    auto* sheet = new ProjectPickerSheet(container, std::move(currentId), std::move(managedBy));
    sheet->setOnPicked(std::move(picked));
    return tlOpenSheet(context, sheet, true);
}

QCoro::Task<std::optional<Project>> showProjectPicker(QWidget* context, Container& container,
                                                      std::optional<QString> currentId,
                                                      std::optional<QString> managedBy) {
    // Shared with the callback, which the sheet stores and which may therefore outlive this
    // coroutine's frame.
    auto chosen = std::make_shared<std::optional<Project>>();
    TlOverlayRoute* route = openProjectPicker(context, container, std::move(currentId), std::move(managedBy),
                                              [chosen](const Project& project) { *chosen = project; });
    const QVariant closedWith = co_await tlAwaitRoute(route);
    // The route closes with an invalid value when nothing was picked. After a pick it carries the
    // id, and the callback has already filled `chosen`.
    if (!closedWith.isValid()) co_return std::nullopt;
    co_return *chosen;
}

}  // namespace tallowen
