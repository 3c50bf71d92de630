'use strict';
// The organisation's administration centre and its audit log. Its people, teams and projects are a
// catalogue of their own (60 users, 25 teams, 30 projects), so the demo team's data stays as it is.
//
//   GET    /api/v1/admin-center/organization                     the profile (logo and contact number)
//   PUT    /api/v1/admin-center/organization                     {"name"}: a blank name is refused
//   PUT    /api/v1/admin-center/organization/calculation-method  {"calculation_method": "hourly"|"man_days"}
//   POST   /api/v1/admin-center/organization/logo                {"logoData": "data:image/<type>;base64,..."}
//   DELETE /api/v1/admin-center/organization/logo
//   GET    /api/v1/admin-center/organization/admins
//   GET    /api/v1/admin-center/organization/{users,teams,projects}   ?index&size&field&order[&search]
//   GET    /api/v1/admin-center/organization/team/:id            a team's settings (owner, a pending
//   PUT    /api/v1/admin-center/organization/team/:id            invitation and a "Team Lead" in team 1)
//   DELETE /api/v1/admin-center/organization/team/:id
//   POST   /api/v1/teams                                         {"name"}: a new team of the catalogue
//   DELETE /api/v1/projects/:id                                  for the catalogue's projects ("acp-...")
//   GET|PUT /api/v1/schedule-gannt-v2/settings                   the working week
//   GET|PUT /api/v1/admin-center/organization/holiday-settings
//   GET    /api/v1/admin-center/countries-with-states            countries with and without states
//   GET    /api/v1/admin-center/organization/audit-log[/summary] 120 events of five categories over a year
//   GET|PUT /api/v1/admin-center/organization/audit-log/retention
//   POST   /api/v1/admin-center/organization/audit-log/export    CSV, a job, or a refusal (status 200)
//   GET    /api/v1/admin-center/organization/audit-log/export/latest, /export/:id/download
//   GET    /admin-center-logos/:file                             the logo pictures
//
// Test switches:
//   POST /__standin/admin-center/profile {"logo": bool, "contact": bool}   with or without logo and number
//   POST /__standin/admin-center/export {"mode": "csv"|"job"|"refuse"}    how the next exports answer
//   POST /__standin/admin-center/latest {"state": "missing"|"pending"|"ready"}
//   POST /__standin/admin-center/retention {"canEdit": bool}

const { rgbPng } = require('../lib/sample_files');

const FIRST = ['Ada', 'Ben', 'Carla', 'Dritan', 'Eve', 'Farid', 'Greta', 'Hiro', 'Ines', 'Jonas', 'Kemal', 'Lena',
    'Mara', 'Nils', 'Olga', 'Pablo', 'Quinn', 'Rita', 'Sami', 'Tara'];
const LAST = ['Lovelace', 'Okafor', 'Méndez'];
const TEAM_NAMES = ['Core', 'Design', 'Platform', 'Mobile', 'Data', 'Growth', 'Support', 'Sales', 'Finance', 'Legal',
    'People', 'Security', 'Research', 'Content', 'Partners', 'QA', 'Infra', 'Web', 'Brand', 'Ops', 'Events',
    'Billing', 'Docs', 'Labs', 'Studio'];
const CATEGORIES = ['access', 'user', 'permission', 'lifecycle', 'billing'];
const EVENT_TYPES = {
    access: ['login_success', 'login_failed', 'logout'],
    user: ['user_invited', 'role_changed', 'user_removed'],
    permission: ['permission_changed', 'settings_updated'],
    lifecycle: ['project_created', 'project_archived', 'workspace_renamed'],
    billing: ['invoice_paid'],
};
const COUNTRIES = [
    { code: 'DE', name: 'Germany', states: [{ code: 'BY', name: 'Bavaria' }, { code: 'BE', name: 'Berlin' },
        { code: 'HH', name: 'Hamburg' }] },
    { code: 'AL', name: 'Albania', states: [] },
    { code: 'US', name: 'United States', states: [{ code: 'NY', name: 'New York' }, { code: 'CA', name: 'California' }] },
    { code: 'FR', name: 'France', states: [] },
    { code: 'PT', name: 'Portugal', states: [] },
];
const DAY_MS = 86400000;

