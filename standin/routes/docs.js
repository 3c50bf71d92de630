'use strict';
// Documents of projects ("/api/v1/project-documents") and the team's view across its projects
// ("/api/v1/team-documents"): pages in a tree of at most five levels, saved with a version check (409 with
// the current page when "expected_updated_at" is not the stored "updated_at"), subtree deletes, duplicates,
// reorder, favourites per user and a plain-text search. The pages that mention a task are served by
// routes/tasks_panel.js.
//
// Seed, in the first demo project: "Sync service design notes" ('project_document', 1) with a member and a
// task mention and four levels below it (five in all), "Onboarding guide" holding a block of a type the
// client does not know, "Meeting notes" with one child; in the second project "Release checklist" and
// "Retro notes". Ada has "Onboarding guide" among her favourites.
//
// Control: POST /__standin/docs/:id/save-elsewhere {"name"?, "text"?} saves the page as another user (Ben
// Okafor unless named), adding a paragraph, so that the client's next save of it meets a conflict.
// POST /__standin/docs/tasks/:id/rename {"name"} renames a task without announcing it, as a change elsewhere
// that the pages mentioning it learn of when they read their mentions again.

const MAX_DEPTH = 5;

const text = (t) => ({ type: 'text', text: t });
const para = (id, ...content) => ({ id, type: 'paragraph', content });
const heading = (id, level, t) => ({ id, type: 'heading', level, content: [text(t)] });

