'use strict';
// Task comments: the list of a task, posting with mentions and files sent inline as Base64 data
// addresses, reactions, deletion and the download address of an attached file. Every change is announced
// to the task's project room on event "5" with the task id. Seeded comments sit on the demo project's
// first tasks; their ids are ids.stable('task_comment', n).
const { memberOfUser, userOfMember, requireTask, announce, escapeHtml } = require('./_people');
const ledger = require('./_ledger');

const REACTIONS = ['like', 'love', 'celebrate', 'support', 'insightful', 'curious'];
// 25 MiB, as the client checks before it sends.
const MAX_FILE_BYTES = 26214400;
const DATA_URL = /^data:([^;,]*);base64,([A-Za-z0-9+/=]*)$/;

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store, ids, clock } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('comments', ({ data, ids: seedIds, clock: seedClock }) => {
        const at = (hours) => new Date(seedClock.nowMs() - hours * 3600 * 1000).toISOString();
        const member = (n) => seedIds.stable('team_member', n);
        const comment = (n, task, author, html, hours, extra = {}) => ({
            id: seedIds.stable('task_comment', n),
            task_id: seedIds.stable('task', task),
            team_member_id: member(author),
            content: html,
            created_at: at(hours),
            is_edited: false,
            is_deleted: false,
            reactions: {},
            attachments: [],
            ...extra,
        });
        data.task_comments = [
            comment(1, 1, 1, '<p>The plan is in the shared folder.</p><p>Please read it before Friday.</p>', 50, {
                reactions: { like: [member(2), member(3)], celebrate: [member(4)] },
                attachments: [{
                    id: seedIds.stable('comment_file', 1), name: 'launch-plan.pdf', type: 'application/pdf',
                    size: 48213,
                }],
            }),
            comment(2, 1, 2, '<p>Read it &amp; left notes on the timeline.</p>', 30, { is_edited: true }),
            comment(3, 2, 3, '<p>@Ben Okafor can you check the column widths?</p>', 20, {
                reactions: { insightful: [member(2)] },
            }),
            comment(4, 4, 4, '<p>The timeout happens after 30 s<br/>on slow networks only.</p>', 6),
        ];
    });

    const view = (comment) => {
        const author = userOfMember(ctx, comment.team_member_id);
        const reactions = {};
        for (const [type, members] of Object.entries(comment.reactions)) {
            if (!members.length) continue;
            reactions[type] = {
                count: members.length,
                reacted_member_ids: members,
                reacted_members: members.map((m) => (userOfMember(ctx, m) || { name: '' }).name),
            };
        }
        return {
            id: comment.id,
            rawContent: comment.content,
            user_id: author ? author.id : null,
            team_member_id: comment.team_member_id,
            member_name: author ? author.name : null,
            avatar_url: author ? author.avatar_url : null,
            created_at: comment.created_at,
            is_edited: comment.is_edited,
            is_deleted: comment.is_deleted,
            reactions,
            attachments: comment.attachments,
        };
    };

    const requireComment = (id, taskId) => {
        const comment = store.find('task_comments', String(id || ''));
        if (!comment || (taskId !== undefined && comment.task_id !== taskId)) {
            throw new HttpError(404, 'Comment not found');
        }
        return comment;
    };

    app.get('/api/v1/task-comments/download', handler((req, res) => {
        const user = requireUser(req);
        const comment = store.collection('task_comments').find(
            (c) => c.attachments.some((a) => a.id === req.query.id));
        if (!comment) throw new HttpError(404, 'File not found');
        requireTask(ctx, user, comment.task_id);
        const name = encodeURIComponent(String(req.query.file || 'file'));
        ok(res, { url: `http://127.0.0.1:${ctx.port()}/blob-sink/${req.query.id}?name=${name}` });
    }));

    app.get('/api/v1/task-comments/:taskId', handler((req, res) => {
        const user = requireUser(req);
        const task = requireTask(ctx, user, req.params.taskId);
        const comments = store.collection('task_comments').filter((c) => c.task_id === task.id);
        ok(res, comments.map(view));
    }));

    app.post('/api/v1/task-comments', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const task = requireTask(ctx, user, body.task_id);
        const member = memberOfUser(ctx, user);
        if (!member) throw new HttpError(403, 'Not a member of this team');
        const content = typeof body.content === 'string' ? body.content.trim() : '';
        const files = Array.isArray(body.attachments) ? body.attachments : [];
        if (!content && !files.length) return refuse(res, 'A comment needs text or a file');
        const attachments = [];
        for (const file of files) {
            const match = typeof file.file === 'string' ? DATA_URL.exec(file.file) : null;
            if (!match) return refuse(res, 'An attached file is not a Base64 data address');
            const size = Buffer.from(match[2], 'base64').length;
            if (size !== file.size) return refuse(res, `The file ${file.file_name} is not the size it claims`);
            if (size > MAX_FILE_BYTES) {
                return refuse(res, 'This file is too large to upload.', { errorCode: 'FILE_TOO_LARGE' });
            }
            attachments.push({ id: ids.next(), name: String(file.file_name || 'file'), type: match[1] || null, size });
        }
        const mentions = Array.isArray(body.mentions) ? body.mentions : [];
        let html = escapeHtml(content).replace(/\n/g, '<br>');
        for (const mention of mentions) {
            if (!mention || typeof mention.name !== 'string') continue;
            const tag = `@${escapeHtml(mention.name)}`;
            html = html.split(tag).join(`<span class="mention">${tag}</span>`);
        }
        const comment = store.insert('task_comments', {
            task_id: task.id,
            team_member_id: member.id,
            content: `<p>${html}</p>`,
            created_at: clock.iso(),
            is_edited: false,
            is_deleted: false,
            reactions: {},
            attachments,
        });
        announce(ctx, task, '5');
        ok(res, view(comment));
    }));

    app.put('/api/v1/task-comments/reaction/:commentId', handler((req, res) => {
        const user = requireUser(req);
        const task = requireTask(ctx, user, req.query.task_id);
        const comment = requireComment(req.params.commentId, task.id);
        const type = String(req.query.reaction_type || '');
        if (!REACTIONS.includes(type)) return refuse(res, `Unknown reaction "${type}"`);
        const member = memberOfUser(ctx, user);
        if (!member) throw new HttpError(403, 'Not a member of this team');
        const before = Object.keys(comment.reactions).find((k) => comment.reactions[k].includes(member.id));
        for (const key of Object.keys(comment.reactions)) {
            comment.reactions[key] = comment.reactions[key].filter((m) => m !== member.id);
            if (!comment.reactions[key].length) delete comment.reactions[key];
        }
        if (before !== type) comment.reactions[type] = [...(comment.reactions[type] || []), member.id];
        announce(ctx, task, '5');
        ok(res, null);
    }));

    app.delete('/api/v1/task-comments/:commentId/:taskId', handler((req, res) => {
        const user = requireUser(req);
        const task = requireTask(ctx, user, req.params.taskId);
        const comment = requireComment(req.params.commentId, task.id);
        const member = memberOfUser(ctx, user);
        if (!(member && member.id === comment.team_member_id) && !ledger.managesTeam(ctx, user.id, user.active_team_id)) {
            throw new HttpError(403, 'Only the author can delete this comment');
        }
        comment.is_deleted = true;
        comment.attachments = [];
        announce(ctx, task, '5');
        ok(res, null);
    }));
};
