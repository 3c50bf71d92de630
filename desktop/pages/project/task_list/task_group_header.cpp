#include "desktop/pages/project/task_list/task_group_header.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// Points: whole, or with one decimal in the interface language's marks.
QString figure(double value, const QLocale& locale) {
    return patternNumber(value, QStringLiteral("#,##0.#"), locale);
}

// A figure of the row (a count, the dates, the progress): it keeps its whole text while the name and the
// goal give way.
TlLabel* muted(const QString& text, qreal size, int weight = 400) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(TlTextStyle{size, weight, 1.3, 0, {}, false}, &TlColors::text3);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace

QString taskSprintDay(const std::optional<QString>& text, const QLocale& locale) {
    if (!text) return QStringLiteral("?");
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    if (!day.isValid()) return QStringLiteral("?");
    return formatDateSkeleton(day, "MMMd", locale);
}

TaskSprintHealth taskSprintHealth(const AppLocalizations& l10n, const Sprint& sprint, const QList<TaskItem>& tasks) {
    double total = 0, donePoints = 0;
    int done = 0;
    for (const TaskItem& task : tasks) {
        const double points = task->storyPoints.value_or(0);
        total += points;
        if (task->completedAt) {
            ++done;
            donePoints += points;
        }
    }
    const QLocale locale(l10n.localeName());
    if (sprint.status == SprintStatus::active) {
        const QString progress = total > 0 ? l10n.spwSprintCompletedPoints(figure(donePoints, locale), figure(total, locale))
                                           : l10n.spwSprintCompletedCount(QString::number(done), QString::number(tasks.size()));
        return {progress, l10n.spwSprintScopeAdded(QString::number(sprint.scopeAdded))};
    }
    return {QStringLiteral("· ") + l10n.spwSprintPointsTotal(figure(total, locale)), QString()};
}

TaskGroupHeader::TaskGroupHeader(TaskGroupHeaderInputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(30);  // the table gives its section line (36 px) to the header
    rebuild();
}

void TaskGroupHeader::setInputs(TaskGroupHeaderInputs inputs) {
    m_inputs = std::move(inputs);
    rebuild();
    update();
}

QString TaskGroupHeader::title() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_inputs.backlogGroup) return l10n.deskTabBacklog();
    if (m_inputs.sprint && m_inputs.sprint->status == SprintStatus::active) return l10n.deskSpCurrent(m_inputs.group->title);
    return m_inputs.group->title;
}

QString TaskGroupHeader::accessibleNameText() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    return m_inputs.collapsed ? l10n.deskExpandGroup(title()) : l10n.deskCollapseGroup(title());
}

void TaskGroupHeader::accessibleState(QAccessible::State& state) const {
    TlAccessibleControl::accessibleState(state);
    state.expandable = true;
    state.expanded = !m_inputs.collapsed;
    state.collapsed = m_inputs.collapsed;
}

QStringList TaskGroupHeader::accessibleActions() const {
    return {QAccessibleActionInterface::pressAction()};
}

void TaskGroupHeader::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::pressAction() && m_inputs.toggle) m_inputs.toggle();
}

