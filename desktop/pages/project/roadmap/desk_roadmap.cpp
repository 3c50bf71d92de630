/*
 * Draws a project's tasks as bars on a day scale, grouped by phase, status or priority, and sends
 * the edits made there to the service. rebuild() watches the providers and derives groups, then
 * lines, then bar positions, then dependency arrows. DeskTimeChart gets the line heights and calls
 * back into Rows, which builds and paints each row by its index in those same lists. An edit
 * changes no list locally: it goes out through the API or the socket, and refresh() then
 * invalidates the providers so that fresh data comes back through rebuild(). A view for loading,
 * failure or no tasks takes the chart's place when there is nothing to draw.
 */
#include "desktop/pages/project/roadmap/desk_roadmap.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/widgets/time_chart/desk_time_chart.h"
#include "desktop/widgets/time_chart/timeline_charts.h"
#include "desktop/widgets/time_chart/timeline_rules.h"
#include "desktop/pages/project/roadmap/roadmap_dialogs.h"
#include "desktop/pages/project/roadmap/roadmap_rows.h"
#include "desktop/widgets/task_cells.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kRoadmapNameWidth = 280;

// Midnight in UTC, so that two calendar days are always a whole number of 24-hour days apart. In
// local time a daylight saving change would make one of them 23 or 25 hours long and shift the
// bars.
QDateTime roadmapUtc(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

}  // namespace

// The chart's rows: group headers, tasks and sub-tasks, with bars, handles, cut targets and arrows.
class DeskRoadmap::Rows : public DeskTimeChartSource {
public:
    explicit Rows(DeskRoadmap* tab) : m_tab(tab) {}
    // Set by the tab's constructor right after the chart exists: the chart needs this source to be
    // built, so the source cannot receive the chart in its own constructor.
    DeskTimeChart* chart = nullptr;
    // Set by rebuild() ahead of the chart's rows, as makeStrip() places the button for missing
    // dates on this day.
    QDate today;

    // Under the status grouping, and in the group of unmapped tasks, a bar takes the colour of its
    // task's own status. Elsewhere all the bars of a group share the group's colour.
    QColor rowColor(const RoadmapGroupView& group, const RoadmapTask& task) const {
        if (m_tab->m_grouping == RoadmapGroup::status || group.unmapped) return colorFromHex(task.statusColor.value_or(QString()));
        return colorFromHex(group.color.value_or(QString()));
    }
    QColor groupColor(const RoadmapGroupView& group) const {
        if (group.unmapped) return TlContext::tl(chart).text3;
        return colorFromHex(group.color.value_or(QString()));
    }

    // The line's kind decides which indexes of it may be used: a header has only its group, a task
    // adds line.task, a sub-task adds line.subtask. The callbacks capture ids, keys and indexes by
    // value, because line, group and task are references into lists that the next rebuild()
    // replaces.
    QWidget* makeName(int index) override {
        DeskRoadmap* tab = m_tab;
        const RoadmapLine& line = tab->m_lines.at(index);
        const RoadmapGroupView& group = tab->m_groups.at(line.group);
        const AppLocalizations& l10n = tlCatalogue(tab);
        RoadmapRowCalls calls;
        calls.moveFocus = [this, index](int step) { chart->focusRow(index + step); };
        RoadmapNameRow::Look look;
        const int g = line.group;
        if (line.kind == RoadmapLineKind::header) {
            look.kind = RoadmapNameRow::header;
            look.name = group.unmapped ? l10n.deskRmUnmapped() : group.name;
            look.color = groupColor(group);
            look.count = l10n.deskWlTasks(group.tasks.size());
            if (group.phase) calls.menu = [tab, g] { return tab->groupMenu(g); };
            // A drop on a header names no target task, only the group; a drop on a task row below
            // passes that task's id as well.
            if (tab->m_canEdit)
                calls.drop = [tab, g](const QString& id, int from) { tab->dropTask(id, from, g, std::nullopt); };
            return new RoadmapNameRow(look, calls, tab->m_canEdit, std::nullopt, g);
        }
        const RoadmapTask& task = group.tasks.at(line.task);
        if (line.kind == RoadmapLineKind::subtask) {
            const RoadmapSubtask& sub = task.subtasks.at(line.subtask);
            look.kind = RoadmapNameRow::subtask;
            look.name = sub.name;
            calls.open = [tab, id = sub.id] { tab->openTask(id); };
            // A sub-task row can be opened but gets no menu, drop or move call, and passes false
            // where the other rows pass m_canEdit.
            return new RoadmapNameRow(look, calls, false, std::nullopt, g);
        }
        look.kind = RoadmapNameRow::task;
        look.name = task.name;
        look.done = task.isDone;
        look.expandable = !task.subtasks.isEmpty();
        // The key is made of the group and the task, the same one that toggleExpanded() stores, so
        // the open state belongs to a row of a group and outlives a rebuild of the rows.
        const QString key = roadmapRowKey(group.key, task.id);
        look.expanded = tab->m_expanded.contains(key);
        for (const AssigneeRef& a : task.assignees) look.people.append({a.name, a.avatarUrl.value_or(QString())});
        calls.open = [tab, id = task.id] { tab->openTask(id); };
        if (look.expandable) calls.toggle = [tab, key] { tab->toggleExpanded(key); };
        if (tab->m_canEdit) {
            const int t = line.task;
            calls.moveTask = [tab, g, t](int step) { tab->moveTask(g, t, step); };
            calls.menu = [tab, index] { return tab->rowMenu(index); };
            calls.drop = [tab, g, id = task.id](const QString& dragged, int from) { tab->dropTask(dragged, from, g, id); };
        }
        return new RoadmapNameRow(look, calls, tab->m_canEdit, task.id, g);
    }

