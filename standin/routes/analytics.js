// Analytics: the ten reports' series and exports, the saved report templates, and the projects of one team
// for the filter row. Every route answers only within a signed-in session.
//
// Every series is computed from the one store, for the body's teams (the user's own), projects (all of those
// teams' unarchived projects when none is chosen), members and period ("date_from", "date_to"; the last 30
// days without them), by the rules of _ledger.js: health from each project's health, delivery confidence from
// tasks_planning.js, planned and completed tasks by their due days, milestones from the portal's, utilisation
// and the time report from the time logs and capacity, budgets from the finance records. Velocity counts the
// story points of the sprints (a software project's phases, tasks_planning.js) that ended in the period; the
// flow and the time in status follow each task from its creation through its start to its completion.
//
// Templates ('analytics_template', 1..3, kept in the store): ada's default velocity template (the first demo
// project, the last 14 days), a workspace-shared flow template of ben's, and a private template of ben's that
// nobody else sees.
//
// Control route (tests of the client's reading and escaping): POST /__standin/analytics/sample {"report":
// "velocity" | "time-in-status", "on"?: bool} makes that report answer a fixed sample until a reset or {"on":
// false}: velocity six sprints whose names start a formula with a comma and quotes (`=Cost, "Q1"`), hold a
// carriage return, and one without a commitment; time in status thirty issues, one without a key.

const ledger = require('./_ledger');
const { DAY, utcMidnight, dayText, dayOf } = require('./_days');
const sheets = require('./_sheets');

const PNG_PREFIX = 'data:image/png;base64,';
const TONES = { 'on track': 'on_track', 'at risk': 'at_risk', 'off track': 'off_track' };

