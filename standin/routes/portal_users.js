'use strict';
// Client organizations, their client users and the portal projects, staff side, under
// /api/v1/clients/portal/v2/ (snake-case keys), over the seeded portal of portal.js and the client users of
// portal_requests.js (this file's name sorts after it, so its seed runs later).
//
// Seed (times relative to the clock):
//   - the five client users get a client role ("admin", "member", "viewer"; kept apart from the approval
//     roles of portal_requests.js), a status, a phone or job title on some, their projects and times; three
//     more: an invited one whose invitation expired (Northwind), an invited one whose e-mail was never sent
//     (Blue Harbor) and a deactivated one (Juniper Dental);
//   - organizations get a phone (Alpenglow Health none);
//   - portal projects are the team's projects that are not archived: the portal is on for the projects shared
//     with a client, with a client-facing status and phase on some (one, without a client, in a phase of its
//     own: "Hypercare").
// Computed: an organization's access (active when a user is active, else invited, else deactivated; none
// without users), its counts, its primary contact (its first admin) and its unpaid invoices by currency;
// a project's client, next open milestone, progress (done tasks) and active client users.
//
// Refusals as the service gives them: removing or deactivating the last active admin of an organization is
// refused in the envelope ("done" false, "body"."error_code" "LAST_CLIENT_ADMIN") unless
// "confirm_last_admin" is true; a user who still has approvals waiting is refused with a 409 and
// "errorCode" "PENDING_APPROVALS" unless "confirm_pending_approvals" is true. Changing the role of the last
// active admin is refused with "LAST_CLIENT_ADMIN" unless "confirm_last_admin" is true. The invitation
// e-mail of a user whose address ends in ".invalid" is never sent (the resend and add-client answer with a
// link instead); a deactivated user's resend sends nothing and gives no link.

const { pageOf, listOf, matches, sortBy, ofTeam, ownRecord } = require('./_portal_lists');

const TEAM = 1;
const PHASES = ['Discovery', 'Design', 'Development', 'UAT', 'Deployment'];
const STATUSES = ['on_track', 'at_risk', 'on_hold', 'completed'];

const { seedProjectIdsOf, clientProjectIds } = require('./_clients');

const ledger = require('./_ledger');
const { DAY } = require('./_days');