    // Puts a bar on the strip, or returns null when either date is missing or unreadable;
    // makeStrip() relies on that null to offer the button for setting dates. Without a save
    // function or the right to edit, the change handler stays empty.
    DeskDragBar* bar(QWidget* strip, const std::optional<QString>& start, const std::optional<QString>& end, QColor color,
                     int height, bool faded, const QString& label, QList<DeskChoice> menu,
                     std::function<QCoro::Task<void>(QString, QString)> save) {
        const auto s = roadmapDay(start);
        const auto e = roadmapDay(end);
        if (!s || !e) return nullptr;
        const qreal w = chart->dayWidth();
        // Both end days count, hence the + 1. At 20 px a day, the 1st to the 3rd is (2 + 1) * 20 =
        // 60 px, which is not above 60, so the bar stays without text; one more day makes 80 px
        // and shows it. The tooltip and the accessible name carry the label in either case.
        const bool wide = qreal(s->daysTo(*e) + 1) * w > 60;
        auto* bar = new DeskDragBar(new RoadmapBarFace(color, faded, wide ? label : QString()), strip);
        DeskDragBar::ChangeHandler handler;
        if (save && m_tab->m_canEdit) {
            handler = [save](QDateTime a, QDateTime b) { return save(timelineDayText(a.date()), timelineDayText(b.date())); };
        }
        bar->setAccessibleName(label);
        // The origin is the same first day that the chart's scale starts from, so bars and day
        // columns line up. The top centres the 20 px bar in its row: a row of 36 px gives (36 -
        // 20) / 2 = 8.
        bar->setConfig({.startDay = roadmapUtc(*s), .endDay = roadmapUtc(*e), .origin = roadmapUtc(m_tab->m_spanStart),
                        .dayWidth = w, .top = (height - 20) / 2.0, .height = 20,
                        .tooltip = label + u'\n' + start.value_or(QString()) + QStringLiteral(" → ") + end.value_or(QString()),
                        .onChanged = handler, .onTap = {}, .menu = std::move(menu)});
        bar->show();
        return bar;
    }

    QList<DeskChoice> taskMenu(const QString& id, const std::optional<QString>& start, const std::optional<QString>& end) {
        DeskRoadmap* tab = m_tab;
        const AppLocalizations& l10n = tlCatalogue(tab);
        return {DeskChoice{l10n.deskFilesOpenTask(), false, [tab, id] { tab->openTask(id); }},
                DeskChoice{l10n.deskSchChangeDates(), false, [tab, id, start, end] { tab->pickTaskDates(id, start, end); }}};
    }

    void makeStrip(int index, QWidget* strip) override {
        DeskRoadmap* tab = m_tab;
        const RoadmapLine& line = tab->m_lines.at(index);
        const RoadmapGroupView& group = tab->m_groups.at(line.group);
        const AppLocalizations& l10n = tlCatalogue(tab);
        if (line.kind == RoadmapLineKind::header) {
            // A header's bar spans its whole group. It gets no save function, so it cannot be
            // changed by dragging; a phase offers its dates through the menu instead, and a group
            // without a phase is drawn faded with an empty menu. A group with no span leaves the
            // strip empty.
            const auto [start, end] = roadmapGroupSpan(group);
            QList<DeskChoice> menu;
            if (group.phase) {
                const RoadmapPhase phase = *group.phase;
                menu.append(DeskChoice{l10n.deskSchChangeDates(), false, [tab, phase] { tab->pickPhaseDates(phase); }});
            }
            const QString label = group.unmapped ? l10n.deskRmUnmapped() : (group.name.isEmpty() ? QStringLiteral("—") : group.name);
            bar(strip, start, end, groupColor(group), line.height, !group.phase, label,
                menu, {});
            return;
        }
        const RoadmapTask& task = group.tasks.at(line.task);
        const QColor color = rowColor(group, task);
        // Binds a task or sub-task id to the save call of its bar. The inner lambda is not a
        // coroutine itself: it hands its captures by value to saveDates(), whose frame keeps its
        // own copies, so the bar may be destroyed while the request runs. The QPointer tells
        // saveDates() whether the tab is still there.
        const auto saveTask = [tab](QString id) {
            return [tab = QPointer(tab), id](QString s, QString e) -> QCoro::Task<void> {
                return DeskRoadmap::saveDates(tab, id, s, e);
            };
        };
        if (line.kind == RoadmapLineKind::subtask) {
            const RoadmapSubtask& sub = task.subtasks.at(line.subtask);
            bar(strip, sub.start, sub.end, color, line.height, true, sub.name, taskMenu(sub.id, sub.start, sub.end), saveTask(sub.id));
            return;
        }
        // A null bar means that the task lacks a usable date. Its row then gets a button at
        // today's column that opens the date picker, and no link handle, since there is no bar end
        // to attach one to.
        if (!bar(strip, task.start, task.end, color, line.height, task.isDone, task.name, taskMenu(task.id, task.start, task.end),
                 saveTask(task.id))) {
            auto* set = new TlButton(l10n.deskTlSetDates(), TlButtonVariant::secondary, strip);
            set->setCompact(true);
            set->setMinimumButtonHeight(30);
            set->adjustSize();
            set->move(int(chart->xOf(today)), 3);
            QObject::connect(set, &TlButton::clicked, tab, [tab, id = task.id, s = task.start, e = task.end] {
                tab->pickTaskDates(id, s, e);
            });
            set->show();
            return;
        }
        if (!tab->m_canEdit) return;
        // The link handle of the task's first row.
        for (const RoadmapPosition& pos : std::as_const(tab->m_positions)) {
            if (pos.taskId != task.id) continue;
            // The position found first for this task must lie on this very line. A line at top 100
            // with height 36 has its centre at 118, so a position centred on 118 matches; one on
            // another row differs by more than the half pixel allowed for rounding and ends the
            // search without a handle.
            if (std::abs(pos.centre - (line.top + line.height / 2.0)) > 0.5) break;
            const QString id = task.id;
            auto* handle = new RoadmapLinkHandle([tab, id] { tab->beginLink(id); }, [tab](QPointF d) { tab->moveLink(d); },
                                                 [tab] { tab->endLink(); }, [tab = QPointer(tab)] {
                                                     // Cancelling checks that the tab still exists, so a
                                                     // handle that outlives it does nothing here.
                                                     if (tab) tab->cancelLink();
                                                 },
                                                 strip);
            handle->move(int(pos.right + 3), int(line.height / 2.0 - 8));
            handle->show();
            break;
        }
    }