void TaskGroupHeader::rebuild() {
    // The row's parts are made anew: delete the old layout and every child it placed.
    if (QLayout* old = layout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete old;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    auto* row = new QHBoxLayout(this);
    row->setSizeConstraint(QLayout::SetNoConstraint);  // the row keeps its height; its parts fit into it
    row->setContentsMargins(8 + 18 + 6 + 9 + 8, 4, 12, 4);
    row->setSpacing(8);
    const std::optional<Sprint>& sprint = m_inputs.sprint;

    if (sprint && m_inputs.mayManage && m_inputs.rename) {
        auto* name = new SprintInlineName(sprint->name, title(), [this](QString text) {
            if (m_inputs.sprint && m_inputs.rename) m_inputs.rename(*m_inputs.sprint, std::move(text));
        });
        name->setFixedHeight(28);  // its editor is taller than the 38 px row allows
        row->addWidget(name);
    } else {
        auto* name = new TlLabel(title());
        name->setFixedStyle(TlTextStyle{13.5, sprint ? 700 : 600, 1.3, 0, {}, false}, &TlColors::text);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name);
    }

    if (sprint) {
        const bool active = sprint->status == SprintStatus::active;
        auto* pill = new TlPill(active ? l10n.deskSpActive() : l10n.deskSpPlanned(), active ? TlTone::blue : TlTone::gray);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(pill);
        const bool noDates = !sprint->start && !sprint->end;
        const QString days = taskSprintDay(sprint->start, locale) + QStringLiteral(" – ") + taskSprintDay(sprint->end, locale);
        if (m_inputs.mayManage && m_inputs.changeDates) {
            auto* dates = new TlButton(noDates ? l10n.spiAddDates() : days, TlButtonVariant::ghost);
            dates->setCompact(true);
            dates->setMinimumButtonHeight(26);
            dates->setFixedHeight(26);  // fits the 38 px row
            dates->setToolTip(l10n.spiEditSprintDates());
            connect(dates, &TlButton::clicked, this, [this] { m_inputs.changeDates(*m_inputs.sprint); });
            row->addWidget(dates);
        } else if (!noDates) {
            row->addWidget(muted(days, 12));
        }
    }
    const int count = int(m_inputs.group->tasks.size());
    row->addWidget(muted(sprint ? l10n.deskSpItems(count) : QString::number(count), 12.5, 500));
    if (sprint) {
        const TaskSprintHealth health = taskSprintHealth(l10n, *sprint, m_inputs.group->tasks);
        row->addWidget(muted(health.progress, 12));
        if (!health.scope.isEmpty()) {
            TlLabel* scope = muted(health.scope, 12);
            scope->setToolTip(l10n.spwSprintScopeAddedTooltip());
            scope->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            row->addWidget(scope);
        }
        if (sprint->goal && !sprint->goal->isEmpty()) {
            TlLabel* goal = muted(*sprint->goal, 12);
            QFont f = goal->font();
            f.setItalic(true);
            goal->setFont(f);
            goal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(goal, 1);
        }
    }
    row->addStretch(1);
    if (sprint && m_inputs.createIssue) {
        auto* create = new TlIconButton(TlIcons::add, l10n.ciwCreateIssueTitle(), 26);  // fits the row
        create->setIconSize(18);
        connect(create, &TlIconButton::clicked, this, [this] { m_inputs.createIssue(*m_inputs.sprint); });
        row->addWidget(create);
    }
    if (sprint && m_inputs.mayManage) {
        const bool planned = sprint->status == SprintStatus::planned;
        const auto& act = planned ? m_inputs.start : m_inputs.complete;
        if (sprint->status != SprintStatus::completed && act) {
            auto* action = new TlButton(planned ? l10n.deskSpStart() : l10n.deskSpComplete(), TlButtonVariant::ghost);
            action->setCompact(true);
            action->setMinimumButtonHeight(26);
            action->setFixedHeight(26);  // fits the 38 px row
            connect(action, &TlButton::clicked, this, [this, planned] {
                if (planned) m_inputs.start(*m_inputs.sprint);
                else m_inputs.complete(*m_inputs.sprint);
            });
            row->addWidget(action);
        }
        if (m_inputs.edit) {
            auto* edit = new TlIconButton(TlIcons::edit, l10n.deskSpEdit(), 26);
            edit->setIconSize(16);
            connect(edit, &TlIconButton::clicked, this, [this] { m_inputs.edit(*m_inputs.sprint); });
            row->addWidget(edit);
        }
    }
    // Every part stands on the row's middle line. In a narrow list the name, the figures and the goal give
    // way; the state, the dates and the buttons keep their width.
    for (int i = 0; i < row->count(); ++i) {
        QWidget* part = row->itemAt(i)->widget();
        if (!part) continue;
        row->setAlignment(part, Qt::AlignVCenter);
        if (i > 0 && !qobject_cast<TlLabel*>(part)) part->setSizePolicy(QSizePolicy::Fixed, part->sizePolicy().verticalPolicy());
    }
}

void TaskGroupHeader::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const TlIcon arrow = m_inputs.collapsed ? TlIcons::chevronRight : TlIcons::expandMore;
    arrow.paint(p, QRectF(8, r.center().y() - 9, 18, 18), 18, c.text2);
    p.fillPath(tlRoundedPath(QRectF(8 + 18 + 6, r.center().y() - 4.5, 9, 9), 3),
               colorFromHex(m_inputs.group->color.value_or(QString())));
    if (hasFocus() && focusPolicy() != Qt::NoFocus) tlPaintFocusMark(p, this, tlRoundedPath(r.adjusted(1, 1, -1, -1), 6));
}

void TaskGroupHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_inputs.toggle)
        m_inputs.toggle();
}

void TaskGroupHeader::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_inputs.toggle) {
        m_inputs.toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TaskGroupHeader::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

}  // namespace tallowen

#include "moc_task_group_header.cpp"
