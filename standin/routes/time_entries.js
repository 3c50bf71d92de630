'use strict';
// The time-entries report under "/api/v1/task-time-log": the flat and grouped report with its filters,
// sorts and pages, the totals, the page's context and filter options, saved preferences, the CSV export,
// and editing or deleting one entry. Owners, administrators and team leads may see the whole team
// ("scope" = "all"); everybody else sees their own entries, and an export of the whole team is refused.
// Loads before time_logs.js, whose "/:id" routes would otherwise take "/my-preferences".
const { memberOfUser, hasExpandedScope } = require('./_people');
const { periodSpan, seedTime, logRow } = require('./_time');
const { DAY, utcMidnight, dayText, weekStart } = require('./_days');
const { logSeconds } = require('./_ledger');

const BASE = '/api/v1/task-time-log';
const GROUPS = ['none', 'member', 'client', 'project'];
const SORTS = ['task_name', 'user_name', 'project_name', 'status_name', 'priority_name', 'billable',
    'time_spent', 'due_date', 'created_at'];

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store, clock } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('time', (seed) => {
        seedTime(seed);
        // The demo project is done for a client.
        const project = (seed.data.projects || []).find((p) => p.id === seed.ids.stable('project', 1));
        if (project) project.client_id = seed.ids.stable('client', 1);
    });

    const list = (text) => String(text || '').split(',').map((s) => s.trim()).filter(Boolean);
    const teamProjects = (user) => store.collection('projects').filter((p) => p.team_id === user.active_team_id);

    // The date range [from, to) of the query, or null for no limit.
    const range = (query) => {
        const today = utcMidnight(clock.nowMs());
        switch (query.date_filter) {
            case 'today': return [today, today + DAY];
            case 'yesterday': return [today - DAY, today];
            case 'last_week': return [weekStart(today) - 7 * DAY, weekStart(today)];
            case 'custom': {
                const from = Date.parse(`${query.date_from}T00:00:00Z`);
                const to = Date.parse(`${query.date_to}T00:00:00Z`);
                return Number.isNaN(from) || Number.isNaN(to) ? null : [from, to + DAY];
            }
            case 'no_logged_time': return null;
            default: return [weekStart(today), weekStart(today) + 7 * DAY];
        }
    };

    // Whose entries: the user's own, or the team's when asked for and allowed; narrowed to the people and
    // clients of the query.
    const scoped = (user, query) => {
        const member = memberOfUser(ctx, user);
        const all = query.scope === 'all' && hasExpandedScope(member);
        const projects = new Set(teamProjects(user).map((p) => p.id));
        const people = new Set(list(query.person_id));
        const clients = new Set(list(query.client_id));
        return store.collection('time_logs').filter((log) => {
            const task = store.find('tasks', log.task_id);
            if (!task || !projects.has(task.project_id)) return false;
            if (!all && log.user_id !== user.id) return false;
            if (people.size && !people.has(log.user_id)) return false;
            if (clients.size) {
                const project = store.find('projects', task.project_id);
                if (!project || !clients.has(project.client_id)) return false;
            }
            return true;
        });
    };

    // The rows of the report before paging: filtered by dates, projects, search and the column filters.
    const rows = (user, query, { columns = true } = {}) => {
        const span = range(query);
        const projects = new Set(list(query.project_id));
        const search = String(query.search || '').trim().toLowerCase();
        // An entry stored without a moment has no day to leave out of a range.
        let result = scoped(user, query).filter((log) => {
            const at = Date.parse(log.created_at);
            return !span || Number.isNaN(at) || (at >= span[0] && at < span[1]);
        }).map((log) => logRow(ctx, log));
        if (query.date_filter === 'no_logged_time') {
            const member = memberOfUser(ctx, user);
            const logged = new Set(store.collection('time_logs').map((l) => l.task_id));
            const ids = new Set(teamProjects(user).map((p) => p.id));
            result = store.collection('tasks')
                .filter((t) => ids.has(t.project_id) && !logged.has(t.id) && member && t.assignees.includes(member.id))
                .map((t) => ({ ...logRow(ctx, { id: t.id, task_id: t.id, user_id: user.id, time_spent: 0,
                    billable: false, description: null, created_at: t.created_at }) }));
        }
        result = result.filter((row) =>
            (!projects.size || projects.has(row.project_id)) &&
            (!search || String(row.task_name).toLowerCase().includes(search) ||
                String(row.description || '').toLowerCase().includes(search)));
        if (columns) {
            const statuses = new Set(list(query.status));
            const priorities = new Set(list(query.priority_id));
            const billable = new Set(list(query.billable));
            result = result.filter((row) => {
                const task = store.find('tasks', row.task_id) || {};
                return (!statuses.size || statuses.has(row.status_name)) &&
                    (!priorities.size || priorities.has(task.priority_id)) &&
                    (!billable.size || billable.has(String(row.billable)));
            });
        }
        return result;
    };

    // One row per task, with the people who logged on it.
    const byTask = (entries) => {
        const tasks = new Map();
        for (const row of entries) {
            const seen = tasks.get(row.task_id);
            if (!seen) {
                tasks.set(row.task_id, { ...row, id: row.task_id, description: null,
                    members: row.user_name ? [{ avatar_url: row.avatar_url, name: row.user_name }] : [] });
                continue;
            }
            seen.time_spent += row.time_spent;
            seen.billable = seen.billable || row.billable;
            if (row.created_at > seen.created_at) seen.created_at = row.created_at;
            if (row.user_name && !seen.members.some((m) => m.name === row.user_name)) {
                seen.members.push({ avatar_url: row.avatar_url, name: row.user_name });
            }
        }
        return [...tasks.values()];
    };

    const sorted = (entries, query) => {
        const field = SORTS.includes(query.sort_field) ? query.sort_field : 'created_at';
        const direction = query.sort_order === 'asc' ? 1 : -1;
        const key = (row) => (row[field] === null || row[field] === undefined ? '' : row[field]);
        return [...entries].sort((a, b) => (key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0) * direction);
    };

    const paged = (items, query) => {
        const index = Math.max(1, parseInt(query.page, 10) || 1);
        const size = Math.max(1, parseInt(query.page_size, 10) || 20);
        return items.slice((index - 1) * size, index * size);
    };

    const groupOf = (row, by) => {
        if (by === 'member') return { key: row.user_id, label: row.user_name, avatar: row.avatar_url, color: null };
        const task = store.find('tasks', row.task_id) || {};
        const project = store.find('projects', task.project_id) || {};
        if (by === 'client') {
            const client = store.find('clients', project.client_id);
            return client ? { key: client.id, label: client.name, avatar: null, color: null }
                : { key: 'none', label: 'No client', avatar: null, color: null };
        }
        return { key: project.id, label: project.name, avatar: null, color: project.color_code || null };
    };

    app.get(`${BASE}/my-time-log-entries`, handler((req, res) => {
        const user = requireUser(req);
        let entries = rows(user, req.query);
        if (req.query.view === 'task') entries = byTask(entries);
        const all = sorted(entries, req.query);
        ok(res, { logs: paged(all, req.query), total: all.length });
    }));

    app.get(`${BASE}/my-grouped-entries`, handler((req, res) => {
        const user = requireUser(req);
        const by = GROUPS.includes(req.query.group_by) && req.query.group_by !== 'none' ? req.query.group_by : 'member';
        const groups = new Map();
        for (const row of sorted(rows(user, req.query, { columns: false }), {})) {
            const g = groupOf(row, by);
            if (!groups.has(g.key)) {
                groups.set(g.key, { group_key: g.key, group_label: g.label, group_avatar_url: g.avatar,
                    group_color: g.color, subtotal: 0, entry_count: 0, billable_time: 0, non_billable_time: 0,
                    entries: [] });
            }
            const group = groups.get(g.key);
            group.subtotal += row.time_spent;
            group.entry_count += 1;
            if (row.billable) group.billable_time += row.time_spent;
            else group.non_billable_time += row.time_spent;
            group.entries.push(row);
        }
        const all = [...groups.values()].sort((a, b) => b.subtotal - a.subtotal);
        ok(res, { groups: paged(all, req.query), total_groups: all.length });
    }));

    app.get(`${BASE}/my-summary`, handler((req, res) => {
        const user = requireUser(req);
        const now = clock.nowMs();
        const [today, tomorrow] = periodSpan('today', now);
        const [week, weekEnd] = periodSpan('week', now);
        const totals = { today_total: 0, today_billable: 0, today_non_billable: 0,
            week_total: 0, week_billable: 0, week_non_billable: 0 };
        for (const log of scoped(user, { scope: req.query.scope || 'my', ...req.query })) {
            const at = Date.parse(log.created_at);
            const add = (prefix) => {
                totals[`${prefix}_total`] += logSeconds(log);
                totals[log.billable ? `${prefix}_billable` : `${prefix}_non_billable`] += logSeconds(log);
            };
            if (at >= today && at < tomorrow) add('today');
            if (at >= week && at < weekEnd) add('week');
        }
        ok(res, totals);
    }));

    app.get(`${BASE}/my-context`, handler((req, res) => {
        const user = requireUser(req);
        const saved = store.data.time_preferences[user.id] || { group_by: 'none', scope: 'my' };
        ok(res, { preferences: saved, visibility_scope: { has_expanded_scope: hasExpandedScope(memberOfUser(ctx, user)) } });
    }));

    app.put(`${BASE}/my-preferences`, handler((req, res) => {
        const user = requireUser(req);
        const { group_by: groupBy, scope } = req.body || {};
        if (!GROUPS.includes(groupBy) || !['my', 'all'].includes(scope)) {
            return refuse(res, 'Unknown grouping or scope');
        }
        if (scope === 'all' && !hasExpandedScope(memberOfUser(ctx, user))) {
            return refuse(res, 'You can only see your own time');
        }
        store.data.time_preferences[user.id] = { group_by: groupBy, scope };
        ok(res, null);
    }));

    app.get(`${BASE}/my-filter-options`, handler((req, res) => {
        const user = requireUser(req);
        const projects = new Set(teamProjects(user).map((p) => p.id));
        const names = [...new Set(store.collection('task_statuses')
            .filter((s) => projects.has(s.project_id)).map((s) => s.name))];
        ok(res, {
            statuses: names.map((name) => ({ name })),
            priorities: store.collection('task_priorities').map(({ id, name }) => ({ id, name })),
        });
    }));

    app.get(`${BASE}/export-csv`, handler((req, res) => {
        const user = requireUser(req);
        if (!['all', 'filtered'].includes(req.query.mode)) return refuse(res, 'Unknown export mode');
        if (req.query.scope === 'all' && !hasExpandedScope(memberOfUser(ctx, user))) {
            return refuse(res, 'You cannot export the whole team\'s time');
        }
        const filtered = req.query.mode === 'filtered';
        let entries = rows(user, req.query, { columns: filtered });
        if (filtered && req.query.view === 'task') entries = byTask(entries);
        if (filtered && req.query.sort_field) entries = sorted(entries, req.query);
        const quote = (value) => {
            const text = value === null || value === undefined ? '' : String(value);
            return /[",\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
        };
        const lines = [['Date', 'Member', 'Project', 'Task', 'Description', 'Billable', 'Hours'].join(',')];
        for (const row of entries) {
            lines.push([String(row.created_at || '').slice(0, 10), row.user_name, row.project_name, row.task_name,
                row.description, row.billable ? 'yes' : 'no', (row.time_spent / 3600).toFixed(2)].map(quote).join(','));
        }
        res.set('content-disposition', `attachment; filename="time-entries-${dayText(clock.nowMs())}.csv"`);
        res.type('text/csv').send(`${lines.join('\n')}\n`);
    }));

    const requireOwnLog = (req, user) => {
        const log = store.find('time_logs', req.params.id);
        if (!log) throw new HttpError(404, 'Time entry not found');
        if (log.user_id !== user.id && !hasExpandedScope(memberOfUser(ctx, user))) {
            throw new HttpError(403, 'Only your own entries can be changed');
        }
        return log;
    };

    app.put(`${BASE}/entries/:id`, handler((req, res) => {
        const user = requireUser(req);
        const log = requireOwnLog(req, user);
        const body = req.body || {};
        const start = Date.parse(body.formatted_start);
        if (Number.isNaN(start) || !Number.isInteger(body.seconds_spent) || body.seconds_spent < 0) {
            return refuse(res, 'A start and a whole number of seconds are required');
        }
        if (body.id && body.id !== log.task_id) return refuse(res, 'The entry belongs to another task');
        Object.assign(log, { created_at: new Date(start).toISOString(), time_spent: body.seconds_spent,
            description: typeof body.description === 'string' ? body.description : log.description });
        ok(res, null);
    }));

    app.delete(`${BASE}/entries/:id`, handler((req, res) => {
        const user = requireUser(req);
        const log = requireOwnLog(req, user);
        if (req.query.task && req.query.task !== log.task_id) return refuse(res, 'The entry belongs to another task');
        store.remove('time_logs', log.id);
        ok(res, null);
    }));
};
