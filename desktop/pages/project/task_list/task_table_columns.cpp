/*
 * Turns the chosen columns into table columns whose cells paint one task and start its edits.
 * taskTableColumns() puts the texts and the scope into one shared, read-only Built, and the cell
 * functions that need them hold it, so they work long after the call. When a row is bound, a cell
 * function refills the widget offered for reuse, or makes a new one, with text, a paint function
 * and, where the scope allows, a tap. A tap does not change the row: it calls back into the scope
 * or opens a menu that does. The scope is a copy, so a change in it needs new columns.
 */
#include "desktop/pages/project/task_list/task_table_columns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "desktop/widgets/task_cells.h"
#include "features/tasks/application/task_list_logic.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kAttachIcon{0xe226};
constexpr TlIcon kCollapsedIcon{0xe5cc};  // chevron right
constexpr TlIcon kExpandedIcon{0xe5cf};   // expand more
// 28 in all. Rows without an expander leave the same space, so names of one level line up, and the
// name column indents its title by it.
constexpr double kExpanderSlot = 24 + 4;  // the expander and its gap before the name

// QColor gives lightness from 0 to 255, so 128 is the middle. The pill colours depend on the
// answer.
bool isDark(const TlColors& c) {
    return c.background.lightness() < 128;
}

// Gives all table text the same line height. Inside the body `style` is the parameter, not this
// function.
TlTextStyle style(const TlTextStyle& style) {
    return style.withHeight(1.3);
}

// The cell to fill: the widget given back for reuse when it is one, else a new one.
TaskCell* cellFor(QWidget* reuse) {
    // The cast gives null for no widget and for one of another class. A cell that was an inline
    // field therefore gets a new TaskCell once editing ends.
    if (auto* cell = qobject_cast<TaskCell*>(reuse)) return cell;
    return new TaskCell;
}

// For cells that are just quiet text. The text is copied into the paint function, while the colour
// comes from the palette handed over at painting, so nothing in the cell is tied to one theme.
QWidget* mutedCell(QWidget* reuse, const QString& text, bool numeric = false) {
    TaskCell* cell = cellFor(reuse);
    cell->setContent({.text = text, .paint = [text, numeric](QPainter& p, const QRectF& r, const TlColors& c) {
                          tlDrawTextLine(p, r, style(tlTextRoles().body), text,
                                         numeric ? Qt::AlignRight : Qt::AlignLeft, c.text3);
                      }});
    return cell;
}

void paintSquare(QPainter& p, const QPointF& topLeft, const QColor& color) {
    p.fillPath(tlRoundedPath(QRectF(topLeft, QSizeF(8, 8)), 2), color);
}

// A gray tag with an explicit colour; the width it took.
qreal paintTag(QPainter& p, const QRectF& r, const TlColors& c, const QString& text, const std::optional<QColor>& color,
               bool struck = false) {
    const TlPillColors colors = tlPillColors(c, isDark(c), TlTone::gray, color);
    const TlTextStyle s = style(tlTextRoles().captionStrong);
    // The text gets 8 of padding on each side, so 40 of text makes a tag 56 wide. It is held to
    // the width of `r`, and a longer text has to fit what is left.
    const qreal width = qMin(r.width(), tlTextWidth(s, text) + 16);
    // 22 high, centred on the row: 11 above the middle and 11 below.
    const QRectF box(r.left(), r.center().y() - 11, width, 22);
    p.fillPath(tlRoundedPath(box, 6), colors.background);
    tlDrawTextLine(p, box.adjusted(8, 0, -8, 0), s, text, Qt::AlignLeft, colors.foreground);
    // Marks a value that no longer fits, for the dependent selections in customCell(). The line
    // stops 6 short of each edge, just past the text's own padding.
    if (struck) {
        p.setPen(QPen(colors.foreground, 1));
        p.drawLine(QPointF(box.left() + 6, box.center().y()), QPointF(box.right() - 6, box.center().y()));
    }
    return width;
}

void paintAvatars(QPainter& p, const QRectF& r, const TlColors& c, const QStringList& names, int extra) {
    // Half the size is taken from the middle so the circles sit centred in the row. `extra` stands
    // for people who are counted but not in `names`.
    const qreal size = 24;
    AssigneeStack::paint(p, QPointF(r.left(), r.center().y() - size / 2), c, names, extra, size);
}

// `open`: the date is a due date of a task that is not done, and shows red once overdue.
QWidget* dateCell(QWidget* reuse, const TaskTableScope& scope, const std::optional<QDateTime>& date, bool open,
                  std::function<void()> tap) {
    TaskCell* cell = cellFor(reuse);
    QString text;
    bool red = false;
    // A missing or invalid date leaves the text empty, yet the cell keeps its tap, so a first date
    // can be set from it.
    if (date && date->isValid()) {
        text = taskDateText(*date, scope.now, scope.locale);
        // Overdue is judged while the cell is filled, against scope.now. A date that passes later
        // turns red at the next fill with a newer scope, not at a mere repaint.
        red = open && isOverdue(*date, scope.now, false);
    }
    cell->setContent({.text = text,
                      .paint = [text, red](QPainter& p, const QRectF& r, const TlColors& c) {
                          tlDrawTextLine(p, r, style(tlTextRoles().body), text, Qt::AlignLeft,
                                         red ? c.redText : c.text2);
                      },
                      .tap = std::move(tap)});
    return cell;
}

// A picker over options: a menu anchored to the cell, the current option checked.
template <class Option>
std::function<void()> pickerTap(QWidget* anchor, const QList<Option>& options, const std::optional<QString>& current,
                                std::function<QColor(const Option&)> colorOf, std::function<void(const Option&)> pick,
                                std::function<QString(const Option&)> nameOf = {}) {
    // Everything is copied, because the tap comes long after the cell was bound. `anchor` is a
    // bare pointer: callers pass the very cell that holds this tap.
    return [anchor, options, current, colorOf, pick, nameOf] {
        QList<DeskChoice> entries;
        // Without `nameOf` the option's own name is shown. With no current id nothing is checked.
        // The colours are asked for here, when the menu opens, and not when the cell is bound.
        for (const Option& option : options)
            entries.append(DeskChoice{nameOf ? nameOf(option) : option->name, current && *current == option->id,
                                      [pick, option] { pick(option); }, false, colorOf(option)});
        openTaskMenu(entries, anchor);
    };
}

