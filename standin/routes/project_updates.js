'use strict';
// A project's updates thread under /api/v1/project-comments and /api/v1/project-comment-reactions:
// the list, posting with mentions, replies and inline Base64 attachments, reactions, editing with its
// history, deletion, pins, the mention candidates, the read marks and the inbox conversations. Every
// write is announced on the socket ("29" new, "30"/"31" reactions, "32" edited, "85" deleted, "86" pin)
// with {"project_id"}. The demo project's thread is seeded; its ids are ids.stable('project_comment', n).
const ledger = require('./_ledger');
const { teamProject } = require('./_people');

const DATA_URL = /^data:([^;,]*);base64,([A-Za-z0-9+/=]*)$/;

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, ids, clock, server } = ctx;
    const { requireUser } = ctx.sessions;

    // The picture lives on the stand-in itself (its sample files), so thumbnails load; the address names
    // the port the stand-in listens on, known only once it runs.
    const sampleAttachment = (file) => Object.defineProperty(file, 'url', {
        enumerable: true,
        get: () => `http://127.0.0.1:${server.address() ? server.address().port : 0}/files/samples/${file.name}`,
    });

    store.addSeed('project_comments', ({ data, ids: seedIds, clock: seedClock }) => {
        const project = seedIds.stable('project', 1);
        const user = (n) => seedIds.stable('user', n);
        const at = (minutes) => new Date(seedClock.nowMs() - minutes * 60 * 1000).toISOString();
        const comment = (n, author, content, minutes, extra = {}) => ({
            id: seedIds.stable('project_comment', n), project_id: project, user_id: user(author), content,
            mentions: [], reactions: [], is_deleted: false, reply_to_id: null, pinned_at: null, pinned_by: null,
            attachments: [], history: [], created_at: at(minutes), ...extra,
        });
        data.project_comments = [
            comment(1, 2, 'Kick-off notes are up: https://example.com/kickoff &amp; the <b>agenda</b>.', 3 * 24 * 60, {
                pinned_at: at(3 * 24 * 60 - 5), pinned_by: user(1),
                attachments: [{ id: seedIds.stable('project_comment_file', 1), name: 'kickoff.pdf',
                    url: 'https://files.example.com/kickoff.pdf', type: 'application/pdf', size: 48213 }],
            }),
            comment(2, 3, 'Thanks {0}! I added the timeline.', 26 * 60, {
                mentions: [{ user_name: 'Ben Okafor', user_email: 'ben@demo.tallowen.test' }],
                reactions: [{ emoji: '👍', users: [user(1), user(2)] }, { emoji: '🎉', users: [user(4)] }],
            }),
            comment(3, 3, 'And the budget sheet.', 26 * 60 - 2, {
                attachments: [
                    sampleAttachment({ id: seedIds.stable('project_comment_file', 2), name: 'moodboard.png',
                        type: 'image/png', size: 120400 }),
                    { id: seedIds.stable('project_comment_file', 3), name: 'local-copy.txt',
                        url: 'file:///etc/passwd', type: 'text/plain', size: 12 },
                ],
            }),
            comment(4, 4, 'Draft removed', 90, { is_deleted: true }),
            comment(5, 1, 'Let us meet on Thursday, {0}.', 60, {
                reply_to_id: seedIds.stable('project_comment', 2),
                mentions: [{ user_name: 'Carla Mendes', user_email: 'carla@demo.tallowen.test' }],
                history: [{ previous_content: 'Let us meet on Wednesday.', new_content: 'Let us meet on Thursday, {0}.',
                    edited_by: user(1), edited_at: at(50) }],
                reactions: [{ emoji: '❤️', users: [user(3)] }],
            }),
            comment(6, 4, 'Replying to a removed draft.', 30, { reply_to_id: seedIds.stable('project_comment', 4) }),
        ];
        data.project_comment_reads = [];
    });

    const nameOf = (userId) => {
        const user = userId ? store.find('users', userId) : null;
        return user ? user.name : '';
    };
    const projectFor = (user, id) => teamProject(ctx, user, id);
    const commentFor = (user, id) => {
        const comment = store.find('project_comments', String(id || ''));
        if (!comment) throw new HttpError(404, 'Update not found');
        projectFor(user, comment.project_id);
        return comment;
    };
    // The text of an update without markup, its mentions written as "@name".
    const plain = (c) => String(c.content || '')
        .replace(/\{(\d+)\}/g, (all, i) => (c.mentions[Number(i)] ? `@${c.mentions[Number(i)].user_name}` : all))
        .replace(/<[^>]*>/g, '').slice(0, 120);
    const shape = (c) => {
        const reply = c.reply_to_id ? store.find('project_comments', c.reply_to_id) : null;
        const last = c.history.length ? c.history[c.history.length - 1] : null;
        return {
            id: c.id, content: c.is_deleted ? '' : c.content, user_id: c.user_id, created_by: nameOf(c.user_id),
            avatar_url: null, created_at: c.created_at, edited: c.history.length > 0, edit_count: c.history.length,
            last_edited_at: last ? last.edited_at : null, last_edited_by_name: last ? nameOf(last.edited_by) : null,
            mentions: c.mentions,
            reactions: c.reactions.filter((r) => r.users.length).map((r) => ({
                emoji: r.emoji, count: r.users.length,
                users: r.users.map((u) => ({ user_id: u, user_name: nameOf(u) })),
            })),
            is_deleted: c.is_deleted, reply_to_id: c.reply_to_id,
            reply_to: reply ? { id: reply.id, author_name: nameOf(reply.user_id),
                content_snippet: reply.is_deleted ? '' : plain(reply), is_deleted: reply.is_deleted } : null,
            pinned_at: c.pinned_at, pinned_by_name: c.pinned_by ? nameOf(c.pinned_by) : null,
            attachments: c.attachments,
        };
    };
    const announce = (projectId, event) => ctx.io.emit(event, { project_id: projectId });
    const ofProject = (projectId) => store.collection('project_comments').filter((c) => c.project_id === projectId);

    app.get('/api/v1/project-comments/project-comments/:projectId', handler((req, res) => {
        const project = projectFor(requireUser(req), req.params.projectId);
        return ok(res, ofProject(project.id).map(shape));
    }));

    app.put('/api/v1/project-comments/read/:projectId', handler((req, res) => {
        const user = requireUser(req);
        const project = projectFor(user, req.params.projectId);
        const reads = store.collection('project_comment_reads');
        const mark = reads.find((r) => r.project_id === project.id && r.user_id === user.id);
        if (mark) mark.at = clock.iso();
        else reads.push({ project_id: project.id, user_id: user.id, at: clock.iso() });
        return ok(res, {});
    }));

    app.get('/api/v1/project-comments/inbox/conversations', handler((req, res) => {
        const user = requireUser(req);
        const projects = store.collection('projects').filter((p) => p.team_id === user.active_team_id);
        const rows = [];
        for (const project of projects) {
            const thread = ofProject(project.id);
            if (!thread.length) continue;
            const last = thread[thread.length - 1];
            const read = store.collection('project_comment_reads')
                .find((r) => r.project_id === project.id && r.user_id === user.id);
            rows.push({
                id: project.id, name: project.name, color_code: project.color_code || null, last_comment_id: last.id,
                last_at: last.created_at, author_name: nameOf(last.user_id), last_preview: plain(last),
                unread_count: thread.filter((c) => c.user_id !== user.id && (!read || c.created_at > read.at)).length,
            });
        }
        return ok(res, rows);
    }));

    app.get('/api/v1/project-comments/pinned/:projectId', handler((req, res) => {
        const project = projectFor(requireUser(req), req.params.projectId);
        return ok(res, ofProject(project.id).filter((c) => c.pinned_at && !c.is_deleted).map((c) => ({
            id: c.id, created_by: nameOf(c.user_id), content_preview: plain(c),
            pinned_by_name: c.pinned_by ? nameOf(c.pinned_by) : null, created_at: c.created_at,
        })));
    }));

    app.get('/api/v1/project-comments/project-members/:projectId', handler((req, res) => {
        const project = projectFor(requireUser(req), req.params.projectId);
        const people = store.collection('project_members')
            .filter((m) => m.project_id === project.id && m.team_member_id && !m.pending_invitation)
            .map((m) => ledger.person(ctx, m.team_member_id))
            .filter((p) => p && p.user_id)
            .map((p) => ({ id: p.user_id, name: p.name, email: p.email, avatar_url: p.avatar_url }));
        return ok(res, people.slice(0, Number(req.query.size) || 100));
    }));

    app.post('/api/v1/project-comments/attachment/upload', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        projectFor(user, body.project_id);
        const match = DATA_URL.exec(String(body.fileData || ''));
        if (!match || !body.fileName) throw new HttpError(400, 'A file is required');
        const size = Buffer.from(match[2], 'base64').length;
        const key = `project-comments/${ids.next()}`;
        return ok(res, { name: String(body.fileName), url: `https://files.example.com/${key}`, key,
            type: body.fileType || null, size });
    }));

    app.post('/api/v1/project-comments', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const project = projectFor(user, body.project_id);
        const text = String(body.content || '').trim();
        if (!text) throw new HttpError(400, 'An update needs text');
        const mentions = Array.isArray(body.mentions) ? body.mentions : [];
        // Stored with "{i}" for each mentioned person, as the service does.
        let content = text.replace(/[&<>]/g, (ch) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' })[ch]);
        const stored = [];
        mentions.forEach((m) => {
            const person = store.find('users', String(m.id || ''));
            const name = String(m.name || '');
            if (!name || !content.includes(`@${name}`)) return;
            content = content.split(`@${name}`).join(`{${stored.length}}`);
            stored.push({ user_name: name, user_email: person ? person.email : null });
        });
        const comment = {
            id: ids.next(), project_id: project.id, user_id: user.id, content, mentions: stored,
            reactions: [], is_deleted: false, reply_to_id: body.reply_to_id || null, pinned_at: null, pinned_by: null,
            attachments: (Array.isArray(body.attachments) ? body.attachments : []).map((a) => ({
                id: ids.next(), name: a.name, url: a.url, type: a.type || null, size: a.size || 0,
            })),
            history: [], created_at: clock.iso(),
        };
        store.collection('project_comments').push(comment);
        announce(project.id, '29');
        return ok(res, shape(comment));
    }));

    app.delete('/api/v1/project-comments/delete/:id', handler((req, res) => {
        const user = requireUser(req);
        const comment = commentFor(user, req.params.id);
        if (comment.user_id !== user.id) throw new HttpError(403, 'Only the author can delete an update');
        comment.is_deleted = true;
        announce(comment.project_id, '85');
        return ok(res, {});
    }));

    app.put('/api/v1/project-comments/pin/:id', handler((req, res) => {
        const user = requireUser(req);
        const comment = commentFor(user, req.params.id);
        const pinned = Boolean((req.body || {}).pinned);
        comment.pinned_at = pinned ? clock.iso() : null;
        comment.pinned_by = pinned ? user.id : null;
        announce(comment.project_id, '86');
        return ok(res, {});
    }));

    app.put('/api/v1/project-comment-reactions/edit', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const comment = commentFor(user, body.comment_id);
        if (comment.user_id !== user.id) throw new HttpError(403, 'Only the author can edit an update');
        const content = String(body.content || '').trim();
        if (!content) throw new HttpError(400, 'An update needs text');
        comment.history.push({ previous_content: comment.content, new_content: content, edited_by: user.id,
            edited_at: clock.iso() });
        comment.content = content;
        announce(comment.project_id, '32');
        return ok(res, {});
    }));

    app.get('/api/v1/project-comment-reactions/edit-history/:id', handler((req, res) => {
        const comment = commentFor(requireUser(req), req.params.id);
        return ok(res, { history: comment.history.map((h) => ({ previous_content: h.previous_content,
            new_content: h.new_content, edited_by_name: nameOf(h.edited_by), edited_at: h.edited_at })) });
    }));

    for (const [path, add] of [['add', true], ['remove', false]]) {
        app.post(`/api/v1/project-comment-reactions/reactions/${path}`, handler((req, res) => {
            const user = requireUser(req);
            const body = req.body || {};
            const comment = commentFor(user, body.comment_id);
            const emoji = String(body.emoji || '');
            if (!emoji) throw new HttpError(400, 'An emoji is required');
            let reaction = comment.reactions.find((r) => r.emoji === emoji);
            if (!reaction && add) comment.reactions.push(reaction = { emoji, users: [] });
            if (reaction) {
                reaction.users = reaction.users.filter((u) => u !== user.id);
                if (add) reaction.users.push(user.id);
            }
            announce(comment.project_id, add ? '30' : '31');
            return ok(res, {});
        }));
    }

};