    // Makes the targets that remove a dependency, for editors only and only where the cut point
    // lies inside the requested area. Each captures its dependency id by value, since m_links is
    // replaced by the next rebuild(). Ownership stays with the layer given as parent.
    QList<QWidget*> makeFloating(QWidget* layer, const QRect& area) override {
        QList<QWidget*> out;
        if (!m_tab->m_canEdit) return out;
        const QString tip = tlCatalogue(m_tab).rmeUnlink();
        for (const RoadmapCut& cut : std::as_const(m_tab->m_links.cuts)) {
            if (!area.contains(cut.at.toPoint())) continue;
            DeskRoadmap* tab = m_tab;
            auto* target = new RoadmapArrowCut(tip, [tab, link = cut.link] { tab->removeLink(link); }, layer);
            target->move(int(cut.at.x() - 11), int(cut.at.y() - 11));
            out.append(target);
        }
        return out;
    }

    void paintUnder(QPainter& p, const QRect& exposed) override {
        const TlColors& c = TlContext::tl(chart);
        // Starts at the row under the top edge, raised to 0 in case no row is there, and stops at
        // the first line below the exposed area. This depends on m_lines being in ascending order
        // of top.
        const int first = std::max(0, chart->rowAt(exposed.top()));
        for (int i = first; i < m_tab->m_lines.size(); ++i) {
            const RoadmapLine& line = m_tab->m_lines.at(i);
            if (line.top > exposed.bottom()) break;
            if (line.kind == RoadmapLineKind::header)
                p.fillRect(QRect(exposed.left(), line.top, exposed.width(), line.height), tlWithAlpha(c.surface2, 0.5));
        }
    }

    void paintOver(QPainter& p, const QRect& exposed) override {
        const TlColors& c = TlContext::tl(chart);
        p.setRenderHint(QPainter::Antialiasing);
        // The exposed area is widened by 10 px and each arrow's box is padded too, so that an
        // arrow whose bends or head reach beyond its end points is still repainted. Arrows outside
        // are skipped before their route is worked out.
        const QRectF area = QRectF(exposed).adjusted(-10, -10, 10, 10);
        if (!m_tab->m_links.arrows.isEmpty()) {
            const QPen pen(c.text3, 1.4);
            for (const RoadmapArrow& a : std::as_const(m_tab->m_links.arrows)) {
                const QRectF bounds = QRectF(QPointF(std::min(a.fromX, a.toX) - 10, std::min(a.fromY, a.toY) - 5),
                                             QPointF(std::max(a.fromX, a.toX) + 10, std::max(a.fromY, a.toY) + 5));
                if (!bounds.intersects(area)) continue;
                const QList<QPointF> route = roadmapArrowRoute(a);
                QPainterPath path(route.first());
                for (int i = 1; i < route.size(); ++i) path.lineTo(route[i]);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
                // The head is a triangle pointing right with its tip on the arrow's end: for an
                // end at (200, 50) the other corners are (194, 46.5) and (194, 53.5).
                QPainterPath head(QPointF(a.toX, a.toY));
                head.lineTo(a.toX - 6, a.toY - 3.5);
                head.lineTo(a.toX - 6, a.toY + 3.5);
                head.closeSubpath();
                p.fillPath(head, c.text3);
            }
        }
        if (m_tab->m_linkDrag) {
            p.setPen(QPen(c.primary, 2));
            p.drawLine(m_tab->m_linkDrag->start, m_tab->m_linkDrag->end);
        }
    }

private:
    DeskRoadmap* m_tab;
};

DeskRoadmap::DeskRoadmap(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                         QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)),
      m_rows(std::make_unique<Rows>(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    m_toolbar = new QWidget;
    new TlWrapLayout(m_toolbar, 8, 8);
    column->addWidget(m_toolbar);
    column->addSpacing(12);
    column->addWidget(new TimelineDivider);
    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    // The chart keeps a plain pointer to the rows, which m_rows owns; the destructor has to
    // respect that order.
    m_chart = new DeskTimeChart(kRoadmapNameWidth, m_rows.get());
    m_rows->chart = m_chart;
    content->addWidget(m_chart);
    column->addWidget(m_content, 1);
    // Created after the toolbar, the content and the chart, because rebuild() uses all of them.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) {
        // The language is not part of the toolbar's key. Without clearing it, rebuildToolbar()
        // would find the key unchanged and leave the old texts in place.
        m_toolbarKey.clear();
        m_watcher->rebuild();
    });
}

DeskRoadmap::~DeskRoadmap() {
    // The watcher goes first so that no rebuild can start while the rest is taken down. The chart
    // is deleted here rather than left to QWidget, which deletes its children only after the
    // members are gone: by then m_rows would be destroyed while the chart still pointed to it.
    delete m_watcher;
    m_watcher = nullptr;
    delete m_chart;
    m_chart = nullptr;
}

// Null while a state view stands in for the chart, so a caller gets the chart only when it shows
// current rows.
DeskTimeChart* DeskRoadmap::chart() const {
    return m_chart && !m_stateView ? m_chart : nullptr;
}

void DeskRoadmap::setGrouping(RoadmapGroup grouping) {
    m_grouping = grouping;
    m_watcher->rebuild();
}

void DeskRoadmap::setChronological(bool on) {
    m_chronological = on;
    m_watcher->rebuild();
}

void DeskRoadmap::setZoom(DeskTimeZoom zoom) {
    m_zoom = zoom;
    // Another day width moves every date, so the old scroll offset would show a different period.
    // Clearing the flag makes the coming rebuild bring today into view again.
    m_scrolled = false;
    m_watcher->rebuild();
}