QString joinedNames(const QList<TaskMember>& members) {
    QStringList names;
    for (const TaskMember& m : members) names.append(m->name);
    return names.join(QStringLiteral(", "));
}

}  // namespace

// ---- scope ----

std::optional<StatusOption> TaskTableScope::statusOf(const TaskItem& row) const {
    // None when the task has no status id or its id is not in the list, for instance while the
    // statuses are still loading. Callers must handle both.
    for (const StatusOption& s : statuses)
        if (row->statusId && s->id == *row->statusId) return s;
    return std::nullopt;
}

std::optional<PriorityOption> TaskTableScope::priorityOf(const TaskItem& row) const {
    for (const PriorityOption& s : priorities)
        if (row->priorityId && s->id == *row->priorityId) return s;
    return std::nullopt;
}

// A row carries the name of its phase, not an id, so this matches by exact text, case included. If
// two phases share a name, the first one counts.
std::optional<PhaseOption> TaskTableScope::phaseOf(const TaskItem& row) const {
    for (const PhaseOption& s : phases)
        if (row->phase && s->name == *row->phase) return s;
    return std::nullopt;
}

// Both parts must match. There is one editingCell for the whole table, so at most one field of one
// task is being edited.
bool TaskTableScope::isEditing(const TaskItem& row, const QString& key) const {
    return editingCell && editingCell->taskId == row->id && editingCell->key == key;
}

// ---- texts ----

QString taskPhaseLabel(const AppLocalizations& l10n, const std::optional<QString>& phaseLabel) {
    // A name that is blank or just the English word, in any case, counts as not chosen and gives
    // way to the translation. " PHASE " becomes the translated word, while " Stage " is kept as
    // "Stage".
    const QString own = phaseLabel.value_or(QString()).trimmed();
    return own.isEmpty() || own.compare(QLatin1String("Phase"), Qt::CaseInsensitive) == 0 ? l10n.phase() : own;
}

// The titles serve both the table's header and the columns menu, so a column has the same name in
// both. The phase column alone depends on the project.
QString taskColumnLabel(const AppLocalizations& l10n, TaskColumn column, const std::optional<QString>& phaseLabel) {
    switch (column) {
        case TaskColumn::key: return l10n.deskRecColKey();
        case TaskColumn::description: return l10n.deskColDescription();
        case TaskColumn::progress: return l10n.deskInsColProgress();
        case TaskColumn::status: return l10n.deskColStatus();
        case TaskColumn::assignees: return l10n.deskColAssignees();
        case TaskColumn::labels: return l10n.deskLabels();
        case TaskColumn::phase: return taskPhaseLabel(l10n, phaseLabel);
        case TaskColumn::priority: return l10n.priority();
        case TaskColumn::timeTracking: return l10n.deskColTime();
        case TaskColumn::estimation: return l10n.deskColEstimation();
        case TaskColumn::startDate: return l10n.deskColStartDate();
        case TaskColumn::dueDate: return l10n.deskColDueDate();
        case TaskColumn::dueTime: return l10n.deskColDueTime();
        case TaskColumn::completedDate: return l10n.deskColCompletedDate();
        case TaskColumn::createdDate: return l10n.deskColCreatedDate();
        case TaskColumn::lastUpdated: return l10n.deskColLastUpdated();
        case TaskColumn::reporter: return l10n.deskColReporter();
        case TaskColumn::attachments: return l10n.deskColAttachments();
        case TaskColumn::comments: return l10n.deskColComments();
    }
    return {};
}

// The prefix keeps a custom field apart from a built-in column that happens to have the same key.
// Editing uses this id too, so customCell() has to compare with it and not with the bare key.
QString customColumnId(const CustomColumn& column) {
    return kCustomColumnIdPrefix + column->key;
}

// These ids must equal what taskColumnKey() gives for the same columns. widgetColumn() makes a
// column sortable by looking its key up here, so a differing text would silently take the sorting
// away. Manual order belongs to no column.
std::optional<QString> taskSortColumn(TaskSort sort) {
    switch (sort) {
        case TaskSort::manual: return std::nullopt;
        case TaskSort::name: return kNameColumnId;
        case TaskSort::status: return QStringLiteral("STATUS");
        case TaskSort::priority: return QStringLiteral("PRIORITY");
        case TaskSort::startDate: return QStringLiteral("START_DATE");
        case TaskSort::dueDate: return QStringLiteral("DUE_DATE");
        case TaskSort::completed: return QStringLiteral("COMPLETED_DATE");
        case TaskSort::created: return QStringLiteral("CREATED_DATE");
        case TaskSort::updated: return QStringLiteral("LAST_UPDATED");
    }
    return std::nullopt;
}

// The reverse of taskSortColumn(), found by trying each sort, so the ids are written down once.
// Manual is left out; a key without a sort gives none.
std::optional<TaskSort> taskSortForColumn(const QString& key) {
    for (const TaskSort sort : {TaskSort::name, TaskSort::status, TaskSort::priority, TaskSort::startDate,
                                TaskSort::dueDate, TaskSort::completed, TaskSort::created, TaskSort::updated})
        if (taskSortColumn(sort) == key) return sort;
    return std::nullopt;
}

QString taskHoursText(const AppLocalizations& l10n, double hours) {
    // Written this way round so that a NaN, which fails every comparison, gives an empty text just
    // as zero and negative hours do.
    if (!(hours > 0)) return QString();
    // At most one decimal and grouped thousands, in the catalogue's language: in English 2.5 stays
    // 2.5 and 1234.56 becomes 1,234.6.
    return l10n.deskHoursShort(patternNumber(hours, QStringLiteral("#,##0.#"), QLocale(l10n.localeName())));
}

