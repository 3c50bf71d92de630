'use strict';
// The third part of routes/tasks_planning.js (not a route module itself): GitHub, team and project files
// with links, and import jobs.

const crypto = require('crypto');
const ledger = require('./_ledger');

module.exports = function registerLinks(app, ctx, h) {
    const { ok, refuse, HttpError, store, ids, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const { text, projectOf, teamProjects, memberView, memberOfUser } = h;

    // GitHub ---------------------------------------------------------------------------------------------

    const AVAILABLE = [{ id: '4711', full_name: 'tallowen/launch-site', is_private: true },
        { id: '4712', full_name: 'tallowen/design-tokens', is_private: false }];
    const linkOf = (user, projectId, linkId) => {
        const project = projectOf(user, projectId);
        const link = store.find('github_links', linkId);
        if (!link || link.project_id !== project.id) throw new HttpError(404, 'Repository link not found');
        return link;
    };
    app.get('/api/v1/github/install-url', signedIn((req, res, user) => {
        // Without a project: the organisation's installation (org_settings.js).
        if (req.query.project_id === undefined && ctx.githubInstallUrl) return ok(res, { url: ctx.githubInstallUrl(req, user) });
        projectOf(user, req.query.project_id);
        return ok(res, { url: 'https://github.com/apps/tallowen/installations/new' });
    }));
    app.get('/api/v1/github/projects/:projectId/repositories', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const linked = store.collection('github_links').filter((l) => l.project_id === project.id);
        return ok(res, {
            configured: true, connected: true, can_connect: ledger.managesTeam(ctx, user.id, user.active_team_id),
            owner_name: 'tallowen', linked: linked.map((l) => ({ ...l, is_available: true })),
            available: AVAILABLE.filter((a) => !linked.some((l) => l.repository_id === a.id)),
            statuses: store.collection('task_statuses').filter((s) => s.project_id === project.id).map((s) => ({ id: s.id, name: s.name })),
        });
    }));
    app.post('/api/v1/github/projects/:projectId/repositories', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const repo = AVAILABLE.find((a) => a.id === text(req.body.repository_id));
        if (!repo) return refuse(res, 'Unknown repository');
        if (store.collection('github_links').some((l) => l.project_id === project.id && l.repository_id === repo.id)) {
            return refuse(res, 'This repository is linked already');
        }
        store.insert('github_links', {
            project_id: project.id, repository_id: repo.id, full_name: repo.full_name, is_private: repo.is_private,
            default_base_branch: 'main', settings: { status_map: { branch_created: null, pr_opened: null, pr_merged: null } },
        });
        return ok(res, null);
    }));
    app.delete('/api/v1/github/projects/:projectId/repositories/:linkId', signedIn((req, res, user) => {
        const link = linkOf(user, req.params.projectId, req.params.linkId);
        store.remove('github_links', link.id);
        return ok(res, null);
    }));
    app.put('/api/v1/github/projects/:projectId/repositories/:linkId', signedIn((req, res, user) => {
        const link = linkOf(user, req.params.projectId, req.params.linkId);
        if ('default_base_branch' in req.body) link.default_base_branch = text(req.body.default_base_branch);
        if ('status_map' in req.body) {
            const map = req.body.status_map || {};
            link.settings = { status_map: { branch_created: text(map.branch_created), pr_opened: text(map.pr_opened), pr_merged: text(map.pr_merged) } };
        }
        return ok(res, null);
    }));
    const taskOf = (user, taskId) => {
        const task = store.find('tasks', taskId);
        if (!task) throw new HttpError(404, 'Task not found');
        projectOf(user, task.project_id);
        return task;
    };
    app.get('/api/v1/github/tasks/:taskId/development', signedIn((req, res, user) => {
        const task = taskOf(user, req.params.taskId);
        const links = store.collection('github_links').filter((l) => l.project_id === task.project_id);
        const branches = store.collection('github_branches').filter((b) => b.task_id === task.id);
        return ok(res, {
            has_linked_repositories: links.length > 0, task_key: task.task_key, task_name: task.name,
            repositories: links.map((l) => ({ repository_id: l.repository_id, full_name: l.full_name, default_base_branch: l.default_base_branch })),
            branches,
            pull_requests: branches.length ? [{
                link_id: `${branches[0].link_id}-pr`, number: 17, title: `${task.task_key}: ${task.name}`, state: 'open',
                is_draft: false, merged: false, review_state: 'review_required', head_branch: branches[0].name,
                author_login: 'ada', author_avatar_url: null, html_url: 'https://github.com/tallowen/launch-site/pull/17',
                repository: branches[0].repository,
            }] : [],
            commits: branches.length ? [{
                link_id: `${branches[0].link_id}-c1`, sha: '3f2a9c1', message: `${task.task_key} Sketch the plan`,
                author_name: 'Ada Lindqvist', html_url: 'https://github.com/tallowen/launch-site/commit/3f2a9c1',
                committed_at: clock.iso(), repository: branches[0].repository,
            }] : [],
        });
    }));
    app.get('/api/v1/github/tasks/:taskId/branches', signedIn((req, res, user) => {
        const task = taskOf(user, req.params.taskId);
        const link = store.collection('github_links').find((l) => l.project_id === task.project_id && l.repository_id === text(req.query.repository_id));
        if (!link) throw new HttpError(404, 'Repository not linked');
        const own = store.collection('github_branches').filter((b) => b.repository === link.full_name).map((b) => b.name);
        return ok(res, { default_branch: 'main', branches: ['main', 'develop', ...own] });
    }));
    app.post('/api/v1/github/tasks/:taskId/branches', signedIn((req, res, user) => {
        const task = taskOf(user, req.params.taskId);
        const link = store.collection('github_links').find((l) => l.project_id === task.project_id && l.repository_id === text(req.body.repository_id));
        if (!link) throw new HttpError(404, 'Repository not linked');
        const name = String(req.body.name || '');
        if (!/^[A-Za-z0-9._/-]{1,200}$/.test(name)) return refuse(res, 'Not a valid branch name');
        if (!['main', 'develop'].includes(String(req.body.base_branch || ''))) throw new HttpError(404, 'Base branch not found');
        if (store.collection('github_branches').some((b) => b.repository === link.full_name && b.name === name)) {
            throw new HttpError(409, 'A branch of that name exists');
        }
        const url = `https://github.com/${link.full_name}/tree/${name}`;
        store.collection('github_branches').push({ link_id: ids.next(), task_id: task.id, name, repository: link.full_name, is_deleted: false, html_url: url });
        return ok(res, { name, html_url: url, checkout_command: `git fetch origin && git checkout ${name}` });
    }));
    app.delete('/api/v1/github/tasks/:taskId/links/:linkId', signedIn((req, res, user) => {
        const task = taskOf(user, req.params.taskId);
        const branches = store.collection('github_branches');
        const at = branches.findIndex((b) => b.task_id === task.id && b.link_id === req.params.linkId);
        if (at < 0) throw new HttpError(404, 'Link not found');
        branches.splice(at, 1);
        return ok(res, null);
    }));
    app.get('/api/v1/github/sync-status', signedIn((req, res) => ok(res, {
        connected: true, counts: { processed: 42, pending: 1, processing: 0, ignored: 3, failed: 1 },
        last_event_at: clock.iso(),
        failed: store.collection('github_failed_events').length ? store.collection('github_failed_events') : [],
    })));
    app.post('/api/v1/github/events/:id/retry', signedIn((req, res) => {
        const events = store.collection('github_failed_events');
        const at = events.findIndex((e) => e.id === req.params.id);
        if (at < 0) throw new HttpError(404, 'Event not found');
        events.splice(at, 1);
        return ok(res, null);
    }));
    store.addSeed('github_events', ({ data, ids: seedIds, clock: seedClock }) => {
        data.github_failed_events = [{ id: seedIds.stable('github_event', 1), event_type: 'pull_request',
            error_message: 'No task key in the title', received_at: seedClock.iso() }];
    });

    // Team and project files -----------------------------------------------------------------------------

    const fileView = (f, withProject) => {
        const project = store.find('projects', f.project_id) || {};
        const uploader = f.member_id && memberView(f.member_id);
        const task = f.task_id && store.find('tasks', f.task_id);
        return {
            id: f.id, name: f.name, size: f.size, type: f.type, created_at: f.created_at,
            uploaded_by: uploader ? uploader.user.name : null,
            ...(withProject ? {
                project_id: f.project_id, project_name: project.name || '', project_color: project.color_code || null,
                task_id: task ? task.id : null, task_key: task ? task.task_key : null, task_name: task ? task.name : null,
            } : {}),
        };
    };
    const linkView = (l) => {
        const project = store.find('projects', l.project_id) || {};
        const adder = l.member_id && memberView(l.member_id);
        return {
            id: l.id, title: l.title, url: l.url, description: l.description || null, source_type: l.source_type,
            source_task_id: null, source_task_key: null, source_task_name: null, project_id: l.project_id,
            project_name: project.name || '', project_color: project.color_code || null,
            added_by_name: adder ? adder.user.name : null, created_at: l.created_at,
        };
    };
    const pageOf = (req, rows) => {
        const index = Math.max(1, Number(req.query.page) || 1);
        const size = Math.max(1, Number(req.query.size) || 20);
        return { data: rows.slice((index - 1) * size, index * size), total: rows.length };
    };
    app.get('/api/v1/team-files/:kind', signedIn((req, res, user) => {
        const projects = new Set(teamProjects(user).map((p) => p.id));
        const search = String(req.query.search || '').toLowerCase();
        const inScope = (r) => projects.has(r.project_id) && (!req.query.project_id || r.project_id === req.query.project_id);
        if (req.params.kind === 'links') {
            const rows = store.collection('project_links').filter((l) => inScope(l) && l.title.toLowerCase().includes(search));
            return ok(res, { ...pageOf(req, rows.map(linkView)) });
        }
        let rows;
        if (req.params.kind === 'project-files') {
            rows = store.collection('project_files');
        } else if (req.params.kind === 'all-attachments') {
            rows = store.collection('attachments').map((a) => ({ ...a, type: a.type, size: Number(a.size) }));
        } else {
            throw new HttpError(404, 'Unknown listing');
        }
        rows = rows.filter((f) => inScope(f) && String(f.name).toLowerCase().includes(search)
            && (!req.query.file_type || String(f.type).includes(req.query.file_type)));
        return ok(res, pageOf(req, rows.map((f) => fileView(f, true))));
    }));
    app.get('/api/v1/projects/:projectId/files', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const search = String(req.query.search || '').toLowerCase();
        const all = store.collection('project_files').filter((f) => f.project_id === project.id);
        const rows = all.filter((f) => f.name.toLowerCase().includes(search)).map((f) => fileView(f, false));
        const sort = ['name', 'size', 'uploaded_by'].includes(req.query.sort) ? req.query.sort : 'created_at';
        const key = (f) => (typeof f[sort] === 'string' ? f[sort].toLowerCase() : f[sort] ?? '');
        rows.sort((a, b) => (key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0));
        if (req.query.order !== 'asc') rows.reverse();
        const { data, total } = pageOf(req, rows);
        return ok(res, { files: data, total, storage_used: all.reduce((s, f) => s + f.size, 0), file_count: all.length });
    }));
    app.post('/api/v1/projects/:projectId/files/presign', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const member = memberOfUser(ctx, user);
        if (!member || member.is_guest) throw new HttpError(403, 'Guests cannot upload files');
        const body = req.body;
        // The switch of the team pages' tests: the n-th upload from the switch on is refused.
        if (ctx.failUploadAt && (ctx.uploadsSeen = (ctx.uploadsSeen || 0) + 1) === ctx.failUploadAt) {
            return refuse(res, 'The storage refused the file.');
        }
        if (!Number.isInteger(body.size) || body.size < 0) return refuse(res, '"size" must be a whole number');
        if (typeof body.filename !== 'string' || !body.filename || typeof body.mime_type !== 'string') {
            return refuse(res, '"filename" and "mime_type" are required');
        }
        const fileId = ids.next();
        const token = crypto.randomBytes(16).toString('hex');
        ctx.blobUploads.set(fileId, {
            file_id: fileId, token, project_id: project.id, filename: body.filename, size: body.size,
            mime_type: body.mime_type, member_id: member.id, received: null, project_file: true,
        });
        return ok(res, { file_id: fileId, upload_url: `http://127.0.0.1:${ctx.port()}/blob-sink/${fileId}?sig=${token}` });
    }));
    app.post('/api/v1/projects/:projectId/files/confirm', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const upload = ctx.blobUploads.get(String(req.body.file_id || ''));
        if (!upload || !upload.project_file || upload.project_id !== project.id) return refuse(res, 'Unknown upload');
        if (!upload.received) return refuse(res, 'The file has not reached the storage');
        ctx.blobUploads.delete(upload.file_id);
        store.collection('project_files').push({
            id: upload.file_id, project_id: project.id, name: upload.filename, size: upload.received.size,
            type: upload.mime_type, member_id: upload.member_id, created_at: clock.iso(),
        });
        return ok(res, null);
    }));
    const projectFileOf = (user, projectId, fileId) => {
        const project = projectOf(user, projectId);
        const file = store.find('project_files', fileId);
        if (!file || file.project_id !== project.id) throw new HttpError(404, 'File not found');
        return file;
    };
    app.get('/api/v1/projects/:projectId/files/:fileId/download', signedIn((req, res, user) => {
        const file = projectFileOf(user, req.params.projectId, req.params.fileId);
        return ok(res, { url: `http://127.0.0.1:${ctx.port()}/blob-sink/${file.id}?name=${encodeURIComponent(file.name)}` });
    }));
    app.delete('/api/v1/projects/:projectId/files/:fileId', signedIn((req, res, user) => {
        const file = projectFileOf(user, req.params.projectId, req.params.fileId);
        store.remove('project_files', file.id);
        return ok(res, null);
    }));
    const linkFields = (body) => {
        const title = typeof body.title === 'string' ? body.title.trim() : '';
        const url = typeof body.url === 'string' ? body.url.trim() : '';
        if (!title || !/^https?:\/\/[^/\s]+/i.test(url)) return null;
        return { title, url };
    };
    app.post('/api/v1/projects/:projectId/links', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const fields = linkFields(req.body);
        if (!fields) return refuse(res, 'A link needs a title and a web address');
        const member = memberOfUser(ctx, user);
        store.insert('project_links', {
            project_id: project.id, ...fields, description: text(req.body.description), source_type: 'manual',
            member_id: member ? member.id : null, created_at: clock.iso(),
        });
        return ok(res, null);
    }));
    const projectLinkOf = (user, projectId, linkId) => {
        const project = projectOf(user, projectId);
        const link = store.find('project_links', linkId);
        if (!link || link.project_id !== project.id) throw new HttpError(404, 'Link not found');
        return link;
    };
    app.put('/api/v1/projects/:projectId/links/:linkId', signedIn((req, res, user) => {
        const link = projectLinkOf(user, req.params.projectId, req.params.linkId);
        const fields = linkFields(req.body);
        if (!fields) return refuse(res, 'A link needs a title and a web address');
        Object.assign(link, fields, { description: text(req.body.description) });
        return ok(res, null);
    }));
    app.delete('/api/v1/projects/:projectId/links/:linkId', signedIn((req, res, user) => {
        const link = projectLinkOf(user, req.params.projectId, req.params.linkId);
        store.remove('project_links', link.id);
        return ok(res, null);
    }));

    // Imports --------------------------------------------------------------------------------------------
    // A job advances one step per progress poll once committed: "running", "running", then "success". The
    // Asana consent address ("/oauth/asana/consent/<job>", what the browser opens) connects the job when it
    // is fetched; until then the job carries no connection. A scripted progress
    // (POST /__standin/imports/progress {"statuses": [...], "error": text or null}) replaces that sequence
    // for every job: each poll after the commit takes the next status, and the last one stays.

    const SUGGESTED = [['Title', 'key', false], ['Notes', 'description', false], ['Section', 'status', true],
        ['Assignee', 'assignees', false], ['Due on', 'dueDate', false], ['Story Points (est.)', 'story_points_est', false]];
    const importScript = { statuses: null, error: null };
    ctx.onReset(() => Object.assign(importScript, { statuses: null, error: null }));
    const jobOf = (user, id) => {
        const job = store.find('import_jobs', id);
        if (!job || job.user_id !== user.id) throw new HttpError(404, 'Import not found');
        return job;
    };
    app.post('/api/v1/imports', signedIn((req, res, user) => {
        const provider = String(req.body.provider || '');
        if (!['asana', 'jira', 'trello', 'monday', 'csv'].includes(provider)) return refuse(res, 'Unknown source');
        const job = store.insert('import_jobs', { user_id: user.id, provider, flow: String(req.body.flowType || ''), step: 0, auth: null, committed: false });
        return ok(res, { id: job.id });
    }));
    app.post('/api/v1/imports/:id/auth/asana/start', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        job.consentAsked = true;
        return ok(res, { authUrl: `http://127.0.0.1:${ctx.port()}/oauth/asana/consent/${encodeURIComponent(job.id)}` });
    }));
    // The consent page of the source, as the browser opens it (no session of the service there).
    app.get('/oauth/asana/consent/:id', (req, res) => {
        const job = store.find('import_jobs', req.params.id);
        if (!job || job.provider !== 'asana' || !job.consentAsked) {
            return res.status(404).type('text/html').send('<p>Unknown consent request.</p>');
        }
        job.auth = { asana: {
            access_token: `asana-token-${job.id}`,
            workspaces: [{ id: 'ws-1', name: 'Tallowen' }, { id: 'ws-2', name: 'Freelance' }],
            projects: [{ id: 'as-1', name: 'Website', workspaceId: 'ws-1' }, { id: 'as-2', name: 'Mobile', workspaceId: 'ws-1' },
                { id: 'as-3', name: 'Portfolio', workspaceId: 'ws-2' }],
        } };
        return res.type('text/html').send('<p>Access granted. You can close this tab and return to Tallowen.</p>');
    });
    ctx.control.post('/imports/progress', (req, res) => {
        const statuses = req.body.statuses;
        if (!Array.isArray(statuses) || statuses.length === 0 || !statuses.every((s) => typeof s === 'string')) {
            return res.status(400).json({ done: false, message: '"statuses" must be a list of texts' });
        }
        importScript.statuses = statuses;
        importScript.error = typeof req.body.error === 'string' ? req.body.error : null;
        return res.json({ done: true, body: null });
    });
    app.get('/api/v1/imports/:id', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        return ok(res, { id: job.id, provider: job.provider, source_reference: job.auth ? { auth: job.auth } : {} });
    }));
    app.post('/api/v1/imports/:id/auth/jira/validate', signedIn((req, res, user) => {
        jobOf(user, req.params.id);
        if (!req.body.token || !req.body.email || !req.body.domain) return refuse(res, 'Domain, e-mail and token are required');
        return ok(res, { projects: [{ key: 'WEB', name: 'Website' }, { key: 'OPS' }] });
    }));
    app.post('/api/v1/imports/:id/auth/trello/validate', signedIn((req, res, user) => {
        jobOf(user, req.params.id);
        if (!req.body.key || !req.body.token) return refuse(res, 'Key and token are required');
        return ok(res, { boards: [{ id: 'tr-1', name: 'Roadmap' }] });
    }));
    app.post('/api/v1/imports/:id/auth/monday/validate', signedIn((req, res, user) => {
        jobOf(user, req.params.id);
        if (!req.body.token) return refuse(res, 'A token is required');
        return ok(res, { boards: [{ id: 42, name: 'Sprint board' }] });
    }));
    app.post('/api/v1/imports/:id/fields/auto', signedIn((req, res, user) => {
        jobOf(user, req.params.id);
        return ok(res, SUGGESTED.map(([source, target, required]) => ({ source_field: source, target_field: target, required })));
    }));
    app.post('/api/v1/imports/:id/fields', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        if (!Array.isArray(req.body.fields)) return refuse(res, '"fields" must be a list');
        job.fields = req.body.fields;
        return ok(res, null);
    }));
    app.post('/api/v1/imports/:id/hierarchy/auto', signedIn((req, res, user) => {
        jobOf(user, req.params.id);
        return ok(res, { levels: 2 });
    }));
    app.post('/api/v1/imports/:id/target', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        job.target = projectOf(user, req.body.targetProjectId).id;
        return ok(res, null);
    }));
    app.post('/api/v1/imports/:id/source', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        job.source = { ...(job.source || {}), ...req.body };
        return ok(res, null);
    }));
    app.post('/api/v1/imports/:id/ingest', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        if (!job.target) return refuse(res, 'Choose the target project first');
        if (job.provider === 'csv') {
            if (typeof req.body.csvText !== 'string' || !req.body.csvText.trim()) return refuse(res, 'The file is empty');
            job.committed = true;
        } else if (!req.body.sourceReference || req.body.sourceReference.provider !== job.provider) {
            return refuse(res, 'The source reference does not match the import');
        }
        job.ingested = true;
        return ok(res, null);
    }));
    app.post('/api/v1/imports/:id/commit', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        if (!job.ingested) return refuse(res, 'Nothing was ingested');
        job.committed = true;
        return ok(res, null);
    }));
    app.get('/api/v1/imports/:id/progress', signedIn((req, res, user) => {
        const job = jobOf(user, req.params.id);
        if (!job.committed) return ok(res, { job: { status: 'pending', error_message: null } });
        job.step += 1;
        if (importScript.statuses) {
            const list = importScript.statuses;
            const scripted = list[Math.min(job.step, list.length) - 1];
            return ok(res, { job: { status: scripted, error_message: scripted === 'failed' ? importScript.error : null } });
        }
        const status = job.step >= 3 ? 'success' : 'running';
        if (status === 'success' && !job.done && job.target) {
            job.done = true;
            const project = store.find('projects', job.target);
            const state = store.collection('task_statuses').find((s) => s.project_id === project.id);
            ctx.projects.addTask(project, user, { name: `Imported from ${job.provider}`, status_id: state && state.id });
        }
        return ok(res, { job: { status, error_message: null, progress: Math.min(100, job.step * 34) } });
    }));

};
