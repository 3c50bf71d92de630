'use strict';
// The lists that the global search reads, as far as no area module of their own serves them: the quick
// search of tasks, and the searchable lists of projects and clients of the active team (the people come
// from teams.js). Modules load in name order, so a projects.js or clients.js that serves the same paths
// answers first; the clients are those of home.js (_clients.js).
//
// Each route answers only within a signed-in session; without one the request is left to the other
// modules (and so ends as the 404 envelope), as these lists belong to areas of their own. Each takes
// "index", "size" and "search" and answers a page {"data": [...], "total": n}.

module.exports = function register(app, ctx) {
    const { ok, queryPage, store } = ctx;
    const { signedIn } = ctx.sessions;

    const searchOf = (req) => String(req.query.search || '').trim().toLowerCase();
    const teamProjects = (user) => store.collection('projects').filter((p) => p.team_id === user.active_team_id);

    app.get('/api/v1/tasks/quick-search', signedIn((req, res, user) => {
        const search = searchOf(req);
        const projects = new Map(teamProjects(user).map((p) => [p.id, p]));
        const tasks = store.collection('tasks')
            .filter((t) => projects.has(t.project_id) && !t.archived)
            .filter((t) => !search || t.name.toLowerCase().includes(search)
                || String(t.task_key || '').toLowerCase().includes(search))
            .map((t) => {
                const project = projects.get(t.project_id);
                const number = /-(\d+)$/.exec(String(t.task_key || ''));
                return {
                    id: t.id, name: t.name, project_id: project.id, project_name: project.name,
                    project_key: project.key || null, task_no: number ? Number(number[1]) : null,
                };
            });
        return ok(res, queryPage(req, tasks));
    }));

    app.get('/api/v1/projects', signedIn((req, res, user) => {
        const search = searchOf(req);
        const projects = teamProjects(user)
            .filter((p) => !search || p.name.toLowerCase().includes(search))
            .map((p) => ({ id: p.id, name: p.name, key: p.key || null, color_code: p.color_code || null }));
        return ok(res, queryPage(req, projects));
    }));

    app.get('/api/v1/clients', signedIn((req, res, user) => {
        const search = searchOf(req);
        const clients = store.collection('clients')
            .filter((c) => c.team_id === user.active_team_id)
            .filter((c) => !search || c.name.toLowerCase().includes(search))
            .map((c) => ({
                id: c.id, name: c.name,
                projects_count: teamProjects(user)
                    .filter((p) => p.client_id === c.id).length,
            }));
        return ok(res, queryPage(req, clients));
    }));
};
