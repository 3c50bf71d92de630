'use strict';
// GitHub records of one demo task for the task panel's development card and its branch dialog:
// ids.stable('task', 3) has a pull request in every state, a deleted branch and six commits, and offers two
// repositories (design-tokens answers its branch list slowly). Creating a branch whose name ends in
// "-conflict", "-no-base" or "-forbidden" answers 409, 404 or 403 ("-broken": 500). Registered before tasks_planning.js, so these answers come first; other tasks fall through.
//
// "92" announcements for given task ids: POST /__standin/realtime/emit {"event": "92",
// "payload": {"task_ids": [...]}, "room": project id}.

const REPOSITORIES = [
    { repository_id: '4711', full_name: 'tallowen/launch-site', default_base_branch: 'main' },
    { repository_id: '4712', full_name: 'tallowen/design-tokens', default_base_branch: 'develop' },
];
const SLOW_BRANCHES_MS = 1500;

module.exports = function registerGithubPieces(app, ctx) {
    const { ok, HttpError, store, ids, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const richTask = () => ids.stable('task', 3);
    // Serves the rich task only; every other task goes on to the general GitHub routes.
    const forRichTask = (fn) => {
        const served = signedIn(fn);
        return (req, res, next) => (req.params.taskId === richTask() ? served(req, res, next) : next());
    };
    // The links unlinked from the rich task, kept in the store (so an unlink outlives a restart).
    const removed = { has: (id) => store.collection('github_removed_links').some((r) => r.id === id),
        add: (id) => { if (!removed.has(id)) store.collection('github_removed_links').push({ id }); } };

    const pr = (n, title, extra) => ({
        link_id: `pr-${n}`, number: n, title, state: 'open', is_draft: false, merged: false, review_state: null,
        head_branch: `feature/PRJ-3-${n}`, author_login: 'ada', author_avatar_url: null,
        html_url: `https://github.com/tallowen/launch-site/pull/${n}`, repository: 'tallowen/launch-site', ...extra,
    });
    const development = (task) => {
        const at = (hoursAgo) => new Date(Date.parse(clock.iso()) - hoursAgo * 3600 * 1000).toISOString();
        const reply = {
            has_linked_repositories: true, task_key: task.task_key, task_name: task.name, repositories: REPOSITORIES,
            pull_requests: [
                pr(21, 'Merged work', { state: 'closed', merged: true }),
                pr(22, 'Closed without merging', { state: 'closed' }),
                pr(23, 'Work in progress', { is_draft: true, review_state: 'approved' }),
                pr(24, 'Ready to ship', { review_state: 'approved' }),
                pr(25, 'Needs another look', { review_state: 'changes_requested' }),
                pr(26, 'Waiting for review', { review_state: 'review_required', head_branch: null }),
            ],
            branches: [
                { link_id: 'br-1', name: `feature/${task.task_key}-launch-plan`, repository: 'tallowen/launch-site', is_deleted: false, html_url: 'https://github.com/tallowen/launch-site/tree/feature/launch-plan' },
                { link_id: 'br-2', name: `bugfix/${task.task_key}-old-try`, repository: 'tallowen/launch-site', is_deleted: true, html_url: '' },
            ],
            commits: [1, 2, 3, 4, 5, 6].map((n) => ({
                link_id: `c-${n}`, sha: `${n}a3f9c2e7d1b${n}`, message: `${task.task_key} Step ${n} of the plan\n\nDetails of step ${n}.`,
                author_name: n % 2 ? 'Ada Lindqvist' : 'Ben Okafor', committed_at: at(n * 5),
                html_url: n === 6 ? null : `https://github.com/tallowen/launch-site/commit/${n}a3f9c2e`, repository: 'tallowen/launch-site',
            })),
        };
        for (const key of ['pull_requests', 'branches', 'commits']) reply[key] = reply[key].filter((l) => !removed.has(l.link_id));
        return reply;
    };

    app.get('/api/v1/github/tasks/:taskId/development', forRichTask((req, res) => {
        const task = store.find('tasks', req.params.taskId);
        if (!task) throw new HttpError(404, 'Task not found');
        return ok(res, development(task));
    }));
    app.delete('/api/v1/github/tasks/:taskId/links/:linkId', forRichTask((req, res) => {
        if (req.params.linkId === 'br-2') throw new HttpError(500, 'GitHub did not answer');
        removed.add(req.params.linkId);
        return ok(res, null);
    }));
    app.get('/api/v1/github/tasks/:taskId/branches', forRichTask((req, res) => {
        const repository = String(req.query.repository_id || '');
        const answer = () => ok(res, repository === '4712'
            ? { default_branch: 'develop', branches: ['develop', 'main', 'tokens/next'] }
            : { default_branch: 'main', branches: ['main', 'develop', 'release/1.0', 'Release/2.0'] });
        if (repository === '4712') return setTimeout(answer, SLOW_BRANCHES_MS);
        return answer();
    }));
    app.post('/api/v1/github/tasks/:taskId/branches', forRichTask((req, res) => {
        const name = String(req.body.name || '');
        if (name.endsWith('-conflict')) throw new HttpError(409, 'A branch of that name exists');
        if (name.endsWith('-no-base')) throw new HttpError(404, 'Base branch not found');
        if (name.endsWith('-forbidden')) throw new HttpError(403, 'Resource not accessible by integration');
        if (name.endsWith('-broken')) throw new HttpError(500, 'GitHub did not answer');
        return ok(res, {
            name, html_url: `https://github.com/tallowen/launch-site/tree/${name}`,
            checkout_command: `git fetch origin && git checkout ${name}`,
        });
    }));
};
