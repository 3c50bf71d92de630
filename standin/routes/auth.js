'use strict';
// Sign-up, the password-reset request, sign-in with an identity token ("/secure/:provider/mobile"), the
// Apple callback that hands the browser over to the client's loopback server, Google's authorisation and
// token endpoints (OAuth 2.0 authorisation code with PKCE, played here for the stand-in build and the
// tests), and the first-run account setup.
//
// Identity tokens are unsigned JWT-shaped texts "<header>.<payload>.<signature>" whose payload carries at
// least "email"; the token endpoint below issues them, tests make their own. An e-mail with an account
// signs in; one without an account is refused with "errorCode": "USER_NOT_FOUND" unless the request is a
// sign-up ("isSignUp": true with a "team_name"), which creates the account and its team.
//
// Control routes (tests only), under /__standin/auth:
//   GET  /__standin/auth                 the switches below
//   POST /__standin/auth {"googleIdentity": e-mail, "googleDenies": bool, "refuseTokenWithSession": bool}
//     googleIdentity          the account the next Google authorisations sign in as (default the owner)
//     googleDenies            the authorisation answers "error=access_denied" (the user refused)
//     refuseTokenWithSession  identity-token sign-ins are refused with "done": false, yet the reply
//                             carries a live "sessionId" and "sessionName"
const crypto = require('crypto');

const PROVIDERS = new Set(['google', 'apple']);
const DEFAULT_GOOGLE_IDENTITY = 'ada@demo.tallowen.test';

function base64url(value) {
    return Buffer.from(typeof value === 'string' ? value : JSON.stringify(value)).toString('base64url');
}

// The payload of a JWT-shaped token, or null.
function tokenPayload(token) {
    if (typeof token !== 'string') return null;
    const parts = token.split('.');
    if (parts.length < 2) return null;
    try {
        const payload = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
        return payload && typeof payload === 'object' && !Array.isArray(payload) ? payload : null;
    } catch (error) {
        return null;
    }
}

function makeToken(payload) {
    return `${base64url({ alg: 'none', typ: 'JWT' })}.${base64url(payload)}.standin`;
}

// A loopback address of the client: http://127.0.0.1:<port>/...
function loopbackPort(address) {
    let url;
    try {
        url = new URL(address);
    } catch (error) {
        return null;
    }
    if (url.protocol !== 'http:' || url.hostname !== '127.0.0.1') return null;
    const port = Number(url.port);
    return Number.isInteger(port) && port > 0 && port < 65536 ? port : null;
}

