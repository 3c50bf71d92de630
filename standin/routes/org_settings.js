'use strict';
// The organisation's settings pages: the configuration's writes, the team hierarchy, renaming a team, the
// guest members, the writes of the six catalogues (their reads live with the pickers that landed first),
// and the Slack and GitHub integrations with their installation pages.
//
//   PUT    /api/v1/settings/configuration                   one key: "restrict_task_creation",
//                                                            "timelog_backdate_limit_days" or "base_currency"
//   GET    /api/v1/team-management/team-hierarchy           leads with direct and indirect reports
//   PUT    /api/v1/settings/team-name/:id                   {"name"}; a blank name is refused
//   GET    /api/v1/project-members/guests                   ?current&page_size&field&order[&search]
//   PATCH  /api/v1/project-members/guests/deactivate/:id    {"active", "email"}: switches the guest
//   DELETE /api/v1/project-members/guests/:id
//   POST   <catalogue>, PUT <catalogue>/:id, DELETE <catalogue>/:id   job titles, departments, practices,
//          clients, project categories; labels under /api/v1/labels and /api/v1/labels/team/:id. A delete
//          of an item in use answers {"done": false, "body": {"inUse": true, "totalUsage": n}}; only a
//          label goes with "?force=true".
//   GET    /api/v1/slack/install-url, /api/v1/github/install-url (without a project): a page of this
//          stand-in, /__standin/install/<slack|github>, which connects when opened
//   DELETE /api/v1/slack/disconnect, /api/v1/github/disconnect
//   GET    /api/v1/slack/channel-configs                    every channel link of the team's projects
//   PATCH  /api/v1/slack/channel-configs/:id                {"isActive"}
//   DELETE /api/v1/slack/channel-configs/:id
//   GET    /api/v1/github/status, POST /api/v1/github/repositories/refresh
//
// Test switches:
//   POST /__standin/configuration {"limit": n}      the saved back-dating limit (0, 14, 7.5, "14", ...)
//   POST /__standin/teams {"count": 21}              the owner belongs to that many teams
//   POST /__standin/github {"state": s}              "unconfigured", "disconnected", "connected",
//                                                    "suspended" or "anonymous" (connected, no account)

const HIERARCHY = [
    // [n, name, email, role, reports to (n, '' or null), path]
    [1, 'Ada Lindqvist', 'ada@demo.tallowen.test', 'Owner', null, 'ada'],
    [2, 'Bea Admin', 'bea@tallowen.test', 'Admin', 3, 'bea'],
    [3, 'Carla Lead', 'carla@tallowen.test', 'Team Lead', null, 'carla'],
    [4, 'Dritan Engineer', 'dritan@tallowen.test', 'Member', 3, 'carla/dritan'],
    [5, 'Elif Junior', 'elif@tallowen.test', 'Member', 4, 'carla/dritan/elif'],
    [6, 'Femi Lead', 'femi@tallowen.test', 'Team Lead', 3, 'carla/femi'],
    [7, 'Gus Designer', 'gus@tallowen.test', 'Member', 6, 'femi/gus'],
    [8, 'Hana Apprentice', 'hana@tallowen.test', 'Member', 7, 'femi/gus/hana'],
    [9, 'Ivo Floating', 'ivo@tallowen.test', 'Member', '', ''],
    [10, 'Jun Lowercase', 'jun@tallowen.test', 'team lead', null, 'jun'],
    [11, 'Kai Newcomer', 'kai@tallowen.test', 'Member', null, 'kai'],
    [12, 'Lea O&#39;Brien', 'lea@tallowen.test', 'Member', 3, 'carla/lea'],
];

