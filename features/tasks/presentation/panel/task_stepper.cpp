/*
 * Steps from an open task to its neighbours in a list, with two arrows and a count. maybe() builds
 * the widget only if the task is in a list worth stepping through; a click then passes the
 * neighbour's key to the navigate callback. The list and position stay fixed for the widget's
 * life, so showing another position takes a new stepper.
 */
#include "features/tasks/presentation/panel/task_stepper.h"

#include <QHBoxLayout>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_binding.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kArrowUp{0xe316};    // keyboard_arrow_up
constexpr TlIcon kArrowDown{0xe313};  // keyboard_arrow_down

}  // namespace

// A list of one has nowhere to step, so it counts as not found. If an id occurs twice, the first
// place wins.
std::optional<int> TaskStepper::indexIn(const QList<TaskKey>& tasks, const QString& taskId) {
    if (tasks.size() < 2) return std::nullopt;
    for (int i = 0; i < tasks.size(); ++i)
        if (tasks.at(i).taskId == taskId) return i;
    return std::nullopt;
}

// Callers must expect null, which means there is nothing to show.
TaskStepper* TaskStepper::maybe(Navigate navigate, const QList<TaskKey>& tasks, const QString& taskId,
                                QWidget* parent) {
    const std::optional<int> index = indexIn(tasks, taskId);
    if (!index) return nullptr;
    return new TaskStepper(tasks, *index, std::move(navigate), parent);
}

TaskStepper::TaskStepper(QList<TaskKey> tasks, int index, Navigate navigate, QWidget* parent)
    : QWidget(parent), m_tasks(std::move(tasks)), m_index(index), m_navigate(std::move(navigate)) {
    tlSetAccessibleRole(this, QAccessible::Grouping);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    m_previous = new TlIconButton(kArrowUp, {}, 30, this);
    m_next = new TlIconButton(kArrowDown, {}, 30, this);
    m_previous->setStyle(TlIconButtonStyle::ghost);
    m_next->setStyle(TlIconButtonStyle::ghost);
    m_count = new TlLabel({}, this);
    // Tabular figures have equal widths, so counts with the same number of digits line up.
    m_count->setFixedStyle(tlTextRoles().captionEmphasis.withTabular().withHeight(1.2), &TlColors::text3);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(40);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_count);
    connect(m_previous, &TlIconButton::clicked, this, [this] { step(-1); });
    connect(m_next, &TlIconButton::clicked, this, [this] { step(1); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        setAccessibleName(l10n.taskStepperLabel());
        m_previous->setToolTip(l10n.previousTask());
        m_previous->setAccessibleName(l10n.previousTask());
        m_next->setToolTip(l10n.nextTask());
        m_next->setAccessibleName(l10n.nextTask());
        // The index starts at 0 and the count at 1: index 2 of 7 tasks passes 3 and 7.
        m_count->setText(l10n.taskStepperCount(m_index + 1, int(m_tasks.size())));
    });
    refresh();
}

// m_index does not move here; only the callback acts. Steps past either end are ignored, and an
// empty callback makes a step do nothing.
void TaskStepper::step(int delta) {
    const int target = m_index + delta;
    if (target < 0 || target >= m_tasks.size() || delta == 0) return;
    if (m_navigate) m_navigate(m_tasks.at(target));
}

void TaskStepper::refresh() {
    // An arrow with nowhere to go is drawn faded in the text colour, one that steps in the second text colour.
    const bool hasPrevious = m_index > 0;
    // Of three tasks, index 0 enables only the next arrow, 1 both and 2 only the previous one.
    const bool hasNext = m_index < m_tasks.size() - 1;
    m_previous->setEnabled(hasPrevious);
    m_next->setEnabled(hasNext);
    m_previous->setIconColorRole(hasPrevious ? &TlColors::text2 : &TlColors::text);
    m_next->setIconColorRole(hasNext ? &TlColors::text2 : &TlColors::text);
}

bool TaskStepper::event(QEvent* event) {
    // Sets the arrows' colour roles again after a theme change, then lets QWidget handle the event
    // as usual.
    if (event->type() == TlThemeChangeEvent::eventType()) refresh();
    return QWidget::event(event);
}

}  // namespace tallowen
