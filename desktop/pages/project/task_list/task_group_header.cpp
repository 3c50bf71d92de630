/*
 * Builds and paints the header row of a task group, and turns clicks, keys and accessibility
 * actions into the one toggle callback. Inputs arrive as a whole; rebuild turns them into a list
 * of keyed parts (name, figures, room, buttons), and m_parts makes, updates or drops widgets to
 * match that list. Because a kept widget outlives the inputs it was made with, the handlers read
 * m_inputs when they fire instead of capturing a sprint or a callback. The fold arrow, the colour
 * square and the focus mark are not widgets but are drawn in paintEvent, so the left margin of the
 * layout has to leave room for them.
 */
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
#include "core/widgets/tl_keyed.h"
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
    // With English marks 1234.5 reads "1,234.5" and 8.0 reads "8".
    return patternNumber(value, QStringLiteral("#,##0.#"), locale);
}

// A figure of the row (a count, the dates, the progress): it keeps its whole text while the name and the
// goal give way.
TlLabel* muted(const QString& text, const TlTextStyle& style) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3), &TlColors::text3);
    // Clicks on the text pass through to the header, so the whole row folds the section and not
    // just its empty space.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace

QString taskSprintDay(const std::optional<QString>& text, const QLocale& locale) {
    if (!text) return QStringLiteral("?");
    // Only the first ten characters are read, so "2030-03-04T22:00:00Z" counts as 2030-03-04. The
    // day is taken as written, with no time zone shift.
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    if (!day.isValid()) return QStringLiteral("?");
    return formatDateSkeleton(day, "MMMd", locale);
}

// A task without story points adds 0 to the sums but still counts as a task. For an active sprint
// with tasks of 3 points (completed), 5 points and none, total is 8 and donePoints is 3, so the
// progress shows 3 of 8. Had none of them points, total would be 0 and the progress would show 1
// of 3 tasks. An empty active sprint shows 0 of 0.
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
        // The scope text is made even when scopeAdded is 0. The empty scope in the return below is
        // what makes figureParts leave that part out for other sprints.
        return {progress, l10n.spwSprintScopeAdded(QString::number(sprint.scopeAdded))};
    }
    return {QStringLiteral("· ") + l10n.spwSprintPointsTotal(figure(total, locale)), QString()};
}

TaskGroupHeader::TaskGroupHeader(TaskGroupHeaderInputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)) {
    // Focus by Tab and by click is needed for keyPressEvent to fold the section from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(30);  // the table gives its section line (36 px) to the header
    m_row = new QHBoxLayout(this);
    m_row->setSizeConstraint(QLayout::SetNoConstraint);  // the row keeps its height; its parts fit into it
    // The left margin is 49 px: 8 free, the 18 px arrow, 6 free, the 9 px colour square, 8 free.
    // paintEvent draws the arrow and the square with the same numbers, so change both together or
    // the name will overlap them.
    m_row->setContentsMargins(8 + 18 + 6 + 9 + 8, 4, 12, 4);
    m_row->setSpacing(8);
    // Every part stands on the row's middle line.
    m_parts = new TlKeyedChildren(m_row, 0, Qt::AlignVCenter);
    rebuild();
}

// The new inputs must be in place before rebuild, which reads them. The extra update is for the
// arrow and the colour square: they are painted, so a changed part list alone would not redraw
// them.
void TaskGroupHeader::setInputs(TaskGroupHeaderInputs inputs) {
    m_inputs = std::move(inputs);
    rebuild();
    update();
}

// The backlog group takes its translated name before any sprint is looked at; only an active
// sprint has its title wrapped in the "current" text.
QString TaskGroupHeader::title() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_inputs.backlogGroup) return l10n.deskTabBacklog();
    if (m_inputs.sprint && m_inputs.sprint->status == SprintStatus::active) return l10n.deskSpCurrent(m_inputs.group->title);
    return m_inputs.group->title;
}

// The name says what pressing will do, so a folded group reads as "expand" and an open one as
// "collapse".
QString TaskGroupHeader::accessibleNameText() const {
    const AppLocalizations& l10n = tlCatalogue(this);
    return m_inputs.collapsed ? l10n.deskExpandGroup(title()) : l10n.deskCollapseGroup(title());
}

