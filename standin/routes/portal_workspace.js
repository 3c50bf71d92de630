'use strict';
// One portal project's workspace, staff side, under /api/v1/clients/portal/v2/ (snake-case keys): which
// client users see the project (access, linking a client), its client-facing overview with published
// updates, its tasks as the client sees them and its milestones. Built over the seeded portal: the projects'
// client-facing status and phase are portal_users.js's (data.portal_project_states, which also answers a PUT
// of the overview that holds only those two keys), the client users and their projects are portal_users.js's,
// the milestones portal.js's (data.portal_milestones), the tasks the team's own.
//
// Seed (last, after the seeds it extends):
//   - an overview card per project shared with a client: Tallowen Launch follows the workspace's progress
//     and maintains its milestones by hand, with a summary, notes, a primary contact and two published
//     updates (one whose author has no short name); Website Redesign has manual progress (62) and its
//     milestones from the workspace; the others keep the defaults (no "progress_source" nor
//     "milestone_source");
//   - the first two tasks of every shared project are shown to the client, the first with a client title,
//     a description and a file; the milestones get a status, visibility, description and links (Go-live is
//     internal, Beta launch is in progress); the first shared task also names a file id no project has.
//
// Control route (tests):
//   POST /__standin/portal/workspace/more-tasks {"project_id", "count"?}  adds `count` (120) internal top-level
//        tasks ("<KEY>-X1", ...) to the project, the first attached to a file id no project has

const MILESTONE_STATUSES = ['upcoming', 'in_progress', 'completed', 'delayed'];
const VISIBILITIES = ['client', 'internal'];
// A file id that no project's files hold (an attachment whose file is gone).
const UNKNOWN_FILE = 'f0f0f0f0-0000-4000-8000-00000000dead';
// A task's status as the portal names it, from its status's category.
const STATUS_WIRE = { Done: 'done', Doing: 'in_progress' };

