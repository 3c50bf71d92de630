/*
 * Shows the saved task templates, previews the one picked and sends its remaining tasks to a
 * project. Two loads feed the dialog: the watched template list, drawn by rebuildTemplates, and
 * the tasks of the picked template, fetched by pick and drawn by rebuildPreview. What is picked,
 * loaded, failed or being imported sits in members, and the preview and buttons are redrawn from
 * them after a change. runImport hands copies of that state to a write that can outlive the dialog
 * and then invalidates the project's task list.
 */
#include "desktop/pages/project/header/import_task_template_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/task_templates_api.h"
#include "features/tasks/application/task_list_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kSubtaskArrow{0xe5da};  // subdirectory_arrow_right
constexpr int kIndentPerLevel = 18;

// A template load ends in its tasks or its failure; a cancellation still unwinds.
struct TemplateLoad {
    // Unset when the load failed; a set but empty list is a template that loaded and has no tasks.
    std::optional<QList<TemplateTask>> tasks;
    std::exception_ptr error;
};

// The id is taken by value because a coroutine copies its parameters into its frame, so it stays
// valid after the caller's string is gone. The container is a reference and has to live until the
// load ends.
QCoro::Task<TemplateLoad> loadTemplateTasks(Container& container, QString templateId) {
    const auto api = container.read(taskTemplatesApiProvider);
    TemplateLoad load;
    try {
        const TaskTemplateContent content = co_await api->detail(std::move(templateId));
        load.tasks = content->tasks;
    } catch (const CancelledException&) {
        // Caught ahead of the catch-all below, or a cancelled load would come back as an error to
        // show in the preview.
        throw;
    } catch (...) {
        // Kept as a value so that success and failure reach the same continuation in pick, where
        // one check drops either of them when it is out of date.
        load.error = std::current_exception();
    }
    co_return load;
}

QCoro::Task<> importTemplateTasks(Container& container, QString projectId, QString templateId,
                                  QList<TemplateTask> tasks) {
    const auto api = container.read(taskTemplatesApiProvider);
    co_await api->importInto(projectId, std::move(templateId), std::move(tasks));
    container.invalidate(*taskListProvider(projectId));
}

void addDescendants(QVBoxLayout* column, const TemplateTask& task, int level) {
    for (const TemplateTask& sub : task->subTasks) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(kIndentPerLevel * level, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new TlGlyph(kSubtaskArrow, 14, &TlColors::text3));
        auto* name = new TlLabel(sub->name);
        name->setStyleRole(&TlTextTheme::caption, &TlColors::text2);
        line->addWidget(name, 1);
        column->addLayout(line);
        addDescendants(column, sub, level + 1);
    }
}

// One top-level task of the preview: its line with the count of its descendants and Remove, then every
// descendant, indented by its depth.
QWidget* templateTaskRow(const AppLocalizations& l10n, const TemplateTask& task, std::function<void()> remove) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("templateTask"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* name = new TlLabel(task->name);
    name->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
    line->addWidget(name, 1);
    if (!task->subTasks.isEmpty()) {
        // The task counts itself, so one is taken off: a task with two sub-tasks, one of which has
        // a single sub-task, counts 4 and is labelled 3.
        auto* count = new TlLabel(l10n.ttdSubtasksLabel(task.count() - 1));
        count->setObjectName(QStringLiteral("descendants"));
        count->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::primary);
        line->addWidget(count);
    }
    auto* removeButton = new TlButton(l10n.remove(), TlButtonVariant::ghost);
    removeButton->setObjectName(QStringLiteral("remove"));
    removeButton->setCompact(true);
    removeButton->setSemanticLabel(l10n.remove() + QStringLiteral(" ") + task->name);
    QObject::connect(removeButton, &TlButton::clicked, row, [remove = std::move(remove)] { remove(); });
    line->addWidget(removeButton);
    column->addLayout(line);
    addDescendants(column, task, 1);
    return row;
}

