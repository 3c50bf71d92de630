'use strict';
// Sessions of the service: the session check, password sign-in, sign-out and the cross-site token.
//
// A session is found by its cookie "tallowen.sid" or, failing that, by the header "X-Session-ID". Sign-in
// answers with the cookie and with the headers "x-session-id" and "x-session-name". A write (POST, PUT,
// PATCH, DELETE) under "/api/v1/" made within a session must carry that session's token in "X-CSRF-Token",
// else it is refused with 403 {"done": false, "message": "Invalid CSRF token"}; requests without a session
// are left to the other modules. This file's name makes it load first, so the token check runs before
// every other module's routes.
//
// Every seeded user signs in with the password DEMO_PASSWORD. Other modules find the signed-in user with
// ctx.sessions.userOf(req), demand one with ctx.sessions.requireUser(req) (401 without), or serve a route
// only within a session with ctx.sessions.signedIn((req, res, user) => ...) (without one the request goes
// on to the next route).
//
// Refusing a token once, answering 401 or going down are done with the stand-in's faults and its down
// switch (see README.md), for example {"path": "/api/v1/**", "method": "POST", "status": 403,
// "message": "Invalid CSRF token"}.
const crypto = require('crypto');
const { memberOfUser } = require('./_people');

const SESSION_COOKIE = 'tallowen.sid';
const DEMO_PASSWORD = 'tallowen-demo';
const WRITES = new Set(['POST', 'PUT', 'PATCH', 'DELETE']);

function readCookie(req, name) {
    const header = req.headers.cookie || '';
    for (const part of header.split(';')) {
        const eq = part.indexOf('=');
        if (eq < 0) continue;
        if (part.slice(0, eq).trim() === name) return decodeURIComponent(part.slice(eq + 1).trim());
    }
    return null;
}

module.exports = function register(app, ctx) {
    const { ok, fail, handler, HttpError, store, ids } = ctx;
    const sessions = new Map(); // id -> { id, userId, csrf }
    ctx.onReset(() => sessions.clear());
    ctx.keep('sessions', ctx.keep.map(sessions));

    // Secrets: random in demo mode, numbered in test mode so that runs repeat.
    const secret = (kind) =>
        ctx.mode === 'test' ? `${kind}-${ids.seq(kind)}` : crypto.randomBytes(24).toString('base64url');

    // `req` is an express request or a plain http.IncomingMessage (a realtime handshake).
    const sessionOf = (req) => {
        const id = readCookie(req, SESSION_COOKIE) || req.headers['x-session-id'];
        return (id && sessions.get(id)) || null;
    };

    const userOf = (req) => {
        const session = sessionOf(req);
        return session ? store.find('users', session.userId) : null;
    };

    const requireUser = (req) => {
        const user = userOf(req);
        if (!user) throw new HttpError(401, 'Unauthorized');
        return user;
    };

    const signedIn = (fn) => handler((req, res, next) => {
        const user = userOf(req);
        return user ? fn(req, res, user) : next();
    });

    // The user object of the session check.
    const userRecord = (user) => {
        const member = memberOfUser(ctx, user);
        const team = store.find('teams', user.active_team_id);
        return {
            id: user.id,
            email: user.email,
            name: user.name,
            avatar_url: user.avatar_url,
            team_id: team ? team.id : null,
            team_name: team ? team.name : null,
            team_member_id: member ? member.id : null,
            owner_id: team ? team.owner_id : null,
            owner: member ? member.owner : false,
            is_admin: member ? member.is_admin : false,
            is_guest: member ? member.is_guest : false,
            role_name: member ? member.role_name : null,
            timezone: user.timezone,
            timezone_name: user.timezone_name,
            language: user.language,
            is_google: user.is_google,
            setup_completed: user.setup_completed,
        };
    };

    // Starts a session of `user`: the cookie and the session headers go on `res`; gives the session.
    const startSession = (res, user) => {
        const session = { id: secret('session'), userId: user.id, csrf: null };
        sessions.set(session.id, session);
        res.cookie(SESSION_COOKIE, session.id, { path: '/', httpOnly: true, sameSite: 'lax' });
        res.set('x-session-id', session.id);
        res.set('x-session-name', SESSION_COOKIE);
        return session;
    };

    // The users who hold a session now (shown as online).
    const activeUserIds = () => new Set([...sessions.values()].map((s) => s.userId));

    ctx.sessions = {
        activeUserIds, sessionOf, userOf, requireUser, signedIn, userRecord, startSession, DEMO_PASSWORD, SESSION_COOKIE,
    };

    // The token check of writes made within a session.
    app.use('/api/v1', (req, res, next) => {
        if (!WRITES.has(req.method)) return next();
        const session = sessionOf(req);
        if (!session) return next();
        if (req.get('x-csrf-token') && req.get('x-csrf-token') === session.csrf) return next();
        return fail(res, 403, 'Invalid CSRF token');
    });

    app.get('/secure/verify', (req, res) => {
        const user = userOf(req);
        if (!user) return res.json({ authenticated: false, auth_error: 'Not signed in', user: null });
        return res.json({ authenticated: true, user: userRecord(user) });
    });

    app.post('/secure/login', (req, res) => {
        const email = typeof req.body.email === 'string' ? req.body.email.trim().toLowerCase() : '';
        const password = typeof req.body.password === 'string' ? req.body.password : '';
        const user = store.collection('users').find((u) => u.email.toLowerCase() === email);
        // Accounts made by sign-up keep their own password; the seeded ones share DEMO_PASSWORD.
        if (!user || password !== (user.password || DEMO_PASSWORD)) {
            return res.json({ done: false, message: 'Incorrect email or password.', errorCode: 'INVALID_CREDENTIALS' });
        }
        startSession(res, user);
        return res.json({ done: true, user: userRecord(user) });
    });

    app.get('/secure/logout', (req, res) => {
        const session = sessionOf(req);
        if (session) sessions.delete(session.id);
        res.clearCookie(SESSION_COOKIE, { path: '/' });
        return ok(res, null);
    });

    app.get('/csrf-token', (req, res) => {
        const session = sessionOf(req);
        if (!session) return res.json({ token: secret('csrf') });
        if (!session.csrf) session.csrf = secret('csrf');
        return res.json({ token: session.csrf });
    });
};
