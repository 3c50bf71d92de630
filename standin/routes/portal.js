'use strict';
// The client portal of the demo team under /api/v1/clients/portal/v2/ (snake-case keys). Its clients are the
// team's clients (_clients.js: Northwind Traders, Blue Harbor Studio, Alpenglow Health and Juniper Dental), with
// the projects done for them (Tallowen Launch; Website Redesign and Customer Portal; none; Data Warehouse
// Migration).
//
// Seed (times relative to the clock, so the test seed's are fixed), all of the demo team:
//   - approvals APR-001 to APR-009 in every state: awaiting ones overdue (two), due later and without a due
//     date; approved, changes requested, a draft and a cancelled one;
//   - change requests CR-101 to CR-110 in every state and priority ("high", "medium", "low" and "urgent",
//     which the client shows as low), one submitted without "submitted_at";
//   - open milestones: due later, late, on a project shared with no client (no "organization_name") and one
//     without a target date; a completed one that no list shows;
//   - discussion threads with their last message, unread by the owner or read; two mentions of the owner
//     (one unread); none of the administrator, who has read every thread;
//   - invoices of the clients' projects: overdue ones in eur and usd, a paid one and one due later.
// Overview layouts per user: none for the owner; the administrator keeps a layout in the legacy form (a bare
// array); PUT stores what the client sends, DELETE removes it. For the administrator the overview answers
// "cr_by_status" with an error of its own, so a card in error shows from the seed.
//
// Control routes (tests):
//   POST   /__standin/portal/overview/fail {"widget": "mentions_me", "message"?}  that widget answers with an
//          error for every user until cleared
//   DELETE /__standin/portal/overview/fail                                       clears it
//
// Later portal areas add their seed to the "portal" seed below and their routes as groups of their own.

const TEAM = 1;

const { DEMO_CLIENTS, clientId } = require('./_clients');
const { DAY, dayAfter } = require('./_days');
const ledger = require('./_ledger');
const { ofTeam } = require('./_portal_lists');

