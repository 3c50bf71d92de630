'use strict';
// The demo team's clients (not a route module): who they are and which demo projects (ids.stable('project',
// n), projects.js) are done for them. A project's client is its "client_id"; every screen that lists a client's
// projects (the client portal, Clients › Projects, finance, reports) asks `clientProjectIds`, so they agree.
// Juniper Dental came through the client portal and keeps the id ids.stable('portal_client', 4).

const DEMO_CLIENTS = [
    { kind: 'client', n: 1, name: 'Northwind Traders', projects: [1], archived: [9] },
    { kind: 'client', n: 2, name: 'Blue Harbor Studio', projects: [2, 6], archived: [] },
    { kind: 'client', n: 3, name: 'Alpenglow Health', projects: [], archived: [] },
    { kind: 'portal_client', n: 4, name: 'Juniper Dental', projects: [5], archived: [] },
];

const clientId = (ids, c) => ids.stable(c.kind, c.n);

// The client of demo project n, or null.
function demoClientOf(ids, n) {
    const c = DEMO_CLIENTS.find((x) => x.projects.includes(n) || x.archived.includes(n));
    return c ? clientId(ids, c) : null;
}

// The unarchived demo projects of a client while seeding (before projects.js has made them).
function seedProjectIdsOf(ids, id) {
    const c = DEMO_CLIENTS.find((x) => clientId(ids, x) === id);
    return c ? c.projects.map((n) => ids.stable('project', n)) : [];
}

// The projects of a client (an organization of the portal): the team's projects that are not archived whose
// client it is, in the project list's order.
function clientProjectIds(store, client) {
    return store.collection('projects')
        .filter((p) => p.team_id === client.team_id && !p.archived && p.client_id === client.id).map((p) => p.id);
}

module.exports = { DEMO_CLIENTS, clientId, demoClientOf, seedProjectIdsOf, clientProjectIds };
