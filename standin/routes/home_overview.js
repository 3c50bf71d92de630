'use strict';
// The Home page's pins: a member pins up to five tasks of the active team (POST), unpins them (DELETE); a
// sixth pin is refused with 409 and the limit under "body". The pinned tasks come first in the Home task
// reads that ask for "pin_first" and make the "Pinned" tab (home_data.js).

const PIN_LIMIT = 5;

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store } = ctx;
    const { requireUser } = ctx.sessions;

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
