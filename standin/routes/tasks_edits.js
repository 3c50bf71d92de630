'use strict';
// REST writes of a project's tasks and columns: the bulk edits of selected rows, duplication, and the
// statuses and phases of the board. Each successful write announces "22" in the project's room, as the
// realtime edits do, so other clients reload their lists.

const { sentDay } = require('./_days');
const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, ids, clock, io } = ctx;
    const { requireUser } = ctx.sessions;

    const announce = (projectId) => io.to(ctx.realtime.room(projectId)).emit('22', { project_id: projectId });
    const editor = (req, projectId) => ctx.tasks.requireEditor(req, projectId);
    // A start or due day is kept as the day the client sent (_days.js).
    const dayInstant = (value) => {
        const day = sentDay(value);
        if (day === undefined) throw new HttpError(400, 'Invalid date');
        return day;
    };
    const idsOf = (list) => (Array.isArray(list) ? list.map((e) => String(e && typeof e === 'object' ? e.id : e)) : []);

    // The selected tasks of the project; unknown or foreign ids are refused.
    const selected = (projectId, list) => {
        if (!Array.isArray(list) || list.length === 0) throw new HttpError(400, 'No tasks selected');
        return list.map((id) => {
            const task = store.find('tasks', String(id));
            if (!task || task.project_id !== projectId) throw new HttpError(404, 'Task not found');
            return task;
        });
    };

    const bulk = {
        'start-date': (tasks, body) => {
            const day = dayInstant(body.start_date);
            tasks.forEach((t) => { t.start_date = day; });
        },
        'due-date': (tasks, body) => {
            const day = dayInstant(body.end_date);
            tasks.forEach((t) => { t.end_date = day; });
        },
        label: (tasks, body) => {
            const labels = idsOf(body.labels);
            if (labels.some((id) => !store.find('labels', id))) throw new HttpError(404, 'Label not found');
            tasks.forEach((t) => { t.labels = [...new Set([...t.labels, ...labels])]; });
        },
        members: (tasks, body) => {
            const members = idsOf(body.members);
            if (members.some((id) => !store.find('team_members', id))) throw new HttpError(404, 'Member not found');
            tasks.forEach((t) => { t.assignees = [...new Set([...t.assignees, ...members])]; });
        },
        'assign-me': (tasks, body, req, member) => {
            tasks.forEach((t) => { t.assignees = [...new Set([...t.assignees, member.id])]; });
        },
        delete: (tasks) => {
            // Sub-tasks go with their parents.
            const gone = new Set([...tasks.map((t) => t.id), ...ledger.subTaskIds(ctx, tasks)]);
            store.data.tasks = store.collection('tasks').filter((t) => !gone.has(t.id));
        },
        archive: (tasks, body, req) => {
            const archived = req.query.type !== 'unarchive';
            tasks.forEach((t) => { t.archived = archived; });
        },
        phase: (tasks, body) => {
            const phase = store.find('task_phases', String(body.phase_id));
            if (!phase || phase.project_id !== tasks[0].project_id) throw new HttpError(404, 'Phase not found');
            tasks.forEach((t) => { t.phase_id = phase.id; });
        },
        priority: (tasks, body) => {
            const priority = store.find('task_priorities', String(body.priority_id));
            if (!priority) throw new HttpError(404, 'Priority not found');
            tasks.forEach((t) => { t.priority_id = priority.id; });
        },
        status: (tasks, body) => {
            const status = store.find('task_statuses', String(body.status_id));
            if (!status || status.project_id !== tasks[0].project_id) throw new HttpError(404, 'Status not found');
            tasks.forEach((t) => {
                t.status_id = status.id;
                t.completed_at = status.category_name === 'Done' ? clock.iso() : null;
            });
        },
    };

    app.put('/api/v1/tasks/bulk/:operation', handler((req, res) => {
        const operation = bulk[req.params.operation];
        if (!operation) throw new HttpError(404, 'Unknown bulk operation');
        const projectId = String(req.query.project || '');
        const project = editor(req, projectId);
        const user = requireUser(req);
        const member = store.collection('team_members').find((m) => m.user_id === user.id && m.team_id === project.team_id);
        const body = req.body || {};
        const tasks = selected(projectId, body.tasks);
        operation(tasks, body, req, member);
        tasks.forEach((t) => { t.updated_at = clock.iso(); });
        announce(projectId);
        return ok(res, null);
    }));

    app.post('/api/v1/task-duplicate/duplicate', handler((req, res) => {
        const body = req.body || {};
        const projectId = String(body.project_id || '');
        editor(req, projectId);
        const [source] = selected(projectId, [body.task_id]);
        const options = body.options && typeof body.options === 'object' ? body.options : {};
        const all = store.collection('tasks');
        const copy = (task, parentId, name) => {
            const record = {
                ...task,
                id: ids.next(),
                name,
                parent_task_id: parentId,
                task_key: `${task.task_key}-C${ids.seq('duplicate')}`,
                assignees: options.assignees === false ? [] : [...task.assignees],
                labels: options.labels === false ? [] : [...task.labels],
                start_date: options.dates === false ? null : task.start_date,
                end_date: options.dates === false ? null : task.end_date,
                custom_column_values: options.customFields === false ? {} : { ...task.custom_column_values },
                subscribers: options.subscribers === false ? [] : [...(task.subscribers || [])],
                sort_order: all.reduce((max, t) => Math.max(max, t.sort_order), 0) + 1,
                created_at: clock.iso(),
                updated_at: clock.iso(),
            };
            all.push(record);
            if (options.attachments !== false) {
                const files = store.collection('attachments');
                for (const a of files.filter((f) => f.task_id === task.id)) {
                    files.push({ ...a, id: ids.next(), task_id: record.id, created_at: clock.iso() });
                }
            }
            if (options.dependencies !== false) {
                const links = store.collection('task_dependencies');
                for (const d of links.filter((l) => l.task_id === task.id)) {
                    links.push({ ...d, id: ids.next(), task_id: record.id });
                }
            }
            if (options.subtasks !== false) {
                for (const child of all.filter((t) => t.parent_task_id === task.id && t.id !== record.id)) {
                    copy(child, record.id, child.name);
                }
            }
            return record;
        };
        const record = copy(source, source.parent_task_id, `${source.name} (copy)`);
        announce(projectId);
        return ok(res, { id: record.id });
    }));

    // Statuses of a project's board.
    const projectStatuses = (projectId) => store.collection('task_statuses').filter((s) => s.project_id === projectId);
    const checkedStatus = (body, projectId) => {
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (!name) throw new HttpError(400, 'A status needs a name');
        const category = store.find('status_categories', String(body.category_id));
        if (!category) throw new HttpError(404, 'Category not found');
        if (projectStatuses(projectId).some((s) => s.name.toLowerCase() === name.toLowerCase() && s.id !== body.id)) {
            throw new HttpError(409, 'A status of that name exists');
        }
        return { name, category };
    };

    app.post('/api/v1/statuses', handler((req, res) => {
        const projectId = String(req.query.current_project_id || '');
        editor(req, projectId);
        const { name, category } = checkedStatus(req.body || {}, projectId);
        const status = {
            id: ids.next(), project_id: projectId, name, color_code: category.color_code,
            category_id: category.id, category_name: category.name,
        };
        store.collection('task_statuses').push(status);
        announce(projectId);
        return ok(res, status);
    }));

    app.put('/api/v1/statuses/order', handler((req, res) => {
        const projectId = String(req.query.current_project_id || '');
        editor(req, projectId);
        const order = Array.isArray((req.body || {}).status_order) ? req.body.status_order.map(String) : null;
        const mine = projectStatuses(projectId);
        if (!order || order.length !== mine.length || mine.some((s) => !order.includes(s.id))) {
            throw new HttpError(400, 'The order must name every status of the project once');
        }
        const others = store.collection('task_statuses').filter((s) => s.project_id !== projectId);
        store.data.task_statuses = [...others, ...order.map((id) => mine.find((s) => s.id === id))];
        announce(projectId);
        return ok(res, null);
    }));

    app.put('/api/v1/statuses/:id', handler((req, res) => {
        const status = store.find('task_statuses', req.params.id);
        if (!status) throw new HttpError(404, 'Status not found');
        editor(req, status.project_id);
        const { name, category } = checkedStatus({ ...(req.body || {}), id: status.id }, status.project_id);
        Object.assign(status, { name, category_id: category.id, category_name: category.name });
        announce(status.project_id);
        return ok(res, status);
    }));

    app.delete('/api/v1/statuses/:id', handler((req, res) => {
        const status = store.find('task_statuses', req.params.id);
        if (!status || status.project_id !== req.query.project) throw new HttpError(404, 'Status not found');
        editor(req, status.project_id);
        const others = projectStatuses(status.project_id).filter((s) => s.id !== status.id);
        if (others.length === 0) throw new HttpError(400, 'A project keeps at least one status');
        const replacement = req.query.replace && req.query.replace !== 'null'
            ? others.find((s) => s.id === req.query.replace) : others[0];
        if (!replacement) throw new HttpError(404, 'Replacement status not found');
        for (const task of store.collection('tasks')) {
            if (task.status_id === status.id) task.status_id = replacement.id;
        }
        store.remove('task_statuses', status.id);
        announce(status.project_id);
        return ok(res, null);
    }));

    app.put('/api/v1/task-phases/update-sort-order', handler((req, res) => {
        const projectId = String(req.query.id || '');
        editor(req, projectId);
        const body = req.body || {};
        const order = idsOf(body.phases);
        const mine = store.collection('task_phases').filter((p) => p.project_id === projectId);
        if (order.length !== mine.length || mine.some((p) => !order.includes(p.id))) {
            throw new HttpError(400, 'The order must name every phase of the project once');
        }
        const others = store.collection('task_phases').filter((p) => p.project_id !== projectId);
        store.data.task_phases = [...others, ...order.map((id) => mine.find((p) => p.id === id))];
        announce(projectId);
        return ok(res, null);
    }));
};
