'use strict';
// The digest e-mail schedule of each user, and three members whose accounts the personal settings pages
// need: one who signs in with Google and has no password yet, one without a time zone or a language, and
// one with a profile photo. They share a team of their own ("Settings Team"), so the demo team's members
// stay as they are.
//
//   GET  /api/v1/digest/preferences     the signed-in user's schedule; the seed stores times as the
//                                       service may ("09:30:00", "7:30") and leaves one flag out
//   PUT  /api/v1/digest/preferences     the six keys; answers the stored schedule ("HH:mm:ss" times)
//   GET  /settings-avatars/:id.png      the seeded photo

const { rgbPng } = require('../lib/sample_files');

const DIGEST_KEYS = [
    ['daily_enabled', 'daily_send_time'],
    ['weekly_start_enabled', 'weekly_start_send_time'],
    ['weekly_end_enabled', 'weekly_end_send_time'],
];

const SETTINGS_PEOPLE = [
    { n: 40, name: 'Gwen Park', email: 'gwen@google.tallowen.test', isGoogle: true, owner: true },
    { n: 41, name: 'Noor Haddad', email: 'noor@plain.tallowen.test', plain: true },
    { n: 42, name: 'Pia Sandberg', email: 'pia@photo.tallowen.test', photo: true },
];

// A 96 x 96 portrait: a head and shoulders on a blue ground.
function portraitPng() {
    const size = 96;
    const rows = [];
    for (let y = 0; y < size; y += 1) {
        const row = Buffer.alloc(1 + size * 3);
        for (let x = 0; x < size; x += 1) {
            let rgb = [70, 110, 200 - y];
            if ((x - 48) ** 2 + (y - 36) ** 2 < 20 ** 2) rgb = [240, 200, 170];
            else if ((x - 48) ** 2 / 36 ** 2 + (y - 100) ** 2 / 40 ** 2 < 1) rgb = [40, 60, 120];
            row.set(rgb, 1 + x * 3);
        }
        rows.push(row);
    }
    return rgbPng(size, size, rows);
}

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, store, server } = ctx;
    const { requireUser } = ctx.sessions;
    const portrait = portraitPng();

    store.addSeed('settings_digest', ({ data, ids: seedIds, clock: seedClock }) => {
        const created = seedClock.iso();
        const teamId = seedIds.stable('team', 40);
        data.teams.push({ id: teamId, name: 'Settings Team', owner_id: seedIds.stable('user', 40), created_at: created });
        for (const p of SETTINGS_PEOPLE) {
            const id = seedIds.stable('user', p.n);
            const user = {
                id,
                email: p.email,
                name: p.name,
                avatar_url: null,
                active_team_id: teamId,
                timezone: p.plain ? null : 'Europe/Berlin',
                timezone_name: p.plain ? null : 'Central European Time',
                language: p.plain ? null : 'en',
                is_google: Boolean(p.isGoogle),
                setup_completed: true,
                created_at: created,
            };
            if (p.photo) {
                // The address names the port the stand-in listens on, known only once it runs; an upload
                // or a removal replaces it as for anyone.
                let own;
                Object.defineProperty(user, 'avatar_url', {
                    enumerable: true,
                    get: () => (own !== undefined ? own
                        : `http://127.0.0.1:${server.address() ? server.address().port : 0}/settings-avatars/${id}.png`),
                    set: (value) => { own = value; },
                });
            }
            data.users.push(user);
            data.team_members.push({
                id: seedIds.stable('team_member', p.n),
                team_id: teamId,
                user_id: id,
                role_name: p.owner ? 'Owner' : 'Member',
                owner: Boolean(p.owner),
                is_admin: Boolean(p.owner),
                is_guest: false,
                active: true,
                created_at: created,
            });
        }
        // As the service may hold them: seconds, an hour of one digit, and no week-end flag at all.
        data.digest_preferences = {
            [seedIds.stable('user', 1)]: {
                daily_enabled: true, daily_send_time: '09:30:00',
                weekly_start_enabled: false, weekly_start_send_time: '7:30',
                weekly_end_send_time: '16:00:00',
            },
        };
    });

    const stored = (userId) => {
        const all = store.data.digest_preferences || (store.data.digest_preferences = {});
        if (!all[userId]) {
            all[userId] = {
                daily_enabled: false, daily_send_time: '09:00:00',
                weekly_start_enabled: false, weekly_start_send_time: '08:00:00',
                weekly_end_enabled: false, weekly_end_send_time: '16:00:00',
            };
        }
        return all[userId];
    };

    app.get('/api/v1/digest/preferences', handler((req, res) => {
        const user = requireUser(req);
        return ok(res, { ...stored(user.id) });
    }));

    app.put('/api/v1/digest/preferences', handler((req, res) => {
        const user = requireUser(req);
        const next = {};
        for (const [flag, time] of DIGEST_KEYS) {
            if (typeof req.body[flag] !== 'boolean') return refuse(res, `${flag} must be true or false.`);
            const match = /^(\d{2}):(\d{2})$/.exec(typeof req.body[time] === 'string' ? req.body[time] : '');
            if (!match || Number(match[1]) > 23 || Number(match[2]) > 59) {
                return refuse(res, `${time} must be a time as HH:mm.`);
            }
            next[flag] = req.body[flag];
            next[time] = `${req.body[time]}:00`;
        }
        Object.assign(stored(user.id), next);
        return ok(res, { ...stored(user.id) });
    }));

    app.get('/settings-avatars/:file', (req, res) => {
        const match = /^(.+)\.png$/.exec(req.params.file);
        const owner = match && SETTINGS_PEOPLE.find((p) => p.photo && ctx.ids.stable('user', p.n) === match[1]);
        if (!owner) return res.status(404).end();
        return res.type('image/png').send(portrait);
    });
};