void DeskRoadmap::toggleExpanded(const QString& rowKey) {
    // remove() reports whether the key was present, so a single lookup both closes an open row and
    // detects a closed one.
    if (!m_expanded.remove(rowKey)) m_expanded.insert(rowKey);
    m_watcher->rebuild();
}

// Drops both families as a whole, not just the entry for the current grouping. A task moved under
// one grouping would otherwise still appear in its old state in a list cached for another.
void DeskRoadmap::refresh() {
    m_container.invalidateFamily(&roadmapTasksProvider);
    m_container.invalidateFamily(&roadmapPhasesProvider);
}

void DeskRoadmap::openTask(const QString& taskId) {
    if (m_openTask) m_openTask(taskId);
}

// The common path of most edits: run the work, then reload and show the given text, or show the
// error. A failure needs no reload, since nothing on screen was changed beforehand. The messenger
// is fetched before the work starts and the text arrives already translated.
void DeskRoadmap::change(QCoro::Task<> work, QString success) {
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(this, std::move(work),
           [this, messenger, success] {
               refresh();
               messenger.success(success);
           },
           [messenger](const AppException& error) { messenger.error(error); });
}

// Static and given a QPointer because the tab can be destroyed while the request is under way.
// Everything needed after the wait is therefore taken from the tab before it: the messenger, the
// catalogue handle and a shared pointer that keeps the API alive.
QCoro::Task<void> DeskRoadmap::saveDates(QPointer<DeskRoadmap> tab, QString id, QString start, QString end) {
    if (!tab) co_return;
    const TlMessenger messenger = TlMessenger::of(tab);
    const auto l10n = tlCatalogueHandle(tab);
    const std::shared_ptr<RoadmapApi> api = tab->m_container.read(roadmapApiProvider);
    try {
        co_await api->setTaskDates(id, start, end);
    } catch (const CancelledException&) {
        // A cancelled request is passed on without a notice. Other errors are shown first and then
        // passed on too, so that whoever awaits this task learns that the dates were not saved.
        throw;
    } catch (const AppException& error) {
        messenger.error(error);
        throw;
    }
    // Checked again, as the tab may have gone during the wait; refresh() would then run on a
    // destroyed object.
    if (!tab) co_return;
    tab->refresh();
    messenger.success(l10n->deskSchDatesSaved());
}

// The id that the service knows a group by, or none for an index out of range, for a group without
// a phase under the phase grouping, or for a name that matches nothing. Status and priority groups
// are matched by name against the loaded options, so the result is also none while those are still
// loading; if two options share a name, the later one counts.
std::optional<QString> DeskRoadmap::groupId(int group) const {
    if (group < 0 || group >= m_groups.size()) return std::nullopt;
    const RoadmapGroupView& g = m_groups.at(group);
    if (m_grouping == RoadmapGroup::phase) {
        if (g.unmapped || !g.phase) return std::nullopt;
        return g.phase->id;
    }
    std::optional<QString> id;
    if (m_grouping == RoadmapGroup::status) {
        for (const StatusOption& s : m_statuses)
            if (s->name == g.name) id = s->id;
    } else {
        for (const PriorityOption& p : m_priorities)
            if (p->name == g.name) id = p->id;
    }
    return id;
}

// Keeps one entry per group, empty ones included, so that an index into the result is also an
// index into m_groups.
QList<QList<QString>> DeskRoadmap::groupTaskIds() const {
    QList<QList<QString>> out;
    for (const RoadmapGroupView& g : m_groups) {
        QList<QString> ids;
        for (const RoadmapTask& t : g.tasks) ids.append(t.id);
        out.append(ids);
    }
    return out;
}

void DeskRoadmap::dropTask(const QString& taskId, int sourceGroup, int targetGroup, const std::optional<QString>& targetTask) {
    // roadmapDropTask() works out the new order from the ids alone; no result means that there is
    // nothing to send. The group lookup is passed as a function because the id depends on the
    // current grouping.
    const auto reorder = roadmapDropTask(groupTaskIds(), [this](int g) { return groupId(g); },
                                         m_grouping == RoadmapGroup::phase, taskId, sourceGroup, targetGroup, targetTask);
    if (!reorder) return;
    const TlMessenger messenger = TlMessenger::of(this);
    const auto l10n = tlCatalogueHandle(this);
    runFor(this,
           m_container.read(taskSocketProvider)->reorder(wireText(m_grouping), reorder->updates, m_projectId, taskId, reorder->move),
           [this, messenger, l10n] {
               refresh();
               messenger.success(l10n->deskScSaved());
           },
           [this, messenger](const AppException& error) {
               messenger.error(error);
               // The rows return to the service's order.
               refresh();
           });
}

void DeskRoadmap::moveTask(int group, int index, int step) {
    // Shifts a task by step within its own group, -1 being up and 1 down. The task's id is read by
    // index only after an order came back. Unlike dropTask(), no move is sent along, because the
    // group stays the same.
    const auto reorder = roadmapMoveTask(groupTaskIds(), group, index, step);
    if (!reorder) return;
    const QString id = m_groups.at(group).tasks.at(index).id;
    change(m_container.read(taskSocketProvider)->reorder(wireText(m_grouping), reorder->updates, m_projectId, id),
           tlCatalogue(this).deskScSaved());
}

void DeskRoadmap::movePhase(const QString& phaseId, int step) {
    // Works on m_phases, the order the service sent, and not on the sorted copy that the chart
    // shows; groupMenu() offers this only while the manual order is on display. The new order is
    // sent as a whole list of ids.
    const auto ids = roadmapMovePhase(m_phases, phaseId, step);
    if (!ids) return;
    change(m_container.read(roadmapApiProvider)->reorderPhases(m_projectId, *ids), tlCatalogue(this).deskScSaved());
}