const { teamProject } = require('./_people');

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, ids, clock, control } = ctx;
    const { requireUser } = ctx.sessions;
    let tick = 0;
    ctx.onReset(() => {
        tick = 0;
    });
    // A new version stamp for every write, also while the test clock stands still.
    const stamp = () => new Date(clock.nowMs() + (++tick)).toISOString();

    store.addSeed('docs', ({ data, ids: seedIds, clock: seedClock }) => {
        const project = (n) => seedIds.stable('project', n);
        const doc = (n, projectN, parentN, position, title, sections, byUser) => ({
            id: seedIds.stable('project_document', n),
            project_id: project(projectN),
            parent_id: parentN ? seedIds.stable('project_document', parentN) : null,
            position,
            title,
            content: { version: 2, sections: sections || [] },
            updated_at: new Date(seedClock.nowMs() - n * 3600 * 1000).toISOString(),
            updated_by: seedIds.stable('user', byUser || 1),
        });
        data.project_documents = [
            doc(1, 1, null, 0, 'Sync service design notes', [
                heading('s1h', 1, 'Goals'),
                para('s1p', text('Owner: '), { type: 'memberMention', attrs: { id: seedIds.stable('team_member', 2) } },
                    text(' tracks '), { type: 'taskMention', attrs: { id: seedIds.stable('task', 3) } }, text('.')),
                heading('s1h2', 2, 'Open questions'),
                { id: 's1l', type: 'bulletList', items: [
                    { id: 's1b1', content: [text('Conflict handling on reconnect')] },
                    { id: 's1b2', content: [text('Batch size for the first sync')] }] },
            ], 2),
            doc(2, 1, 1, 0, 'Architecture', [para('a1', text('Services and their queues.'))]),
            doc(3, 1, 2, 0, 'Storage', [para('b1', text('Tables and their owners.'))]),
            doc(4, 1, 3, 0, 'Indexes', [para('c1', text('Which queries need which index.'))]),
            doc(5, 1, 4, 0, 'Index tuning', [para('e1', text('The fifth level: nothing can go below it.'))]),
            doc(6, 1, null, 1, 'Onboarding guide', [
                heading('o1', 1, 'Welcome'),
                para('o2', text('Read this first, then ask '),
                    { type: 'memberMention', attrs: { id: seedIds.stable('team_member', 3) } }, text('.')),
                { id: 'o3', type: 'timeline', entries: [{ at: '2026-01-01', label: 'Kick-off' }] },
                { id: 'o4', type: 'checklist', items: [
                    { id: 'o5', content: [text('Get access')], checked: true },
                    { id: 'o6', content: [text('Meet the team')], checked: false }] },
            ]),
            doc(7, 1, null, 2, 'Meeting notes', [para('m1', text('One page per meeting.'))]),
            doc(8, 1, 7, 0, 'Weekly sync', [para('w1', text('Decisions of the week.'))], 3),
            doc(9, 2, null, 0, 'Release checklist', [para('r1', text('Steps before a release.'))]),
            doc(10, 2, null, 1, 'Retro notes', [para('t1', text('What went well.'))]),
        ];
        data.project_document_favorites = [
            { user_id: seedIds.stable('user', 1), document_id: seedIds.stable('project_document', 6) },
        ];
    });

    const docs = () => store.collection('project_documents');
    const userName = (id) => {
        const user = store.find('users', id);
        return user ? user.name : null;
    };
    const projectOf = (user, id) => teamProject(ctx, user, id);
    const docOf = (user, id) => {
        const doc = store.find('project_documents', String(id || ''));
        if (!doc) throw new HttpError(404, 'Document not found');
        projectOf(user, doc.project_id);
        return doc;
    };
    const summary = (doc) => ({
        id: doc.id, parent_id: doc.parent_id, position: doc.position, title: doc.title,
        updated_at: doc.updated_at, updated_by_name: userName(doc.updated_by),
    });

    // Every block and inline node of a content tree.
    const walk = (value, visit) => {
        if (Array.isArray(value)) {
            value.forEach((v) => walk(v, visit));
        } else if (value && typeof value === 'object') {
            visit(value);
            Object.values(value).forEach((v) => walk(v, visit));
        }
    };
    // The person a member mention names: the editor picks people from the project's people list, whose ids
    // are user ids; a mention by team member id (the seed's) reads the same. Only people of the page's team.
    const mentionedUser = (doc, id) => {
        const project = doc.project_id ? store.find('projects', doc.project_id) : null;
        const teamId = project ? project.team_id : null;
        const inTeam = (m) => m && (!teamId || m.team_id === teamId);
        let member = store.find('team_members', id);
        if (!inTeam(member)) member = store.collection('team_members').find((m) => m.user_id === id && inTeam(m));
        return member ? store.find('users', member.user_id) : null;
    };
    const mentions = (doc) => {
        const members = {};
        const tasks = {};
        walk(doc.content, (node) => {
            const id = node.attrs && node.attrs.id;
            if (node.type === 'memberMention' && id) {
                const user = mentionedUser(doc, id);
                members[id] = user ? { name: user.name, avatar_url: user.avatar_url || null }
                    : { name: '', avatar_url: null, unavailable: true };
            } else if (node.type === 'taskMention' && id) {
                const task = store.find('tasks', id);
                const status = task ? store.find('task_statuses', task.status_id) : null;
                tasks[id] = task ? {
                    name: task.name, task_key: task.task_key || null,
                    status_name: status ? status.name : null, status_color: status ? status.color_code : null,
                } : { name: '', unavailable: true };
            }
        });
        return { members, tasks };
    };
    const page = (doc) => ({ ...summary(doc), content: doc.content, mentions: mentions(doc) });
    const plainText = (doc) => {
        const parts = [];
        walk(doc.content, (node) => {
            if (node.type === 'text' && typeof node.text === 'string') parts.push(node.text);
            if (node.type === 'code' && typeof node.text === 'string') parts.push(node.text);
        });
        return parts.join(' ');
    };
    const depthOf = (doc) => {
        let depth = 1;
        const seen = new Set([doc.id]);
        let parent = doc.parent_id ? store.find('project_documents', doc.parent_id) : null;
        while (parent && !seen.has(parent.id)) {
            seen.add(parent.id);
            depth += 1;
            parent = parent.parent_id ? store.find('project_documents', parent.parent_id) : null;
        }
        return depth;
    };
    const descendants = (id) => {
        const out = [];
        const visit = (parentId) => {
            for (const d of docs()) {
                if (d.parent_id === parentId && !out.includes(d.id)) {
                    out.push(d.id);
                    visit(d.id);
                }
            }
        };
        visit(id);
        return out;
    };
    const nextPosition = (projectId, parentId) =>
        docs().filter((d) => d.project_id === projectId && d.parent_id === parentId)
            .reduce((max, d) => Math.max(max, d.position + 1), 0);
    const byOrder = (a, b) => a.position - b.position || (a.title < b.title ? -1 : a.title > b.title ? 1 : 0);
    const favoritesOf = (user) => store.collection('project_document_favorites')
        .filter((f) => f.user_id === user.id).map((f) => f.document_id);
    const teamDocs = (user) => {
        const projects = new Map(store.collection('projects')
            .filter((p) => p.team_id === user.active_team_id).map((p) => [p.id, p]));
        return { projects, list: docs().filter((d) => projects.has(d.project_id)) };
    };
    const hits = (list, q, withProject) => {
        const needle = String(q || '').trim().toLowerCase();
        if (!needle) return [];
        return list.flatMap((doc) => {
            const body = plainText(doc);
            const at = body.toLowerCase().indexOf(needle);
            if (!doc.title.toLowerCase().includes(needle) && at < 0) return [];
            const from = Math.max(0, at - 30);
            const snippet = at < 0 ? body.slice(0, 80) : (from > 0 ? '…' : '') + body.slice(from, at + needle.length + 50);
            const hit = { id: doc.id, title: doc.title, snippet };
            if (withProject) {
                const project = store.find('projects', doc.project_id);
                hit.project_name = project ? project.name : null;
            }
            return [hit];
        });
    };
    const touch = (doc, userId) => {
        doc.updated_at = stamp();
        doc.updated_by = userId;
    };

    app.get('/api/v1/project-documents', handler((req, res) => {
        const user = requireUser(req);
        const project = projectOf(user, req.query.project_id);
        return ok(res, docs().filter((d) => d.project_id === project.id).sort(byOrder).map(summary));
    }));

    app.get('/api/v1/project-documents/favorites', handler((req, res) => {
        const user = requireUser(req);
        const project = projectOf(user, req.query.project_id);
        const mine = new Set(favoritesOf(user));
        return ok(res, docs().filter((d) => d.project_id === project.id && mine.has(d.id)).map((d) => d.id));
    }));

    app.get('/api/v1/project-documents/search', handler((req, res) => {
        const user = requireUser(req);
        const project = projectOf(user, req.query.project_id);
        return ok(res, hits(docs().filter((d) => d.project_id === project.id), req.query.q, false));
    }));

    app.put('/api/v1/project-documents/reorder', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const project = projectOf(user, body.project_id);
        const items = Array.isArray(body.items) ? body.items : [];
        const mine = new Map(docs().filter((d) => d.project_id === project.id).map((d) => [d.id, d]));
        for (const item of items) {
            if (!mine.has(String(item.id))) throw new HttpError(400, 'Unknown document in the order');
            if (item.parent_id !== null && !mine.has(String(item.parent_id))) throw new HttpError(400, 'Unknown parent');
        }
        const before = new Map([...mine.values()].map((d) => [d.id, [d.parent_id, d.position]]));
        for (const item of items) {
            const doc = mine.get(String(item.id));
            doc.parent_id = item.parent_id === null ? null : String(item.parent_id);
            doc.position = Number(item.position) || 0;
        }
        if ([...mine.values()].some((d) => depthOf(d) > MAX_DEPTH || descendants(d.id).includes(d.id))) {
            for (const [id, [parent, position]] of before) Object.assign(mine.get(id), { parent_id: parent, position });
            throw new HttpError(400, 'The tree would be too deep');
        }
        return ok(res, [...mine.values()].sort(byOrder).map(summary));
    }));

    app.get('/api/v1/project-documents/:id', handler((req, res) => {
        const user = requireUser(req);
        return ok(res, page(docOf(user, req.params.id)));
    }));

    app.post('/api/v1/project-documents', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const project = projectOf(user, body.project_id);
        const parentId = body.parent_id === null || body.parent_id === undefined ? null : String(body.parent_id);
        if (parentId) {
            const parent = docOf(user, parentId);
            if (parent.project_id !== project.id) throw new HttpError(400, 'The parent is in another project');
            if (depthOf(parent) >= MAX_DEPTH) throw new HttpError(400, 'The tree would be too deep');
        }
        const doc = store.insert('project_documents', {
            project_id: project.id, parent_id: parentId, position: nextPosition(project.id, parentId),
            title: String(body.title || '').trim() || 'Untitled', content: { version: 2, sections: [] },
            updated_at: stamp(), updated_by: user.id,
        });
        return ok(res, page(doc));
    }));

    app.put('/api/v1/project-documents/:id', handler((req, res) => {
        const user = requireUser(req);
        const doc = docOf(user, req.params.id);
        const body = req.body || {};
        if (body.expected_updated_at !== doc.updated_at) {
            throw new HttpError(409, 'The document was changed by someone else', { body: page(doc) });
        }
        const title = String(body.title === undefined ? doc.title : body.title).trim();
        if (!title) throw new HttpError(400, 'A document needs a title');
        doc.title = title;
        if (body.content !== undefined) doc.content = body.content;
        touch(doc, user.id);
        return ok(res, page(doc));
    }));

    app.delete('/api/v1/project-documents/:id', handler((req, res) => {
        const user = requireUser(req);
        const doc = docOf(user, req.params.id);
        const below = descendants(doc.id);
        for (const id of [doc.id, ...below]) store.remove('project_documents', id);
        const gone = new Set([doc.id, ...below]);
        store.data.project_document_favorites = store.collection('project_document_favorites')
            .filter((f) => !gone.has(f.document_id));
        return ok(res, { deleted_ids: below });
    }));

    app.post('/api/v1/project-documents/:id/duplicate', handler((req, res) => {
        const user = requireUser(req);
        const doc = docOf(user, req.params.id);
        const title = String((req.body || {}).title || '').trim() || `${doc.title} (copy)`;
        const copy = store.insert('project_documents', {
            project_id: doc.project_id, parent_id: doc.parent_id, position: nextPosition(doc.project_id, doc.parent_id),
            title, content: JSON.parse(JSON.stringify(doc.content)), updated_at: stamp(), updated_by: user.id,
        });
        return ok(res, page(copy));
    }));

    app.put('/api/v1/project-documents/:id/favorite', handler((req, res) => {
        const user = requireUser(req);
        const doc = docOf(user, req.params.id);
        const favorite = Boolean((req.body || {}).favorite === true);
        const list = store.collection('project_document_favorites');
        const at = list.findIndex((f) => f.user_id === user.id && f.document_id === doc.id);
        if (favorite && at < 0) list.push({ user_id: user.id, document_id: doc.id });
        if (!favorite && at >= 0) list.splice(at, 1);
        return ok(res, { favorite });
    }));

    app.get('/api/v1/team-documents', handler((req, res) => {
        const user = requireUser(req);
        const { projects, list } = teamDocs(user);
        return ok(res, list.slice().sort(byOrder).map((d) => {
            const project = projects.get(d.project_id);
            return { ...summary(d), project_id: project.id, project_name: project.name,
                project_color: project.color_code || null };
        }));
    }));

    app.get('/api/v1/team-documents/favorites', handler((req, res) => {
        const user = requireUser(req);
        const { list } = teamDocs(user);
        const mine = new Set(favoritesOf(user));
        return ok(res, list.filter((d) => mine.has(d.id)).map((d) => d.id));
    }));

    app.get('/api/v1/team-documents/search', handler((req, res) => {
        const user = requireUser(req);
        return ok(res, hits(teamDocs(user).list, req.query.q, true));
    }));

    control.post('/docs/tasks/:id/rename', (req, res) => {
        const task = store.update('tasks', req.params.id, { name: String((req.body || {}).name || '') });
        if (!task) return res.status(404).json({ done: false, message: 'No such task' });
        return ok(res, { id: task.id, name: task.name });
    });

    control.post('/docs/:id/save-elsewhere', (req, res) => {
        const doc = store.find('project_documents', req.params.id);
        if (!doc) return res.status(404).json({ done: false, message: 'No such document' });
        const body = req.body || {};
        const other = store.collection('users').find((u) => u.name === (body.name || 'Ben Okafor'));
        const sections = Array.isArray(doc.content && doc.content.sections) ? doc.content.sections : [];
        doc.content = { version: 2, sections: [...sections, para(ids.next(), text(String(body.text || 'Edited elsewhere.')))] };
        touch(doc, other ? other.id : null);
        return ok(res, summary(doc));
    });
};