const { clientProjectIds } = require('./_clients');
const { DAY } = require('./_days');
const { ofTeam } = require('./_portal_lists');
const { teamProject } = require('./_people');

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store, clock, ids } = ctx;
    const { signedIn } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';

    store.addSeed('portal_workspace', ({ data, ids: seedIds, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        const project = (n) => seedIds.stable('project', n);
        const user = (n) => (data.users || []).find((u) => u.id === seedIds.stable('user', n)) || {};
        const shared = (data.portal_organizations || []).flatMap((o) => clientProjectIds(store, o));
        const contactOf = (projectId) => {
            const client = (store.find('projects', projectId) || {}).client_id;
            const org = (data.portal_organizations || []).find((o) => o.id === client);
            const people = (data.portal_client_users || []).filter((u) => org && u.organization_id === org.id);
            return (people.find((u) => u.client_role === 'admin') || people[0] || {}).id || null;
        };
        const short = (u) => (u.name || '').split(' ')[0] || null;
        data.portal_project_overviews = shared.map((id) => ({ id, allow_client_uploads: false, client_summary: '',
            internal_notes: '', updates: [] }));
        const card = (n) => data.portal_project_overviews.find((o) => o.id === project(n));
        if (card(1)) {
            Object.assign(card(1), {
                progress_source: 'tallowen', milestone_source: 'manual', start_date: '2025-01-06',
                expected_completion: '2025-06-30', primary_contact_id: contactOf(project(1)), allow_client_uploads: true,
                client_summary: 'The beta opens in spring; the <b>release plan</b> is ready for your review.',
                internal_notes: 'Client prefers calls on Tuesdays.',
                updates: [
                    { id: seedIds.stable('portal_update', 1), body: 'The beta build is on the test devices.',
                        author: { name: user(1).name || null, short_name: short(user(1)) }, published_at: at(-2 * DAY) },
                    { id: seedIds.stable('portal_update', 2), body: 'Design sign-off is done &amp; filed.',
                        author: { name: user(2).name || null, short_name: null }, published_at: at(-9 * DAY) },
                ],
            });
        }
        if (card(2)) {
            Object.assign(card(2), { progress_source: 'manual', manual_progress: 62, milestone_source: 'tallowen',
                start_date: '2024-11-04', expected_completion: null, client_summary: 'Homepage and sitemap first.' });
        }
        data.portal_task_views = {};
        for (const id of shared) {
            const tasks = (data.tasks || []).filter((t) => t.project_id === id && !t.parent_task_id).slice(0, 2);
            tasks.forEach((t, i) => {
                const file = (data.portal_project_files || []).find((f) => f.project_id === id);
                data.portal_task_views[t.id] = { visibility: 'client', client_title: i === 0 ? `Client: ${t.name}` : '',
                    client_description: i === 0 ? 'What you will see when this is done.' : '',
                    attached_file_ids: i === 0 && file ? [file.id, UNKNOWN_FILE] : [] };
            });
        }
        for (const m of data.portal_milestones || []) {
            const tasks = (data.tasks || []).filter((t) => t.project_id === m.project_id).slice(0, 2).map((t) => t.id);
            Object.assign(m, {
                status: m.completed ? 'completed' : m.name === 'Beta launch' ? 'in_progress'
                    : m.target_date && Date.parse(m.target_date) < now ? 'delayed' : 'upcoming',
                visibility: m.name === 'Go-live' ? 'internal' : 'client',
                description: `${m.name} with the client.`, internal_note: '', completion_note: m.completed ? 'Signed off.' : '',
                completed_at: m.completed ? m.target_date : null, linked: { task_ids: tasks, file_ids: [] },
            });
        }
    }, { last: true });

    // ---- Helpers -------------------------------------------------------------------------------------

    const text = (v) => (typeof v === 'string' ? v : '');
    const projectOf = (user, id) => teamProject(ctx, user, id);
    const organizationOf = (user, projectId) => {
        const project = store.find('projects', projectId);
        return (project && project.client_id && ofTeam(ctx, 'portal_organizations', user).find((o) => o.id === project.client_id)) || null;
    };
    const stateOf = (projectId) => store.find('portal_project_states', projectId) || {};
    const cardOf = (projectId) => {
        let card = store.find('portal_project_overviews', projectId);
        if (!card) {
            card = { id: projectId, allow_client_uploads: false, client_summary: '', internal_notes: '', updates: [] };
            store.collection('portal_project_overviews').push(card);
        }
        return card;
    };
    const tasksOf = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId && !t.archived);
    const isDone = (task) => (store.find('task_statuses', task.status_id) || {}).category_name === 'Done';

    // ---- Access --------------------------------------------------------------------------------------

    const accessUser = (u) => ({ id: u.id, name: u.name, email: u.email, role: u.client_role || 'viewer',
        status: u.status || 'invited', last_access_at: u.last_access_at || null });

    app.get(`${V2}/projects/:projectId/access`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const org = organizationOf(user, project.id);
        const people = org ? ofTeam(ctx, 'portal_client_users', user).filter((u) => u.organization_id === org.id) : [];
        const sees = (u) => (u.project_ids || []).includes(project.id);
        return ok(res, { organization_id: org ? org.id : null, assigned: people.filter(sees).map(accessUser),
            assignable: people.filter((u) => !sees(u) && u.status !== 'deactivated').map(accessUser) });
    }));

    const clientUserFor = (user, project, id) => {
        const org = organizationOf(user, project.id);
        const found = store.find('portal_client_users', String(id || ''));
        if (!found || found.team_id !== user.active_team_id) throw new HttpError(404, 'Client user not found');
        if (!org || found.organization_id !== org.id) return null;
        return found;
    };

    app.post(`${V2}/projects/:projectId/access`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const found = clientUserFor(user, project, (req.body || {}).user_id);
        if (!found) return refuse(res, 'This user belongs to another client.');
        found.project_ids = [...new Set([...(found.project_ids || []), project.id])];
        return ok(res, null);
    }));

    app.delete(`${V2}/projects/:projectId/access/:userId`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const found = clientUserFor(user, project, req.params.userId);
        if (!found) return refuse(res, 'This user belongs to another client.');
        found.project_ids = (found.project_ids || []).filter((id) => id !== project.id);
        return ok(res, null);
    }));

    app.post(`${V2}/projects/:projectId/link-client`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const org = store.find('portal_organizations', String((req.body || {}).organization_id || ''));
        if (!org || org.team_id !== user.active_team_id) return refuse(res, 'Client not found.', { status: 404 });
        // The project's client is the one linked (every screen that shows the client reads it there).
        project.client_id = org.id;
        cardOf(project.id);
        return ok(res, null);
    }));

    // ---- Overview and updates ------------------------------------------------------------------------

    const overviewOut = (project) => {
        const card = cardOf(project.id);
        const state = stateOf(project.id);
        const tasks = tasksOf(project.id);
        const out = {
            status: state.status || 'on_track', phase: state.phase || null,
            start_date: card.start_date || null, expected_completion: card.expected_completion || null,
            primary_contact_id: card.primary_contact_id || null, manual_progress: card.manual_progress ?? null,
            client_summary: card.client_summary, allow_client_uploads: card.allow_client_uploads,
            internal_notes: card.internal_notes,
            tallowen_progress: tasks.length ? Math.round((1000 * tasks.filter(isDone).length) / tasks.length) / 10 : 0,
            tallowen_start_date: project.start_date || null, tallowen_end_date: project.end_date || null,
            updates: card.updates,
        };
        // Cards that never chose a source send none: the client's defaults apply.
        if (card.progress_source) out.progress_source = card.progress_source;
        if (card.milestone_source) out.milestone_source = card.milestone_source;
        return out;
    };

    app.get(`${V2}/projects/:projectId/overview`, signedIn((req, res, user) => {
        return ok(res, overviewOut(projectOf(user, req.params.projectId)));
    }));

    // The overview card's keys; status and phase go to the project's client-facing state.
    const isDay = (v) => v === null || (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v));
    app.put(`${V2}/projects/:projectId/overview`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const body = req.body || {};
        const card = cardOf(project.id);
        const checks = {
            status: (v) => ['on_track', 'at_risk', 'on_hold', 'completed'].includes(v),
            phase: (v) => v === null || typeof v === 'string',
            progress_source: (v) => v === 'manual' || v === 'tallowen',
            manual_progress: (v) => v === null || (Number.isInteger(v) && v >= 0 && v <= 100),
            milestone_source: (v) => v === 'manual' || v === 'tallowen',
            start_date: isDay,
            expected_completion: isDay,
            primary_contact_id: (v) => v === null || typeof v === 'string',
            client_summary: (v) => typeof v === 'string',
            allow_client_uploads: (v) => typeof v === 'boolean',
            internal_notes: (v) => typeof v === 'string',
        };
        for (const [key, value] of Object.entries(body)) {
            if (!checks[key]) return refuse(res, `Unknown field "${key}".`);
            if (!checks[key](value)) return refuse(res, `"${key}" is not valid.`);
        }
        const state = store.find('portal_project_states', project.id);
        for (const [key, value] of Object.entries(body)) {
            if ((key === 'status' || key === 'phase') && state) state[key] = value;
            else card[key] = value;
        }
        return ok(res, overviewOut(project));
    }));

    app.post(`${V2}/projects/:projectId/updates`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const body = text((req.body || {}).body).trim();
        if (!body) return refuse(res, 'An update needs some text.');
        const update = { id: ids.next(), body, author: { name: user.name || null, short_name: (user.name || '').split(' ')[0] || null },
            published_at: clock.iso() };
        cardOf(project.id).updates.unshift(update);
        return ok(res, update);
    }));

    // ---- Tasks ---------------------------------------------------------------------------------------

    const viewOf = (taskId) => {
        const views = store.data.portal_task_views || (store.data.portal_task_views = {});
        return views[taskId] || { visibility: 'internal', client_title: '', client_description: '', attached_file_ids: [] };
    };
    const taskOut = (task) => {
        const view = viewOf(task.id);
        const member = (task.assignees || [])[0];
        const person = member ? (store.find('users', (store.find('team_members', member) || {}).user_id) || null) : null;
        const comments = store.collection('task_comments').filter((c) => c.task_id === task.id).length;
        return {
            id: task.id, key: task.task_key, title: task.name,
            status: STATUS_WIRE[(store.find('task_statuses', task.status_id) || {}).category_name] || 'todo',
            due_date: task.end_date || null, assignee: person ? { name: person.name } : null,
            visibility: view.visibility, client_title: view.client_title, client_description: view.client_description,
            attached_file_ids: view.attached_file_ids,
            never_shared: { estimate_hours: task.estimated_hours ?? null, logged_hours: task.logged_hours ?? 0,
                internal_comments: comments },
        };
    };

    app.get(`${V2}/projects/:projectId/tasks`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const all = tasksOf(project.id).filter((t) => !t.parent_task_id);
        const client = all.filter((t) => viewOf(t.id).visibility === 'client');
        const search = String(req.query.search || '').toLowerCase();
        const visibility = req.query.visibility;
        const matching = all.filter((t) => (!visibility || viewOf(t.id).visibility === visibility) &&
            (!search || t.name.toLowerCase().includes(search) || t.task_key.toLowerCase().includes(search)));
        const page = Math.max(1, parseInt(req.query.page, 10) || 1);
        const limit = Math.max(1, parseInt(req.query.limit, 10) || 20);
        return ok(res, { items: matching.slice((page - 1) * limit, page * limit).map(taskOut), total: matching.length,
            counts: { all: all.length, client: client.length, internal: all.length - client.length } });
    }));

    app.put(`${V2}/tasks/:taskId`, signedIn((req, res, user) => {
        const task = store.find('tasks', req.params.taskId);
        if (!task) throw new HttpError(404, 'Task not found');
        projectOf(user, task.project_id);
        const body = req.body || {};
        if ('visibility' in body && !VISIBILITIES.includes(body.visibility)) return refuse(res, '"visibility" is not valid.');
        if ('attached_file_ids' in body && !Array.isArray(body.attached_file_ids)) {
            return refuse(res, '"attached_file_ids" must be a list.');
        }
        const view = { ...viewOf(task.id) };
        for (const key of ['visibility', 'client_title', 'client_description', 'attached_file_ids']) {
            if (key in body) view[key] = key === 'attached_file_ids' ? body[key].map(String) : key === 'visibility' ? body[key] : text(body[key]);
        }
        store.data.portal_task_views[task.id] = view;
        return ok(res, taskOut(task));
    }));

    ctx.control.post('/portal/workspace/more-tasks', (req, res) => {
        const body = req.body || {};
        const project = store.find('projects', String(body.project_id || ''));
        if (!project) throw new HttpError(404, 'Project not found');
        const count = Number.isInteger(body.count) && body.count > 0 ? body.count : 120;
        const siblings = tasksOf(project.id);
        const status = store.collection('task_statuses').find((s) => s.project_id === project.id) ||
            store.find('task_statuses', (siblings[0] || {}).status_id) || {};
        const prefix = (siblings[0] && siblings[0].task_key.split('-')[0]) || 'TSK';
        const added = [];
        for (let k = 0; k < count; k += 1) {
            const task = { id: ids.next(), project_id: project.id, name: `Checklist item ${k + 1}`,
                task_key: `${prefix}-X${k + 1}`, description: '', status_id: status.id || null, priority_id: null,
                phase_id: null, parent_task_id: null, assignees: [], labels: [], start_date: null, end_date: null,
                archived: false, estimated_hours: k === 0 ? 2 : null, logged_hours: 0 };
            store.collection('tasks').push(task);
            added.push(task.id);
        }
        const views = store.data.portal_task_views || (store.data.portal_task_views = {});
        views[added[0]] = { visibility: 'internal', client_title: '', client_description: '', attached_file_ids: [UNKNOWN_FILE] };
        return ok(res, { ids: added });
    });

    // ---- Milestones ----------------------------------------------------------------------------------

    const milestoneOut = (user, m) => {
        const card = cardOf(m.project_id);
        const linked = m.linked || { task_ids: [], file_ids: [] };
        const visibleTasks = linked.task_ids.filter((id) => viewOf(id).visibility === 'client').length;
        const visibleFiles = linked.file_ids.filter((id) => (store.find('portal_project_files', id) || {}).client_visible).length;
        return {
            id: m.id, name: m.name, description: m.description || '', target_date: m.target_date || null,
            status: m.status || (m.completed ? 'completed' : 'upcoming'), visibility: m.visibility || 'client',
            internal_note: m.internal_note || '', completion_note: m.completion_note || '',
            completed_at: m.completed_at || null, linked,
            linked_total_count: linked.task_ids.length + linked.file_ids.length,
            linked_visible_count: visibleTasks + visibleFiles,
            read_only: card.milestone_source === 'tallowen',
        };
    };
    const milestoneOf = (user, id) => {
        const m = store.find('portal_milestones', id);
        if (!m || m.team_id !== user.active_team_id) throw new HttpError(404, 'Milestone not found');
        return m;
    };
    // The milestone dialog's fields checked; a refusal message, or null.
    const milestoneProblem = (body, whole) => {
        if (whole || 'name' in body) {
            if (!text(body.name).trim()) return 'A milestone needs a name.';
        }
        if ('status' in body && !MILESTONE_STATUSES.includes(body.status)) return '"status" is not valid.';
        if ('visibility' in body && !VISIBILITIES.includes(body.visibility)) return '"visibility" is not valid.';
        if ('target_date' in body && !isDay(body.target_date === '' ? null : body.target_date)) return '"target_date" is not a day.';
        if ('linked' in body && (typeof body.linked !== 'object' || body.linked === null)) return '"linked" is not valid.';
        return null;
    };
    const applyMilestone = (m, body) => {
        for (const key of ['name', 'description', 'internal_note']) if (key in body) m[key] = text(body[key]).trim();
        if ('target_date' in body) m.target_date = body.target_date || null;
        if ('visibility' in body) m.visibility = body.visibility;
        if ('status' in body) {
            m.status = body.status;
            m.completed = body.status === 'completed';
            m.completed_at = m.completed ? (m.completed_at || clock.iso()) : null;
        }
        if ('linked' in body) {
            const list = (v) => (Array.isArray(v) ? v.map(String) : []);
            m.linked = { task_ids: list(body.linked.task_ids), file_ids: list(body.linked.file_ids) };
        }
    };

    app.get(`${V2}/projects/:projectId/milestones`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        return ok(res, ofTeam(ctx, 'portal_milestones', user).filter((m) => m.project_id === project.id)
            .map((m) => milestoneOut(user, m)));
    }));

    app.post(`${V2}/projects/:projectId/milestones`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const body = req.body || {};
        const problem = milestoneProblem(body, true);
        if (problem) return refuse(res, problem);
        const m = { id: ids.next(), team_id: user.active_team_id, project_id: project.id, completed: false,
            status: 'upcoming', visibility: 'client', linked: { task_ids: [], file_ids: [] } };
        applyMilestone(m, body);
        store.collection('portal_milestones').push(m);
        return ok(res, milestoneOut(user, m));
    }));

    app.put(`${V2}/milestones/:id`, signedIn((req, res, user) => {
        const m = milestoneOf(user, req.params.id);
        const body = req.body || {};
        const problem = milestoneProblem(body, false);
        if (problem) return refuse(res, problem);
        applyMilestone(m, body);
        return ok(res, milestoneOut(user, m));
    }));

    app.post(`${V2}/milestones/:id/complete`, signedIn((req, res, user) => {
        const m = milestoneOf(user, req.params.id);
        applyMilestone(m, { status: 'completed' });
        m.completion_note = text((req.body || {}).completion_note).trim();
        return ok(res, milestoneOut(user, m));
    }));

    app.delete(`${V2}/milestones/:id`, signedIn((req, res, user) => {
        const m = milestoneOf(user, req.params.id);
        store.remove('portal_milestones', m.id);
        return ok(res, null);
    }));
};