// Both ways of linking, dragging the handle and picking from the menu, end here. The check runs on
// the loaded tasks before anything is sent: a link that would close a circle is refused with a
// notice, and one that exists already is dropped silently.
void DeskRoadmap::addLink(const QString& source, const QString& target) {
    switch (roadmapCheckLink(m_tasks, source, target)) {
        case RoadmapLinkCheck::circular:
            TlMessenger::of(this).show(tlCatalogue(this).rmeCircular(), {.kind = TlNoticeKind::error});
            return;
        case RoadmapLinkCheck::exists: return;
        case RoadmapLinkCheck::send: break;
    }
    change(m_container.read(tasksApiProvider)->addDependency(source, target), tlCatalogue(this).rmeLinked());
}

void DeskRoadmap::removeLink(const QString& dependencyId) {
    change(m_container.read(tasksApiProvider)->removeDependency(dependencyId), tlCatalogue(this).rmeUnlinked());
}

// The line starts at the middle of the bar's right end, in chart coordinates, with both ends on
// the same point. A task without a position starts no drag, and the later calls then return at
// once.
void DeskRoadmap::beginLink(const QString& source) {
    for (const RoadmapPosition& p : std::as_const(m_positions)) {
        if (p.taskId != source) continue;
        const QPointF start(p.right, p.centre);
        m_linkDrag = LinkDrag{start, source, start};
        m_chart->updateOver();
        return;
    }
}

void DeskRoadmap::moveLink(const QPointF& delta) {
    if (!m_linkDrag) return;
    // The deltas add up. From a start at (300, 118), moves of (5, 0) and (2, 36) put the end at
    // (307, 154).
    m_linkDrag->end += delta;
    m_chart->updateOver();
}

void DeskRoadmap::endLink() {
    if (!m_linkDrag) return;
    // The drag is copied and cleared before addLink() runs, so the line has left the chart by the
    // time a notice or a request follows. Only the height of the release point selects the target
    // row; how far right it lies does not matter.
    const LinkDrag drag = *m_linkDrag;
    m_linkDrag.reset();
    m_chart->updateOver();
    if (const auto target = roadmapLinkTarget(m_positions, drag.source, drag.end.y())) addLink(drag.source, *target);
}

void DeskRoadmap::cancelLink() {
    if (!m_linkDrag) return;
    m_linkDrag.reset();
    // The chart is tested because the destructor sets it to null.
    if (m_chart) m_chart->updateOver();
}

// Linking without a drag: a menu of the tasks that have a position in the chart, except the
// source. Circular and existing links are not filtered out here, as addLink() checks the choice.
// With no other task placed, no menu opens.
void DeskRoadmap::pickLinkTarget(const QString& source, QWidget* anchor) {
    QList<DeskChoice> entries;
    QHash<QString, QString> names;
    for (const RoadmapTask& t : std::as_const(m_tasks)) names.insert(t.id, t.name);
    for (const RoadmapPosition& p : std::as_const(m_positions)) {
        if (p.taskId == source) continue;
        entries.append(DeskChoice{names.value(p.taskId), false, [this, source, id = p.taskId] { addLink(source, id); }});
    }
    if (!entries.isEmpty()) openTaskMenu(entries, anchor);
}

// Expects the index of a task line, the only kind that makeName() gives this menu to. The line and
// the task are copied, and the entries capture ids and indexes, so they do not refer to the lists
// after a rebuild.
QList<DeskChoice> DeskRoadmap::rowMenu(int lineIndex) {
    QList<DeskChoice> out;
    if (lineIndex < 0 || lineIndex >= m_lines.size()) return out;
    const RoadmapLine line = m_lines.at(lineIndex);
    const RoadmapGroupView& group = m_groups.at(line.group);
    const RoadmapTask task = group.tasks.at(line.task);
    const AppLocalizations& l10n = tlCatalogue(this);
    const int g = line.group;
    const int t = line.task;
    // The first task gets no entry for moving up and the last none for moving down; in a group of
    // three, the one at index 1 gets both. A task alone in its group gets neither.
    if (group.tasks.size() >= 2) {
        if (t > 0) out.append(DeskChoice{l10n.moveUp(), false, [this, g, t] { moveTask(g, t, -1); }});
        if (t < group.tasks.size() - 1) out.append(DeskChoice{l10n.moveDown(), false, [this, g, t] { moveTask(g, t, 1); }});
    }
    bool positioned = false;
    for (const RoadmapPosition& p : std::as_const(m_positions)) positioned = positioned || p.taskId == task.id;
    if (positioned) {
        out.append(DeskChoice{l10n.rmeLinkPick(), false, [this, id = task.id, lineIndex] {
                                  // The row's widget is looked up when the entry is chosen, not
                                  // when the menu is built, because the rows may have been rebuilt
                                  // by then. If there is none, the menu opens at the tab.
                                  QWidget* anchor = m_chart->nameOf(lineIndex);
                                  pickLinkTarget(id, anchor ? anchor : this);
                              }});
    }
    QHash<QString, QString> names;
    for (const RoadmapTask& other : std::as_const(m_tasks)) names.insert(other.id, other.name);
    // The key is the other task's id and the value is the id of the dependency, which is what
    // removeLink() needs. A task not among the loaded ones is shown by its id.
    for (auto it = task.blockedLinks.cbegin(); it != task.blockedLinks.cend(); ++it) {
        out.append(DeskChoice{l10n.rmeUnlink() + QStringLiteral(" · ") + names.value(it.key(), it.key()), false,
                              [this, link = it.value()] { removeLink(link); }});
    }
    return out;
}

QList<DeskChoice> DeskRoadmap::groupMenu(int group) {
    QList<DeskChoice> out;
    if (group < 0 || group >= m_groups.size() || !m_groups.at(group).phase) return out;
    const RoadmapPhase phase = *m_groups.at(group).phase;
    const AppLocalizations& l10n = tlCatalogue(this);
    out.append(DeskChoice{l10n.deskAddTask(), false, [this, id = phase.id] { addTask(id); }});
    out.append(DeskChoice{l10n.rmeEditPhase(), false, [this, phase] { editPhase(phase); }});
    // Moving is left out under the chronological order, where a manual position would have no
    // visible effect. The place is sought in m_phases rather than taken from the group's index,
    // which need not be the same. If the phase is not found, at stays -1 and neither entry
    // appears.
    if (!m_chronological) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_phases.size(); ++i)
            if (m_phases[i].id == phase.id) at = i;
        if (at > 0) out.append(DeskChoice{l10n.moveUp(), false, [this, id = phase.id] { movePhase(id, -1); }});
        if (at >= 0 && at < m_phases.size() - 1)
            out.append(DeskChoice{l10n.moveDown(), false, [this, id = phase.id] { movePhase(id, 1); }});
    }
    return out;
}

