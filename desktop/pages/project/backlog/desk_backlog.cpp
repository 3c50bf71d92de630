#include "desktop/pages/project/backlog/desk_backlog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"
#include "desktop/pages/project/backlog/desk_epics_dialog.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "features/projects/data/project_epics_api.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_query_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAddTaskIcon{0xf23a};

QString quickFilterLabel(const AppLocalizations& l10n, const QString& key) {
    if (key == QLatin1String("mine")) return l10n.qflQuickFilterMyWork();
    if (key == QLatin1String("bugs")) return l10n.qflQuickFilterBugs();
    return l10n.qflQuickFilterBlocked();
}

TlButton* backlogButton(const QString& label, const TlIcon& icon, TlButtonVariant variant) {
    auto* button = new TlButton(label, variant);
    button->setCompact(true);
    button->setLeadingIcon(icon);
    button->setMinimumButtonHeight(32);
    button->setFixedHeight(32);
    return button;
}

}  // namespace

const QList<QString>& backlogQuickFilters() {
    static const QList<QString> keys{QStringLiteral("mine"), QStringLiteral("bugs"), QStringLiteral("blocked")};
    return keys;
}

TaskQuery withEpicFilter(const TaskQuery& query, std::optional<QString> epicId) {
    return query.copyWith([&](TaskQueryFields& f) { f.epicId = std::move(epicId); });
}

TaskQuery withQuickFilter(const TaskQuery& query, const QString& key, bool on) {
    return query.copyWith([&](TaskQueryFields& f) {
        if (on) f.quickFilters.insert(key);
        else f.quickFilters.remove(key);
    });
}

DeskBacklog::DeskBacklog(Container& container, QString projectId, std::function<void(const TaskItem&)> openTask,
                         QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The frame's rows line up with the list's filter bar.
    m_header = new QWidget;
    new QHBoxLayout(m_header);
    m_header->layout()->setContentsMargins(20, 12, 20, 0);
    column->addWidget(m_header);
    m_quickRow = new QWidget;
    auto* wrap = new TlWrapLayout(m_quickRow, 8, 8);
    wrap->setContentsMargins(20, 0, 20, 0);
    column->addWidget(m_quickRow);
    m_list = new DeskTaskList(container, m_projectId, std::move(openTask), true);
    column->addWidget(m_list, 1);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        m_shown.reset();
        m_watcher->rebuild();
    });
}

DeskBacklog::~DeskBacklog() = default;

void DeskBacklog::setEpicFilter(std::optional<QString> epicId) {
    m_container.notifier(taskQueryProvider(m_projectId)).update([&](const TaskQuery& q) { return withEpicFilter(q, epicId); });
}

void DeskBacklog::setQuickFilter(const QString& key, bool on) {
    m_container.notifier(taskQueryProvider(m_projectId)).update([&](const TaskQuery& q) { return withQuickFilter(q, key, on); });
}

void DeskBacklog::openEpics() {
    const ProjectPermissions permissions = m_container.read(projectPermissionsProvider(m_projectId));
    QPointer<DeskBacklog> self(this);
    launch("epics", showEpicsDialog(this, m_container, permissions->canManageSettings, [self](const QString& epicId) {
               if (self) self->setEpicFilter(epicId);
           }, m_projectId));
}

void DeskBacklog::rebuild() {
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    const TaskQuery query = m_watcher->watch(taskQueryProvider(m_projectId));
    Shown shown;
    shown.epicId = query->epicId;
    shown.quick = query->quickFilters.toList();
    shown.mayCreate = permissions->canCreateTasks;
    shown.mayManage = permissions->canManageSettings;
    if (query->epicId) {
        // The epics are watched only while a filter is set; an epic not (yet) among them shows no chip.
        const AsyncValue<QList<ProjectEpic>> epics = m_watcher->watch(projectEpicsProvider(m_projectId));
        if (epics.hasValue()) {
            for (const ProjectEpic& epic : epics.value())
                if (epic.id == *query->epicId) shown.epicName = epic.name;
        }
    }
    if (m_shown == shown) return;
    m_shown = shown;

    const AppLocalizations& l10n = tlCatalogue(this);
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) && !m_list->isAncestorOf(QApplication::focusWidget());
    auto* row = static_cast<QHBoxLayout*>(m_header->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    row->setSpacing(8);
    auto* hint = new TlLabel(l10n.deskSpBacklogHint());
    hint->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hint->setToolTip(l10n.deskSpBacklogHint());
    row->addWidget(hint, 1);
    if (shown.epicName) {
        m_epicChip = new TlChip(l10n.epcEpicFilterChip(*shown.epicName));
        m_epicChip->setSelected(true);
        m_epicChip->setFocusPolicy(Qt::NoFocus);
        row->addWidget(m_epicChip);
        m_epicRemove = new TlIconButton(TlIcons::close, l10n.epcEpicFilterClear(*shown.epicName), 28);
        connect(m_epicRemove, &TlIconButton::clicked, this, [this] { setEpicFilter(std::nullopt); });
        row->addWidget(m_epicRemove);
    }
    if (shown.mayCreate) {
        m_createIssue = backlogButton(l10n.ciwCreateIssueTitle(), kAddTaskIcon, TlButtonVariant::primary);
        connect(m_createIssue, &TlButton::clicked, this,
                [this] { launch("backlog", showCreateIssueDialog(this, m_container, m_projectId)); });
        row->addWidget(m_createIssue);
    }
    m_epics = backlogButton(l10n.epcEpicsTitle(), TlIcons::bolt, TlButtonVariant::secondary);
    connect(m_epics, &TlButton::clicked, this, [this] { openEpics(); });
    row->addWidget(m_epics);
    if (shown.mayManage) {
        m_createSprint = backlogButton(l10n.deskSpCreate(), TlIcons::add, TlButtonVariant::secondary);
        connect(m_createSprint, &TlButton::clicked, this,
                [this] { launch("sprints", createSprint(this, m_container, m_projectId)); });
        row->addWidget(m_createSprint);
    }

    QLayout* wrap = m_quickRow->layout();
    while (QLayoutItem* item = wrap->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_quickChips.clear();
    for (const QString& key : backlogQuickFilters()) {
        auto* chip = new TlChip(quickFilterLabel(l10n, key));
        const bool on = query->quickFilters.contains(key);
        chip->setSelected(on);
        chip->setCheckable(true);
        chip->setChecked(on);
        connect(chip, &TlChip::clicked, this, [this, key, on] { setQuickFilter(key, !on); });
        wrap->addWidget(chip);
        m_quickChips.append(chip);
    }
    if (hadFocus) m_epics->setFocus(Qt::OtherFocusReason);
}

}  // namespace tallowen

#include "moc_desk_backlog.cpp"
