'use strict';
// Discussion threads of the client portal, staff side, under /api/v1/clients/portal/v2/threads (snake-case
// keys), over the seeded threads of portal.js and the client users of portal_users.js.
//
// Seed (times relative to the clock): each thread gets a reference number (T-1, ...), the first project of
// its organization and what it is about (the project; a file; a change request; a task), and a short
// conversation: client and staff messages, an internal note, a mention, a message whose attachment's file
// is gone, a message the client deleted (its text is not sent), and reactions by a client user and by staff
// (the owner among them on one).
// Posting a client message notifies the active client users of the thread's organization (their names come
// back under "notified"); an internal note notifies nobody. Reactions toggle the signed-in user's own and
// answer with the message's reactions. Reading a thread marks it read for the signed-in user.
// The list's seed adds 17 older, read threads (ids "portal_thread_list" 1-17, after the four above), so that
// the list has 21 over every context type: about an approval and a task of the project, hidden from the
// client, ending in an internal note, and ending in a message with two attachments and no text.
// Control route (tests): POST /__standin/portal/threads/:id/client-message {"text": T} adds a client user's
// message to the thread, unread for the team's staff, and sends realtime event "73" with its thread id.

const { pageOf, matches, ofTeam, ownRecord } = require('./_portal_lists');

const TEAM = 1;
const MINUTE = 60 * 1000;
const TYPES = ['project', 'task', 'file', 'approval', 'change_request'];

