'use strict';
// Reporting: the members report and one member's figures, tasks, projects, time logs and activity, and the
// spreadsheet exports of the team reports. Each route answers only within a signed-in session.
//
// Seed: the report lists the active team's members over its tasks (assignees) and time logs, and eight
// former collaborators the report still carries (records of this module only, so the team's own member
// lists stay as they are): thirteen rows in the demo team, so two pages of ten; Eve (the guest) has no task.
// The members' shares in "tasks_stat" are reals (33.3). Each member's activity holds a change of every
// attribute the client names and one of "story_points"; the time logs of a period carry a day without logs
// and a log whose task and project are gone (no names). Exports answer with a few bytes of a zip
// (the start of an .xlsx); refusals and empty replies come from the fault switches.

const { DAY, isoDay } = require('./_time');
const { userOfMember } = require('./_people');

const XLSX = Buffer.from('504b030414000000080000000000', 'hex');
const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

// Name, e-mail, tasks, overdue, completed, ongoing of the former collaborators.
const FORMER = [
    ['Farah Idris', 'farah@former.tallowen.test', 6, 1, 3, 2],
    ['Gustav Berg', 'gustav@former.tallowen.test', 4, 0, 4, 0],
    ['Hana Sato', 'hana@former.tallowen.test', 9, 2, 5, 2],
    ['Ivo Petrov', 'ivo@former.tallowen.test', 3, 0, 1, 2],
    ['Jonas Weber', 'jonas@former.tallowen.test', 5, 1, 2, 2],
    ['Kira Novak', 'kira@former.tallowen.test', 7, 0, 6, 1],
    ['Lena Costa', 'lena@former.tallowen.test', 2, 0, 0, 2],
    ['Marek Zielinski', 'marek@former.tallowen.test', 8, 3, 3, 2],
];

const ATTRIBUTES = ['status', 'priority', 'phase', 'start_date', 'end_date', 'name', 'description', 'story_points'];

