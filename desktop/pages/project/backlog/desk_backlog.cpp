/*
 * Runs a one-way loop around the project's task query: the quick chips and the epic's remove
 * button write a changed copy through the notifier, the watcher calls rebuild(), and rebuild()
 * brings the frame up to date from what it reads. The press handlers therefore leave the widgets
 * alone. rebuild() first gathers what the frame would show and stops when that equals m_shown, the
 * record of the last build; a change of texts gets past this check by dropping m_shown. The task
 * list below gets the same container and project id.
 */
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
#include "core/widgets/tl_keyed.h"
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

// Any key but "mine" and "bugs" gets the label for blocked, so a key added to
// backlogQuickFilters() needs its own branch here.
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

// Built on the first call and kept until the program ends, so the reference stays valid. Its order
// is the order of the chips.
const QList<QString>& backlogQuickFilters() {
    static const QList<QString> keys{QStringLiteral("mine"), QStringLiteral("bugs"), QStringLiteral("blocked")};
    return keys;
}

// nullopt takes the epic filter off. The id is a by-value copy, so it can be moved into the new
// query.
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
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(20, 12, 20, 0);
    row->setSpacing(8);
    m_hint = new TlLabel;
    m_hint->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text2);
    // The layout ignores the hint's own width, so a long translation does not widen the header at
    // the buttons' cost; rebuild() puts the full text in the tooltip as well.
    m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_hint, 1);
    m_headerParts = new TlKeyedChildren(row, 1);
    column->addWidget(m_header);
    m_quickRow = new QWidget;
    auto* wrap = new TlWrapLayout(m_quickRow, 8, 8);
    wrap->setContentsMargins(20, 0, 20, 0);
    // One chip per quick filter; a press turns it on or off from what it shows now.
    m_quick = new TlKeyedList<QString, TlChip>(
        wrap, [](const QString& key) { return key; },
        [this](const QString& key) {
            auto* chip = new TlChip(QString());
            chip->setCheckable(true);
            connect(chip, &TlChip::clicked, this, [this, key] {
                // Reads m_shown at the time of the press, not when the chip was made: with "bugs"
                // in the shown filters the press sends false, without it (or before a first build)
                // true.
                setQuickFilter(key, !(m_shown && m_shown->quick.contains(key)));
            });
            return chip;
        },
        [this](TlChip* chip, const QString& key) {
            const bool on = m_shown && m_shown->quick.contains(key);
            chip->setText(quickFilterLabel(tlCatalogue(this), key));
            chip->setSelected(on);
            chip->setChecked(on);
        });
    column->addWidget(m_quickRow);
    m_list = new DeskTaskList(container, m_projectId, std::move(openTask), true);
    column->addWidget(m_list, 1);
    // Comes after the widgets, since rebuild() writes to the hint, the header parts and the chips.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // New texts change none of the fields in Shown, so without this reset rebuild() would
        // return early and leave the old ones standing.
        m_shown.reset();
        m_watcher->rebuild();
    });
}

DeskBacklog::~DeskBacklog() = default;

QList<TlChip*> DeskBacklog::quickChips() const {
    QList<TlChip*> chips;
    for (QWidget* chip : m_quick->widgets()) chips.append(static_cast<TlChip*>(chip));
    return chips;
}

void DeskBacklog::setEpicFilter(std::optional<QString> epicId) {
    // The change starts from the query held now, so its other parts survive; the frame follows
    // through the watcher.
    m_container.notifier(taskQueryProvider(m_projectId)).update([&](const TaskQuery& q) { return withEpicFilter(q, epicId); });
}

void DeskBacklog::setQuickFilter(const QString& key, bool on) {
    m_container.notifier(taskQueryProvider(m_projectId)).update([&](const TaskQuery& q) { return withQuickFilter(q, key, on); });
}