const { seedProjectIdsOf } = require('./_clients');
const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, handler, store, clock, ids } = ctx;
    const { requireUser } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';

    store.addSeed('portal_threads', ({ data, ids: seedIds, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        const orgs = data.portal_organizations || [];
        const people = data.portal_client_users || [];
        const owner = seedIds.stable('user', 1);
        const ownerName = ((data.users || []).find((u) => u.id === owner) || {}).name || 'Staff';
        let n = 0;
        const message = (fields) => {
            n += 1;
            return { id: seedIds.stable('portal_thread_message', n), side: 'staff', visibility: 'client', deleted: false,
                attachments: [], mentions: [], reactions: [], ...fields };
        };
        (data.portal_threads || []).forEach((t, i) => {
            const client = people.find((u) => u.organization_id === t.organization_id) || { name: 'Client' };
            const projectId = seedProjectIdsOf(seedIds, t.organization_id)[0] || null;
            const file = (data.portal_project_files || []).find((f) => f.project_id === projectId);
            const request = (data.portal_change_requests || []).find((r) => r.organization_id === t.organization_id);
            const contexts = [
                { type: 'project', ref_id: null },
                file ? { type: 'file', ref_id: file.id } : { type: 'project', ref_id: null },
                request ? { type: 'change_request', ref_id: request.id } : { type: 'project', ref_id: null },
                { type: 'task', ref_id: null },
            ];
            const start = Date.parse(t.last_at) - now - 90 * MINUTE;
            const messages = [
                message({ author: client.name, author_id: client.id, side: 'client', text: 'Could we go over the next steps?',
                    at: at(start), reactions: [{ emoji: '👍', users: [{ id: owner, name: ownerName, side: 'staff' }] }] }),
                message({ author: ownerName, author_id: owner, text: `Of course, @${client.name} &amp; team.`,
                    mentions: [client.name], at: at(start + 30 * MINUTE),
                    reactions: [{ emoji: '🎉', users: [{ id: client.id, name: client.name, side: 'client' }] }] }),
                message({ author: ownerName, author_id: owner, visibility: 'internal', text: 'Check the budget first.',
                    at: at(start + 45 * MINUTE) }),
            ];
            if (i === 0) {
                messages.push(message({ author: client.name, author_id: client.id, side: 'client', text: 'Old brief attached.',
                    at: at(start + 60 * MINUTE), attachments: [
                        { id: seedIds.stable('portal_thread_attachment', 1), name: 'brief.pdf', file_id: null, size: 20480,
                            type: 'application/pdf' }] }));
            }
            if (i === 1) {
                messages.push(message({ author: client.name, author_id: client.id, side: 'client', text: 'Sent too early.',
                    at: at(start + 50 * MINUTE), deleted: true }));
            }
            messages.push(message({ author: client.name, author_id: client.id, side: 'client', text: t.last_text, at: t.last_at }));
            Object.assign(t, { ref_no: `T-${i + 1}`, project_id: projectId, context: contexts[i % contexts.length],
                hidden_from_client: false, messages });
        });
    });

    // ---- Helpers -------------------------------------------------------------------------------------

    const projectName = (id) => (store.find('projects', id) || {}).name || '';
    const organizationName = (id) => (store.find('portal_organizations', id) || {}).name || '';
    const userName = (id) => (store.find('users', id) || {}).name || '';
    const list = (v) => (Array.isArray(v) ? v.map(String) : []);

    // The label of what a thread is about.
    const contextLabel = (t) => {
        const { type, ref_id: refId } = t.context || { type: 'project' };
        const name = (kind, key) => ((refId && store.find(kind, refId)) || {})[key];
        if (type === 'file') return name('portal_project_files', 'name') || t.context_label;
        if (type === 'change_request') return name('portal_change_requests', 'cr_no') || t.context_label;
        if (type === 'approval') return name('portal_approvals', 'ref_no') || t.context_label;
        if (type === 'task') return name('tasks', 'name') || t.context_label;
        return t.context_label || projectName(t.project_id);
    };
    const reactionsOut = (user, m) => m.reactions.filter((r) => r.users.length).map((r) => ({
        emoji: r.emoji, count: r.users.length, has_reacted: r.users.some((u) => u.id === user.id),
        users: r.users.map((u) => ({ name: u.name, side: u.side })),
    }));
    const messageOut = (user, m) => ({
        id: m.id, author: m.author, side: m.side, visibility: m.visibility, text: m.deleted ? '' : m.text, at: m.at,
        deleted: m.deleted, mentions: m.mentions,
        attachments: m.attachments.map((a) => ({ id: a.id, name: a.name, file_id: a.file_id, size: a.size, type: a.type })),
        reactions: reactionsOut(user, m),
    });
    const threadOut = (user, t, withMessages) => {
        const last = t.messages[t.messages.length - 1] || null;
        return {
            id: t.id, ref_no: t.ref_no, project_id: t.project_id, project_name: projectName(t.project_id),
            organization_name: organizationName(t.organization_id), unread: (t.unread_by || []).includes(user.id),
            hidden_from_client: Boolean(t.hidden_from_client),
            context: { type: (t.context || {}).type || 'project', label: contextLabel(t) },
            last_message: last ? { at: last.at, text: last.text, visibility: last.visibility,
                attachment_count: last.attachments.length } : null,
            messages: withMessages ? t.messages.map((m) => messageOut(user, m)) : [],
        };
    };
    const thread = (req, user) => {
        const t = ownRecord(ctx, 'portal_threads', user, req.params.id);
        if (!t) throw new ctx.HttpError(404, 'This discussion does not exist.');
        return t;
    };
    const attachmentsOf = (user, fileIds) => list(fileIds).map((id) => {
        const file = store.find('portal_project_files', id) || store.find('portal_files', id) || {};
        return { id: ids.next(), name: file.name || 'file', file_id: id, size: file.size || 0, type: file.type || '' };
    });

    // ---- Threads -------------------------------------------------------------------------------------

    app.get(`${V2}/threads`, handler((req, res) => {
        const user = requireUser(req);
        const type = req.query.context_type;
        const items = ofTeam(ctx, 'portal_threads', user)
            .filter((t) => req.query.unread !== 'true' || (t.unread_by || []).includes(user.id))
            .filter((t) => !type || (t.context || {}).type === type)
            .filter((t) => !req.query.project_id || t.project_id === req.query.project_id)
            .map((t) => threadOut(user, t, false))
            .filter((t) => matches(req.query.search, [t.ref_no, t.context.label, t.project_name, t.organization_name,
                (t.last_message || {}).text]))
            .sort((a, b) => Date.parse((b.last_message || {}).at || 0) - Date.parse((a.last_message || {}).at || 0));
        ok(res, { items: pageOf(req).slice(items), total: items.length });
    }));

    app.get(`${V2}/threads/:id`, handler((req, res) => {
        const user = requireUser(req);
        const t = thread(req, user);
        const out = threadOut(user, t, true);
        t.unread_by = (t.unread_by || []).filter((id) => id !== user.id);
        ok(res, out);
    }));

    app.post(`${V2}/threads`, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const projectId = String(body.project_id || '');
        if (!ownRecord(ctx, 'projects', user, projectId)) return ctx.refuse(res, 'Choose a project for the discussion.');
        const context = body.context || {};
        if (!TYPES.includes(context.type)) return ctx.refuse(res, 'Unknown context type.');
        if (context.type !== 'project' && (context.ref_id === null || context.ref_id === undefined)) {
            return ctx.refuse(res, 'Choose what the discussion is about.');
        }
        const text = typeof body.message === 'string' ? body.message : '';
        if (!text.trim()) return ctx.refuse(res, 'Write the first message.');
        const shared = store.find('projects', projectId);
        const org = shared && shared.client_id ? ofTeam(ctx, 'portal_organizations', user).find((o) => o.id === shared.client_id) : null;
        const count = ofTeam(ctx, 'portal_threads', user).length;
        const created = { id: ids.next(), team_id: user.active_team_id, organization_id: org ? org.id : null,
            project_id: projectId, ref_no: `T-${count + 1}`, context: { type: context.type, ref_id: context.ref_id || null },
            context_label: projectName(projectId), hidden_from_client: false, unread_by: [],
            notify: list(body.notify_contact_ids),
            messages: [{ id: ids.next(), author: user.name, author_id: user.id, side: 'staff', visibility: 'client',
                text, at: clock.iso(), deleted: false, mentions: [], reactions: [],
                attachments: attachmentsOf(user, body.attachment_file_ids) }] };
        store.collection('portal_threads').push(created);
        return ok(res, { id: created.id });
    }));

    app.post(`${V2}/threads/:id/messages`, handler((req, res) => {
        const user = requireUser(req);
        const t = thread(req, user);
        const body = req.body || {};
        const internal = body.visibility === 'internal';
        if (!internal && body.visibility !== 'client') return ctx.refuse(res, '"visibility" must be "client" or "internal".');
        const text = typeof body.text === 'string' ? body.text : '';
        const files = list(body.attachment_file_ids);
        if (!text.trim() && !files.length) return ctx.refuse(res, 'Write a message or attach a file.');
        const mentionIds = list(internal ? body.mention_user_ids : body.mention_ids);
        const mentions = mentionIds.map((id) => (internal ? userName(id) : (store.find('portal_client_users', id) || {}).name))
            .filter(Boolean);
        t.messages.push({ id: ids.next(), author: user.name, author_id: user.id, side: 'staff',
            visibility: internal ? 'internal' : 'client', text, at: clock.iso(), deleted: false, mentions, reactions: [],
            attachments: attachmentsOf(user, files) });
        if (!internal) Object.assign(t, { last_text: text, last_at: clock.iso() });
        const notified = internal ? [] : ofTeam(ctx, 'portal_client_users', user)
            .filter((u) => u.organization_id === t.organization_id && u.status === 'active').map((u) => u.name);
        return ok(res, { notified });
    }));

    app.post(`${V2}/threads/messages/:id/reactions`, handler((req, res) => {
        const user = requireUser(req);
        const emoji = (req.body || {}).emoji;
        if (typeof emoji !== 'string' || !emoji) return ctx.refuse(res, 'Choose an emoji.');
        const t = ofTeam(ctx, 'portal_threads', user).find((x) => x.messages.some((m) => m.id === req.params.id));
        if (!t) return ctx.fail(res, 404, 'This message does not exist.');
        const m = t.messages.find((x) => x.id === req.params.id);
        let reaction = m.reactions.find((r) => r.emoji === emoji);
        if (!reaction) {
            reaction = { emoji, users: [] };
            m.reactions.push(reaction);
        }
        const mine = reaction.users.findIndex((u) => u.id === user.id);
        if (mine >= 0) reaction.users.splice(mine, 1);
        else reaction.users.push({ id: user.id, name: user.name, side: 'staff' });
        m.reactions = m.reactions.filter((r) => r.users.length);
        return ok(res, reactionsOut(user, m));
    }));

    app.get(`${V2}/projects/:id/thread-options`, handler((req, res) => {
        const user = requireUser(req);
        const project = ownRecord(ctx, 'projects', user, req.params.id);
        if (!project) return ctx.fail(res, 404, 'Project not found');
        const org = project.client_id ? ofTeam(ctx, 'portal_organizations', user).find((o) => o.id === project.client_id) : null;
        const contacts = org ? ofTeam(ctx, 'portal_client_users', user)
            .filter((u) => u.organization_id === org.id && u.status !== 'deactivated') : [];
        ok(res, {
            mentions: contacts.map((u) => ({ id: u.id, name: u.name })),
            members: ofTeam(ctx, 'team_members', user).filter((m) => m.active && !m.is_guest)
                .map((m) => ({ id: m.user_id, name: userName(m.user_id) })),
            context: {
                tasks: store.collection('tasks').filter((t) => t.project_id === project.id && !t.archived).slice(0, 3)
                    .map((t) => ({ id: t.id, label: `${t.task_key} ${t.name}` })),
                files: store.collection('portal_project_files').filter((f) => f.project_id === project.id && f.client_visible)
                    .map((f) => ({ id: f.id, label: f.name })),
                approvals: ofTeam(ctx, 'portal_approvals', user).filter((a) => a.project_id === project.id)
                    .map((a) => ({ id: a.id, label: `${a.ref_no} · ${a.title}` })),
            },
        });
    }));

    // ---- The list's seed and the new-message control -------------------------------------------------

    store.addSeed('portal_thread_list', ({ data, ids: seedIds, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        const HOUR = 60 * MINUTE;
        const orgs = (data.portal_organizations || []).filter((o) => seedProjectIdsOf(seedIds, o.id).length);
        const people = data.portal_client_users || [];
        const owner = seedIds.stable('user', 1);
        const ownerName = ((data.users || []).find((u) => u.id === owner) || {}).name || 'Staff';
        const subjects = ['Timeline questions', 'Invoice wording', 'Staging access', 'Logo sizes', 'Launch checklist',
            'Weekly sync notes', 'Copy review', 'Analytics setup', 'Domain transfer', 'Photo rights', 'Test accounts',
            'Support hours', 'Release notes', 'Accessibility pass', 'Print files', 'Handover', 'Training session'];
        let m = 0;
        const message = (fields) => {
            m += 1;
            return { id: seedIds.stable('portal_thread_list_message', m), side: 'staff', visibility: 'client',
                deleted: false, attachments: [], mentions: [], reactions: [], ...fields };
        };
        subjects.forEach((subject, i) => {
            const org = orgs[i % orgs.length];
            const projectId = seedProjectIdsOf(seedIds, org.id)[0];
            const client = people.find((u) => u.organization_id === org.id) || { id: null, name: 'Client' };
            const approval = (data.portal_approvals || []).find((a) => a.organization_id === org.id);
            const task = (data.tasks || []).find((t) => t.project_id === projectId);
            const file = (data.portal_project_files || []).find((f) => f.project_id === projectId);
            const kinds = [
                { type: 'project', ref_id: null },
                approval ? { type: 'approval', ref_id: approval.id } : { type: 'project', ref_id: null },
                task ? { type: 'task', ref_id: task.id } : { type: 'project', ref_id: null },
                file ? { type: 'file', ref_id: file.id } : { type: 'project', ref_id: null },
            ];
            const last = at(-(6 * 24 + i * 5) * HOUR);
            const messages = [message({ author: client.name, author_id: client.id, side: 'client', text: `${subject}?`,
                at: at(-(6 * 24 + i * 5 + 2) * HOUR) })];
            if (i === 3) {
                messages.push(message({ author: ownerName, author_id: owner, visibility: 'internal',
                    text: 'Wait for the signed contract.', at: last }));
            } else if (i === 4) {
                messages.push(message({ author: client.name, author_id: client.id, side: 'client', text: '', at: last,
                    attachments: [
                        { id: seedIds.stable('portal_thread_list_attachment', 1), name: 'logo.svg', file_id: null, size: 4096,
                            type: 'image/svg+xml' },
                        { id: seedIds.stable('portal_thread_list_attachment', 2), name: 'logo.png', file_id: null, size: 81920,
                            type: 'image/png' }] }));
            } else {
                messages.push(message({ author: ownerName, author_id: owner, text: `Thanks, noted for ${subject.toLowerCase()}.`,
                    at: last }));
            }
            const lastClient = [...messages].reverse().find((x) => x.visibility === 'client') || messages[0];
            data.portal_threads.push({ id: seedIds.stable('portal_thread_list', i + 1), team_id: org.team_id, organization_id: org.id,
                unread_by: [], ref_no: `T-${i + 5}`, project_id: projectId, context: kinds[i % kinds.length],
                context_label: subject, hidden_from_client: i === 2, last_text: lastClient.text, last_at: last, messages });
        });
    });

    ctx.control.post('/portal/threads/:id/client-message', (req, res) => {
        const t = store.find('portal_threads', req.params.id);
        if (!t) return ctx.fail(res, 404, 'This discussion does not exist.');
        const client = store.collection('portal_client_users').find((u) => u.organization_id === t.organization_id) ||
            { id: null, name: 'Client' };
        const text = typeof (req.body || {}).text === 'string' ? req.body.text : 'A new message';
        t.messages.push({ id: ids.next(), author: client.name, author_id: client.id, side: 'client', visibility: 'client',
            text, at: clock.iso(), deleted: false, mentions: [], reactions: [], attachments: [] });
        const staff = ledger.teamMembers(ctx, t.team_id).filter((x) => !x.is_guest && x.user_id).map((x) => x.user_id);
        Object.assign(t, { last_text: text, last_at: clock.iso(), unread_by: [...new Set([...(t.unread_by || []), ...staff])] });
        ctx.io.emit('73', { thread_id: t.id });
        return ok(res, { id: t.messages[t.messages.length - 1].id });
    });
};
