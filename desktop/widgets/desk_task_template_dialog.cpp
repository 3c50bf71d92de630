/*
 * Creates or edits a task template in a dialog, and turns chosen tasks into the trees it works on.
 * m_tasks is the working list; what the user sees, counts and saves is derived from it and the
 * sub-task check box. Each change of list, check box or load state ends in rebuild(), which syncs
 * the widgets under the name field, fetches their pointers again and refreshes the enabled states.
 * With a template id the list comes from load(); save() then updates that template, and without an
 * id it creates a new one.
 */
#include "desktop/widgets/desk_task_template_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/field_numbers.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/utils/desk_toggle_row.h"
#include "features/projects/data/task_templates_api.h"
#include "features/tasks/data/task_item.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Set on the line edit, so it counts the text as typed, before save() trims it.
constexpr int kTaskTemplateNameMaxLength = 100;
// In pixels, multiplied by the depth: a first-level sub-task stands at 16, a third-level one at
// 48.
constexpr int kIndentPerLevel = 16;

// The box in front of its title; the whole row toggles (a click, Space).
class HierarchyRow : public DeskToggleRow {
public:
    HierarchyRow(const QString& label, const QString& tooltip, bool on, std::function<void(bool)> changed)
        : m_changed(std::move(changed)) {
        setObjectName(QStringLiteral("includeSubtasks"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
        setToolTip(tooltip);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 6, 4, 6);
        row->setSpacing(10);
        m_box = new TlCheckBox(on);
        m_box->setAccessibleName(label);
        auto* text = new TlLabel(label);
        text->setStyleRole(&TlTextTheme::bodyMedium);
        row->addWidget(m_box);
        row->addWidget(text, 1);
    }
    bool isChecked() const { return m_box->isChecked(); }
    void setChecked(bool on) { m_box->setChecked(on); }

private:
    // Only reports the wanted state and leaves the box as it is. The dialog stores the value and
    // rebuild() sets the box, so a change it refuses while saving leaves the tick in step with
    // m_includeSubtasks.
    void toggle() override {
        if (!isEnabled()) return;
        m_changed(!m_box->isChecked());
    }
    TlCheckBox* m_box;
    std::function<void(bool)> m_changed;
};

// The tree below a shown task: "↳ " and the name, indented and a point smaller per level.
void addSubRows(QVBoxLayout* column, const TemplateTask& task, int depth) {
    // Goes depth first, so each sub-task is followed by its own sub-tasks before its next sibling.
    // The text style stops shrinking at the third level while the indent keeps growing: depth 4 is
    // still micro, at 64 pixels.
    for (const TemplateTask& sub : task->subTasks) {
        auto* label = new TlLabel(QStringLiteral("↳ ") + sub->name);
        label->setObjectName(QStringLiteral("subRow"));
        // Deeper sub-tasks in smaller text.
        label->setStyleRole(depth <= 1 ? &TlTextTheme::body : depth == 2 ? &TlTextTheme::caption : &TlTextTheme::micro,
                            &TlColors::text3);
        label->setContentsMargins(kIndentPerLevel * depth, 0, 0, 0);
        column->addWidget(label);
        addSubRows(column, sub, depth + 1);
    }
}

// The overlay sizes the dialog to its content: a content that changed asks it to place the dialog again.
void askForPlace(QWidget* dialog) {
    // The cached size hints are dropped from the inside out, the frame first and then the dialog's
    // layout, so that the next measurement sees the new content. The request to the route is
    // posted, not sent: it is handled back in the event loop, after the rebuild that caused it has
    // finished.
    for (QWidget* frame : dialog->findChildren<TaskDialogFrame*>(Qt::FindDirectChildrenOnly)) frame->updateGeometry();
    if (dialog->layout()) dialog->layout()->invalidate();
    dialog->updateGeometry();
    if (TlOverlayRoute* route = TlOverlayRoute::of(dialog))
        QCoreApplication::postEvent(route, new QEvent(QEvent::LayoutRequest));
}

// A bordered box for the task entries.
class TaskBox : public QWidget {
public:
    TaskBox() { setObjectName(QStringLiteral("taskBox")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(TlContext::tl(this).border, 1));
        p.setBrush(Qt::NoBrush);
        // A 1 pixel pen is centred on its path; the half-pixel inset puts the line fully inside
        // the widget instead of half outside its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// One shown task: a line before it (but the first), its name, its sub-task count, Remove, and its tree.
// Kept by its place in the list: a removal hands each later entry the task after it, so the focus on a
// Remove stays at its place.
class TemplateEntry : public QWidget {
public:
    explicit TemplateEntry(std::function<void(int)> remove) {
        setObjectName(QStringLiteral("templateTask"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        m_divider = new TlDivider;
        outer->addWidget(m_divider);
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(3);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
        // A long name must not widen the dialog, so the label's own width is ignored and it gets
        // what the count and Remove leave.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(m_name, 1);
        m_subs = new TlLabel;
        m_subs->setObjectName(QStringLiteral("subtaskCount"));
        m_subs->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::primaryText);
        line->addWidget(m_subs);
        m_remove = new TlButton(QString(), TlButtonVariant::ghost);
        m_remove->setObjectName(QStringLiteral("remove"));
        m_remove->setCompact(true);
        // m_index is read at the click, not when the connection is made, because setTask() can
        // give this entry another position and task later.
        connect(m_remove, &TlButton::clicked, this, [this, remove = std::move(remove)] { remove(m_index); });
        line->addWidget(m_remove);
        column->addLayout(line);
        auto* tree = new QWidget;
        auto* treeColumn = new QVBoxLayout(tree);
        treeColumn->setContentsMargins(0, 0, 0, 0);
        treeColumn->setSpacing(3);
        m_tree = new TlKeyedChildren(treeColumn);
        column->addWidget(tree);
        outer->addLayout(column);
    }
    // Called for a new entry and again whenever the list is synced, so everything that depends on
    // the task or its position has to be set here and not in the constructor.
    void setTask(const AppLocalizations& l10n, int index, const TemplateTask& task) {
        m_index = index;
        m_divider->setVisible(index > 0);
        m_name->setText(task->name);
        m_subs->setText(l10n.ttdSubtasksLabel(task->subTasks.size()));
        m_subs->setVisible(!task->subTasks.isEmpty());
        m_remove->setText(l10n.remove());
        // All the Remove buttons show the same text; the task's name in the semantic label tells
        // them apart.
        m_remove->setSemanticLabel(l10n.remove() + u' ' + task->name);
        // The tree holds no input: its labels are made again from the task.
        m_tree->setParts({tlShownPart(QStringLiteral("tree"), [task] {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(3);
            addSubRows(column, task, 1);
            return box;
        })});
    }

private:
    int m_index = 0;
    TlDivider* m_divider;
    TlLabel* m_name;
    TlLabel* m_subs;
    TlButton* m_remove;
    TlKeyedChildren* m_tree;
};

// The id is taken by value because a coroutine keeps its own copy of such a parameter across the
// wait. The container is held by reference and must outlive the call.
QCoro::Task<TaskTemplateContent> loadTemplate(Container& container, QString id) {
    const auto api = container.read(taskTemplatesApiProvider);
    co_return co_await api->detail(std::move(id));
}

// The values are copied into the coroutine, so a write under way does not depend on the dialog's
// fields. A set id updates that template; an empty one creates a template.
QCoro::Task<> saveTemplate(Container& container, std::optional<QString> id, QString name, QList<TemplateTask> tasks) {
    const auto api = container.read(taskTemplatesApiProvider);
    if (id) {
        co_await api->update(*id, std::move(name), std::move(tasks));
    } else {
        co_await api->create(std::move(name), std::move(tasks));
    }
}

}  // namespace

// With sub-tasks included the trees are returned as they are. Otherwise each task is replaced by
// its flattened() list, in the order of the tasks, and positions in the result no longer match
// those in `tasks`.
QList<TemplateTask> taskTemplateShown(const QList<TemplateTask>& tasks, bool includeSubtasks) {
    if (includeSubtasks) return tasks;
    QList<TemplateTask> flat;
    for (const TemplateTask& task : tasks) flat += task.flattened();
    return flat;
}

// Builds trees from a flat selection in two steps: sort the tasks into roots and children by
// parent id, then build downwards from the roots. A task whose parent was not chosen becomes a
// root, so nothing chosen is lost. With A, B under A, and C under an unchosen X, the result is A
// holding B, then C.
QList<TemplateTask> templateTasksFrom(const QList<TaskItem>& chosen) {
    QSet<QString> ids;
    for (const TaskItem& task : chosen) ids.insert(task->id);
    // These pointers refer to elements of `chosen`, which stays unchanged throughout the call.
    QHash<QString, QList<const TaskItem*>> children;
    QList<const TaskItem*> roots;
    for (const TaskItem& task : chosen) {
        // A task that names itself as its parent counts as a root; as its own child it would be
        // missing from the roots.
        if (task->parentTaskId && *task->parentTaskId != task->id && ids.contains(*task->parentTaskId)) {
            children[*task->parentTaskId].append(&task);
        } else {
            roots.append(&task);
        }
    }
    // Each task is placed once, so a parent loop in the data cannot recurse for ever.
    QSet<QString> placed;
    // The lambda captures itself by reference to recurse, so it must be a named std::function that
    // lives as long as the calls. A task is marked as placed before its children are visited,
    // which is what stops a loop leading back to it.
    std::function<TemplateTask(const TaskItem&)> tree = [&](const TaskItem& task) {
        placed.insert(task->id);
        QList<TemplateTask> subs;
        for (const TaskItem* child : children.value(task->id)) {
            if (!placed.contains((*child)->id)) subs.append(tree(*child));
        }
        // The template keeps whole minutes where the task has hours: 1.5 hours become 90.
        return TemplateTask({.name = task->name, .totalMinutes = saturatedRoundInt(task->estimatedHours * 60),
                             .subTasks = std::move(subs)});
    };
    QList<TemplateTask> out;
    for (const TaskItem* root : roots) out.append(tree(*root));
    // Tasks that are each other's parents have no root: the first of them heads their tree.
    for (const TaskItem& task : chosen) {
        if (!placed.contains(task->id)) out.append(tree(task));
    }
    return out;
}

// Without sub-tasks this is the length of the flattened list; with them it is the sum of each
// tree's count(), not the number of top-level entries.
int taskTemplateCount(const QList<TemplateTask>& tasks, bool includeSubtasks) {
    if (!includeSubtasks) return int(taskTemplateShown(tasks, false).size());
    int count = 0;
    for (const TemplateTask& task : tasks) count += task.count();
    return count;
}

// For an existing template the given tasks are ignored and the list stays empty until load() fills
// it. For a new one they are the starting list.
DeskTaskTemplateDialog::DeskTaskTemplateDialog(Container& container, std::optional<QString> templateId,
                                               QList<TemplateTask> tasks, std::function<void()> onSaved,
                                               QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_templateId(std::move(templateId)),
      m_onSaved(std::move(onSaved)),
      m_tasks(m_templateId ? QList<TemplateTask>() : std::move(tasks)) {
    setObjectName(QStringLiteral("taskTemplateDialog"));
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_name = new TlTextField(l10n.ttdTemplateNameText() + QStringLiteral(" *"));
    m_name->setObjectName(QStringLiteral("templateName"));
    m_name->lineEdit()->setMaxLength(kTaskTemplateNameMaxLength);
    m_name->setAutofocus(true);
    // An empty name is reported only after a first try to save, so a fresh dialog does not open
    // with an error. From then on each edit validates again, and the message goes as soon as a
    // name is typed.
    m_name->setValidator([this](const QString& text) -> std::optional<QString> {
        if (m_submitted && text.trimmed().isEmpty()) return tlCatalogue(this).ttdTemplateNameRequired();
        return std::nullopt;
    });
    connect(m_name, &TlTextField::edited, this, [this] { m_name->validate(); });
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_name);

    // rebuild() fills only this lower part. The name field stands outside it, so its text and
    // focus survive a change to the list.
    auto* rest = new QWidget;
    m_body = new QVBoxLayout(rest);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    column->addWidget(rest);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // Closing with an empty value makes showTaskTemplateDialog() return false.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant());
    });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setCompact(true);
    m_save->setMinimumButtonHeight(36);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    m_frame = new TaskDialogFrame(m_templateId ? l10n.ttdEditTaskTemplate() : l10n.ttdCreateTaskTemplate(), content,
                                  {m_cancel, m_save}, 592);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    setMaximumHeight(720);

