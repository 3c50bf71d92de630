'use strict';
// The Home reads of the calendar and pickers: the active team's projects and the team's clients.
// The seeded clients are those of _clients.js.

const { DEMO_CLIENTS, clientId } = require('./_clients');

module.exports = function register(app, ctx) {
    const { ok, handler, store } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('clients', ({ data, ids }) => {
        const teamId = ids.stable('team', 1);
        data.clients = DEMO_CLIENTS.map((c) => ({ id: clientId(ids, c), team_id: teamId, name: c.name }));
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
