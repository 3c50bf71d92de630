'use strict';
// The task panel's REST calls: sub-tasks, dependencies, subscribers, the activity log, recurring
// schedules, deletion, and the planning fields of one task (story points, release, blocked flag). Writes
// announce "22" in the project's room, as the realtime edits do.

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, ids, clock, io } = ctx;
    const { requireUser } = ctx.sessions;
    const T = ctx.tasks;

    const announce = (projectId) => io.to(ctx.realtime.room(projectId)).emit('22', { project_id: projectId });
    const taskOf = (id) => {
        const task = store.find('tasks', String(id || ''));
        if (!task || task.archived) throw new HttpError(404, 'Task not found');
        return task;
    };
    // A task the user may read: refused as its project is (403) for a project the user may not open.
    const readable = (req, id) => {
        const user = requireUser(req);
        const task = taskOf(id);
        ctx.projects.projectFor(user, task.project_id);
        return task;
    };
    const editable = (req, id) => {
        const task = taskOf(id);
        T.requireEditor(req, task.project_id);
        return task;
    };
    const touched = (task) => {
        task.updated_at = clock.iso();
        announce(task.project_id);
    };
    const statusOf = (id) => store.find('task_statuses', id);
    const userOf = (id) => store.find('users', id);

    app.get('/api/v1/sub-tasks/:taskId', handler((req, res) => {
        const parent = readable(req, req.params.taskId);
        return ok(res, T.childrenOf(parent).map((child) => {
            const status = statusOf(child.status_id);
            return {
                id: child.id, name: child.name, status: child.status_id,
                status_name: status ? status.name : null, status_color: status ? status.color_code : null,
                end_date: child.end_date, assignees: child.assignees.map(T.memberRecord).filter(Boolean),
            };
        }));
    }));

    // Dependencies: this task is blocked by the related one.
    const dependencies = () => store.collection('task_dependencies');
    app.get('/api/v1/task-dependencies/:taskId', handler((req, res) => {
        readable(req, req.params.taskId);
        return ok(res, dependencies().filter((d) => d.task_id === req.params.taskId).map((d) => {
            const related = store.find('tasks', d.related_task_id);
            return { id: d.id, task_name: related ? related.name : '', task_key: related ? related.task_key : null };
        }));
    }));
    app.post('/api/v1/task-dependencies', handler((req, res) => {
        const body = req.body || {};
        const task = editable(req, body.task_id);
        const related = taskOf(body.related_task_id);
        if (related.id === task.id) throw new HttpError(400, 'A task cannot block itself');
        if (!dependencies().some((d) => d.task_id === task.id && d.related_task_id === related.id)) {
            store.insert('task_dependencies', {
                id: ids.next(), task_id: task.id, related_task_id: related.id, dependency_type: 'blocked_by',
            });
        }
        touched(task);
        return ok(res, {});
    }));
    app.delete('/api/v1/task-dependencies/:id', handler((req, res) => {
        const entry = store.find('task_dependencies', req.params.id);
        if (!entry) throw new HttpError(404, 'Dependency not found');
        const task = editable(req, entry.task_id);
        store.remove('task_dependencies', entry.id);
        touched(task);
        return ok(res, {});
    }));

    app.get('/api/v1/tasks/subscribers/:taskId', handler((req, res) => {
        const task = readable(req, req.params.taskId);
        return ok(res, task.subscribers.map(T.memberRecord).filter(Boolean));
    }));

    // The activity log: the creation, then the changes the stand-in recorded.
    app.get('/api/v1/activity-logs/:taskId', handler((req, res) => {
        const task = readable(req, req.params.taskId);
        const reporter = userOf(task.reporter_id);
        return ok(res, {
            name: reporter ? reporter.name : '',
            avatar_url: reporter ? reporter.avatar_url : null,
            created_at: task.created_at,
            logs: (task.activity || []).slice().reverse(),
        });
    }));

    // Recurring schedules, by schedule id; a schedule never saved reads as an empty map.
    app.get('/api/v1/task-recurring/:id', handler((req, res) => {
        requireUser(req);
        const task = store.collection('tasks').find((t) => t.schedule_id === req.params.id);
        if (!task) throw new HttpError(404, 'Schedule not found');
        const schedule = store.find('task_schedules', req.params.id);
        return ok(res, schedule ? schedule.body : {});
    }));
    app.put('/api/v1/task-recurring/:id', handler((req, res) => {
        const body = req.body || {};
        const task = store.collection('tasks').find((t) => t.schedule_id === req.params.id);
        if (!task || task.id !== body.id) throw new HttpError(404, 'Schedule not found');
        editable(req, task.id);
        const known = ['daily', 'weekly', 'monthly', 'yearly', 'every_x_days', 'every_x_weeks', 'every_x_months'];
        if (!known.includes(body.schedule_type)) throw new HttpError(400, 'Invalid schedule type');
        const saved = { ...body };
        delete saved.id;
        store.remove('task_schedules', req.params.id);
        store.insert('task_schedules', { id: req.params.id, body: saved });
        touched(task);
        return ok(res, saved);
    }));

    app.delete('/api/v1/tasks/:id', handler((req, res) => {
        const task = editable(req, req.params.id);
        const gone = [task, ...T.childrenOf(task)];
        for (const t of gone) store.remove('tasks', t.id);
        announce(task.project_id);
        return ok(res, {});
    }));

    const field = (path, key, read) => {
        app.put(path, handler((req, res) => {
            const body = req.body || {};
            const task = editable(req, req.params.taskId);
            if (body.project_id !== task.project_id) throw new HttpError(400, 'Wrong project');
            task[key] = read(body);
            touched(task);
            return ok(res, {});
        }));
    };
    field('/api/v1/story-points/tasks/:taskId', 'story_points', (b) => {
        if (b.story_points !== null && typeof b.story_points !== 'number') throw new HttpError(400, 'Invalid points');
        return b.story_points;
    });
    field('/api/v1/project-releases/assign/:taskId', 'release_id', (b) => (b.release_id == null ? null : String(b.release_id)));
    field('/api/v1/issue-flags/blocked/:taskId', 'is_blocked', (b) => {
        if (typeof b.is_blocked !== 'boolean') throw new HttpError(400, 'Invalid flag');
        return b.is_blocked;
    });
};
