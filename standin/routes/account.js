'use strict';
// The signed-in user's account (password, name, avatar, language and time zone, the deletion request, the
// list of time zones), invitation links to a project or a team, and the look-ups behind deep links (the
// project of a task, the task of a comment). Account and accept routes need a signed-in session (401
// otherwise); checking an invitation does not.
//
// Seeded records have stable ids: the invitations ('invitation', n) with the tokens below, and two
// comments ('task_comment', n) on the demo project's tasks. Passwords changed here are kept on the user
// record only; sign-in keeps taking the demo password.

const AVATAR_LIMIT = 200000;
const LANGUAGES = new Set(['en', 'de', 'es', 'pt', 'alb']);
const PROJECT_INVITE_TOKEN = 'demo-project-invite';
const TEAM_INVITE_TOKEN = 'demo-team-invite';

// The time zones, with "utc_offset" in both forms the service uses.
const TIME_ZONES = [
    { id: 'Pacific/Honolulu', name: 'Hawaii Time', utc_offset: { hours: -10 } },
    { id: 'America/Sao_Paulo', name: 'Brasilia Time', utc_offset: '-03:00' },
    { id: 'America/St_Johns', name: 'Newfoundland Time', utc_offset: { hours: -3, minutes: -30 } },
    { id: 'America/New_York', name: 'Eastern Time', utc_offset: '-05:00' },
    { id: 'UTC', name: 'Coordinated Universal Time', utc_offset: '+00:00' },
    { id: 'Europe/London', name: 'Greenwich Mean Time', utc_offset: { hours: 0, minutes: 0 } },
    { id: 'Europe/Berlin', name: 'Central European Time', utc_offset: '+01:00' },
    { id: 'Europe/Tirane', name: 'Central European Time (Tirana)', utc_offset: '+01:00' },
    { id: 'Europe/Lisbon', name: 'Western European Time', utc_offset: '+00:00' },
    { id: 'Asia/Kolkata', name: 'India Standard Time', utc_offset: { hours: 5, minutes: 30 } },
    { id: 'Asia/Kathmandu', name: 'Nepal Time', utc_offset: '+5:45' },
    { id: 'Australia/Sydney', name: 'Australian Eastern Time', utc_offset: '+10' },
];