namespace {

void roadmapPickRange(QWidget* context, const std::optional<QString>& start, const std::optional<QString>& end,
                      std::function<void(QString, QString)> done) {
    const auto s = roadmapDay(start);
    const auto e = roadmapDay(end);
    // The picker starts with a range only when both dates can be read; a single date is dropped
    // and it opens empty.
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), s && e ? s : std::nullopt, s && e ? e : std::nullopt);
    TlOverlayRoute* route = tlOpenDeskDialog(context, new TlDialog(tlCatalogue(context).deskSchDatesTitle(), {.content = picker}));
    QObject::connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& a, const QDate& b) {
        route->close(QStringList{timelineDayText(a), timelineDayText(b)});
    });
    QObject::connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    // Accepting closes the route with two day texts, while cancelling closes it without a value,
    // which turns into an empty list and skips done. The context is the receiver, so the
    // connection ends with it and done, which captures the tab, is not called after the tab has
    // gone.
    QObject::connect(route, &TlOverlayRoute::closed, context, [done = std::move(done)](const QVariant& v) {
        const QStringList days = v.toStringList();
        if (days.size() == 2) done(days.at(0), days.at(1));
    });
    picker->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void DeskRoadmap::pickTaskDates(const QString& taskId, const std::optional<QString>& start, const std::optional<QString>& end) {
    roadmapPickRange(this, start, end, [this, taskId](QString s, QString e) {
        change(m_container.read(roadmapApiProvider)->setTaskDates(taskId, s, e), tlCatalogue(this).deskSchDatesSaved());
    });
}

void DeskRoadmap::pickPhaseDates(const RoadmapPhase& phase) {
    roadmapPickRange(this, phase.start, phase.end, [this, id = phase.id](QString s, QString e) {
        change(m_container.read(roadmapApiProvider)->setPhaseDates(m_projectId, id, s, e), tlCatalogue(this).deskSchDatesSaved());
    });
}

// Without a phase id, as from the toolbar, the task is created outside any phase; a phase's menu
// passes its own id.
void DeskRoadmap::addTask(const std::optional<QString>& phaseId) {
    TlOverlayRoute* route = openRoadmapEditDialog(this, tlCatalogue(this).deskAddTask());
    connect(route, &TlOverlayRoute::closed, this, [this, phaseId](const QVariant& v) {
        // A dialog closed without a result delivers an invalid variant, and nothing is created.
        if (!v.isValid()) return;
        const QVariantMap m = v.toMap();
        // A key missing from the result becomes no value rather than an empty text, so the service
        // can tell a date left out from one that was given.
        const auto opt = [&m](const char* k) -> std::optional<QString> {
            return m.contains(QLatin1String(k)) ? std::optional(m.value(QLatin1String(k)).toString()) : std::nullopt;
        };
        change(m_container.read(roadmapApiProvider)->createTask(m_projectId, m.value(QStringLiteral("name")).toString(), phaseId,
                                                                opt("start"), opt("end")),
               tlCatalogue(this).added());
    });
}

void DeskRoadmap::addPhase() {
    TlOverlayRoute* route = openRoadmapEditDialog(this, tlCatalogue(this).rmeAddPhase(), {}, std::nullopt, true, true);
    connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& v) {
        if (!v.isValid()) return;
        const QVariantMap m = v.toMap();
        const auto opt = [&m](const char* k) -> std::optional<QString> {
            return m.contains(QLatin1String(k)) ? std::optional(m.value(QLatin1String(k)).toString()) : std::nullopt;
        };
        change(m_container.read(roadmapApiProvider)->createPhase(m_projectId, m.value(QStringLiteral("name")).toString(),
                                                                 m.value(QStringLiteral("color")).toString(), opt("start"), opt("end")),
               tlCatalogue(this).added());
    });
}

void DeskRoadmap::editPhase(const RoadmapPhase& phase) {
    TlOverlayRoute* route = openRoadmapEditDialog(this, tlCatalogue(this).rmeEditPhase(), phase.name, phase.color, true, false);
    connect(route, &TlOverlayRoute::closed, this, [this, id = phase.id](const QVariant& v) {
        if (!v.isValid()) return;
        const QVariantMap m = v.toMap();
        // The colour is sent only if the dialog returned one. Dates are not read here: a phase's
        // dates are changed through pickPhaseDates().
        std::optional<QString> color;
        if (m.contains(QStringLiteral("color"))) color = m.value(QStringLiteral("color")).toString();
        change(m_container.read(roadmapApiProvider)->updatePhase(m_projectId, id, m.value(QStringLiteral("name")).toString(), color),
               tlCatalogue(this).deskScSaved());
    });
}

// Shows the given view in place of the chart, or the chart again for null. The chart is hidden,
// not destroyed, so it keeps its state. The old view is deleted later because the call can stem
// from one of its own signals, such as retry on the error view.
void DeskRoadmap::setStateView(QWidget* view) {
    if (m_stateView == view) return;
    if (m_stateView) m_stateView->deleteLater();
    m_stateView = view;
    if (view) {
        m_content->layout()->addWidget(view);
        m_chart->hide();
    } else {
        m_chart->show();
    }
}

