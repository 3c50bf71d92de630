'use strict';
// The client portal as one client user sees it, under /api/v1/clients/portal/v2/preview (snake-case keys),
// computed from the seeded portal: the users who can be previewed (everyone not deactivated), one user's
// dashboard, projects, approvals, change requests and threads, and one project with its milestones, tasks
// and files.
//
// What a user sees: the portal projects of their organization that are theirs (their "project_ids") with the
// portal on; approvals that are not drafts (drafts are counted as hidden), deciding only for the approver;
// their organization's change requests; the threads of their projects without internal notes. Only files
// shared with the client are shown, the rest are counted as hidden. The role definitions are those of the
// portal settings ("admin" reads as "client_admin"). Maya Lind keeps a dashboard layout of her own; the
// others have none (the client dashboard's default).
//
// `POST /__standin/portal/preview/dark-portal` gives the demo team's portal a dark theme, a brand colour and
// a logo of its own (the look a preview must draw whatever the window's theme); `{"theme": "light"}` puts
// the light theme back.

const ledger = require('./_ledger');
const { ofTeam, ownRecord } = require('./_portal_lists');

const TEAM = 1;
const ROLES = {
    admin: { role: 'client_admin', label: 'Client Admin', description: 'Manages their organization and approves.',
        can: { view: true, comment: true, upload: true, submit_change_request: true, approve: true, manage_users: true } },
    member: { role: 'member', label: 'Member', description: 'Follows the work, comments and uploads.',
        can: { view: true, comment: true, upload: true, submit_change_request: true, approve: false, manage_users: false } },
    viewer: { role: 'viewer', label: 'Viewer', description: 'Sees the shared work.',
        can: { view: true, comment: false, upload: false, submit_change_request: false, approve: false, manage_users: false } },
};