void DeskBacklog::openEpics() {
    // Read once, not watched: the dialog gets the right as it is at opening.
    const ProjectPermissions permissions = m_container.read(projectPermissionsProvider(m_projectId));
    // The dialog's callback may come when this page is gone; the guarded pointer then makes it do
    // nothing.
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
    // epicName takes part in the comparison, so when the epics arrive after the filter was set the
    // two differ and the chip appears; a renamed epic gets its new name the same way. A query
    // change outside the epic and the quick filters ends here.
    if (m_shown == shown) return;
    // Stored before the controls are updated, because the quick chips read their state from
    // m_shown in setValues() below.
    m_shown = shown;

    // The frame's controls are kept by what they are: a chip just pressed keeps the focus and shows its new
    // state, and only a control that came or went (the epic's chip, a right) is made or dropped.
    const AppLocalizations& l10n = tlCatalogue(this);
    m_hint->setText(l10n.deskSpBacklogHint());
    m_hint->setToolTip(l10n.deskSpBacklogHint());
    QList<TlKeyedPart> parts;
    if (shown.epicName) {
        const QString name = *shown.epicName;
        // The keys are what child() looks up after setParts(), so both places must use the same
        // words. The first function makes the control, the second gives it its text, so a switch
        // to another epic can keep the chip and change the name.
        parts.append({QStringLiteral("epic"),
                      [] {
                          auto* chip = new TlChip(QString());
                          chip->setSelected(true);
                          // The chip just shows the filter and has no press handler; the button
                          // beside it takes the filter off.
                          chip->setFocusPolicy(Qt::NoFocus);
                          return chip;
                      },
                      [&l10n, name](QWidget* w) { static_cast<TlChip*>(w)->setText(l10n.epcEpicFilterChip(name)); }});
        parts.append({QStringLiteral("epic-remove"),
                      [this] {
                          auto* remove = new TlIconButton(TlIcons::close, QString(), 28);
                          connect(remove, &TlIconButton::clicked, this, [this] { setEpicFilter(std::nullopt); });
                          return remove;
                      },
                      [&l10n, name](QWidget* w) {
                          // The button has an icon and no text, so the tooltip and the accessible
                          // name have to say what it clears.
                          w->setToolTip(l10n.epcEpicFilterClear(name));
                          w->setAccessibleName(l10n.epcEpicFilterClear(name));
                      }});
    }
    const auto labelled = [](QString text) { return [text](QWidget* w) { static_cast<TlButton*>(w)->setText(text); }; };
    if (shown.mayCreate) {
        parts.append({QStringLiteral("create-issue"),
                      [this] {
                          auto* button = backlogButton(QString(), kAddTaskIcon, TlButtonVariant::primary);
                          connect(button, &TlButton::clicked, this,
                                  [this] { launch("backlog", showCreateIssueDialog(this, m_container, m_projectId)); });
                          return button;
                      },
                      labelled(l10n.ciwCreateIssueTitle())});
    }
    parts.append({QStringLiteral("epics"),
                  [this] {
                      auto* button = backlogButton(QString(), TlIcons::bolt, TlButtonVariant::secondary);
                      connect(button, &TlButton::clicked, this, [this] { openEpics(); });
                      return button;
                  },
                  labelled(l10n.epcEpicsTitle())});
    if (shown.mayManage) {
        parts.append({QStringLiteral("create-sprint"),
                      [this] {
                          auto* button = backlogButton(QString(), TlIcons::add, TlButtonVariant::secondary);
                          connect(button, &TlButton::clicked, this,
                                  [this] { launch("sprints", createSprint(this, m_container, m_projectId)); });
                          return button;
                      },
                      labelled(l10n.deskSpCreate())});
    }
    m_headerParts->setParts(parts);
    // Looked up anew after setParts(), since a control may have just been made or dropped. The
    // members are guarded pointers and turn null when their control is deleted.
    m_epicChip = static_cast<TlChip*>(m_headerParts->child(QStringLiteral("epic")));
    m_epicRemove = static_cast<TlIconButton*>(m_headerParts->child(QStringLiteral("epic-remove")));
    m_createIssue = static_cast<TlButton*>(m_headerParts->child(QStringLiteral("create-issue")));
    m_epics = static_cast<TlButton*>(m_headerParts->child(QStringLiteral("epics")));
    m_createSprint = static_cast<TlButton*>(m_headerParts->child(QStringLiteral("create-sprint")));

    // The keys are the same in every build; the call is for the chips' labels and on/off state,
    // taken from the m_shown set above.
    m_quick->setValues(backlogQuickFilters());
}

}  // namespace tallowen

#include "moc_desk_backlog.cpp"
