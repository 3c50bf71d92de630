'use strict';
// The Home reads of the calendar and pickers: the active team's projects and the team's clients.
// Seeded clients have the ids ids.stable('client', n).

const CLIENTS = ['Northwind Traders', 'Blue Harbor Studio', 'Alpenglow Health'];

module.exports = function register(app, ctx) {
    const { ok, handler, store } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('clients', ({ data, ids }) => {
        const teamId = ids.stable('team', 1);
        data.clients = CLIENTS.map((name, i) => ({ id: ids.stable('client', i + 1), team_id: teamId, name }));
    });

    app.get('/api/v1/home/team-projects', handler((req, res) => {
        const user = requireUser(req);
        const projects = store.collection('projects').filter((p) => p.team_id === user.active_team_id);
        ok(res, projects.map((p) => ({
            id: p.id, name: p.name, color_code: p.color_code || null, start_date: p.start_date || null,
        })));
    }));

    app.get('/api/v1/clients/lookup', handler((req, res) => {
        const user = requireUser(req);
        ok(res, store.collection('clients').filter((c) => c.team_id === user.active_team_id)
            .map(({ id, name }) => ({ id, name })));
    }));
};
