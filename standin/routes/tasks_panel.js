'use strict';
// What the task panel reads beyond the task itself: the documents that mention a task, a task whose
// assignee scope makes it read-only, a sub-task in a status its project lacks, an assignee who left, a
// history that covers every kind of change, and a switch that refuses the next realtime edit of a task (to
// show how the panel takes a refused edit back).
//
// Control: PUT /__standin/tasks/refuse-next-write {"refuse": true} refuses the next single-task edit sent over
// the realtime channel (cleared by that edit, by {"refuse": false} and by a reset).

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, control } = ctx;
    const { requireUser } = ctx.sessions;
    let refuseNext = false;
    ctx.onReset(() => {
        refuseNext = false;
    });
    // Asked by the realtime edits: true once after the switch was set.
    ctx.tasks.takeWriteRefusal = () => {
        const refused = refuseNext;
        refuseNext = false;
        return refused;
    };
    control.put('/tasks/refuse-next-write', (req, res) => {
        refuseNext = Boolean(req.body && req.body.refuse === true);
        return ok(res, { refuse: refuseNext });
    });

    store.addSeed('tasks_panel', ({ data, ids: seedIds, clock }) => {
        const now = clock.nowMs();
        const at = (hours) => new Date(now + hours * 3600 * 1000).toISOString();
        const task = (n) => (data.tasks || []).find((t) => t.id === seedIds.stable('task', n));
        const person = (name) => ({ name, avatar_url: null, color_code: null });
        // "Build the sync service": one entry of every kind the panel words; the service lists them oldest first.
        const sync = task(3);
        if (sync) {
            sync.activity = [
                ['status', 'update', 'To do', 'In progress'],
                ['priority', 'update', null, 'Critical'],
                ['end_date', 'update', at(-200), null],
                ['start_date', 'update', null, at(-120)],
                ['assignee', 'assign', null, null, { assigned_user: person('Dritan Hoxha') }],
                ['assignee', 'unassign', null, 'Ben Okafor'],
                ['label', 'assign', null, null, { label_data: person('Backend') }],
                ['label', 'delete', null, 'Urgent'],
                ['description', 'update', '<p>Old</p>', '<p>New</p>'],
                ['attachment', 'create', null, 'sync.pdf'],
                ['attachment', 'delete', 'old.pdf', null],
                ['comment', 'create', null, null],
                ['archive', 'update', 'false', 'true'],
                ['archive', 'update', 'true', 'false'],
                ['progress', 'update', '20', '40'],
                ['story points', 'update', '3', '5'],
            ].map(([attribute, kind, previous, current, extra], i) => ({
                created_at: at(-100 + i),
                attribute_type: attribute,
                log_type: kind,
                previous,
                current,
                done_by: i === 3 ? null : person('Ada Lindqvist'),
                ...(extra || {}),
            })).reverse();  // kept newest first, as the activity route turns them round
        }
        // "Retry policy for failed syncs", a sub-task, sits in a status of another project (the "Done" of the
        // second demo project), which its own project does not have.
        const retry = task(11);
        if (retry) retry.status_id = seedIds.stable('task_status', 23);
        // "Prepare the release notes" is still assigned to a member who has left the team (an id that no
        // longer names anyone).
        const notes = task(5);
        if (notes) notes.assignees = [...notes.assignees, seedIds.stable('team_member', 99)];
        // "Plan the beta feedback round": read-only for its assignee scope.
        const scoped = task(6);
        if (scoped) scoped.assignee_scope_readonly = true;
        // A design document mentions "Build the sync service".
        data.task_backlinks = sync ? [{
            id: seedIds.stable('project_document', 1), project_id: sync.project_id, task_id: sync.id,
            title: 'Sync service design notes',
        }] : [];
    });

    app.get('/api/v1/project-documents/task-backlinks/:taskId', handler((req, res) => {
        requireUser(req);
        const task = store.find('tasks', req.params.taskId);
        if (!task) throw new HttpError(404, 'Task not found');
        return ok(res, store.collection('task_backlinks').filter((b) => b.task_id === task.id)
            .map((b) => ({ id: b.id, project_id: b.project_id, title: b.title })));
    }));
};