QString taskPlainText(const std::optional<QString>& text) {
    // Static, so the patterns are compiled once and not for every cell.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString plain = text.value_or(QString());
    // A tag becomes a space and not nothing, or the words of neighbouring paragraphs would run
    // together. "<p>One</p><p>Two</p>" first gives " One  Two ", and the next steps make it "One
    // Two".
    plain.replace(tags, QStringLiteral(" "));
    plain.replace(spaces, QStringLiteral(" "));
    return plain.trimmed();
}

TaskTimeText taskTimeText(const AppLocalizations& l10n, const TaskItem& row) {
    const QString logged = taskHoursText(l10n, row->loggedHours);
    const QString estimate = taskHoursText(l10n, row->estimatedHours);
    // Without an estimate nothing can be over it: 3 hours logged against 0 is not marked, 5
    // against 4 is, and 4 against 4 is not.
    const bool over = row->estimatedHours > 0 && row->loggedHours > row->estimatedHours;
    // No estimate leaves the logged time by itself, or an empty text when there is none either.
    if (estimate.isEmpty()) return {logged, over};
    // With an estimate, missing logged time is written as 0, so the text always has both sides.
    return {l10n.deskLoggedOfEstimate(logged.isEmpty() ? QStringLiteral("0") : logged, estimate), over};
}

QString taskDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale) {
    const QDateTime local = date.toLocalTime();
    // Both years are taken in local time. Near New Year the UTC year can differ from the one the
    // user sees, and the year would then be left out or shown wrongly.
    const bool sameYear = local.date().year() == localDate(now).year();
    // The year is shown only when it is not the current one: in English "Mar 5" within this year
    // and "Mar 5, 2021" for an older date.
    return formatSkeleton(local, sameYear ? "MMMd" : "yMMMd", locale);
}

// ---- columns ----

namespace {

struct Built {
    // Kept: a cell is bound long after the columns were made, also after a change of language.
    std::shared_ptr<const AppLocalizations> l10n;
    // A copy with its callbacks, fixed when the columns are made. Cells read the editing cell, the
    // expanded rows and the time from here.
    TaskTableScope scope;
};

using Scope = std::shared_ptr<const Built>;

// `name` is the column's title: what assistive technology reads for the field.
QWidget* inlineField(QWidget* reuse, const TaskItem& row, const QString& key, const QString& initial,
                     const QString& hint, bool numeric, const QString& name) {
    // A rebuild while editing keeps the field and what was typed.
    if (auto* field = qobject_cast<TaskInlineField*>(reuse);
        field && field->editingKey == key && field->editingTask == row->id && !field->isFinished())
        return field;
    // Reached for an ordinary cell, a finished field, or one that belongs to another cell. The two
    // ids set below are what the check above compares at the next rebuild, so they must be set on
    // every new field.
    auto* field = new TaskInlineField(initial, hint, numeric);
    field->editingKey = key;
    field->editingTask = row->id;
    field->setAccessibleName(name);
    return field;
}

// Shows the inline field while this name is being edited, else the expander, the name and the
// counts of sub-tasks, comments and files.
QWidget* nameCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    const TaskTableScope& scope = s->scope;
    if (scope.isEditing(row, kNameColumnId)) {
        // The cast holds because inlineField() returns a TaskInlineField on both of its paths.
        auto* field = static_cast<TaskInlineField*>(inlineField(reuse, row, kNameColumnId, row->name,
                                                                s->l10n->taskNameHint(), false, s->l10n->deskColTask()));
        // Set again on a field that was kept, so that it calls into the newest scope and row and
        // not those it was made with.
        field->setActions(
            [s, row](const QString& text) {
                // The text goes to the host as typed, without trimming. True tells the field that
                // it was accepted.
                s->scope.commitName(row, text);
                return true;
            },
            [s] { s->scope.cancelEditing(); });
        return field;
    }
    TaskCell* cell = cellFor(reuse);
    // 0 for a top-level task, 20 for its sub-task and 40 for a sub-task of a sub-task.
    const qreal indent = row->parentTaskId ? (row->parentIsSubtask ? 40 : 20) : 0;
    // Rows open down to two levels below the top. A task at that depth gets no expander, though
    // its sub-tasks still show in the badge.
    const bool expander = row->subTasksCount >= 1 && row.depth() < 2;
    const bool expanded = scope.expandedRows.contains(row->id);
    const bool top = !row->parentTaskId;
    const QString name = row->name;
    const int subs = row->subTasksCount, comments = row->commentsCount, files = row->attachmentsCount;
    TaskCell::Content content{.text = name};
    // Copies just the plain values it uses, so painting never goes back to the row or the scope.
    content.paint = [=](QPainter& p, const QRectF& r, const TlColors& c) {
        qreal x = r.left() + indent;
        if (expander)
            (expanded ? kExpandedIcon : kCollapsedIcon).paint(p, QRectF(x, r.center().y() - 12, 24, 24), 16, c.text2);
        // Added with or without an expander, to keep the names in line.
        x += kExpanderSlot;
        const TlTextStyle nameStyle = style((top ? tlTextRoles().bodyStrong : tlTextRoles().bodyEmphasis));
        QList<std::pair<TlIcon, int>> badges;
        if (subs > 0) badges.append({TlIcons::accountTree, subs});
        if (comments > 0) badges.append({TlIcons::chatBubbleOutline, comments});
        if (files > 0) badges.append({kAttachIcon, files});
        qreal badgeWidth = 0;
        // Each badge takes a gap of 8, an icon of 13, a gap of 2 and its number. A number 14 wide
        // makes 37. The drawing below must step by the same amounts, or the last badge runs past
        // the edge.
        for (const auto& [icon, n] : badges) badgeWidth += 8 + 13 + 2 + tlTextWidth(style(tlTextRoles().captionEmphasis), QString::number(n));
        // The badges keep their space and the name gives way. In a cell 340 wide with an indent of
        // 20 and badges of 37, the name gets 340 - 48 - 37 = 255. In a very narrow column the room
        // stops at 0.
        const qreal room = qMax<qreal>(0, r.right() - x - badgeWidth);
        // The badges follow the text, not the room. In that cell a name of 100 puts them at 148;
        // one of 400 is held to 255, so they start at 303 and end at 340.
        const qreal nameWidth = qMin(room, tlTextWidth(nameStyle, name));
        tlDrawTextLine(p, QRectF(x, r.top(), room, r.height()), nameStyle, name, Qt::AlignLeft, c.text);
        x += nameWidth;
        for (const auto& [icon, n] : badges) {
            x += 8;
            icon.paint(p, QRectF(x, r.center().y() - 6.5, 13, 13), 13, c.text3);
            // The icon's 13 and the gap of 2 from the width sum above.
            x += 15;
            const QString count = QString::number(n);
            tlDrawTextLine(p, QRectF(x, r.top(), 40, r.height()), style(tlTextRoles().captionEmphasis), count, Qt::AlignLeft, c.text3);
            x += tlTextWidth(style(tlTextRoles().captionEmphasis), count);
        }
    };
    // The clickable area lies over the painted icon, so its indent and width must stay the same as
    // in the paint function. The text names what a click will do, hence "hide" on an expanded row.
    if (expander)
        content.spots.append({QRectF(indent, 0, 24, 42), [s, row] { s->scope.toggleSubtasks(row); },
                              expanded ? s->l10n->deskHideSubtasks() : s->l10n->deskShowSubtasks()});
    cell->setContent(std::move(content));
    return cell;
}

