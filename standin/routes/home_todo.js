'use strict';
// The personal to-do list of each user: "/api/v1/todo-list" (list, create, rename, status, delete) and the
// Home reads and writes "/api/v1/home/personal-tasks" (the to-dos created or finished within a span of UTC
// instants) and "/api/v1/home/update-personal-task" (mark one done). Ada (user 1) has seven open to-dos and
// two done ones; a user sees and changes only their own.

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('todos', ({ data, ids, clock }) => {
        const hoursAgo = (h) => new Date(clock.nowMs() - h * 3600 * 1000).toISOString();
        const todo = (n, name, created, done, finished) => ({
            id: ids.stable('todo', n),
            user_id: ids.stable('user', 1),
            name,
            description: null,
            done,
            created_at: hoursAgo(created),
            updated_at: hoursAgo(finished === undefined ? created : finished),
        });
        data.todos = [
            todo(1, 'Book the venue for the team offsite', 2, false),
            todo(2, 'Reply to the accountant about the invoice dates', 5, false),
            todo(3, 'Renew the domain before it lapses', 30, false),
            todo(4, 'Send the slides to Ben', 52, false),
            todo(5, 'Order a new keyboard', 80, false),
            todo(6, 'Read the quarterly plan draft', 150, false),
            todo(7, 'Clean up the shared drive', 400, false),
            todo(8, 'Call the printer about the brochures', 26, true, 3),
            todo(9, 'Prepare questions for the interview', 1000, true, 900),
        ];
    });

    const view = ({ id, name, description, done, created_at, updated_at }) =>
        ({ id, name, description, done, created_at, updated_at });
    const own = (user, id) => {
        const todo = store.find('todos', String(id || ''));
        if (!todo || todo.user_id !== user.id) throw new HttpError(404, 'To-do not found');
        return todo;
    };
    const nameOf = (body) => {
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (!name) throw new HttpError(400, 'A to-do needs a name');
        return name;
    };
    const mine = (user) => store.collection('todos').filter((t) => t.user_id === user.id);

    app.get('/api/v1/todo-list', handler((req, res) => {
        const user = requireUser(req);
        const all = String(req.query.showCompleted) === 'true';
        ok(res, mine(user).filter((t) => all || !t.done).map(view));
    }));

    app.get('/api/v1/home/personal-tasks', handler((req, res) => {
        const user = requireUser(req);
        const from = Date.parse(String(req.query.startDate));
        const to = Date.parse(String(req.query.endDate));
        if (Number.isNaN(from) || Number.isNaN(to)) throw new HttpError(400, 'startDate and endDate must be instants');
        const within = (text) => { const at = Date.parse(text); return at >= from && at < to; };
        ok(res, mine(user).filter((t) => within(t.created_at) || (t.done && within(t.updated_at))).map(view));
    }));

    app.post('/api/v1/todo-list', handler((req, res) => {
        const user = requireUser(req);
        const now = ctx.clock.now().toISOString();
        const todo = store.insert('todos', {
            user_id: user.id, name: nameOf(req.body || {}), description: null, done: false, created_at: now, updated_at: now,
        });
        ok(res, view(todo));
    }));

    app.put('/api/v1/todo-list/status/:id', handler((req, res) => {
        const user = requireUser(req);
        const todo = own(user, req.params.id);
        if (typeof (req.body || {}).done !== 'boolean') throw new HttpError(400, '"done" must be a boolean');
        ok(res, view(store.update('todos', todo.id, { done: req.body.done, updated_at: ctx.clock.now().toISOString() })));
    }));

    app.put('/api/v1/home/update-personal-task', handler((req, res) => {
        const user = requireUser(req);
        const todo = own(user, (req.body || {}).id);
        ok(res, view(store.update('todos', todo.id, { done: true, updated_at: ctx.clock.now().toISOString() })));
    }));

    app.put('/api/v1/todo-list/:id', handler((req, res) => {
        const user = requireUser(req);
        const todo = own(user, req.params.id);
        const body = req.body || {};
        ok(res, view(store.update('todos', todo.id, {
            name: nameOf(body),
            description: typeof body.description === 'string' ? body.description : null,
            done: typeof body.done === 'boolean' ? body.done : todo.done,
            updated_at: ctx.clock.now().toISOString(),
        })));
    }));

    app.delete('/api/v1/todo-list/:id', handler((req, res) => {
        const user = requireUser(req);
        const todo = own(user, req.params.id);
        store.remove('todos', todo.id);
        ok(res, null);
    }));
};
