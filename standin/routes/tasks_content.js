'use strict';
// What the task panel's content shows on the demo project's first task (TLW-1): a description with
// headings, nested lists, ticks, code, a quote and links of several schemes; a thread with an edited
// comment, a deleted one with its file, and a reaction kind the client does not know. (Its files already
// hold a picture: attachments.js.)
module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('task_content', ({ data, ids: seedIds, clock: seedClock }) => {
        const task = data.tasks.find((t) => t.id === seedIds.stable('task', 1));
        if (task) {
            task.description = [
                '<h1>Launch plan</h1>',
                '<p>Everything that has to happen before <strong>Friday</strong>. The brief is on ',
                '<a href="https://example.com/brief" rel="noopener noreferrer" target="_blank">the wiki</a>; ',
                'questions to <a href="mailto:launch@demo.tallowen.test" rel="noopener noreferrer" target="_blank">',
                'the launch team</a>. <a href="javascript:alert(1)">This one</a> and ',
                '<a href="file:///etc/hosts">that one</a> are not links.</p>',
                '<h2>Steps</h2>',
                '<ol><li data-list="ordered">Freeze the <em>release</em> branch</li>',
                '<li data-list="ordered">Run the <code>smoke</code> tests</li>',
                '<li data-list="bullet" class="ql-indent-1">on staging</li>',
                '<li data-list="bullet" class="ql-indent-1">on the <u>customer</u> sandbox</li>',
                '<li data-list="ordered">Tag the build</li>',
                '<li data-list="checked">Release notes written</li>',
                '<li data-list="unchecked">Release notes <s>approved</s> reviewed</li></ol>',
                '<h3>Rollback</h3>',
                '<blockquote>Ship small, ship often.</blockquote>',
                '<pre class="ql-syntax">make release VERSION=2.4\nmake rollback VERSION=2.3</pre>',
                '<p>The end.</p>',
            ].join('');
        }
        const member = (n) => seedIds.stable('team_member', n);
        const first = (data.task_comments || []).find((c) => c.id === seedIds.stable('task_comment', 1));
        if (first) first.reactions.sparkles = [member(5)];
        (data.task_comments || []).push({
            id: seedIds.stable('task_comment', 5),
            task_id: seedIds.stable('task', 1),
            team_member_id: member(3),
            content: '<p>Posted in the wrong task.</p>',
            created_at: new Date(seedClock.nowMs() - 10 * 3600 * 1000).toISOString(),
            is_edited: false,
            is_deleted: true,
            reactions: { like: [member(1)] },
            attachments: [{ id: seedIds.stable('comment_file', 5), name: 'wrong-file.csv', type: 'text/csv', size: 812 }],
        });
    });
};
