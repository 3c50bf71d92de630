/*
 * Turns the history of a task into sentences and shows them in a list that follows changes. The
 * watcher reads the activity provider and runs rebuild, which hands the value to the async view;
 * with data at hand the view calls buildLines, which takes its lines from activityLines, where
 * activitySentence words each log entry. A retry only invalidates the provider, and the new answer
 * arrives by the same path. The view must exist before the watcher's first rebuild, because
 * rebuild writes to it.
 */
#include "features/tasks/presentation/panel/task_activity_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_page.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_sections.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kHistory{0xe889};

// A missing person and a person without a name both give the empty text, which activitySentence
// tests to choose its fallback. The label of an entry has the same type, so its name is read here
// too.
QString personName(const std::optional<ActivityPerson>& person) {
    return person ? (*person)->name.value_or(QString()) : QString();
}

// A start or due date of the history: a local date of the locale when it reads as a date-time, else the text
// itself; none gives the empty text.
QString activityDate(const std::optional<QString>& value, const QLocale& locale) {
    if (!value) return {};
    QDateTime time = QDateTime::fromString(*value, Qt::ISODateWithMs);
    if (!time.isValid()) time = QDateTime::fromString(*value, Qt::ISODate);
    if (!time.isValid()) return *value;
    // The day can differ from the one in the text: "2024-03-05T23:30:00Z" is shown as 6 March to a
    // user two hours ahead of UTC.
    return formatSkeleton(time.toLocalTime(), "yMMMd", locale);
}

QString fieldLabel(const AppLocalizations& l10n, const ActivityEntry& entry) {
    switch (entry.field()) {
        case ActivityField::name: return l10n.taskName();
        case ActivityField::status: return l10n.status();
        case ActivityField::priority: return l10n.priority();
        case ActivityField::phase: return l10n.phase();
        case ActivityField::startDate: return l10n.fieldStartDate();
        case ActivityField::endDate: return l10n.fieldDueDate();
        case ActivityField::estimation: return l10n.estimate();
        case ActivityField::description: return l10n.deskColDescription();
        case ActivityField::progress: return l10n.deskPsProgress();
        case ActivityField::weight: return l10n.deskWeight();
        // A field without a caption of its own shows the attribute name as the entry carries it,
        // untranslated.
        default: return entry->attributeType;
    }
}

}  // namespace

// Fields whose change does not read as "from one value to another" return from inside the switch;
// the rest fall through to the comparison of the previous and current values at the end.
QString activitySentence(const AppLocalizations& l10n, const ActivityEntry& entry, const QLocale& locale) {
    QString actor = personName(entry->doneBy);
    if (actor.isEmpty()) actor = l10n.deskSomeone();
    const ActivityKind kind = entry.kind();
    const ActivityField field = entry.field();
    switch (field) {
        case ActivityField::assignee: {
            QString person = personName(entry->assignedUser);
            // Without a name on the assigned user, the entry's current value stands in for the
            // person.
            if (person.isEmpty()) person = entry->current.value_or(QString());
            return kind == ActivityKind::unassign ? l10n.deskActivityUnassigned(actor, person)
                                                  : l10n.deskActivityAssigned(actor, person);
        }
        case ActivityField::label: {
            QString label = personName(entry->label);
            if (label.isEmpty()) label = entry->current.value_or(QString());
            // Both kinds count as a removal; any other kind reads as the label being added.
            return kind == ActivityKind::delete_ || kind == ActivityKind::unassign
                       ? l10n.deskActivityLabelRemoved(actor, label)
                       : l10n.deskActivityLabelAdded(actor, label);
        }
        // Only the fact of the change is told, so the old and new description texts never land in
        // the sentence.
        case ActivityField::description: return l10n.deskActivityUpdated(actor, fieldLabel(l10n, entry));
        case ActivityField::attachment:
            return kind == ActivityKind::delete_ ? l10n.deskActivityAttachmentRemoved(actor)
                                                 : l10n.deskActivityAttachmentAdded(actor);
        case ActivityField::comment: return l10n.deskActivityCommented(actor);
        case ActivityField::archive:
            // Only the exact text "true" reads as archived; a missing value or any other text
            // gives the unarchived sentence.
            return entry->current == QStringLiteral("true") ? l10n.deskActivityArchived(actor)
                                                            : l10n.deskActivityUnarchived(actor);
        default: break;
    }
    const bool dated = field == ActivityField::startDate || field == ActivityField::endDate;
    const QString before = dated ? activityDate(entry->previous, locale) : entry->previous.value_or(QString());
    const QString after = dated ? activityDate(entry->current, locale) : entry->current.value_or(QString());
    const QString label = fieldLabel(l10n, entry);
    // An empty text counts as no value. "To do" to "Done" gives the changed sentence, nothing to
    // "Done" the set one, "Done" to nothing the cleared one, and nothing on both sides only says
    // that the field was updated.
    if (!before.isEmpty() && !after.isEmpty()) return l10n.deskActivityChanged(actor, label, before, after);
    if (!after.isEmpty()) return l10n.deskActivitySet(actor, label, after);
    if (!before.isEmpty()) return l10n.deskActivityCleared(actor, label);
    return l10n.deskActivityUpdated(actor, label);
}

