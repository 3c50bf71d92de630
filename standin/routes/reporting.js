'use strict';
// Reporting: the teams of the team reports and the category and project choices of the time reports.
// Each route answers only within a signed-in session (otherwise the request is left to the other modules).
//
// Seed: project categories of the demo team ('project_category', 1 to 3) and of the "Research Guild"
// ('project_category', 4), and a few more projects ('project', 2 to 6) beside the demo project of tasks.js
// ('project', 1), one of them archived and one without a category, so every filter has something to do.

const CATEGORIES = [
    { team: 1, name: 'Client work', color_code: '#80ca79' },
    { team: 1, name: 'Internal', color_code: '#6366f1' },
    { team: 1, name: 'Marketing', color_code: '#f59e0b' },
    { team: 2, name: 'Studies', color_code: '#ec4899' },
];

// Project number, team, name, category number (null for none), archived. Project 1 is tasks.js's.
const PROJECTS = [
    [2, 1, 'Brand Refresh', 1, false],
    [3, 1, 'Mobile App', 1, false],
    [4, 1, 'Handbook', 2, false],
    [5, 1, 'Old Website', 1, true],
    [6, 2, 'Field Study', null, false],
];
// The category of the demo project of tasks.js.
const FIRST_PROJECT_CATEGORY = 3;

module.exports = function register(app, ctx) {
    const { ok, store, ids } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('reporting', ({ data, ids: seedIds }) => {
        const team = (n) => seedIds.stable('team', n);
        data.project_categories = CATEGORIES.map((c, i) => ({
            id: seedIds.stable('project_category', i + 1), team_id: team(c.team), name: c.name, color_code: c.color_code,
        }));
        if (!Array.isArray(data.projects)) data.projects = [];
        for (const [n, teamN, name, category, archived] of PROJECTS) {
            const id = seedIds.stable('project', n);
            if (data.projects.some((p) => p.id === id)) continue;
            data.projects.push({
                id, team_id: team(teamN), name, color_code: '#64748b', archived,
                category_id: category ? seedIds.stable('project_category', category) : null,
            });
        }
    });

    const categoryOf = (project) => {
        if (project.category_id !== undefined) return project.category_id;
        return project.id === ids.stable('project', 1) ? ids.stable('project_category', FIRST_PROJECT_CATEGORY) : null;
    };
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
