'use strict';
// The Home reads of one member: the preferences document (one per user, kept as the client sent it), the
// summary counters and focus time, recent and time-logged tasks, recent projects, the my-tasks pages with
// their counters and filter options, and the tasks of a date range. Carla (user 3) has no time zone, so
// her requests carry "UTC". Ada's stored document holds a key of the web client's own ("webLayoutHint"),
// which the desktop client must write back untouched. Failures and delays of the preferences calls are
// set with the generic fault switches (POST /__standin/faults with path "/api/v1/home/preferences").

const { periodSpan } = require('./_time');
const { memberOfUser } = require('./_people');
const { DAY, dayOf } = require('./_days');
const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, clock } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('home_preferences', ({ data, ids: seedIds, clock: seedClock }) => {
        const carla = (data.users || []).find((u) => u.id === seedIds.stable('user', 3));
        if (carla) {
            carla.timezone = null;
            carla.timezone_name = null;
        }
        data.home_preferences = {
            [seedIds.stable('user', 1)]: {
                document: {
                    version: 1,
                    layout: {
                        columns: { main: ['stat-cards', 'priorities'], side: ['progress-donut', 'mentions', 'todo'] },
                        hidden: [],
                    },
                    tabs: { order: ['All', 'Today', 'Overdue', 'Upcoming', 'NoDueDate', 'Pinned'], hidden: [] },
                    continueTabs: { hidden: ['time'] },
                    selections: { assignedGroup: 0, pinnedAssignedGroup: null, priorityTab: 'All', sort: null,
                        period: 'week' },
                    webLayoutHint: { density: 'comfortable' },
                },
                updated_at: seedClock.iso(),
            },
        };
    });

    const categoryOf = (status) => {
        const name = String((status && status.category_name) || '').toLowerCase();
        return { is_todo: name === 'to do', is_doing: name === 'doing', is_done: name === 'done' };
    };
    const projectOf = (task) => store.find('projects', task.project_id) || {};
    const statusOf = (task) => store.find('task_statuses', task.status_id);
    const memberRow = (memberId) => {
        const p = ledger.person(ctx, memberId);
        return p && { team_member_id: p.id, name: p.name, avatar_url: p.avatar_url, user_id: p.user_id, email: p.email };
    };

    // The tasks of the active team, each with its due day and the category of its status.
    const teamTasks = (user) => {
        const projects = new Set(store.collection('projects').filter((p) => p.team_id === user.active_team_id)
            .map((p) => p.id));
        return store.collection('tasks').filter((t) => projects.has(t.project_id) && !t.archived);
    };
    // Overdue by the ledger's day rule; else due today or later.
    const dueKind = (task, today) => {
        const due = dayOf(task.end_date);
        if (due === null) return 'no_due_date';
        if (ledger.isPastDay(ctx, task.end_date)) return 'overdue';
        return due === today ? 'today' : 'upcoming';
    };
    const homeRow = (task) => {
        const project = projectOf(task);
        const status = statusOf(task);
        const category = categoryOf(status);
        const priority = store.find('task_priorities', task.priority_id);
        const parent = task.parent_task_id && store.find('tasks', task.parent_task_id);
        return {
            id: task.id, name: task.name, project_id: task.project_id, project_name: project.name || null,
            project_color: project.color_code || null, task_key: task.task_key || null,
            parent_task_id: task.parent_task_id || null, parent_task_name: parent ? parent.name : null,
            status_id: task.status_id || null, status: status ? status.name : null,
            status_color: status ? status.color_code : null, status_category: category,
            end_date: task.end_date || null,
            priority_name: priority ? priority.name : null, priority_color: priority ? priority.color_code : null,
            sub_tasks_count: store.collection('tasks').filter((t) => t.parent_task_id === task.id).length,
            is_overdue: ledger.isOverdue(ctx, task) || (!category.is_done && Boolean(task.flag_overdue)),
            project_statuses: store.collection('task_statuses').filter((s) => s.project_id === task.project_id)
                .map((s) => ({ id: s.id, name: s.name, color_code: s.color_code, category_name: s.category_name,
                    category_id: s.category_id })),
            assignees: (task.assignees || []).map(memberRow).filter(Boolean),
            is_pinned: false,
        };
    };
    // The tasks of a view: to the member ("0"), by the member ("1", reported by the user, given to others), or
    // both ("2").
    const viewTasks = (user, groupBy) => {
        const member = memberOfUser(ctx, user);
        const mine = (t) => member && (t.assignees || []).includes(member.id);
        const byMe = (t) => t.reporter_id === user.id && (t.assignees || []).some((a) => !member || a !== member.id);
        return teamTasks(user).filter((t) => (groupBy === '1' ? byMe(t) : groupBy === '2' ? mine(t) || byMe(t) : mine(t)));
    };
    const list = (value) => (value === undefined ? [] : [].concat(value));

    app.get('/api/v1/home/preferences', handler((req, res) => {
        const user = requireUser(req);
        const stored = store.data.home_preferences[user.id];
        ok(res, { preferences: stored ? stored.document : {}, updated_at: stored ? stored.updated_at : null });
    }));

    app.put('/api/v1/home/preferences', handler((req, res) => {
        const user = requireUser(req);
        const document = req.body;
        if (!document || typeof document !== 'object' || Array.isArray(document)) {
            throw new HttpError(400, 'The preferences must be an object');
        }
        store.data.home_preferences[user.id] = { document, updated_at: clock.iso() };
        ok(res, { updated_at: clock.iso() });
    }));

    app.get('/api/v1/logs/user-time-logged-summary', handler((req, res) => {
        const user = requireUser(req);
        const [from, to] = periodSpan(req.query.period === 'today' ? 'today' : 'week', clock.nowMs());
        // The time logs of the user's member in the active team.
        const member = memberOfUser(ctx, user);
        const logs = member ? ledger.memberLogs(ctx, member, from, to) : [];
        const sum = (billable) => ledger.sumSeconds(logs.filter((l) => Boolean(l.billable) === billable));
        ok(res, { billable_seconds: sum(true), non_billable_seconds: sum(false) });
    }));

    app.get('/api/v1/home/task-stats', handler((req, res) => {
        const user = requireUser(req);
        const today = ledger.today(ctx);
        const tasks = viewTasks(user, req.query.group_by === '1' ? '1' : '0');
        const done = (t) => categoryOf(statusOf(t)).is_done;
        const completedSince = (from) => tasks.filter((t) => done(t) && t.completed_at && Date.parse(t.completed_at) >= from);
        const open = tasks.filter((t) => !done(t));
        ok(res, {
            today: open.filter((t) => dueKind(t, today) === 'today').length,
            week: open.filter((t) => t.end_date && Date.parse(t.end_date) >= today && Date.parse(t.end_date) < today + 7 * DAY).length,
            overdue: open.filter((t) => dueKind(t, today) === 'overdue').length,
            completed_today: completedSince(today).length,
            completed_week: completedSince(today - 6 * DAY).length,
        });
    }));

    const activityRow = (task, instantKey, instant, seconds) => {
        const project = projectOf(task);
        const status = statusOf(task);
        return {
            task_id: task.id, task_name: task.name, project_id: task.project_id, project_name: project.name || null,
            project_color: project.color_code || null, task_status: status ? status.name : null,
            status_color: status ? status.color_code : null, [instantKey]: instant, total_time_logged: seconds,
        };
    };
    const limitOf = (req) => Math.max(0, Math.min(50, parseInt(req.query.limit, 10) || 5));
    const loggedTasks = (user) => {
        const byTask = new Map();
        const member = memberOfUser(ctx, user);
        for (const log of store.collection('time_logs').filter((l) => member && ledger.isMembersLog(member, l))) {
            const entry = byTask.get(log.task_id) || { seconds: 0, last: log.created_at };
            entry.seconds += ledger.logSeconds(log);
            if (log.created_at > entry.last) entry.last = log.created_at;
            byTask.set(log.task_id, entry);
        }
        return [...byTask.entries()].map(([taskId, entry]) => ({ task: store.find('tasks', taskId), ...entry }))
            .filter((e) => e.task).sort((a, b) => (a.last < b.last ? 1 : -1));
    };

    app.get('/api/v1/logs/user-recent-tasks', handler((req, res) => {
        const user = requireUser(req);
        const rows = viewTasks(user, '0').slice().sort((a, b) => (a.updated_at < b.updated_at ? 1 : -1))
            .slice(0, limitOf(req)).map((t) => activityRow(t, 'last_activity_at', t.updated_at, 0));
        ok(res, rows);
    }));

    app.get('/api/v1/logs/user-time-logged-tasks', handler((req, res) => {
        const user = requireUser(req);
        ok(res, loggedTasks(user).slice(0, limitOf(req))
            .map((e) => activityRow(e.task, 'last_logged_at', e.last, e.seconds)));
    }));

    app.get('/api/v1/home/projects', handler((req, res) => {
        const user = requireUser(req);
        const limit = Math.max(0, parseInt(req.query.limit, 10) || 12);
        ok(res, store.collection('projects').filter((p) => p.team_id === user.active_team_id && !p.archived)
            .slice(0, limit).map((p) => ({ id: p.id, name: p.name, color_code: p.color_code || null })));
    }));

    const myTasks = (req, res, unassigned) => {
        const user = requireUser(req);
        const today = ledger.today(ctx);
        let tasks = unassigned ? teamTasks(user).filter((t) => !(t.assignees || []).length)
            : viewTasks(user, String(req.query.group_by || '0'));
        tasks = tasks.filter((t) => !categoryOf(statusOf(t)).is_done);  // the table lists open tasks only
        const counts = { total: tasks.length, today: 0, upcoming: 0, overdue: 0, no_due_date: 0, in_progress: 0 };
        for (const t of tasks) {
            counts[dueKind(t, today)] += 1;
            if (categoryOf(statusOf(t)).is_doing) counts.in_progress += 1;
        }
        // The Home card's tabs, and its pinned tasks first.
        const pins = new Set(store.collection('home_pins').filter((p) => p.user_id === user.id).map((p) => p.task_id));
        const tab = { Today: 'today', Upcoming: 'upcoming', Overdue: 'overdue', NoDueDate: 'no_due_date' }[req.query.current_tab];
        if (tab) tasks = tasks.filter((t) => dueKind(t, today) === tab);
        if (req.query.current_tab === 'Pinned') tasks = tasks.filter((t) => pins.has(t.id));
        if (req.query.pin_first === 'true') tasks = [...tasks.filter((t) => pins.has(t.id)), ...tasks.filter((t) => !pins.has(t.id))];
        if (req.query.overdue_only === 'true') tasks = tasks.filter((t) => dueKind(t, today) === 'overdue');
        if (req.query.no_due_only === 'true') tasks = tasks.filter((t) => !t.end_date);
        const search = String(req.query.search || '').toLowerCase();
        if (search) tasks = tasks.filter((t) => t.name.toLowerCase().includes(search));
        const statuses = list(req.query['status[]']);
        if (statuses.length) tasks = tasks.filter((t) => statuses.includes(String((statusOf(t) || {}).name).toLowerCase()));
        const projects = list(req.query['project_ids[]']);
        if (projects.length) tasks = tasks.filter((t) => projects.includes(t.project_id));
        const priorities = list(req.query['priority_ids[]']);
        if (priorities.length) tasks = tasks.filter((t) => priorities.includes(t.priority_id));
        const assignees = list(req.query['assignee_ids[]']);
        if (assignees.length) tasks = tasks.filter((t) => (t.assignees || []).some((a) => assignees.includes(a)));
        const sortKeys = {
            name: (t) => t.name.toLowerCase(),
            project_name: (t) => String(projectOf(t).name || '').toLowerCase(),
            end_date: (t) => t.end_date || '\uffff',
            priority: (t) => (store.find('task_priorities', t.priority_id) || {}).value ?? -1,
            status: (t) => String((statusOf(t) || {}).name || '').toLowerCase(),
        };
        const sortKey = sortKeys[String(req.query.sort_field || '')];
        if (sortKey) {
            const direction = req.query.sort_order === 'desc' ? -1 : 1;
            tasks = tasks.slice().sort((a, b) => {
                const x = sortKey(a);
                const y = sortKey(b);
                return x < y ? -direction : x > y ? direction : 0;
            });
        }
        const index = Math.max(1, parseInt(req.query.index, 10) || 1);
        const size = Math.max(1, parseInt(req.query.size, 10) || 25);
        ok(res, { tasks: tasks.slice((index - 1) * size, index * size)
            .map((t) => ({ ...homeRow(t), is_pinned: pins.has(t.id) })), ...counts });
    };
    app.get('/api/v1/home/tasks', handler((req, res) => myTasks(req, res, false)));
    app.get('/api/v1/home/unassigned-tasks', handler((req, res) => myTasks(req, res, true)));

    app.get('/api/v1/home/tasks/filter-options', handler((req, res) => {
        const user = requireUser(req);
        const tasks = viewTasks(user, String(req.query.group_by || '0'));
        const projectIds = [...new Set(tasks.map((t) => t.project_id))];
        const statusNames = [...new Set(tasks.map((t) => (statusOf(t) || {}).name).filter(Boolean))];
        const memberIds = [...new Set(tasks.flatMap((t) => t.assignees || []))];
        ok(res, {
            projects: projectIds.map((id) => ({ project_id: id, project_name: (store.find('projects', id) || {}).name || null })),
            statuses: statusNames.map((name) => ({
                name, color_code: (store.collection('task_statuses').find((s) => s.name === name) || {}).color_code || null,
            })),
            assignees: memberIds.map(memberRow).filter(Boolean).map((m) => ({ team_member_id: m.team_member_id, name: m.name })),
        });
    }));

    app.get('/api/v1/home/tasks-by-date-range', handler((req, res) => {
        const user = requireUser(req);
        const day = /^\d{4}-\d{2}-\d{2}$/;
        if (!day.test(String(req.query.start_date)) || !day.test(String(req.query.end_date))) {
            throw new HttpError(400, 'start_date and end_date must be days');
        }
        const from = Date.parse(`${req.query.start_date}T00:00:00Z`);
        const to = Date.parse(`${req.query.end_date}T00:00:00Z`) + DAY;
        const tasks = viewTasks(user, req.query.group_by === '1' ? '1' : '0')
            .filter((t) => t.end_date && Date.parse(t.end_date) >= from && Date.parse(t.end_date) < to);
        ok(res, tasks.map((t) => {
            const project = projectOf(t);
            const status = statusOf(t);
            const category = categoryOf(status);
            const priority = store.find('task_priorities', t.priority_id);
            const client = project.client_id && store.find('clients', project.client_id);
            return {
                id: t.id, name: t.name, project_id: t.project_id, project_name: project.name || null,
                project_color: project.color_code || null, client_id: project.client_id || null,
                client_name: client ? client.name : null, status_id: t.status_id || null,
                status_name: status ? status.name : null, status_color: status ? status.color_code : null,
                priority_name: priority ? priority.name : null, priority_color: priority ? priority.color_code : null,
                end_date: t.end_date, is_todo: category.is_todo, is_doing: category.is_doing,
                is_completed: category.is_done, assignees: (t.assignees || []).map(memberRow).filter(Boolean),
            };
        }));
    }));

};