namespace {

TlButton* toolbarButton() {
    auto* b = new TlButton(QString(), TlButtonVariant::secondary);
    b->setCompact(true);
    b->setMinimumButtonHeight(32);
    return b;
}

// Hands a kept button its text.
std::function<void(QWidget*)> buttonText(QString text) {
    // The cast is unchecked, so this may only be given to a part whose maker returns a TlButton.
    return [text](QWidget* w) { static_cast<TlButton*>(w)->setText(text); };
}

// Hands a kept segmented control its choice and its segments' texts.
std::function<void(QWidget*)> segmentsShown(QVariant selected, QStringList labels) {
    return [selected, labels](QWidget* w) {
        auto* control = static_cast<DeskSegmented*>(w);
        control->setSelected(selected);
        const QList<QAbstractButton*> segments = control->segments();
        // Stops at the shorter of the two lists. The labels must be in the same order as the
        // values the control was made with, since they are matched by position.
        for (int i = 0; i < segments.size() && i < labels.size(); ++i) segments.at(i)->setText(labels.at(i));
    };
}

}  // namespace

// The toolbar's controls are kept by what they are: a grouping, zoom or order just chosen keeps its control
// and the focus, and only the controls of a grouping (the phase order, "Manage statuses") come and go.
void DeskRoadmap::rebuildToolbar() {
    // The toolbar depends on these five values. For example, grouping 0 with the right to manage
    // statuses, manual order, zoom 1 and the right to edit gives "0/1/0/1/1". An equal key means
    // that the controls can stay as they are, which spares the work on rebuilds caused by new
    // tasks alone.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(int(m_grouping))
                            .arg(m_canManageStatuses)
                            .arg(m_chronological)
                            .arg(int(m_zoom))
                            .arg(m_canEdit);
    if (key == m_toolbarKey) return;
    m_toolbarKey = key;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_toolbarParts) m_toolbarParts = new TlKeyedChildren(m_toolbar->layout());
    QList<TlKeyedPart> parts = viewControls(l10n);
    parts.append(groupingControls(l10n));
    // A part consists of its key, a function that makes the control and one that updates a kept
    // control. Signals are connected in the maker so that they are not connected twice; anything
    // that changes with the language or the state belongs in the updater.
    parts.append({QStringLiteral("reload"),
                  [this] {
                      auto* reload = new TlIconButton(TlIcons::refresh, QString(), 32);
                      connect(reload, &TlIconButton::clicked, this, [this] { refresh(); });
                      return reload;
                  },
                  [text = l10n.iccRefresh()](QWidget* w) {
                      w->setToolTip(text);
                      w->setAccessibleName(text);
                  }});
    m_toolbarParts->setParts(parts);
}

// The grouping, the zoom, Today and Add task.
QList<TlKeyedPart> DeskRoadmap::viewControls(const AppLocalizations& l10n) {
    QStringList zoomLabels;
    for (DeskTimeZoom z : kDeskTimeZooms) zoomLabels.append(deskTimeZoomLabel(l10n, z));
    return {
        {QStringLiteral("grouping"),
         [this] {
             auto* grouping = new DeskSegmented({int(RoadmapGroup::phase), int(RoadmapGroup::status), int(RoadmapGroup::priority)},
                                                int(m_grouping), [this](const QVariant& v) {
                                                    // Fetched anew at each call: the control outlives
                                                    // this function, and the catalogue passed in may no
                                                    // longer be the current one by then.
                                                    const AppLocalizations& t = tlCatalogue(this);
                                                    switch (RoadmapGroup(v.toInt())) {
                                                        case RoadmapGroup::phase: return t.anColPhase();
                                                        case RoadmapGroup::status: return t.status();
                                                        case RoadmapGroup::priority: return t.priority();
                                                    }
                                                    return QString();
                                                });
             connect(grouping, &DeskSegmented::changed, this, [this](const QVariant& v) { setGrouping(RoadmapGroup(v.toInt())); });
             return grouping;
         },
         segmentsShown(int(m_grouping), {l10n.anColPhase(), l10n.status(), l10n.priority()})},
        {QStringLiteral("zoom"),
         [this] {
             QList<QVariant> zooms;
             for (DeskTimeZoom z : kDeskTimeZooms) zooms.append(int(z));
             auto* zoom = new DeskSegmented(zooms, int(m_zoom), [this](const QVariant& v) {
                 return deskTimeZoomLabel(tlCatalogue(this), DeskTimeZoom(v.toInt()));
             });
             connect(zoom, &DeskSegmented::changed, this, [this](const QVariant& v) { setZoom(DeskTimeZoom(v.toInt())); });
             return zoom;
         },
         segmentsShown(int(m_zoom), zoomLabels)},
        {QStringLiteral("today"),
         [this] {
             auto* today = toolbarButton();
             connect(today, &TlButton::clicked, this, [this] {
                 // Scrolling happens at the end of rebuild() and only while this flag is off, so
                 // clearing it is what makes the button jump to today.
                 m_scrolled = false;
                 m_watcher->rebuild();
             });
             return today;
         },
         buttonText(l10n.today())},
        {QStringLiteral("add"),
         [this] {
             auto* add = toolbarButton();
             connect(add, &TlButton::clicked, this, [this] { addTask(std::nullopt); });
             return add;
         },
         buttonText(l10n.deskAddTask())},
    };
}