// The overlay sizes the dialog to its content: a content that changed asks it to place the dialog again.
void askForPlace(QWidget* dialog) {
    // Goes from the inside out: frame, layout, dialog, then the route around it. The request is
    // posted, not sent, so the event loop handles it after the running rebuild. The route may be
    // missing, as the constructor already comes through here before the dialog is handed to the
    // overlay.
    for (QWidget* frame : dialog->findChildren<TaskDialogFrame*>(Qt::FindDirectChildrenOnly)) frame->updateGeometry();
    if (dialog->layout()) dialog->layout()->invalidate();
    dialog->updateGeometry();
    if (TlOverlayRoute* route = TlOverlayRoute::of(dialog)) QCoreApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
}

}  // namespace

int templateTaskCount(const QList<TemplateTask>& tasks) {
    int count = 0;
    for (const TemplateTask& task : tasks) count += task.count();
    return count;
}

ImportTaskTemplateDialog::ImportTaskTemplateDialog(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    setObjectName(QStringLiteral("importTaskTemplateDialog"));
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
    m_import = new TlButton(l10n.impwImport(), TlButtonVariant::primary);
    m_import->setObjectName(QStringLiteral("import"));
    m_import->setCompact(true);
    m_import->setMinimumButtonHeight(36);
    connect(m_import, &TlButton::clicked, this, [this] { runImport(); });
    auto* frame = new TaskDialogFrame(l10n.ittTitle(), content, {m_cancel, m_import}, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Comes last: the first rebuild clears the column and sets both buttons, so these must exist,
    // and rebuildTemplates watches through m_watcher, which must be assigned before rebuild is
    // called.
    m_watcher = new StateWatcher(container, this, [this] { rebuildTemplates(); });
    m_watcher->rebuild();
}

ImportTaskTemplateDialog::~ImportTaskTemplateDialog() = default;

// Draws the part that depends on the template list. The list is boiled down to a key such as
// data|7=Launch|9=Audit, and a run with an unchanged key returns before any widget is touched, so
// an open preview stays as it is.
void ImportTaskTemplateDialog::rebuildTemplates() {
    const AsyncValue<QList<TaskTemplateSummary>> list = m_watcher->watch(taskTemplatesProvider);
    QString key;
    if (list.hasValue()) {
        key = QStringLiteral("data");
        for (const TaskTemplateSummary& entry : list.value()) key += u'|' + entry->id + u'=' + entry->name;
    } else {
        key = list.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    }
    if (key == m_templatesKey) return;
    m_templatesKey = key;
    tlClearLayout(m_column);
    // Forgotten together with the widgets just cleared: pick and rebuildPreview test these
    // pointers before they use them, and the error, loading and empty branches do not set them
    // again.
    m_box = nullptr;
    m_preview = nullptr;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!list.hasValue() && list.hasError()) {
        auto* error = new TlErrorState(list.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(taskTemplatesProvider); });
        m_column->addWidget(error);
    } else if (!list.hasValue()) {
        auto* box = new QWidget;
        box->setFixedHeight(120);
        auto* centre = new QVBoxLayout(box);
        centre->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
        m_column->addWidget(box);
    } else if (list.value().isEmpty()) {
        auto* none = new TlLabel(l10n.ittNone());
        none->setObjectName(QStringLiteral("noTemplates"));
        none->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
        none->setWrapping(true);
        m_column->addWidget(none);
    } else {
        QList<TlComboOption> options;
        for (const TaskTemplateSummary& entry : list.value()) {
            options.append({entry->id, entry->name});
        }
        m_box = new TlComboField(l10n.ttdTemplateNameText(), options, m_selected.value_or(QString()));
        m_box->setObjectName(QStringLiteral("template"));
        m_box->setHint(l10n.ittPick());
        connect(m_box, &TlComboField::changed, this, [this](const QString& id) {
            if (!id.isEmpty()) pick(id);
        });
        m_column->addWidget(m_box);
        auto* preview = new QWidget;
        m_preview = new QVBoxLayout(preview);
        m_preview->setContentsMargins(0, 0, 0, 0);
        m_preview->setSpacing(0);
        m_column->addWidget(preview);
        // Redraws from the members, so tasks already loaded, and rows already removed, survive a
        // redraw of the list without another load.
        rebuildPreview();
    }
    updateButtons();
    askForPlace(this);
}

