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
// count is above the limit. The Excel export is refused without "chart_image".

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
