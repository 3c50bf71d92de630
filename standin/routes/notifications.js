'use strict';
// The member's notifications and notification settings, and a control route that announces a new
// notification over the realtime socket (event "3"), so that the desktop notification can be tried.
//
// Every seed user of the demo team gets the same set of notifications (ids ids.stable('notification',
// user * 100 + n)): unread ones for a task assignment, a comment, a document mention, client portal
// activity, a release and a notification of another team ("Research Guild"), and two read ones. Settings
// start at the service's defaults (e-mail, pop-ups and the unread count on, daily digest off).
//
// Routes:
//   GET    /api/v1/notifications?filter=Read|Unread     the user's list, newest first
//   GET    /api/v1/notifications/unread-count
//   PUT    /api/v1/notifications/read-all
//   PUT    /api/v1/notifications/:id                     marks one read
//   DELETE /api/v1/notifications/:id
//   GET    /api/v1/settings/notifications
//   PUT    /api/v1/settings/notifications                the four flags; answers the stored state
//
// Control route (tests and trying the client):
//   POST   /__standin/notifications/push                 {"email": user e-mail (default the owner), "message",
//          "message_key", "message_params", "project_id", "task_id", "comment_id", "team_id", "team"}:
//          stores a new unread notification for that user and sends it as event "3" to the user's sockets;
//          answers the stored notification.

const SETTINGS_KEYS = [
    'email_notifications_enabled', 'popup_notifications_enabled', 'show_unread_items_count', 'daily_digest_enabled',
];

