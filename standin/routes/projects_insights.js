'use strict';
// Project insights: figures computed from the project's tasks on every request. Every GET reads the
// "archived" query flag ("true" counts archived tasks too); the member task list takes it as a JSON boolean.
//
//   GET  /api/v1/project-insights/:projectId                      counters and logged/estimated hours
//   GET  /api/v1/project-insights/status-overview/:projectId      [{name, color, y}]
//   GET  /api/v1/project-insights/priority-overview/:projectId    [{name, color, data: [count]}], low to high
//   GET  /api/v1/project-insights/last-updated/:projectId         {tasks: [...]}, newest first, "limit" rows
//   GET  /api/v1/project-insights/deadline/:projectId             tasks past the project's end date
//   GET  /api/v1/project-insights/members/stats/:projectId        member counters
//   GET  /api/v1/projects/overview-members/:projectId             per member task counts
//   POST /api/v1/project-insights/members/tasks                   {member_id, project_id, archived}
//   GET  /api/v1/project-insights/{overdue,overlogged,early,late}-tasks/:projectId
//
// Quirks the client must read: the member task list names its status under "status" (no "status_name")
// and sends over-logged time as a number of minutes; counts of the overview come as numeric texts.

const ledger = require('./_ledger');
const { DAY } = require('./_days');