const PNG_MAGIC = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const JPEG_MAGIC = Buffer.from([0xff, 0xd8, 0xff]);

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store, ids, clock } = ctx;
    const avatars = new Map(); // user id -> { mime, bytes }
    ctx.onReset(() => avatars.clear());
    ctx.keep('avatars', ctx.keep.map(avatars, ctx.keep.withBytes));

    store.addSeed('account', ({ data, ids: seedIds, clock: seedClock }) => {
        const created = seedClock.iso();
        data.invitations = [
            {
                id: seedIds.stable('invitation', 1),
                token: PROJECT_INVITE_TOKEN,
                project_id: seedIds.stable('project', 1),
                team_id: seedIds.stable('team', 1),
                access_level: 'member',
                inviter_id: seedIds.stable('user', 1),
                created_at: created,
            },
            {
                id: seedIds.stable('invitation', 2),
                token: TEAM_INVITE_TOKEN,
                project_id: null,
                team_id: seedIds.stable('team', 1),
                access_level: 'member',
                inviter_id: seedIds.stable('user', 2),
                created_at: created,
            },
        ];
        data.invitation_acceptances = [];
        data.deletion_requests = [];
        // Task comments (the comment links resolve them) are seeded by the comments module.
    });

    const { requireUser } = ctx.sessions;
    const text = (value) => (typeof value === 'string' ? value : null);
    const nameOf = (userId) => {
        const user = store.find('users', userId);
        return user ? user.name : null;
    };

    // Account.

    app.post('/api/v1/change-password', handler((req, res) => {
        const user = requireUser(req);
        const current = text(req.body.password);
        const next = text(req.body.new_password);
        const confirm = text(req.body.confirm_password);
        if (next === null || next.length < 8) return refuse(res, 'The new password must have at least 8 characters.');
        if (next !== confirm) return refuse(res, 'The passwords do not match.');
        // An account without a password of its own (Google) sends the new password as the current one.
        const settingFirst = user.is_google && !user.password && current === next;
        if (!settingFirst && current !== (user.password || ctx.sessions.DEMO_PASSWORD)) {
            return refuse(res, 'The current password is not correct.', { errorCode: 'INVALID_PASSWORD' });
        }
        user.password = next;
        return ok(res, null, { message: 'Password changed.' });
    }));

    app.post('/api/v1/account/deletion-request', handler((req, res) => {
        const user = requireUser(req);
        if (text(req.body.userId) !== user.id) throw new HttpError(403, 'You can only delete your own account.');
        store.collection('deletion_requests').push({
            id: ids.next(),
            user_id: user.id,
            email: text(req.body.userEmail),
            name: text(req.body.userName),
            requested_at: clock.iso(),
        });
        return ok(res, null, { message: 'Your request has been received.' });
    }));

    app.put('/api/v1/settings/profile', handler((req, res) => {
        const user = requireUser(req);
        const name = (text(req.body.name) || '').trim();
        if (!name) return refuse(res, 'Name is required.');
        if (name.length > 100) return refuse(res, 'Name is too long.');
        user.name = name;
        return ok(res, null);
    }));

    app.post('/api/v1/attachments/avatar', handler((req, res) => {
        const user = requireUser(req);
        const match = /^data:(image\/png|image\/jpeg);base64,([A-Za-z0-9+/=]*)$/.exec(text(req.body.file) || '');
        if (!match) return refuse(res, 'The file is not a PNG or JPEG image.', { errorCode: 'INVALID_IMAGE' });
        const bytes = Buffer.from(match[2], 'base64');
        if (bytes.length > AVATAR_LIMIT) return refuse(res, 'The file is too large.', { errorCode: 'FILE_TOO_LARGE' });
        if (req.body.size !== bytes.length) return refuse(res, 'The size does not match the file.');
        const mime = match[1];
        const magic = mime === 'image/png' ? PNG_MAGIC : JPEG_MAGIC;
        if (bytes.length < magic.length || !bytes.subarray(0, magic.length).equals(magic)) {
            return refuse(res, 'The file is not a valid image.', { errorCode: 'INVALID_IMAGE' });
        }
        const extension = mime === 'image/png' ? 'png' : 'jpg';
        if (req.body.file_name !== `avatar.${extension}`) return refuse(res, 'Unexpected file name.');
        avatars.set(user.id, { mime, bytes });
        user.avatar_url = `${req.protocol}://${req.get('host')}/avatars/${user.id}.${extension}?v=${clock.nowMs()}`;
        return ok(res, { url: user.avatar_url });
    }));

    app.delete('/api/v1/attachments/avatar', handler((req, res) => {
        const user = requireUser(req);
        avatars.delete(user.id);
        user.avatar_url = null;
        return ok(res, null);
    }));

    // The uploaded pictures, for the client's image loader.
    app.get('/avatars/:file', (req, res) => {
        const id = String(req.params.file).replace(/\.(png|jpg)$/, '');
        const avatar = avatars.get(id);
        if (!avatar) return res.status(404).end();
        return res.type(avatar.mime).send(avatar.bytes);
    });

    app.get('/api/v1/timezones', handler((req, res) => {
        requireUser(req);
        return ok(res, TIME_ZONES);
    }));

    app.put('/api/v1/timezones', handler((req, res) => {
        const user = requireUser(req);
        const language = text(req.body.language);
        if (!LANGUAGES.has(language)) return refuse(res, 'Unknown language.');
        const timezone = req.body.timezone;
        if (timezone !== null && timezone !== undefined) {
            const zone = TIME_ZONES.find((z) => z.id === timezone);
            if (!zone) return refuse(res, 'Unknown time zone.');
            user.timezone = zone.id;
            user.timezone_name = zone.name;
        }
        user.language = language;
        return ok(res, null);
    }));

    // Invitations.

    const invitationOf = (token, isProject) => {
        const invitation = store.collection('invitations').find((i) => i.token === token);
        if (!invitation || Boolean(invitation.project_id) !== isProject) return null;
        return invitation;
    };

    for (const isProject of [true, false]) {
        const base = isProject ? '/api/v1/project-members' : '/api/v1/team-members';

        app.get(`${base}/invitation-link/validate/:token`, handler((req, res) => {
            const invitation = invitationOf(req.params.token, isProject);
            if (!invitation) {
                return refuse(res, 'This invitation link is not valid.', { errorCode: 'INVALID_INVITATION' });
            }
            const team = store.find('teams', invitation.team_id);
            if (!isProject) {
                return ok(res, {
                    team: { id: team.id, name: team.name, owner_name: nameOf(invitation.inviter_id) },
                    invitation: { access_level: invitation.access_level },
                });
            }
            const project = store.find('projects', invitation.project_id);
            if (!project) return refuse(res, 'This project no longer exists.', { errorCode: 'INVALID_INVITATION' });
            return ok(res, {
                project: {
                    id: project.id,
                    name: project.name,
                    team_name: team ? team.name : null,
                    owner_name: nameOf(invitation.inviter_id),
                    color_code: project.color_code || null,
                },
                invitation: { access_level: invitation.access_level },
            });
        }));

        app.post(`${base}/invitation-link/accept/:token`, handler((req, res) => {
            const user = requireUser(req);
            const invitation = invitationOf(req.params.token, isProject);
            if (!invitation) {
                return refuse(res, 'This invitation link is not valid.', { errorCode: 'INVALID_INVITATION' });
            }
            const email = text(req.body.email);
            if (!email || email.toLowerCase() !== user.email.toLowerCase()) {
                return refuse(res, 'The invitation must be accepted by the signed-in user.');
            }
            store.collection('invitation_acceptances').push({
                id: ids.next(),
                invitation_id: invitation.id,
                user_id: user.id,
                name: text(req.body.name),
                email,
                accepted_at: clock.iso(),
            });
            return ok(res, isProject ? { project_id: invitation.project_id } : { team_id: invitation.team_id });
        }));
    }

    // Deep links.

    // A task named only by its id: the link look-up. With a project id the tasks module answers.
    app.get('/api/v1/tasks/info', handler((req, res, next) => {
        if (req.query.project_id !== undefined) return next();
        const user = requireUser(req);
        const task = store.find('tasks', String(req.query.task_id || ''));
        if (!task) return ok(res, { task: null });
        // A task of a project of the team that the user may not open is refused as the project is.
        const project = store.find('projects', task.project_id);
        if (project && project.team_id === user.active_team_id) ctx.projects.projectFor(user, project.id);
        return ok(res, { task: { id: task.id, name: task.name, project_id: task.project_id } });
    }));

    app.get('/api/v1/task-comments/resolve/:id', handler((req, res) => {
        requireUser(req);
        const comment = store.find('task_comments', req.params.id);
        const task = comment && store.find('tasks', comment.task_id);
        if (!task) throw new HttpError(404, 'Comment not found');
        return ok(res, { project_id: task.project_id, task_id: task.id });
    }));
};