module.exports = function register(app, ctx) {
    const { ok, refuse, fail, handler, HttpError, store, ids, clock, io } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('notifications', ({ data, ids: seedIds, clock: seedClock }) => {
        const at = (hours) => new Date(seedClock.nowMs() - hours * 3600 * 1000).toISOString();
        const team = seedIds.stable('team', 1);
        const project = seedIds.stable('project', 1);
        const task = (n) => seedIds.stable('task', n);
        data.notifications = [];
        data.notification_settings = [];
        for (let u = 1; u <= 5; u += 1) {
            const userId = seedIds.stable('user', u);
            let n = 0;
            const add = (fields) => {
                n += 1;
                data.notifications.push({
                    id: seedIds.stable('notification', u * 100 + n), user_id: userId, read: false,
                    team: 'Demo Team', team_id: team, project: 'Tallowen Launch', color: '#6366f1', project_id: project,
                    task_id: null, comment_id: null, release_id: null, message_key: null, message_params: null,
                    notification_type_key: null, url: null, ...fields,
                });
            };
            add({
                message: '<b>Ben Okafor</b> has assigned you to <b>Fix the login timeout</b>', created_at: at(0.2),
                task_id: task(4), message_key: 'notifications.taskAssigned',
                message_params: { reporter: 'Ben Okafor', task: 'Fix the login timeout' },
                notification_type_key: 'TASK_ASSIGNED',
            });
            add({
                message: '<b>Carla Mendes</b> added a comment on <b>Write the launch plan</b>', created_at: at(3),
                task_id: task(1), comment_id: seedIds.stable('task_comment', 1), message_key: 'commentAdded',
                message_params: JSON.stringify({ user: 'Carla Mendes', task: 'Write the launch plan' }),
                notification_type_key: 'COMMENT_ADDED',
            });
            add({
                message: '<b>Dritan Hoxha</b> mentioned you in a document on <b>Tallowen Launch</b>', created_at: at(26),
                message_key: 'mentionedInProjectDocument',
                message_params: { user: 'Dritan Hoxha', project: 'Tallowen Launch', documentId: seedIds.stable('doc', 1) },
                notification_type_key: 'PROJECT_DOCUMENT_MENTION',
            });
            add({
                message: '<b>Northwind Traders</b> sent a new request on the client portal', created_at: at(30),
                project: null, color: null, project_id: null, notification_type_key: 'CLIENT_PORTAL_REQUEST_CREATED',
                url: `/tallowen/client-portal/requests/${seedIds.stable('portal_request', 1)}`,
            });
            add({
                message: 'Tallowen 2.4 is here: a jump palette and notifications on the desktop', created_at: at(50),
                project: null, color: null, project_id: null, release_id: seedIds.stable('release', 1),
                notification_type_key: 'RELEASE',
            });
            add({
                message: 'You have been added to <b>Research Guild</b>', created_at: at(72),
                team: 'Research Guild', team_id: seedIds.stable('team', 2), project: null, color: null,
                project_id: null, message_key: 'addedToTeam', message_params: { team: 'Research Guild' },
                notification_type_key: 'ADDED_TO_TEAM',
            });
            add({
                message: '<b>Ada Lindqvist</b> has assigned you to <b>Design the board view</b>', created_at: at(100),
                read: true, task_id: task(2), message_key: 'taskAssigned',
                message_params: { reporter: 'Ada Lindqvist', task: 'Design the board view' },
                notification_type_key: 'TASK_ASSIGNED',
            });
            add({
                message: 'You have been added to the <b>Tallowen Launch</b> by <b>Ada Lindqvist</b>', created_at: at(240),
                read: true, message_key: 'addedToProject',
                message_params: { project: 'Tallowen Launch', user: 'Ada Lindqvist' },
                notification_type_key: 'ADDED_TO_PROJECT',
            });
            data.notification_settings.push({
                user_id: userId, email_notifications_enabled: true, popup_notifications_enabled: true,
                show_unread_items_count: true, daily_digest_enabled: false,
            });
        }
    });

    const mine = (user) => store.collection('notifications').filter((n) => n.user_id === user.id);
    const publicOf = ({ user_id: ignored, ...fields }) => fields;
    const byNewest = (a, b) => (a.created_at < b.created_at ? 1 : a.created_at > b.created_at ? -1 : 0);
    const ownNotification = (req, user) => {
        const notification = store.find('notifications', req.params.id);
        if (!notification || notification.user_id !== user.id) throw new HttpError(404, 'Notification not found');
        return notification;
    };
    const settingsOf = (user) => {
        let settings = store.collection('notification_settings').find((s) => s.user_id === user.id);
        if (!settings) {
            settings = {
                user_id: user.id, email_notifications_enabled: true, popup_notifications_enabled: true,
                show_unread_items_count: true, daily_digest_enabled: false,
            };
            store.collection('notification_settings').push(settings);
        }
        return settings;
    };
    const settingsReply = (settings) => Object.fromEntries(SETTINGS_KEYS.map((key) => [key, settings[key]]));

    app.get('/api/v1/notifications', handler((req, res) => {
        const user = requireUser(req);
        const read = req.query.filter === 'Read';
        ok(res, mine(user).filter((n) => Boolean(n.read) === read).sort(byNewest).map(publicOf));
    }));

    app.get('/api/v1/notifications/unread-count', handler((req, res) => {
        const user = requireUser(req);
        ok(res, mine(user).filter((n) => !n.read).length);
    }));

    app.put('/api/v1/notifications/read-all', handler((req, res) => {
        const user = requireUser(req);
        for (const notification of mine(user)) notification.read = true;
        ok(res, null);
    }));

    app.put('/api/v1/notifications/:id', handler((req, res) => {
        const user = requireUser(req);
        ownNotification(req, user).read = true;
        ok(res, null);
    }));

    app.delete('/api/v1/notifications/:id', handler((req, res) => {
        const user = requireUser(req);
        const notification = ownNotification(req, user);
        store.remove('notifications', notification.id);
        ok(res, null);
    }));

    app.get('/api/v1/settings/notifications', handler((req, res) => {
        const user = requireUser(req);
        ok(res, settingsReply(settingsOf(user)));
    }));

    app.put('/api/v1/settings/notifications', handler((req, res) => {
        const user = requireUser(req);
        const settings = settingsOf(user);
        for (const key of SETTINGS_KEYS) {
            if (req.body[key] === undefined) continue;
            if (typeof req.body[key] !== 'boolean') return refuse(res, `"${key}" must be true or false.`);
            settings[key] = req.body[key];
        }
        return ok(res, settingsReply(settings));
    }));

    ctx.control.post('/notifications/push', (req, res) => {
        const body = req.body || {};
        const email = typeof body.email === 'string' ? body.email : 'ada@demo.tallowen.test';
        const user = store.collection('users').find((u) => u.email === email);
        if (!user) return fail(res, 404, `No user ${email}`);
        const text = (key) => (typeof body[key] === 'string' ? body[key] : null);
        const teamId = text('team_id') || user.active_team_id;
        const teamRecord = store.find('teams', teamId);
        const notification = {
            id: ids.next(), user_id: user.id, read: false, created_at: clock.iso(),
            message: text('message') || 'You have a new notification',
            team: text('team') || (teamRecord ? teamRecord.name : null), team_id: teamId,
            project: null, color: null, project_id: text('project_id'), task_id: text('task_id'),
            comment_id: text('comment_id'), release_id: null, message_key: text('message_key'),
            message_params: body.message_params === undefined ? null : body.message_params,
            notification_type_key: text('notification_type_key'), url: null,
        };
        const project = notification.project_id && store.find('projects', notification.project_id);
        if (project) {
            notification.project = project.name;
            notification.color = project.color_code || null;
        }
        store.collection('notifications').push(notification);
        const payload = publicOf(notification);
        for (const socket of io.of('/').sockets.values()) {
            if (socket.data.userId === user.id) socket.emit('3', payload);
        }
        return ok(res, payload);
    });
};
