'use strict';
// Reporting: the members report and one member's figures, tasks, projects, time logs and activity, and the
// spreadsheet exports of the team reports. Each route answers only within a signed-in session.
//
// The report lists the active team's people (the five of the demo team; more through the switch of teams.js)
// over their tasks (assignees) of the period asked for (those made by its end and not done before it began) and
// their time logs, with the one rule of overdue and of hours (_ledger.js); Eve (the
// guest) has no task. The members' shares in "tasks_stat" are reals (33.3). Each member's activity holds a
// change of every attribute the client names and one of "story_points"; the time logs of a period carry a day
// without logs. Exports are real spreadsheets of the report's rows (_sheets.js); refusals and empty replies
// come from the fault switches.

const { DAY, dayText } = require('./_days');
const { durationText } = require('./_time');
const { userOfMember } = require('./_people');
const ledger = require('./_ledger');
const sheets = require('./_sheets');


const ATTRIBUTES = ['status', 'priority', 'phase', 'start_date', 'end_date', 'name', 'description', 'story_points'];

module.exports = function register(app, ctx) {
    const { ok, store, clock } = ctx;
    const { signedIn } = ctx.sessions;

    const bool = (value) => String(value) === 'true';
    const round1 = (x) => Math.round(x * 10) / 10;
    const share = (part, all) => (all ? round1((part / all) * 100) : 0);

    // The first and last day ("yyyy-MM-dd") of the period asked for.
    const periodOf = (query) => {
        const range = String(query.date_range || '').split(',');
        if (range.length === 2 && range[0] && range[1]) return { from: range[0], to: range[1] };
        const today = clock.nowMs();
        const back = { YESTERDAY: 1, LAST_WEEK: 7, LAST_MONTH: 30, LAST_QUARTER: 90, ALL_TIME: 365 }[query.duration] || 7;
        return { from: dayText(today - back * DAY), to: dayText(query.duration === 'YESTERDAY' ? today - DAY : today) };
    };
    const periodOfBody = (body) => {
        const range = Array.isArray(body.date_range) ? body.date_range : [];
        return periodOf({ duration: body.duration, date_range: range.length === 2 ? range.join(',') : '' });
    };
    const within = (day, period) => Boolean(day) && day >= period.from && day <= period.to;

    const teamProjects = (user, archived) => store.collection('projects')
        .filter((p) => p.team_id === user.active_team_id && (archived || !p.archived));
    const activeMembers = (teamId) => ledger.teamMembers(ctx, teamId);
    const statusOf = (task) => store.find('task_statuses', task.status_id) || {};
    const stateOf = (task) => ledger.taskState(ctx, task);
    // The member's tasks in the team's projects (the archived ones only when asked for).
    const tasksOf = (user, memberId, archived, projectId) => {
        const projects = new Set(teamProjects(user, archived).map((p) => p.id));
        return store.collection('tasks').filter((t) => projects.has(t.project_id) && !t.archived
            && Array.isArray(t.assignees) && t.assignees.includes(memberId)
            && (!projectId || t.project_id === projectId));
    };
    const daysOverdue = (task) => ledger.daysOverdue(ctx, task);
    // The tasks of a period: made by its end and not done before it began (every open task, and those done in it).
    const inPeriod = (period) => (task) => {
        const made = String(task.created_at || '').slice(0, 10);
        if (made && made > period.to) return false;
        if (!ledger.isDone(ctx, task)) return true;
        const done = String(task.completed_at || '').slice(0, 10);
        return !done || done >= period.from;
    };
    const counts = (tasks) => {
        const c = { todo: 0, doing: 0, done: 0, overdue: 0 };
        for (const t of tasks) {
            c[stateOf(t)] += 1;
            if (daysOverdue(t) > 0) c.overdue += 1;
        }
        return c;
    };

    app.get('/api/v1/reporting/members', signedIn((req, res, user) => {
        const q = req.query;
        const archived = bool(q.archived);
        const search = String(q.search || '').toLowerCase();
        const rows = activeMembers(user.active_team_id).map((m) => {
            const person = ledger.person(ctx, m.id);
            const tasks = tasksOf(user, m.id, archived).filter(inPeriod(periodOf(q)));
            const c = counts(tasks);
            const all = tasks.length;
            return {
                id: m.id, name: person.name, email: person.email, avatar_url: person.avatar_url,
                tasks: all, overdue: c.overdue, completed: c.done, ongoing: c.doing,
                tasks_stat: { todo: share(c.todo, all), doing: share(c.doing, all), done: share(c.done, all) },
            };
        });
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
        const estimated = ledger.estimatedSeconds(t);
        const logged = Math.round(ledger.loggedSeconds(ctx, t));
        return {
            id: t.id, name: t.name, project_id: t.project_id, project_name: project.name || null,
            status_name: status.category_name === 'Done' ? 'Done' : (status.category_name || null),
            status_color: status.color_code || null,
            priority_name: priority.name || null, priority_color: priority.color_code || null,
            end_date: t.end_date || null, completed_date: null, completed_at: t.completed_at || null,
            days_overdue: daysOverdue(t),
            estimated_string: estimated ? durationText(estimated) : '', time_spent_string: logged ? durationText(logged) : '',
            overlogged_time: logged > estimated ? durationText(logged - estimated) : '',
        };
    };

    app.get('/api/v1/reporting/overview/member/tasks/:memberId', signedIn((req, res, user) => {
        // A period, when one is asked for, narrows the tasks as the members list counts them.
        let tasks = tasksOf(user, req.params.memberId, bool(req.query.archived), req.query.project || null);
        if (req.query.duration || req.query.date_range) tasks = tasks.filter(inPeriod(periodOf(req.query)));
        return ok(res, tasks.map(taskRow));
    }));

    const slices = (groups) => ({
        total: groups.reduce((sum, g) => sum + g.y, 0),
        chart: groups.filter((g) => g.y > 0),
    });

    app.get('/api/v1/reporting/overview/member/info', signedIn((req, res, user) => {
        const memberId = String(req.query.teamMemberId || '');
        const period = periodOf(req.query);
        const tasks = tasksOf(user, memberId, bool(req.query.archived)).filter(inPeriod(period));
        const c = counts(tasks);
        const projects = [...new Set(tasks.map((t) => t.project_id))].map((id) => store.find('projects', id)).filter(Boolean);
        const logged = ledger.sumSeconds(store.collection('time_logs')
            .filter((l) => l.member_id === memberId && within(String(l.created_at).slice(0, 10), period)));
        const byPriority = ['Low', 'Medium', 'High', 'Critical'].map((name) => {
            const record = store.collection('task_priorities').find((p) => p.name === name) || {};
            return { name: name.toLowerCase(), color: record.color_code || null, y: tasks.filter((t) => t.priority_id === record.id).length };
        });
        return ok(res, {
            stats: {
                projects: projects.length, total_tasks: tasks.length, assigned: tasks.length,
                completed: c.done, ongoing: c.doing, overdue: c.overdue, total_logged: logged ? durationText(logged) : '',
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
            const left = ledger.projectDaysLeft(ctx, p);
            const time = ledger.projectTime(ctx, p);
            return {
                id: p.id, name: p.name, color_code: p.color_code || null,
                status_name: status.name || null, status_color: status.color_code || null,
                health_name: health.name || null, health_color: health.color_code || null,
                category_name: category.name || null, category_color: category.color_code || null,
                start_date: p.start_date || null, end_date: p.end_date || null,
                days_left: left, is_overdue: ledger.isProjectOverdue(ctx, p), is_today: left === 0,
                estimated_time_string: time.estimatedSeconds ? durationText(time.estimatedSeconds) : null,
                actual_time_string: time.loggedSeconds ? durationText(time.loggedSeconds) : null,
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
            .map((l) => ({ day: String(l.created_at).slice(0, 10), log: { ...taskNames(l.task_id), time_spent_string: durationText(ledger.logSeconds(l)) } }));
        return ok(res, dayGroups(entries, period));
    }));

    // A member's changes to their tasks in the period: one change of every attribute the client names, each
    // between values of the task's own project (its statuses and phases).
    const activitiesOf = (user, memberId, period, archived) => {
        const tasks = tasksOf(user, memberId, archived);
        const priorities = store.collection('task_priorities');
        const pair = (list, i) => [list[i % list.length] || {}, list[(i + 1) % list.length] || {}];
        const named = (record) => ({ name: record.name || null, color_code: record.color_code || null });
        const entries = [];
        ATTRIBUTES.forEach((attribute, i) => {
            const task = tasks[i % Math.max(1, tasks.length)];
            if (!task) return;
            const day = dayText(clock.nowMs() - (i % 4) * DAY);
            if (!within(day, period)) return;
            const statuses = store.collection('task_statuses').filter((x) => x.project_id === task.project_id);
            const phases = store.collection('task_phases').filter((x) => x.project_id === task.project_id);
            const log = { ...taskNames(task.id), attribute_type: attribute, previous: null, current: null };
            if (attribute === 'status') [log.previous_status, log.next_status] = pair(statuses, i).map(named);
            else if (attribute === 'priority') [log.previous_priority, log.next_priority] = pair(priorities, i).map(named);
            else if (attribute === 'phase') [log.previous_phase, log.next_phase] = pair(phases, i).map(named);
            else if (attribute === 'name') [log.previous, log.current] = [`${task.name} (draft)`, task.name];
            else if (attribute === 'story_points') [log.previous, log.current] = ['3', '5'];
            else if (attribute === 'description') [log.previous, log.current] = [null, 'Updated'];
            else [log.previous, log.current] = [dayText(clock.nowMs() - 3 * DAY), dayText(clock.nowMs() + 4 * DAY)];
            entries.push({ day, log });
        });
        return entries;
    };

    app.post('/api/v1/reporting/members/single-member-activities', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const period = periodOfBody(body);
        return ok(res, dayGroups(activitiesOf(user, String(body.team_member_id || ''), period, Boolean(body.archived)), period));
    }));

    // The spreadsheets of the team reports (the time logs' and the all-tasks exports are reporting_time_logs.js's
    // and reporting_tasks.js's): the rows each report shows, from the same records.
    const hoursOf = (seconds) => ledger.round2(seconds / 3600);
    const taskColumns = [['Task', 36], ['Project', 28], ['Status', 14], ['Priority', 12], ['Due', 12], ['Completed', 12],
        ['Days overdue', 14], ['Estimated hours', 16, '0.00'], ['Logged hours', 14, '0.00']];
    const taskCells = (t) => {
        const r = taskRow(t);
        return [r.name, r.project_name || '', (statusOf(t).name || r.status_name || ''), r.priority_name || '',
            (t.end_date || '').slice(0, 10), (t.completed_at || '').slice(0, 10), r.days_overdue,
            hoursOf(ledger.estimatedSeconds(t)), hoursOf(ledger.loggedSeconds(ctx, t))];
    };
    const memberName = (id) => (ledger.person(ctx, id) || {}).name || '';
    const EXPORTS = {
        members: (user, q) => ({
            name: 'Members',
            columns: [['Member', 28], ['E-mail', 32], ['Tasks', 10], ['Overdue', 10], ['Completed', 12], ['Ongoing', 10]],
            rows: activeMembers(user.active_team_id).map((m) => {
                const p = ledger.person(ctx, m.id);
                const tasks = tasksOf(user, m.id, bool(q.archived)).filter(inPeriod(periodOf(q)));
                const c = counts(tasks);
                return [p.name, p.email, tasks.length, c.overdue, c.done, c.doing];
            }),
        }),
        projects: (user) => ({
            name: 'Projects',
            columns: [['Project', 32], ['Client', 24], ['Status', 14], ['Health', 12], ['Category', 16], ['Start', 12],
                ['End', 12], ['Tasks', 8], ['Done', 8], ['Estimated hours', 16, '0.00'], ['Logged hours', 14, '0.00'],
                ['Project manager', 24]],
            rows: teamProjects(user, false).map((p) => {
                const c = ledger.taskCounts(ctx, ledger.projectTasks(ctx, p.id));
                const time = ledger.projectTime(ctx, p);
                const client = ledger.clientOf(ctx, p);
                return [p.name, client ? client.name : '', (store.find('project_statuses', p.status_id) || {}).name || '',
                    (store.find('project_healths', p.health_id) || {}).name || '', (store.find('project_categories', p.category_id) || {}).name || '',
                    p.start_date || '', p.end_date || '', c.total, c.done, hoursOf(time.estimatedSeconds), hoursOf(time.loggedSeconds),
                    memberName(p.project_manager_id)];
            }),
        }),
        'project-tasks': (user, q) => ({
            name: String(q.project_name || 'Tasks'), columns: taskColumns,
            rows: ledger.projectTasks(ctx, String(q.project_id || '')).map(taskCells),
        }),
        'project-members': (user, q) => {
            const projectId = String(q.project_id || '');
            const tasks = ledger.projectTasks(ctx, projectId);
            const ids = new Set(tasks.map((t) => t.id));
            return {
                name: String(q.project_name || 'Members'),
                columns: [['Member', 28], ['Tasks', 8], ['Completed', 12], ['Incomplete', 12], ['Overdue', 10], ['Logged hours', 14, '0.00']],
                rows: store.collection('project_members').filter((pm) => pm.project_id === projectId && pm.active !== false && !pm.pending_invitation)
                    .map((pm) => {
                        const mine = tasks.filter((t) => (t.assignees || []).includes(pm.team_member_id));
                        const c = counts(mine);
                        const logged = ledger.sumSeconds(ledger.logsOf(ctx, ids).filter((l) => l.member_id === pm.team_member_id));
                        return [memberName(pm.team_member_id), mine.length, c.done, mine.length - c.done, c.overdue, hoursOf(logged)];
                    }),
            };
        },
        'project-member-tasks': (user, q) => ({
            name: String(q.team_member_name || 'Tasks'), columns: taskColumns,
            rows: tasksOf(user, String(q.team_member_id || ''), bool(q.archived), String(q.project_id || '') || null).map(taskCells),
        }),
        'member-tasks': (user, q) => ({
            name: String(q.team_member_name || 'Tasks'), columns: taskColumns,
            rows: tasksOf(user, String(q.team_member_id || ''), bool(q.archived)).map(taskCells),
        }),
        'member-activity-log-breakdown': (user, q) => ({
            name: String(q.member_name || 'Activity'),
            columns: [['Day', 12], ['Task', 36], ['Project', 28], ['Changed', 14], ['From', 24], ['To', 24]],
            rows: activitiesOf(user, String(q.team_member_id || ''), periodOf(q), bool(q.archived)).map(({ day, log }) => [
                day, log.task_name || '', log.project_name || '', log.attribute_type,
                (log.previous_status || log.previous_priority || log.previous_phase || {}).name || log.previous || '',
                (log.next_status || log.next_priority || log.next_phase || {}).name || log.current || '']),
        }),
        'member-time-log-breakdown': (user, q) => {
            const period = periodOf(q);
            return {
                name: String(q.member_name || 'Time logs'),
                columns: [['Day', 12], ['Task', 36], ['Project', 28], ['Hours', 10, '0.00'], ['Billable', 10], ['Note', 32]],
                rows: store.collection('time_logs')
                    .filter((l) => l.member_id === String(q.team_member_id || '') && within(String(l.created_at).slice(0, 10), period))
                    .sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)))
                    .map((l) => {
                        const names = taskNames(l.task_id);
                        return [String(l.created_at).slice(0, 10), names.task_name || '', names.project_name || '',
                            hoursOf(ledger.logSeconds(l)), l.billable ? 'Yes' : 'No', l.description || ''];
                    }),
            };
        },
    };
    const FILE_NAMES = { members: 'members-report', projects: 'projects-report', 'project-tasks': 'project-tasks',
        'project-members': 'project-members', 'project-member-tasks': 'member-tasks', 'member-tasks': 'member-tasks',
        'member-activity-log-breakdown': 'member-activity-logs', 'member-time-log-breakdown': 'member-time-logs' };
    app.get('/api/v1/reporting-export/:kind((?!time-logs/)[^/]+)/export', signedIn((req, res, user) => {
        const kind = req.path.split('/')[4];
        const build = Object.prototype.hasOwnProperty.call(EXPORTS, kind) ? EXPORTS[kind] : null;
        if (!build) return ctx.fail(res, 404, `No export of ${kind}`);
        return sheets.send(res, FILE_NAMES[kind], build(user, req.query));
    }));
};