void TaskGroupHeader::accessibleState(QAccessible::State& state) const {
    // The base fills the state first, so the fold flags set below are not overwritten by it.
    TlAccessibleControl::accessibleState(state);
    state.expandable = true;
    state.expanded = !m_inputs.collapsed;
    state.collapsed = m_inputs.collapsed;
}

QStringList TaskGroupHeader::accessibleActions() const {
    return {QAccessibleActionInterface::pressAction()};
}

void TaskGroupHeader::doAccessibleAction(const QString& name) {
    // Press is the only action offered; another name, or a header without a toggle, does nothing.
    if (name == QAccessibleActionInterface::pressAction() && m_inputs.toggle) m_inputs.toggle();
}

namespace {

// The cast is unchecked: pass only widgets of parts whose maker returns a TlLabel.
void setLabelText(QWidget* label, const QString& text) {
    static_cast<TlLabel*>(label)->setText(text);
}

}  // namespace

// The row's parts are kept by what they are, so a name being typed, the focus on a button and the figures'
// labels stay while the group's values change; only a part that came or went is made or dropped.
void TaskGroupHeader::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // One row: the name and figures, the room left, the buttons at its end.
    QList<TlKeyedPart> parts = nameParts(l10n);
    parts.append(figureParts(l10n));
    parts.append({QStringLiteral("room"), [] {
                      auto* room = new QWidget;
                      room->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
                      room->setAttribute(Qt::WA_TransparentForMouseEvents);
                      return room;
                  }});
    parts.append(actionParts(l10n));
    // This has to come before the stretch factors: QBoxLayout finds only widgets that are already
    // in the layout, and the goal's label may have just been made.
    m_parts->setParts(parts);
    // In a narrow list the name, the figures and the goal give way; the state, the dates and the buttons keep
    // their width. The goal shares the room left.
    m_row->setStretchFactor(m_parts->child(QStringLiteral("room")), 1);
    if (QWidget* shown = m_parts->child(QStringLiteral("goal"))) m_row->setStretchFactor(shown, 1);
}

// The sprint's name (to rename in place where the user may), or the group's title; a sprint's state and dates.
QList<TlKeyedPart> TaskGroupHeader::nameParts(const AppLocalizations& l10n) {
    const QLocale locale = tlLocale(this);
    const std::optional<Sprint>& sprint = m_inputs.sprint;
    QList<TlKeyedPart> lead;
    // The editable name and the plain title have different keys, so gaining or losing the right to
    // rename swaps the widget instead of casting one kind to the other.
    if (sprint && m_inputs.mayManage && m_inputs.rename) {
        lead.append({QStringLiteral("rename"),
                     [this] {
                         auto* name = new SprintInlineName(m_inputs.sprint->name, title(), [this](QString text) {
                             // The sprint and the callback are read when the edit ends, so a
                             // rename goes to the group's present sprint even if setInputs ran
                             // while the name was being typed.
                             if (m_inputs.sprint && m_inputs.rename) m_inputs.rename(*m_inputs.sprint, std::move(text));
                         });
                         name->setFixedHeight(28);  // its editor is taller than the 38 px row allows
                         return name;
                     },
                     [this](QWidget* w) { static_cast<SprintInlineName*>(w)->setSprint(m_inputs.sprint->name, title()); }});
    } else {
        const int weight = sprint ? 700 : 600;
        // The weight is part of the key because it is set only when the label is made. A header
        // that changes from a plain group ("title:600") to a sprint ("title:700") therefore gets a
        // new label instead of keeping the old weight.
        lead.append({QStringLiteral("title:%1").arg(weight),
                     [weight] {
                         auto* name = new TlLabel;
                         name->setFixedStyle(tlTextRoles().body.withWeight(weight), &TlColors::text);
                         name->setAttribute(Qt::WA_TransparentForMouseEvents);
                         return name;
                     },
                     [this](QWidget* w) { setLabelText(w, title()); }});
    }
    if (sprint) {
        const bool active = sprint->status == SprintStatus::active;
        lead.append({QStringLiteral("state"),
                     [] {
                         auto* pill = new TlPill(QString());
                         pill->setAttribute(Qt::WA_TransparentForMouseEvents);
                         pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                         return pill;
                     },
                     [&l10n, active](QWidget* w) {
                         auto* pill = static_cast<TlPill*>(w);
                         pill->setLabel(active ? l10n.deskSpActive() : l10n.deskSpPlanned());
                         pill->setTone(active ? TlTone::blue : TlTone::gray);
                     }});
        const bool noDates = !sprint->start && !sprint->end;
        // One missing end still gives a range: in English, a start of 2030-03-04 without an end
        // reads "Mar 4 – ?".
        const QString days = taskSprintDay(sprint->start, locale) + QStringLiteral(" – ") + taskSprintDay(sprint->end, locale);
        // Whoever may change the dates gets a button even when there are none, as the way to add
        // them. Others get a plain label, and nothing at all when both ends are missing.
        if (m_inputs.mayManage && m_inputs.changeDates) {
            lead.append({QStringLiteral("dates-button"),
                         [this, &l10n] {
                             auto* dates = new TlButton(QString(), TlButtonVariant::ghost);
                             dates->setCompact(true);
                             dates->setMinimumButtonHeight(26);
                             dates->setFixedHeight(26);  // fits the 38 px row
                             dates->setSizePolicy(QSizePolicy::Fixed, dates->sizePolicy().verticalPolicy());
                             dates->setToolTip(l10n.spiEditSprintDates());
                             connect(dates, &TlButton::clicked, this, [this] {
                                 // Checked again at the click, since the inputs may have changed
                                 // since the button was made and calling an empty std::function
                                 // throws.
                                 if (m_inputs.sprint && m_inputs.changeDates) m_inputs.changeDates(*m_inputs.sprint);
                             });
                             return dates;
                         },
                         [text = noDates ? l10n.spiAddDates() : days](QWidget* w) { static_cast<TlButton*>(w)->setText(text); }});
        } else if (!noDates) {
            lead.append({QStringLiteral("dates"), [] { return muted(QString(), tlTextRoles().caption); }, [days](QWidget* w) { setLabelText(w, days); }});
        }
    }
    return lead;
}

