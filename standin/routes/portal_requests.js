'use strict';
// Change requests and approval requests of the client portal, staff side, under
// /api/v1/clients/portal/v2/ (snake-case keys), over the seeded requests of portal.js.
//
// Seed (added to portal.js's records, times relative to the clock):
//   - change requests get a description (one with an entity kept as written), a requester, the project
//     shared with their client, a conversation and history, attachments (one whose file is gone), an
//     assignee and estimate on some; CR-107 (approved) is quoted (Q-2003 of portal_documents.js); CR-109
//     (in progress) carries a created task and CR-110 (completed) a linked one;
//   - client users of each organization (the approvers), files of the shared projects (one internal);
//   - approvals get their project, approvers, linked items of every type (a file approval whose file has a
//     newer version), revisions, decisions for the decided ones and a discussion.
// Actions move statuses as the service does and refuse what a status does not allow; resubmitting raises
// the revision and keeps the earlier one; converting creates a task (a copy of one of the project's) or
// links one of the project's tasks. The shared portal tasks of a project are its first three; the rest
// count as internal in the approval options.

const { pageOf, listOf, matches, sortBy, ofTeam, ownRecord } = require('./_portal_lists');

const TEAM = 1;
const HOUR = 60 * 60 * 1000;
const SHARED_TASKS = 3;

const { seedProjectIdsOf } = require('./_clients');
const ledger = require('./_ledger');
const { DAY } = require('./_days');