module.exports = function register(app, ctx) {
    const { ok, refuse, store, ids, clock } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('analytics', ({ data, ids: seedIds }) => {
        const team = seedIds.stable('team', 1);
        const firstProject = seedIds.stable('project', 1);
        const nameOf = (n) => ((data.users || []).find((u) => u.id === seedIds.stable('user', n)) || {}).name || null;
        data.analytics_templates = [
            {
                id: seedIds.stable('analytics_template', 1), name: 'Core velocity', report_kind: 'velocity',
                owner_id: seedIds.stable('user', 1), owner_name: nameOf(1), is_default: true,
                is_workspace_shared: false, updated_at: '2026-01-10T08:00:00.000Z',
                filters_json: { project_ids: [firstProject], member_ids: [], team_ids: [team], date_preset: 'last_14_days' },
            },
            {
                id: seedIds.stable('analytics_template', 2), name: 'Team flow', report_kind: 'cumulative-flow',
                owner_id: seedIds.stable('user', 2), owner_name: nameOf(2), is_default: false,
                is_workspace_shared: true, updated_at: '2026-01-12T08:00:00.000Z',
                filters_json: { project_ids: [], member_ids: [], team_ids: [team], date_preset: 'last_30_days' },
            },
            {
                id: seedIds.stable('analytics_template', 3), name: 'Ben only', report_kind: 'velocity',
                owner_id: seedIds.stable('user', 2), owner_name: nameOf(2), is_default: true,
                is_workspace_shared: false, updated_at: '2026-01-13T08:00:00.000Z',
                filters_json: { project_ids: [], member_ids: [], team_ids: [team], date_preset: 'last_7_days' },
            },
        ];
    });
    const templates = () => store.collection('analytics_templates');
    const samples = new Set();
    ctx.onReset(() => samples.clear());
    ctx.control.post('/analytics/sample', (req, res) => {
        const report = String((req.body && req.body.report) || '');
        if (!['velocity', 'time-in-status'].includes(report)) return refuse(res, 'Unknown report');
        if (req.body && req.body.on === false) samples.delete(report);
        else samples.add(report);
        return ok(res, { samples: [...samples] });
    });

    const visibleTo = (user) => templates().filter((t) => t.owner_id === user.id || t.is_workspace_shared);
    const own = (user, id) => templates().find((t) => t.id === id && t.owner_id === user.id);
    const bodyOf = (req) => (req.body && typeof req.body === 'object' && !Array.isArray(req.body) ? req.body : {});
    const idList = (value) => (Array.isArray(value) ? value.map(String) : []);
    const round2 = ledger.round2;
    const round1 = ledger.round1;
    const find = (kind, id) => (id ? store.find(kind, id) : null);
    const nameOfMember = (id) => (ledger.person(ctx, id) || {}).name || null;

    // The projects of one team, for the analytics project picker (every project) and the reporting
    // overview's team dialog ("archived=false" leaves the archived ones out, as the other overview reads do).
    app.get('/api/v1/reporting/overview/projects/:teamId', signedIn((req, res, user) => {
        const member = store.collection('team_members')
            .some((m) => m.user_id === user.id && m.team_id === req.params.teamId && m.active);
        if (!member) return ok(res, []);
        const withArchived = String(req.query.archived) !== 'false';
        const projects = store.collection('projects')
            .filter((p) => p.team_id === req.params.teamId && (withArchived || !p.archived))
            .map((p) => (ctx.reportingTeamProjectRow ? ctx.reportingTeamProjectRow(p)
                : { id: p.id, name: p.name, color_code: p.color_code || null }));
        return ok(res, projects);
    }));

    // What a body asks for: the user's teams among those named (the active one by default), their unarchived
    // projects (those named, when any), the members named and the period [from, to).
    const scopeOf = (user, body) => {
        const mine = ledger.userTeamIds(ctx, user.id);
        const asked = idList(body.team_ids).filter((t) => mine.has(t));
        const teams = asked.length ? asked : [user.active_team_id];
        const wanted = new Set(idList(body.project_ids));
        const members = new Set(idList(body.member_ids));
        let projects = teams.flatMap((t) => ledger.teamProjects(ctx, t)).filter((p) => !wanted.size || wanted.has(p.id));
        if (members.size) {
            projects = projects.filter((p) => store.collection('project_members')
                .some((pm) => pm.project_id === p.id && members.has(pm.team_member_id)));
        }
        const now = clock.nowMs();
        const to = Date.parse(body.date_to);
        const from = Date.parse(body.date_from);
        const end = Number.isNaN(to) ? now : Math.min(to, now);
        const start = Number.isNaN(from) ? end - 30 * DAY : from;
        ledger.checkPeriod(ctx, start, end);
        return { teams, projects, members, from: start, to: end };
    };
    const lastUpdated = () => clock.iso();
    const tallied = (rows, key) => round2(rows.reduce((n, r) => n + (Number(r[key]) || 0), 0));
    const dayOrNull = (ms) => (ms === null ? null : dayText(ms));
    const daysBetween = (a, b) => round2((b - a) / DAY);

    // ---- Velocity ----------------------------------------------------------------------------------
    const SAMPLE = ['Sprint 1', '=Cost, "Q1"', 'Sprint 3', 'Review\rPlanning', 'Sprint 5', 'Sprint 6'];
    const sampleVelocity = () => {
        const committed = [8, 12.5, 10, 0, 14, 9];
        const completed = [7, 12.5, 11, 4, 10.5, 9];
        return SAMPLE.map((name, i) => ({
            id: i === 0 ? 101 : `sp-${i + 1}`, name, committed: committed[i], completed: completed[i],
            completedAt: Date.UTC(2026, 0, 1 + i * 14 - 84),
        }));
    };
    // The sprints of the scope's projects that ended in the period: the story points of their tasks and of
    // those done. One project gives its sprints, two their phases, more both.
    const sprintsOf = (scope) => {
        const rows = [];
        for (const project of scope.projects) {
            for (const phase of store.collection('task_phases').filter((p) => p.project_id === project.id)) {
                if (phase.sprint_status !== 'completed') continue;
                const end = dayOf(phase.end_date);
                if (end === null || end + DAY <= scope.from || end > scope.to) continue;
                const tasks = ledger.projectTasks(ctx, project.id).filter((t) => t.phase_id === phase.id);
                const points = (list) => list.reduce((n, t) => n + (Number(t.story_points) || 0), 0);
                rows.push({
                    id: phase.id, name: phase.name, committed: points(tasks),
                    completed: points(tasks.filter((t) => ledger.isDone(ctx, t))), completedAt: end + DAY - 1,
                });
            }
        }
        return rows.sort((a, b) => a.completedAt - b.completedAt).slice(-6);
    };
    const velocityOf = (user, body) => {
        const scope = scopeOf(user, body);
        const chosen = idList(body.project_ids).length;
        const bucket = chosen <= 1 ? 'sprint' : chosen === 2 ? 'phase' : 'mixed';
        const sprints = samples.has('velocity') ? sampleVelocity() : sprintsOf(scope);
        const series = sprints.map((s) => ({
            sprint_id: s.id, sprint_name: s.name, committed: s.committed, completed: s.completed,
            commitment_accuracy: s.committed > 0 ? round1((s.completed / s.committed) * 100) : null,
            completed_at: new Date(s.completedAt).toISOString(),
        }));
        const average = sprints.map((s, i) => ({
            sprint_id: String(s.id),
            value: i < 2 ? null : (sprints[i - 2].completed + sprints[i - 1].completed + s.completed) / 3,
        }));
        const committed = sprints.reduce((n, s) => n + s.committed, 0);
        const completed = sprints.reduce((n, s) => n + s.completed, 0);
        return {
            kpis: {
                avg_velocity: sprints.length ? round1(completed / sprints.length) : 0,
                last_sprint_velocity: sprints.length ? sprints[sprints.length - 1].completed : null,
                commitment_accuracy_pct: committed ? round1((completed / committed) * 100) : null,
                completed_sprint_count: sprints.length,
            },
            meta: { bucket, min_sprints_met: sprints.length >= 3 },
            series,
            average_line: average,
            last_updated_at: lastUpdated(),
        };
    };

    app.post('/api/v1/reporting/analytics/velocity/series', signedIn((req, res, user) => ok(res, velocityOf(user, bodyOf(req)))));

    app.post('/api/v1/reporting/analytics/velocity/export/excel', signedIn((req, res, user) => {
        const body = bodyOf(req);
        const image = typeof body.chart_image === 'string' ? body.chart_image : '';
        if (!image.startsWith(PNG_PREFIX) || image.length === PNG_PREFIX.length) {
            return refuse(res, 'A chart image is required.', { errorCode: 'CHART_IMAGE_REQUIRED' });
        }
        return sheets.send(res, 'velocity', {
            name: 'Velocity',
            columns: [['Sprint', 28], ['Committed', 12, '0.0'], ['Completed', 12, '0.0'], ['Commitment %', 14, '0.0'],
                ['Completed at', 20]],
            rows: velocityOf(user, body).series.map((s) => [s.sprint_name, s.committed, s.completed, s.commitment_accuracy,
                s.completed_at.slice(0, 10)]),
            image: image.slice(PNG_PREFIX.length),
        });
    }));

    // ---- Cumulative flow and time in status -------------------------------------------------------------
    // Where a task stood on a day: nowhere before it was made, then its project's to-do status until it
    // started (its start day), then a doing status (its own while it is in one) until it was completed.
    // One project shows its own statuses; several are rolled up into the three categories.
    const CATEGORY_STATUSES = [
        { id: 'todo', name: 'To do', category_name: 'To do', color_code: '#94a3b8' },
        { id: 'doing', name: 'Doing', category_name: 'Doing', color_code: '#3b82f6' },
        { id: 'done', name: 'Done', category_name: 'Done', color_code: '#22c55e' },
    ];
    const rolledUp = (projects) => projects.length > 1;
    const statusesOf = (projects) => {
        if (rolledUp(projects)) return CATEGORY_STATUSES.map((c) => ({ ...c, project_id: null }));
        const wanted = new Set(projects.map((p) => p.id));
        return store.collection('task_statuses').filter((s) => wanted.has(s.project_id));
    };
    const categoryOf = (status) => String(status.category_name || 'To do').toLowerCase();
    const phasesOfTask = (task, statuses) => {
        const own = statuses.filter((s) => s.project_id === task.project_id || s.project_id === null);
        const todo = own.find((s) => categoryOf(s) === 'to do') || own[0];
        const current = own.find((s) => s.id === task.status_id);
        const doing = current && categoryOf(current) === 'doing' ? current : own.find((s) => categoryOf(s) === 'doing');
        const done = own.find((s) => categoryOf(s) === 'done');
        const created = Date.parse(task.created_at);
        const started = ledger.isDone(ctx, task) || ledger.taskState(ctx, task) === 'doing'
            ? Math.max(created, Date.parse(task.start_date) || created) : null;
        const completed = ledger.isDone(ctx, task) ? Math.max(started || created, Date.parse(task.completed_at) || created) : null;
        const out = [];
        if (todo) out.push({ status: todo, from: created, to: started !== null ? started : Infinity });
        if (doing && started !== null) out.push({ status: doing, from: started, to: completed !== null ? completed : Infinity });
        if (done && completed !== null) out.push({ status: done, from: completed, to: Infinity });
        return out.filter((seg) => seg.to > seg.from);
    };
    const statusAt = (segments, ms) => {
        const seg = segments.find((s) => s.from <= ms && ms < s.to);
        return seg ? seg.status : null;
    };
    const flowOf = (user, body) => {
        const scope = scopeOf(user, body);
        const statuses = statusesOf(scope.projects);
        const tasks = scope.projects.flatMap((p) => ledger.projectTasks(ctx, p.id));
        const timelines = tasks.map((t) => phasesOfTask(t, statuses));
        const dates = [];
        for (let at = utcMidnight(scope.from); at <= scope.to && dates.length < 400; at += DAY) dates.push(at);
        const shown = statuses.filter((s) => timelines.some((segments) => segments.some((seg) => seg.status === s)));
        const series = shown.map((s) => ({
            status_id: s.id,
            values: dates.map((d) => timelines.filter((segments) => statusAt(segments, Math.min(d + DAY - 1, scope.to)) === s).length),
        }));
        const thresholds = body.wip_thresholds && typeof body.wip_thresholds === 'object' ? body.wip_thresholds : {};
        const breaches = [];
        for (const [status, limit] of Object.entries(thresholds)) {
            const values = (series.find((x) => x.status_id === status) || {}).values || [];
            values.forEach((v, i) => {
                if (typeof limit === 'number' && v > limit) breaches.push({ status_id: status, date: dayText(dates[i]), count: v });
            });
        }
        const doingIds = new Set(shown.filter((s) => categoryOf(s) === 'doing').map((s) => s.id));
        const last = series.filter((x) => doingIds.has(x.status_id)).reduce((n, x) => n + (x.values[x.values.length - 1] || 0), 0);
        const finished = tasks.filter((t) => ledger.isDone(ctx, t) && Date.parse(t.completed_at) >= scope.from
            && Date.parse(t.completed_at) <= scope.to);
        const cycle = finished.map((t) => {
            const segs = phasesOfTask(t, statuses);
            const doing = segs.find((seg) => seg.status && categoryOf(seg.status) === 'doing');
            return doing ? (doing.to - doing.from) / DAY : 0;
        });
        const lead = finished.map((t) => (Date.parse(t.completed_at) - Date.parse(t.created_at)) / DAY);
        const average = (list) => (list.length ? round2(list.reduce((a, b) => a + b, 0) / list.length) : null);
        return {
            indicators: {
                current_wip: last, avg_throughput_per_day: round2(finished.length / Math.max(1, dates.length)),
                avg_cycle_days: average(cycle), avg_lead_days: average(lead),
            },
            dates: dates.map(dayText),
            series,
            statuses: shown.map((s, i) => ({
                id: s.id, name: s.name, category: { 'to do': 'todo', doing: 'doing', done: 'done' }[categoryOf(s)] || 'other',
                color: s.color_code || null, sort_order: i + 1,
            })),
            wip_breaches: breaches,
            meta: { rollup_by_category: rolledUp(scope.projects) },
            last_updated_at: lastUpdated(),
        };
    };

    app.post('/api/v1/reporting/analytics/cfd/series', signedIn((req, res, user) => ok(res, flowOf(user, bodyOf(req)))));

    app.post('/api/v1/reporting/analytics/cfd/export/csv', signedIn((req, res, user) => {
        const flow = flowOf(user, bodyOf(req));
        const lines = [['Date', ...flow.statuses.map((s) => s.name)].map(csvCell).join(',')];
        flow.dates.forEach((date, i) => {
            lines.push([date, ...flow.statuses.map((s) => (flow.series.find((x) => x.status_id === s.id) || { values: [] }).values[i] || 0)]
                .map(csvCell).join(','));
        });
        res.type('text/csv');
        return res.send(lines.join('\n'));
    }));

    // The sample of time in status: four statuses, thirty issues.
    const SAMPLE_STATUSES = [
        { status_id: 's1', status_name: 'To do', color: '#94a3b8' },
        { status_id: 's2', status_name: 'In progress', color: '#3b82f6' },
        { status_id: 's3', status_name: 'Review', color: '#a855f7' },
        { status_id: 's4', status_name: 'Done', color: null },
    ];
    const sampleStatusTime = (body) => {
        const perIssue = body.view_mode === 'per_issue';
        const aggregate = SAMPLE_STATUSES.map((x, i) => ({
            ...x, count: [30, 24, 18, 0][i], avg_days: [2.5, 4.25, 1.5, 0][i], median_days: [2, 4, 1, 0][i],
            min_days: [0.5, 1, 0.2, 0][i], max_days: [8, 12, 5, 0][i], pct_cycle_time: [30, 50, 20, 0][i],
        }));
        const issues = [];
        for (let i = 0; i < 30; i += 1) {
            const days = [1 + (i % 4), 2 + (i % 6), i % 3, 0];
            issues.push({
                task_id: `tis-${i + 1}`, task_key: i === 7 ? '' : `AP-${i + 1}`, task_name: `Task ${i + 1}`,
                project_name: 'Sample', issue_type: i % 4 === 0 ? 'bug' : 'task', assignee_name: null,
                total_days: days.reduce((a, b) => a + b, 0), is_outlier: i === 3,
                segments: SAMPLE_STATUSES.map((x, k) => ({ ...x, days: days[k], is_outlier: i === 3 && k === 1 })),
            });
        }
        return {
            summary: { issue_count: 30, avg_cycle_days: 6.4, status_visit_count: 72, outlier_count: 1 },
            aggregate, issues: perIssue ? issues : [], pagination: { total: perIssue ? issues.length : aggregate.length },
            last_updated_at: lastUpdated(),
        };
    };

    // Days each task of the scope spent in each status within the period (weekends left out when asked for).
    const statusTimeOf = (user, body) => {
        if (samples.has('time-in-status')) return sampleStatusTime(body);
        const scope = scopeOf(user, body);
        const perIssue = body.view_mode === 'per_issue';
        const noWeekends = String(body.exclude_weekends) === 'true';
        const assignees = new Set(idList(body.assignee_ids));
        const statuses = statusesOf(scope.projects);
        const spanDays = (from, to) => {
            const a = Math.max(from, scope.from);
            const b = Math.min(to, scope.to);
            if (b <= a) return 0;
            if (!noWeekends) return (b - a) / DAY;
            let days = 0;
            for (let at = a; at < b; at = Math.min(b, utcMidnight(at) + DAY)) {
                const weekday = new Date(at).getUTCDay();
                if (weekday !== 0 && weekday !== 6) days += (Math.min(b, utcMidnight(at) + DAY) - at) / DAY;
            }
            return days;
        };
        const tasks = scope.projects.flatMap((p) => ledger.projectTasks(ctx, p.id))
            .filter((t) => !assignees.size || (t.assignees || []).some((m) => assignees.has(m)));
        const issues = [];
        for (const task of tasks) {
            const segments = phasesOfTask(task, statuses).map((seg) => ({ status: seg.status, days: round2(spanDays(seg.from, seg.to)) }))
                .filter((seg) => seg.days > 0);
            if (!segments.length) continue;
            const project = find('projects', task.project_id) || {};
            issues.push({ task, project, segments, total: round2(segments.reduce((n, seg) => n + seg.days, 0)) });
        }
        const aggregate = [];
        for (const status of statuses) {
            const days = issues.flatMap((i) => i.segments.filter((seg) => seg.status === status).map((seg) => seg.days))
                .sort((a, b) => a - b);
            if (!days.length) continue;
            const avg = days.reduce((a, b) => a + b, 0) / days.length;
            aggregate.push({
                status_id: status.id, status_name: status.name, color: status.color_code || null, count: days.length,
                avg_days: round2(avg), median_days: round2(days[Math.floor(days.length / 2)]), min_days: days[0],
                max_days: days[days.length - 1], _total: days.reduce((a, b) => a + b, 0),
            });
        }
        const all = aggregate.reduce((n, r) => n + r._total, 0);
        const rows = aggregate.map(({ _total, ...r }) => ({ ...r, pct_cycle_time: all ? round1((_total / all) * 100) : 0 }));
        const mean = issues.length ? issues.reduce((n, i) => n + i.total, 0) / issues.length : 0;
        const outlier = (i) => i.total > mean * 2 && i.total > 1;
        const sorts = {
            total_desc: (a, b) => b.total - a.total, total_asc: (a, b) => a.total - b.total,
            key_asc: (a, b) => String(a.task.task_key).localeCompare(String(b.task.task_key)),
        };
        issues.sort(sorts[body.sort] || sorts.total_desc);
        const limit = Math.max(1, Number(body.limit) || 100);
        const offset = Math.max(0, Number(body.offset) || 0);
        const rowSorts = {
            avg_desc: (a, b) => b.avg_days - a.avg_days, avg_asc: (a, b) => a.avg_days - b.avg_days,
            median_desc: (a, b) => b.median_days - a.median_days, count_desc: (a, b) => b.count - a.count,
            name_asc: (a, b) => a.status_name.localeCompare(b.status_name),
        };
        if (rowSorts[body.sort]) rows.sort(rowSorts[body.sort]);
        return {
            summary: {
                issue_count: issues.length, avg_cycle_days: issues.length ? round2(mean) : null,
                status_visit_count: issues.reduce((n, i) => n + i.segments.length, 0), outlier_count: issues.filter(outlier).length,
            },
            aggregate: rows,
            issues: perIssue ? issues.slice(offset, offset + limit).map((i) => ({
                task_id: i.task.id, task_key: i.task.task_key || '', task_name: i.task.name, project_name: i.project.name || '',
                issue_type: i.task.issue_type || 'task',
                assignee_name: (i.task.assignees || []).length ? nameOfMember(i.task.assignees[0]) : null,
                total_days: i.total, is_outlier: outlier(i),
                segments: i.segments.map((seg) => ({ status_id: seg.status.id, status_name: seg.status.name,
                    color: seg.status.color_code || null, days: seg.days, is_outlier: outlier(i) })),
            })) : [],
            pagination: { total: perIssue ? issues.length : rows.length },
            last_updated_at: lastUpdated(),
        };
    };

    // ---- Project health, planned against actual, utilisation, time and budgets ----------------------
    const healthOf = (user, body) => {
        const scope = scopeOf(user, body);
        const healths = new Set(idList(body.health_ids));
        const rows = scope.projects.filter((p) => !healths.size || healths.has(String(p.health_id))).map((p) => {
            const health = find('project_healths', p.health_id);
            const tone = health ? TONES[String(health.name).toLowerCase()] || null : null;
            const c = ledger.taskCounts(ctx, ledger.projectTasks(ctx, p.id));
            const money = ledger.projectMoney(ctx, p);
            const confidence = find('delivery_confidence', p.id);
            return {
                project_id: p.id, project_name: p.name, color_code: p.color_code || null, updated_at: p.updated_at || null,
                health_tone: tone, health_name: health ? health.name : '', health_color: health ? health.color_code || null : null,
                lead_name: nameOfMember(p.project_manager_id), progress_pct: ledger.projectProgress(ctx, p) || 0,
                open_tasks: c.todo + c.doing, overdue_tasks: c.overdue, budget: money.budget,
                budget_used_pct: money.budget > 0 ? round1(money.burnPct) : 0, due_date: p.end_date || null,
                delivery_confidence: confidence ? confidence.confidence || null : null,
                delivery_confidence_note: confidence ? confidence.confidence_note || null : null,
            };
        });
        const count = (tone) => rows.filter((r) => r.health_tone === tone).length;
        return {
            kpis: { on_track: count('on_track'), at_risk: count('at_risk'), off_track: count('off_track'),
                not_set: count(null), overdue_tasks: tallied(rows, 'overdue_tasks') },
            projects: rows,
            last_updated_at: lastUpdated(),
        };
    };

    // Tasks due in the period: how many were planned, done and overdue, and by how many days the done ones
    // missed their due day on average (negative: early).
    const plannedOf = (user, body) => {
        const scope = scopeOf(user, body);
        let varianceSum = 0;
        let varianceCount = 0;
        const rows = scope.projects.map((p) => {
            const due = ledger.projectTasks(ctx, p.id).filter((t) => {
                const day = dayOf(t.end_date);
                return day !== null && day + DAY > scope.from && day <= scope.to
                    && (!scope.members.size || (t.assignees || []).some((m) => scope.members.has(m)));
            });
            const done = due.filter((t) => ledger.isDone(ctx, t) && t.completed_at);
            const variances = done.map((t) => daysBetween(dayOf(t.end_date), dayOf(t.completed_at)));
            varianceSum += variances.reduce((a, b) => a + b, 0);
            varianceCount += variances.length;
            return {
                project_id: p.id, project_name: p.name, color_code: p.color_code || null, updated_at: p.updated_at || null,
                planned: due.length, completed: done.length, overdue: due.filter((t) => ledger.isOverdue(ctx, t)).length,
                variance_days: variances.length ? round2(variances.reduce((a, b) => a + b, 0) / variances.length) : 0,
            };
        });
        const planned = tallied(rows, 'planned');
        const completed = tallied(rows, 'completed');
        return {
            kpis: { planned, completed, overdue: tallied(rows, 'overdue'),
                avg_variance_days: varianceCount ? round2(varianceSum / varianceCount) : 0,
                completed_pct_of_plan: planned ? round1((completed / planned) * 100) : 0 },
            projects: rows,
            last_updated_at: lastUpdated(),
        };
    };

    // The milestones of the scope's projects (the client portal's, portal.js): on time, late or upcoming.
    const milestonesOf = (user, body) => {
        const scope = scopeOf(user, body);
        const projects = new Map(scope.projects.map((p) => [p.id, p]));
        const today = ledger.today(ctx);
        const rows = store.collection('portal_milestones').filter((m) => projects.has(m.project_id)).map((m) => {
            const planned = dayOf(m.target_date);
            const actual = m.completed ? dayOf(m.completed_at || m.target_date) : null;
            let variance = 0;
            if (planned !== null && actual !== null) variance = daysBetween(planned, actual);
            else if (planned !== null && actual === null && planned < today) variance = daysBetween(planned, today);
            const status = actual !== null ? (variance > 0 ? 'late' : 'on_time') : planned !== null && planned < today ? 'late' : 'upcoming';
            return {
                milestone_id: m.id, milestone_name: m.name, project_id: m.project_id, project_name: projects.get(m.project_id).name,
                planned_date: dayOrNull(planned), actual_date: dayOrNull(actual), variance_days: variance, status,
            };
        });
        const slips = rows.filter((r) => r.variance_days > 0).map((r) => r.variance_days);
        return {
            kpis: { milestones: rows.length, on_time: rows.filter((r) => r.status === 'on_time').length,
                late: rows.filter((r) => r.status === 'late').length,
                avg_slip_days: slips.length ? round2(slips.reduce((a, b) => a + b, 0) / slips.length) : 0 },
            milestones: rows,
            last_updated_at: lastUpdated(),
        };
    };

    const membersOf = (scope) => scope.teams.flatMap((t) => ledger.teamMembers(ctx, t))
        .filter((m) => !scope.members.size || scope.members.has(m.id));

    const utilizationOf = (user, body) => {
        const scope = scopeOf(user, body);
        const rows = membersOf(scope).map((m) => {
            const p = ledger.person(ctx, m.id);
            const u = ledger.utilisation(ctx, m, scope.from, scope.to + 1);
            return {
                team_member_id: m.id, member_name: p.name, avatar_url: p.avatar_url, color_code: null,
                role_name: m.role_name || null, capacity_hours: u.capacity, logged_hours: u.logged,
                billable_hours: u.billable, utilization_pct: u.pct, status: u.state || 'under',
            };
        });
        const capacity = tallied(rows, 'capacity_hours');
        return {
            kpis: { team_size: rows.length, avg_utilization_pct: capacity ? round1((tallied(rows, 'logged_hours') / capacity) * 100) : 0,
                total_capacity_hours: capacity, total_logged_hours: tallied(rows, 'logged_hours'),
                overutilized_count: rows.filter((r) => r.status === 'over').length,
                underutilized_count: rows.filter((r) => r.status === 'under').length },
            members: rows,
            last_updated_at: lastUpdated(),
        };
    };

    // Each member's logged time on each project of the scope in the period, with the estimates of the tasks
    // assigned to them (shared among a task's assignees).
    const timeOf = (user, body) => {
        const scope = scopeOf(user, body);
        const members = membersOf(scope);
        const rows = [];
        let over = 0;
        for (const project of scope.projects) {
            const tasks = ledger.projectTasks(ctx, project.id);
            const taskIds = new Set(tasks.map((t) => t.id));
            for (const m of members) {
                const logs = ledger.memberLogs(ctx, m, scope.from, scope.to + 1).filter((l) => taskIds.has(l.task_id));
                if (!logs.length) continue;
                const hours = (list) => round2(ledger.sumSeconds(list) / 3600);
                const mine = tasks.filter((t) => (t.assignees || []).includes(m.id));
                const estimated = round2(mine.reduce((n, t) => n + ledger.estimatedHours(t) / Math.max(1, t.assignees.length), 0));
                const p = ledger.person(ctx, m.id);
                rows.push({
                    team_member_id: m.id, member_name: p.name, avatar_url: p.avatar_url, color_code: null,
                    project_id: project.id, project_name: project.name, project_color: project.color_code || null,
                    logged_hours: hours(logs), billable_hours: hours(logs.filter((l) => l.billable)),
                    nonbillable_hours: hours(logs.filter((l) => !l.billable)), estimated_hours: estimated,
                });
            }
            for (const t of tasks) {
                const extra = ledger.loggedHours(ctx, t) - ledger.estimatedHours(t);
                if (extra > 0 && ledger.estimatedHours(t) > 0) over += extra;
            }
        }
        const logged = tallied(rows, 'logged_hours');
        const shown = scope.projects.filter((p) => rows.some((r) => r.project_id === p.id));
        return {
            kpis: { logged_hours: logged, billable_hours: tallied(rows, 'billable_hours'),
                billable_pct: logged ? round1((tallied(rows, 'billable_hours') / logged) * 100) : 0,
                estimated_hours: round2(shown.reduce((n, p) => n + ledger.projectTime(ctx, p).estimatedHours, 0)),
                over_estimate_hours: round2(over) },
            rows,
            projects: shown.map((p) => ({
                project_id: p.id, project_name: p.name, color_code: p.color_code || null, updated_at: p.updated_at || null,
                logged_hours: tallied(rows.filter((r) => r.project_id === p.id), 'logged_hours'),
                estimated_hours: round2(ledger.projectTime(ctx, p).estimatedHours),
            })),
            last_updated_at: lastUpdated(),
        };
    };

    // Budget, spent and remaining of the scope's projects in their own currencies (_ledger.js), the totals over
    // the projects with a budget in the currency the report page shows them in: that of the first project with a
    // budget (of the first project without one), so that a total in euros is not read as dollars.
    const budgetOf = (user, body) => {
        const scope = scopeOf(user, body);
        const rows = scope.projects.map((p) => {
            const m = ledger.projectMoney(ctx, p);
            const client = ledger.clientOf(ctx, p);
            return {
                project_id: p.id, project_name: p.name, color_code: p.color_code || null, updated_at: p.updated_at || null,
                client_name: client ? client.name : null, currency: m.currency, has_budget: m.budget > 0, budget: m.budget,
                spent: m.spent, remaining: m.remaining, burn_pct: round1(m.burnPct), alert: m.alert,
            };
        });
        const budgeted = rows.filter((r) => r.has_budget);
        const shown = (budgeted[0] || rows[0] || { currency: 'USD' }).currency;
        const base = (r, key) => ledger.convert(r[key], r.currency, shown);
        const total = round2(budgeted.reduce((n, r) => n + base(r, 'budget'), 0));
        const spent = round2(budgeted.reduce((n, r) => n + base(r, 'spent'), 0));
        return {
            kpis: { total_budget: total, spent, remaining: round2(total - spent),
                utilization_pct: total ? round1((spent / total) * 100) : 0,
                over_budget_count: rows.filter((r) => r.has_budget && r.spent > r.budget).length },
            projects: rows,
            last_updated_at: lastUpdated(),
        };
    };

    const csvCell = (v) => (v === null || v === undefined ? '' : /[",\r\n]/.test(String(v))
        ? `"${String(v).replace(/"/g, '""')}"` : String(v));
    const SERIES = {
        'time-in-status': statusTimeOf,
        'project-health': healthOf,
        'planned-vs-actual-tasks': plannedOf,
        'planned-vs-actual-milestones': milestonesOf,
        utilization: utilizationOf,
        'time-report': timeOf,
        'budget-tracking': budgetOf,
    };
    for (const [segment, build] of Object.entries(SERIES)) {
        app.post(`/api/v1/reporting/analytics/${segment}/series`, signedIn((req, res, user) => ok(res, build(user, bodyOf(req)))));
        app.post(`/api/v1/reporting/analytics/${segment}/export/csv`, signedIn((req, res, user) => {
            const reply = build(user, bodyOf(req));
            const rows = reply.projects || reply.milestones || reply.members || reply.rows || reply.aggregate || [];
            const keys = rows.length ? Object.keys(rows[0]).filter((k) => typeof rows[0][k] !== 'object' || rows[0][k] === null) : [];
            const lines = [keys.join(','), ...rows.map((r) => keys.map((k) => csvCell(r[k])).join(','))];
            res.type('text/csv');
            return res.send(lines.join('\n'));
        }));
    }

    // Templates.
    app.get('/api/v1/reporting/analytics/templates', signedIn((req, res, user) => {
        const kind = String(req.query.report_kind || 'all');
        return ok(res, visibleTo(user).filter((t) => kind === 'all' || t.report_kind === kind));
    }));

    app.post('/api/v1/reporting/analytics/templates', signedIn((req, res, user) => {
        const body = bodyOf(req);
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (!name) return refuse(res, 'Enter a template name.');
        if (name.length > 60) return refuse(res, 'The name is too long.');
        const filters = body.filters && typeof body.filters === 'object' ? body.filters : {};
        const kind = String(body.report_kind || '');
        if (body.is_default === true) {
            for (const t of templates()) if (t.owner_id === user.id && t.report_kind === kind) t.is_default = false;
        }
        const template = {
            id: ids.next(), name, report_kind: kind, owner_id: user.id, owner_name: user.name,
            is_default: body.is_default === true, is_workspace_shared: body.is_workspace_shared === true,
            updated_at: clock.iso(), filters_json: filters,
        };
        templates().push(template);
        return ok(res, template);
    }));

    app.patch('/api/v1/reporting/analytics/templates/:id', signedIn((req, res, user) => {
        const template = own(user, req.params.id);
        if (!template) return refuse(res, 'Template not found.', { status: 404 });
        const name = typeof bodyOf(req).name === 'string' ? bodyOf(req).name.trim() : '';
        if (!name) return refuse(res, 'Enter a template name.');
        template.name = name;
        template.updated_at = clock.iso();
        return ok(res, template);
    }));

    app.delete('/api/v1/reporting/analytics/templates/:id', signedIn((req, res, user) => {
        const template = own(user, req.params.id);
        if (!template) return refuse(res, 'Template not found.', { status: 404 });
        templates().splice(templates().indexOf(template), 1);
        return ok(res, null);
    }));

    app.post('/api/v1/reporting/analytics/templates/:id/share', signedIn((req, res, user) => {
        const template = own(user, req.params.id);
        if (!template) return refuse(res, 'Template not found.', { status: 404 });
        template.is_workspace_shared = bodyOf(req).is_workspace_shared === true;
        return ok(res, template);
    }));

    app.post('/api/v1/reporting/analytics/templates/:id/default', signedIn((req, res, user) => {
        const template = own(user, req.params.id);
        if (!template) return refuse(res, 'Template not found.', { status: 404 });
        for (const t of templates()) {
            if (t.owner_id === user.id && t.report_kind === template.report_kind) t.is_default = t === template;
        }
        return ok(res, template);
    }));
};
