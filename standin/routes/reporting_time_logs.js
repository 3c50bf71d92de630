'use strict';
// Reporting: the time-logs report of the active team: entries one by one or per task, groups by member,
// project and client, the member and project choices, and the export in both formats and modes. Each route
// answers only within a signed-in session.
//
// The entries are the team's time logs (_time.js), the same ones every time screen counts.
//
// Control routes: POST /__standin/reporting/practices {"count": n} gives the demo team n practices (at most
// 200), so a client that reads only the first page of them misses some; POST /__standin/reporting/time-logs/more
// {"count": 60} has Nadia Rahman join the demo team and log that many entries over today and the three days
// before on a project without a client, so grouping by member gives a group of 60 entries and grouping by
// client a group without a label.

const { DAY, dayText } = require('./_days');
const ledger = require('./_ledger');

const NO_CLIENT = '__no_client__';
const NO_PRACTICE = '__no_practice__';

const sheets = require('./_sheets');

module.exports = function register(app, ctx) {
    const { ok, store, clock, ids } = ctx;
    const { signedIn } = ctx.sessions;

    ctx.control.post('/reporting/practices', (req, res) => {
        const count = Math.min(200, Math.max(0, Number(req.body && req.body.count) || 0));
        const team = ids.stable('team', 1);
        const practices = store.collection('practices');
        const own = practices.filter((p) => p.team_id === team);
        for (let n = own.length + 1; n <= count; n += 1) {
            practices.push({ id: ids.stable('practice', 1000 + n), team_id: team, name: `Practice ${String(n).padStart(3, '0')}` });
        }
        return ok(res, { count: practices.filter((p) => p.team_id === team).length });
    });

    const teamProjects = (user) => store.collection('projects').filter((p) => p.team_id === user.active_team_id);

    // A large group for the paged group dialog: Nadia Rahman joins the demo team (teams.js) and logs `count`
    // entries (60) over today and the three days before, on the first task of the first project without a client.
    ctx.control.post('/reporting/time-logs/more', (req, res) => {
        const count = Math.min(500, Math.max(0, Number(req.body && req.body.count) || 60));
        const [nadia] = ctx.morePeople(1);
        const team = ids.stable('team', 1);
        const bare = store.collection('projects').filter((p) => p.team_id === team && !p.client_id && !p.archived)
            .sort((a, b) => a.name.localeCompare(b.name))
            .map((p) => store.collection('tasks').find((t) => t.project_id === p.id && !t.archived))
            .find(Boolean);
        if (bare) ctx.moreLogs({ memberId: nadia.id, count, days: 4, taskId: bare.id });
        return ok(res, { task_id: bare ? bare.id : null, count });
    });

    // Every entry of the active team, joined with its task, project, client and person.
    const entries = (user) => {
        const projects = new Map(teamProjects(user).map((p) => [p.id, p]));
        const rows = [];
        const add = (log, person) => {
            const task = store.find('tasks', log.task_id);
            const project = task && projects.get(task.project_id);
            if (!project) return;
            const client = project.client_id ? store.find('clients', project.client_id) : null;
            const member = store.collection('team_members')
                .find((m) => m.user_id === person.id && m.team_id === user.active_team_id);
            rows.push({
                id: log.id,
                log_day: String(log.created_at).slice(0, 10),
                logged_at: String(log.created_at),
                time_spent: ledger.logSeconds(log),
                billable: log.billable !== false,
                description: log.description || null,
                user_id: person.id,
                user_name: person.name || null,
                avatar_url: person.avatar_url || null,
                task_id: task.id,
                task_key: task.task_key || null,
                task_name: task.name,
                project_id: project.id,
                project_name: project.name,
                project_color: project.color_code || null,
                client_id: client ? client.id : null,
                client_name: client ? client.name : null,
                practice_id: (member && member.practice_id) || null,
            });
        };
        for (const log of store.collection('time_logs')) {
            const person = store.find('users', log.user_id);
            if (person) add(log, person);
        }
        return rows;
    };

    const idList = (value) => (Array.isArray(value) ? value.map(String) : null);
    const filtered = (user, body) => {
        const from = body.date_from || null;
        const to = body.date_to || null;
        const users = idList(body.user_ids);
        const projects = idList(body.project_ids);
        const clients = idList(body.client_ids);
        const practices = idList(body.practice_ids);
        const search = String(body.search || '').trim().toLowerCase();
        const billable = body.billable && typeof body.billable === 'object' ? body.billable : null;
        return entries(user).filter((e) => {
            if (from && e.log_day < from) return false;
            if (to && e.log_day > to) return false;
            if (users && !users.includes(String(e.user_id))) return false;
            if (projects && !projects.includes(String(e.project_id))) return false;
            if (clients && !clients.includes(e.client_id ? String(e.client_id) : NO_CLIENT)) return false;
            if (practices && !practices.includes(e.practice_id ? String(e.practice_id) : NO_PRACTICE)) return false;
            if (billable && !(billable.billable === true && e.billable) && !(billable.nonBillable === true && !e.billable)) return false;
            if (search && !`${e.task_name} ${e.project_name} ${e.user_name || ''}`.toLowerCase().includes(search)) return false;
            return true;
        });
    };

    const SORTS = { date: 'log_day', task_key: 'task_key', task: 'task_name', member: 'user_name',
        project: 'project_name', client: 'client_name', duration: 'time_spent' };
    const sorted = (rows, body) => {
        const key = SORTS[body.sort_field];
        if (!key) return rows.sort((a, b) => b.logged_at.localeCompare(a.logged_at) || String(a.id).localeCompare(String(b.id)));
        const direction = body.sort_order === 'asc' ? 1 : -1;
        return rows.sort((a, b) => {
            const x = a[key];
            const y = b[key];
            if (x === y) return String(a.id).localeCompare(String(b.id));
            if (x === null) return 1;
            if (y === null) return -1;
            return (typeof x === 'number' ? x - y : String(x).localeCompare(String(y))) * direction;
        });
    };
    const perTask = (rows) => {
        const byTask = new Map();
        for (const e of rows) {
            const row = byTask.get(e.task_id);
            if (!row) {
                byTask.set(e.task_id, { ...e, id: e.task_id, entry_count: 1, description: null });
            } else {
                row.entry_count += 1;
                row.time_spent += e.time_spent;
                if (e.log_day > row.log_day) row.log_day = e.log_day;
            }
        }
        return [...byTask.values()];
    };
    const slice = (rows, body) => {
        const page = Math.max(1, parseInt(body.page, 10) || 1);
        const size = Math.max(1, parseInt(body.page_size, 10) || 20);
        return rows.slice((page - 1) * size, page * size);
    };
    const sum = (rows) => rows.reduce((s, e) => s + e.time_spent, 0);
    const shownRow = (e) => ({
        id: e.id, log_day: e.log_day, time_spent: e.time_spent, billable: e.billable, description: e.description,
        user_name: e.user_name, avatar_url: e.avatar_url, task_id: e.task_id, task_key: e.task_key,
        task_name: e.task_name, project_id: e.project_id, project_name: e.project_name, client_name: e.client_name,
        ...(e.entry_count ? { entry_count: e.entry_count } : {}),
    });

    const bodyOf = (req) => (req.body && typeof req.body === 'object' ? req.body : {});

    app.post('/api/v1/reporting/time-logs', signedIn((req, res, user) => {
        const body = bodyOf(req);
        const all = filtered(user, body);
        const rows = sorted(body.view === 'task' ? perTask(all) : all, body);
        return ok(res, { total: rows.length, total_entries: all.length, total_seconds: sum(all),
            logs: slice(rows, body).map(shownRow) });
    }));

    const groupsOf = (all, by) => {
        const groups = new Map();
        for (const e of all) {
            const key = by === 'member' ? e.user_id : by === 'project' ? e.project_id : (e.client_id || NO_CLIENT);
            let g = groups.get(key);
            if (!g) {
                g = {
                    group_key: key,
                    group_label: by === 'member' ? e.user_name : by === 'project' ? e.project_name : e.client_name,
                    group_color: by === 'project' ? e.project_color : null,
                    group_avatar_url: by === 'member' ? e.avatar_url : null,
                    subtotal: 0, billable_time: 0, non_billable_time: 0, entry_count: 0,
                    _tasks: new Set(), _projects: new Set(), _members: new Set(),
                };
                groups.set(key, g);
            }
            g.subtotal += e.time_spent;
            if (e.billable) g.billable_time += e.time_spent;
            else g.non_billable_time += e.time_spent;
            g.entry_count += 1;
            g._tasks.add(e.task_id);
            g._projects.add(e.project_id);
            g._members.add(e.user_id);
        }
        return [...groups.values()]
            .sort((a, b) => b.subtotal - a.subtotal || String(a.group_key).localeCompare(String(b.group_key)))
            .map(({ _tasks, _projects, _members, ...g }) => ({
                ...g, task_count: _tasks.size, project_count: _projects.size, member_count: _members.size }));
    };

    app.post('/api/v1/reporting/time-logs/groups', signedIn((req, res, user) => {
        const body = bodyOf(req);
        const all = filtered(user, body);
        const groups = groupsOf(all, ['member', 'project', 'client'].includes(body.group_by) ? body.group_by : 'member');
        return ok(res, { total_groups: groups.length, total_entries: all.length, total_seconds: sum(all),
            groups: slice(groups, body) });
    }));

    app.get('/api/v1/reporting/time-logs/projects', signedIn((req, res, user) => ok(res,
        teamProjects(user).filter((p) => !p.archived).map((p) => ({ id: p.id, name: p.name })))));

    app.get('/api/v1/reporting/time-logs/members', signedIn((req, res, user) => {
        const seen = new Map();
        for (const e of filtered(user, { date_from: req.query.date_from, date_to: req.query.date_to })) {
            if (seen.has(e.user_id)) continue;
            const person = store.find('users', e.user_id) || {};
            seen.set(e.user_id, { user_id: e.user_id, name: person.name || null, email: person.email || null });
        }
        return ok(res, [...seen.values()].sort((a, b) => String(a.name).localeCompare(String(b.name))));
    }));

    // The export: the query's parameters read back into a body ("mode" all: only the period).
    app.get('/api/v1/reporting-export/time-logs/export', signedIn((req, res, user) => {
        const q = req.query;
        const split = (v) => (v === undefined ? undefined : String(v).split(',').filter(Boolean));
        let billable;
        try {
            billable = q.billable ? JSON.parse(String(q.billable)) : undefined;
        } catch (e) {
            billable = undefined;
        }
        const body = q.mode === 'all' ? { date_from: q.date_from, date_to: q.date_to } : {
            date_from: q.date_from, date_to: q.date_to, user_ids: split(q.user_ids), project_ids: split(q.project_ids),
            client_ids: split(q.client_ids), practice_ids: split(q.practice_ids), billable, search: q.search,
            sort_field: q.sort_field, sort_order: q.sort_order,
        };
        const all = filtered(user, body);
        if (q.format !== 'csv') {
            const hours = (seconds) => Math.round((seconds / 3600) * 100) / 100;
            if (q.mode !== 'all' && q.group_by) {
                return sheets.send(res, 'time-logs', {
                    name: 'Time logs',
                    columns: [['Group', 32], ['Entries', 10], ['Hours', 10, '0.00'], ['Billable hours', 14, '0.00'],
                        ['Non-billable hours', 18, '0.00']],
                    rows: groupsOf(all, q.group_by).map((g) => [g.group_label || '', g.entry_count, hours(g.subtotal),
                        hours(g.billable_time), hours(g.non_billable_time)]),
                });
            }
            const rows = sorted(q.mode !== 'all' && q.view === 'task' ? perTask(all) : all, body);
            return sheets.send(res, 'time-logs', {
                name: 'Time logs',
                columns: [['Date', 12], ['Key', 12], ['Task', 36], ['Project', 28], ['Client', 24], ['Member', 24],
                    ['Hours', 10, '0.00'], ['Billable', 10], ['Note', 32]],
                rows: rows.map((e) => [e.log_day, e.task_key || '', e.task_name, e.project_name, e.client_name || '',
                    e.user_name || '', hours(e.time_spent), e.billable ? 'Yes' : 'No', e.description || '']),
            });
        }
        const lines = [];
        if (q.mode !== 'all' && q.group_by) {
            lines.push('Group,Entries,Seconds');
            for (const g of groupsOf(all, q.group_by)) lines.push([g.group_label || '', g.entry_count, g.subtotal].join(','));
        } else {
            const rows = sorted(q.mode !== 'all' && q.view === 'task' ? perTask(all) : all, body);
            lines.push('Date,Task,Member,Seconds');
            for (const e of rows) lines.push([e.log_day, `"${String(e.task_name).replace(/"/g, '""')}"`, e.user_name || '', e.time_spent].join(','));
        }
        return res.type('text/csv').send(Buffer.from(lines.join('\r\n'), 'utf8'));
    }));

};
