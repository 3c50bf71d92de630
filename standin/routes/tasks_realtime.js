'use strict';
// The single-task edits sent over the realtime channel, as the service plays them: each event changes the
// task, answers on the same event (or on "65" for progress and weight) to the sender and to everyone else
// in the project's room, and then announces "22" (the project's tasks changed) to the others in the room,
// so that every other client of the project reloads its lists. Requests whose answer any client would take
// (a list, or a map with only "done") are answered to the sender alone.
//
// Refusals ({"error": true, "message", "task_id"}) go to the sender alone: a guest, a person outside the
// project's team, or an invalid value. Events about tasks this service does not know get no answer at all
// (as the service does), which lets tests play such answers themselves.
//
// The payloads are those of the client's TaskSocket; "6" (create) also carries a "request_id", which the
// answer repeats together with the project and the reporter.

const { sentDay } = require('./_days');

module.exports = function register(app, ctx) {
    const { store, ids, clock } = ctx;
    const { handle, parseMap, room } = ctx.realtime;
    const T = ctx.tasks;

    const memberOf = (userId, projectId) => {
        const project = store.find('projects', projectId);
        if (!project) return null;
        return store.collection('team_members').find(
            (m) => m.user_id === userId && m.team_id === project.team_id && m.active) || null;
    };
    const mayEdit = (socket, projectId) => {
        const member = memberOf(socket.data.userId, projectId);
        return Boolean(member && !member.is_guest);
    };
    const text = (value) => (value === undefined || value === null ? null : String(value));

    // The answer to the sender and to the others in the project's room, then the announcement to the others.
    const answer = (socket, projectId, event, payload) => {
        socket.emit(event, payload);
        socket.to(room(projectId)).emit(event, payload);
    };
    const announce = (socket, projectId) => {
        socket.to(room(projectId)).emit('22', { project_id: projectId });
    };
    const touched = (task) => {
        task.updated_at = clock.iso();
    };
    const refusal = (socket, event, message, extra) => {
        socket.emit(event, { error: true, message, ...extra });
    };

    // A command about one task: `change(task, body, socket)` returns the answer, a string (a refusal), or
    // undefined (no answer). `key` names the task's id in the payload; `replyOn` the answering event.
    const taskCommand = (event, change, { key = 'task_id', replyOn = event, toSenderOnly = false } = {}) => {
        handle(event, (socket, raw, ack) => {
            const body = parseMap(raw);
            if (!body || typeof body !== 'object') return;
            const task = store.find('tasks', text(body[key]));
            if (!task) return;
            if (!mayEdit(socket, task.project_id)) {
                if (ack) ack({ success: false, error: 'You cannot change this task' });
                else refusal(socket, replyOn, 'You cannot change this task', { task_id: task.id });
                return;
            }
            if (T.takeWriteRefusal && T.takeWriteRefusal()) {  // the switch of routes/tasks_panel.js
                if (ack) ack({ success: false, error: 'Refused by the stand-in' });
                else refusal(socket, replyOn, 'Refused by the stand-in', { task_id: task.id });
                return;
            }
            const reply = change(task, body, socket, ack);
            if (reply === undefined) return;
            if (typeof reply === 'string') {
                refusal(socket, replyOn, reply, { task_id: task.id });
                return;
            }
            touched(task);
            if (toSenderOnly) socket.emit(replyOn, reply);
            else answer(socket, task.project_id, replyOn, reply);
            announce(socket, task.project_id);
        });
    };

    const statusOf = (id) => store.find('task_statuses', id);
    const isDone = (task) => {
        const status = statusOf(task.status_id);
        return Boolean(status && status.category_name === 'Done');
    };
    // A start or due day is kept as the day the client sent (_days.js); undefined for one that is no day.
    const dayInstant = sentDay;

    // "6": a new task (or sub-task).
    handle('6', (socket, raw) => {
        const body = parseMap(raw);
        if (!body || typeof body !== 'object') return;
        const projectId = text(body.project_id);
        const project = store.find('projects', projectId);
        const refuse = (message) => refusal(socket, '6', message, { project_id: body.project_id, request_id: body.request_id });
        if (!project) return refuse('Project not found');
        if (!mayEdit(socket, projectId)) return refuse('You cannot add tasks to this project');
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (!name) return refuse('A task needs a name');
        const statuses = store.collection('task_statuses').filter((s) => s.project_id === projectId);
        const status = statuses.find((s) => s.id === text(body.status_id)) || statuses[0];
        const priorities = store.collection('task_priorities');
        const priority = priorities.find((p) => p.id === text(body.priority_id)) || priorities.find((p) => p.value === 1);
        const phase = store.collection('task_phases').find((p) => p.project_id === projectId && p.id === text(body.phase_id));
        const parent = body.parent_task_id ? store.find('tasks', text(body.parent_task_id)) : null;
        if (body.parent_task_id && (!parent || parent.project_id !== projectId)) return refuse('Parent task not found');
        const due = dayInstant(body.end_date);
        if (due === undefined) return refuse('Invalid due date');
        const tasks = store.collection('tasks');
        const keyNumber = 1 + tasks.filter((t) => t.project_id === projectId)
            .reduce((max, t) => Math.max(max, Number(String(t.task_key).split('-').pop()) || 0), 0);
        const task = {
            id: ids.next(),
            project_id: projectId,
            name,
            task_key: `${project.key}-${keyNumber}`,
            description: typeof body.description === 'string' ? body.description : null,
            status_id: status ? status.id : null,
            priority_id: priority ? priority.id : null,
            phase_id: phase ? phase.id : (parent ? parent.phase_id : null),
            parent_task_id: parent ? parent.id : null,
            assignees: [],
            labels: [],
            start_date: null,
            end_date: due,
            completed_at: null,
            progress: 0,
            estimated_hours: 0,
            logged_hours: 0,
            story_points: null,
            is_blocked: false,
            archived: false,
            sort_order: tasks.reduce((max, t) => Math.max(max, t.sort_order), 0) + 1,
            reporter_id: socket.data.userId,
            created_at: clock.iso(),
            updated_at: clock.iso(),
            custom_column_values: {},
            subscribers: [],
            billable: true,
            weight: null,
            schedule_id: null,
        };
        tasks.push(task);
        answer(socket, projectId, '6', {
            ...T.row(task), project_id: projectId, reporter_id: task.reporter_id, request_id: body.request_id ?? null,
        });
        announce(socket, projectId);
    });

    // "7": assign (mode 0) or unassign (mode 1) one member.
    taskCommand('7', (task, body) => {
        const memberId = text(body.team_member_id);
        const project = store.find('projects', task.project_id);
        const member = store.find('team_members', memberId);
        if (!member || !project || member.team_id !== project.team_id) return 'Member not found';
        if (Number(body.mode) !== 1 && ctx.plannerWorkload && ctx.plannerWorkload.takeAssignRefusal()) {  // routes/planner_workload.js
            return 'Refused by the stand-in';
        }
        if (Number(body.mode) === 1) task.assignees = task.assignees.filter((m) => m !== memberId);
        else if (!task.assignees.includes(memberId)) task.assignees.push(memberId);
        return { id: task.id, team_member_id: memberId, assignees: task.assignees,
            names: task.assignees.map(T.memberRecord).filter(Boolean) };
    });

    // "8": status. A task that depends on an unfinished task may not move to a done status (completed_deps
    // false), and a task behind a phase guard ("phase_guard_assignee") may not move at all; both answer the
    // sender only and change nothing.
    taskCommand('8', (task, body, socket) => {
        const status = statusOf(text(body.status_id));
        if (!status || status.project_id !== task.project_id) return 'Status not found';
        const blocked = status.category_name === 'Done' && store.collection('task_dependencies').some((d) => {
            const related = d.task_id === task.id && store.find('tasks', d.related_task_id);
            return related && !isDone(related);
        });
        if (blocked) {
            socket.emit('8', { id: task.id, completed_deps: false });
            return undefined;
        }
        if (task.phase_guard_assignee) {
            socket.emit('8', { id: task.id, phase_guard_blocked: true, phase_assignee_name: task.phase_guard_assignee });
            return undefined;
        }
        task.status_id = status.id;
        task.completed_at = status.category_name === 'Done' ? clock.iso() : null;
        return { id: task.id, status_id: status.id, color_code: status.color_code,
            category_name: status.category_name, completed_deps: true, parent_task: text(body.parent_task) };
    });

    taskCommand('9', (task, body) => {
        const priority = store.find('task_priorities', text(body.priority_id));
        if (!priority) return 'Priority not found';
        task.priority_id = priority.id;
        return { id: task.id, priority_id: priority.id, color_code: priority.color_code };
    });

    taskCommand('10', (task, body) => {
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (!name) return 'A task needs a name';
        task.name = name;
        return { id: task.id, name };
    });

    const labelsReply = (task) => ({ id: task.id, all_labels: task.labels.map(T.labelRecord).filter(Boolean) });

    taskCommand('11', (task, body) => {
        const label = store.find('labels', text(body.label_id));
        if (!label) return 'Label not found';
        if (task.labels.includes(label.id)) task.labels = task.labels.filter((l) => l !== label.id);
        else task.labels.push(label.id);
        return labelsReply(task);
    });

    taskCommand('12', (task, body) => {
        const name = typeof body.label === 'string' ? body.label.trim() : '';
        if (!name) return 'A label needs a name';
        const project = store.find('projects', task.project_id);
        const labels = store.collection('labels');
        let label = labels.find((l) => l.team_id === project.team_id && l.name.toLowerCase() === name.toLowerCase());
        if (!label) {
            label = { id: ids.next(), team_id: project.team_id, name, color_code: '#64748b' };
            labels.push(label);
        }
        if (!task.labels.includes(label.id)) task.labels.push(label.id);
        return labelsReply(task);
    });

    const dateCommand = (event, field, key) => taskCommand(event, (task, body) => {
        const instant = dayInstant(body[key]);
        if (instant === undefined) return 'Invalid date';
        task[field] = instant;
        return { id: task.id, [key]: body[key] ?? null };
    });
    dateCommand('13', 'end_date', 'end_date');
    dateCommand('14', 'start_date', 'start_date');

    taskCommand('15', (task, body) => {
        const hours = Number(body.total_hours);
        const minutes = Number(body.total_minutes);
        if (!Number.isInteger(hours) || !Number.isInteger(minutes) || hours < 0 || minutes < 0) return 'Invalid estimate';
        task.estimated_hours = hours + minutes / 60;
        return { id: task.id, total_hours: hours, total_minutes: minutes };
    });

    // "16": acknowledged, no answer event. A null description clears it.
    taskCommand('16', (task, body, socket, ack) => {
        if (typeof body.description !== 'string' && body.description !== null) {
            if (ack) ack({ success: false, error: 'Invalid description' });
            return undefined;
        }
        task.description = body.description;
        touched(task);
        if (ack) ack({ success: true });
        announce(socket, task.project_id);
        return undefined;
    });

    // "20": the order of a group, with the moved task's new group when it changed group. A map payload.
    handle('20', (socket, raw) => {
        const body = parseMap(raw);
        if (!body || typeof body !== 'object' || !Array.isArray(body.task_updates)) return;
        const projectId = text(body.project_id);
        if (!store.find('projects', projectId)) return;
        if (!mayEdit(socket, projectId)) {
            return refusal(socket, '20', 'You cannot change this project', { project_id: projectId });
        }
        const groupKey = { phase: 'phase_id', priority: 'priority_id' }[body.group_by] || 'status_id';
        // The moved task (named in "task") may not move while a task it depends on is not done.
        const moved = store.find('tasks', text(body.task && body.task.id));
        const blocked = moved && moved.project_id === projectId && store.collection('task_dependencies').some((d) => {
            if (d.task_id !== moved.id) return false;
            const related = store.find('tasks', d.related_task_id);
            return related && !isDone(related);
        });
        if (blocked) {
            socket.emit('20', { completed_deps: false });
            return;
        }
        const changed = [];
        for (const update of body.task_updates) {
            const task = store.find('tasks', text(update && update.task_id));
            if (!task || task.project_id !== projectId || !Number.isInteger(update.sort_order)) continue;
            task.sort_order = update.sort_order;
            if (Object.prototype.hasOwnProperty.call(update, groupKey)) task[groupKey] = text(update[groupKey]);
            touched(task);
            changed.push({ id: task.id, sort_order: task.sort_order });
        }
        socket.emit('20', changed);
        announce(socket, projectId);
    });

    // "23": subscribe (mode 0) or unsubscribe (mode 1); the answer is the subscriber list.
    taskCommand('23', (task, body) => {
        const memberId = text(body.team_member_id);
        if (!store.find('team_members', memberId)) return 'Member not found';
        if (Number(body.mode) === 1) task.subscribers = task.subscribers.filter((m) => m !== memberId);
        else if (!task.subscribers.includes(memberId)) task.subscribers.push(memberId);
        // Each entry names its task, as the service's do, so that answers about two tasks are told apart.
        return task.subscribers.map(T.memberRecord).filter(Boolean).map((m) => ({ ...m, task_id: task.id }));
    }, { toSenderOnly: true });

    taskCommand('25', (task, body) => {
        const phaseId = text(body.phase_id);
        const phase = phaseId && store.find('task_phases', phaseId);
        if (phaseId && (!phase || phase.project_id !== task.project_id)) return 'Phase not found';
        task.phase_id = phaseId;
        return { task_id: task.id, phase_id: phaseId, parent_task: text(body.parent_task), is_cascaded: false };
    });

    taskCommand('56', (task, body) => {
        if (typeof body.billable !== 'boolean') return 'Invalid billable flag';
        task.billable = body.billable;
        return { id: task.id, billable: task.billable };
    });

    taskCommand('57', (task) => {
        task.schedule_id = task.schedule_id ? null : ids.next();
        return { task_id: task.id, id: task.schedule_id };
    });

    taskCommand('59', (task, body) => {
        const key = text(body.column_key);
        const column = store.collection('custom_columns').find((c) => c.project_id === task.project_id && c.key === key);
        if (!column) return 'Column not found';
        const values = { ...task.custom_column_values };
        if (body.value === null || body.value === undefined) delete values[key];
        else values[key] = body.value;
        task.custom_column_values = values;
        return { task_id: task.id, column_key: key, value: body.value ?? null };
    });

    taskCommand('63', (task, body) => {
        const value = Number(body.progress_value);
        if (!Number.isInteger(value)) return 'Invalid progress';
        task.progress = Math.max(0, Math.min(100, value));
        return { task_id: task.id, progress_value: task.progress, should_prompt_for_done: task.progress === 100 && !isDone(task) };
    }, { replyOn: '65' });

    taskCommand('64', (task, body) => {
        const weight = Number(body.weight);
        if (!Number.isInteger(weight) || weight < 0) return 'Invalid weight';
        task.weight = weight;
        return { task_id: task.id, weight };
    }, { replyOn: '65' });

    // "87": the order of a task's sub-tasks.
    taskCommand('87', (parent, body) => {
        if (!Array.isArray(body.subtask_updates)) return 'Invalid order';
        for (const update of body.subtask_updates) {
            const task = store.find('tasks', text(update && update.task_id));
            if (task && task.parent_task_id === parent.id && Number.isInteger(update.sort_order)) {
                task.sort_order = update.sort_order;
            }
        }
        return { done: true };
    }, { key: 'parent_task_id', toSenderOnly: true });

    // "60": a custom column shown or hidden.
    handle('60', (socket, raw) => {
        const body = parseMap(raw);
        if (!body || typeof body !== 'object') return;
        const column = store.find('custom_columns', text(body.column_id));
        if (!column) return;
        if (!mayEdit(socket, column.project_id) || typeof body.is_visible !== 'boolean') {
            return refusal(socket, '60', 'You cannot change this column', { column_id: column.id });
        }
        column.pinned = body.is_visible;
        answer(socket, column.project_id, '60', { column_id: column.id, project_id: column.project_id, is_visible: column.pinned });
    });

    // "61": a client changed a project's custom columns; the others in the room hear of it.
    handle('61', (socket, raw) => {
        const body = parseMap(raw);
        if (!body || typeof body !== 'object' || !store.find('projects', text(body.project_id))) return;
        socket.to(room(text(body.project_id))).emit('61', { project_id: text(body.project_id) });
    });
};
