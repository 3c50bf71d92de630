'use strict';
// The client-portal settings of a team: the older settings map and its logo upload, the v2 settings with the
// counts of what is shared, and the three client roles.
//
//   GET  /api/v1/settings/client-portal              the map, keys in their stored order; the organization's
//                                                    logo ("organization_logo_url") at this stand-in's address
//   PUT  /api/v1/settings/client-portal              stores the map as sent (its keys in the order sent);
//                                                    "organization_logo_url" is never taken from the client
//   POST /api/v1/settings/client-portal/upload-logo  {"logoData": "data:image/<png|jpeg|webp>;base64,..."}:
//                                                    keeps the picture, answers {"logo_url": <http address>}
//   GET  /portal-logos/:file                         the kept pictures and the organization's logo
//   GET  /api/v1/clients/portal/v2/settings          {"shared": {...}, "settings": {...}}
//   PUT  /api/v1/clients/portal/v2/settings          stores the six keys, answers as GET
//   GET  /api/v1/clients/portal/v2/roles             Client Admin, Client Member, Client Viewer
//
// Seed (the demo team): a company with a stored phone that fails the phone check ("12345"), no portal logo
// of its own, keys the client never reads ("visible_invoices", "poc_can_add_users", "poc_can_remove_users")
// and one it does not know ("custom_domain"). Slow or refused saves come from the fault switches.

const { png } = require('../lib/sample_files');

const V2 = '/api/v1/clients/portal/v2';
const LEGACY = '/api/v1/settings/client-portal';
const CLIENT_EVENTS = ['approval_request', 'comment_or_reply', 'file_shared', 'milestone_change', 'project_update',
    'change_request_update', 'access_changes'];