    // Has to come after the name field and both buttons are made, since rebuild() and the
    // updateButtons() it calls use them without a null check.
    rebuild();
    if (m_templateId) load();
}

DeskTaskTemplateDialog::~DeskTaskTemplateDialog() = default;

// Empty while the template loads or its error is shown, as there is no list part then.
QList<TlButton*> DeskTaskTemplateDialog::removeButtons() const {
    QList<TlButton*> buttons;
    if (!m_list) return buttons;
    for (TlButton* button : m_list->findChildren<TlButton*>(QStringLiteral("remove"))) buttons.append(button);
    return buttons;
}

// Only the view changes: m_tasks keeps its trees, so ticking the box again brings the hierarchy
// back, unless a removal in the flat view has replaced them.
void DeskTaskTemplateDialog::setIncludeSubtasks(bool include) {
    if (m_saving) return;
    m_includeSubtasks = include;
    rebuild();
}

// The index counts entries as shown, so it must be applied to the same list the entries were made
// from. With the hierarchy on, removing entry 0 of A (holding B and C) and D takes B and C along
// and leaves D.
void DeskTaskTemplateDialog::removeAt(int index) {
    if (m_saving) return;
    // Without the hierarchy the flat list becomes the working list for good.
    QList<TemplateTask> base = m_includeSubtasks ? m_tasks : shown();
    if (index < 0 || index >= base.size()) return;
    base.removeAt(index);
    m_tasks = std::move(base);
    rebuild();
}

// Runs at opening and again on Retry. The old error is cleared and the loading flag set before the
// first rebuild, so the spinner takes the place of the error view.
void DeskTaskTemplateDialog::load() {
    if (!m_templateId) return;
    m_loading = true;
    m_loadError = nullptr;
    rebuild();
    runFor(
        this, loadTemplate(m_container, *m_templateId),
        [this](const TaskTemplateContent& content) {
            m_name->setText(content->name);
            m_tasks = content->tasks;
            m_loading = false;
            rebuild();
        },
        [this](const AppException& error) {
            // After a failure m_tasks is still empty, so save() ends at its check for tasks until
            // a retry succeeds.
            m_loadError = error.toExceptionPtr();
            m_loading = false;
            rebuild();
        });
}

void DeskTaskTemplateDialog::save() {
    if (m_saving || m_loading) return;
    // Must be set before validate(), because the validator accepts an empty name until then.
    m_submitted = true;
    m_name->validate();
    const QString name = m_name->text().trimmed();
    // What is saved is what is shown: with the check box off the template gets the flat list, even
    // though m_tasks may still hold the trees. An empty list ends the save without a message.
    const QList<TemplateTask> tasks = shown();
    if (name.isEmpty() || tasks.isEmpty()) return;
    // The save and what the opener does after it go through whatever becomes of the dialog meanwhile.
    runDialogWrite<void>(this, saveTemplate(m_container, m_templateId, name, tasks),
                         {.busy =
                              [this](bool busy) {
                                  // Besides the look of the buttons, this flag makes save(),
                                  // removeAt() and setIncludeSubtasks() return at once, so the
                                  // list cannot change and no second write can start during the
                                  // first.
                                  m_saving = busy;
                                  updateButtons();
                              },
                          .landed = m_onSaved});
}

// The single place that sets the enabled states. The list and the hierarchy row are missing in
// some states, hence the null checks.
void DeskTaskTemplateDialog::updateButtons() {
    m_cancel->setEnabled(!m_saving);
    m_save->setLoading(m_saving);
    m_save->setEnabled(!m_saving && !m_loading);
    m_name->setEnabled(!m_saving);
    if (m_list) m_list->setEnabled(!m_saving);
    if (m_hierarchy) m_hierarchy->setEnabled(!m_saving);
}

// The dialog's parts are kept by what they are, the entries by their place: a removal or the check box
// hands them their new values, and the control just used keeps the focus.
void DeskTaskTemplateDialog::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Made once and kept for the dialog's life, since it must know the parts of the last rebuild
    // to match them by key.
    if (!m_parts) m_parts = new TlKeyedChildren(m_body);
    m_name->setVisible(!m_loadError);
    QList<TlKeyedPart> parts;
    if (m_loadError) {
        parts.append({QStringLiteral("error"), [this] {
                          auto* error = new TlErrorState(m_loadError, true);
                          connect(error, &TlErrorState::retry, this, [this] { load(); });
                          return error;
                      }});
    } else {
        bool hasSubtasks = false;
        // Looks at m_tasks and not at the shown list. The flat view would report no sub-tasks, and
        // the check box would vanish as soon as it was unticked, with no way to tick it again.
        for (const TemplateTask& task : m_tasks) hasSubtasks = hasSubtasks || !task->subTasks.isEmpty();
        if (hasSubtasks) {
            // A part is a key, a function that makes the widget and, where its content can change,
            // one that updates it. The check box gets its state through the updater, as toggle()
            // does not set it.
            parts.append({QStringLiteral("hierarchy"),
                          [this, &l10n] {
                              return new HierarchyRow(l10n.ttdIncludeSubtasks(), l10n.ttdSubtaskHierarchyInfo(), m_includeSubtasks,
                                                      [this](bool on) { setIncludeSubtasks(on); });
                          },
                          [this](QWidget* w) { static_cast<HierarchyRow*>(w)->setChecked(m_includeSubtasks); }});
        }
        parts.append({QStringLiteral("heading"),
                      [] {
                          auto* heading = new TlLabel;
                          heading->setObjectName(QStringLiteral("selectedTasks"));
                          heading->setStyleRole(&TlTextTheme::heading, &TlColors::text);
                          return heading;
                      },
                      [this, &l10n](QWidget* w) {
                          static_cast<TlLabel*>(w)->setText(l10n.ttdSelectedTasks() + QStringLiteral(" (") +
                                                            QString::number(count()) + u')');
                      }});
        // The spinner and the list have different keys, so one replaces the other under the
        // heading.
        if (m_loading) {
            parts.append({QStringLiteral("loading"), [] {
                              auto* box = new QWidget;
                              auto* centre = new QVBoxLayout(box);
                              centre->setContentsMargins(0, 16, 0, 16);
                              centre->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
                              return box;
                          }});
        } else {
            parts.append({QStringLiteral("list"),
                          [this] {
                              auto* list = new TaskBox;
                              auto* entries = new QVBoxLayout(list);
                              entries->setContentsMargins(12, 4, 12, 4);
                              entries->setSpacing(0);
                              // Belongs to the list just made and is replaced whenever the list is
                              // made anew. The updater below uses it unchecked, which relies on
                              // this function having run first.
                              m_entries = new TlKeyedChildren(entries);
                              return list;
                          },
                          [this, &l10n](QWidget*) {
                              const QList<TemplateTask> list = shown();
                              // The keys are positions, not task ids. Removing entry 1 of three
                              // turns the keys 0, 1, 2 into 0, 1: entry 1 now shows the former
                              // third task and the last entry goes.
                              QStringList places;
                              for (int i = 0; i < list.size(); ++i) places.append(QString::number(i));
                              m_entries->sync(
                                  places, [this](qsizetype) { return new TemplateEntry([this](int i) { removeAt(i); }); },
                                  [&l10n, &list](QWidget* w, qsizetype i) { static_cast<TemplateEntry*>(w)->setTask(l10n, int(i), list.at(i)); });
                          }});
        }
    }
    m_parts->setParts(parts);
    // Fetched again after every sync, because a part that was dropped or made anew leaves the old
    // pointer invalid.
    m_hierarchy = m_parts->child(QStringLiteral("hierarchy"));
    m_heading = static_cast<TlLabel*>(m_parts->child(QStringLiteral("heading")));
    m_list = m_parts->child(QStringLiteral("list"));
    // The rows are made after the buttons: Tab goes name, check box, rows, then Cancel and Save.
    tlChainTabStops(nullptr, {m_name, m_body->parentWidget(), m_cancel, m_save});
    // Comes after the pointers are renewed, so that parts made just now also get the right enabled
    // state.
    updateButtons();
    askForPlace(this);
}

// Returns true only when the dialog closes with true; closing without a value counts as false. The
// container is passed by reference and has to stay alive until the dialog is closed.
QCoro::Task<bool> showTaskTemplateDialog(QWidget* context, Container& container, std::optional<QString> templateId,
                                         QList<TemplateTask> tasks, std::function<void()> onSaved) {
    const std::optional<bool> saved = co_await showDeskDialog<bool>(
        context, new DeskTaskTemplateDialog(container, std::move(templateId), std::move(tasks), std::move(onSaved)));
    co_return saved.value_or(false);
}

}  // namespace tallowen

#include "moc_desk_task_template_dialog.cpp"
