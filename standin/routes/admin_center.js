'use strict';
// The organisation's administration centre and its audit log, over the one store: the organisation is that
// of the active team's owner (data.organizations: the demo owner's is "Tallowen Demo Studio"), its teams are
// the teams the signed-in user belongs to (ledger.userTeams, as the reports overview counts them), its users
// everybody with an account in them, its projects theirs; a team is changed or deleted by its owner and
// administrators only. Renaming the organisation renames the portal's company name while that still follows
// it. More teams for the paged lists come from the switch of org_settings.js (POST /__standin/teams {"count": n}).
//
//   GET    /api/v1/admin-center/organization                     the profile (logo and contact number)
//   PUT    /api/v1/admin-center/organization                     {"name"}: a blank name is refused
//   PUT    /api/v1/admin-center/organization/calculation-method  {"calculation_method": "hourly"|"man_days"}
//   POST   /api/v1/admin-center/organization/logo                {"logoData": "data:image/<type>;base64,..."}
//   DELETE /api/v1/admin-center/organization/logo
//   GET    /api/v1/admin-center/organization/admins
//   GET    /api/v1/admin-center/organization/{users,teams,projects}   ?index&size&field&order[&search]
//   GET    /api/v1/admin-center/organization/team/:id            a team's members and their roles
//   PUT    /api/v1/admin-center/organization/team/:id            {"name", "teamMembers"}: name and roles
//   DELETE /api/v1/admin-center/organization/team/:id            the team, its memberships and projects
//   POST   /api/v1/teams                                         {"name"}: a new team of the user's own
//   GET|PUT /api/v1/schedule-gannt-v2/settings                   the working week (as the planner's, one
//                                                                record per team; days stored "Monday" ...)
//   GET|PUT /api/v1/admin-center/organization/holiday-settings
//   GET    /api/v1/admin-center/countries-with-states            countries with and without states
//   GET    /api/v1/admin-center/organization/audit-log[/summary] 120 events of five categories over a year,
//                                                                by the demo team's people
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
const ledger = require('./_ledger');
const { DAY } = require('./_days');

