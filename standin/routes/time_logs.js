'use strict';
// Time logs and timers under "/api/v1/task-time-log": a task's logs, logging, changing and deleting time,
// the user's weekly breakdown, recent logs and loggable tasks, the running timers, and the realtime timer
// commands: "18" {"task_id", "parent_task"} starts the user's timer on the task and answers on "18" with
// {"id": task id, "timer_start_time": ms} (an unknown task gets "timer-error" {"id", "message"}); "19"
// stops it, logs the time it ran and answers on "19" with {"id": task id, "time_spent"}. Payloads come as
// JSON text or as maps. A logged change is announced on "69" with the task id to the project room.
//
// Control route (tests that page through many logs): POST /__standin/time/more-logs {"member_id", "count",
// "days"?, "task_id"?, "seconds"?} adds `count` logs of that team member (10 to 25 minutes each, or `seconds`
// each, which may hold a fraction; every one before the clock) over today and the `days` - 1 days before (1 by
// default), on the task given or the first task of the member's first project; ids ids.stable('more_log', n)
// go on counting from one call to the next.
const { memberOfUser, teamProject, requireTask } = require('./_people');
const { logRow } = require('./_time');
const { DAY, dayText, weekStart } = require('./_days');
const ledger = require('./_ledger');

const BASE = '/api/v1/task-time-log';

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store, clock, io } = ctx;
    const { requireUser } = ctx.sessions;

    const timerView = (timer) => {
        const task = store.find('tasks', timer.task_id) || {};
        const project = store.find('projects', task.project_id) || {};
        const parent = task.parent_task_id ? store.find('tasks', task.parent_task_id) : null;
        const logged = ledger.sumSeconds(ledger.logsOf(ctx, timer.task_id));
        return {
            task_id: timer.task_id,
            start_time: timer.start_time,
            task_name: task.name || null,
            project_id: task.project_id || null,
            project_name: project.name || null,
            parent_task_id: task.parent_task_id || null,
            parent_task_name: parent ? parent.name : null,
            total_time_logged: logged,
        };
    };

    const logView = (log) => {
        const user = store.find('users', log.user_id) || {};
        return {
            id: log.id,
            created_at: log.created_at,
            time_spent: log.time_spent,
            description: log.description,
            user_id: log.user_id,
            user_name: user.name || null,
            avatar_url: user.avatar_url || null,
            logged_by_timer: Boolean(log.logged_by_timer),
        };
    };

    const announceLog = (task) => io.to(`project:${task.project_id}`).emit('69', task.id);

    // Real logs in the one store, for tests that need many: see the file's head.
    ctx.moreLogs = ({ memberId, count, days = 1, taskId = null, seconds = null }) => {
        const member = store.find('team_members', String(memberId || ''));
        if (!member) throw new HttpError(404, 'Member not found');
        const mine = (t) => t.project_id && store.collection('project_members')
            .some((pm) => pm.project_id === t.project_id && pm.team_member_id === member.id);
        const task = taskId ? store.find('tasks', String(taskId)) : store.collection('tasks').find((t) => !t.archived && mine(t))
            || store.collection('tasks').find((t) => !t.archived);
        if (!task) throw new HttpError(404, 'Task not found');
        const now = clock.nowMs();
        const today = Date.UTC(new Date(now).getUTCFullYear(), new Date(now).getUTCMonth(), new Date(now).getUTCDate());
        const span = Math.max(1, Math.min(30, Number(days) || 1));
        const made = [];
        for (let i = 0; i < Math.min(500, Math.max(0, Number(count) || 0)); i += 1) {
            const day = today - (i % span) * DAY;
            const end = day === today ? now : day + DAY;
            const at = day + Math.floor(((Math.floor(i / span) + 1) * (end - day)) / (Math.ceil(count / span) + 1));
            const log = {
                id: ctx.ids.stable('more_log', ctx.ids.seq('more_log')), task_id: task.id, user_id: member.user_id || null,
                member_id: member.id, created_at: new Date(at).toISOString(),
                time_spent: Number(seconds) > 0 ? Number(seconds) : 600 + (i % 4) * 300,
                description: i % 3 === 0 ? null : `Review ${i + 1}`, billable: i % 2 === 0, logged_by_timer: i % 2 === 1,
            };
            store.collection('time_logs').push(log);
            made.push(log);
        }
        return { task, logs: made };
    };
    ctx.control.post('/time/more-logs', handler((req, res) => {
        const body = req.body || {};
        const { task, logs } = ctx.moreLogs({ memberId: body.member_id, count: body.count, days: body.days, taskId: body.task_id,
            seconds: body.seconds });
        ok(res, { task_id: task.id, count: logs.length });
    }));

    // The body of a new or changed log; throws HttpError 400 when it does not make one.
    const logValues = (user, body) => {
        const task = requireTask(ctx, user, body.id);
        if (body.project_id !== task.project_id) throw new HttpError(400, 'The task is not in this project');
        const start = Date.parse(body.formatted_start);
        if (typeof body.formatted_start !== 'string' || !body.formatted_start.endsWith('Z') || Number.isNaN(start)) {
            throw new HttpError(400, '"formatted_start" must be a UTC instant');
        }
        if (!Number.isInteger(body.seconds_spent) || body.seconds_spent <= 0) {
            throw new HttpError(400, '"seconds_spent" must be a positive whole number');
        }
        return { task, start: new Date(start).toISOString(), seconds: body.seconds_spent,
            description: typeof body.description === 'string' && body.description ? body.description : null };
    };

    app.get(`${BASE}/running-timers`, handler((req, res) => {
        const user = requireUser(req);
        ok(res, store.collection('running_timers').filter((t) => t.user_id === user.id).map(timerView));
    }));

    app.get(`${BASE}/task/:taskId`, handler((req, res) => {
        const user = requireUser(req);
        const task = requireTask(ctx, user, req.params.taskId);
        const logs = store.collection('time_logs').filter((l) => l.task_id === task.id)
            .sort((a, b) => (a.created_at < b.created_at ? 1 : -1));
        // The sub-tasks' time at every level below the task, as every report counts it.
        ok(res, { logs: logs.map(logView), subtasks_total_time_spent: ledger.subTasksLoggedSeconds(ctx, task) });
    }));

    app.post(BASE, handler((req, res) => {
        const user = requireUser(req);
        const values = logValues(user, req.body || {});
        const member = memberOfUser(ctx, user);
        const log = store.insert('time_logs', {
            task_id: values.task.id, user_id: user.id, member_id: member ? member.id : null,
            created_at: values.start, time_spent: values.seconds, description: values.description,
            billable: true, logged_by_timer: false,
        });
        announceLog(values.task);
        ok(res, logView(log));
    }));

    app.put(`${BASE}/:id`, handler((req, res) => {
        const user = requireUser(req);
        const log = store.find('time_logs', req.params.id);
        if (!log) throw new HttpError(404, 'Time log not found');
        if (log.user_id !== user.id) throw new HttpError(403, 'Only your own time can be changed');
        const values = logValues(user, req.body || {});
        if (values.task.id !== log.task_id) return refuse(res, 'The log belongs to another task');
        Object.assign(log, { created_at: values.start, time_spent: values.seconds, description: values.description });
        announceLog(values.task);
        ok(res, logView(log));
    }));

    app.delete(`${BASE}/:id`, handler((req, res) => {
        const user = requireUser(req);
        const log = store.find('time_logs', req.params.id);
        if (!log || log.task_id !== req.query.task) throw new HttpError(404, 'Time log not found');
        if (log.user_id !== user.id) throw new HttpError(403, 'Only your own time can be deleted');
        const task = requireTask(ctx, user, log.task_id);
        store.remove('time_logs', log.id);
        announceLog(task);
        ok(res, null);
    }));

    // The user's week in the active team: the time logs of the user's member there, day by day.
    app.get(`${BASE}/my-weekly-breakdown`, handler((req, res) => {
        const user = requireUser(req);
        const member = memberOfUser(ctx, user);
        const monday = weekStart(clock.nowMs());
        const days = [];
        for (let d = 0; d < 7; d += 1) {
            const from = monday + d * DAY;
            const logs = member ? ledger.memberLogs(ctx, member, from, from + DAY) : [];
            const sum = (billable) => ledger.sumSeconds(logs.filter((l) => Boolean(l.billable) === billable));
            days.push({ day: dayText(from), billable: sum(true), non_billable: sum(false) });
        }
        ok(res, days);
    }));

    app.get(`${BASE}/recent-logs`, handler((req, res) => {
        const user = requireUser(req);
        const limit = Math.max(1, Math.min(100, parseInt(req.query.limit, 10) || 100));
        const member = memberOfUser(ctx, user);
        const logs = store.collection('time_logs').filter((l) => member && ledger.isMembersLog(member, l))
            .sort((a, b) => (a.created_at < b.created_at ? 1 : -1)).slice(0, limit);
        ok(res, logs.map((log) => {
            const row = logRow(ctx, log);
            return {
                id: row.id, task_id: row.task_id, task_name: row.task_name, project_id: row.project_id,
                project_name: row.project_name, project_color: row.project_color,
                parent_task_name: row.parent_task_name, billable: row.billable, description: row.description,
                created_at: row.created_at, time_spent: row.time_spent, status_name: row.status_name,
                status_color: row.status_color, priority_name: row.priority_name, priority_color: row.priority_color,
            };
        }));
    }));

    app.get(`${BASE}/my-tasks-in-project`, handler((req, res) => {
        const user = requireUser(req);
        const project = teamProject(ctx, user, req.query.project_id);
        const search = String(req.query.search || '').trim().toLowerCase();
        const tasks = store.collection('tasks').filter((t) => t.project_id === project.id && !t.archived &&
            (!search || t.name.toLowerCase().includes(search) || t.task_key.toLowerCase().includes(search)));
        ok(res, tasks.map((t) => ({
            id: t.id, name: t.name, task_no: Number(String(t.task_key).split('-').pop()) || 0, due_date: t.end_date,
        })));
    }));

    // The realtime timer commands.
    const parse = (payload) => {
        if (typeof payload !== 'string') return payload || {};
        try {
            return JSON.parse(payload);
        } catch (error) {
            return {};
        }
    };
    const taskOfUser = (userId, taskId) => {
        const user = store.find('users', userId);
        try {
            return user ? requireTask(ctx, user, taskId) : null;
        } catch (error) {
            return null;
        }
    };

    io.on('connection', (socket) => {
        socket.on('18', (payload) => {
            const { task_id: taskId } = parse(payload);
            const task = taskOfUser(socket.data.userId, taskId);
            if (!task) {
                socket.emit('timer-error', { id: taskId === undefined ? null : taskId, message: 'Task not found' });
                return;
            }
            const timers = store.collection('running_timers');
            const startMs = clock.nowMs();
            const existing = timers.find((t) => t.user_id === socket.data.userId && t.task_id === task.id);
            if (existing) existing.start_time = new Date(startMs).toISOString();
            else timers.push({ user_id: socket.data.userId, task_id: task.id, start_time: new Date(startMs).toISOString() });
            socket.emit('18', JSON.stringify({ id: task.id, task_id: task.id, timer_start_time: startMs }));
        });
        socket.on('19', (payload) => {
            const { task_id: taskId } = parse(payload);
            const task = taskOfUser(socket.data.userId, taskId);
            if (!task) {
                socket.emit('19', JSON.stringify({ id: taskId === undefined ? null : taskId, error: true,
                    message: 'Task not found' }));
                return;
            }
            const timers = store.collection('running_timers');
            const index = timers.findIndex((t) => t.user_id === socket.data.userId && t.task_id === task.id);
            let spent = 0;
            if (index >= 0) {
                const [timer] = timers.splice(index, 1);
                spent = Math.max(0, Math.floor((clock.nowMs() - Date.parse(timer.start_time)) / 1000));
                if (spent > 0) {
                    const user = store.find('users', socket.data.userId);
                    const member = user ? memberOfUser(ctx, user) : null;
                    store.insert('time_logs', {
                        task_id: task.id, user_id: socket.data.userId, member_id: member ? member.id : null,
                        created_at: timer.start_time, time_spent: spent, description: null, billable: true,
                        logged_by_timer: true,
                    });
                    announceLog(task);
                }
            }
            socket.emit('19', JSON.stringify({ id: task.id, task_id: task.id, time_spent: spent }));
        });
    });
};