QList<ActivityLine> activityLines(const AppLocalizations& l10n, const TaskActivity& activity, const QLocale& locale) {
    QList<ActivityLine> lines;
    const QList<ActivityEntry>& logs = activity->logs;
    lines.reserve(logs.size() + 1);
    for (auto it = logs.crbegin(); it != logs.crend(); ++it) {
        const ActivityEntry& entry = *it;
        QString avatar;
        // The person is optional and must be tested before it is dereferenced. An entry without
        // one keeps an empty name and picture in its line, while its sentence still names
        // "someone".
        if (entry->doneBy) avatar = (*entry->doneBy)->avatarUrl.value_or(QString());
        lines.append(ActivityLine{entry->createdAt, personName(entry->doneBy), avatar,
                                  activitySentence(l10n, entry, locale)});
    }
    // The creation is not among the logs but stands in fields of the activity itself, hence the
    // one extra place reserved above.
    if (activity->name && !activity->name->isEmpty()) {
        lines.append(ActivityLine{activity->createdAt, *activity->name, activity->avatarUrl.value_or(QString()),
                                  l10n.deskActivityCreated(*activity->name)});
    }
    return lines;
}

TaskActivityView::TaskActivityView(Container& container, TaskKey task, QWidget* parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new AsyncValueView<TaskActivity>(
        [this](const TaskActivity& activity, QWidget* shown) { return buildLines(activity, shown); }, this);
    m_view->setRetryEnabled(true);
    layout->addWidget(m_view);
    connect(m_view, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*taskActivityProvider(TaskDetailKey{m_task.projectId, m_task.taskId})); });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

QString TaskActivityView::form() const {
    return m_view->form();
}

void TaskActivityView::rebuild() {
    const AsyncValue<TaskActivity> value =
        m_watcher->watch(taskActivityProvider(TaskDetailKey{m_task.projectId, m_task.taskId}));
    // The view builds no lines without a value, so the old ones are dropped here; otherwise
    // lines() would go on reporting them during loading or after an error.
    if (!value.hasValue()) m_lines.clear();
    m_view->setValue(value);
}

// The lines are kept by what they say: a new answer (the task changed) adds or drops only the lines that
// came or went, and the list keeps where it was scrolled to.
QWidget* TaskActivityView::buildLines(const TaskActivity& activity, QWidget* shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    m_lines = activityLines(l10n, activity, locale);
    if (m_lines.isEmpty()) return new TlEmptyState(l10n.deskNoActivity(), {.icon = kHistory, .compact = true});
    // The list is reused only when the widget on show is still the scroll area and its keyed rows
    // are alive. After the empty state, or on the first data, a new list is made.
    auto* scroll = qobject_cast<QScrollArea*>(shown);
    if (!scroll || !m_rows) {
        scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The list has nothing to press: its one stop is the list itself, which the arrow keys scroll.
        scroll->setAccessibleName(l10n.deskHwActivity());
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(14);
        column->addStretch(1);
        m_rows = new TlKeyedChildren(column);
        tlSetScrollContent(scroll, content);
    }
    QStringList keys;
    for (const ActivityLine& line : m_lines)
        keys.append(QStringList{line.time ? line.time->toString(Qt::ISODateWithMs) : QString(), line.person, line.avatarUrl,
                                line.sentence}
                        .join(QChar(0x1f)));
    // The last callback, for rows that stay, is empty because an equal key means equal content,
    // which leaves nothing to update.
    m_rows->sync(
        keys,
        [&](qsizetype i) -> QWidget* {
            const ActivityLine& line = m_lines.at(i);
            auto* holder = new QWidget;
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(10);
            auto* avatar = new TlAvatar(line.person, 26);
            if (!line.avatarUrl.isEmpty()) avatar->setImageUrl(line.avatarUrl);
            row->addWidget(avatar, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* sentence = new TlLabel(line.sentence);
            sentence->setStyleRole(&TlTextTheme::body, &TlColors::text);
            sentence->setWrapping(true);
            texts->addWidget(sentence);
            // A line without a time has no second label, and its sentence stands alone beside the
            // avatar.
            if (line.time) {
                const QDateTime local = line.time->toLocalTime();
                auto* time = new TlLabel(formatSkeleton(local, "yMMMd", locale) + u' ' + formatSkeleton(local, "jm", locale));
                time->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
                texts->addWidget(time);
            }
            row->addLayout(texts, 1);
            return holder;
        },
        [](QWidget*, qsizetype) {});
    return scroll;
}

}  // namespace tallowen