// The count of tasks, and a sprint's progress, added scope and goal.
QList<TlKeyedPart> TaskGroupHeader::figureParts(const AppLocalizations& l10n) {
    const std::optional<Sprint>& sprint = m_inputs.sprint;
    QList<TlKeyedPart> figures;
    const int count = int(m_inputs.group->tasks.size());
    const QString counted = sprint ? l10n.deskSpItems(count) : QString::number(count);
    figures.append({QStringLiteral("count"), [] { return muted(QString(), tlTextRoles().captionEmphasis); }, [counted](QWidget* w) { setLabelText(w, counted); }});
    if (sprint) {
        const TaskSprintHealth health = taskSprintHealth(l10n, *sprint, m_inputs.group->tasks);
        figures.append({QStringLiteral("progress"), [] { return muted(QString(), tlTextRoles().caption); },
                        [text = health.progress](QWidget* w) { setLabelText(w, text); }});
        if (!health.scope.isEmpty()) {
            figures.append({QStringLiteral("scope"),
                            [&l10n] {
                                TlLabel* scope = muted(QString(), tlTextRoles().caption);
                                scope->setToolTip(l10n.spwSprintScopeAddedTooltip());
                                // muted makes labels transparent to the mouse; that is undone here
                                // because such a label would never show its tooltip.
                                scope->setAttribute(Qt::WA_TransparentForMouseEvents, false);
                                return scope;
                            },
                            [text = health.scope](QWidget* w) { setLabelText(w, text); }});
        }
        if (sprint->goal && !sprint->goal->isEmpty()) {
            figures.append({QStringLiteral("goal"),
                            [] {
                                TlLabel* label = muted(QString(), tlTextRoles().caption);
                                QFont f = label->font();
                                f.setItalic(true);
                                label->setFont(f);
                                // Ignored drops the text's width from the layout's reckoning, so a
                                // long goal cannot push the buttons out; its width comes from the
                                // stretch factor that rebuild gives it.
                                label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                                return label;
                            },
                            [text = *sprint->goal](QWidget* w) { setLabelText(w, text); }});
        }
    }
    return figures;
}