const TEAM_EVENTS = ['client_comment', 'approval_decision', 'change_request', 'client_file_upload'];
const LOGO_TYPES = { png: 'image/png', jpeg: 'image/jpeg', webp: 'image/webp' };
const LOGO_LIMIT = 2 * 1024 * 1024;

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, store, clock } = ctx;
    const { requireUser } = ctx.sessions;
    const logos = new Map(); // file name -> { mime, bytes }
    ctx.onReset(() => logos.clear());
    ctx.keep('portal_logos', ctx.keep.map(logos, ctx.keep.withBytes));
    let organizationLogo = null;

    store.addSeed('portal_settings', ({ data, ids }) => {
        const teamId = ids.stable('team', 1);
        data.portal_settings_legacy = {
            [teamId]: {
                company_name: 'Tallowen Demo Studio',
                contact_email: 'billing@demo.tallowen.test',
                contact_phone: '12345',
                address_line_1: '12 Harbour Street',
                address_line_2: '',
                city: 'Bristol',
                state: '',
                zip_code: 'BS1 4DJ',
                country: 'United Kingdom',
                portal_title: 'Demo Client Hub',
                primary_color: '#1677ff',
                portal_theme: 'light',
                show_powered_by: true,
                logo_url: null,
                invoice_show_logo: true,
                invoice_footer_message: '',
                visible_invoices: ['paid', 'sent'],
                poc_can_add_users: true,
                poc_can_remove_users: false,
                custom_domain: 'portal.demo.tallowen.test',
            },
        };
        const events = (keys, on) => Object.fromEntries(keys.map((key) => [key, on.includes(key)]));
        data.portal_settings_v2 = {
            [teamId]: {
                show_invoices: false,
                allow_client_uploads_default: true,
                admins_can_invite_users: true,
                admins_can_remove_users: false,
                client_email_events: events(CLIENT_EVENTS, ['approval_request', 'file_shared', 'access_changes']),
                team_email_events: events(TEAM_EVENTS, ['client_comment', 'change_request']),
            },
        };
    });

    const base = (req) => `${req.protocol}://${req.get('host')}`;
    const legacyOf = (user) => {
        const all = store.data.portal_settings_legacy || (store.data.portal_settings_legacy = {});
        return all[user.active_team_id] || (all[user.active_team_id] = {});
    };

    app.get(LEGACY, handler((req, res) => {
        const user = requireUser(req);
        ok(res, { ...legacyOf(user), organization_logo_url: `${base(req)}/portal-logos/organization.png` });
    }));

    app.put(LEGACY, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body;
        if (body === null || typeof body !== 'object' || Array.isArray(body)) return refuse(res, 'Settings are required.');
        const stored = {};
        for (const [key, value] of Object.entries(body)) if (key !== 'organization_logo_url') stored[key] = value;
        store.data.portal_settings_legacy[user.active_team_id] = stored;
        return ok(res, stored);
    }));

    app.post(`${LEGACY}/upload-logo`, handler((req, res) => {
        const user = requireUser(req);
        const match = /^data:image\/(png|jpeg|webp);base64,([A-Za-z0-9+/=]*)$/.exec(String((req.body || {}).logoData || ''));
        if (!match) return refuse(res, 'The logo is not a PNG, JPEG or WEBP image.', { errorCode: 'INVALID_IMAGE' });
        const bytes = Buffer.from(match[2], 'base64');
        if (bytes.length >= LOGO_LIMIT) return refuse(res, 'The logo must be smaller than 2 MB.', { errorCode: 'FILE_TOO_LARGE' });
        const file = `${user.active_team_id}-${clock.nowMs()}-${logos.size + 1}.${match[1]}`;
        logos.set(file, { mime: LOGO_TYPES[match[1]], bytes });
        return ok(res, { logo_url: `${base(req)}/portal-logos/${file}` });
    }));

    app.get('/portal-logos/:file', (req, res) => {
        if (req.params.file === 'organization.png') {
            if (!organizationLogo) organizationLogo = png(250, 100);
            return res.type('image/png').send(organizationLogo);
        }
        const logo = logos.get(String(req.params.file));
        if (!logo) return res.status(404).end();
        return res.type(logo.mime).send(logo.bytes);
    });

    const v2Of = (user) => {
        const all = store.data.portal_settings_v2 || (store.data.portal_settings_v2 = {});
        return all[user.active_team_id] || null;
    };
    // What the team shares with its clients, over the projects whose portal is on: their tasks shown to the
    // client (portal_workspace.js), their files visible to the client and their milestones not kept internal.
    const shared = (user) => {
        const on = new Set(store.collection('portal_project_states')
            .filter((st) => st.team_id === user.active_team_id && st.portal_enabled).map((st) => st.id));
        const views = store.data.portal_task_views || {};
        const tasks = store.collection('tasks').filter((t) => on.has(t.project_id) && !t.archived && !t.parent_task_id);
        const files = store.collection('portal_project_files').filter((f) => on.has(f.project_id));
        const milestones = store.collection('portal_milestones').filter((m) => on.has(m.project_id));
        return {
            tasks: { shared: tasks.filter((t) => (views[t.id] || {}).visibility === 'client').length, total: tasks.length },
            files: { shared: files.filter((f) => f.client_visible).length, total: files.length },
            milestones: { shared: milestones.filter((m) => m.visibility !== 'internal').length, total: milestones.length },
        };
    };

    app.get(`${V2}/settings`, handler((req, res) => {
        const user = requireUser(req);
        ok(res, { shared: shared(user), settings: v2Of(user) });
    }));

    app.put(`${V2}/settings`, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const flag = (key) => body[key] === true;
        const events = (value, keys) => Object.fromEntries(keys.map((key) => [key, Boolean(value && value[key] === true)]));
        const settings = {
            show_invoices: flag('show_invoices'),
            allow_client_uploads_default: flag('allow_client_uploads_default'),
            admins_can_invite_users: flag('admins_can_invite_users'),
            admins_can_remove_users: flag('admins_can_remove_users'),
            client_email_events: events(body.client_email_events, CLIENT_EVENTS),
            team_email_events: events(body.team_email_events, TEAM_EVENTS),
        };
        store.data.portal_settings_v2[user.active_team_id] = settings;
        ok(res, { shared: shared(user), settings });
    }));

    app.get(`${V2}/roles`, handler((req, res) => {
        requireUser(req);
        const can = (...keys) => Object.fromEntries(['view', 'comment', 'upload', 'submit_change_request', 'approve',
            'manage_users'].map((key) => [key, keys.includes(key)]));
        ok(res, [
            { role: 'client_admin', label: 'Client Admin', description: 'Manages their organization and approves.',
                can: can('view', 'comment', 'upload', 'submit_change_request', 'approve', 'manage_users') },
            { role: 'client_member', label: 'Client Member', description: 'Works on assigned projects.',
                can: can('view', 'comment', 'upload', 'submit_change_request') },
            { role: 'client_viewer', label: 'Client Viewer', description: 'Reads what is shared.', can: can('view') },
        ]);
    }));
};