module.exports = function register(app, ctx) {
    const { ok, handler, store, clock } = ctx;
    const { requireUser } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';

    // The tasks of the linked work exist once every other seed ran.
    store.addSeed('portal_requests_work', ({ data }) => {
        const crs = data.portal_change_requests || [];
        const withTask = (no, mode) => {
            const r = crs.find((c) => c.cr_no === no);
            const task = r && (data.tasks || []).find((t) => t.project_id === r.project_id);
            if (task) r.linked_work = { mode, task_id: task.id, task_key: task.task_key };
        };
        withTask('CR-109', 'created');
        withTask('CR-110', 'linked');
    }, { last: true });

    store.addSeed('portal_requests', ({ data, ids, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        const teamId = ids.stable('team', TEAM);
        const orgs = data.portal_organizations || [];
        const user = (n) => ids.stable('user', n);
        const nameOf = (id) => ((data.users || []).find((u) => u.id === id) || {}).name || '';
        const projectOf = (orgId) => seedProjectIdsOf(ids, orgId)[0] || null;

        const people = [
            ['Maya Lind', 'maya@northwind.test', 'client_admin', 1], ['Tom Reyes', 'tom@northwind.test', 'member', 1],
            ['Jonas Berg', 'jonas@blueharbor.test', 'client_admin', 2], ['Priya Nair', 'priya@alpenglow.test', 'approver', 3],
            ['Dr. Lena Park', 'lena@juniper.test', 'client_admin', 4],
        ];
        if (!Array.isArray(data.portal_client_users)) data.portal_client_users = [];
        people.forEach(([name, email, role, o], i) => {
            data.portal_client_users.push({ id: ids.stable('portal_client_user', i + 1), team_id: teamId,
                organization_id: (orgs[o - 1] || {}).id, name, email, role });
        });
        const clientUser = (name) => data.portal_client_users.find((u) => u.name === name) || {};

        if (!Array.isArray(data.portal_project_files)) data.portal_project_files = [];
        const files = [
            [1, 'Hero artwork.png', 2, true], [1, 'Beta plan.pdf', 1, true], [1, 'Internal estimates.xlsx', 1, false],
            [2, 'Brand palette.pdf', 3, true], [2, 'Sitemap.pdf', 1, true], [5, 'Intake form.docx', 4, true],
        ];
        files.forEach(([p, name, version, shared], i) => {
            data.portal_project_files.push({ id: ids.stable('portal_project_file', i + 1), team_id: teamId,
                project_id: ids.stable('project', p), name, current_version: version, client_visible: shared });
        });

        const crs = data.portal_change_requests || [];
        crs.forEach((r, i) => {
            const requester = data.portal_client_users.find((u) => u.organization_id === r.organization_id) || {};
            const submitted = r.submitted_at || at(-(i + 1) * DAY);
            Object.assign(r, {
                description: i === 0 ? '<p>Our users work late &amp; asked for a darker theme.</p>' : `<p>${r.title}.</p>`,
                requester_name: requester.name || 'Client', project_id: projectOf(r.organization_id),
                assignee_id: i % 3 === 1 ? user(3) : null, estimate: i % 2 === 0 ? { hours: 8 + i, cost: (8 + i) * 95 } : null,
                internal_assessment: i === 2 ? 'Needs the mail provider&apos;s API.' : '', notes: '', response: '',
                updated_at: submitted, linked_work: null,
                attachments: i === 0 ? [
                    { id: ids.stable('portal_cr_attachment', 1), name: 'mockup.png', file_id: ids.stable('portal_file', 1), size: 48213 },
                    { id: ids.stable('portal_cr_attachment', 2), name: 'old brief.pdf', file_id: null, size: 1024 },
                ] : [],
                messages: [{ id: ids.stable('portal_cr_message', i * 2 + 1), author: requester.name || 'Client', from: 'client',
                    text: `Could you look at &quot;${r.title}&quot;?`, at: submitted }],
                history: [{ actor: requester.name || 'Client', side: 'client', text: 'Submitted the request', at: submitted }],
            });
            if (r.status === 'more_info') {
                r.messages.push({ id: ids.stable('portal_cr_message', i * 2 + 2), author: nameOf(user(1)), from: 'staff',
                    text: 'Which identity provider do you use?', at: at(-2 * HOUR) });
                r.response = 'Which identity provider do you use?';
            }
        });
        const tasksOf = (projectId) => (data.tasks || []).filter((t) => t.project_id === projectId);
        // CR-105 is assigned to someone who has left the staff.
        const gone = crs.find((r) => r.cr_no === 'CR-105');
        if (gone) Object.assign(gone, { assignee_id: 'former-staff-1', assignee_name: 'Former Colleague' });

        const approvals = data.portal_approvals || [];
        const milestones = data.portal_milestones || [];
        approvals.forEach((a, i) => {
            const approver = clientUser(a.approver_name);
            const projectId = projectOf(a.organization_id);
            const file = data.portal_project_files.find((f) => f.project_id === projectId && f.client_visible);
            const milestone = milestones.find((m) => m.project_id === projectId);
            const task = tasksOf(projectId)[0];
            let linked = { type: 'freeform', name: a.title, description: '<p>As discussed on the call.</p>' };
            if (i % 4 === 0 && file) linked = { type: 'file', id: file.id, name: file.name, file_version: file.current_version - (i === 0 ? 1 : 0) };
            else if (i % 4 === 1 && milestone) linked = { type: 'milestone', id: milestone.id, name: milestone.name };
            else if (i % 4 === 2 && task) linked = { type: 'task', id: task.id, name: task.name, task_key: task.task_key };
            const requested = at(-(i + 2) * DAY);
            const decided = a.status === 'approved' || a.status === 'changes_requested';
            Object.assign(a, {
                project_id: projectId, approver_ids: approver.id ? [approver.id] : [], created_by: nameOf(user(1)),
                instructions: '<p>Please check &amp; confirm.</p>', linked_item: linked, visible_to_client: a.status !== 'draft',
                requested_at: a.status === 'draft' ? null : requested, revision: a.status === 'changes_requested' ? 2 : 1,
                earlier_revisions: a.status === 'changes_requested' ? [{ revision: 1, description: 'First draft' }] : [],
                decision: decided ? { outcome: a.status === 'approved' ? 'approved' : 'changes_requested',
                    comment: a.status === 'approved' ? 'Looks great.' : 'The menu needs larger targets.',
                    decided_by: a.approver_name, decided_at: at(-(i + 1) * DAY), reference: `${a.ref_no}-D1` } : null,
                discussion: i < 2 ? { thread_id: ids.stable('portal_thread', i + 1), message_count: 3 - i } : null,
                history: [{ actor: nameOf(user(1)), side: 'staff', text: 'Created the request', at: requested }],
            });
            if (linked.type === 'file' && linked.file_version < file.current_version) a.newer_file_version = file.current_version;
            // An approved free-form request was already revised once.
            if (linked.type === 'freeform' && a.status === 'approved') {
                a.revision = 2;
                a.earlier_revisions = [{ revision: 1, description: '<p>First palette proposal.</p>' }];
            }
        });
    });

    // ---- Helpers -------------------------------------------------------------------------------------

    const organizationName = (id) => (store.find('portal_organizations', id) || {}).name || '';
    const project = (id) => (id ? store.find('projects', id) : null);
    const projectName = (id) => (project(id) || {}).name || '';
    const userName = (id) => (store.find('users', id) || {}).name || '';
    const text = (v) => (typeof v === 'string' ? v : '');
    const numberOrNull = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
    const tasksOf = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId && !t.archived);
    // The organization a project is shared with, or none.
    const sharedWith = (user, projectId) => {
        const project = store.find('projects', projectId);
        return project && project.client_id ? ofTeam(ctx, 'portal_organizations', user).find((o) => o.id === project.client_id) : undefined;
    };
    const entry = (user, textOf) => ({ actor: user.name, side: 'staff', text: textOf, at: clock.iso() });

    // ---- Change requests -----------------------------------------------------------------------------

    const crOut = (r) => ({
        id: r.id, cr_no: r.cr_no, title: r.title, description: r.description, notes: r.notes,
        internal_assessment: r.internal_assessment, status: r.status, priority: r.priority,
        organization_id: r.organization_id, organization_name: organizationName(r.organization_id),
        project_id: r.project_id, project_name: projectName(r.project_id), requester_name: r.requester_name,
        assignee: r.assignee_id ? { id: r.assignee_id, name: userName(r.assignee_id) || r.assignee_name || '' } : null,
        estimate: r.estimate, response: r.response, submitted_at: r.submitted_at, updated_at: r.updated_at,
        attachments: r.attachments, messages: r.messages, history: r.history, linked_work: r.linked_work,
        billing: {
            quotes: store.collection('portal_quotes').filter((q) => q.change_request_id === r.id).map((q) => q.quote_number),
            invoices: store.collection('portal_invoices').filter((i) => i.change_request_id === r.id).map((i) => i.invoice_number),
        },
    });
    const CR_SORTS = { cr_no: (r) => r.cr_no, title: (r) => r.title, status: (r) => r.status, priority: (r) => r.priority,
        client: (r) => organizationName(r.organization_id), submitted_at: (r) => r.submitted_at, updated_at: (r) => r.updated_at };

    app.get(`${V2}/change-requests`, handler((req, res) => {
        const user = requireUser(req);
        const all = ofTeam(ctx, 'portal_change_requests', user);
        const statuses = listOf(req.query.status);
        const clients = listOf(req.query.organization_id);
        const priorities = listOf(req.query.priority);
        let items = all
            .filter((r) => !statuses.length || statuses.includes(r.status))
            .filter((r) => !clients.length || clients.includes(r.organization_id))
            .filter((r) => !priorities.length || priorities.includes(r.priority))
            .filter((r) => matches(req.query.search, [r.cr_no, r.title, organizationName(r.organization_id)]));
        items = sortBy(items, CR_SORTS[req.query.sort] || CR_SORTS.submitted_at, req.query.sort ? req.query.order === 'desc' : true);
        const count = (...s) => all.filter((r) => s.includes(r.status)).length;
        ok(res, { items: pageOf(req).slice(items).map(crOut), total: items.length,
            stats: { needs_review: count('submitted', 'under_review'), waiting_on_client: count('more_info'),
                approved_or_in_progress: count('approved', 'in_progress'), completed: count('completed') } });
    }));

    app.get(`${V2}/change-requests/billable`, handler((req, res) => {
        const user = requireUser(req);
        const org = req.query.organization_id;
        ok(res, ofTeam(ctx, 'portal_change_requests', user)
            .filter((r) => ['approved', 'in_progress', 'completed'].includes(r.status))
            .filter((r) => !org || r.organization_id === org)
            .map((r) => ({ id: r.id, organization_id: r.organization_id, cr_no: r.cr_no, title: r.title, status: r.status,
                existing_invoice_count: store.collection('portal_invoices').filter((i) => i.change_request_id === r.id).length })));
    }));

    app.get(`${V2}/change-requests/:id`, handler((req, res) => {
        const r = ownRecord(ctx, 'portal_change_requests', requireUser(req), req.params.id);
        if (!r) return ctx.fail(res, 404, 'Change request not found');
        return ok(res, crOut(r));
    }));

    app.put(`${V2}/change-requests/:id`, handler((req, res) => {
        const user = requireUser(req);
        const r = ownRecord(ctx, 'portal_change_requests', user, req.params.id);
        if (!r) return ctx.fail(res, 404, 'Change request not found');
        const body = req.body || {};
        const changes = { updated_at: clock.iso() };
        if ('assignee_id' in body) {
            if (body.assignee_id !== null && !ofTeam(ctx, 'team_members', user).some((m) => m.user_id === body.assignee_id)) {
                return ctx.refuse(res, 'The assignee must be a member of the team.');
            }
            changes.assignee_id = body.assignee_id;
        }
        if ('estimate' in body) {
            const e = body.estimate;
            changes.estimate = e === null ? null : { hours: numberOrNull((e || {}).hours), cost: numberOrNull((e || {}).cost) };
        }
        if ('internal_assessment' in body) changes.internal_assessment = text(body.internal_assessment);
        store.update('portal_change_requests', r.id, changes);
        return ok(res, crOut(r));
    }));

    // Action: [statuses it is allowed in, the status it leads to (none keeps it), needs a reply, history text].
    const ACTIONS = {
        start_review: [['submitted'], 'under_review', false, 'Started the review'],
        approve: [['submitted', 'under_review', 'more_info'], 'approved', false, 'Approved the request'],
        ask_more_info: [['submitted', 'under_review'], 'more_info', true, 'Asked for more information'],
        reject: [['submitted', 'under_review', 'more_info'], 'rejected', true, 'Rejected the request'],
        return_to_review: [['more_info', 'approved', 'rejected'], 'under_review', false, 'Returned the request to review'],
        complete: [['approved', 'in_progress'], 'completed', false, 'Completed the request'],
        cancel: [['submitted', 'under_review', 'more_info', 'approved', 'in_progress'], 'cancelled', false, 'Cancelled the request'],
        send_response: [null, null, true, 'Replied to the client'],
    };

    app.post(`${V2}/change-requests/:id/actions`, handler((req, res) => {
        const user = requireUser(req);
        const r = ownRecord(ctx, 'portal_change_requests', user, req.params.id);
        if (!r) return ctx.fail(res, 404, 'Change request not found');
        const body = req.body || {};
        const action = ACTIONS[body.action];
        if (!action) return ctx.refuse(res, 'Unknown action.');
        const [from, to, needsReply, historyText] = action;
        if (from && !from.includes(r.status)) return ctx.refuse(res, `This action is not possible while the request is ${r.status}.`);
        const reply = text(body.response).trim();
        if (needsReply && !reply) return ctx.refuse(res, 'Write a reply to the client first.');
        const changes = { updated_at: clock.iso(), history: [...r.history, entry(user, historyText)] };
        if (to) changes.status = to;
        if (reply) {
            changes.response = reply;
            changes.messages = [...r.messages, { id: ctx.ids.next(), author: user.name, from: 'staff', text: reply, at: clock.iso() }];
        }
        if (body.estimate && typeof body.estimate === 'object') {
            changes.estimate = { hours: numberOrNull(body.estimate.hours), cost: numberOrNull(body.estimate.cost) };
        }
        store.update('portal_change_requests', r.id, changes);
        return ok(res, crOut(r));
    }));

    app.post(`${V2}/change-requests/:id/convert`, handler((req, res) => {
        const user = requireUser(req);
        const r = ownRecord(ctx, 'portal_change_requests', user, req.params.id);
        if (!r) return ctx.fail(res, 404, 'Change request not found');
        if (r.status !== 'approved') return ctx.refuse(res, 'Only an approved request can become a task.');
        if (r.linked_work) return ctx.refuse(res, 'This request already has a task.');
        const body = req.body || {};
        const tasks = tasksOf(r.project_id);
        let linked;
        if (body.mode === 'link') {
            const task = tasks.find((t) => t.id === body.task_id);
            if (!task) return ctx.refuse(res, 'Choose a task of the request\'s project.');
            linked = { mode: 'linked', task_id: task.id, task_key: task.task_key };
        } else if (body.mode === 'create') {
            const title = text(body.title).trim();
            if (!title) return ctx.refuse(res, 'A task needs a title.');
            if (!tasks.length) return ctx.refuse(res, 'The request\'s project takes no new tasks.');
            const key = (project(r.project_id) || {}).key || 'CR';
            const keyNumber = Math.max(...tasks.map((t) => parseInt(String(t.task_key).split('-').pop(), 10) || 0)) + 1;
            const task = store.insert('tasks', { ...tasks[0], id: ctx.ids.next(), name: title, task_key: `${key}-${keyNumber}`,
                created_at: clock.iso(), updated_at: clock.iso(), assignees: body.assignee_id ? [body.assignee_id] : [],
                client_visible: body.visibility === 'client' });
            linked = { mode: 'created', task_id: task.id, task_key: task.task_key };
        } else {
            return ctx.refuse(res, '"mode" must be "create" or "link".');
        }
        store.update('portal_change_requests', r.id, { linked_work: linked, status: 'in_progress', updated_at: clock.iso(),
            history: [...r.history, entry(user, `Turned into task ${linked.task_key}`)] });
        return ok(res, crOut(r));
    }));

    app.get(`${V2}/staff`, handler((req, res) => {
        const user = requireUser(req);
        ok(res, ofTeam(ctx, 'team_members', user).filter((m) => m.active && !m.is_guest)
            .map((m) => ({ id: m.user_id, name: userName(m.user_id) })));
    }));

    app.get(`${V2}/projects/:id/linkable-tasks`, handler((req, res) => {
        const user = requireUser(req);
        const p = project(req.params.id);
        if (!p || p.team_id !== user.active_team_id) return ctx.fail(res, 404, 'Project not found');
        const linked = new Set(ofTeam(ctx, 'portal_change_requests', user).map((r) => (r.linked_work || {}).task_id));
        ok(res, tasksOf(p.id).filter((t) => !linked.has(t.id)).map((t) => ({ id: t.id, key: t.task_key, title: t.name })));
    }));

    // ---- Approvals -----------------------------------------------------------------------------------

    const approvalOut = (a) => {
        const approvers = a.approver_ids.map((id) => store.find('portal_client_users', id)).filter(Boolean);
        return {
            id: a.id, ref_no: a.ref_no, title: a.title, status: a.status, organization_id: a.organization_id,
            organization_name: organizationName(a.organization_id), project_id: a.project_id, project_name: projectName(a.project_id),
            approvers: approvers.map((u) => ({ id: u.id, name: u.name })), approver_name: a.approver_name,
            created_by: a.created_by, instructions: a.instructions, due_date: a.due_date, linked_item: a.linked_item,
            requested_at: a.requested_at, revision: a.revision, earlier_revisions: a.earlier_revisions, decision: a.decision,
            discussion: a.discussion, history: a.history, visible_to_client: a.visible_to_client,
            is_overdue: ledger.isApprovalOverdue(ctx, a),
            newer_file_version: a.newer_file_version === undefined ? null : a.newer_file_version,
        };
    };
    const APPROVAL_SORTS = { ref_no: (a) => a.ref_no, title: (a) => a.title, status: (a) => a.status,
        client: (a) => organizationName(a.organization_id), due_date: (a) => a.due_date, requested_at: (a) => a.requested_at };

    app.get(`${V2}/approvals`, handler((req, res) => {
        const user = requireUser(req);
        const all = ofTeam(ctx, 'portal_approvals', user);
        const statuses = listOf(req.query.status);
        const clients = listOf(req.query.organization_id);
        let items = all
            .filter((a) => !statuses.length || statuses.includes(a.status))
            .filter((a) => !clients.length || clients.includes(a.organization_id))
            .filter((a) => matches(req.query.search, [a.ref_no, a.title, organizationName(a.organization_id)]));
        items = sortBy(items, APPROVAL_SORTS[req.query.sort] || APPROVAL_SORTS.ref_no, req.query.order === 'desc');
        const count = (s) => all.filter((a) => a.status === s).length;
        ok(res, { items: pageOf(req).slice(items).map(approvalOut), total: items.length,
            stats: { approved: count('approved'), awaiting: count('awaiting'), changes_requested: count('changes_requested'),
                drafts: count('draft'), overdue: all.filter((a) => ledger.isApprovalOverdue(ctx, a)).length } });
    }));

    // What a shared project offers: client users of its organization, its shared files, milestones and
    // first tasks.
    const optionsOf = (user, projectId) => {
        const org = sharedWith(user, projectId);
        const files = ofTeam(ctx, 'portal_project_files', user).filter((f) => f.project_id === projectId);
        const tasks = tasksOf(projectId);
        return {
            org,
            approvers: org ? ofTeam(ctx, 'portal_client_users', user).filter((u) => u.organization_id === org.id) : [],
            files: files.filter((f) => f.client_visible), hiddenFiles: files.filter((f) => !f.client_visible).length,
            milestones: store.collection('portal_milestones').filter((m) => m.project_id === projectId && !m.completed),
            tasks: tasks.slice(0, SHARED_TASKS), hiddenTasks: Math.max(0, tasks.length - SHARED_TASKS),
        };
    };

    app.get(`${V2}/projects/:id/approval-options`, handler((req, res) => {
        const user = requireUser(req);
        const o = optionsOf(user, req.params.id);
        if (!o.org) return ctx.fail(res, 404, 'This project is not shared with a client.');
        ok(res, {
            approvers: o.approvers.map((u) => ({ id: u.id, name: u.name, email: u.email, role: u.role })),
            linkable: {
                files: o.files.map((f) => ({ id: f.id, name: f.name, current_version: f.current_version })),
                milestones: o.milestones.map((m) => ({ id: m.id, name: m.name })),
                tasks: o.tasks.map((t) => ({ id: t.id, client_title: t.name, key: t.task_key })),
                internal_counts: { files: o.hiddenFiles, milestones: 0, tasks: o.hiddenTasks },
            },
        });
    }));

    // The linked item of a new request, or the reason it cannot be used.
    function linkedOf(o, input) {
        if (!input || typeof input !== 'object') return { error: '"linked_item" is required.' };
        if (input.type === 'freeform') {
            const name = text(input.name).trim();
            if (!name) return { error: 'A free-form item needs a name.' };
            return { item: { type: 'freeform', name, description: text(input.description) } };
        }
        const pick = { file: o.files, milestone: o.milestones, task: o.tasks }[input.type];
        const found = pick && pick.find((x) => x.id === input.id);
        if (!found) return { error: 'Choose an item the client can see.' };
        if (input.type === 'file') return { item: { type: 'file', id: found.id, name: found.name, file_version: found.current_version } };
        if (input.type === 'task') return { item: { type: 'task', id: found.id, name: found.name, task_key: found.task_key } };
        return { item: { type: 'milestone', id: found.id, name: found.name } };
    }
    const approversOf = (o, ids) => {
        if (!Array.isArray(ids) || !ids.length) return { error: 'Choose at least one approver.' };
        const people = ids.map((id) => o.approvers.find((u) => u.id === id));
        return people.includes(undefined) ? { error: 'Approvers must be client users of the project\'s client.' } : { people };
    };

    app.post(`${V2}/approvals`, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const o = optionsOf(user, body.project_id);
        if (!o.org) return ctx.refuse(res, 'Choose a project shared with a client.');
        const title = text(body.title).trim();
        if (!title) return ctx.refuse(res, 'A request needs a title.');
        const linked = linkedOf(o, body.linked_item);
        if (linked.error) return ctx.refuse(res, linked.error);
        const approvers = approversOf(o, body.approver_ids);
        if (approvers.error) return ctx.refuse(res, approvers.error);
        const all = store.collection('portal_approvals');
        const refNo = `APR-${String(all.reduce((m, a) => Math.max(m, parseInt(a.ref_no.slice(4), 10) || 0), 0) + 1).padStart(3, '0')}`;
        const send = body.send === true;
        const a = store.insert('portal_approvals', {
            id: ctx.ids.next(), team_id: user.active_team_id, ref_no: refNo, title, organization_id: o.org.id,
            project_id: body.project_id, approver_ids: approvers.people.map((u) => u.id), approver_name: approvers.people[0].name,
            status: send ? 'awaiting' : 'draft', due_date: body.due_date || null, instructions: text(body.instructions),
            linked_item: linked.item, created_by: user.name, requested_at: send ? clock.iso() : null, revision: 1,
            earlier_revisions: [], decision: null, discussion: null, visible_to_client: send,
            history: [entry(user, send ? 'Sent the request' : 'Saved a draft')],
        });
        return ok(res, { id: a.id, ref_no: a.ref_no });
    }));

    app.get(`${V2}/approvals/:id`, handler((req, res) => {
        const a = ownRecord(ctx, 'portal_approvals', requireUser(req), req.params.id);
        if (!a) return ctx.fail(res, 404, 'Approval request not found');
        return ok(res, approvalOut(a));
    }));

    app.patch(`${V2}/approvals/:id`, handler((req, res) => {
        const user = requireUser(req);
        const a = ownRecord(ctx, 'portal_approvals', user, req.params.id);
        if (!a) return ctx.fail(res, 404, 'Approval request not found');
        if (a.status !== 'draft' && a.status !== 'awaiting') return ctx.refuse(res, 'Only drafts and awaiting requests can be edited.');
        const body = req.body || {};
        const title = text(body.title).trim();
        if (!title) return ctx.refuse(res, 'A request needs a title.');
        const approvers = approversOf(optionsOf(user, a.project_id), body.approver_ids);
        if (approvers.error) return ctx.refuse(res, approvers.error);
        const changes = { title, approver_ids: approvers.people.map((u) => u.id), approver_name: approvers.people[0].name,
            due_date: body.due_date || null, history: [...a.history, entry(user, 'Edited the request')] };
        if ('instructions' in body) changes.instructions = text(body.instructions);
        if (body.freeform && typeof body.freeform === 'object') {
            if (a.linked_item.type !== 'freeform') return ctx.refuse(res, 'Only a free-form item has a name of its own.');
            changes.linked_item = { ...a.linked_item, name: text(body.freeform.name) || a.linked_item.name };
            if ('description' in body.freeform) changes.linked_item.description = text(body.freeform.description);
        }
        store.update('portal_approvals', a.id, changes);
        return ok(res, approvalOut(a));
    }));

    // Step: [statuses it is allowed in, the status it leads to, history text].
    const STEPS = {
        send: [['draft'], 'awaiting', 'Sent the request'],
        resubmit: [['changes_requested', 'approved'], 'awaiting', 'Resubmitted the request'],
        cancel: [['awaiting'], 'cancelled', 'Cancelled the request'],
    };
    for (const [step, [from, to, historyText]] of Object.entries(STEPS)) {
        app.post(`${V2}/approvals/:id/${step}`, handler((req, res) => {
            const user = requireUser(req);
            const a = ownRecord(ctx, 'portal_approvals', user, req.params.id);
            if (!a) return ctx.fail(res, 404, 'Approval request not found');
            if (!from.includes(a.status)) return ctx.refuse(res, `This is not possible while the request is ${a.status}.`);
            const changes = { status: to, history: [...a.history, entry(user, historyText)] };
            if (step === 'send') Object.assign(changes, { requested_at: clock.iso(), visible_to_client: true });
            if (step === 'resubmit') {
                const description = (req.body || {}).description;
                changes.earlier_revisions = [...a.earlier_revisions,
                    { revision: a.revision, description: text(a.linked_item.description) }];
                changes.revision = a.revision + 1;
                changes.requested_at = clock.iso();
                if (typeof description === 'string') changes.linked_item = { ...a.linked_item, description };
            }
            store.update('portal_approvals', a.id, changes);
            return ok(res, approvalOut(a));
        }));
    }

    app.delete(`${V2}/approvals/:id`, handler((req, res) => {
        const a = ownRecord(ctx, 'portal_approvals', requireUser(req), req.params.id);
        if (!a) return ctx.fail(res, 404, 'Approval request not found');
        store.remove('portal_approvals', a.id);
        return ok(res, null);
    }));
};
