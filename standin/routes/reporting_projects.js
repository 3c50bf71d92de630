'use strict';
// Reporting: the overview (statistics, one team's distributions, projects and members), the projects report
// (filters, sorts, pages, archived) with its six groupings, one project's panel (figures, members, tasks in
// groups), and the five project commands of the realtime channel (health 33, start date 34, end date 35,
// status 36, category 37), which write the store and announce the change to every socket.
// Each route answers only within a signed-in session.
//
// The report reads the projects of projects.js and reporting.js, their tasks and time logs, by the rules of
// _ledger.js (task states, overdue, estimated and logged hours, a closed project is never overdue). So that the
// grouped view has a group of 25 ("On track"), seven of the demo team's thirty extra projects have the health
// "Not set" (a health named so, shown as it is) and one none at all (the group "not_set").
//
// Control routes (tests):
//   POST /__standin/reporting/refuse-next-command   the next project command is refused
//        ({"message": text}, default "Not allowed")

const NONE = { __no_category__: 'category_id', __no_priority__: 'priority_id', __no_client__: 'client_id' };

const ledger = require('./_ledger');
const { durationText } = require('./_time');

module.exports = function register(app, ctx) {
    const { ok, store, clock, io } = ctx;
    const { signedIn } = ctx.sessions;
    const { handle, parseMap } = ctx.realtime;
    let refusal = null;
    ctx.onReset(() => {
        refusal = null;
    });

    const healthIdOf = (p) => p.health_id;
    const find = (kind, id) => (id ? store.find(kind, id) || null : null);
    const nameOfUser = (memberId) => {
        const person = ledger.person(ctx, memberId);
        return person ? { name: person.name, avatar_url: person.avatar_url } : null;
    };
    const tasksOf = (p) => store.collection('tasks').filter((t) => t.project_id === p.id && !t.archived);
    const stateOf = (task) => ledger.taskState(ctx, task);
    const statOf = (p) => ledger.taskCounts(ctx, tasksOf(p));
    const daysLeft = (p) => ledger.projectDaysLeft(ctx, p);

    const reportRow = (p) => {
        const status = find('project_statuses', p.status_id) || {};
        const health = find('project_healths', healthIdOf(p)) || {};
        const category = find('project_categories', p.category_id) || {};
        const priority = find('project_priorities', p.priority_id) || {};
        const client = find('clients', p.client_id) || {};
        const team = find('teams', p.team_id) || {};
        const left = daysLeft(p);
        const stat = statOf(p);
        const manager = nameOfUser(p.project_manager_id);
        const time = ledger.projectTime(ctx, p);
        return {
            id: p.id, name: p.name, color_code: p.color_code || null,
            status_id: p.status_id || null, status_name: status.name || null, status_color: status.color_code || null,
            health_id: healthIdOf(p) || null, health_name: health.name || null, health_color: health.color_code || null,
            category_id: p.category_id || null, category_name: category.name || null,
            category_color: category.color_code || null,
            priority_name: priority.name || null, priority_color: priority.color_code || null,
            client: client.name || null, team_name: team.name || null,
            start_date: p.start_date || null, end_date: p.end_date || null,
            days_left: left, is_overdue: ledger.isProjectOverdue(ctx, p), is_today: left === 0,
            estimated_time_string: time.estimatedSeconds ? durationText(time.estimatedSeconds) : null,
            actual_time_string: time.loggedSeconds ? durationText(time.loggedSeconds) : null,
            tasks_stat: { total: stat.total, todo: stat.todo, doing: stat.doing, done: stat.done },
            last_activity: p.updated_at ? { last_activity_string: `Updated ${String(p.updated_at).slice(0, 10)}` } : null,
            comment: p.notes ? `<p>${p.notes}</p>` : null,
            project_manager: manager,
            project_manager_id: p.project_manager_id || null,
        };
    };

    const teamProjects = (teamId, archived) => store.collection('projects')
        .filter((p) => p.team_id === teamId && (archived || !p.archived));
    const activeMembers = (teamId) => ledger.teamMembers(ctx, teamId);
    const teamsOf = (user) => {
        const mine = ledger.userTeamIds(ctx, user.id);
        return store.collection('teams').filter((t) => mine.has(t.id));
    };
    const isOverdue = (p) => ledger.isProjectOverdue(ctx, p);
    const bool = (value) => String(value) === 'true';

    // The full rows of a team's projects (the analytics picker's route in analytics.js answers with them).
    ctx.reportingTeamProjectRow = (p) => reportRow(p);

    app.get('/api/v1/reporting/overview/statistics', signedIn((req, res, user) => {
        const archived = bool(req.query.archived);
        const teams = teamsOf(user);
        const projects = teams.flatMap((t) => teamProjects(t.id, archived));
        const members = activeMembers(user.active_team_id);
        const managers = new Set(projects.map((p) => p.project_manager_id));
        return ok(res, {
            teams: {
                count: teams.length, projects: projects.length,
                // The people of these teams, each once (the owner is a member of every team of hers).
                members: new Set(teams.flatMap((t) => activeMembers(t.id).map((m) => m.user_id))).size,
            },
            projects: {
                count: projects.length,
                active: projects.filter((p) => !p.archived && (find('project_statuses', p.status_id) || {}).name === 'In progress').length,
                overdue: projects.filter(isOverdue).length,
            },
            members: {
                count: members.length,
                unassigned: members.filter((m) => !managers.has(m.id)).length,
                // The members with overdue tasks in these projects (the members report counts them so).
                overdue: members.filter((m) => store.collection('tasks').some((t) => !t.archived
                    && projects.some((p) => p.id === t.project_id) && (t.assignees || []).includes(m.id)
                    && ledger.isOverdue(ctx, t))).length,
            },
        });
    }));

    const statusKey = (p) => {
        const name = ((find('project_statuses', p.status_id) || {}).name || '').toLowerCase();
        return { 'in progress': 'in_progress', planned: 'in_planning', completed: 'completed', proposed: 'proposed',
            'on hold': 'on_hold', cancelled: 'cancelled' }[name] || 'blocked';
    };
    const healthKey = (p) => {
        const name = ((find('project_healths', healthIdOf(p)) || {}).name || '').toLowerCase();
        return { 'on track': 'good', 'at risk': 'at_risk', 'off track': 'needs_attention' }[name] || 'not_set';
    };

    app.get('/api/v1/reporting/overview/team/info/:teamId', signedIn((req, res) => {
        const projects = teamProjects(req.params.teamId, bool(req.query.archived));
        const byStatus = {};
        const byHealth = {};
        for (const p of projects) {
            byStatus[statusKey(p)] = (byStatus[statusKey(p)] || 0) + 1;
            byHealth[healthKey(p)] = (byHealth[healthKey(p)] || 0) + 1;
        }
        const categories = store.collection('project_categories').filter((c) => c.team_id === req.params.teamId);
        const data = categories.map((c) => ({
            label: c.name, color: c.color_code || null, count: projects.filter((p) => p.category_id === c.id).length,
        }));
        return ok(res, { by_status: byStatus, by_health: byHealth, by_category: { data } });
    }));

    app.get('/api/v1/reporting/overview/members/:teamId', signedIn((req, res) => {
        const projects = teamProjects(req.params.teamId, bool(req.query.archived));
        const rows = activeMembers(req.params.teamId).map((m) => {
            const person = ledger.person(ctx, m.id);
            const tasks = store.collection('tasks').filter((t) => !t.archived && projects.some((p) => p.id === t.project_id)
                && Array.isArray(t.assignees) && t.assignees.includes(m.id));
            const c = { todo: 0, doing: 0, done: 0 };
            for (const t of tasks) c[stateOf(t)] += 1;
            return {
                id: m.id, name: person.name, email: person.email, avatar_url: person.avatar_url,
                projects: store.collection('project_members').filter((pm) => pm.team_member_id === m.id
                    && projects.some((p) => p.id === pm.project_id)).length,
                tasks: tasks.length, overdue: tasks.filter((t) => ledger.isOverdue(ctx, t)).length,
                ongoing: c.doing, todo: c.todo, completed: c.done,
            };
        });
        return ok(res, rows);
    }));

    // The report's projects after the query's search and filters.
    const filtered = (user, query) => {
        const archived = bool(query.archived);
        const ids = (key) => (query[key] ? String(query[key]).split(',').filter(Boolean) : []);
        const within = (key, field, value) => {
            const chosen = ids(key);
            if (!chosen.length) return true;
            return chosen.some((id) => (NONE[id] === field ? !value : id === value));
        };
        const search = String(query.search || '').toLowerCase();
        const teams = ids('teams');
        return store.collection('projects')
            .filter((p) => (teams.length ? teams.includes(p.team_id) : p.team_id === user.active_team_id))
            .filter((p) => archived || !p.archived)
            .filter((p) => !search || p.name.toLowerCase().includes(search))
            .filter((p) => within('statuses', 'status_id', p.status_id))
            .filter((p) => within('healths', 'health_id', healthIdOf(p)))
            .filter((p) => within('categories', 'category_id', p.category_id))
            .filter((p) => within('priorities', 'priority_id', p.priority_id))
            .filter((p) => within('clients', 'client_id', p.client_id))
            .filter((p) => within('project_managers', 'project_manager_id', p.project_manager_id))
            .map(reportRow);
    };
    const SORTS = {
        name: (r) => r.name, status_id: (r) => r.status_name || '', project_health: (r) => r.health_name || '',
        category_name: (r) => r.category_name || '', client: (r) => r.client || '', team_name: (r) => r.team_name || '',
    };

    app.get('/api/v1/reporting/projects', signedIn((req, res, user) => {
        const rows = filtered(user, req.query);
        const key = SORTS[req.query.field] || SORTS.name;
        const direction = req.query.order === 'desc' ? -1 : 1;
        rows.sort((a, b) => direction * String(key(a)).localeCompare(String(key(b))) || a.name.localeCompare(b.name));
        const size = Math.max(1, Number(req.query.size) || 10);
        const index = Math.max(1, Number(req.query.index) || 1);
        return ok(res, { total: rows.length, projects: rows.slice((index - 1) * size, index * size) });
    }));

    const GROUPINGS = {
        category: (r) => [r.category_id, r.category_name, r.category_color, 'uncategorized'],
        status: (r) => [r.status_id, r.status_name, r.status_color, 'no_status'],
        health: (r) => [r.health_id, r.health_name, r.health_color, 'not_set'],
        team: (r) => [r.team_name, r.team_name, null, 'no_team'],
        client: (r) => [r.client, r.client, null, 'no_client'],
        manager: (r) => [r.project_manager_id, r.project_manager ? r.project_manager.name : null, null, 'no_manager'],
    };

    app.get('/api/v1/reporting/projects/grouped', signedIn((req, res, user) => {
        const groupOf = GROUPINGS[req.query.group_by] || GROUPINGS.category;
        const groups = new Map();
        const rows = filtered(user, req.query).sort((a, b) => a.name.localeCompare(b.name));
        for (const row of rows) {
            const [id, name, color, none] = groupOf(row);
            const groupId = id || none;
            if (!groups.has(groupId)) groups.set(groupId, { id: groupId, name: id ? name : none, color_code: color || null, projects: [] });
            groups.get(groupId).projects.push(row);
        }
        const list = [...groups.values()].map((g) => {
            const t = g.projects.reduce((s, r) => ({
                total: s.total + r.tasks_stat.total, done: s.done + r.tasks_stat.done,
                doing: s.doing + r.tasks_stat.doing, todo: s.todo + r.tasks_stat.todo,
            }), { total: 0, done: 0, doing: 0, todo: 0 });
            return {
                group_id: g.id, group_name: g.name, group_color: g.color_code, project_count: g.projects.length,
                total_tasks: t.total, done_tasks: t.done, doing_tasks: t.doing, todo_tasks: t.todo,
                projects: g.projects,
            };
        });
        return ok(res, { groups: list });
    }));

    // The project panel.
    const projectTasks = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId && !t.archived);
    const lateDays = (t) => ledger.daysOverdue(ctx, t);

    app.get('/api/v1/reporting/overview/project/info/:projectId', signedIn((req, res) => {
        const tasks = projectTasks(req.params.projectId);
        const c = { todo: 0, doing: 0, done: 0 };
        for (const t of tasks) c[stateOf(t)] += 1;
        const priorities = store.collection('task_priorities');
        const overdue = tasks.filter((t) => lateDays(t) > 0).length;
        const noDue = tasks.filter((t) => !t.end_date && stateOf(t) !== 'done').length;
        const project = store.find('projects', req.params.projectId);
        const time = project ? ledger.projectTime(ctx, project) : { estimatedHours: 0, loggedHours: 0 };
        return ok(res, {
            stats: {
                completed: c.done, incompleted: c.todo + c.doing, overdue,
                total_allocated: ledger.round2(time.estimatedHours), total_logged: ledger.round2(time.loggedHours),
            },
            by_status: {
                all: tasks.length,
                chart: [
                    { name: 'todo', color: '#94a3b8', y: c.todo },
                    { name: 'doing', color: '#3b82f6', y: c.doing },
                    { name: 'done', color: '#22c55e', y: c.done },
                ],
            },
            by_priority: {
                chart: priorities.map((p) => ({
                    name: String(p.name).toLowerCase(), color: p.color_code || null,
                    y: tasks.filter((t) => t.priority_id === p.id).length,
                })),
            },
            by_due: {
                chart: [
                    { name: 'completed', color: '#22c55e', y: c.done },
                    { name: 'upcoming', color: '#3b82f6', y: tasks.length - c.done - overdue - noDue },
                    { name: 'overdue', color: '#ef4444', y: overdue },
                    { name: 'no due date', color: '#a9a9a9', y: noDue },
                ],
            },
        });
    }));

    app.get('/api/v1/reporting/overview/project/members/:projectId', signedIn((req, res) => {
        const tasks = projectTasks(req.params.projectId);
        const members = store.collection('project_members').filter((pm) => pm.project_id === req.params.projectId && pm.active);
        return ok(res, members.map((pm) => {
            const person = ledger.person(ctx, pm.team_member_id) || { name: pm.name || '' };
            const mine = tasks.filter((t) => Array.isArray(t.assignees) && t.assignees.includes(pm.team_member_id));
            const done = mine.filter((t) => stateOf(t) === 'done').length;
            return {
                id: pm.id, team_member_id: pm.team_member_id, name: person.name,
                tasks_count: mine.length, completed: done, incompleted: mine.length - done,
                overdue: mine.filter((t) => lateDays(t) > 0).length,
                contribution: tasks.length ? Math.round((mine.length / tasks.length) * 100) : 0,
                progress: mine.length ? Math.round((done / mine.length) * 100) : 0,
                time_logged: durationText(ledger.sumSeconds(store.collection('time_logs').filter((l) => l.member_id === pm.team_member_id
                    && tasks.some((t) => t.id === l.task_id)))),
            };
        }));
    }));

    app.get('/api/v1/reporting/overview/project/tasks/:projectId', signedIn((req, res) => {
        const tasks = projectTasks(req.params.projectId);
        const group = String(req.query.group || 'status');
        const keyOf = (t) => {
            if (group === 'priority') {
                const p = find('task_priorities', t.priority_id) || {};
                return [t.priority_id || 'none', p.name || 'None', p.color_code || null];
            }
            if (group === 'phase') {
                const p = find('task_phases', t.phase_id) || {};
                return [t.phase_id || 'unmapped', p.name || 'Unmapped', p.color_code || null];
            }
            const s = find('task_statuses', t.status_id) || {};
            return [t.status_id || 'none', s.name || 'None', s.color_code || null];
        };
        const groups = new Map();
        for (const t of tasks) {
            const [id, name, color] = keyOf(t);
            if (!groups.has(id)) groups.set(id, { id, name, color_code: color, tasks: [] });
            const status = find('task_statuses', t.status_id) || {};
            const priority = find('task_priorities', t.priority_id) || {};
            const phase = find('task_phases', t.phase_id) || {};
            groups.get(id).tasks.push({
                id: t.id, name: t.name, is_sub_task: Boolean(t.parent_task_id),
                status_name: status.name || '', status_color: status.color_code || null,
                priority_name: priority.name || null, priority_color: priority.color_code || null,
                phase_name: phase.name || null, end_date: t.end_date || null, completed_at: t.completed_at || null,
                overdue_days: lateDays(t), total_minutes: Math.round(ledger.estimatedHours(t) * 60),
                total_seconds_spent: Math.round(ledger.loggedSeconds(ctx, t)),
                overlogged_time_string: ledger.loggedSeconds(ctx, t) > ledger.estimatedSeconds(t)
                    ? durationText(ledger.loggedSeconds(ctx, t) - ledger.estimatedSeconds(t)) : null,
            });
        }
        return ok(res, [...groups.values()]);
    }));

    // The project commands: refused when a test asked for it, else written and announced.
    ctx.control.post('/reporting/refuse-next-command', (req, res) => {
        refusal = (req.body && req.body.message) || 'Not allowed';
        ok(res, null);
    });
    const command = (event, field, write, byAck) => {
        handle(event, (socket, raw, ack) => {
            const body = parseMap(raw);
            if (!body || typeof body !== 'object') return;
            const project = store.find('projects', String(body.project_id || ''));
            // A project the store does not hold gets no answer, as before these commands were played:
            // the realtime tests script their own.
            if (!project && !refusal) return;
            if (refusal || !project) {
                const message = refusal || 'Project not found';
                refusal = null;
                if (byAck) {
                    if (typeof ack === 'function') ack({ success: false, error: message });
                } else {
                    socket.emit(event, { error: true, message, id: body.project_id });
                }
                return;
            }
            write(project, body[field]);
            const payload = { id: project.id, [field]: body[field] };
            if (byAck && typeof ack === 'function') ack({ success: true });
            io.emit(event, payload);
        });
    };
    command('33', 'health_id', (p, v) => { p.health_id = v; }, false);
    command('34', 'start_date', (p, v) => { p.start_date = v; }, true);
    command('35', 'end_date', (p, v) => { p.end_date = v; }, true);
    command('36', 'status_id', (p, v) => { p.status_id = v; }, false);
    command('37', 'category_id', (p, v) => { p.category_id = v; }, false);
};