module.exports = function register(app, ctx) {
    const { ok, store, clock } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('reporting_members', ({ data, ids }) => {
        data.reporting_former_members = FORMER.map(([name, email, tasks, overdue, completed, ongoing], i) => ({
            id: ids.stable('reporting_former_member', i + 1),
            team_id: ids.stable('team', 1),
            name, email, tasks, overdue, completed, ongoing,
        }));
    });

    const bool = (value) => String(value) === 'true';
    const round1 = (x) => Math.round(x * 10) / 10;
    const share = (part, all) => (all ? round1((part / all) * 100) : 0);

    // The first and last day ("yyyy-MM-dd") of the period asked for.
    const periodOf = (query) => {
        const range = String(query.date_range || '').split(',');
        if (range.length === 2 && range[0] && range[1]) return { from: range[0], to: range[1] };
        const today = clock.nowMs();
        const back = { YESTERDAY: 1, LAST_WEEK: 7, LAST_MONTH: 30, LAST_QUARTER: 90, ALL_TIME: 365 }[query.duration] || 7;
        return { from: isoDay(today - back * DAY), to: isoDay(query.duration === 'YESTERDAY' ? today - DAY : today) };
    };
    const periodOfBody = (body) => {
        const range = Array.isArray(body.date_range) ? body.date_range : [];
        return periodOf({ duration: body.duration, date_range: range.length === 2 ? range.join(',') : '' });
    };
    const within = (day, period) => Boolean(day) && day >= period.from && day <= period.to;

    const teamProjects = (user, archived) => store.collection('projects')
        .filter((p) => p.team_id === user.active_team_id && (archived || !p.archived));
    const activeMembers = (teamId) => store.collection('team_members')
        .filter((m) => m.team_id === teamId && m.active && !m.pending_invitation);
    const statusOf = (task) => store.find('task_statuses', task.status_id) || {};
    const stateOf = (task) => {
        const category = String(statusOf(task).category_name || 'To do').toLowerCase();
        if (category === 'done') return 'done';
        return category === 'doing' ? 'doing' : 'todo';
    };
    // The member's tasks in the team's projects (the archived ones only when asked for).
    const tasksOf = (user, memberId, archived, projectId) => {
        const projects = new Set(teamProjects(user, archived).map((p) => p.id));
        return store.collection('tasks').filter((t) => projects.has(t.project_id) && !t.archived
            && Array.isArray(t.assignees) && t.assignees.includes(memberId)
            && (!projectId || t.project_id === projectId));
    };
    const daysOverdue = (task) => {
        if (!task.end_date || stateOf(task) === 'done') return 0;
        const late = Math.floor((clock.nowMs() - Date.parse(task.end_date)) / DAY);
        return late > 0 ? late : 0;
    };
    const counts = (tasks) => {
        const c = { todo: 0, doing: 0, done: 0, overdue: 0 };
        for (const t of tasks) {
            c[stateOf(t)] += 1;
            if (daysOverdue(t) > 0) c.overdue += 1;
        }
        return c;
    };
    const hours = (seconds) => {
        const h = Math.floor(seconds / 3600);
        const m = Math.round((seconds % 3600) / 60);
        if (!h) return `${m}m`;
        return m ? `${h}h ${m}m` : `${h}h`;
    };

    app.get('/api/v1/reporting/members', signedIn((req, res, user) => {
        const q = req.query;
        const archived = bool(q.archived);
        const search = String(q.search || '').toLowerCase();
        const rows = activeMembers(user.active_team_id).map((m) => {
            const person = store.find('users', m.user_id) || {};
            const tasks = tasksOf(user, m.id, archived);
            const c = counts(tasks);
            const all = tasks.length;
            return {
                id: m.id, name: person.name, email: person.email, avatar_url: person.avatar_url || null,
                tasks: all, overdue: c.overdue, completed: c.done, ongoing: c.doing,
                tasks_stat: { todo: share(c.todo, all), doing: share(c.doing, all), done: share(c.done, all) },
            };
        });
        for (const f of store.collection('reporting_former_members').filter((f) => f.team_id === user.active_team_id)) {
            const todo = f.tasks - f.completed - f.ongoing;
            rows.push({
                id: f.id, name: f.name, email: f.email, avatar_url: null,
                tasks: f.tasks, overdue: f.overdue, completed: f.completed, ongoing: f.ongoing,
                tasks_stat: { todo: share(todo, f.tasks), doing: share(f.ongoing, f.tasks), done: share(f.completed, f.tasks) },
            });
        }
        const found = rows.filter((r) => !search || String(r.name).toLowerCase().includes(search));
        found.sort((a, b) => String(a.name).localeCompare(String(b.name)) * (q.order === 'desc' ? -1 : 1));
        const size = Math.max(1, Number(q.size) || 10);
        const index = Math.max(1, Number(q.index) || 1);
        return ok(res, { total: found.length, members: found.slice((index - 1) * size, index * size) });
    }));

    const taskRow = (t) => {
        const status = statusOf(t);
        const priority = store.find('task_priorities', t.priority_id) || {};
        const project = store.find('projects', t.project_id) || {};
        const estimated = Math.round((t.estimated_hours || 0) * 3600);
        const logged = Math.round((t.logged_hours || 0) * 3600);
        return {
            id: t.id, name: t.name, project_id: t.project_id, project_name: project.name || null,
            status_name: status.category_name === 'Done' ? 'Done' : (status.category_name || null),
            status_color: status.color_code || null,
            priority_name: priority.name || null, priority_color: priority.color_code || null,
            end_date: t.end_date || null, completed_date: null, completed_at: t.completed_at || null,
            days_overdue: daysOverdue(t),
            estimated_string: estimated ? hours(estimated) : '', time_spent_string: logged ? hours(logged) : '',
            overlogged_time: logged > estimated ? hours(logged - estimated) : '',
        };
    };

    app.get('/api/v1/reporting/overview/member/tasks/:memberId', signedIn((req, res, user) => {
        const tasks = tasksOf(user, req.params.memberId, bool(req.query.archived), req.query.project || null);
        return ok(res, tasks.map(taskRow));
    }));

    const slices = (groups) => ({
        total: groups.reduce((sum, g) => sum + g.y, 0),
        chart: groups.filter((g) => g.y > 0),
    });

    app.get('/api/v1/reporting/overview/member/info', signedIn((req, res, user) => {
        const memberId = String(req.query.teamMemberId || '');
        const period = periodOf(req.query);
        const tasks = tasksOf(user, memberId, bool(req.query.archived));
        const c = counts(tasks);
        const projects = [...new Set(tasks.map((t) => t.project_id))].map((id) => store.find('projects', id)).filter(Boolean);
        const logged = store.collection('time_logs')
            .filter((l) => l.member_id === memberId && within(String(l.created_at).slice(0, 10), period))
            .reduce((sum, l) => sum + (l.time_spent || 0), 0);
        const byPriority = ['Low', 'Medium', 'High', 'Critical'].map((name) => {
            const record = store.collection('task_priorities').find((p) => p.name === name) || {};
            return { name: name.toLowerCase(), color: record.color_code || null, y: tasks.filter((t) => t.priority_id === record.id).length };
        });
        return ok(res, {
            stats: {
                projects: projects.length, total_tasks: tasks.length, assigned: tasks.length,
                completed: c.done, ongoing: c.doing, overdue: c.overdue, total_logged: logged ? hours(logged) : '',
            },
            by_project: slices(projects.map((p) => ({
                name: p.name, color: p.color_code || null, y: tasks.filter((t) => t.project_id === p.id).length,
            }))),
            by_status: slices([
                { name: 'todo', color: '#94a3b8', y: c.todo },
                { name: 'doing', color: '#3b82f6', y: c.doing },
                { name: 'done', color: '#22c55e', y: c.done },
            ]),
            by_priority: slices(byPriority),
        });
    }));

    app.get('/api/v1/reporting/members/single-member-projects', signedIn((req, res, user) => {
        const memberId = String(req.query.team_member_id || '');
        const tasks = tasksOf(user, memberId, false);
        const ids = new Set(tasks.map((t) => t.project_id));
        const rows = teamProjects(user, false).filter((p) => ids.has(p.id)).map((p) => {
            const mine = tasks.filter((t) => t.project_id === p.id);
            const c = counts(mine);
            const status = store.find('project_statuses', p.status_id) || {};
            const health = store.find('project_healths', p.health_id) || {};
            const category = store.find('project_categories', p.category_id) || {};
            const manager = p.project_manager_id ? userOfMember(ctx, p.project_manager_id) : null;
            const end = p.end_date ? Date.parse(p.end_date) : null;
            const left = end === null ? null : Math.floor((end - clock.nowMs()) / DAY);
            return {
                id: p.id, name: p.name, color_code: p.color_code || null,
                status_name: status.name || null, status_color: status.color_code || null,
                health_name: health.name || null, health_color: health.color_code || null,
                category_name: category.name || null, category_color: category.color_code || null,
                start_date: p.start_date || null, end_date: p.end_date || null,
                days_left: left, is_overdue: left !== null && left < 0, is_today: left === 0,
                estimated_time_string: null, actual_time_string: null,
                tasks_stat: { todo: c.todo, doing: c.doing, done: c.done },
                project_manager: manager ? { name: manager.name, avatar_url: manager.avatar_url || null } : null,
            };
        });
        return ok(res, { projects: rows });
    }));

    const taskNames = (taskId) => {
        const task = store.find('tasks', taskId);
        const project = task ? store.find('projects', task.project_id) : null;
        return {
            task_id: taskId, task_name: task ? task.name : null, task_key: task ? task.task_key : null,
            project_id: project ? project.id : null, project_name: project ? project.name : null,
        };
    };
    // Day groups over the period's days that have entries, newest last (the client orders them), with
    // the period's last day listed without entries when it has none.
    const dayGroups = (entries, period) => {
        const byDay = new Map();
        for (const e of entries) {
            if (!byDay.has(e.day)) byDay.set(e.day, []);
            byDay.get(e.day).push(e.log);
        }
        if (!byDay.has(period.to)) byDay.set(period.to, []);
        return [...byDay.keys()].sort().map((day) => ({ log_day: `${day}T00:00:00.000Z`, logs: byDay.get(day) }));
    };

    app.post('/api/v1/reporting/members/single-member-timelogs', signedIn((req, res) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const memberId = String(body.team_member_id || '');
        const period = periodOfBody(body);
        const flags = body.billable && typeof body.billable === 'object' ? body.billable : {};
        const wanted = (log) => (log.billable ? flags.billable !== false : flags.nonBillable !== false);
        const entries = store.collection('time_logs')
            .filter((l) => l.member_id === memberId && wanted(l) && within(String(l.created_at).slice(0, 10), period))
            .map((l) => ({ day: String(l.created_at).slice(0, 10), log: { ...taskNames(l.task_id), time_spent_string: hours(l.time_spent) } }));
        if (entries.length) {
            // A log of a task that was removed since: no task, no project.
            entries.push({ day: entries[0].day, log: { task_id: null, project_id: null, time_spent_string: '15m' } });
        }
        return ok(res, dayGroups(entries, period));
    }));

    app.post('/api/v1/reporting/members/single-member-activities', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const memberId = String(body.team_member_id || '');
        const period = periodOfBody(body);
        const tasks = tasksOf(user, memberId, Boolean(body.archived));
        const statuses = store.collection('task_statuses');
        const priorities = store.collection('task_priorities');
        const phases = store.collection('task_phases');
        const pair = (list, i) => [list[i % list.length] || {}, list[(i + 1) % list.length] || {}];
        const named = (record) => ({ name: record.name || null, color_code: record.color_code || null });
        const entries = [];
        ATTRIBUTES.forEach((attribute, i) => {
            const task = tasks[i % Math.max(1, tasks.length)];
            if (!task) return;
            const day = isoDay(clock.nowMs() - (i % 4) * DAY);
            if (!within(day, period)) return;
            const log = { ...taskNames(task.id), attribute_type: attribute, previous: null, current: null };
            if (attribute === 'status') [log.previous_status, log.next_status] = pair(statuses, i).map(named);
            else if (attribute === 'priority') [log.previous_priority, log.next_priority] = pair(priorities, i).map(named);
            else if (attribute === 'phase') [log.previous_phase, log.next_phase] = pair(phases, i).map(named);
            else if (attribute === 'name') [log.previous, log.current] = [`${task.name} (draft)`, task.name];
            else if (attribute === 'story_points') [log.previous, log.current] = ['3', '5'];
            else if (attribute === 'description') [log.previous, log.current] = [null, 'Updated'];
            else [log.previous, log.current] = [isoDay(clock.nowMs() - 3 * DAY), isoDay(clock.nowMs() + 4 * DAY)];
            entries.push({ day, log });
        });
        return ok(res, dayGroups(entries, period));
    }));

    // The spreadsheets: a few bytes of a zip, whatever the parameters (the time logs' and the all-tasks
    // exports are reporting_time_logs.js's and reporting_tasks.js's).
    const sheet = (res) => res.type(XLSX_TYPE).send(XLSX);
    app.get('/api/v1/reporting-export/:kind((?!time-logs/)[^/]+)/export', signedIn((req, res) => sheet(res)));
};