const GUESTS = [
    { name: 'Mira Client', email: 'mira@client.test', projects: 2, names: 'Website Relaunch, Mobile App',
        access: 'Viewer', online: true },
    { name: 'Nils Partner', email: 'nils@partner.test', projects: 1, names: 'Website Relaunch', active: false },
    { name: null, email: 'anon@guest.test', projects: 0, names: null },
    { name: 'Olga Auditor', email: 'olga@audit.test', projects: 3, names: 'A, B, C', access: 'Editor' },
];

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store, ids } = ctx;
    const { signedIn } = ctx.sessions;
    const github = { state: 'disconnected' };

    store.addSeed('org_settings', ({ data, ids: seedIds }) => {
        const team = seedIds.stable('team', 1);
        data.org_config = [{ id: team, team_id: team, base_currency: 'eur', restrict_task_creation: false,
            timelog_backdate_limit_days: 0 }];
        data.guests = GUESTS.map((g, i) => ({
            id: seedIds.stable('guest', i + 1), team_id: team, name: g.name, email: g.email,
            projects_count: g.projects, project_names: g.names, team_access: g.access || null,
            active: g.active === false ? false : undefined, is_online: Boolean(g.online),
        }));
        data.slack_links = [
            { id: seedIds.stable('slack_link', 1), team_id: team, projectName: 'Website Relaunch',
                slackChannelName: 'launch-team', isActive: true },
            { id: seedIds.stable('slack_link', 2), team_id: team, projectName: 'Mobile &amp; Web',
                slackChannelName: 'general', isActive: false },
        ];
        github.state = 'disconnected';
    });

    const membership = (user) => store.collection('team_members')
        .find((m) => m.user_id === user.id && m.team_id === user.active_team_id) || null;
    const requireManager = (user) => {
        const me = membership(user);
        if (!me || !(me.owner || me.is_admin)) throw new HttpError(403, 'Only owners and administrators can do this');
    };
    const configOf = (user) => {
        let config = store.find('org_config', user.active_team_id);
        if (!config) {
            config = { id: user.active_team_id, team_id: user.active_team_id, base_currency: 'usd',
                restrict_task_creation: false, timelog_backdate_limit_days: 0 };
            store.collection('org_config').push(config);
        }
        return config;
    };
    ctx.orgConfigOf = configOf;
    const origin = (req) => `${req.protocol}://${req.get('host')}`;

    // Configuration.
    ctx.control.post('/configuration', (req, res) => {
        const config = store.find('org_config', ids.stable('team', 1));
        if (config && req.body && 'limit' in req.body) config.timelog_backdate_limit_days = req.body.limit;
        res.json({ ok: true });
    });
    app.put('/api/v1/settings/configuration', signedIn((req, res, user) => {
        requireManager(user);
        const body = req.body || {};
        const keys = Object.keys(body);
        if (keys.length !== 1) return refuse(res, 'Change one setting at a time');
        const config = configOf(user);
        if ('restrict_task_creation' in body) {
            if (typeof body.restrict_task_creation !== 'boolean') return refuse(res, 'Invalid value');
            config.restrict_task_creation = body.restrict_task_creation;
        } else if ('timelog_backdate_limit_days' in body) {
            const days = body.timelog_backdate_limit_days;
            if (!Number.isInteger(days) || days < 0 || days > 365) return refuse(res, 'Choose 1 to 365 days');
            config.timelog_backdate_limit_days = days;
        } else if ('base_currency' in body) {
            if (typeof body.base_currency !== 'string' || !/^[A-Za-z]{3}$/.test(body.base_currency)) {
                return refuse(res, 'Unknown currency');
            }
            config.base_currency = body.base_currency.toLowerCase();
        } else {
            return refuse(res, 'Unknown setting');
        }
        return ok(res, null);
    }));

    // Team hierarchy and team names.
    app.get('/api/v1/team-management/team-hierarchy', signedIn((req, res) => ok(res, HIERARCHY.map(
        ([n, name, email, role, to, path]) => ({
            id: ids.stable('hierarchy_member', n), name, email, role_name: role, hierarchy_path: path,
            level: path ? path.split('/').length - 1 : 0,
            reports_to_member_id: to === null ? null : to === '' ? '' : ids.stable('hierarchy_member', to),
        })))));

    ctx.control.post('/teams', (req, res) => {
        const count = Math.max(0, Math.min(200, Number(req.body && req.body.count) || 0));
        const owner = store.collection('users').find((u) => u.email === 'ada@demo.tallowen.test')
            || store.collection('users')[0];
        const mine = () => store.collection('team_members').filter((m) => m.user_id === owner.id && !m.pending_invitation);
        for (let n = 1; mine().length < count; n += 1) {
            const team = store.insert('teams', { name: `Extra team ${n}`, owner_id: owner.id,
                created_at: `2024-0${1 + (n % 9)}-1${n % 10}T09:00:00.000Z` });
            store.insert('team_members', { team_id: team.id, user_id: owner.id, role_name: 'Owner', owner: true,
                is_admin: true, is_guest: false, active: true });
        }
        res.json({ teams: mine().length });
    });
    app.put('/api/v1/settings/team-name/:id', signedIn((req, res, user) => {
        const team = store.find('teams', req.params.id);
        const me = team && store.collection('team_members').find((m) => m.user_id === user.id && m.team_id === team.id);
        if (!team || !me) throw new HttpError(404, 'Team not found');
        if (!(me.owner || me.is_admin)) throw new HttpError(403, 'Only owners and administrators can rename a team');
        const name = typeof (req.body && req.body.name) === 'string' ? req.body.name.trim() : '';
        if (!name) return refuse(res, 'Please enter a team name');
        team.name = name;
        return ok(res, { id: team.id, name });
    }));

    // Guests.
    const guestOf = (user, id) => {
        const guest = store.find('guests', id);
        if (!guest || guest.team_id !== user.active_team_id) throw new HttpError(404, 'Guest not found');
        return guest;
    };
    app.get('/api/v1/project-members/guests', signedIn((req, res, user) => {
        const search = String(req.query.search || '').trim().toLowerCase();
        const field = ['name', 'email', 'projects_count', 'team_access'].includes(req.query.field) ? req.query.field : 'name';
        const sign = req.query.order === 'desc' ? -1 : 1;
        const key = (g) => (field === 'projects_count' ? g.projects_count : String(g[field] || '').toLowerCase());
        const rows = store.collection('guests')
            .filter((g) => g.team_id === user.active_team_id)
            .filter((g) => !search || `${g.name || ''} ${g.email}`.toLowerCase().includes(search))
            .sort((a, b) => (key(a) < key(b) ? -sign : key(a) > key(b) ? sign : 0));
        const index = Math.max(1, parseInt(req.query.current, 10) || 1);
        const size = Math.max(1, parseInt(req.query.page_size, 10) || 10);
        const data = rows.slice((index - 1) * size, index * size).map((g) => {
            const row = { ...g };
            delete row.team_id;
            if (row.active === undefined) delete row.active;
            return row;
        });
        return ok(res, { data, total: rows.length });
    }));
    app.patch('/api/v1/project-members/guests/deactivate/:id', signedIn((req, res, user) => {
        requireManager(user);
        const guest = guestOf(user, req.params.id);
        const before = !(guest.active === false);
        if (typeof (req.body && req.body.active) !== 'boolean' || req.body.active !== before) {
            return refuse(res, 'The guest changed meanwhile. Reload and try again.');
        }
        guest.active = !before;
        return ok(res, null);
    }));
    app.delete('/api/v1/project-members/guests/:id', signedIn((req, res, user) => {
        requireManager(user);
        store.remove('guests', guestOf(user, req.params.id).id);
        return ok(res, null);
    }));

    // Catalogue writes.
    const usage = {
        job_titles: (item) => store.collection('team_members').filter((m) => m.job_title_id === item.id).length,
        departments: (item) => store.collection('team_members').filter((m) => m.department_id === item.id).length,
        practices: () => 0,
        clients: (item) => store.collection('projects').filter((p) => p.client_id === item.id).length,
        project_categories: (item) => store.collection('projects').filter((p) => p.category_id === item.id).length,
        labels: (item) => store.collection('tasks').filter((t) => (t.labels || []).includes(item.id)).length,
    };
    ctx.catalogUsage = usage;
    const catalogues = [
        ['/api/v1/job-titles', 'job_titles'], ['/api/v1/departments', 'departments'],
        ['/api/v1/practices', 'practices'], ['/api/v1/clients', 'clients'],
        ['/api/v1/project-categories', 'project_categories'], ['/api/v1/labels', 'labels'],
    ];
    const colorOf = (value) => (typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value : null);
    for (const [path, kind] of catalogues) {
        const itemPath = kind === 'labels' ? `${path}/team/:id` : `${path}/:id`;
        const itemOf = (user, id) => {
            const item = store.find(kind, id);
            if (!item || item.team_id !== user.active_team_id) throw new HttpError(404, 'Not found');
            return item;
        };
        app.post(path, signedIn((req, res, user) => {
            const body = req.body || {};
            const name = typeof body.name === 'string' ? body.name.trim() : '';
            if (!name) return refuse(res, 'Please enter a name');
            const record = { team_id: user.active_team_id, name };
            if (kind === 'project_categories') record.color_code = colorOf(body.color_code) || '#a9a9a9';
            if (kind === 'labels') record.color_code = colorOf(body.color) || '#a9a9a9';
            const item = store.insert(kind, record);
            return ok(res, { id: item.id, name: item.name, color_code: item.color_code || null });
        }));
        app.put(itemPath, signedIn((req, res, user) => {
            const item = itemOf(user, req.params.id);
            const body = req.body || {};
            const name = typeof body.name === 'string' ? body.name.trim() : '';
            if (!name) return refuse(res, 'Please enter a name');
            item.name = name;
            if ((kind === 'project_categories' || kind === 'labels') && colorOf(body.color)) item.color_code = body.color;
            return ok(res, { id: item.id, name: item.name, color_code: item.color_code || null });
        }));
        app.delete(itemPath, signedIn((req, res, user) => {
            const item = itemOf(user, req.params.id);
            const used = usage[kind](item);
            const forced = kind === 'labels' && req.query.force === 'true';
            if (used > 0 && !forced) {
                return res.json({ done: false, message: 'Still in use', body: { inUse: true, totalUsage: used } });
            }
            if (kind === 'labels') {
                store.collection('tasks').forEach((t) => { t.labels = (t.labels || []).filter((id) => id !== item.id); });
            }
            store.remove(kind, item.id);
            return ok(res, null);
        }));
    }

    // Integrations.
    app.get('/api/v1/slack/install-url', signedIn((req, res, user) => {
        requireManager(user);
        return ok(res, { url: `${origin(req)}/__standin/install/slack` });
    }));
    // The organisation's GitHub installation address (asked without a project) is answered by the
    // project route of _planning_links.js through ctx.githubInstallUrl.
    ctx.githubInstallUrl = (req, user) => {
        requireManager(user);
        return `${origin(req)}/__standin/install/github`;
    };
    ctx.control.get('/install/:service', (req, res) => {
        if (req.params.service === 'slack' && ctx.slackState) ctx.slackState.connected = true;
        else if (req.params.service === 'github') github.state = 'connected';
        else return res.status(404).send('Unknown service');
        return res.type('html').send(`<!doctype html><title>Connected</title><h1>${req.params.service} connected</h1>`
            + '<p>Go back to Tallowen and choose Check connection.</p>');
    });
    app.delete('/api/v1/slack/disconnect', signedIn((req, res, user) => {
        requireManager(user);
        if (ctx.slackState) ctx.slackState.connected = false;
        return ok(res, null);
    }));
    app.get('/api/v1/slack/channel-configs', signedIn((req, res, user) => ok(res, store.collection('slack_links')
        .filter((l) => l.team_id === user.active_team_id)
        .map(({ id, projectName, slackChannelName, isActive }) => ({ id, projectName, slackChannelName, isActive })))));
    const linkOf = (user, id) => {
        const link = store.find('slack_links', id);
        if (!link || link.team_id !== user.active_team_id) throw new HttpError(404, 'Channel link not found');
        return link;
    };
    app.patch('/api/v1/slack/channel-configs/:id', signedIn((req, res, user) => {
        const link = linkOf(user, req.params.id);
        if (typeof (req.body && req.body.isActive) !== 'boolean') return refuse(res, 'Invalid value');
        link.isActive = req.body.isActive;
        return ok(res, null);
    }));
    app.delete('/api/v1/slack/channel-configs/:id', signedIn((req, res, user) => {
        store.remove('slack_links', linkOf(user, req.params.id).id);
        return ok(res, null);
    }));

    ctx.control.post('/github', (req, res) => {
        const state = req.body && req.body.state;
        if (!['unconfigured', 'disconnected', 'connected', 'suspended', 'anonymous'].includes(state)) {
            return res.status(400).json({ error: 'unknown state' });
        }
        github.state = state;
        return res.json({ state });
    });
    app.get('/api/v1/github/status', signedIn((req, res, user) => {
        const me = membership(user);
        const canManage = Boolean(me && (me.owner || me.is_admin));
        if (github.state === 'unconfigured') return ok(res, { configured: false, connected: false, can_manage: canManage });
        if (github.state === 'disconnected') return ok(res, { configured: true, connected: false, can_manage: canManage });
        return ok(res, {
            configured: true, connected: true, can_manage: canManage,
            integration: {
                account_login: github.state === 'anonymous' ? null : 'tallowen',
                repository_count: github.state === 'anonymous' ? 1 : 3,
                status: github.state === 'suspended' ? 'suspended' : 'active',
            },
        });
    }));
    app.post('/api/v1/github/repositories/refresh', signedIn((req, res, user) => {
        requireManager(user);
        if (github.state === 'unconfigured' || github.state === 'disconnected') return refuse(res, 'GitHub is not connected');
        return ok(res, null);
    }));
    app.delete('/api/v1/github/disconnect', signedIn((req, res, user) => {
        requireManager(user);
        github.state = 'disconnected';
        return ok(res, null);
    }));
};