module.exports = function register(app, ctx) {
    const { ok, handler, store } = ctx;
    const { requireUser } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';
    const switches = { failing: null };
    ctx.onReset(() => {
        switches.failing = null;
    });

    // ---- Seed ----------------------------------------------------------------------------------------

    store.addSeed('portal', ({ data, ids, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        // Due and target dates are days (_days.js), n days from today.
        const day = (n) => dayAfter(now, n);
        const teamId = ids.stable('team', TEAM);
        const user = (n) => ids.stable('user', n);
        const project = (n) => ids.stable('project', n);
        // The portal's organizations are the team's clients (home.js, _clients.js), with the same ids; their
        // projects are the projects whose client they are (clientProjectIds).
        data.portal_organizations = DEMO_CLIENTS.map((c) => {
            const client = (data.clients || []).find((x) => x.id === clientId(ids, c)) || { name: c.name };
            return { id: clientId(ids, c), team_id: teamId, name: client.name };
        });
        const org = (n) => data.portal_organizations[n - 1].id;

        let n = 0;
        const approval = (fields) => {
            n += 1;
            return { id: ids.stable('portal_approval', n), team_id: teamId, ref_no: `APR-${String(n).padStart(3, '0')}`,
                due_date: null, ...fields };
        };
        data.portal_approvals = [
            approval({ title: 'Homepage hero artwork', organization_id: org(1), approver_name: 'Maya Lind',
                status: 'awaiting', due_date: day(-3) }),
            approval({ title: 'Beta release plan', organization_id: org(1), approver_name: 'Maya Lind',
                status: 'awaiting', due_date: day(5) }),
            approval({ title: 'Patient intake form &amp; consent text', organization_id: org(4),
                approver_name: 'Dr. Lena Park', status: 'awaiting' }),
            approval({ title: 'Brand colour palette', organization_id: org(2), approver_name: 'Jonas Berg',
                status: 'approved', due_date: day(-9) }),
            approval({ title: 'Sitemap', organization_id: org(2), approver_name: 'Jonas Berg', status: 'approved' }),
            approval({ title: 'Mobile navigation', organization_id: org(2), approver_name: 'Jonas Berg',
                status: 'changes_requested' }),
            approval({ title: 'Quarterly report layout', organization_id: org(3), approver_name: 'Priya Nair',
                status: 'draft' }),
            approval({ title: 'Old logo variants', organization_id: org(2), approver_name: 'Jonas Berg',
                status: 'cancelled' }),
            approval({ title: 'Data retention policy', organization_id: org(3), approver_name: 'Priya Nair',
                status: 'awaiting', due_date: day(-1) }),
        ];

        n = 0;
        const request = (fields) => {
            n += 1;
            return { id: ids.stable('portal_change_request', n), team_id: teamId, cr_no: `CR-${100 + n}`,
                submitted_at: at(-n * 5 * 60 * 60 * 1000), ...fields };
        };
        data.portal_change_requests = [
            request({ title: 'Add a dark mode to the client app', organization_id: org(1), priority: 'high',
                status: 'submitted' }),
            request({ title: 'Export reports as PDF', organization_id: org(2), priority: 'medium', status: 'submitted',
                submitted_at: null }),
            request({ title: 'Reminder e-mails for appointments', organization_id: org(4), priority: 'high',
                status: 'under_review' }),
            request({ title: 'Larger fonts on the booking page', organization_id: org(4), priority: 'low',
                status: 'under_review' }),
            request({ title: 'Second language for the FAQ', organization_id: org(2), priority: 'urgent',
                status: 'under_review' }),
            request({ title: 'Single sign-on', organization_id: org(1), priority: 'medium', status: 'more_info' }),
            request({ title: 'New footer links', organization_id: org(2), priority: 'low', status: 'approved' }),
            request({ title: 'Animated splash screen', organization_id: org(1), priority: 'low', status: 'rejected' }),
            request({ title: 'Nightly data export', organization_id: org(4), priority: 'medium', status: 'in_progress' }),
            request({ title: 'Cookie banner', organization_id: org(2), priority: 'high', status: 'completed' }),
            request({ title: 'Printed brochures', organization_id: org(3), priority: 'low', status: 'cancelled' }),
        ];

        n = 0;
        const milestone = (fields) => {
            n += 1;
            return { id: ids.stable('portal_milestone', n), team_id: teamId, completed: false, ...fields };
        };
        data.portal_milestones = [
            milestone({ name: 'Beta launch', project_id: project(1), target_date: day(10) }),
            milestone({ name: 'Design sign-off', project_id: project(2), target_date: day(-4) }),
            milestone({ name: 'Internal QA pass', project_id: project(3), target_date: day(3) }),
            milestone({ name: 'Go-live', project_id: project(6), target_date: null }),
            milestone({ name: 'Schema freeze', project_id: project(5), target_date: day(-2) }),
            milestone({ name: 'Kick-off', project_id: project(1), target_date: day(-30), completed: true }),
        ];

        n = 0;
        const thread = (fields) => {
            n += 1;
            return { id: ids.stable('portal_thread', n), team_id: teamId, unread_by: [], ...fields };
        };
        data.portal_threads = [
            thread({ organization_id: org(1), context_label: 'Tallowen Launch · Beta',
                last_text: 'Is the beta date still on?', last_at: at(-45 * 60 * 1000), unread_by: [user(1)] }),
            thread({ organization_id: org(2), context_label: 'Website Redesign · Homepage',
                last_text: 'The new header looks great &amp; loads fast.', last_at: at(-3 * 60 * 60 * 1000) }),
            thread({ organization_id: org(4), context_label: 'Intake form wording',
                last_text: 'We would prefer "patient" over "client".', last_at: at(-1 * DAY), unread_by: [user(1)] }),
            thread({ organization_id: org(3), context_label: 'Data retention', last_text: 'Noted, thanks.',
                last_at: at(-5 * DAY) }),
        ];
        const threads = data.portal_threads;
        data.portal_mentions = [
            { id: ids.stable('portal_mention', 1), thread_id: threads[0].id, user_id: user(1), author_name: 'Maya Lind',
                project_id: project(1), excerpt: '@Ada Lindqvist could you confirm the beta date?',
                at: at(-2 * 60 * 60 * 1000), unread: true },
            { id: ids.stable('portal_mention', 2), thread_id: threads[1].id, user_id: user(1), author_name: 'Jonas Berg',
                project_id: project(2), excerpt: 'Thanks @Ada Lindqvist, that works for us.', at: at(-2 * DAY),
                unread: false },
        ];

        n = 0;
        const invoice = (fields) => {
            n += 1;
            return { id: ids.stable('portal_invoice', n), team_id: teamId, invoice_number: `INV-${1000 + n}`, ...fields };
        };
        data.portal_invoices = [
            invoice({ organization_id: org(4), project_id: project(5), currency: 'eur', total: 1250.5, status: 'sent',
                due_date: day(-10) }),
            invoice({ organization_id: org(1), project_id: project(1), currency: 'usd', total: 480, status: 'sent',
                due_date: day(-2) }),
            invoice({ organization_id: org(2), project_id: project(2), currency: 'eur', total: 99.5, status: 'overdue',
                due_date: day(-20) }),
            invoice({ organization_id: org(2), project_id: project(6), currency: 'eur', total: 300, status: 'paid',
                due_date: day(-15) }),
            invoice({ organization_id: org(1), project_id: project(1), currency: 'usd', total: 75, status: 'sent',
                due_date: day(7) }),
        ];

        data.portal_overview_layouts = {
            [user(2)]: [
                { key: 'kpi_awaiting_approvals', size: 's', visible: true },
                { key: 'kpi_overdue_invoices', size: 's', visible: true },
                { key: 'kpi_unread_discussions', size: 's', visible: true },
                { key: 'kpi_delayed_milestones', size: 's', visible: true },
                { key: 'mentions_me', size: 'm', visible: true },
                { key: 'cr_by_status', size: 'm', visible: true },
                { key: 'needs_attention', size: 'l', visible: true },
                { key: 'approvals_by_status', size: 'm', visible: false },
            ],
        };
        data.portal_overview_failures = {
            [user(2)]: { cr_by_status: 'The pipeline is being recalculated. Try again in a minute.' },
        };
    });

    // ---- Helpers -------------------------------------------------------------------------------------

    const organizationName = (id) => (store.find('portal_organizations', id) || {}).name;
    const projectName = (id) => (store.find('projects', id) || {}).name || '';
    // The organization a project is shared with, or none.
    const organizationOfProject = (user, projectId) => {
        const project = store.find('projects', projectId);
        return project && project.client_id ? ofTeam(ctx, 'portal_organizations', user).find((o) => o.id === project.client_id) : undefined;
    };
    // Oldest first (direction 1) or newest first (-1); records without the time last either way.
    const byTime = (key, direction = 1) => (a, b) => {
        const has = (r) => r[key] !== null && r[key] !== undefined;
        if (!has(a) || !has(b)) return Number(has(b)) - Number(has(a));
        return direction * (Date.parse(a[key]) - Date.parse(b[key]));
    };
    const openMilestones = (user) => ofTeam(ctx, 'portal_milestones', user).filter((m) => !m.completed);
    const toReview = (user) => ofTeam(ctx, 'portal_change_requests', user)
        .filter((r) => r.status === 'submitted' || r.status === 'under_review');
    const awaiting = (user) => ofTeam(ctx, 'portal_approvals', user).filter((a) => a.status === 'awaiting');
    const overdueInvoices = (user) => ofTeam(ctx, 'portal_invoices', user).filter((i) => ledger.isInvoiceOverdue(ctx, i));
    const overdueApprovals = (user) => awaiting(user).filter((a) => ledger.isApprovalOverdue(ctx, a));
    const isLate = (m) => ledger.isMilestoneLate(ctx, m);

    // ---- Overview ------------------------------------------------------------------------------------

    // Each widget's "data" for the signed-in user.
    const widgets = {
        kpi_awaiting_approvals: (user) => ({
            awaiting: awaiting(user).length,
            overdue: overdueApprovals(user).length,
        }),
        kpi_open_change_requests: (user) => ({
            needs_review: toReview(user).length,
            waiting_on_client: ofTeam(ctx, 'portal_change_requests', user).filter((r) => r.status === 'more_info').length,
        }),
        kpi_delayed_milestones: (user) => ({ delayed: openMilestones(user).filter(isLate).length }),
        kpi_unread_discussions: (user) => ({
            unread: ofTeam(ctx, 'portal_threads', user).filter((t) => t.unread_by.includes(user.id)).length,
        }),
        // What the clients still owe on their overdue invoices, by currency.
        kpi_overdue_invoices: (user) => {
            const overdue = overdueInvoices(user);
            const totals = new Map();
            for (const invoice of overdue) {
                totals.set(invoice.currency, (totals.get(invoice.currency) || 0) + ledger.invoiceOwed(invoice));
            }
            return {
                count: overdue.length,
                by_currency: [...totals].map(([currency, amount]) => ({ currency, amount: Math.round(amount * 100) / 100 })),
            };
        },
        pending_approvals: (user) => ({
            items: awaiting(user).sort(byTime('due_date')).map((a) => ({
                id: a.id, ref_no: a.ref_no, title: a.title, organization_name: organizationName(a.organization_id),
                approver_name: a.approver_name, due_date: a.due_date, is_overdue: ledger.isApprovalOverdue(ctx, a),
            })),
        }),
        change_requests: (user) => ({
            items: toReview(user).sort(byTime('submitted_at', -1)).map((r) => ({
                id: r.id, cr_no: r.cr_no, title: r.title, organization_name: organizationName(r.organization_id),
                priority: r.priority, submitted_at: r.submitted_at,
            })),
        }),
        upcoming_milestones: (user) => ({
            items: openMilestones(user).sort(byTime('target_date')).map((m) => {
                const organization = organizationOfProject(user, m.project_id);
                const item = { id: m.id, name: m.name, project_name: projectName(m.project_id), project_id: m.project_id,
                    target_date: m.target_date, is_late: isLate(m) };
                if (organization) item.organization_name = organization.name;
                return item;
            }),
        }),
        latest_discussions: (user) => ({
            items: ofTeam(ctx, 'portal_threads', user).sort(byTime('last_at', -1)).map((t) => ({
                id: t.id, organization_name: organizationName(t.organization_id), context_label: t.context_label,
                last_text: t.last_text, last_at: t.last_at, unread: t.unread_by.includes(user.id),
            })),
        }),
        mentions_me: (user) => ({
            items: store.collection('portal_mentions').filter((m) => m.user_id === user.id).sort(byTime('at', -1))
                .map((m) => ({ id: m.id, thread_id: m.thread_id, author_name: m.author_name,
                    project_name: projectName(m.project_id), excerpt: m.excerpt, at: m.at, unread: m.unread })),
        }),
        approvals_by_status: (user) => {
            const count = (status) => ofTeam(ctx, 'portal_approvals', user).filter((a) => a.status === status).length;
            return { awaiting: count('awaiting'), approved: count('approved'), changes_requested: count('changes_requested') };
        },
        cr_by_status: (user) => {
            const counts = new Map();
            for (const r of ofTeam(ctx, 'portal_change_requests', user)) counts.set(r.status, (counts.get(r.status) || 0) + 1);
            return { items: [...counts].map(([status, count]) => ({ status, count })) };
        },
        needs_attention: (user) => {
            const items = [];
            for (const a of overdueApprovals(user)) {
                items.push({ kind: 'approval_overdue', label: `${a.ref_no} · ${a.title}`,
                    detail: organizationName(a.organization_id), at: a.due_date, target: { type: 'approval', id: a.id } });
            }
            for (const r of toReview(user).filter((x) => x.priority === 'high')) {
                items.push({ kind: 'change_request_review', label: `${r.cr_no} · ${r.title}`,
                    detail: organizationName(r.organization_id), at: r.submitted_at,
                    target: { type: 'change_request', id: r.id } });
            }
            for (const m of openMilestones(user).filter(isLate)) {
                items.push({ kind: 'milestone_late', label: m.name, detail: projectName(m.project_id), at: m.target_date,
                    target: { type: 'project', id: m.project_id } });
            }
            return { items };
        },
    };

    app.get(`${V2}/overview`, handler((req, res) => {
        const user = requireUser(req);
        const asked = String(req.query.widgets || '').split(',').filter((key) => key && widgets[key]);
        const failures = { ...((store.data.portal_overview_failures || {})[user.id] || {}) };
        if (switches.failing) failures[switches.failing.widget] = switches.failing.message;
        const body = {};
        for (const key of asked) {
            body[key] = failures[key] !== undefined ? { error: failures[key] } : { data: widgets[key](user) };
        }
        ok(res, body);
    }));

    app.get(`${V2}/overview/layout`, handler((req, res) => {
        const user = requireUser(req);
        const stored = store.data.portal_overview_layouts[user.id];
        ok(res, { layout: stored === undefined ? null : stored });
    }));

    app.put(`${V2}/overview/layout`, handler((req, res) => {
        const user = requireUser(req);
        const layout = (req.body || {}).layout;
        if (layout === null || typeof layout !== 'object') return ctx.refuse(res, 'A layout is required.');
        store.data.portal_overview_layouts[user.id] = layout;
        return ok(res, { layout });
    }));

    app.delete(`${V2}/overview/layout`, handler((req, res) => {
        const user = requireUser(req);
        delete store.data.portal_overview_layouts[user.id];
        ok(res, null);
    }));

    // ---- Control -------------------------------------------------------------------------------------

    ctx.control.post('/portal/overview/fail', (req, res) => {
        const body = req.body || {};
        if (!widgets[body.widget]) return ctx.fail(res, 400, '"widget" must name an overview widget');
        switches.failing = { widget: body.widget, message: String(body.message || 'This widget could not be loaded.') };
        return ok(res, null);
    });
    ctx.control.delete('/portal/overview/fail', (req, res) => {
        switches.failing = null;
        ok(res, null);
    });
};