// Paints the status as a pill and, for those who may edit the task, opens the statuses as a menu.
QWidget* statusCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    const TaskTableScope& scope = s->scope;
    const std::optional<StatusOption> status = scope.statusOf(row);
    // The colour that came with the row wins over the one in the status list. It is there even
    // when the list has not loaded, while the name needs the list.
    const QColor fill = colorFromHex(row->statusColor ? *row->statusColor
                                                      : (status ? (*status)->colorCode.value_or(QString()) : QString()));
    const QString name = status ? (*status)->name : QString();
    TaskCell* cell = cellFor(reuse);
    // The kit's pill, tinted with the status's colour; a name cut by a narrow column shows whole on hover.
    TaskCell::Content content{.text = name, .paint = [fill, name](QPainter& p, const QRectF& r, const TlColors& c) {
                                  tlPaintPill(p, r, name, tlPillColors(c, isDark(c), TlTone::gray, fill));
                              }};
    content.tooltip = name;
    // Without the right to edit there is no tap.
    if (scope.canEdit(row))
        content.tap = pickerTap<StatusOption>(
            cell, scope.statuses, row->statusId,
            [](const StatusOption& o) { return colorFromHex(o->colorCode.value_or(QString())); },
            [s, row](const StatusOption& o) { s->scope.setStatus(row, o); });
    cell->setContent(std::move(content));
    return cell;
}

// Shows a coloured square and the name. A task whose priority is missing or unknown gets an empty
// cell that can still be tapped to choose one.
QWidget* priorityCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    const TaskTableScope& scope = s->scope;
    const std::optional<PriorityOption> priority = scope.priorityOf(row);
    TaskCell* cell = cellFor(reuse);
    TaskCell::Content content;
    if (priority) {
        // The colour follows the priority's value and the theme; the name is only for reading, so
        // translating it does not affect the colour.
        const int value = (*priority)->value;
        const QString name = priorityLabel(*s->l10n, (*priority)->name);
        content.text = name;
        content.paint = [value, name](QPainter& p, const QRectF& r, const TlColors& c) {
            // The square is 8 high, so it starts 4 above the middle. The name starts after its 8
            // and a gap of 6.
            paintSquare(p, QPointF(r.left(), r.center().y() - 4), taskPriorityColor(c, value));
            tlDrawTextLine(p, r.adjusted(8 + 6, 0, 0, 0), style(tlTextRoles().captionStrong), name, Qt::AlignLeft, c.text);
        };
    }
    // The menu's colours come from the cell's theme when the menu opens, and its names are
    // translated in the same way as the cell's own. The id, not the name, decides which entry is
    // checked.
    if (scope.canEdit(row))
        content.tap = pickerTap<PriorityOption>(
            cell, scope.priorities, row->priorityId,
            [cell](const PriorityOption& o) { return taskPriorityColor(TlContext::tl(cell), o->value); },
            [s, row](const PriorityOption& o) { s->scope.setPriority(row, o); },
            [s](const PriorityOption& o) { return priorityLabel(*s->l10n, o->name); });
    cell->setContent(std::move(content));
    return cell;
}

// Shows the phase as a tag and takes no taps. A phase that is not in the scope's list leaves the
// cell empty.
QWidget* phaseCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    const std::optional<PhaseOption> phase = s->scope.phaseOf(row);
    TaskCell* cell = cellFor(reuse);
    TaskCell::Content content;
    if (phase) {
        const QString name = (*phase)->name;
        const QColor color = colorFromHex((*phase)->colorCode.value_or(QString()));
        content.text = name;
        content.paint = [name, color](QPainter& p, const QRectF& r, const TlColors& c) {
            paintTag(p, r, c, name, color);
        };
    }
    cell->setContent(std::move(content));
    return cell;
}

