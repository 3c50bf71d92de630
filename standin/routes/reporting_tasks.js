'use strict';
// Reporting: the all-tasks report (every task of the user's teams with its six counts, every filter, the
// sorts, paging and the CSV and spreadsheet exports) and progress tracking (the active team's projects with
// their completion, blocked tasks and delivery confidence). Each route answers only within a signed-in
// session.
//
// The tasks are those of tasks.js, counted by the rules of _ledger.js; progress tracking shows each project's
// completion, open blocked tasks and the delivery confidence of tasks_planning.js; archived projects are left
// out and counted.

const { DAY } = require('./_days');
const { userOfMember } = require('./_people');


const ledger = require('./_ledger');

const sheets = require('./_sheets');

module.exports = function register(app, ctx) {
    const { ok, store, clock } = ctx;
    const { signedIn } = ctx.sessions;

    const teamsOf = (user) => ledger.userTeamIds(ctx, user.id);
    const ids = (value) => (Array.isArray(value) ? value.map(String) : []);
    const nameOf = (kind, id) => ((id && store.find(kind, id)) || {}).name || null;
    const categoryKey = (task) => ledger.taskState(ctx, task);
    // Hours and minutes to the nearest minute, the minutes in two digits ("2h 00m"); none for no time.
    const hours = (h) => {
        if (!h) return '';
        const minutes = Math.round(h * 60);
        return `${Math.floor(minutes / 60)}h ${String(minutes % 60).padStart(2, '0')}m`;
    };

    const rowOf = (task, today) => {
        const project = store.find('projects', task.project_id) || {};
        const status = store.find('task_statuses', task.status_id) || null;
        const priority = store.find('task_priorities', task.priority_id) || null;
        const phase = task.phase_id ? store.find('task_phases', task.phase_id) : null;
        const late = ledger.daysOverdue(ctx, task);
        const overdue = late > 0 ? late : null;
        const logged = ledger.loggedHours(ctx, task);
        const estimated = ledger.estimatedHours(task);
        return {
            id: task.id,
            task_key: task.task_key || '',
            name: task.name,
            project_id: task.project_id,
            project_name: project.name || '',
            color_code: project.color_code || null,
            status_name: status ? status.name : null,
            status_color: status ? status.color_code : null,
            priority_name: priority ? priority.name : null,
            priority_color: priority ? priority.color_code : null,
            names: (task.assignees || []).map((m) => {
                const user = userOfMember(ctx, m);
                return user ? { name: user.name, avatar_url: user.avatar_url || null } : null;
            }).filter(Boolean),
            labels: (task.labels || []).map((id) => store.find('labels', id)).filter(Boolean)
                .map((l) => ({ name: l.name, color_code: l.color_code })),
            start_date: task.start_date || null,
            end_date: task.end_date || null,
            completed_at: task.completed_at || null,
            overdue_days: overdue,
            total_time_string: hours(estimated),
            time_spent_string: hours(logged),
            overlogged_time_string: logged > estimated && estimated ? hours(logged - estimated) : '',
            progress: task.progress || 0,
            sub_tasks_count: store.collection('tasks').filter((t) => t.parent_task_id === task.id).length,
            phase_name: phase ? phase.name : null,
            client_name: nameOf('clients', project.client_id),
            // What the filters read; not sent.
            _task: task,
            _project: project,
        };
    };

    const dayOf = (task, field) => {
        const value = { due_date: task.end_date, start_date: task.start_date, created_at: task.created_at,
            completed_at: task.completed_at }[field];
        return value ? String(value).slice(0, 10) : null;
    };

    // The rows of the body's filters, sorted, with the counts over all of them.
    const allTasks = (user, body) => {
        const today = clock.nowMs();
        const mine = teamsOf(user);
        const teams = new Set(ids(body.teams));
        const archived = body.includeArchived === true;
        const projects = new Set(ids(body.projects));
        const statuses = new Set(ids(body.statuses));
        const priorities = new Set(ids(body.priorities));
        const assignees = new Set(ids(body.assignees));
        const labels = new Set(ids(body.labels));
        const phases = new Set(ids(body.phases));
        const clients = new Set(ids(body.clients));
        const search = String(body.search || '').toLowerCase();
        const from = body.dateFrom || null;
        const to = body.dateTo || null;
        const field = body.dateField || 'due_date';
        let rows = store.collection('tasks')
            .filter((t) => {
                const project = store.find('projects', t.project_id);
                if (!project || !mine.has(project.team_id)) return false;
                if (!archived && project.archived) return false;
                if (teams.size && !teams.has(project.team_id)) return false;
                if (projects.size && !projects.has(t.project_id)) return false;
                if (clients.size && !clients.has(String(project.client_id))) return false;
                if (body.includeSubtasks !== true && t.parent_task_id) return false;
                if (statuses.size && !statuses.has(categoryKey(t))) return false;
                if (priorities.size && !priorities.has(t.priority_id)) return false;
                if (assignees.size) {
                    const own = t.assignees || [];
                    if (!own.some((m) => assignees.has(m)) && !(assignees.has('unassigned') && own.length === 0)) return false;
                }
                if (labels.size && !(t.labels || []).some((l) => labels.has(l))) return false;
                if (phases.size && !phases.has(String(t.phase_id))) return false;
                if (body.billable === 'billable' && t.billable === false) return false;
                if (body.billable === 'non-billable' && t.billable !== false) return false;
                if (search && !`${t.name} ${t.task_key || ''}`.toLowerCase().includes(search)) return false;
                if (from || to) {
                    const day = dayOf(t, field);
                    if (!day || (from && day < from) || (to && day > to)) return false;
                }
                return true;
            })
            .map((t) => rowOf(t, today));
        const completion = body.completionStatus || 'all';
        if (completion === 'completed') rows = rows.filter((r) => categoryKey(r._task) === 'done');
        if (completion === 'incomplete') rows = rows.filter((r) => categoryKey(r._task) !== 'done');
        if (completion === 'overdue') rows = rows.filter((r) => r.overdue_days !== null);
        const sortField = String(body.sortField || 'end_date');
        const direction = body.sortOrder === 'desc' ? -1 : 1;
        rows.sort((a, b) => {
            const x = a[sortField];
            const y = b[sortField];
            if (x === y) return String(a.id).localeCompare(String(b.id));
            if (x === null || x === undefined) return 1;
            if (y === null || y === undefined) return -1;
            return (typeof x === 'number' ? x - y : String(x).localeCompare(String(y))) * direction;
        });
        const weekEnd = today + 7 * DAY;
        const stats = {
            totalTasks: rows.length,
            completedTasks: rows.filter((r) => categoryKey(r._task) === 'done').length,
            inProgressTasks: rows.filter((r) => categoryKey(r._task) === 'doing').length,
            overdueTasks: rows.filter((r) => r.overdue_days !== null).length,
            unassignedTasks: rows.filter((r) => r.names.length === 0).length,
            dueThisWeek: rows.filter((r) => r.end_date && Date.parse(r.end_date) >= today - DAY
                && Date.parse(r.end_date) < weekEnd && categoryKey(r._task) !== 'done').length,
        };
        return { rows, stats };
    };

    const pageOf = (rows, body) => {
        const index = Math.max(1, parseInt(body.index, 10) || 1);
        const size = Math.max(1, parseInt(body.size, 10) || 20);
        return rows.slice((index - 1) * size, index * size)
            .map(({ _task, _project, ...row }) => row); // eslint-disable-line no-unused-vars
    };

    app.post('/api/v1/reporting/all-tasks', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const { rows, stats } = allTasks(user, body);
        return ok(res, { total: rows.length, stats, data: pageOf(rows, body) });
    }));

    const csvCell = (value) => {
        const text = value === null || value === undefined ? '' : String(value);
        return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
    };
    app.post('/api/v1/reporting/all-tasks/export/csv', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const lines = [['Key', 'Task', 'Project', 'Status', 'Due Date'].join(',')];
        for (const r of pageOf(allTasks(user, body).rows, body)) {
            lines.push([r.task_key, r.name, r.project_name, r.status_name, r.end_date].map(csvCell).join(','));
        }
        return res.type('text/csv').send(Buffer.from(lines.join('\r\n'), 'utf8'));
    }));
    app.post('/api/v1/reporting/all-tasks/export/excel', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        return sheets.send(res, 'all-tasks-report', {
            name: 'All tasks',
            columns: [['Key', 12], ['Task', 36], ['Project', 28], ['Status', 14], ['Priority', 12], ['Assignees', 28],
                ['Start', 12], ['Due', 12], ['Completed', 12], ['Days overdue', 14], ['Estimated', 12], ['Logged', 12],
                ['Progress %', 12]],
            rows: pageOf(allTasks(user, body).rows, body).map((r) => [r.task_key, r.name, r.project_name, r.status_name,
                r.priority_name, r.names.map((n) => n.name).join(', '), (r.start_date || '').slice(0, 10),
                (r.end_date || '').slice(0, 10), (r.completed_at || '').slice(0, 10), r.overdue_days, r.total_time_string,
                r.time_spent_string, r.progress]),
        });
    }));

    // Progress tracking.

    // The team's projects that are not archived, in name order, with their completion (done tasks over all
    // tasks, every level; none without tasks), their open blocked tasks and the delivery confidence their
    // managers last set (tasks_planning.js keeps it, with who set it and when).
    const progressRows = (user) => {
        const all = store.collection('projects').filter((p) => p.team_id === user.active_team_id)
            .sort((a, b) => a.name.localeCompare(b.name));
        const shown = all.filter((p) => !p.archived);
        const rows = shown.map((p) => {
            const c = ledger.taskCounts(ctx, ledger.projectTasks(ctx, p.id));
            const saved = store.find('delivery_confidence', p.id);
            const confidence = saved && saved.confidence ? saved.confidence : null;
            return {
                id: p.id,
                name: p.name,
                client_name: nameOf('clients', p.client_id),
                percent_complete: ledger.projectProgress(ctx, p),
                done_tasks: c.done,
                total_tasks: c.total,
                blocked_count: c.blocked,
                confidence,
                confidence_note: saved ? saved.confidence_note || null : null,
                confidence_updated_at: confidence ? saved.updated_at || null : null,
                confidence_updated_by_name: confidence ? nameOf('users', saved.updated_by) : null,
            };
        });
        return { rows, archived: all.length - shown.length };
    };

    const RANGES = { '0_25': [0, 25], '26_50': [26, 50], '51_75': [51, 75], '76_100': [76, 100] };
    app.get('/api/v1/reporting/progress-tracking', signedIn((req, res, user) => {
        const { rows: all, archived } = progressRows(user);
        const q = req.query;
        const known = (c) => ['green', 'amber', 'red'].includes(c);
        const summary = {
            total: all.length,
            on_track: all.filter((r) => r.confidence === 'green').length,
            at_risk: all.filter((r) => r.confidence === 'amber').length,
            off_track: all.filter((r) => r.confidence === 'red').length,
            not_set: all.filter((r) => !known(r.confidence)).length,
            archived_excluded: archived,
        };
        const search = String(q.search || '').toLowerCase();
        let rows = all.filter((r) => !search || `${r.name} ${r.client_name || ''}`.toLowerCase().includes(search));
        if (q.confidence === 'unset') rows = rows.filter((r) => !known(r.confidence));
        else if (q.confidence) rows = rows.filter((r) => r.confidence === q.confidence);
        if (q.percent_range === 'no_tasks') rows = rows.filter((r) => r.total_tasks === 0);
        else if (RANGES[q.percent_range]) {
            const [low, high] = RANGES[q.percent_range];
            rows = rows.filter((r) => r.total_tasks > 0 && r.percent_complete >= low && r.percent_complete <= high);
        }
        if (String(q.has_blockers) === 'true') rows = rows.filter((r) => r.blocked_count > 0);
        const keyOf = { name: 'name', client: 'client_name', percent: 'percent_complete', blocked: 'blocked_count',
            confidence: 'confidence', updated: 'confidence_updated_at' }[q.field];
        if (keyOf) {
            const direction = q.order === 'desc' ? -1 : 1;
            rows = [...rows].sort((a, b) => {
                const x = a[keyOf];
                const y = b[keyOf];
                if (x === y) return 0;
                if (x === null) return 1;
                if (y === null) return -1;
                return (typeof x === 'number' ? x - y : String(x).localeCompare(String(y))) * direction;
            });
        }
        const page = Math.max(1, parseInt(q.page, 10) || 1);
        const size = Math.max(1, parseInt(q.page_size, 10) || 20);
        return ok(res, { total: rows.length, summary, projects: rows.slice((page - 1) * size, page * size) });
    }));

};
