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

const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store, ids } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('org_settings', ({ data, ids: seedIds }) => {
        const team = seedIds.stable('team', 1);
        data.org_config = [{ id: team, team_id: team, base_currency: 'eur', restrict_task_creation: false,
            timelog_backdate_limit_days: 0 }];
    });

    const requireManager = (user) => {
        if (!ledger.managesTeam(ctx, user.id, user.active_team_id)) throw new HttpError(403, 'Only owners and administrators can do this');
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
            // A base currency is one the stand-in has a rate for, so every total can be converted into it.
            if (typeof body.base_currency !== 'string' || !/^[A-Za-z]{3}$/.test(body.base_currency)
                || !ledger.hasRate(body.base_currency)) {
                return refuse(res, 'Unknown currency');
            }
            config.base_currency = body.base_currency.toLowerCase();
        } else {
            return refuse(res, 'Unknown setting');
        }
        return ok(res, null);
    }));

    // Team hierarchy and team names.
    // Who reports to whom in the active team: its people with their roles and the member each reports to
    // (teams.js keeps "reports_to_member_id"); the path runs from the top of the line down to the member.
    app.get('/api/v1/team-management/team-hierarchy', signedIn((req, res, user) => {
        const members = ledger.teamMembers(ctx, user.active_team_id);
        const byId = new Map(members.map((m) => [m.id, m]));
        const slug = (m) => (ledger.person(ctx, m.id).email.split('@')[0] || m.id).toLowerCase();
        const line = (m) => {
            const chain = [m];
            for (let up = byId.get(m.reports_to_member_id); up && !chain.includes(up); up = byId.get(up.reports_to_member_id)) {
                chain.unshift(up);
            }
            return chain;
        };
        return ok(res, members.map((m) => {
            const p = ledger.person(ctx, m.id);
            const chain = line(m);
            return {
                id: m.id, name: p.name, email: p.email, role_name: m.role_name || null,
                hierarchy_path: chain.map(slug).join('/'), level: chain.length - 1,
                reports_to_member_id: m.reports_to_member_id && byId.has(m.reports_to_member_id) ? m.reports_to_member_id : null,
            };
        }));
    }));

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
        if (!ledger.managesTeam(ctx, user.id, team.id)) throw new HttpError(403, 'Only owners and administrators can rename a team');
        const name = typeof (req.body && req.body.name) === 'string' ? req.body.name.trim() : '';
        if (!name) return refuse(res, 'Please enter a team name');
        team.name = name;
        return ok(res, { id: team.id, name });
    }));

    // Guests: the team's members who are guests (deactivated ones too), with the projects they were invited to.
    const guestsOf = (teamId) => store.collection('team_members')
        .filter((m) => m.team_id === teamId && m.is_guest && !m.pending_invitation);
    const guestRow = (m) => {
        const p = ledger.person(ctx, m.id);
        const projects = store.collection('project_members')
            .filter((pm) => pm.team_member_id === m.id && pm.active !== false && !pm.pending_invitation)
            .map((pm) => store.find('projects', pm.project_id)).filter((project) => project && !project.archived);
        const online = Boolean(m.user_id) && ctx.sessions.activeUserIds().has(m.user_id);
        return {
            id: m.id, name: p.name, email: p.email, avatar_url: p.avatar_url, projects_count: projects.length,
            project_names: projects.length ? projects.map((project) => project.name).join(', ') : null,
            team_access: null, active: m.active !== false, is_online: online,
        };
    };
    const guestOf = (user, id) => {
        const guest = guestsOf(user.active_team_id).find((m) => m.id === id);
        if (!guest) throw new HttpError(404, 'Guest not found');
        return guest;
    };
    app.get('/api/v1/project-members/guests', signedIn((req, res, user) => {
        const search = String(req.query.search || '').trim().toLowerCase();
        const field = ['name', 'email', 'projects_count', 'team_access'].includes(req.query.field) ? req.query.field : 'name';
        const sign = req.query.order === 'desc' ? -1 : 1;
        const key = (g) => (field === 'projects_count' ? g.projects_count : String(g[field] || '').toLowerCase());
        const rows = guestsOf(user.active_team_id).map(guestRow)
            .filter((g) => !search || `${g.name || ''} ${g.email}`.toLowerCase().includes(search))
            .sort((a, b) => (key(a) < key(b) ? -sign : key(a) > key(b) ? sign : 0));
        const index = Math.max(1, parseInt(req.query.current, 10) || 1);
        const size = Math.max(1, parseInt(req.query.page_size, 10) || 10);
        return ok(res, { data: rows.slice((index - 1) * size, index * size), total: rows.length });
    }));
    app.patch('/api/v1/project-members/guests/deactivate/:id', signedIn((req, res, user) => {
        requireManager(user);
        const guest = guestOf(user, req.params.id);
        const before = guest.active !== false;
        if (typeof (req.body && req.body.active) !== 'boolean' || req.body.active !== before) {
            return refuse(res, 'The guest changed meanwhile. Reload and try again.');
        }
        guest.active = !before;
        return ok(res, null);
    }));
    // A deleted guest leaves the team and every project it was invited to.
    app.delete('/api/v1/project-members/guests/:id', signedIn((req, res, user) => {
        requireManager(user);
        const guest = guestOf(user, req.params.id);
        store.remove('team_members', guest.id);
        const invited = store.collection('project_members');
        for (let i = invited.length - 1; i >= 0; i -= 1) if (invited[i].team_member_id === guest.id) invited.splice(i, 1);
        return ok(res, null);
    }));

    // Catalogue writes.
    const usage = {
        // A member holds a job title by its name.
        job_titles: (item) => store.collection('team_members')
            .filter((m) => m.team_id === item.team_id && m.job_title === item.name).length,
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
        const record = ctx.integrationsOf(ids.stable('team', 1));
        if (req.params.service === 'slack') record.slack_connected = true;
        else if (req.params.service === 'github') record.github = 'connected';
        else return res.status(404).send('Unknown service');
        return res.type('html').send(`<!doctype html><title>Connected</title><h1>${req.params.service} connected</h1>`
            + '<p>Go back to Tallowen and choose Check connection.</p>');
    });
    app.delete('/api/v1/slack/disconnect', signedIn((req, res, user) => {
        requireManager(user);
        ctx.integrationsOf(user.active_team_id).slack_connected = false;
        return ok(res, null);
    }));
    // Every channel configuration of the team's projects (projects_settings.js keeps them).
    const teamLinks = (user) => store.collection('slack_configs').filter((c) => {
        const project = store.find('projects', c.project_id);
        return project && project.team_id === user.active_team_id;
    });
    app.get('/api/v1/slack/channel-configs', signedIn((req, res, user) => ok(res, teamLinks(user).map((c) => ({
        id: c.id, projectName: (store.find('projects', c.project_id) || {}).name || '', slackChannelName: c.channel_name,
        isActive: c.is_active !== false,
    })))));
    const linkOf = (user, id) => {
        const link = teamLinks(user).find((c) => c.id === id);
        if (!link) throw new HttpError(404, 'Channel link not found');
        return link;
    };
    app.patch('/api/v1/slack/channel-configs/:id', signedIn((req, res, user) => {
        const link = linkOf(user, req.params.id);
        if (typeof (req.body && req.body.isActive) !== 'boolean') return refuse(res, 'Invalid value');
        link.is_active = req.body.isActive;
        return ok(res, null);
    }));
    app.delete('/api/v1/slack/channel-configs/:id', signedIn((req, res, user) => {
        store.remove('slack_configs', linkOf(user, req.params.id).id);
        return ok(res, null);
    }));

    ctx.control.post('/github', (req, res) => {
        const state = req.body && req.body.state;
        if (!['unconfigured', 'disconnected', 'connected', 'suspended', 'anonymous'].includes(state)) {
            return res.status(400).json({ error: 'unknown state' });
        }
        ctx.integrationsOf(ids.stable('team', 1)).github = state;
        return res.json({ state });
    });
    app.get('/api/v1/github/status', signedIn((req, res, user) => {
        const canManage = ledger.managesTeam(ctx, user.id, user.active_team_id);
        const github = { state: ctx.integrationsOf(user.active_team_id).github };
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
        const { github: state } = ctx.integrationsOf(user.active_team_id);
        if (state === 'unconfigured' || state === 'disconnected') return refuse(res, 'GitHub is not connected');
        return ok(res, null);
    }));
    app.delete('/api/v1/github/disconnect', signedIn((req, res, user) => {
        requireManager(user);
        return ok(res, null);
    }));
};