module.exports = function register(app, ctx) {
    const { ok, handler, store, clock } = ctx;
    const { requireUser } = ctx.sessions;

    const archivedFlag = (value) => value === true || value === 'true';
    // Every task of the project at every level of sub-task, as the projects list, the projects report, its
    // panel and its export count them: a project has one task count on every screen.
    const tasksOf = (projectId, archived) => ledger.projectTasks(ctx, projectId, { archived })
        .map((t) => ({ ...t, logged_hours: ledger.loggedHours(ctx, t) }));
    const statusOf = (task) => store.find('task_statuses', task.status_id) || {};
    const isDone = (task) => ledger.isDone(ctx, task);
    const hours = (h) => `${Math.round(h * 10) / 10}h`;
    const endMs = (task) => (task.end_date ? Date.parse(task.end_date) : null);
    const isOverdue = (task) => ledger.isOverdue(ctx, task);
    const daysOverdue = (task) => (isOverdue(task) ? ledger.daysOverdue(ctx, task) : null);
    const overlogged = (task) => Math.max(0, (task.logged_hours || 0) - (task.estimated_hours || 0));
    const memberName = (memberId) => (ledger.person(ctx, memberId) || { name: '' }).name;

    const row = (task) => {
        const status = statusOf(task);
        return {
            id: task.id,
            name: task.name,
            status_name: status.name || null,
            status_color: status.color_code || null,
            end_date: task.end_date,
            completed_at: task.completed_at,
            updated_at: task.updated_at,
            days_overdue: daysOverdue(task),
            total_minutes: Math.round((task.estimated_hours || 0) * 60),
            overlogged_time_string: overlogged(task) > 0 ? hours(overlogged(task)) : null,
        };
    };

    const guard = (fn) => handler((req, res) => {
        requireUser(req);
        return fn(req, res);
    });
    const scoped = (req) => tasksOf(req.params.projectId, archivedFlag(req.query.archived));

    app.get('/api/v1/project-insights/status-overview/:projectId', guard((req, res) => {
        // The project's statuses, then any other a task holds (a sub-task moved from another project keeps its
        // status), so the breakdown counts every task of the total once.
        const tasks = scoped(req);
        const statuses = store.collection('task_statuses').filter((s) => s.project_id === req.params.projectId);
        const own = new Set(statuses.map((s) => s.id));
        for (const t of tasks) {
            const other = !own.has(t.status_id) && store.find('task_statuses', t.status_id);
            if (other) {
                own.add(other.id);
                statuses.push(other);
            }
        }
        ok(res, statuses.map((s) => ({ name: s.name, color: s.color_code, y: tasks.filter((t) => t.status_id === s.id).length })));
    }));

    app.get('/api/v1/project-insights/priority-overview/:projectId', guard((req, res) => {
        // Every priority of the store, named as everywhere else; a task without one counts under none.
        const tasks = scoped(req);
        const priorities = store.collection('task_priorities').slice().sort((a, b) => (a.value || 0) - (b.value || 0));
        ok(res, priorities.map((p) => ({ name: p.name, color: p.color_code,
                                         data: [tasks.filter((t) => t.priority_id === p.id).length] })));
    }));

    app.get('/api/v1/project-insights/last-updated/:projectId', guard((req, res) => {
        const limit = Number(req.query.limit) || 20;
        const tasks = scoped(req).slice().sort((a, b) => String(b.updated_at).localeCompare(String(a.updated_at)));
        ok(res, { tasks: tasks.slice(0, limit).map(row) });
    }));

    app.get('/api/v1/project-insights/deadline/:projectId', guard((req, res) => {
        const project = store.find('projects', req.params.projectId) || {};
        const end = project.end_date ? Date.parse(project.end_date) : clock.nowMs() - 7 * DAY;
        const late = scoped(req).filter((t) => !isDone(t) && endMs(t) !== null && endMs(t) > end);
        ok(res, {
            deadline_logged_hours_string: hours(late.reduce((sum, t) => sum + (t.logged_hours || 0), 0)),
            deadline_tasks_count: late.length,
            tasks: { data: late.map(row) },
        });
    }));

    app.get('/api/v1/project-insights/members/stats/:projectId', guard((req, res) => {
        const tasks = scoped(req);
        const assignees = new Set(tasks.flatMap((t) => t.assignees || []));
        const overdue = new Set(tasks.filter(isOverdue).flatMap((t) => t.assignees || []));
        const members = ledger.teamMembers(ctx, (store.find('projects', req.params.projectId) || {}).team_id);
        ok(res, {
            total_members_count: members.length,
            overdue_members: overdue.size,
            unassigned_members: members.filter((m) => !assignees.has(m.id)).length,
        });
    }));

    app.get('/api/v1/projects/overview-members/:projectId', guard((req, res) => {
        const tasks = scoped(req);
        const project = store.find('projects', req.params.projectId) || {};
        const members = ledger.teamMembers(ctx, project.team_id);
        ok(res, members.map((m) => {
            const mine = tasks.filter((t) => (t.assignees || []).includes(m.id));
            const done = mine.filter(isDone).length;
            return {
                id: m.id,
                name: memberName(m.id),
                task_count: mine.length,
                contribution: tasks.length ? Math.round((mine.length / tasks.length) * 100) : 0,
                done_task_count: done,
                pending_task_count: mine.length - done,
                overdue_task_count: mine.filter(isOverdue).length,
            };
        }));
    }));

    app.post('/api/v1/project-insights/members/tasks', guard((req, res) => {
        const body = req.body || {};
        const tasks = tasksOf(String(body.project_id), body.archived === true)
            .filter((t) => (t.assignees || []).includes(String(body.member_id)));
        ok(res, tasks.map((t) => {
            const r = row(t);
            const { status_name: statusName, overlogged_time_string: text, ...rest } = r;
            return { ...rest, status: statusName, overlogged_time: overlogged(t) > 0 ? Math.round(overlogged(t) * 60) : null };
        }));
    }));

    const lists = {
        'overdue-tasks': (tasks) => tasks.filter(isOverdue),
        'overlogged-tasks': (tasks) => tasks.filter((t) => overlogged(t) > 0),
        'early-tasks': (tasks) => tasks.filter((t) => t.completed_at && endMs(t) !== null && Date.parse(t.completed_at) < endMs(t)),
        'late-tasks': (tasks) => tasks.filter((t) => t.completed_at && endMs(t) !== null && Date.parse(t.completed_at) > endMs(t)),
    };
    for (const [word, pick] of Object.entries(lists)) {
        app.get(`/api/v1/project-insights/${word}/:projectId`, guard((req, res) => ok(res, pick(scoped(req)).map(row))));
    }

    app.get('/api/v1/project-insights/:projectId', guard((req, res) => {
        const tasks = scoped(req);
        const done = tasks.filter(isDone).length;
        // The project's hours count every level of sub-task, as every other screen counts them.
        const project = store.find('projects', req.params.projectId);
        const time = project ? ledger.projectTime(ctx, project, { archived: archivedFlag(req.query.archived) })
            : { loggedHours: 0, estimatedHours: 0 };
        const logged = time.loggedHours;
        const estimated = time.estimatedHours;
        const weekAgo = clock.nowMs() - 7 * DAY;
        ok(res, {
            total_tasks_count: String(tasks.length),
            completed_tasks_count: String(done),
            pending_tasks_count: String(tasks.length - done),
            todo_tasks_count: tasks.length - done,
            overdue_count: tasks.filter(isOverdue).length,
            last_week_count: tasks.filter((t) => t.completed_at && Date.parse(t.completed_at) >= weekAgo).length,
            time_spent_sum: Math.round(time.loggedSeconds || 0),
            total_logged_hours_string: hours(logged),
            total_estimated_hours_string: hours(estimated),
        });
    }));
};