module.exports = function register(app, ctx) {
    const { ok, handler, store, clock, ids } = ctx;
    const { requireUser } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';

    store.addSeed('portal_users', ({ data, ids: seedIds, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        const teamId = seedIds.stable('team', TEAM);
        const orgs = data.portal_organizations || [];
        if (!Array.isArray(data.portal_client_users)) data.portal_client_users = [];
        const users = data.portal_client_users;
        const details = [
            { client_role: 'admin', status: 'active', phone: '+1 206 555 0134', job_title: 'Head of Product' },
            { client_role: 'member', status: 'active', job_title: 'Developer' },
            { client_role: 'admin', status: 'active', phone: '+49 30 5550 1234' },
            { client_role: 'viewer', status: 'active', job_title: 'Compliance &amp; Risk' },
            { client_role: 'admin', status: 'active', phone: '+44 20 7946 0958', job_title: 'Practice Owner' },
        ];
        users.forEach((u, i) => Object.assign(u, { phone: null, job_title: null, ...(details[i] || {
            client_role: 'viewer', status: 'active' }) }));
        const more = [
            ['Sam Okafor', 'sam@northwind.test', 1, { client_role: 'member', status: 'invited', invite_expired: true }],
            ['Ines Duarte', 'ines@blueharbor.invalid', 2, { client_role: 'viewer', status: 'invited', invite_not_sent: true }],
            ['Noah Fischer', 'noah@juniper.test', 4, { client_role: 'member', status: 'deactivated' }],
        ];
        more.forEach(([name, email, o, fields]) => {
            users.push({ id: seedIds.stable('portal_client_user', users.length + 1), team_id: teamId,
                organization_id: (orgs[o - 1] || {}).id, name, email, role: 'member', phone: null, job_title: null,
                ...fields });
        });
        users.forEach((u, i) => {
            Object.assign(u, {
                invite_expired: Boolean(u.invite_expired), invite_not_sent: Boolean(u.invite_not_sent),
                invited_at: at(-(20 + i) * DAY), last_access_at: u.status === 'active' ? at(-(i + 1) * 3 * 60 * 60 * 1000) : null,
                project_ids: seedProjectIdsOf(seedIds, u.organization_id),
            });
        });
        const phones = ['+1 206 555 0100', '+49 30 5550 0000', null, '+44 20 7946 0000'];
        orgs.forEach((o, i) => { o.phone = phones[i] === undefined ? null : phones[i]; });
    });

    // The projects come from projects.js, whose seed runs after this file's.
    store.addSeed('portal_project_states', ({ data, ids: seedIds }) => {
        const teamId = seedIds.stable('team', TEAM);
        const shared = new Set((data.portal_organizations || []).flatMap((o) => clientProjectIds(store, o)));
        const looks = [
            [1, 'on_track', 'Development'], [2, 'at_risk', 'Design'], [5, 'on_hold', null], [6, 'completed', 'Deployment'],
            // A phase the service knows and the five do not: shown as it is.
            [3, 'on_track', 'Hypercare'],
        ];
        data.portal_project_states = (data.projects || []).filter((p) => p.team_id === teamId && !p.archived).map((p) => {
            const look = looks.find(([n]) => seedIds.stable('project', n) === p.id);
            return { id: p.id, team_id: teamId, portal_enabled: shared.has(p.id), status: look ? look[1] : 'on_track',
                phase: look ? look[2] : null };
        });
    }, { last: true });

    // ---- Helpers -------------------------------------------------------------------------------------

    const text = (v) => (typeof v === 'string' ? v.trim() : '');
    const usersOf = (user, orgId) => ofTeam(ctx, 'portal_client_users', user).filter((u) => u.organization_id === orgId);
    const organizationOfProject = (user, projectId) => {
        const project = store.find('projects', projectId);
        return (project && project.client_id && ofTeam(ctx, 'portal_organizations', user).find((o) => o.id === project.client_id)) || null;
    };
    const projectName = (id) => (store.find('projects', id) || {}).name || '';
    const activeAdmins = (user, orgId) => usersOf(user, orgId).filter((u) => u.client_role === 'admin' && u.status === 'active');
    const pendingApprovals = (user, clientUser) => ofTeam(ctx, 'portal_approvals', user)
        .filter((a) => a.status === 'awaiting' && (a.approver_ids || []).includes(clientUser.id));
    const portalState = (user, projectId) => ownRecord(ctx, 'portal_project_states', user, projectId);

    // ---- Organizations -------------------------------------------------------------------------------

    const accessOf = (user, org) => {
        const people = usersOf(user, org.id);
        if (!people.length) return 'none';
        if (people.some((u) => u.status === 'active')) return 'active';
        if (people.some((u) => u.status === 'invited')) return 'invited';
        return 'deactivated';
    };
    const outstandingOf = (user, org) => {
        const totals = new Map();
        // What the client still owes: the part not yet paid of every invoice billed (not drafts or cancelled).
        for (const i of ofTeam(ctx, 'portal_invoices', user)) {
            const open = ledger.invoiceOwed(i);
            if (i.organization_id !== org.id || !(open > 0)) continue;
            totals.set(i.currency, Math.round(((totals.get(i.currency) || 0) + open) * 100) / 100);
        }
        return [...totals].map(([currency, amount]) => ({ amount, currency }));
    };
    const awaitingApprovals = (user, orgId) =>
        ofTeam(ctx, 'portal_approvals', user).filter((a) => a.organization_id === orgId && a.status === 'awaiting');
    const awaitingChangeRequests = (user, orgId) =>
        ofTeam(ctx, 'portal_change_requests', user).filter((r) => r.organization_id === orgId && r.status === 'more_info');
    const portalProjectsOf = (user, org) => clientProjectIds(store, org).filter((id) => (portalState(user, id) || {}).portal_enabled);

    const organizationOut = (user, org) => {
        const people = usersOf(user, org.id);
        const contact = people.find((u) => u.client_role === 'admin') || null;
        const count = (status) => people.filter((u) => u.status === status).length;
        return {
            id: org.id, name: org.name, portal_access: accessOf(user, org), phone: org.phone || null,
            primary_contact_id: contact ? contact.id : null, primary_contact_name: contact ? contact.name : null,
            primary_contact_email: contact ? contact.email : null,
            total_users: people.length, active_users: count('active'), invited_users: count('invited'),
            deactivated_users: count('deactivated'), portal_projects: portalProjectsOf(user, org).length,
            awaiting_approvals: awaitingApprovals(user, org.id).length,
            awaiting_change_requests: awaitingChangeRequests(user, org.id).length,
            outstanding: outstandingOf(user, org),
        };
    };
    const ORG_SORTS = { name: (o) => o.name, total_users: (o) => o.total_users, active_users: (o) => o.active_users,
        portal_access: (o) => o.portal_access, portal_projects: (o) => o.portal_projects };

    app.get(`${V2}/organizations`, handler((req, res) => {
        const user = requireUser(req);
        const access = listOf(req.query.access);
        const roles = listOf(req.query.role);
        const all = ofTeam(ctx, 'portal_organizations', user).map((o) => organizationOut(user, o));
        let items = all
            .filter((o) => !access.length || access.includes(o.portal_access))
            .filter((o) => !roles.length || usersOf(user, o.id).some((u) => roles.includes(u.client_role)))
            .filter((o) => matches(req.query.search, [o.name, o.primary_contact_name, o.primary_contact_email]));
        if (ORG_SORTS[req.query.sort]) items = sortBy(items, ORG_SORTS[req.query.sort], req.query.order === 'desc');
        const people = ofTeam(ctx, 'portal_client_users', user);
        ok(res, {
            items: pageOf(req).slice(items), total: items.length,
            stats: {
                organizations: all.length, active_users: people.filter((u) => u.status === 'active').length,
                invited_users: people.filter((u) => u.status === 'invited').length,
                expired_invites: people.filter((u) => u.invite_expired).length,
                awaiting_client_action: all.reduce((n, o) => n + o.awaiting_approvals + o.awaiting_change_requests, 0),
            },
        });
    }));

    app.get(`${V2}/organizations/:id/overview`, handler((req, res) => {
        const user = requireUser(req);
        const org = ownRecord(ctx, 'portal_organizations', user, req.params.id);
        if (!org) return ctx.fail(res, 404, 'This client does not exist.');
        const out = organizationOut(user, org);
        const attention = [];
        for (const u of usersOf(user, org.id).filter((x) => x.invite_expired)) {
            attention.push({ kind: 'invite_expired', label: u.name, detail: u.email, flag: u.asked_new_link ? 'asked_new_link' : null,
                target: { type: 'user', id: u.id } });
        }
        for (const a of awaitingApprovals(user, org.id)) {
            attention.push({ kind: 'approval_awaiting', label: `${a.ref_no} · ${a.title}`, detail: a.approver_name || null,
                target: { type: 'approval', id: a.id } });
        }
        for (const r of ofTeam(ctx, 'portal_change_requests', user)
            .filter((x) => x.organization_id === org.id && (x.status === 'submitted' || x.status === 'under_review'))) {
            attention.push({ kind: 'change_request_review', label: `${r.cr_no} · ${r.title}`, detail: null,
                target: { type: 'change_request', id: r.id } });
        }
        for (const t of ofTeam(ctx, 'portal_threads', user)
            .filter((x) => x.organization_id === org.id && (x.unread_by || []).includes(user.id))) {
            attention.push({ kind: 'unread_message', label: t.context_label, detail: t.last_text, target: { type: 'thread', id: t.id } });
        }
        ok(res, {
            organization: out, needs_attention: attention,
            stats: {
                portal_projects: out.portal_projects,
                awaiting_client_action: out.awaiting_approvals + out.awaiting_change_requests,
                open_change_requests: ofTeam(ctx, 'portal_change_requests', user).filter((r) => r.organization_id === org.id &&
                    !['completed', 'rejected', 'cancelled'].includes(r.status)).length,
            },
        });
    }));

    // ---- Client users --------------------------------------------------------------------------------

    const userOut = (user, u) => ({
        id: u.id, name: u.name, email: u.email, phone: u.phone, job_title: u.job_title, role: u.client_role,
        status: u.status, invite_expired: u.invite_expired, invite_not_sent: u.invite_not_sent,
        invited_at: u.invited_at, last_access_at: u.last_access_at, organization_id: u.organization_id,
        organization_name: (store.find('portal_organizations', u.organization_id) || {}).name || null,
        projects: u.project_ids.map((id) => ({ id, name: projectName(id) })),
    });
    const USER_SORTS = { name: (u) => u.name, email: (u) => u.email, role: (u) => u.role, status: (u) => u.status,
        organization_name: (u) => u.organization_name, last_access_at: (u) => u.last_access_at };
    const clientUser = (req, user) => {
        const found = ownRecord(ctx, 'portal_client_users', user, req.params.id);
        if (!found) throw new ctx.HttpError(404, 'This client user does not exist.');
        return found;
    };

    app.get(`${V2}/client-users`, handler((req, res) => {
        const user = requireUser(req);
        const statuses = listOf(req.query.status);
        const roles = listOf(req.query.role);
        const orgId = req.query.organization_id;
        let items = ofTeam(ctx, 'portal_client_users', user)
            .filter((u) => !orgId || u.organization_id === orgId)
            .filter((u) => !statuses.length || statuses.some((s) => (s === 'invite_expired' ? u.invite_expired : u.status === s)))
            .filter((u) => !roles.length || roles.includes(u.client_role))
            .map((u) => userOut(user, u))
            .filter((u) => matches(req.query.search, [u.name, u.email, u.organization_name]));
        if (USER_SORTS[req.query.sort]) items = sortBy(items, USER_SORTS[req.query.sort], req.query.order === 'desc');
        ok(res, { items: pageOf(req).slice(items), total: items.length });
    }));

    // The invitation: sent unless the address cannot take mail; a link to pass on by hand otherwise.
    const invite = (u) => {
        const emailSent = !/\.invalid$/i.test(u.email);
        u.invite_not_sent = !emailSent;
        u.invite_expired = false;
        u.invited_at = clock.iso();
        return { emailSent, link: emailSent ? null : `https://portal.tallowen.test/join/${u.id}` };
    };

    app.post(`${V2}/add-client`, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const email = text(body.email);
        const firstName = text(body.first_name);
        if (!firstName || !email) return ctx.refuse(res, 'A first name and an e-mail address are required.');
        let org;
        if (body.method === 'new_organization') {
            const name = text(body.organization_name);
            if (!name) return ctx.refuse(res, 'The organization needs a name.');
            // A new organization is a new client of the team, under the same id.
            org = { id: ids.next(), team_id: user.active_team_id, name, phone: null };
            store.collection('portal_organizations').push(org);
            store.collection('clients').push({ id: org.id, team_id: user.active_team_id, name });
        } else if (body.method === 'existing_organization') {
            org = ownRecord(ctx, 'portal_organizations', user, body.organization_id);
            if (!org) return ctx.refuse(res, 'This client does not exist.');
        } else {
            return ctx.refuse(res, '"method" must be "new_organization" or "existing_organization".');
        }
        if (ofTeam(ctx, 'portal_client_users', user).some((u) => u.email.toLowerCase() === email.toLowerCase())) {
            return ctx.refuse(res, 'A client user with this e-mail address already exists.', { errorCode: 'EMAIL_TAKEN' });
        }
        const projectIds = (Array.isArray(body.project_ids) ? body.project_ids : []).map(String)
            .filter((id) => ownRecord(ctx, 'projects', user, id));
        let switchedOn = 0;
        for (const id of projectIds) {
            store.update('projects', id, { client_id: org.id });
            const state = portalState(user, id);
            if (state && !state.portal_enabled) {
                state.portal_enabled = true;
                switchedOn += 1;
            }
        }
        const name = [firstName, text(body.last_name)].filter(Boolean).join(' ');
        const created = { id: ids.next(), team_id: user.active_team_id, organization_id: org.id, name,
            email, role: 'member', client_role: body.method === 'new_organization' ? 'admin' : (body.role || 'viewer'),
            status: 'invited', phone: text(body.phone) || null, job_title: text(body.job_title) || null,
            invite_expired: false, invite_not_sent: true, invited_at: null, last_access_at: null, project_ids: projectIds };
        store.collection('portal_client_users').push(created);
        const requested = body.send_invitation === true;
        const sent = requested ? invite(created) : { emailSent: false, link: null };
        return ok(res, {
            user: { id: created.id, name: created.name, email: created.email },
            invite: { requested, email_sent: sent.emailSent, link: sent.link },
            portals_switched_on: switchedOn,
        });
    }));

    app.post(`${V2}/client-users/:id/resend`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        const delivery = (req.body || {}).delivery;
        if (delivery === 'link') return ok(res, { email: u.email, link: `https://portal.tallowen.test/sign-in/${u.id}` });
        if (delivery !== 'email') return ctx.refuse(res, '"delivery" must be "email" or "link".');
        // A deactivated user gets neither an e-mail nor a link.
        if (u.status === 'deactivated') return ok(res, { email: u.email, emailSent: false, link: null });
        const sent = invite(u);
        return ok(res, { email: u.email, emailSent: sent.emailSent, link: sent.link });
    }));

    // The refusals of a change that would leave an organization without an active admin, or a user's
    // waiting approvals without their approver; none when the flags confirm them.
    const refusal = (res, user, u, body, { losesAdmin, checkApprovals }) => {
        if (losesAdmin && u.client_role === 'admin' && u.status === 'active' &&
            activeAdmins(user, u.organization_id).length === 1 && body.confirm_last_admin !== true) {
            return ctx.refuse(res, `${u.name} is the last admin of this client. The client will have no admin left.`,
                { errorCode: 'LAST_CLIENT_ADMIN' });
        }
        if (checkApprovals && pendingApprovals(user, u).length && body.confirm_pending_approvals !== true) {
            return ctx.fail(res, 409, `${u.name} still has ${pendingApprovals(user, u).length} approval(s) waiting.`,
                { errorCode: 'PENDING_APPROVALS' });
        }
        return null;
    };

    app.put(`${V2}/client-users/:id`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        const body = req.body || {};
        const role = ['admin', 'member', 'viewer'].includes(body.role) ? body.role : u.client_role;
        if (!text(body.name) || !text(body.email)) return ctx.refuse(res, 'A name and an e-mail address are required.');
        if (refusal(res, user, u, body, { losesAdmin: role !== 'admin', checkApprovals: false })) return undefined;
        Object.assign(u, { name: text(body.name), email: text(body.email), phone: text(body.phone) || null,
            job_title: text(body.job_title) || null, client_role: role });
        return ok(res, userOut(user, u));
    }));

    app.put(`${V2}/client-users/:id/projects`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        const projectIds = (req.body || {}).project_ids;
        if (!Array.isArray(projectIds)) return ctx.refuse(res, '"project_ids" must be a list.');
        u.project_ids = projectIds.map(String).filter((id) => ownRecord(ctx, 'projects', user, id));
        return ok(res, userOut(user, u));
    }));

    app.delete(`${V2}/client-users/:id`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        if (refusal(res, user, u, req.body || {}, { losesAdmin: true, checkApprovals: true })) return undefined;
        store.remove('portal_client_users', u.id);
        return ok(res, null);
    }));

    app.post(`${V2}/client-users/:id/deactivate`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        if (refusal(res, user, u, req.body || {}, { losesAdmin: true, checkApprovals: true })) return undefined;
        u.status = 'deactivated';
        return ok(res, userOut(user, u));
    }));

    app.post(`${V2}/client-users/:id/reactivate`, handler((req, res) => {
        const user = requireUser(req);
        const u = clientUser(req, user);
        u.status = u.last_access_at ? 'active' : 'invited';
        return ok(res, userOut(user, u));
    }));

    // ---- Portal projects -----------------------------------------------------------------------------

    const progressOf = (project) => {
        const tasks = store.collection('tasks').filter((t) => t.project_id === project.id && !t.archived);
        const done = tasks.filter((t) => (store.find('task_statuses', t.status_id) || {}).category_name === 'Done').length;
        const all = tasks.length + (project.extra_tasks || 0);
        return all ? Math.round((100 * (done + (project.extra_done || 0))) / all) : 0;
    };
    const nextMilestone = (user, projectId) => {
        const open = ofTeam(ctx, 'portal_milestones', user).filter((m) => m.project_id === projectId && !m.completed)
            .sort((a, b) => (a.target_date ? Date.parse(a.target_date) : Infinity) - (b.target_date ? Date.parse(b.target_date) : Infinity));
        return open.length ? { id: open[0].id, name: open[0].name, target_date: open[0].target_date } : null;
    };
    const projectOut = (user, state) => {
        const project = store.find('projects', state.id) || {};
        const org = organizationOfProject(user, state.id);
        const activeUsers = org ? usersOf(user, org.id).filter((u) => u.status === 'active' && u.project_ids.includes(state.id)) : [];
        return {
            id: state.id, name: project.name || '', color: project.color || null,
            organization_id: org ? org.id : null, organization_name: org ? org.name : null,
            portal_enabled: state.portal_enabled, status: state.status, phase: state.phase,
            progress: progressOf(project), next_milestone: nextMilestone(user, state.id),
            active_client_users: activeUsers.length,
        };
    };
    const PROJECT_SORTS = { name: (p) => p.name, organization_name: (p) => p.organization_name, status: (p) => p.status,
        phase: (p) => p.phase, progress: (p) => p.progress, next_milestone: (p) => (p.next_milestone || {}).target_date || null };
    const portalProject = (req, user) => {
        const state = portalState(user, req.params.id);
        if (!state) throw new ctx.HttpError(404, 'This project does not exist.');
        return state;
    };

    app.get(`${V2}/projects`, handler((req, res) => {
        const user = requireUser(req);
        const states = ofTeam(ctx, 'portal_project_states', user);
        if (req.query.page === undefined) {
            // The picker of the clients pages: the projects of one organization and those of no client, or
            // with "none" only those of no client.
            const orgId = req.query.organization_id;
            const items = states.map((s) => projectOut(user, s))
                .filter((p) => p.organization_id === null || (orgId !== 'none' && p.organization_id === orgId))
                .filter((p) => matches(req.query.search, [p.name]))
                .slice(0, Math.max(1, parseInt(req.query.limit, 10) || 100))
                .map((p) => ({ id: p.id, name: p.name, organization_id: p.organization_id, portal_enabled: p.portal_enabled }));
            return ok(res, { items });
        }
        const clients = listOf(req.query.organization_id);
        const statuses = listOf(req.query.status);
        const phases = listOf(req.query.phase);
        const all = states.map((s) => projectOut(user, s));
        let items = all
            .filter((p) => !clients.length || clients.includes(p.organization_id === null ? 'none' : p.organization_id))
            .filter((p) => !statuses.length || statuses.includes(p.status))
            .filter((p) => !phases.length || phases.includes(p.phase))
            .filter((p) => req.query.portal !== 'on' || p.portal_enabled)
            .filter((p) => req.query.portal !== 'off' || !p.portal_enabled)
            .filter((p) => matches(req.query.search, [p.name, p.organization_name]));
        if (PROJECT_SORTS[req.query.sort]) items = sortBy(items, PROJECT_SORTS[req.query.sort], req.query.order === 'desc');
        const ids = new Set(all.map((p) => p.id));
        return ok(res, {
            items: pageOf(req).slice(items), total: items.length,
            stats: {
                total: all.length, portal_enabled: all.filter((p) => p.portal_enabled).length,
                awaiting_client_approval: ofTeam(ctx, 'portal_approvals', user).filter((a) => a.status === 'awaiting' && ids.has(a.project_id)).length,
                delayed_milestones: ofTeam(ctx, 'portal_milestones', user).filter((m) => ledger.isMilestoneLate(ctx, m) && ids.has(m.project_id)).length,
                open_change_requests: ofTeam(ctx, 'portal_change_requests', user).filter((r) => ids.has(r.project_id) &&
                    !['completed', 'rejected', 'cancelled'].includes(r.status)).length,
            },
        });
    }));

    app.get(`${V2}/projects/:id`, handler((req, res) => {
        const user = requireUser(req);
        return ok(res, projectOut(user, portalProject(req, user)));
    }));

    app.put(`${V2}/projects/:id/portal`, handler((req, res) => {
        const user = requireUser(req);
        const state = portalProject(req, user);
        const enabled = (req.body || {}).enabled;
        if (typeof enabled !== 'boolean') return ctx.refuse(res, '"enabled" must be true or false.');
        state.portal_enabled = enabled;
        return ok(res, projectOut(user, state));
    }));

    // The client-facing status and phase of the projects list. A write of the project's overview card
    // (other keys) belongs to the workspace's routes.
    app.put(`${V2}/projects/:id/overview`, handler((req, res, next) => {
        const user = requireUser(req);
        const body = req.body || {};
        const keys = Object.keys(body);
        if (keys.some((k) => k !== 'status' && k !== 'phase')) return next();
        const state = portalProject(req, user);
        if ('status' in body && !STATUSES.includes(body.status)) return ctx.refuse(res, 'Unknown status.');
        if ('phase' in body && body.phase !== null && !PHASES.includes(body.phase)) return ctx.refuse(res, 'Unknown phase.');
        if ('status' in body) state.status = body.status;
        if ('phase' in body) state.phase = body.phase;
        return ok(res, projectOut(user, state));
    }));
};