QWidget* labelsCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    TaskCell* cell = cellFor(reuse);
    const QList<TaskLabel> labels = row->labels;
    QStringList names;
    for (const TaskLabel& l : labels) names.append(l->name);
    // Two tags are shown at most. Zero or less means there are no further labels and no "+" text.
    const int more = int(labels.size()) - 2;
    // Five labels give the first two names and "+3".
    if (more > 0) names = names.mid(0, 2) << QStringLiteral("+%1").arg(more);
    TaskCell::Content content{.text = names.join(QStringLiteral(", "))};
    content.paint = [labels, more](QPainter& p, const QRectF& r, const TlColors& c) {
        qreal x = r.left();
        // The space for the count is set aside before the tags are laid out, so a long label
        // cannot push it out of the cell.
        const qreal moreWidth = more > 0 ? tlTextWidth(style(tlTextRoles().captionEmphasis), QStringLiteral("+%1").arg(more)) + 4 : 0;
        for (int i = 0; i < labels.size() && i < 2; ++i) {
            const qreal room = r.right() - moreWidth - x;
            // Under 20 there is no room for a readable tag, as 16 of it would be padding.
            if (room < 20) break;
            const TaskLabel& l = labels.at(i);
            x += paintTag(p, QRectF(x, r.top(), room, r.height()), c, l->name,
                          colorFromHex(l->colorCode.value_or(QString()))) +
                 4;
        }
        if (more > 0)
            tlDrawTextLine(p, QRectF(x, r.top(), moreWidth + 8, r.height()), style(tlTextRoles().captionEmphasis),
                           QStringLiteral("+%1").arg(more), Qt::AlignLeft, c.text3);
    };
    // Needs the right to edit and a host that offers the dialog. Calling an empty std::function
    // throws, so it is tested before the tap is made.
    if (s->scope.canEdit(row) && s->scope.labels) content.tap = [s, row] { s->scope.labels(row); };
    cell->setContent(std::move(content));
    return cell;
}

// The avatars use the names on the row, and the row tells separately how many people it does not
// list. The text holds the listed names.
QWidget* assigneesCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    TaskCell* cell = cellFor(reuse);
    QStringList names;
    for (const TaskMember& m : row->assignees) names.append(m->name);
    const int extra = row.hiddenAssignees();
    TaskCell::Content content{.text = joinedNames(row->assignees)};
    content.paint = [names, extra](QPainter& p, const QRectF& r, const TlColors& c) { paintAvatars(p, r, c, names, extra); };
    if (s->scope.canEdit(row) && s->scope.assignees) content.tap = [s, row] { s->scope.assignees(row); };
    cell->setContent(std::move(content));
    return cell;
}

QWidget* progressCell(const TaskItem& row, QWidget* reuse) {
    TaskCell* cell = cellFor(reuse);
    const int progress = row->progress;
    // The text shows the number as it came, while the bar below is held to its track: 130 reads
    // "130%" beside a full bar.
    const QString text = QString::number(progress) + u'%';
    cell->setContent({.text = text, .paint = [progress, text](QPainter& p, const QRectF& r, const TlColors& c) {
                          const QRectF track(r.left(), r.center().y() - 3, 70, 6);
                          tlPaintTrack(p, track, c);
                          // Held between 0 and 1. At 45 the fill is 70 * 0.45 = 31.5 wide.
                          const qreal share = qBound(0, progress, 100) / 100.0;
                          // Skipped at zero, so that no rounded sliver is painted on an empty
                          // track.
                          if (share > 0)
                              p.fillPath(tlRoundedPath(QRectF(track.topLeft(), QSizeF(70 * share, 6)), 3), c.green);
                          // The text starts 8 after the track, 78 from the left of the cell.
                          tlDrawTextLine(p, QRectF(track.right() + 8, r.top(), r.right() - track.right() - 8, r.height()),
                                         style(tlTextRoles().caption), text, Qt::AlignLeft, c.text3);
                      }});
    return cell;
}

// Right-aligned like the other figures, and red once more time is logged than was estimated.
QWidget* timeCell(const Scope& s, const TaskItem& row, QWidget* reuse) {
    TaskCell* cell = cellFor(reuse);
    const TaskTimeText time = taskTimeText(*s->l10n, row);
    cell->setContent({.text = time.text, .paint = [time](QPainter& p, const QRectF& r, const TlColors& c) {
                          tlDrawTextLine(p, r, style(tlTextRoles().body), time.text, Qt::AlignRight,
                                         time.over ? c.redText : c.text2);
                      }});
    return cell;
}

QWidget* countCell(const TlIcon& icon, int count, QWidget* reuse) {
    TaskCell* cell = cellFor(reuse);
    // Zero is left blank, so the cells that have something stand out in the column.
    const QString text = count > 0 ? QString::number(count) : QString();
    cell->setContent({.text = text, .paint = [icon, count, text](QPainter& p, const QRectF& r, const TlColors& c) {
                          if (count <= 0) return;
                          icon.paint(p, QRectF(r.left(), r.center().y() - 7, 14, 14), 14, c.text2);
                          tlDrawTextLine(p, r.adjusted(14 + 4, 0, 0, 0), style(tlTextRoles().captionEmphasis), text, Qt::AlignLeft,
                                         c.text2);
                      }});
    return cell;
}

QWidget* commentCell(const TaskItem& row, QWidget* reuse) {
    TaskCell* cell = cellFor(reuse);
    const QString text = taskPlainText(row->latestComment);
    // The author is dropped when no text is left, as with a comment made only of tags; otherwise a
    // name would stand there with nothing after it.
    const QString author = text.isEmpty() ? QString() : row->latestCommentAuthor.value_or(QString());
    const QString prefix = author.isEmpty() ? QString() : author + QStringLiteral(": ");
    cell->setContent({.text = prefix + text, .paint = [prefix, text](QPainter& p, const QRectF& r, const TlColors& c) {
                          if (text.isEmpty()) return;
                          QRectF box = r;
                          if (!prefix.isEmpty()) {
                              // The author takes at most the whole cell, and the comment gets what
                              // remains to its right.
                              const qreal w = qMin(box.width(), tlTextWidth(style(tlTextRoles().captionStrong), prefix));
                              tlDrawTextLine(p, QRectF(box.left(), box.top(), w, box.height()), style(tlTextRoles().captionStrong), prefix,
                                             Qt::AlignLeft, c.text2);
                              box.setLeft(box.left() + w);
                          }
                          tlDrawTextLine(p, box, style(tlTextRoles().caption), text, Qt::AlignLeft, c.text3);
                      }});
    return cell;
}