// The demo owner's organisation; the audit log's actors cycle through the demo team's people (user numbers).
const ORGANIZATION_NAME = 'Tallowen Demo Studio';
const PEOPLE_OF_EVENTS = [1, 2, 3, 4, 2, 1, 3];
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
    const { ok, refuse, store, server, ids, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const seededLogo = logoPng().toString('base64');

    store.addSeed('admin_center', ({ data: seeded, ids: seedIds, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const owner = seedIds.stable('user', 1);
        seeded.organizations = [{
            id: seedIds.stable('organization', 1), owner_id: owner, name: ORGANIZATION_NAME,
            contact_number: '+49 30 1234567', logo: { type: 'png', base64: seededLogo }, logo_version: 1,
            calculation_method: 'hourly', hours_per_day: 8,
        }];
        // When the demo team's people last signed in (a sign-in moves it on); Eve, the guest, never did.
        [1, 5, 26, 50].forEach((hours, i) => {
            const user = (seeded.users || []).find((u) => u.id === seedIds.stable('user', i + 1));
            if (user) user.last_login_at = new Date(now - hours * 3600000).toISOString();
        });
        // 120 events over the year before the clock: every three days at 14:30 UTC, so they fall on both
        // sides of each change of daylight-saving time. The actors are the organisation's people; every 17th
        // event is the system's own (no actor).
        const people = PEOPLE_OF_EVENTS.map((n) => seedIds.stable('user', n));
        const events = [];
        for (let n = 1; n <= 120; n += 1) {
            const category = CATEGORIES[n % 5];
            const types = EVENT_TYPES[category];
            const day = new Date(now - n * 3 * DAY);
            day.setUTCHours(14, 30, 0, 0);
            const changes = category === 'user' || category === 'permission';
            events.push({
                id: `ace-${n}`,
                team_id: seedIds.stable('team', 1),
                created_at: day.toISOString(),
                actor_id: n % 17 === 0 ? null : people[n % people.length],
                actor_in_workspace: n % 11 !== 0,
                category,
                event_type: types[n % types.length],
                description: n % 23 === 0 ? 'Changed the &quot;Billing&quot; policy' : `${types[n % types.length].replace(/_/g, ' ')} #${n}`,
                old_value: changes && n % 2 === 0 ? 'Member' : null,
                new_value: changes ? 'Admin' : null,
            });
        }
        seeded.admin_center = {
            events,
            holidays: { country_code: 'DE', state_code: 'BY', auto_sync_holidays: true },
            retention: { retention_months: 12, default_months: 12, options: [3, 6, 12, 24], can_edit: true },
            exportMode: 'csv', latest: 'ready',
        };
    });

    const data = () => store.data.admin_center;
    const address = (path) => `http://127.0.0.1:${server.address() ? server.address().port : 0}${path}`;
    const userName = (id) => (id ? (store.find('users', id) || {}).name || '' : '');

    // The organisation of the signed-in user: that of the owner of the active team (made on first use for
    // an owner who has none yet, named after the team).
    const organizationOf = (user) => {
        const team = store.find('teams', user.active_team_id);
        const ownerId = team ? team.owner_id : user.id;
        let org = store.collection('organizations').find((o) => o.owner_id === ownerId);
        if (!org) {
            org = store.insert('organizations', {
                owner_id: ownerId, name: team ? team.name : user.name, contact_number: null, logo: null, logo_version: 1,
                calculation_method: 'hourly', hours_per_day: 8,
            });
        }
        return org;
    };
    ctx.organizationOf = organizationOf;
    // The organisation's teams as the signed-in user meets them: every team they belong to (an active
    // membership, not a pending invitation), the same teams the reports overview and Settings › Teams list.
    // Changing or deleting one of them is for its owner and administrators.
    const orgTeams = (user) => ledger.userTeams(ctx, user.id);
    // The team settings list the team's people and its open invitations (marked pending); a team's members are
    // its people alone (ledger.teamMembers).
    const settingsMembersOf = (teamId) => store.collection('team_members')
        .filter((m) => m.team_id === teamId && (m.active !== false || m.pending_invitation));
    const personOf = (m) => ledger.person(ctx, m.id);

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

    app.get(ORG, signedIn((req, res, user) => {
        const org = organizationOf(user);
        const owner = store.find('users', org.owner_id) || {};
        return ok(res, {
            name: org.name, owner_name: owner.name || '', email: owner.email || '', contact_number: org.contact_number,
            logo_url: org.logo ? address(`/admin-center-logos/${org.id}-${org.logo_version}.${org.logo.type}`) : '',
            calculation_method: org.calculation_method, hours_per_day: org.hours_per_day,
        });
    }));

    app.put(ORG, signedIn((req, res, user) => {
        const name = String((req.body && req.body.name) || '').trim();
        if (!name) return refuse(res, 'The organization needs a name.');
        if (name.length > 60) return refuse(res, 'The name can be at most 60 characters long.');
        const org = organizationOf(user);
        // The client portal's company name is the organisation's until the portal settings give it another:
        // the rename reaches every team of the owner whose portal still names the company as it was.
        const portals = store.data.portal_settings_legacy || {};
        for (const team of store.collection('teams').filter((t) => t.owner_id === org.owner_id)) {
            const portal = portals[team.id];
            if (portal && (!String(portal.company_name || '').trim() || portal.company_name === org.name)) portal.company_name = name;
        }
        org.name = name;
        return ok(res, {});
    }));

    app.put(`${ORG}/calculation-method`, signedIn((req, res, user) => {
        const method = req.body && req.body.calculation_method;
        if (method !== 'hourly' && method !== 'man_days') return refuse(res, 'Unknown calculation method.');
        organizationOf(user).calculation_method = method;
        return ok(res, {});
    }));

    app.post(`${ORG}/logo`, signedIn((req, res, user) => {
        const match = /^data:image\/(png|jpeg|webp);base64,([A-Za-z0-9+/=]+)$/.exec(String((req.body && req.body.logoData) || ''));
        if (!match) return refuse(res, 'The logo must be a PNG, JPG or WEBP picture.');
        const org = organizationOf(user);
        org.logo = { type: match[1], base64: Buffer.from(match[2], 'base64').toString('base64') };
        org.logo_version = (Number(org.logo_version) || 0) + 1;
        return ok(res, {});
    }));

    app.delete(`${ORG}/logo`, signedIn((req, res, user) => {
        organizationOf(user).logo = null;
        return ok(res, {});
    }));

    app.get('/admin-center-logos/:file', (req, res) => {
        const match = /^(.+)-(\d+)\.(png|jpeg|webp)$/.exec(req.params.file);
        const org = match && store.find('organizations', match[1]);
        if (!org || !org.logo || Number(match[2]) !== Number(org.logo_version) || match[3] !== org.logo.type) {
            return res.status(404).end();
        }
        return res.type(`image/${org.logo.type}`).send(Buffer.from(org.logo.base64, 'base64'));
    });

    // The owners and administrators of the organisation's teams, the owner first.
    app.get(`${ORG}/admins`, signedIn((req, res, user) => {
        const org = organizationOf(user);
        const seen = new Map();
        const owner = store.find('users', org.owner_id);
        if (owner) seen.set(owner.id, { name: owner.name, email: owner.email, is_owner: true });
        for (const team of orgTeams(user)) {
            for (const m of ledger.teamMembers(ctx, team.id)) {
                if (!(m.owner || m.is_admin) || !m.user_id || seen.has(m.user_id)) continue;
                const p = personOf(m);
                seen.set(m.user_id, { name: p.name, email: p.email, is_owner: false });
            }
        }
        return ok(res, [...seen.values()]);
    }));

    // Everybody with an account in one of the organisation's teams.
    app.get(`${ORG}/users`, signedIn((req, res, user) => {
        const rows = new Map();
        for (const team of orgTeams(user)) {
            for (const m of ledger.teamMembers(ctx, team.id)) {
                const person = m.user_id && store.find('users', m.user_id);
                if (!person || rows.has(person.id)) continue;
                rows.set(person.id, { name: person.name, email: person.email, avatar_url: person.avatar_url || null,
                    last_logged: person.last_login_at || null });
            }
        }
        return ok(res, paged(req, [...rows.values()], ['email', 'name', 'last_logged']));
    }));

    app.get(`${ORG}/teams`, signedIn((req, res, user) => {
        const rows = orgTeams(user).map((t) => {
            const members = ledger.teamMembers(ctx, t.id);
            return {
                id: t.id, name: t.name, created_at: t.created_at || null, members_count: members.length,
                team_members: members.map((m) => ({ name: personOf(m).name })),
            };
        });
        return ok(res, paged(req, rows, ['name', 'created_at']));
    }));

    app.get(`${ORG}/projects`, signedIn((req, res, user) => {
        const teams = new Map(orgTeams(user).map((t) => [t.id, t]));
        const rows = store.collection('projects').filter((p) => teams.has(p.team_id)).map((p) => ({
            id: p.id, name: p.name, team_name: teams.get(p.team_id).name, created_at: p.created_at || null,
            member_count: store.collection('project_members')
                .filter((pm) => pm.project_id === p.id && pm.active !== false && !pm.pending_invitation).length,
        }));
        return ok(res, paged(req, rows, ['name', 'team_name']));
    }));

    const teamOf = (user, id) => orgTeams(user).find((t) => t.id === id) || null;
    const settingsRow = (m) => {
        const p = personOf(m);
        return { id: m.id, name: p.name, email: p.email, avatar_url: p.avatar_url, role_name: m.role_name || null,
            pending_invitation: Boolean(m.pending_invitation) };
    };

    app.get(`${ORG}/team/:id`, signedIn((req, res, user) => {
        const team = teamOf(user, req.params.id);
        if (!team) return refuse(res, 'Team not found.', { status: 404 });
        return ok(res, { name: team.name, team_members: settingsMembersOf(team.id).map(settingsRow) });
    }));

    app.put(`${ORG}/team/:id`, signedIn((req, res, user) => {
        const team = teamOf(user, req.params.id);
        if (!team) return refuse(res, 'Team not found.', { status: 404 });
        if (!ledger.managesTeam(ctx, user.id, team.id)) return refuse(res, "Only the team's owner and administrators can change it.", { status: 403 });
        const name = String((req.body && req.body.name) || '').trim();
        const members = req.body && req.body.teamMembers;
        if (!name) return refuse(res, 'Please enter a team name');
        if (!Array.isArray(members)) return refuse(res, 'teamMembers must be a list.');
        const known = settingsMembersOf(team.id);
        for (const m of members) {
            const held = known.find((k) => k.id === String(m && m.id));
            if (!held) return refuse(res, `Unknown member ${m && m.id}.`);
            if (held.owner && m.role_name !== 'Owner') return refuse(res, "The owner's role can't be changed");
            if (!held.owner && m.role_name === 'Owner') return refuse(res, 'A team has one owner.');
        }
        team.name = name;
        for (const m of members) {
            const held = known.find((k) => k.id === String(m.id));
            const role = String(m.role_name || 'Member');
            held.role_name = role;
            if (!held.owner) held.is_admin = role.toLowerCase() === 'admin';
            // A member without an account of its own keeps its name on the membership.
            if (!held.user_id && !held.pending_invitation && typeof m.name === 'string' && m.name.trim()) held.name = m.name.trim();
        }
        return ok(res, {});
    }));

    // A team goes with its memberships and projects; people whose active team it was move to another of theirs.
    app.delete(`${ORG}/team/:id`, signedIn((req, res, user) => {
        const team = teamOf(user, req.params.id);
        if (!team) return refuse(res, 'Team not found.', { status: 404 });
        if (!ledger.managesTeam(ctx, user.id, team.id)) return refuse(res, "Only the team's owner and administrators can delete it.", { status: 403 });
        if (team.id === user.active_team_id) return refuse(res, 'You cannot delete the team you are working in.');
        store.remove('teams', team.id);
        const memberships = store.collection('team_members');
        for (let i = memberships.length - 1; i >= 0; i -= 1) if (memberships[i].team_id === team.id) memberships.splice(i, 1);
        const projects = store.collection('projects');
        for (let i = projects.length - 1; i >= 0; i -= 1) if (projects[i].team_id === team.id) projects.splice(i, 1);
        for (const person of store.collection('users').filter((u) => u.active_team_id === team.id)) {
            const other = memberships.find((m) => m.user_id === person.id && !m.pending_invitation);
            person.active_team_id = other ? other.team_id : null;
        }
        return ok(res, {});
    }));

    app.post('/api/v1/teams', signedIn((req, res, user) => {
        const name = String((req.body && req.body.name) || '').trim();
        if (!name) return refuse(res, 'Please enter a team name');
        if (orgTeams(user).some((t) => t.name.toLowerCase() === name.toLowerCase())) {
            return refuse(res, 'A team with this name already exists.');
        }
        const team = store.insert('teams', { name, owner_id: user.id, created_at: clock.iso() });
        store.insert('team_members', { team_id: team.id, user_id: user.id, role_name: 'Owner', owner: true,
            is_admin: true, is_guest: false, active: true, created_at: clock.iso() });
        return ok(res, { id: team.id, name });
    }));

    // The working week is the planner's own record (ledger.plannerSettings); its days are stored by their
    // English names ("Monday" ...), whatever case a client writes them in.
    const weekOf = (user) => ledger.plannerSettings(ctx, user.active_team_id);
    app.get('/api/v1/schedule-gannt-v2/settings', signedIn((req, res, user) => {
        const week = weekOf(user);
        return ok(res, { workingDays: week.workingDays, workingHours: week.workingHours });
    }));

    app.put('/api/v1/schedule-gannt-v2/settings', signedIn((req, res, user) => {
        const { workingDays, workingHours } = req.body || {};
        if (!Array.isArray(workingDays)) return refuse(res, 'workingDays must be a list.');
        const named = workingDays.map(ledger.storedDayName);
        if (named.some((d) => !d)) return refuse(res, 'Unknown working day.');
        const hours = Number(workingHours);
        if (typeof workingHours !== 'number' || !(hours >= 1 && hours <= 24)) {
            return refuse(res, 'workingHours must be a number from 1 to 24.');
        }
        const week = ledger.savePlannerSettings(ctx, user.active_team_id, { workingDays, workingHours: hours });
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
    const eventRow = (e) => {
        const { team_id: team, actor_id: actor, ...row } = e;
        return { ...row, actor_name: userName(actor) };
    };
    const filtered = (user, params) => {
        const search = String(params.search || '').trim().toLowerCase();
        const categories = params.category ? String(params.category).split(',') : [];
        const from = params.start_date ? String(params.start_date) : null;
        const to = params.end_date ? String(params.end_date) : null;
        const teams = new Set(orgTeams(user).map((t) => t.id));
        return data().events.filter((e) => teams.has(e.team_id)).map(eventRow).filter((e) => {
            const day = e.created_at.slice(0, 10);
            return (!search || `${e.actor_name} ${e.description} ${e.event_type}`.toLowerCase().includes(search))
                && (!categories.length || categories.includes(e.category))
                && (!from || day >= from) && (!to || day <= to);
        });
    };

    app.get(AUDIT, signedIn((req, res, user) => {
        const index = Math.max(1, parseInt(req.query.index, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.size, 10) || 20));
        const found = filtered(user, req.query);
        return ok(res, { total: found.length, data: found.slice((index - 1) * size, index * size) });
    }));

    app.get(`${AUDIT}/summary`, signedIn((req, res, user) => {
        const found = filtered(user, req.query);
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

    app.post(`${AUDIT}/export`, signedIn((req, res, user) => {
        const mode = data().exportMode;
        if (mode === 'refuse') return refuse(res, 'An export is already being prepared.');
        if (mode === 'job') {
            data().latest = 'pending';
            return ok(res, { job: { id: 'acx-2', status: 'queued', file_name: null, can_download: false } });
        }
        const rows = [['Date', 'Actor', 'Category', 'Event', 'Details']];
        for (const e of filtered(user, req.body || {})) rows.push([e.created_at, e.actor_name, e.category, e.event_type, e.description]);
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
        const org = store.find('organizations', ids.stable('organization', 1));
        if (body.logo === false) org.logo = null;
        if (body.logo === true) org.logo = { type: 'png', base64: seededLogo };
        if (body.contact === false) org.contact_number = null;
        if (body.contact === true) org.contact_number = '+49 30 1234567';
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