// Shows one state at a time: loading goes before a failure, a failure before tasks. With none of
// them, as before the first pick, the area stays blank. The buttons are updated ahead of the early
// return because they exist even without a preview.
void ImportTaskTemplateDialog::rebuildPreview() {
    updateButtons();
    if (!m_preview) return;
    tlClearLayout(m_preview);
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_loading) {
        auto* box = new QWidget;
        auto* centre = new QVBoxLayout(box);
        centre->setContentsMargins(0, 16, 0, 16);
        centre->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
        m_preview->addWidget(box);
    } else if (m_loadError) {
        auto* error = new TlErrorState(m_loadError, true);
        connect(error, &TlErrorState::retry, this, [this] {
            if (m_selected) pick(*m_selected);
        });
        m_preview->addWidget(error);
    } else if (m_tasks) {
        auto* heading = new TlLabel(l10n.ittSelectedTasks() + QStringLiteral(" (") +
                                    QString::number(templateTaskCount(*m_tasks)) + u')');
        heading->setObjectName(QStringLiteral("selectedTasks"));
        heading->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        m_preview->addWidget(heading);
        m_preview->addSpacing(4);
        for (int i = 0; i < m_tasks->size(); ++i) {
            if (i > 0) m_preview->addWidget(new TlDivider);
            // The captured index stays right because removeAt redraws all rows: with three tasks,
            // taking out index 1 gives the last one a new row with index 1.
            m_preview->addWidget(templateTaskRow(l10n, m_tasks->at(i), [this, i] { removeAt(i); }));
        }
    }
    askForPlace(this);
}

// Import needs a loaded list with at least one task left, so it is off while a template loads,
// after a failed load and once the last row is removed.
void ImportTaskTemplateDialog::updateButtons() {
    m_cancel->setEnabled(!m_importing);
    m_import->setLoading(m_importing);
    m_import->setEnabled(!m_importing && m_tasks && !m_tasks->isEmpty());
}

void ImportTaskTemplateDialog::pick(const QString& templateId) {
    m_selected = templateId;
    if (m_box) m_box->setCurrent(templateId);
    // Dropped at once, not when the answer comes: runImport pairs m_selected with m_tasks, and the
    // former template's tasks must not go out under the new id.
    m_tasks.reset();
    m_loading = true;
    m_loadError = nullptr;
    rebuildPreview();
    runFor(this, loadTemplateTasks(m_container, templateId), [this, templateId](TemplateLoad load) {
        if (m_selected != templateId) return;  // another template was picked meanwhile
        m_tasks = std::move(load.tasks);
        m_loadError = load.error;
        m_loading = false;
        rebuildPreview();
    });
}

void ImportTaskTemplateDialog::removeAt(int index) {
    if (!m_tasks || index < 0 || index >= m_tasks->size()) return;
    QList<TemplateTask> rest = *m_tasks;
    rest.removeAt(index);
    m_tasks = std::move(rest);
    rebuildPreview();
}

void ImportTaskTemplateDialog::runImport() {
    // Checked here as well as on the button, since this method is public; m_importing turns a
    // second call away while the first is running.
    if (!m_selected || !m_tasks || m_tasks->isEmpty() || m_importing) return;
    // Counted up front and captured by value, so the notice does not read the dialog's members
    // after the write. The task list is likewise copied into the coroutine.
    const int count = templateTaskCount(*m_tasks);
    // The import and the task list's reload go through whatever becomes of the dialog meanwhile.
    runDialogWrite<void>(this, importTemplateTasks(m_container, m_projectId, *m_selected, *m_tasks),
                         {.busy =
                              [this](bool busy) {
                                  m_importing = busy;
                                  updateButtons();
                              },
                          .notice = [count](const AppLocalizations& texts) { return texts.ittImported(count); },
                          .closeWith = QVariant()});
}

QCoro::Task<> showImportTaskTemplateDialog(QWidget* context, Container& container, QString projectId) {
    co_await showDeskDialog<bool>(context, new ImportTaskTemplateDialog(container, std::move(projectId)));
}

}  // namespace tallowen

#include "moc_import_task_template_dialog.cpp"