// A sprint's buttons: create an issue in it, start or complete it, edit it.
QList<TlKeyedPart> TaskGroupHeader::actionParts(const AppLocalizations& l10n) {
    const std::optional<Sprint>& sprint = m_inputs.sprint;
    QList<TlKeyedPart> actions;
    // Takes any QWidget but casts it unchecked to TlButton, so the icon buttons, which get their
    // 26 px through the constructor, must not go through it.
    const auto compactButton = [](QWidget* button) {
        auto* b = static_cast<TlButton*>(button);
        b->setCompact(true);
        b->setMinimumButtonHeight(26);
        b->setFixedHeight(26);  // fits the 38 px row
        b->setSizePolicy(QSizePolicy::Fixed, b->sizePolicy().verticalPolicy());
        return b;
    };
    // Depends only on the callback, not on mayManage: someone who cannot manage sprints may still
    // create issues in one.
    if (sprint && m_inputs.createIssue) {
        actions.append({QStringLiteral("create"), [this, &l10n] {
                            auto* create = new TlIconButton(TlIcons::add, l10n.ciwCreateIssueTitle(), 26);  // fits the row
                            create->setIconSize(18);
                            connect(create, &TlIconButton::clicked, this, [this] {
                                if (m_inputs.sprint && m_inputs.createIssue) m_inputs.createIssue(*m_inputs.sprint);
                            });
                            return create;
                        }});
    }
    if (sprint && m_inputs.mayManage) {
        const bool planned = sprint->status == SprintStatus::planned;
        // Picks the callback that decides whether the button exists at all. The pick of "complete"
        // for a completed sprint has no effect, as the next condition rules that status out.
        const auto& act = planned ? m_inputs.start : m_inputs.complete;
        if (sprint->status != SprintStatus::completed && act) {
            // Start and complete have separate keys because text and handler are set only on
            // making. When a planned sprint becomes active, the old button is dropped and a new
            // one made.
            actions.append({planned ? QStringLiteral("start") : QStringLiteral("complete"), [this, &l10n, planned, compactButton] {
                                auto* action = new TlButton(planned ? l10n.deskSpStart() : l10n.deskSpComplete(), TlButtonVariant::ghost);
                                compactButton(action);
                                connect(action, &TlButton::clicked, this, [this, planned] {
                                    // Chosen afresh from the captured flag instead of capturing
                                    // act, which is only a local reference of actionParts and is
                                    // gone by the time of a click.
                                    const auto& run = planned ? m_inputs.start : m_inputs.complete;
                                    if (m_inputs.sprint && run) run(*m_inputs.sprint);
                                });
                                return action;
                            }});
        }
        if (m_inputs.edit) {
            actions.append({QStringLiteral("edit"), [this, &l10n] {
                                auto* edit = new TlIconButton(TlIcons::edit, l10n.deskSpEdit(), 26);
                                edit->setIconSize(16);
                                connect(edit, &TlIconButton::clicked, this, [this] {
                                    if (m_inputs.sprint && m_inputs.edit) m_inputs.edit(*m_inputs.sprint);
                                });
                                return edit;
                            }});
        }
    }
    return actions;
}

void TaskGroupHeader::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const TlIcon arrow = m_inputs.collapsed ? TlIcons::chevronRight : TlIcons::expandMore;
    // Half the icon's 18 px is taken from the middle line to centre it: in a 36 px row it spans 9
    // to 27, and the 9 px square below spans 13.5 to 22.5.
    arrow.paint(p, QRectF(8, r.center().y() - 9, 18, 18), 18, c.text2);
    p.fillPath(tlRoundedPath(QRectF(8 + 18 + 6, r.center().y() - 4.5, 9, 9), 3),
               colorFromHex(m_inputs.group->color.value_or(QString())));
    // Drawn last so that it lies on top, and inset by 1 px to keep the outline within the widget,
    // where painting is clipped.
    if (hasFocus() && focusPolicy() != Qt::NoFocus) tlPaintFocusMark(p, this, tlRoundedPath(r.adjusted(1, 1, -1, -1), 6));
}

void TaskGroupHeader::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, even from outside it, so the position
    // check lets a person drag off the row to call the fold off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_inputs.toggle)
        m_inputs.toggle();
}

void TaskGroupHeader::keyPressEvent(QKeyEvent* event) {
    // A key used for folding stops here. Other keys, and these too when there is no toggle, go on
    // to QWidget, which leaves them for the parent widget.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_inputs.toggle) {
        m_inputs.toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The focus mark exists only in paintEvent, so gaining or losing focus must ask for a repaint. The
// event still goes on to QWidget, which dispatches it to the usual handlers.
bool TaskGroupHeader::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

}  // namespace tallowen

#include "moc_task_group_header.cpp"