module.exports = function register(app, ctx) {
    const { ok, handler, store } = ctx;
    const { requireUser } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';

    // The client users come from portal_requests.js, whose seed runs after this file's.
    store.addSeed('portal_preview', ({ data, ids }) => {
        const maya = (data.portal_client_users || []).find((u) => u.name === 'Maya Lind');
        data.portal_client_layouts = maya ? [{ id: maya.id, team_id: ids.stable('team', TEAM), widgets: [
            { type: 'tile-active-projects', x: 0, y: 0, w: 3, h: 2 },
            { type: 'tile-pending-actions', x: 3, y: 0, w: 3, h: 2 },
            { type: 'tile-unpaid', x: 6, y: 0, w: 3, h: 2, hidden: true },
            { type: 'needs-action', x: 0, y: 2, w: 6, h: 6 },
            { type: 'projects', x: 6, y: 2, w: 6, h: 6, settings: { view: 'compact', cardFields: ['progress', 'phase'] } },
        ] }] : [];
    }, { last: true });

    const isLate = (m) => ledger.isMilestoneLate(ctx, m);
    const projectName = (id) => (store.find('projects', id) || {}).name || '';
    const organizationName = (id) => (store.find('portal_organizations', id) || {}).name || '';
    const clientUser = (req, user) => {
        const found = ownRecord(ctx, 'portal_client_users', user, req.params.userId);
        if (!found || found.status === 'deactivated') throw new ctx.HttpError(404, 'This client user cannot be previewed.');
        return found;
    };
    const projectsOf = (user, u) => (u.project_ids || []).filter((id) => {
        const state = ownRecord(ctx, 'portal_project_states', user, id);
        return state && state.portal_enabled;
    });
    const files = (projectId) => store.collection('portal_project_files').filter((f) => f.project_id === projectId);
    const milestones = (user, projectId) => ofTeam(ctx, 'portal_milestones', user).filter((m) => m.project_id === projectId);
    const tasksOf = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId && !t.archived);

    const projectOut = (user, id) => {
        const project = store.find('projects', id) || {};
        const state = ownRecord(ctx, 'portal_project_states', user, id) || {};
        const approvals = ofTeam(ctx, 'portal_approvals', user).filter((a) => a.project_id === id && a.status === 'awaiting');
        const requests = ofTeam(ctx, 'portal_change_requests', user).filter((r) => r.project_id === id &&
            !['completed', 'rejected', 'cancelled'].includes(r.status));
        const tasks = tasksOf(id);
        const done = tasks.filter((t) => (store.find('task_statuses', t.status_id) || {}).category_name === 'Done').length;
        return {
            id, name: project.name || '', status: state.status || 'on_track', phase: state.phase || null,
            progress: tasks.length ? Math.round((1000 * done) / tasks.length) / 10 : 0,
            summary: `${project.name || 'The project'} &amp; what comes next.`, primary_contact: null,
            start_date: project.start_date || null, expected_completion: project.end_date || null,
            allow_uploads: true, open_approvals: approvals.length, open_change_requests: requests.length,
            latest_update: null,
            shared_counts: { milestones: milestones(user, id).length, tasks: Math.min(tasks.length, 3),
                files: files(id).filter((f) => f.client_visible).length },
        };
    };

    ctx.control.post('/portal/preview/dark-portal', (req, res) => {
        const all = store.data.portal_settings_legacy || {};
        const key = Object.keys(all)[0];
        if (!key) return res.status(404).json({ error: 'No portal settings.' });
        const light = (req.body || {}).theme === 'light';
        all[key] = { ...all[key], portal_theme: light ? 'light' : 'dark', primary_color: light ? '#1677ff' : '#13A8A8',
            logo_url: light ? null : `http://${req.headers.host}/portal-logos/organization.png` };
        return res.json({ done: true });
    });

    app.get(`${V2}/preview/users`, handler((req, res) => {
        const user = requireUser(req);
        ok(res, ofTeam(ctx, 'portal_client_users', user).filter((u) => u.status !== 'deactivated').map((u) => ({
            id: u.id, name: u.name, email: u.email, role: u.client_role || 'viewer', organization_id: u.organization_id,
            organization_name: organizationName(u.organization_id),
        })));
    }));

    app.get(`${V2}/preview/:userId`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        const projectIds = projectsOf(user, u);
        const mine = (r) => projectIds.includes(r.project_id);
        const approvals = ofTeam(ctx, 'portal_approvals', user).filter(mine);
        const shown = approvals.filter((a) => a.status !== 'draft');
        const requests = ofTeam(ctx, 'portal_change_requests', user).filter((r) => r.organization_id === u.organization_id);
        const awaiting = shown.filter((a) => a.status === 'awaiting');
        // What the client still owes, in the team's base currency (the tile shows no currency).
        const unpaid = ofTeam(ctx, 'portal_invoices', user).filter((i) => i.organization_id === u.organization_id)
            .reduce((sum, i) => sum + ledger.toBase(ctx, user.active_team_id, ledger.invoiceOwed(i), i.currency), 0);
        const layout = ownRecord(ctx, 'portal_client_layouts', user, u.id);
        const hiddenFiles = projectIds.reduce((n, id) => n + files(id).filter((f) => !f.client_visible).length, 0);
        ok(res, {
            user: { id: u.id, name: u.name, role: u.client_role || 'viewer' },
            role: ROLES[u.client_role] || ROLES.viewer,
            manage_users_enabled: u.client_role === 'admin',
            dashboard_layout: layout ? { widgets: layout.widgets } : null,
            dashboard: {
                active_projects: projectIds.length, pending_actions: awaiting.length,
                unpaid_amount: u.client_role === 'viewer' ? null : Math.round(unpaid * 100) / 100,
                needs_action: awaiting.map((a) => ({ id: a.id, kind: 'approval', ref_no: a.ref_no, title: a.title,
                    project_name: projectName(a.project_id), due_date: a.due_date })),
                waiting_on_others: requests.filter((r) => r.status === 'under_review')
                    .map((r) => ({ ref_no: r.cr_no, title: r.title, waiting_for: 'Your project team' })),
                upcoming_milestones: projectIds.flatMap((id) => milestones(user, id).filter((m) => !m.completed))
                    .map((m) => ({ name: m.name, project_id: m.project_id, project_name: projectName(m.project_id),
                        target_date: m.target_date, status: isLate(m) ? 'late' : 'upcoming' })),
                recent_activity: ofTeam(ctx, 'portal_audit', user).filter((e) => e.organization_id === u.organization_id)
                    .slice(0, 5).map((e) => ({ at: e.at, text: `${e.actor}: ${e.event}` })),
            },
            hidden: { draft_approvals: approvals.length - shown.length, files: hiddenFiles, milestones: 0, tasks: 0 },
            projects: projectIds.map((id) => projectOut(user, id)),
            approvals: shown.map((a) => ({
                id: a.id, ref_no: a.ref_no, title: a.title, status: a.status, project_name: projectName(a.project_id),
                approver_name: a.approver_name, requested_by: 'Your project team', requested_at: a.requested_at,
                due_date: a.due_date, is_overdue: ledger.isApprovalOverdue(ctx, a), revision: a.revision,
                can_decide: a.status === 'awaiting' && (a.approver_ids || []).includes(u.id),
                linked_item: { name: (a.linked_item || {}).name || a.title, available: (a.linked_item || {}).type !== 'file' ||
                    Boolean(store.find('portal_project_files', a.linked_item.id)) },
                decision: a.decision ? { outcome: a.decision.outcome, decided_by: a.decision.decided_by,
                    comment: a.decision.comment } : null,
            })),
            change_requests: requests.map((r) => ({
                id: r.id, cr_no: r.cr_no, title: r.title, status: r.status, priority: r.priority,
                project_name: projectName(r.project_id), requester_name: r.requester_name, response: r.response,
                submitted_at: r.submitted_at, estimate: r.estimate, needs_your_reply: r.status === 'more_info',
            })),
            threads: ofTeam(ctx, 'portal_threads', user).filter(mine).map((t) => ({
                id: t.id, ref_no: t.ref_no, project_name: projectName(t.project_id), unread: false,
                context: { type: (t.context || {}).type || 'project', label: t.context_label },
                messages: (t.messages || []).filter((m) => m.visibility !== 'internal').map((m) => ({
                    id: m.id, author: m.author, side: m.side, text: m.text, at: m.at, deleted: m.deleted, edited: false,
                    mine: m.author_id === u.id, visibility: m.visibility,
                    attachments: m.attachments.map((a) => ({ name: a.name })),
                })),
            })),
        });
    }));

    app.get(`${V2}/preview/:userId/projects/:projectId`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        const id = req.params.projectId;
        if (!projectsOf(user, u).includes(id)) return ctx.fail(res, 404, 'This user cannot see this project.');
        return ok(res, {
            project: projectOut(user, id),
            milestones: milestones(user, id).map((m) => ({ name: m.name, description: '', target_date: m.target_date,
                status: m.completed ? 'completed' : (isLate(m) ? 'late' : 'upcoming'), date_moved: false,
                completion_note: m.completed ? 'Signed off.' : '' })),
            tasks: tasksOf(id).slice(0, 3).map((t) => ({ key: t.task_key, title: t.name, due_date: t.end_date || null,
                status: (store.find('task_statuses', t.status_id) || {}).name || '' })),
            files: files(id).filter((f) => f.client_visible).map((f) => ({ name: f.name, category: 'Deliverables',
                source: 'staff', size_label: '1.2 MB', uploaded_at: null, version: f.current_version })),
        });
    }));
};
