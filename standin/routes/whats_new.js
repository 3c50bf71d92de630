'use strict';
// Release notes ("What's new"). The seed has two releases; the newest one that a user has not dismissed is
// that user's current release. Dismissals are kept per user until the next reset.
//
//   GET  /api/v1/whats-new/current          the current release of the signed-in user, or null
//   GET  /api/v1/whats-new/releases/:id     one release, or null when there is no such release
//   POST /api/v1/whats-new/dismiss          {"release_id": id}; an unknown id is refused

const { DAY } = require('./_days');

module.exports = function register(app, ctx) {
    const { ok, refuse, store, clock } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('whats_new', ({ data }) => {
        const at = (daysAgo) => new Date(clock.nowMs() - daysAgo * DAY).toISOString();
        data.releases = [
            {
                id: 12,
                title: 'Jump anywhere',
                body_markdown: [
                    '## Jump palette',
                    'Press **Ctrl+K** anywhere to find a task, a project, a client or a page.',
                    'Paste a Tallowen link to open it straight away.',
                    '',
                    '## Also new',
                    '- Release notes like these, right in the app',
                    '- An offline banner that tells you when you see saved data',
                    '- Faster task lists in large projects',
                    '',
                    'Shortcuts are listed under `Help › Keyboard shortcuts`.',
                    '',
                    '> Questions? Write to [support](mailto:support@tallowen.test) or read the [guide](https://tallowen.test/guide).',
                ].join('\n'),
                published_at: at(2),
                changelog_url: 'https://tallowen.test/changelog',
            },
            {
                id: 11,
                title: 'Time off in the calendar',
                body_markdown: 'Time off now shows in the team calendar.\nPlanned absences are marked in the workload view.',
                published_at: at(30),
                changelog_url: null,
            },
        ];
        data.releaseDismissals = [];
    });

    const dismissed = (user, id) =>
        store.collection('releaseDismissals').some((d) => d.user_id === user.id && String(d.release_id) === String(id));

    app.get('/api/v1/whats-new/current', signedIn((req, res, user) => {
        const current = store.collection('releases')
            .filter((r) => !dismissed(user, r.id))
            .sort((a, b) => b.published_at.localeCompare(a.published_at))[0];
        return ok(res, current || null);
    }));

    app.get('/api/v1/whats-new/releases/:id', signedIn((req, res) => {
        const release = store.collection('releases').find((r) => String(r.id) === req.params.id);
        return ok(res, release || null);
    }));

    app.post('/api/v1/whats-new/dismiss', signedIn((req, res, user) => {
        const id = req.body && req.body.release_id;
        if (!store.collection('releases').some((r) => String(r.id) === String(id))) {
            return refuse(res, 'Release not found');
        }
        if (!dismissed(user, id)) store.collection('releaseDismissals').push({ user_id: user.id, release_id: String(id) });
        return ok(res, { release_id: String(id) });
    }));
};
