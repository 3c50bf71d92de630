'use strict';
// The Home page's pins: a member pins up to five tasks of the active team (POST), unpins them (DELETE); a
// sixth pin is refused with 409 and the limit under "body". The pinned tasks come first in the Home task
// reads that ask for "pin_first" and make the "Pinned" tab (home_data.js).

const { memberOfUser } = require('./_people');
const { DAY, dayOf } = require('./_days');
const ledger = require('./_ledger');

const PIN_LIMIT = 5;

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store } = ctx;
    const { requireUser } = ctx.sessions;

    // The member's tasks (to the member, or by the member with "group_by" "1") due from `from` on for `days`.
    const dueTasks = (user, groupBy, from, days) => {
        const member = memberOfUser(ctx, user);
        const projects = new Set(store.collection('projects').filter((p) => p.team_id === user.active_team_id)
            .map((p) => p.id));
        return store.collection('tasks').filter((t) => {
            if (!projects.has(t.project_id) || t.archived || !t.end_date) return false;
            const mine = member && (t.assignees || []).includes(member.id);
            const byMe = t.reporter_id === user.id && (t.assignees || []).some((a) => !member || a !== member.id);
            if (groupBy === '1' ? !byMe : !mine) return false;
            const due = dayOf(t.end_date);
            return due >= from && due < from + days * DAY;
        });
    };
    const countsOf = (tasks) => {
        const counts = { total: tasks.length, todo: 0, doing: 0, done: 0 };
        for (const t of tasks) {
            const status = store.find('task_statuses', t.status_id);
            const name = String((status && status.category_name) || '').toLowerCase();
            if (name === 'done') counts.done += 1;
            else if (name === 'doing') counts.doing += 1;
            else counts.todo += 1;
        }
        return counts;
    };

    app.get('/api/v1/home/my-progress', handler((req, res) => {
        const user = requireUser(req);
        const today = ledger.today(ctx);
        const weekStart = today - new Date(today).getUTCDay() * DAY;
        const groupBy = String(req.query.group_by || '0');
        ok(res, {
            today: countsOf(dueTasks(user, groupBy, today, 1)),
            week: countsOf(dueTasks(user, groupBy, weekStart, 7)),
        });
    }));

    app.get('/api/v1/personal-overview/completed-tasks-today-percentage', handler((req, res) => {
        const user = requireUser(req);
        const counts = countsOf(dueTasks(user, '0', ledger.today(ctx), 1));
        ok(res, { completed_tasks: counts.done, total_tasks: counts.total });
    }));

    const taskOf = (req) => {
        const task = store.find('tasks', req.params.id);
        if (!task) throw new HttpError(404, 'Task not found');
        return task;
    };

    app.post('/api/v1/home/pinned-tasks/:id', handler((req, res) => {
        const user = requireUser(req);
        const task = taskOf(req);
        const pins = store.collection('home_pins');
        const mine = pins.filter((p) => p.user_id === user.id);
        if (mine.some((p) => p.task_id === task.id)) return ok(res, {});
        if (mine.length >= PIN_LIMIT) {
            throw new HttpError(409, `You can pin up to ${PIN_LIMIT} tasks`, { body: { limit: PIN_LIMIT } });
        }
        pins.push({ user_id: user.id, task_id: task.id });
        return ok(res, {});
    }));

    app.delete('/api/v1/home/pinned-tasks/:id', handler((req, res) => {
        const user = requireUser(req);
        const task = taskOf(req);
        const pins = store.collection('home_pins');
        const at = pins.findIndex((p) => p.user_id === user.id && p.task_id === task.id);
        if (at >= 0) pins.splice(at, 1);
        ok(res, {});
    }));
};