module.exports = function register(app, ctx) {
    const { ok, fail, refuse, store, ids, clock, sessions } = ctx;

    const switches = {};
    const codes = new Map(); // authorisation code -> { clientId, redirectUri, challenge, email }
    const resetSwitches = () => {
        switches.googleIdentity = DEFAULT_GOOGLE_IDENTITY;
        switches.googleDenies = false;
        switches.refuseTokenWithSession = false;
        codes.clear();
    };
    resetSwitches();
    ctx.onReset(resetSwitches);

    const text = (value) => (typeof value === 'string' ? value.trim() : '');
    const userByEmail = (email) =>
        store.collection('users').find((u) => u.email.toLowerCase() === email.toLowerCase()) || null;

    // A new account with its own team, of which it is the owner.
    const createAccount = ({ email, name, password, teamName, timezone, isGoogle }) => {
        const userId = ids.next();
        const team = store.insert('teams', { name: teamName, owner_id: userId, created_at: clock.iso() });
        const user = {
            id: userId,
            email,
            name,
            avatar_url: null,
            active_team_id: team.id,
            timezone: timezone || 'UTC',
            timezone_name: timezone || 'UTC',
            language: 'en',
            is_google: Boolean(isGoogle),
            setup_completed: false,
            created_at: clock.iso(),
        };
        if (password !== undefined) user.password = password;
        store.collection('users').push(user);
        store.insert('team_members', {
            team_id: team.id,
            user_id: userId,
            role_name: 'Owner',
            owner: true,
            is_admin: true,
            is_guest: false,
            active: true,
            created_at: clock.iso(),
        });
        return user;
    };

    const signedIn = (res, user) => {
        const session = sessions.startSession(res, user);
        return res.json({
            done: true,
            user: sessions.userRecord(user),
            sessionId: session.id,
            sessionName: sessions.SESSION_COOKIE,
        });
    };

    app.post('/secure/signup', (req, res) => {
        const email = text(req.body.email);
        const name = text(req.body.name);
        const teamName = text(req.body.team_name);
        const password = typeof req.body.password === 'string' ? req.body.password : '';
        if (!email || !name || !teamName || password.length < 8) {
            return res.json({ done: false, message: 'Name, e-mail, team name and password are required.' });
        }
        if (userByEmail(email)) {
            return res.json({
                done: false,
                message: 'An account with this e-mail already exists.',
                errorCode: 'EMAIL_EXISTS',
            });
        }
        const user = createAccount({ email, name, password, teamName, timezone: text(req.body.timezone) });
        sessions.startSession(res, user);
        return res.json({ done: true, user: sessions.userRecord(user) });
    });

    app.post('/secure/reset-password', (req, res) => {
        const email = text(req.body.email);
        if (!email) return res.json({ done: false, message: 'E-mail is required.' });
        // The same answer whether or not the address has an account.
        return ok(res, null, { message: 'If the address has an account, a reset link is on its way.' });
    });

    app.post('/secure/:provider/mobile', (req, res) => {
        if (!PROVIDERS.has(req.params.provider)) return fail(res, 404, `Unknown provider: ${req.params.provider}`);
        const payload = tokenPayload(req.body.idToken);
        const email = payload && typeof payload.email === 'string' ? payload.email.trim() : '';
        if (!email) return res.json({ done: false, message: 'The identity token could not be read.' });
        let user = userByEmail(email);
        if (switches.refuseTokenWithSession && user) {
            const session = sessions.startSession(res, user);
            return res.json({
                done: false,
                message: 'The identity token was refused.',
                sessionId: session.id,
                sessionName: sessions.SESSION_COOKIE,
            });
        }
        if (!user) {
            const teamName = text(req.body.team_name);
            if (req.body.isSignUp !== true || !teamName) {
                return res.json({
                    done: false,
                    message: 'No account found with this e-mail. Sign up first.',
                    errorCode: 'USER_NOT_FOUND',
                });
            }
            user = createAccount({
                email,
                name: typeof payload.name === 'string' && payload.name.trim() ? payload.name.trim() : email,
                teamName,
                timezone: text(req.body.timezone),
                isGoogle: req.params.provider === 'google',
            });
        }
        return signedIn(res, user);
    });

    // Apple posts its answer here (form_post); the state starts with the client's loopback port.
    const appleCallback = (req, res) => {
        const fields = req.method === 'POST' ? req.body : req.query;
        const state = typeof fields.state === 'string' ? fields.state : '';
        const dot = state.indexOf('.');
        const port = Number(dot < 0 ? NaN : state.slice(0, dot));
        if (!Number.isInteger(port) || port <= 0 || port >= 65536) return fail(res, 400, 'Bad state');
        const query = new URLSearchParams({ state: state.slice(dot + 1) });
        if (typeof fields.id_token === 'string') query.set('id_token', fields.id_token);
        else query.set('error', typeof fields.error === 'string' ? fields.error : 'unknown_error');
        return res.redirect(302, `http://127.0.0.1:${port}/?${query.toString()}`);
    };
    app.post('/secure/apple/desktop/callback', appleCallback);
    app.get('/secure/apple/desktop/callback', appleCallback);

    // Google's authorisation endpoint: answers at once with a redirect to the client's loopback address.
    app.get('/oauth/google/authorize', (req, res) => {
        const q = req.query;
        const redirectUri = typeof q.redirect_uri === 'string' ? q.redirect_uri : '';
        if (loopbackPort(redirectUri) === null) return fail(res, 400, 'redirect_uri must be a loopback address');
        if (q.response_type !== 'code' || q.code_challenge_method !== 'S256' || !q.code_challenge || !q.client_id) {
            return fail(res, 400, 'Needs response_type=code, client_id and an S256 code_challenge');
        }
        const answer = new URL(redirectUri);
        if (typeof q.state === 'string') answer.searchParams.set('state', q.state);
        if (switches.googleDenies) {
            answer.searchParams.set('error', 'access_denied');
        } else {
            const code = `code-${ids.seq('google-code')}-${crypto.randomBytes(8).toString('hex')}`;
            codes.set(code, {
                clientId: q.client_id,
                redirectUri,
                challenge: q.code_challenge,
                email: switches.googleIdentity,
            });
            answer.searchParams.set('code', code);
        }
        return res.redirect(302, answer.toString());
    });

    // Google's token endpoint: the code for an identity token, once, with the right verifier.
    app.post('/oauth/google/token', (req, res) => {
        const b = req.body;
        const grant = typeof b.code === 'string' ? codes.get(b.code) : undefined;
        if (grant) codes.delete(b.code);
        const verifier = typeof b.code_verifier === 'string' ? b.code_verifier : '';
        const challenge = crypto.createHash('sha256').update(verifier).digest('base64url');
        if (
            b.grant_type !== 'authorization_code' ||
            !grant ||
            grant.clientId !== b.client_id ||
            grant.redirectUri !== b.redirect_uri ||
            grant.challenge !== challenge
        ) {
            return res.status(400).json({ error: 'invalid_grant', error_description: 'Bad authorisation code.' });
        }
        const user = userByEmail(grant.email);
        const idToken = makeToken({
            iss: 'standin-google',
            aud: grant.clientId,
            sub: `google-${grant.email}`,
            email: grant.email,
            name: user ? user.name : grant.email.split('@')[0],
            iat: Math.floor(clock.nowMs() / 1000),
        });
        return res.json({ access_token: `access-${ids.seq('google-access')}`, token_type: 'Bearer', expires_in: 3600, id_token: idToken });
    });

    // First-run setup: the team gets its name and a first project; the account's setup is then done.
    const setUp = (req, res, projectName, members) => {
        const user = sessions.userOf(req);
        if (!user) return fail(res, 401, 'Not signed in');
        const teamName = text(req.body.team_name);
        if (!teamName) return refuse(res, 'Team name is required.');
        store.update('teams', user.active_team_id, { name: teamName });
        const project = store.insert('projects', {
            name: projectName,
            team_id: user.active_team_id,
            color_code: '#3b7ddd',
            created_at: clock.iso(),
        });
        for (const email of members) {
            if (typeof email === 'string' && email.trim()) {
                store.insert('invitations', { team_id: user.active_team_id, email: email.trim(), created_at: clock.iso() });
            }
        }
        store.update('users', user.id, { setup_completed: true });
        return ok(res, { id: project.id, name: project.name });
    };
    app.post('/api/v1/settings/setup', (req, res) => {
        const projectName = text(req.body.project_name);
        if (!projectName) return refuse(res, 'Project name is required.');
        return setUp(req, res, projectName, Array.isArray(req.body.team_members) ? req.body.team_members : []);
    });
    app.post('/api/v1/onboarding/account-setup', (req, res) => {
        const templateId = text(req.body.template_id);
        if (!templateId) return refuse(res, 'Template is required.');
        const template = store.find('tallowen_templates', templateId);
        return setUp(req, res, template ? template.name : `Project from template ${templateId}`, []);
    });

    ctx.control.get('/auth', (req, res) => ok(res, { ...switches }));
    ctx.control.post('/auth', (req, res) => {
        const b = req.body || {};
        if (typeof b.googleIdentity === 'string') switches.googleIdentity = b.googleIdentity;
        if (typeof b.googleDenies === 'boolean') switches.googleDenies = b.googleDenies;
        if (typeof b.refuseTokenWithSession === 'boolean') switches.refuseTokenWithSession = b.refuseTokenWithSession;
        return ok(res, { ...switches });
    });
};