// One builder for all kinds of custom field. Clearing a value means sending an empty QVariant; the
// type decides how the raw value is read, shown and edited.
QWidget* customCell(const Scope& s, const CustomColumn& column, const TaskItem& row, QWidget* reuse) {
    const TaskTableScope& scope = s->scope;
    const QVariant value = row->customValues.value(column->key);
    const bool editable = scope.canEdit(row);
    const QString key = customColumnId(column);
    const CustomFieldType type = customFieldTypeFromWire(column->config->fieldType);
    switch (type) {
        // Without a known type the value cannot be read, so the cell stays blank and cannot be
        // tapped. taskTableColumns() leaves such columns out anyway.
        case CustomFieldType::unsupported: return mutedCell(reuse, QString());
        case CustomFieldType::text:
        case CustomFieldType::number: {
            const bool number = type == CustomFieldType::number;
            // None when the field is empty or its value does not read as a number.
            const std::optional<double> numberValue = number ? customNumber(value) : std::nullopt;
            if (scope.isEditing(row, key)) {
                // The field starts with an editable form of the number, not the formatted text
                // shown in the cell.
                const QString initial = number ? customNumberInputText(numberValue)
                                               : (value.isNull() ? QString() : value.toString());
                auto* field = static_cast<TaskInlineField*>(
                    inlineField(reuse, row, key, initial, QString(), number, column->name));
                // The field is passed into its own callback to show an error. That is sound
                // because the callback is kept by that same field.
                field->setActions(
                    [s, row, column, number, numberValue, field](const QString& typed) {
                        if (!number) {
                            // The edit ends before the value is sent, so a rebuild caused by the
                            // write does not find the cell still being edited.
                            s->scope.cancelEditing();
                            const QString text = typed.trimmed();
                            // Blank text clears the value instead of storing an empty string.
                            s->scope.setCustomValue(row, column, text.isEmpty() ? QVariant() : QVariant(text));
                            return true;
                        }
                        const CustomNumberInput input = readCustomNumberInput(typed);
                        if (!input.valid) {
                            // The typed text stays, with the reason, until it reads or the edit is cancelled.
                            field->setError(s->l10n->deskNumberInvalid());
                            // False keeps the field open with what was typed.
                            return false;
                        }
                        s->scope.cancelEditing();
                        // A number left as it was sends nothing.
                        if (input.value != numberValue)
                            s->scope.setCustomValue(row, column, input.value ? QVariant(*input.value) : QVariant());
                        return true;
                    },
                    [s] { s->scope.cancelEditing(); });
                return field;
            }
            const QString text = number ? (numberValue ? column->config.formatNumber(*numberValue, scope.locale) : QString())
                                        : (value.isNull() || !value.isValid() ? QString() : value.toString());
            TaskCell* cell = cellFor(reuse);
            TaskCell::Content content{.text = text, .paint = [text, number](QPainter& p, const QRectF& r, const TlColors& c) {
                                          tlDrawTextLine(p, r, style(tlTextRoles().body), text,
                                                         number ? Qt::AlignRight : Qt::AlignLeft, c.text);
                                      }};
            // A tap only asks the host to mark this cell as edited. The inline field appears when
            // the cell is next built from the new scope.
            if (editable) content.tap = [s, row, key] { s->scope.startEditing(row, key); };
            cell->setContent(std::move(content));
            return cell;
        }
        case CustomFieldType::date: {
            // A custom date is no due date, so it never turns red. It can be tapped when the user
            // may edit and the host has a picker.
            return dateCell(reuse, scope, customDateValue(value), false,
                            editable && scope.pickCustomDate ? std::function<void()>([s, row, column] { s->scope.pickCustomDate(row, column); })
                                     : std::function<void()>());
        }
        case CustomFieldType::people: {
            const QStringList ids = customPeopleIds(value);
            QList<TaskMember> shown;
            // The outer loop runs over the stored ids, so people show in the order they were
            // chosen and not in the order of the member list.
            for (const QString& id : ids)
                for (const TaskMember& m : scope.members)
                    if (m->teamMemberId == id) {
                        shown.append(m);
                        break;
                    }
            QStringList names;
            for (const TaskMember& m : shown) names.append(m->name);
            // Ids with no matching member are counted as extra: three ids with two known members
            // show two avatars and one more.
            const int extra = int(ids.size() - shown.size());
            TaskCell* cell = cellFor(reuse);
            TaskCell::Content content{.text = names.join(QStringLiteral(", "))};
            content.paint = [names, extra](QPainter& p, const QRectF& r, const TlColors& c) {
                paintAvatars(p, r, c, names, extra);
            };
            if (editable)
                content.tap = [s, row, column, ids, cell] {
                    QList<DeskChoice> entries;
                    for (const TaskMember& m : s->scope.members) {
                        const bool on = ids.contains(m->teamMemberId);
                        entries.append(DeskChoice{m->name, on,
                                                  [s, row, column, ids, on, id = m->teamMemberId] {
                                                      // The whole new list is sent, not just the change.
                                                      // Ids without a known member stay in it, so toggling
                                                      // one person does not drop people who cannot be
                                                      // shown.
                                                      QStringList next = ids;
                                                      if (on) next.removeAll(id);
                                                      else next.append(id);
                                                      s->scope.setCustomValue(row, column, QVariant(next));
                                                  },
                                                  true});
                    }
                    openTaskMenu(entries, cell);
                };
            cell->setContent(std::move(content));
            return cell;
        }
        case CustomFieldType::selection: {
            // A selection may depend on another column: the parent's chosen option then decides
            // which of these options are allowed.
            const std::optional<CustomColumn> parent = parentOf(scope.customColumns, column);
            std::optional<CustomOption> parentOption;
            if (parent) parentOption = findCustomOption((*parent)->config->selectionsList, row->customValues.value((*parent)->key));
            // Without a parent column every option is allowed. With one, only options that name
            // the parent's chosen option are; while the parent has no choice, the list stays
            // empty.
            QList<CustomOption> allowed;
            if (!parent) allowed = column->config->selectionsList;
            else if (parentOption)
                for (const CustomOption& o : column->config->selectionsList)
                    if (o->parentId && *o->parentId == (*parentOption)->id) allowed.append(o);
            const std::optional<CustomOption> current = findCustomOption(column->config->selectionsList, value);
            // The value is an option of this column but does not belong to the parent's present
            // choice, as happens when the parent is changed afterwards. It is still shown, faded
            // and struck through, until someone picks anew.
            const bool invalid = parent && current && !allowed.contains(*current);
            // The stored value as text. It is shown when no option matches it, for example after
            // an option was removed.
            const QString raw = value.isNull() || !value.isValid() ? QString() : value.toString();
            TaskCell* cell = cellFor(reuse);
            TaskCell::Content content;
            if (current) {
                const QString name = (*current)->name;
                const QColor color = colorFromHex((*current)->color.value_or(QString()));
                content.text = name;
                content.paint = [name, color, invalid](QPainter& p, const QRectF& r, const TlColors& c) {
                    paintTag(p, r, c, name, color, invalid);
                };
            } else {
                content.text = raw;
                content.paint = [raw](QPainter& p, const QRectF& r, const TlColors& c) {
                    tlDrawTextLine(p, r, style(tlTextRoles().body), raw, Qt::AlignLeft, c.text3);
                };
            }
            if (invalid) {
                content.opacity = 0.55;
                // Both are set here: `invalid` is true only with a parent and a current option.
                content.tooltip = s->l10n->ccDependentSelectionInvalidValue((*current)->name, (*parent)->name);
            }
            if (editable)
                content.tap = [s, row, column, parent, parentOption, allowed, raw, cell] {
                    // An empty menu would explain nothing. With a parent but no choice in it, or a
                    // choice that allows no option, a single entry without an action gives the
                    // reason.
                    QList<DeskChoice> entries;
                    if (parent && !parentOption)
                        entries.append(DeskChoice{s->l10n->ccDependentSelectionSelectParentFirst((*parent)->name), false, {}});
                    else if (parentOption && allowed.isEmpty())
                        entries.append(DeskChoice{s->l10n->ccDependentSelectionNoOptionsForParent((*parentOption)->name),
                                                  false, {}});
                    // The option's name is stored, not its id, so the check mark compares names as
                    // well.
                    for (const CustomOption& o : allowed)
                        entries.append(DeskChoice{o->name, o->name == raw,
                                                  [s, row, column, name = o->name] {
                                                      s->scope.setCustomValue(row, column, QVariant(name));
                                                  },
                                                  false, colorFromHex(o->color.value_or(QString()))});
                    // Offered for any stored text, also one that matches no option or is no longer
                    // allowed, so that such a value can be removed.
                    if (!raw.isEmpty())
                        entries.append(DeskChoice{s->l10n->deskClearValue(), false,
                                                  [s, row, column] { s->scope.setCustomValue(row, column, QVariant()); }});
                    openTaskMenu(entries, cell);
                };
            cell->setContent(std::move(content));
            return cell;
        }
    }
    // Reached for a type value outside the enum; it keeps the function from ending without a
    // widget.
    return mutedCell(reuse, QString());
}

