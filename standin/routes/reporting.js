'use strict';
// Reporting: the teams of the team reports and the category and project choices of the time reports.
// Each route answers only within a signed-in session (otherwise the request is left to the other modules).
//
// Seed: the demo team's project categories and projects are those of projects.js (three categories, nine
// projects, two of them archived); this module adds a category ('project_category', 21) and a project
// without a category ('project', 21) to the "Research Guild", so every filter has something to do.

const GUILD_CATEGORIES = [{ n: 21, team: 2, name: 'Studies', color_code: '#ec4899' }];

// Project number, team, name, category number (null for none), archived.
const GUILD_PROJECTS = [[21, 2, 'Field Study', null, false]];

module.exports = function register(app, ctx) {
    const { ok, store } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('reporting', ({ data, ids: seedIds }) => {
        const team = (n) => seedIds.stable('team', n);
        if (!Array.isArray(data.project_categories)) data.project_categories = [];
        for (const c of GUILD_CATEGORIES) {
            const id = seedIds.stable('project_category', c.n);
            if (data.project_categories.some((existing) => existing.id === id)) continue;
            data.project_categories.push({ id, team_id: team(c.team), name: c.name, color_code: c.color_code });
        }
        if (!Array.isArray(data.projects)) data.projects = [];
        for (const [n, teamN, name, category, archived] of GUILD_PROJECTS) {
            const id = seedIds.stable('project', n);
            if (data.projects.some((p) => p.id === id)) continue;
            data.projects.push({
                id, team_id: team(teamN), name, color_code: '#64748b', archived,
                category_id: category ? seedIds.stable('project_category', category) : null,
            });
        }
    });

    const categoryOf = (project) => project.category_id || null;
    // The teams the user is an active member of.
    const teamsOf = (user) => {
        const teamIds = new Set(store.collection('team_members')
            .filter((m) => m.user_id === user.id && m.active && !m.pending_invitation)
            .map((m) => m.team_id));
        return store.collection('teams').filter((t) => teamIds.has(t.id));
    };
    const idList = (value) => (Array.isArray(value) ? value.map(String) : []);

    app.get('/api/v1/reporting/overview/teams', signedIn((req, res, user) => {
        const archived = String(req.query.archived) === 'true';
        const teams = teamsOf(user).map((team) => {
            const projects = store.collection('projects')
                .filter((p) => p.team_id === team.id && (archived || !p.archived));
            const members = store.collection('team_members')
                .filter((m) => m.team_id === team.id && m.active && !m.pending_invitation)
                .map((m) => store.find('users', m.user_id))
                .filter(Boolean)
                .map((u) => ({ name: u.name, avatar_url: u.avatar_url || null }));
            return { id: team.id, name: team.name, projects_count: projects.length, members };
        });
        return ok(res, teams);
    }));

    app.post('/api/v1/reporting/allocation/categories', signedIn((req, res, user) => {
        const mine = new Set(teamsOf(user).map((t) => t.id));
        const wanted = new Set(idList(req.body).filter((id) => mine.has(id)));
        const categories = store.collection('project_categories')
            .filter((c) => wanted.has(c.team_id))
            .map((c) => ({ id: c.id, name: c.name, color_code: c.color_code }));
        return ok(res, categories);
    }));

    app.post('/api/v1/reporting/allocation/projects', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const mine = new Set(teamsOf(user).map((t) => t.id));
        const teams = new Set(idList(body.selectedTeams).filter((id) => mine.has(id)));
        const categories = new Set(idList(body.selectedCategories));
        const noCategory = body.noCategoryIncluded === true;
        const projects = store.collection('projects')
            .filter((p) => teams.has(p.team_id) && !p.archived)
            .filter((p) => {
                const category = categoryOf(p);
                return category ? categories.has(category) : noCategory;
            })
            .map((p) => ({ id: p.id, name: p.name }));
        return ok(res, projects);
    }));
};
