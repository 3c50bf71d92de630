'use strict';
// What the project page's header works with: the project's notification subscribers, changed over the
// realtime channel ("24": mode 0 subscribes, 1 unsubscribes; the answer is the project's subscriber list, to
// the sender alone), which the project detail reads back as "subscribed"; a project that restricts task
// creation (Support Playbook: only owners and administrators may add tasks); and a task template nested
// three deep whose deepest task gives its minutes as numeric text.
//
// Template detail answers can be slowed per template with a delay fault on its path
// (`POST /__standin/faults` with "path": "/api/v1/task-templates/<id>" and "delayMs").

const LAUNCH_PLAN = {
    name: 'Launch plan', scope: 'team', by: 1,
    tasks: [
        { name: 'Plan the launch', total_minutes: 60, sub_tasks: [
            { name: 'Draft the timeline', total_minutes: 30, sub_tasks: [
                { name: 'Confirm the dates', total_minutes: '45' }] }] },
        { name: 'Announce the launch', total_minutes: 20 },
    ],
};

module.exports = function register(app, ctx) {
    const { store, clock } = ctx;
    const { handle, parseMap } = ctx.realtime;

    store.addSeed('workspace_header', ({ data, ids: seedIds, clock: seedClock }) => {
        data.project_subscribers = [];
        const playbook = (data.projects || []).find((p) => p.id === seedIds.stable('project', 7));
        if (playbook) playbook.restrict_task_creation = true;
        if (!Array.isArray(data.task_templates)) data.task_templates = [];
        data.task_templates.push({
            id: seedIds.stable('task_template', 3), team_id: seedIds.stable('team', 1), name: LAUNCH_PLAN.name,
            scope: LAUNCH_PLAN.scope, created_by: seedIds.stable('user', LAUNCH_PLAN.by),
            created_at: new Date(seedClock.nowMs() - 2 * 24 * 60 * 60 * 1000).toISOString(),
            tasks: JSON.parse(JSON.stringify(LAUNCH_PLAN.tasks)),
        });
    });

    // Whether the user is among the project's subscribers (the project detail's "subscribed").
    ctx.projectSubscribed = (user, projectId) =>
        store.collection('project_subscribers').some((s) => s.project_id === projectId && s.user_id === user.id);

    // The signed-in person of the socket changes only their own subscription, whatever the payload names.
    handle('24', (socket, raw) => {
        const body = parseMap(raw);
        if (!body || typeof body !== 'object') return;
        const projectId = String(body.project_id || '');
        const project = store.find('projects', projectId);
        if (!project) return;
        const userId = socket.data.userId;
        const member = store.collection('team_members').find(
            (m) => m.user_id === userId && m.team_id === project.team_id && m.active);
        if (!member || member.is_guest) {
            socket.emit('24', { error: true, message: 'You cannot subscribe to this project', project_id: projectId });
            return;
        }
        const list = store.collection('project_subscribers');
        for (let i = list.length - 1; i >= 0; i -= 1) {
            if (list[i].project_id === projectId && list[i].user_id === userId) list.splice(i, 1);
        }
        if (Number(body.mode) === 0) {
            list.push({ project_id: projectId, user_id: userId, team_member_id: member.id, created_at: clock.iso() });
        }
        socket.emit('24', list.filter((s) => s.project_id === projectId).map((s) => {
            const person = store.find('users', s.user_id) || {};
            return { project_id: s.project_id, user_id: s.user_id, team_member_id: s.team_member_id,
                name: person.name || null };
        }));
    });
};