// Sets what the table's columns have in common, so that those below differ only in key, title,
// width and cell. `numeric` concerns the column itself; the cell aligns its own text and has to be
// told separately.
TlColumn<TaskItem> widgetColumn(const QString& key, const QString& label, double width,
                                std::function<QWidget*(const TaskItem&, QWidget*)> cell, bool numeric = false) {
    TlColumn<TaskItem> c;
    c.key = key;
    c.label = label;
    c.cell = std::move(cell);
    c.width = width;
    c.minWidth = 64;
    c.numeric = numeric;
    // Follows from the sort list, so a new sort with a column id makes its column sortable without
    // a change here.
    c.sortable = taskSortForColumn(key).has_value();
    c.resizable = true;
    // The name and the key keep their places; the others can be moved.
    c.movable = key != kNameColumnId && key != QStringLiteral("KEY");
    return c;
}

}  // namespace

// Makes the columns in a fixed order: the name, the visible built-in ones, then the visible custom
// ones. An empty `visible` still gives the name column.
QList<TlColumn<TaskItem>> taskTableColumns(std::shared_ptr<const AppLocalizations> texts, const TaskTableScope& scope,
                                           const QSet<TaskColumn>& visible) {
    // Refers to the catalogue itself and not to the pointer, so it stays valid when `texts` is
    // moved on the next line: Built then keeps the catalogue alive.
    const AppLocalizations& l10n = *texts;
    const Scope s = std::make_shared<const Built>(Built{std::move(texts), scope});
    QList<TlColumn<TaskItem>> columns;
    // Added without looking at `visible`, as this column holds the expanders and cannot be turned
    // off.
    TlColumn<TaskItem> name = widgetColumn(kNameColumnId, l10n.deskColTask(), 340,
                                           [s](const TaskItem& row, QWidget* reuse) { return nameCell(s, row, reuse); });
    name.labelIndent = kExpanderSlot;  // "Task" stands over the names, past the expanders' place
    columns.append(name);
    // Goes through the full list and not the set, because a QSet has no fixed order and the
    // columns would change places.
    for (const TaskColumn column : allTaskColumns()) {
        if (!visible.contains(column)) continue;
        const QString key = taskColumnKey(column);
        const QString label = taskColumnLabel(l10n, column, scope.phaseLabel);
        // Makes a cell function from a function that only gives a text. `text` is copied into it,
        // since this helper is gone by the time a row is bound.
        const auto muted = [](std::function<QString(const TaskItem&)> text, bool numeric = false) {
            return [text, numeric](const TaskItem& row, QWidget* reuse) { return mutedCell(reuse, text(row), numeric); };
        };
        // No default, so that a compiler with switch warnings on points out a column added to the
        // enum without a cell here.
        switch (column) {
            case TaskColumn::key:
                columns.append(widgetColumn(key, label, 90, muted([](const TaskItem& r) { return r->taskKey.value_or(QString()); })));
                break;
            case TaskColumn::description:
                columns.append(widgetColumn(key, label, 220,
                                            muted([](const TaskItem& r) { return taskPlainText(r->description); })));
                break;
            case TaskColumn::progress:
                columns.append(widgetColumn(key, label, 130, [](const TaskItem& r, QWidget* w) { return progressCell(r, w); }));
                break;
            case TaskColumn::status:
                columns.append(widgetColumn(key, label, 150, [s](const TaskItem& r, QWidget* w) { return statusCell(s, r, w); }));
                break;
            case TaskColumn::assignees:
                columns.append(
                    widgetColumn(key, label, 120, [s](const TaskItem& r, QWidget* w) { return assigneesCell(s, r, w); }));
                break;
            case TaskColumn::labels:
                columns.append(widgetColumn(key, label, 180, [s](const TaskItem& r, QWidget* w) { return labelsCell(s, r, w); }));
                break;
            case TaskColumn::phase:
                columns.append(widgetColumn(key, label, 140, [s](const TaskItem& r, QWidget* w) { return phaseCell(s, r, w); }));
                break;
            case TaskColumn::priority:
                columns.append(
                    widgetColumn(key, label, 130, [s](const TaskItem& r, QWidget* w) { return priorityCell(s, r, w); }));
                break;
            case TaskColumn::timeTracking:
                columns.append(
                    widgetColumn(key, label, 130, [s](const TaskItem& r, QWidget* w) { return timeCell(s, r, w); }, true));
                break;
            // Numeric is given twice: to the muted cell for its text and to the column itself.
            case TaskColumn::estimation:
                columns.append(widgetColumn(
                    key, label, 110,
                    muted([s](const TaskItem& r) { return taskHoursText(*s->l10n, r->estimatedHours); }, true), true));
                break;
            case TaskColumn::startDate:
                // Only the dates that people set get a picker. It needs both the right to edit
                // this row and a host that offers one; else the tap stays empty.
                columns.append(widgetColumn(key, label, 110, [s](const TaskItem& r, QWidget* w) {
                    return dateCell(w, s->scope, r->startDate, false,
                                    s->scope.canEdit(r) && s->scope.pickStartDate ? std::function<void()>([s, r] { s->scope.pickStartDate(r); })
                                                        : std::function<void()>());
                }));
                break;
            case TaskColumn::dueDate:
                columns.append(widgetColumn(key, label, 110, [s](const TaskItem& r, QWidget* w) {
                    // A finished task no longer shows its due date in red, however late it is.
                    // Whether it is done is judged from the scope's statuses.
                    return dateCell(w, s->scope, r->endDate, !isDoneRow(r, s->scope.statuses),
                                    s->scope.canEdit(r) && s->scope.pickDueDate ? std::function<void()>([s, r] { s->scope.pickDueDate(r); })
                                                        : std::function<void()>());
                }));
                break;
            case TaskColumn::dueTime:
                columns.append(widgetColumn(key, label, 90, muted([](const TaskItem& r) { return r->dueTime.value_or(QString()); })));
                break;
            // The completed, created and updated dates pass no tap and no due-date marking, so
            // they are only shown.
            case TaskColumn::completedDate:
                columns.append(widgetColumn(key, label, 130, [s](const TaskItem& r, QWidget* w) {
                    return dateCell(w, s->scope, r->completedAt, false, {});
                }));
                break;
            case TaskColumn::createdDate:
                columns.append(widgetColumn(key, label, 120, [s](const TaskItem& r, QWidget* w) {
                    return dateCell(w, s->scope, r->createdAt, false, {});
                }));
                break;
            case TaskColumn::lastUpdated:
                columns.append(widgetColumn(key, label, 120, [s](const TaskItem& r, QWidget* w) {
                    return dateCell(w, s->scope, r->updatedAt, false, {});
                }));
                break;
            case TaskColumn::reporter:
                columns.append(widgetColumn(key, label, 140, muted([](const TaskItem& r) { return r->reporter.value_or(QString()); })));
                break;
            case TaskColumn::attachments:
                columns.append(widgetColumn(key, label, 110, [](const TaskItem& r, QWidget* w) {
                    return countCell(kAttachIcon, r->attachmentsCount, w);
                }));
                break;
            case TaskColumn::comments:
                columns.append(widgetColumn(key, label, 240, [](const TaskItem& r, QWidget* w) { return commentCell(r, w); }));
                break;
        }
    }
    // Follows the order of the scope's list. All of the project's custom columns are in it, so
    // hidden ones are skipped here, while a selection can still find a hidden parent.
    for (const CustomColumn& column : scope.customColumns) {
        if (!column->isVisible) continue;
        const CustomFieldType type = customFieldTypeFromWire(column->config->fieldType);
        if (type == CustomFieldType::unsupported) continue;
        // A stored width under 1 counts as not set and becomes 150. `column` is copied into the
        // cell function, as the loop's reference ends with the loop.
        TlColumn<TaskItem> c = widgetColumn(
            customColumnId(column), column->name, column->width >= 1 ? column->width : 150,
            [s, column](const TaskItem& r, QWidget* w) { return customCell(s, column, r, w); },
            type == CustomFieldType::number);
        // No TaskSort stands for a custom field, so a click on its title has nothing to sort by.
        c.sortable = false;
        c.movable = true;
        columns.append(c);
    }
    return columns;
}

}  // namespace tallowen
