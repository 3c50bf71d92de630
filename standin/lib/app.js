'use strict';
// Assembles the stand-in: the express app with its pipeline, the HTTP server, the Socket.IO server
// at "/socket", and the context handed to every route module.
const fs = require('fs');
const http = require('http');
const path = require('path');
const express = require('express');
const { Server: SocketServer } = require('socket.io');

const envelope = require('./envelope');
const { readRawBody, parseBody } = require('./body');
const { Clock } = require('./clock');
const { Ids } = require('./ids');
const { Store } = require('./store');
const { baseSeed } = require('./seed');
const { RequestLog } = require('./request_log');
const { Faults, faultMiddleware } = require('./faults');
const { controlRouter, CONTROL_PREFIX } = require('./control');
const { Persistence, mapPart, withBytes } = require('./persist');

const ROUTES_DIR = path.join(__dirname, '..', 'routes');
const SOCKET_PATH = '/socket';
// Uploads to the blob sink (routes/attachments.js) stream their bodies: see lib/body.js.
const BLOB_SINK_PATH = '/blob-sink';

function isBlobUpload(req) {
    return req.method === 'PUT' && (req.path === BLOB_SINK_PATH || req.path.startsWith(`${BLOB_SINK_PATH}/`));
}

function isControl(url) {
    return url === CONTROL_PREFIX || url.startsWith(`${CONTROL_PREFIX}/`) ||
        url.startsWith(`${CONTROL_PREFIX}?`);
}

// Route modules: every .js file of routes/, in name order; each exports function (app, ctx).
function loadRoutes(app, ctx, dir) {
    if (!fs.existsSync(dir)) return;
    const files = fs.readdirSync(dir).filter((f) => f.endsWith('.js') && !f.startsWith('_')).sort();
    for (const file of files) {
        const register = require(path.join(dir, file));
        if (typeof register !== 'function') {
            throw new Error(`routes/${file} must export a function (app, ctx)`);
        }
        register(app, ctx);
    }
}

// While the service is down, the realtime channel's own requests are dropped too: engine.io takes
// them before express sees them, so its listeners are wrapped here.
function guardRealtime(server, ctx) {
    for (const event of ['request', 'upgrade']) {
        const listeners = server.listeners(event).slice();
        server.removeAllListeners(event);
        server.on(event, (req, ...rest) => {
            if (ctx.faults.down && !isControl(req.url || '') && (req.url || '').startsWith(SOCKET_PATH)) {
                req.socket.destroy();
                return;
            }
            for (const listener of listeners) listener.call(server, req, ...rest);
        });
    }
}

function dropRealtimeConnections(io) {
    for (const client of Object.values(io.engine.clients)) client.close(true);
}

// What a request or a realtime event may change: anything but a read (a sign-out is a read of "/secure/").
function mayChange(req) {
    return (req.method !== 'GET' && req.method !== 'HEAD' && req.method !== 'OPTIONS') || req.path.startsWith('/secure/');
}

// `keepIn` (demo mode only): the file that keeps what a person did across restarts (lib/persist.js), or a
// function that names it by the port the stand-in listens on (`ctx.keepByPort`, once that port is known); with
// `fromSeed` it is dropped and the data starts from the seed.
function createStandin({ mode, routesDir = ROUTES_DIR, keepIn = null, fromSeed = false }) {
    const test = mode === 'test';
    const clock = new Clock({ fixed: test });
    const ids = new Ids({ deterministic: test });
    const store = new Store({ mode, ids, clock });
    const requestLog = new RequestLog(clock);
    const faults = new Faults();
    const resetHooks = [];
    const persistence = keepIn && !test ? new Persistence(typeof keepIn === 'function' ? null : keepIn) : null;

    const app = express();
    app.disable('x-powered-by');
    app.disable('etag');
    const server = http.createServer(app);
    const io = new SocketServer(server, {
        path: SOCKET_PATH,
        serveClient: false,
        transports: ['polling', 'websocket'],
    });

    const ctx = {
        mode,
        app,
        server,
        io,
        store,
        clock,
        ids,
        requestLog,
        faults,
        envelope,
        ...envelope,
        control: express.Router(), // route modules add their own control routes here
        port: () => (server.address() ? server.address().port : null),
        onReset: (fn) => resetHooks.push(fn),
        // The state a module keeps of its own besides the store, kept across restarts in demo mode:
        // ctx.keep('sessions', ctx.keep.map(sessions)). Nothing happens in test mode.
        keep: Object.assign((name, part) => {
            if (persistence) persistence.register(name, part);
        }, { map: mapPart, withBytes }),
        persistence,
        // The kept file named by the port taken (a `keepIn` function): read it, or drop it with `fromSeed`.
        keepByPort: (port) => {
            if (!persistence || persistence.file || typeof keepIn !== 'function') return;
            persistence.file = keepIn(port);
            if (fromSeed) persistence.forget();
            else persistence.load(store, ids);
        },
        // Writes what changed (demo mode), now: at stop.
        saveNow: () => {
            if (persistence) persistence.save(store, ids);
        },
        // A dropped network: the connections close under the sockets (no Socket.IO goodbye), so
        // clients reconnect as they would after a real drop.
        disconnectSockets: () => dropRealtimeConnections(io),
        setDown: (down) => {
            faults.down = down;
            if (down) dropRealtimeConnections(io);
        },
        reset: () => {
            store.reset();
            requestLog.clear();
            faults.clear();
            for (const hook of resetHooks) hook();
            if (persistence) persistence.changed(store, ids);
        },
    };

    app.use(readRawBody({ streamed: isBlobUpload }));
    app.use(CONTROL_PREFIX, controlRouter(ctx));
    app.use((req, res, next) => {
        req.logEntry = requestLog.record(req);
        next();
    });
    app.use(faultMiddleware(ctx));
    if (persistence) {
        app.use((req, res, next) => {
            if (mayChange(req)) res.on('finish', () => persistence.changed(store, ids));
            next();
        });
        io.on('connection', (socket) => socket.onAny(() => persistence.changed(store, ids)));
    }
    app.use(parseBody(envelope.fail));

    store.addSeed('base', baseSeed);
    loadRoutes(app, ctx, routesDir);
    app.use(envelope.notFound);
    app.use(envelope.errorHandler);
    guardRealtime(server, ctx);
    store.reset();
    if (persistence && persistence.file) {
        if (fromSeed) persistence.forget();
        else persistence.load(store, ids);
    }
    return ctx;
}

module.exports = { createStandin, CONTROL_PREFIX, SOCKET_PATH, BLOB_SINK_PATH };
