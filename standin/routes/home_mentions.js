'use strict';
// The Home card of comments that mention the member: every comment of the member's active team whose text
// holds "@" and the member's name, written by someone else, newest first. Seeded comments on the demo
// project's tasks 3, 5 and 6 mention Ada (user 1); a posted comment that tags a member shows up on that
// member's card.
const { memberOfUser, userOfMember } = require('./_people');

const ENTITIES = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&#39;': "'" };
const EXCERPT_LENGTH = 140;

// The comment's HTML as one line of plain text, cut to the excerpt length.
function excerptOf(html) {
    const text = String(html).replace(/<br\s*\/?>|<\/p>/gi, ' ').replace(/<[^>]*>/g, '')
        .replace(/&(amp|lt|gt|quot|#39);/g, (e) => ENTITIES[e]).replace(/\s+/g, ' ').trim();
    return text.length > EXCERPT_LENGTH ? `${text.slice(0, EXCERPT_LENGTH - 1)}…` : text;
}

module.exports = function register(app, ctx) {
    const { ok, handler, store } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('home_mentions', ({ data, ids: seedIds, clock: seedClock }) => {
        const at = (hours) => new Date(seedClock.nowMs() - hours * 3600 * 1000).toISOString();
        const comment = (n, task, author, html, hours) => ({
            id: seedIds.stable('task_comment', n),
            task_id: seedIds.stable('task', task),
            team_member_id: seedIds.stable('team_member', author),
            content: html,
            created_at: at(hours),
            is_edited: false,
            is_deleted: false,
            reactions: {},
            attachments: [],
        });
        data.task_comments = (data.task_comments || []).concat([
            comment(101, 3, 2, '<p><span class="mention">@Ada Lindqvist</span> can you sign off the copy '
                + 'for the landing page? The legal team asked for one more look &amp; a date.</p>', 2),
            comment(102, 5, 3, '<p>Blocked on the API keys, <span class="mention">@Ada Lindqvist</span>.</p>', 26),
            comment(103, 6, 4, '<p>Numbers are in. <span class="mention">@Ada Lindqvist</span> FYI</p>', 75),
        ]);
    });

    app.get('/api/v1/home/mentions', handler((req, res) => {
        const user = requireUser(req);
        const member = memberOfUser(ctx, user);
        const limit = Math.max(0, Math.min(50, parseInt(req.query.limit, 10) || 5));
        const tag = `@${user.name}`;
        const rows = [];
        for (const comment of store.collection('task_comments')) {
            if (comment.is_deleted || (member && comment.team_member_id === member.id)) continue;
            if (!excerptOf(comment.content).includes(tag)) continue;
            const task = store.find('tasks', comment.task_id);
            const project = task && store.find('projects', task.project_id);
            if (!project || project.team_id !== user.active_team_id) continue;
            const author = userOfMember(ctx, comment.team_member_id);
            rows.push({
                id: comment.id,
                task_id: task.id,
                task_name: task.name,
                project_id: project.id,
                project_name: project.name,
                project_color: project.color_code || null,
                author_name: author ? author.name : '',
                author_avatar_url: author ? author.avatar_url || null : null,
                author_team_member_id: comment.team_member_id,
                excerpt: excerptOf(comment.content),
                created_at: comment.created_at,
            });
        }
        rows.sort((a, b) => (a.created_at < b.created_at ? 1 : -1));
        ok(res, rows.slice(0, limit));
    }));
};
