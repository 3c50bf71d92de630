'use strict';
// Where a task sits in its project's tree: the parent search of the conversion dialogs (the task itself and
// its descendants are never offered), a top-level task made a sub-task, a sub-task moved under another
// parent, and a sub-task made a top-level task. A parent inside the task's own sub-tree is refused. Each
// successful write announces "22" in the project's room. Slow answers for tests come from the delay faults
// (`POST /__standin/faults` with a path and "delayMs").

const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, clock, io } = ctx;
    const { requireUser } = ctx.sessions;

    const announce = (projectId) => io.to(ctx.realtime.room(projectId)).emit('22', { project_id: projectId });

    const taskOf = (projectId, id) => {
        const task = store.find('tasks', String(id || ''));
        if (!task || task.project_id !== projectId) throw new HttpError(404, 'Task not found');
        return task;
    };

    // A parent for `task`: a task of the same project outside the task's own sub-tree.
    const parentFor = (projectId, task, parentId) => {
        const parent = taskOf(projectId, parentId);
        if (ledger.withSubTaskIds(ctx, task).has(parent.id)) throw new HttpError(400, 'A task cannot move under its own sub-task');
        return parent;
    };

    const lastOrder = () => store.collection('tasks').reduce((max, t) => Math.max(max, t.sort_order || 0), 0) + 1;

    app.get('/api/v1/tasks/search', handler((req, res) => {
        requireUser(req);
        const projectId = String(req.query.projectId || '');
        ctx.tasks.requireProject(projectId);
        const excluded = req.query.taskId ? ledger.withSubTaskIds(ctx, { id: String(req.query.taskId) }) : new Set();
        const text = String(req.query.searchQuery || '').trim().toLowerCase();
        const found = store.collection('tasks')
            .filter((t) => t.project_id === projectId && !t.archived && !excluded.has(t.id))
            .filter((t) => !text || t.name.toLowerCase().includes(text) ||
                (t.task_key || '').toLowerCase().includes(text))
            .sort((a, b) => (a.sort_order || 0) - (b.sort_order || 0))
            .map((t) => ({ value: t.id, label: t.name, task_key: t.task_key || null }));
        return ok(res, found);
    }));

    app.post('/api/v1/tasks/convert-to-subtask', handler((req, res) => {
        const body = req.body || {};
        const projectId = String(body.project_id || '');
        ctx.tasks.requireEditor(req, projectId);
        const task = taskOf(projectId, body.id);
        if (task.parent_task_id) throw new HttpError(400, 'The task is a sub-task already');
        const parent = parentFor(projectId, task, body.parent_task_id);
        if (body.to_group_id && store.find('task_statuses', String(body.to_group_id))) task.status_id = String(body.to_group_id);
        task.parent_task_id = parent.id;
        task.sort_order = lastOrder();
        task.updated_at = clock.iso();
        announce(projectId);
        return ok(res, null);
    }));

    app.post('/api/v1/tasks/move-subtask', handler((req, res) => {
        const body = req.body || {};
        const projectId = String(body.project_id || '');
        ctx.tasks.requireEditor(req, projectId);
        const task = taskOf(projectId, body.id);
        if (!task.parent_task_id) throw new HttpError(400, 'The task is not a sub-task');
        const parent = parentFor(projectId, task, body.parent_task_id);
        task.parent_task_id = parent.id;
        task.sort_order = lastOrder();
        task.updated_at = clock.iso();
        announce(projectId);
        return ok(res, null);
    }));

    app.post('/api/v1/tasks/convert', handler((req, res) => {
        const body = req.body || {};
        const projectId = String(body.project_id || '');
        ctx.tasks.requireEditor(req, projectId);
        const task = taskOf(projectId, body.id);
        if (!task.parent_task_id) throw new HttpError(400, 'The task is not a sub-task');
        task.parent_task_id = null;
        task.sort_order = lastOrder();
        task.updated_at = clock.iso();
        announce(projectId);
        return ok(res, null);
    }));
};
