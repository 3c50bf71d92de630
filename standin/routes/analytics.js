'use strict';
// Analytics: the velocity and cumulative-flow series, their exports, the saved report templates, and the
// projects of one team for the filter row. Every route answers only within a signed-in session.
//
// Seed: three templates ('analytics_template', 1..3): ada's default velocity template (the first demo
// project, the last 14 days), a workspace-shared flow template of ben's, and a private template of ben's
// that nobody else sees. Templates made through the routes live until the next reset.
//
// Velocity follows the body: one selected project gives sprints, two give phases, more give both ("mixed");
// the six buckets carry a name that starts a formula with a comma and quotes (`=Cost, "Q1"`), one with a
// carriage return, and one without a commitment. Cumulative flow has four statuses ("s1" to "s4") over
// thirty dates ending on the clock's day; "wip_thresholds" of the body give a breach on every date whose
// count is above the limit. The Excel export is refused without "chart_image". The other seven series
// are described where they are built.

const PNG_PREFIX = 'data:image/png;base64,';

module.exports = function register(app, ctx) {
    const { ok, refuse, store, ids, clock } = ctx;
    const { signedIn } = ctx.sessions;

    const templates = [];
    const nameOf = (userId) => (store.find('users', userId) || {}).name || null;
    const seedTemplates = () => {
        templates.length = 0;
        const team = ids.stable('team', 1);
        const firstProject = ids.stable('project', 1);
        templates.push(
            {
                id: ids.stable('analytics_template', 1), name: 'Core velocity', report_kind: 'velocity',
                owner_id: ids.stable('user', 1), owner_name: nameOf(ids.stable('user', 1)), is_default: true,
                is_workspace_shared: false, updated_at: '2026-01-10T08:00:00.000Z',
                filters_json: { project_ids: [firstProject], member_ids: [], team_ids: [team], date_preset: 'last_14_days' },
            },
            {
                id: ids.stable('analytics_template', 2), name: 'Team flow', report_kind: 'cumulative-flow',
                owner_id: ids.stable('user', 2), owner_name: nameOf(ids.stable('user', 2)), is_default: false,
                is_workspace_shared: true, updated_at: '2026-01-12T08:00:00.000Z',
                filters_json: { project_ids: [], member_ids: [], team_ids: [team], date_preset: 'last_30_days' },
            },
            {
                id: ids.stable('analytics_template', 3), name: 'Ben only', report_kind: 'velocity',
                owner_id: ids.stable('user', 2), owner_name: nameOf(ids.stable('user', 2)), is_default: true,
                is_workspace_shared: false, updated_at: '2026-01-13T08:00:00.000Z',
                filters_json: { project_ids: [], member_ids: [], team_ids: [team], date_preset: 'last_7_days' },
            },
        );
    };
    seedTemplates();
    ctx.onReset(seedTemplates);

    const visibleTo = (user) => templates.filter((t) => t.owner_id === user.id || t.is_workspace_shared);
    const own = (user, id) => templates.find((t) => t.id === id && t.owner_id === user.id);
    const bodyOf = (req) => (req.body && typeof req.body === 'object' && !Array.isArray(req.body) ? req.body : {});
    const idList = (value) => (Array.isArray(value) ? value.map(String) : []);

    // The projects of one team, for the analytics project picker.
    app.get('/api/v1/reporting/overview/projects/:teamId', signedIn((req, res, user) => {
        const member = store.collection('team_members')
            .some((m) => m.user_id === user.id && m.team_id === req.params.teamId && m.active);
        if (!member) return ok(res, []);
        const projects = store.collection('projects')
            .filter((p) => p.team_id === req.params.teamId)
            .map((p) => (ctx.reportingTeamProjectRow ? ctx.reportingTeamProjectRow(p)
                : { id: p.id, name: p.name, color_code: p.color_code || null }));
        return ok(res, projects);
    }));

    // Velocity.
    const velocityOf = (body) => {
        const projects = idList(body.project_ids);
        const bucket = projects.length <= 1 ? 'sprint' : projects.length === 2 ? 'phase' : 'mixed';
        const names = ['Sprint 1', '=Cost, "Q1"', 'Sprint 3', 'Review\rPlanning', 'Sprint 5', 'Sprint 6'];
        const committed = [8, 12.5, 10, 0, 14, 9];
        const completed = [7, 12.5, 11, 4, 10.5, 9];
        const series = names.map((name, i) => ({
            sprint_id: i === 0 ? 101 : `sp-${i + 1}`,
            sprint_name: name,
            committed: committed[i],
            completed: completed[i],
            commitment_accuracy: committed[i] > 0 ? Math.round((completed[i] / committed[i]) * 1000) / 10 : null,
            completed_at: new Date(Date.UTC(2026, 0, 1 + i * 14 - 84)).toISOString(),
        }));
        const average = series.map((s, i) => ({
            sprint_id: String(s.sprint_id),
            value: i < 2 ? null : (completed[i - 2] + completed[i - 1] + completed[i]) / 3,
        }));
        return {
            kpis: {
                avg_velocity: '9', last_sprint_velocity: 9, commitment_accuracy_pct: 96.4, completed_sprint_count: 6,
            },
            meta: { bucket, min_sprints_met: true },
            series,
            average_line: average,
            last_updated_at: new Date(clock.nowMs() - 3 * 3600 * 1000).toISOString(),
        };
    };

    app.post('/api/v1/reporting/analytics/velocity/series', signedIn((req, res) => ok(res, velocityOf(bodyOf(req)))));

    app.post('/api/v1/reporting/analytics/velocity/export/excel', signedIn((req, res) => {
        const body = bodyOf(req);
        const image = typeof body.chart_image === 'string' ? body.chart_image : '';
        if (!image.startsWith(PNG_PREFIX) || image.length === PNG_PREFIX.length) {
            return refuse(res, 'A chart image is required.', { errorCode: 'CHART_IMAGE_REQUIRED' });
        }
        // Not a real workbook: the zip signature and the sprint names are enough to tell it apart.
        const rows = velocityOf(body).series.map((s) => s.sprint_name).join('\n');
        res.type('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
        return res.send(Buffer.concat([Buffer.from('PK\u0003\u0004', 'binary'), Buffer.from(rows, 'utf8')]));
    }));

    // Cumulative flow.
    const STATUSES = [
        { id: 's4', name: 'Done', category: 'done', color: '#22c55e', sort_order: 4 },
        { id: 's1', name: 'To do', category: 'todo', color: null, sort_order: 1 },
        { id: 's2', name: 'In progress', category: 'doing', color: '#3b82f6', sort_order: 2 },
        { id: 's3', name: 'Review', category: 'doing', color: 'not-a-colour', sort_order: 3 },
    ];
    const flowOf = (body) => {
        const last = new Date(clock.nowMs());
        const dates = [];
        for (let i = 29; i >= 0; i -= 1) {
            const day = new Date(Date.UTC(last.getUTCFullYear(), last.getUTCMonth(), last.getUTCDate() - i));
            dates.push(day.toISOString().slice(0, 10));
        }
        const counts = {
            s1: dates.map((_, i) => 20 - Math.floor(i / 3)),
            s2: dates.map((_, i) => 3 + (i % 5)),
            s3: dates.map((_, i) => 1 + (i % 3)),
            s4: dates.map((_, i) => 2 + i),
        };
        const series = [
            { status_id: 's1', values: counts.s1 },
            { status_id: 's2', values: counts.s2.slice(0, 20) },
            { status_id: 's2', values: [0, ...counts.s2.slice(1, 30).map((v, i) => (i < 19 ? 0 : v))] },
            { status_id: 's3', values: counts.s3 },
            { status_id: 's4', values: counts.s4 },
        ];
        const thresholds = body.wip_thresholds && typeof body.wip_thresholds === 'object' ? body.wip_thresholds : {};
        const breaches = [];
        for (const [status, limit] of Object.entries(thresholds)) {
            const values = counts[status] || [];
            values.forEach((v, i) => {
                if (typeof limit === 'number' && v > limit) breaches.push({ status_id: status, date: dates[i], count: v });
            });
        }
        return {
            indicators: { current_wip: counts.s2[29] + counts.s3[29], avg_throughput_per_day: '1.25', avg_cycle_days: 3.4,
                avg_lead_days: null },
            dates,
            series,
            statuses: STATUSES,
            wip_breaches: breaches,
            meta: { rollup_by_category: false },
            last_updated_at: new Date(clock.nowMs() - 40 * 60 * 1000).toISOString(),
        };
    };

    app.post('/api/v1/reporting/analytics/cfd/series', signedIn((req, res) => ok(res, flowOf(bodyOf(req)))));

    app.post('/api/v1/reporting/analytics/cfd/export/csv', signedIn((req, res) => {
        const flow = flowOf(bodyOf(req));
        const lines = ['Date,To do,In progress,Review,Done'];
        flow.dates.forEach((date, i) => {
            lines.push([date, 20 - Math.floor(i / 3), 3 + (i % 5), 1 + (i % 3), 2 + i].join(','));
        });
        res.type('text/csv');
        return res.send(lines.join('\n'));
    }));

    // The other seven reports. Their rows are made up from fixed tables, dated from the clock, so a test sees
    // every tone, level and alert: 25 projects with update times, confidence notes, 30 issues (one without a
    // key), 35 milestones (some undated), 60 members (one on two projects) and budgets in EUR, GBP and "eur".
    const hoursAgo = (h) => new Date(clock.nowMs() - h * 3600 * 1000).toISOString();
    const dayFrom = (days) => new Date(clock.nowMs() + days * 24 * 3600 * 1000).toISOString().slice(0, 10);
    const PROJECT_NAMES = ['Apollo', 'Borealis', 'Cascade', 'Delta', 'Ember', 'Fjord', 'Granite', 'Harbor', 'Iris',
        'Juniper', 'Kestrel', 'Lumen', 'Meridian', 'Nimbus', 'Orchid', 'Pioneer', 'Quartz', 'Riverside', 'Summit',
        'Tundra', 'Umbra', 'Vertex', 'Willow', 'Xenon', 'Zephyr'];
    const COLORS = ['#6366f1', '#22c55e', '#f59e0b', '#ef4444', '#06b6d4'];
    const TONES = ['on_track', 'at_risk', 'off_track', null];
    const HEALTH_NAMES = { on_track: 'On track', at_risk: 'At risk', off_track: 'Off track' };
    const HEALTH_COLORS = { on_track: '#22c55e', at_risk: '#f59e0b', off_track: '#ef4444' };
    const projectsOf = () => PROJECT_NAMES.map((name, i) => ({
        project_id: `ap-${i + 1}`, project_name: name, color_code: COLORS[i % COLORS.length], updated_at: hoursAgo(i * 5 + 1),
    }));
    const tallied = (rows, key) => rows.reduce((n, r) => n + (r[key] || 0), 0);

    const healthOf = () => {
        const rows = projectsOf().map((p, i) => {
            const tone = TONES[i % 4];
            return {
                ...p,
                health_tone: tone,
                health_name: tone ? HEALTH_NAMES[tone] : '',
                health_color: tone ? HEALTH_COLORS[tone] : null,
                lead_name: i % 6 === 5 ? null : `Lead ${i + 1}`,
                progress_pct: (i * 7) % 101,
                open_tasks: 3 + (i % 9),
                overdue_tasks: i % 5,
                budget: i % 7 === 0 ? 0 : 5000 + i * 750,
                budget_used_pct: (i * 13) % 120,
                due_date: i % 8 === 3 ? null : dayFrom(i * 3 - 20),
                delivery_confidence: ['green', 'amber', 'red', null, 'Green'][i % 5],
                delivery_confidence_note: i % 3 === 0 ? `Depends on the vendor of ${p.project_name}` : null,
            };
        });
        const count = (tone) => rows.filter((r) => r.health_tone === tone).length;
        return {
            kpis: { on_track: count('on_track'), at_risk: count('at_risk'), off_track: count('off_track'),
                not_set: count(null), overdue_tasks: tallied(rows, 'overdue_tasks') },
            projects: rows,
            last_updated_at: hoursAgo(1),
        };
    };

    const plannedOf = () => {
        const rows = projectsOf().map((p, i) => ({
            ...p, planned: i === 4 ? 0 : 4 + (i % 9), completed: (i * 3) % 10, overdue: i % 4,
            variance_days: [0, 1.3, -3, 2.25, -0.5][i % 5],
        }));
        const planned = tallied(rows, 'planned');
        const completed = tallied(rows, 'completed');
        return {
            kpis: { planned, completed, overdue: tallied(rows, 'overdue'), avg_variance_days: 0.4,
                completed_pct_of_plan: planned ? Math.round((completed / planned) * 1000) / 10 : 0 },
            projects: rows,
            last_updated_at: hoursAgo(2),
        };
    };

    const milestonesOf = () => {
        const rows = [];
        for (let i = 0; i < 35; i += 1) {
            const p = i % 12;
            const planned = i % 9 === 4 ? null : dayFrom(i * 2 - 40);
            const late = i % 3 === 1;
            rows.push({
                milestone_id: `ms-${i + 1}`, milestone_name: `Milestone ${i + 1}`,
                project_id: `ap-${p + 1}`, project_name: PROJECT_NAMES[p],
                planned_date: planned,
                actual_date: planned && i % 4 !== 3 ? dayFrom(i * 2 - 40 + (late ? 3 : 0)) : null,
                variance_days: late ? 3 : i % 5 === 0 ? -1 : 0,
                status: late ? 'late' : i % 4 === 3 ? 'upcoming' : 'on_time',
            });
        }
        return {
            kpis: { milestones: rows.length, on_time: rows.filter((r) => r.status === 'on_time').length,
                late: rows.filter((r) => r.status === 'late').length, avg_slip_days: 1.2 },
            milestones: rows,
            last_updated_at: hoursAgo(3),
        };
    };

    const MEMBER_PCTS = [80, 80.1, 100, 100.1, 45, 62.5, 130, 95];
    const utilizationOf = () => {
        const rows = [];
        for (let i = 0; i < 60; i += 1) {
            const pct = MEMBER_PCTS[i % MEMBER_PCTS.length];
            const capacity = 160;
            rows.push({
                team_member_id: `tm-${i + 1}`, member_name: `Member ${String(i + 1).padStart(2, '0')}`,
                avatar_url: null, color_code: COLORS[i % COLORS.length], role_name: i % 4 === 0 ? null : 'Engineer',
                capacity_hours: capacity, logged_hours: Math.round(capacity * pct) / 100,
                billable_hours: Math.round(capacity * pct * 0.6) / 100, utilization_pct: pct,
                status: pct > 100 ? 'over' : pct >= 80 ? 'optimal' : 'under',
            });
        }
        return {
            kpis: { team_size: rows.length, avg_utilization_pct: 86.6, total_capacity_hours: tallied(rows, 'capacity_hours'),
                total_logged_hours: tallied(rows, 'logged_hours'),
                overutilized_count: rows.filter((r) => r.status === 'over').length,
                underutilized_count: rows.filter((r) => r.status === 'under').length },
            members: rows,
            last_updated_at: hoursAgo(4),
        };
    };

    const timeOf = () => {
        const projects = projectsOf().slice(0, 8);
        const rows = [];
        for (let i = 0; i < 12; i += 1) {
            const p = projects[i % projects.length];
            const logged = 10 + i * 3.5;
            rows.push({
                team_member_id: `tm-${i + 1}`, member_name: `Member ${String(i + 1).padStart(2, '0')}`,
                avatar_url: null, color_code: COLORS[i % COLORS.length], project_id: p.project_id,
                project_name: p.project_name, project_color: p.color_code, logged_hours: logged,
                billable_hours: logged * 0.75, nonbillable_hours: logged * 0.25, estimated_hours: i % 3 === 0 ? 0 : 40,
            });
        }
        // The first member works on a second project too.
        rows.push({ ...rows[0], project_id: projects[1].project_id, project_name: projects[1].project_name,
            project_color: projects[1].color_code, logged_hours: 6, billable_hours: 6, nonbillable_hours: 0 });
        const logged = tallied(rows, 'logged_hours');
        return {
            kpis: { logged_hours: logged, billable_hours: tallied(rows, 'billable_hours'),
                billable_pct: 74.3, estimated_hours: tallied(rows, 'estimated_hours'), over_estimate_hours: 12.5 },
            rows,
            projects: projects.map((p, i) => ({ ...p, logged_hours: tallied(rows.filter((r) => r.project_id === p.project_id),
                'logged_hours'), estimated_hours: 40 + i * 10 })),
            last_updated_at: hoursAgo(5),
        };
    };

    const CURRENCIES = ['GBP', 'EUR', 'GBP', 'eur', null];
    const budgetOf = () => {
        const rows = projectsOf().slice(0, 10).map((p, i) => {
            const budget = i % 4 === 3 ? 0 : 10000 + i * 2500;
            const spent = [2500, 9000, 13000, 4000, 11800, 600, 20000, 7200, 3100, 16000][i];
            return {
                ...p, client_name: i % 3 === 0 ? null : `Client ${i}`, currency: CURRENCIES[i % CURRENCIES.length],
                has_budget: budget > 0, budget, spent, remaining: budget - spent,
                burn_pct: budget > 0 ? Math.round((spent / budget) * 1000) / 10 : 0,
                alert: budget === 0 ? 'none' : spent > budget ? 'high' : spent > budget * 0.8 ? 'watch' : 'ok',
            };
        });
        const budgeted = rows.filter((r) => r.has_budget);
        const total = tallied(budgeted, 'budget');
        const spent = tallied(budgeted, 'spent');
        return {
            kpis: { total_budget: total, spent, remaining: total - spent,
                utilization_pct: Math.round((spent / total) * 1000) / 10,
                over_budget_count: rows.filter((r) => r.alert === 'high').length },
            projects: rows,
            last_updated_at: hoursAgo(6),
        };
    };

    const STATUS_TIMES = [
        { status_id: 's1', status_name: 'To do', color: '#94a3b8' },
        { status_id: 's2', status_name: 'In progress', color: '#3b82f6' },
        { status_id: 's3', status_name: 'Review', color: '#a855f7' },
        { status_id: 's4', status_name: 'Done', color: null },
    ];
    const statusTimeOf = (body) => {
        const perIssue = body.view_mode === 'per_issue';
        const aggregate = STATUS_TIMES.map((s, i) => ({
            ...s, count: [30, 24, 18, 0][i], avg_days: [2.5, 4.25, 1.5, 0][i], median_days: [2, 4, 1, 0][i],
            min_days: [0.5, 1, 0.2, 0][i], max_days: [8, 12, 5, 0][i], pct_cycle_time: [30, 50, 20, 0][i],
        }));
        const issues = [];
        for (let i = 0; i < 30; i += 1) {
            const days = [1 + (i % 4), 2 + (i % 6), i % 3, 0];
            issues.push({
                task_id: `tis-${i + 1}`, task_key: i === 7 ? '' : `AP-${i + 1}`, task_name: `Task ${i + 1}`,
                project_name: PROJECT_NAMES[i % 5], issue_type: i % 4 === 0 ? 'bug' : 'task',
                assignee_name: i % 5 === 0 ? null : `Member ${String((i % 12) + 1).padStart(2, '0')}`,
                total_days: days.reduce((a, b) => a + b, 0), is_outlier: i === 3,
                segments: STATUS_TIMES.map((s, k) => ({ ...s, days: days[k], is_outlier: i === 3 && k === 1 })),
            });
        }
        return {
            summary: { issue_count: 30, avg_cycle_days: 6.4, status_visit_count: 72, outlier_count: 1 },
            aggregate,
            issues: perIssue ? issues : [],
            pagination: { total: perIssue ? issues.length : aggregate.length },
            last_updated_at: hoursAgo(2),
        };
    };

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
        app.post(`/api/v1/reporting/analytics/${segment}/series`, signedIn((req, res) => ok(res, build(bodyOf(req)))));
        app.post(`/api/v1/reporting/analytics/${segment}/export/csv`, signedIn((req, res) => {
            const reply = build(bodyOf(req));
            const rows = reply.projects || reply.milestones || reply.members || reply.aggregate || [];
            const keys = rows.length ? Object.keys(rows[0]).filter((k) => typeof rows[0][k] !== 'object') : [];
            const cell = (v) => (v === null || v === undefined ? '' : /[",\r\n]/.test(String(v))
                ? `"${String(v).replace(/"/g, '""')}"` : String(v));
            const lines = [keys.join(','), ...rows.map((r) => keys.map((k) => cell(r[k])).join(','))];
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
            for (const t of templates) if (t.owner_id === user.id && t.report_kind === kind) t.is_default = false;
        }
        const template = {
            id: ids.next(), name, report_kind: kind, owner_id: user.id, owner_name: user.name,
            is_default: body.is_default === true, is_workspace_shared: body.is_workspace_shared === true,
            updated_at: clock.iso(), filters_json: filters,
        };
        templates.push(template);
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
        templates.splice(templates.indexOf(template), 1);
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
        for (const t of templates) {
            if (t.owner_id === user.id && t.report_kind === template.report_kind) t.is_default = t === template;
        }
        return ok(res, template);
    }));
};