// A 320 x 96 wordmark: a violet block and three bars on white.
function logoPng() {
    const width = 320;
    const height = 96;
    const rows = [];
    for (let y = 0; y < height; y += 1) {
        const row = Buffer.alloc(1 + width * 3, 255);
        row[0] = 0;
        for (let x = 0; x < width; x += 1) {
            let rgb = null;
            if (x >= 12 && x < 84 && y >= 12 && y < 84) rgb = [99, 102, 241];
            else if (x >= 100 && y >= 24 && y < 40 && x < 300) rgb = [30, 41, 59];
            else if (x >= 100 && y >= 52 && y < 64 && x < 250) rgb = [100, 116, 139];
            if (rgb) row.set(rgb, 1 + x * 3);
        }
        rows.push(row);
    }
    return rgbPng(width, height, rows);
}

function csvCell(text) {
    const value = String(text === null || text === undefined ? '' : text);
    return /[",\r\n]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

module.exports = function register(app, ctx) {
    const { ok, refuse, store, server } = ctx;
    const { signedIn } = ctx.sessions;
    const seededLogo = logoPng();

    store.addSeed('admin_center', ({ data: seeded, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const users = [];
        for (let n = 1; n <= 60; n += 1) {
            const name = n === 60 ? '' : `${FIRST[(n - 1) % FIRST.length]} ${LAST[Math.floor((n - 1) / FIRST.length)]}`;
            users.push({
                name,
                email: `user${String(n).padStart(2, '0')}@org.tallowen.test`,
                avatar_url: null,
                last_logged: n % 7 === 0 ? null : new Date(now - n * 5 * 3600000).toISOString(),
            });
        }
        const teams = TEAM_NAMES.map((name, i) => ({
            id: `act-${i + 1}`,
            name,
            created_at: i === 24 ? null : new Date(now - (i + 1) * 9 * DAY_MS).toISOString(),
            owner: users[i % 60],
            members: [0, 1, 2, 3].map((k) => users[(i * 3 + k) % 59]).slice(0, 1 + (i % 4)),
        }));
        // Team 1 holds the owner, an administrator, a "Team Lead" and a pending invitation.
        teams[0].settings = [
            { id: 'acm-1', name: users[0].name, email: users[0].email, avatar_url: null, role_name: 'Owner', pending_invitation: false },
            { id: 'acm-2', name: users[1].name, email: users[1].email, avatar_url: '', role_name: 'Admin', pending_invitation: false },
            { id: 'acm-3', name: users[2].name, email: users[2].email, avatar_url: null, role_name: 'Team Lead', pending_invitation: false },
            { id: 'acm-4', name: '', email: 'invitee@org.tallowen.test', avatar_url: null, role_name: 'Member', pending_invitation: true },
            { id: 'acm-5', name: users[4].name, email: users[4].email, avatar_url: null, pending_invitation: false },
        ];
        const projects = [];
        for (let n = 1; n <= 30; n += 1) {
            projects.push({
                id: `acp-${n}`,
                name: `Project ${String(n).padStart(2, '0')} · ${TEAM_NAMES[(n * 7) % 25]}`,
                team_name: TEAM_NAMES[(n - 1) % 25],
                created_at: n === 30 ? null : new Date(now - n * 11 * DAY_MS).toISOString(),
                member_count: (n * 3) % 13,
            });
        }
        // 120 events over the year before the clock: every three days at 14:30 UTC, so they fall on both
        // sides of each change of daylight-saving time.
        const events = [];
        for (let n = 1; n <= 120; n += 1) {
            const category = CATEGORIES[n % 5];
            const types = EVENT_TYPES[category];
            const day = new Date(now - n * 3 * DAY_MS);
            day.setUTCHours(14, 30, 0, 0);
            const changes = category === 'user' || category === 'permission';
            events.push({
                id: `ace-${n}`,
                created_at: day.toISOString(),
                actor_name: n % 17 === 0 ? '' : users[n % 59].name,
                actor_in_workspace: n % 11 !== 0,
                category,
                event_type: types[n % types.length],
                description: n % 23 === 0 ? 'Changed the &quot;Billing&quot; policy' : `${types[n % types.length].replace(/_/g, ' ')} #${n}`,
                old_value: changes && n % 2 === 0 ? 'Member' : null,
                new_value: changes ? 'Admin' : null,
            });
        }
        seeded.admin_center = {
            profile: {
                name: 'Tallowen Labs', owner_name: users[0].name, email: users[0].email, contact_number: '+49 30 1234567',
                logo: { type: 'png', bytes: seededLogo }, calculation_method: 'hourly', hours_per_day: 8,
            },
            admins: [
                { name: users[0].name, email: users[0].email, is_owner: true },
                { name: users[1].name, email: users[1].email, is_owner: false },
                { name: users[3].name, email: users[3].email, is_owner: false },
            ],
            users, teams, projects, events,
            schedule: { workingDays: ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday'], workingHours: 8 },
            holidays: { country_code: 'DE', state_code: 'BY', auto_sync_holidays: true },
            retention: { retention_months: 12, default_months: 12, options: [3, 6, 12, 24], can_edit: true },
            exportMode: 'csv', latest: 'ready', logoVersion: 1,
        };
    });

    const data = () => store.data.admin_center;
    const address = (path) => `http://127.0.0.1:${server.address() ? server.address().port : 0}${path}`;

    const paged = (req, rows, fields) => {
        const search = String(req.query.search || '').trim().toLowerCase();
        const index = Math.max(1, parseInt(req.query.index, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.size, 10) || 10));
        const field = String(req.query.field || fields[0]);
        const sign = req.query.order === 'desc' ? -1 : 1;
        const found = rows.filter((r) => !search || fields.some((f) => String(r[f] || '').toLowerCase().includes(search)))
            .sort((a, b) => sign * String(a[field] || '').localeCompare(String(b[field] || '')));
        return { total: found.length, data: found.slice((index - 1) * size, index * size) };
    };

    const ORG = '/api/v1/admin-center/organization';

    app.get(ORG, signedIn((req, res) => {
        const p = data().profile;
        return ok(res, {
            name: p.name, owner_name: p.owner_name, email: p.email, contact_number: p.contact_number,
            logo_url: p.logo ? address(`/admin-center-logos/org-${data().logoVersion}.${p.logo.type}`) : '',
            calculation_method: p.calculation_method, hours_per_day: p.hours_per_day,
        });
    }));

    app.put(ORG, signedIn((req, res) => {
        const name = String((req.body && req.body.name) || '').trim();
        if (!name) return refuse(res, 'The organization needs a name.');
        if (name.length > 60) return refuse(res, 'The name can be at most 60 characters long.');
        data().profile.name = name;
        return ok(res, {});
    }));

    app.put(`${ORG}/calculation-method`, signedIn((req, res) => {
        const method = req.body && req.body.calculation_method;
        if (method !== 'hourly' && method !== 'man_days') return refuse(res, 'Unknown calculation method.');
        data().profile.calculation_method = method;
        return ok(res, {});
    }));

    app.post(`${ORG}/logo`, signedIn((req, res) => {
        const match = /^data:image\/(png|jpeg|webp);base64,([A-Za-z0-9+/=]+)$/.exec(String((req.body && req.body.logoData) || ''));
        if (!match) return refuse(res, 'The logo must be a PNG, JPG or WEBP picture.');
        data().profile.logo = { type: match[1], bytes: Buffer.from(match[2], 'base64') };
        data().logoVersion += 1;
        return ok(res, {});
    }));

    app.delete(`${ORG}/logo`, signedIn((req, res) => {
        data().profile.logo = null;
        return ok(res, {});
    }));

    app.get('/admin-center-logos/:file', (req, res) => {
        const logo = data() && data().profile.logo;
        const match = /^org-(\d+)\.(png|jpeg|webp)$/.exec(req.params.file);
        if (!logo || !match || Number(match[1]) !== data().logoVersion) return res.status(404).end();
        return res.type(`image/${logo.type}`).send(logo.bytes);
    });

    app.get(`${ORG}/admins`, signedIn((req, res) => ok(res, data().admins)));

    app.get(`${ORG}/users`, signedIn((req, res) => ok(res, paged(req, data().users, ['email', 'name', 'last_logged']))));

    app.get(`${ORG}/teams`, signedIn((req, res) => {
        const rows = data().teams.map((t) => ({
            id: t.id, name: t.name, created_at: t.created_at,
            members_count: t.settings ? t.settings.length : t.members.length,
            team_members: (t.settings || t.members).map((m) => ({ name: m.name || m.email })),
        }));
        return ok(res, paged(req, rows, ['name', 'created_at']));
    }));

    app.get(`${ORG}/projects`, signedIn((req, res) => ok(res, paged(req, data().projects, ['name', 'team_name']))));

    const teamOf = (id) => data().teams.find((t) => t.id === id);
    const settingsOf = (team) => team.settings || (team.settings = team.members.map((m, k) => ({
        id: `${team.id}-m${k + 1}`, name: m.name, email: m.email, avatar_url: null,
        role_name: k === 0 ? 'Owner' : 'Member', pending_invitation: false,
    })));

    app.get(`${ORG}/team/:id`, signedIn((req, res) => {
        const team = teamOf(req.params.id);
        if (!team) return refuse(res, 'Team not found.', { status: 404 });
        return ok(res, { name: team.name, team_members: settingsOf(team) });
    }));

    app.put(`${ORG}/team/:id`, signedIn((req, res) => {
        const team = teamOf(req.params.id);
        if (!team) return refuse(res, 'Team not found.', { status: 404 });
        const name = String((req.body && req.body.name) || '').trim();
        const members = req.body && req.body.teamMembers;
        if (!name) return refuse(res, 'Please enter a team name');
        if (!Array.isArray(members)) return refuse(res, 'teamMembers must be a list.');
        const known = settingsOf(team);
        for (const m of members) {
            const held = known.find((k) => k.id === String(m.id));
            if (!held) return refuse(res, `Unknown member ${m.id}.`);
            if (held.role_name === 'Owner' && m.role_name !== 'Owner') return refuse(res, "The owner's role can't be changed");
        }
        team.name = name;
        team.settings = members.map((m) => {
            const held = known.find((k) => k.id === String(m.id));
            return { ...held, name: held.pending_invitation ? held.name : String(m.name), role_name: String(m.role_name) };
        });
        return ok(res, {});
    }));

    app.delete(`${ORG}/team/:id`, signedIn((req, res) => {
        const at = data().teams.findIndex((t) => t.id === req.params.id);
        if (at < 0) return refuse(res, 'Team not found.', { status: 404 });
        data().teams.splice(at, 1);
        return ok(res, {});
    }));

    app.post('/api/v1/teams', signedIn((req, res, user) => {
        const name = String((req.body && req.body.name) || '').trim();
        if (!name) return refuse(res, 'Please enter a team name');
        if (data().teams.some((t) => t.name.toLowerCase() === name.toLowerCase())) {
            return refuse(res, 'A team with this name already exists.');
        }
        const id = `act-${data().teams.length + 100}`;
        const owner = { name: user.name, email: user.email };
        data().teams.push({ id, name, created_at: ctx.clock.iso(), owner, members: [owner] });
        return ok(res, { id, name });
    }));

    // The catalogue's projects live here; every other id goes on to the projects routes.
    app.delete('/api/v1/projects/:id', (req, res, next) => {
        const at = data().projects.findIndex((p) => p.id === req.params.id);
        if (at < 0) return next();
        data().projects.splice(at, 1);
        return ok(res, {});
    });

    // The working week is the planner's own (one record per team, as the planner reads and writes it).
    const weekOf = (user) => {
        let saved = ctx.store.find('planner_settings', user.active_team_id);
        if (!saved) {
            saved = ctx.store.insert('planner_settings', {
                id: user.active_team_id, workingDays: [...data().schedule.workingDays], workingHours: data().schedule.workingHours,
            });
        }
        return saved;
    };
    app.get('/api/v1/schedule-gannt-v2/settings', signedIn((req, res, user) => {
        const week = weekOf(user);
        return ok(res, { workingDays: week.workingDays, workingHours: week.workingHours });
    }));

    app.put('/api/v1/schedule-gannt-v2/settings', signedIn((req, res, user) => {
        const { workingDays, workingHours } = req.body || {};
        if (!Array.isArray(workingDays)) return refuse(res, 'workingDays must be a list.');
        if (!Number.isInteger(workingHours) || workingHours < 1 || workingHours > 24) {
            return refuse(res, 'workingHours must be a whole number from 1 to 24.');
        }
        const week = weekOf(user);
        week.workingDays = workingDays.map(String);
        week.workingHours = workingHours;
        return ok(res, { workingDays: week.workingDays, workingHours: week.workingHours });
    }));

    app.get(`${ORG}/holiday-settings`, signedIn((req, res) => ok(res, data().holidays)));

    app.put(`${ORG}/holiday-settings`, signedIn((req, res) => {
        const body = req.body || {};
        const country = COUNTRIES.find((c) => c.code === body.country_code);
        if (!country) return refuse(res, 'Choose a country first');
        if (body.state_code !== null && !country.states.some((s) => s.code === body.state_code)) {
            return refuse(res, 'Unknown state or province.');
        }
        data().holidays = {
            country_code: country.code, state_code: body.state_code, auto_sync_holidays: body.auto_sync_holidays !== false,
        };
        return ok(res, data().holidays);
    }));

    app.get('/api/v1/admin-center/countries-with-states', signedIn((req, res) => ok(res, COUNTRIES)));

    const AUDIT = `${ORG}/audit-log`;
    const filtered = (params) => {
        const search = String(params.search || '').trim().toLowerCase();
        const categories = params.category ? String(params.category).split(',') : [];
        const from = params.start_date ? String(params.start_date) : null;
        const to = params.end_date ? String(params.end_date) : null;
        return data().events.filter((e) => {
            const day = e.created_at.slice(0, 10);
            return (!search || `${e.actor_name} ${e.description} ${e.event_type}`.toLowerCase().includes(search))
                && (!categories.length || categories.includes(e.category))
                && (!from || day >= from) && (!to || day <= to);
        });
    };

    app.get(AUDIT, signedIn((req, res) => {
        const index = Math.max(1, parseInt(req.query.index, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.size, 10) || 20));
        const found = filtered(req.query);
        return ok(res, { total: found.length, data: found.slice((index - 1) * size, index * size) });
    }));

    app.get(`${AUDIT}/summary`, signedIn((req, res) => {
        const found = filtered(req.query);
        const byCategory = {};
        for (const e of found) byCategory[e.category] = (byCategory[e.category] || 0) + 1;
        return ok(res, {
            total: found.length,
            failed_logins: found.filter((e) => e.event_type === 'login_failed').length,
            by_category: byCategory,
        });
    }));

    app.get(`${AUDIT}/retention`, signedIn((req, res) => ok(res, data().retention)));

    app.put(`${AUDIT}/retention`, signedIn((req, res) => {
        const months = req.body && req.body.retention_months;
        if (!data().retention.can_edit) return refuse(res, 'Only the owner can change the retention.');
        if (!data().retention.options.includes(months)) return refuse(res, 'Choose one of the offered month counts.');
        data().retention.retention_months = months;
        return ok(res, data().retention);
    }));

    app.post(`${AUDIT}/export`, signedIn((req, res) => {
        const mode = data().exportMode;
        if (mode === 'refuse') return refuse(res, 'An export is already being prepared.');
        if (mode === 'job') {
            data().latest = 'pending';
            return ok(res, { job: { id: 'acx-2', status: 'queued', file_name: null, can_download: false } });
        }
        const rows = [['Date', 'Actor', 'Category', 'Event', 'Details']];
        for (const e of filtered(req.body || {})) rows.push([e.created_at, e.actor_name, e.category, e.event_type, e.description]);
        res.set('content-type', 'text/csv; charset=utf-8');
        return res.status(200).send(rows.map((r) => r.map(csvCell).join(',')).join('\r\n'));
    }));

    app.get(`${AUDIT}/export/latest`, signedIn((req, res) => {
        const state = data().latest;
        if (state === 'missing') return ok(res, null);
        return ok(res, {
            id: 'acx-1', status: state === 'ready' ? 'completed' : 'processing',
            file_name: state === 'ready' ? 'audit-log.csv' : null, can_download: state === 'ready',
        });
    }));

    app.get(`${AUDIT}/export/:id/download`, signedIn((req, res) => {
        if (req.params.id !== 'acx-1' || data().latest !== 'ready') return refuse(res, 'The export is not ready.');
        return ok(res, { url: address('/admin-center-exports/audit-log.csv') });
    }));

    app.get('/admin-center-exports/audit-log.csv', (req, res) => {
        res.set('content-type', 'text/csv; charset=utf-8');
        return res.send('Date,Actor,Category,Event,Details\r\n');
    });

    ctx.control.post('/admin-center/profile', (req, res) => {
        const body = req.body || {};
        if (body.logo === false) data().profile.logo = null;
        if (body.logo === true) data().profile.logo = { type: 'png', bytes: seededLogo };
        if (body.contact === false) data().profile.contact_number = null;
        if (body.contact === true) data().profile.contact_number = '+49 30 1234567';
        return ok(res, {});
    });

    ctx.control.post('/admin-center/export', (req, res) => {
        data().exportMode = String((req.body && req.body.mode) || 'csv');
        return ok(res, { mode: data().exportMode });
    });

    ctx.control.post('/admin-center/latest', (req, res) => {
        data().latest = String((req.body && req.body.state) || 'ready');
        return ok(res, { state: data().latest });
    });

    ctx.control.post('/admin-center/retention', (req, res) => {
        data().retention.can_edit = Boolean(req.body && req.body.canEdit);
        return ok(res, data().retention);
    });
};