// The grouping's own controls: the phases' order and Add phase, or Manage statuses where the user may.
QList<TlKeyedPart> DeskRoadmap::groupingControls(const AppLocalizations& l10n) {
    QList<TlKeyedPart> parts;
    if (m_grouping == RoadmapGroup::phase) {
        parts.append({QStringLiteral("sort-by"),
                      [] {
                          auto* sortBy = new TlLabel;
                          sortBy->setFixedStyle(tlTextRoles().caption.withHeight(1.2), &TlColors::text3);
                          return sortBy;
                      },
                      [text = l10n.rmeSortBy()](QWidget* w) { static_cast<TlLabel*>(w)->setText(text); }});
        parts.append({QStringLiteral("chrono"),
                      [this] {
                          auto* chrono = new DeskSegmented({false, true}, m_chronological, [this](const QVariant& v) {
                              const AppLocalizations& t = tlCatalogue(this);
                              return v.toBool() ? t.rmeSortChrono() : t.deskTlrManual();
                          });
                          connect(chrono, &DeskSegmented::changed, this, [this](const QVariant& v) { setChronological(v.toBool()); });
                          return chrono;
                      },
                      segmentsShown(m_chronological, {l10n.deskTlrManual(), l10n.rmeSortChrono()})});
        parts.append({QStringLiteral("add-phase"),
                      [this] {
                          auto* phase = toolbarButton();
                          connect(phase, &TlButton::clicked, this, [this] { addPhase(); });
                          return phase;
                      },
                      buttonText(l10n.rmeAddPhase())});
    }
    if (m_grouping == RoadmapGroup::status && m_canManageStatuses) {
        parts.append({QStringLiteral("statuses"),
                      [this] {
                          auto* statuses = toolbarButton();
                          connect(statuses, &TlButton::clicked, this, [this] {
                              TlOverlayRoute* route = showRoadmapStatusesDialog(this, m_container, m_projectId);
                              // Reloads however the dialog was closed, since statuses may have
                              // been edited while it was open and the rows carry their names and
                              // colours.
                              connect(route, &TlOverlayRoute::closed, this, [this] { refresh(); });
                          });
                          return statuses;
                      },
                      buttonText(l10n.rmeManageStatuses())});
    }
    return parts;
}

void DeskRoadmap::rebuild() {
    // All five providers are watched before the first early return, so that a change in one of
    // them leads to a rebuild whichever view is showing.
    const AsyncValue<QList<RoadmapTask>> tasks = m_watcher->watch(roadmapTasksProvider({m_grouping, m_projectId}));
    const AsyncValue<QList<RoadmapPhase>> phases = m_watcher->watch(roadmapPhasesProvider(m_projectId));
    const ProjectPermissions rights = m_watcher->watch(projectPermissionsProvider(m_projectId));
    const auto statuses = m_watcher->watch(taskStatusesProvider(m_projectId));
    const auto priorities = m_watcher->watch(taskPrioritiesProvider);
    m_canEdit = rights->canEditTasks;
    m_canManageStatuses = rights->canManageStatuses;
    m_statuses = statuses.hasValue() ? statuses.value() : QList<StatusOption>();
    m_priorities = priorities.hasValue() ? priorities.value() : QList<PriorityOption>();
    // Done ahead of the returns below, so that the grouping and the reload button remain usable
    // while tasks load, fail or are empty.
    rebuildToolbar();
    const AppLocalizations& l10n = tlCatalogue(this);

    // An error replaces the chart only when there is no earlier value. After a failed reload the
    // last known tasks stay on screen.
    if (tasks.hasError() && !tasks.hasValue()) {
        auto* error = new TlErrorState(tasks.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { refresh(); });
        setStateView(error);
        return;
    }
    if (!tasks.hasValue()) {
        // A skeleton already showing is kept, so repeated rebuilds during loading do not start it
        // afresh. The cast also yields null when there is no state view, which covers the first
        // load.
        if (!qobject_cast<TlSkeletonList*>(m_stateView)) setStateView(new TlSkeletonList(8));
        return;
    }
    m_tasks = tasks.value();
    if (m_tasks.isEmpty()) {
        setStateView(new TlEmptyState(l10n.deskRmEmptyTitle(),
                                      {.message = l10n.deskRmEmptyBody(), .icon = TlIcons::timeline, .compact = true}));
        return;
    }
    // Without its phases the phase grouping would leave out every task that has one: say so instead.
    if (m_grouping == RoadmapGroup::phase && phases.hasError() && !phases.hasValue()) {
        auto* error = new TlErrorState(phases.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { refresh(); });
        setStateView(error);
        return;
    }
    setStateView(nullptr);
    m_phases = phases.hasValue() ? phases.value() : QList<RoadmapPhase>();
    const QDate today = localToday(*m_container.read(clockProvider));
    m_rows->today = today;
    // Sorting goes into a separate list: m_phases has to keep the service's order, which
    // movePhase() and groupMenu() count in.
    const QList<RoadmapPhase> ordered = roadmapOrdered(m_phases, m_tasks, m_chronological);
    m_groups = roadmapGroups(m_grouping, m_tasks, ordered);
    const auto [first, last] = roadmapSpan(m_zoom, today, m_tasks, m_phases);
    m_spanStart = first;
    // The order matters: lines index into the groups, positions take their heights from the lines,
    // and arrows run between positions. All of them must come from the same run, or a row index
    // handed over by the chart would point to the wrong task.
    m_lines = roadmapLines(m_groups, m_expanded);
    m_positions = roadmapPositions(m_groups, m_lines, first, deskZoomDayWidth(m_zoom));
    m_links = roadmapLinks(m_tasks, m_positions);
    // A drag under way is dropped, as its start point was taken from positions that have just been
    // replaced.
    m_linkDrag.reset();
    QList<int> heights;
    for (const RoadmapLine& line : std::as_const(m_lines)) heights.append(line.height);
    // daysTo() does not count the first day, so one is added: from the 1st to the 31st it returns
    // 30, and the scale gets 31 days.
    m_chart->setScale(first, int(first.daysTo(last)) + 1, m_zoom);
    m_chart->setToday(today);
    // Handed over last, once the scale, today and the lists that Rows reads by index are all in
    // place.
    m_chart->setRows(heights);
    // Runs once per request to show today, and the flag is set only here, so loading or an empty
    // project does not use it up. Today ends up 160 px from the left edge: at x = 1000 the chart
    // scrolls to 840.
    if (!m_scrolled) {
        m_scrolled = true;
        const int x = int(m_chart->xOf(today)) - 160;
        // Deferred to the next turn of the event loop, so that a chart just shown or resized can
        // be laid out before it scrolls. A state view may have taken over meanwhile, hence the
        // test.
        QTimer::singleShot(0, this, [this, x] {
            if (m_chart && !m_stateView) m_chart->scrollToX(x);
        });
    }
}

}  // namespace tallowen

#include "moc_desk_roadmap.cpp"
