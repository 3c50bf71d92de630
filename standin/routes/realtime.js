'use strict';
// The realtime channel: the socket.io server at "/socket" with numbered events.
//
// A socket is let in when its handshake carries the cookie of a signed-in session (see 0-session.js);
// others get a connect error "Not signed in". Event "0" names the user, "1" signs the socket out, "21"
// ({"type": "join" | "leave", "id": project id}, as a map or its JSON text) joins or leaves the room
// "project:<id>". Every event received is logged for tests.
//
// Other route modules play the service's own answers through ctx.realtime.handle(event, fn): fn(socket,
// payload, ack) runs for each event received, unless a scripted rule (below) took the event. Scripted
// answers therefore always win, and tests can put any reply in the service's place. ctx.realtime also has
// parseMap (a map, or its JSON text, as a map) and room(projectId) (the room's name).
//
// Control routes (tests):
//   GET    /__standin/realtime/events?event=&since=   received events, oldest first
//   DELETE /__standin/realtime/events                  clear the log
//   GET    /__standin/realtime/sockets                 connected sockets: id, userId, rooms
//   POST   /__standin/realtime/script                  {"on": "36", "reply": "36", "payload": P,
//          "to": "sender" | "all" | "room:<project id>", "ack": A, "times": n}: when event "on" arrives,
//          acknowledge it with A (when the client asked for one and "ack" is given) and send event
//          "reply" with P (when "reply" is given); "times" limits the rule (default: until cleared);
//          "delayMs" holds that answer back, and a rule with "delayMs" alone holds the service's own
//          answer back (the event is handled as usual, that much later); a rule with none of the three
//          takes the event without an answer
//   DELETE /__standin/realtime/script                  clear the rules
//   POST   /__standin/realtime/emit                    {"event": "22", "payload": P, "room": project id}:
//          send to the room, or to every socket without "room"
module.exports = function register(app, ctx) {
    const { io, ok, fail } = ctx;
    const log = [];
    let seq = 0;
    let rules = [];
    const handlers = new Map();
    ctx.onReset(() => {
        log.length = 0;
        rules = [];
    });

    io.use((socket, next) => {
        const session = ctx.sessions.sessionOf(socket.request);
        if (!session) return next(new Error('Not signed in'));
        socket.data.userId = session.userId;
        return next();
    });

    const parseMap = (payload) => {
        if (typeof payload !== 'string') return payload;
        try {
            return JSON.parse(payload);
        } catch (error) {
            return payload;
        }
    };

    ctx.realtime = {
        handle: (event, fn) => handlers.set(String(event), fn),
        parseMap,
        room: (projectId) => `project:${projectId}`,
    };

    const deliver = (socket, rule) => {
        if (rule.reply === undefined || rule.reply === null) return;
        const event = String(rule.reply);
        const to = rule.to || 'sender';
        if (to === 'sender') socket.emit(event, rule.payload);
        else if (to === 'all') io.emit(event, rule.payload);
        else if (to.startsWith('room:')) io.to(`project:${to.slice(5)}`).emit(event, rule.payload);
    };

    io.on('connection', (socket) => {
        socket.onAny((event, ...args) => {
            const last = args.length ? args[args.length - 1] : undefined;
            const ack = typeof last === 'function' ? last : null;
            const payload = args.length && typeof args[0] !== 'function' ? args[0] : null;
            log.push({ seq: ++seq, socket: socket.id, userId: socket.data.userId, event, payload, ack: !!ack });
            if (log.length > 5000) log.shift();

            if (event === '21') {
                const body = parseMap(payload);
                if (body && typeof body === 'object' && body.id !== undefined) {
                    const room = `project:${body.id}`;
                    if (body.type === 'join') socket.join(room);
                    else if (body.type === 'leave') socket.leave(room);
                }
            }
            let scripted = false;
            let held = 0;
            for (const rule of rules.slice()) {
                if (String(rule.on) !== event) continue;
                if (rule.times !== undefined) {
                    rule.times -= 1;
                    if (rule.times <= 0) rules = rules.filter((r) => r !== rule);
                }
                const answers = rule.ack !== undefined || (rule.reply !== undefined && rule.reply !== null);
                if (!answers && rule.delayMs > 0) {
                    held = Math.max(held, rule.delayMs);
                    continue;
                }
                scripted = true;
                const act = () => {
                    if (ack && rule.ack !== undefined) ack(rule.ack);
                    deliver(socket, rule);
                };
                if (rule.delayMs > 0) setTimeout(() => socket.connected && act(), rule.delayMs);
                else act();
            }
            const handler = handlers.get(event);
            if (!scripted && handler) {
                const handle = () => {
                    try {
                        handler(socket, payload, ack);
                    } catch (error) {
                        process.stderr.write(`realtime handler of "${event}" failed: ${error.stack || error}\n`);
                    }
                };
                if (held > 0) setTimeout(() => socket.connected && handle(), held);
                else handle();
            }
        });
    });

    const control = ctx.control;
    control.get('/realtime/events', (req, res) => {
        const since = req.query.since === undefined ? -1 : Number(req.query.since);
        if (!Number.isInteger(since)) return fail(res, 400, '"since" must be a number');
        const event = req.query.event;
        ok(res, log.filter((e) => e.seq > since && (event === undefined || e.event === String(event))));
    });
    control.delete('/realtime/events', (req, res) => {
        log.length = 0;
        ok(res, null);
    });
    control.get('/realtime/sockets', (req, res) => {
        const sockets = [...io.of('/').sockets.values()].map((s) => ({
            id: s.id,
            userId: s.data.userId,
            rooms: [...s.rooms].filter((r) => r !== s.id),
        }));
        ok(res, sockets);
    });
    control.post('/realtime/script', (req, res) => {
        const rule = req.body || {};
        if (rule.on === undefined) return fail(res, 400, '"on" is required');
        if (rule.times !== undefined && !(Number.isInteger(rule.times) && rule.times > 0)) {
            return fail(res, 400, '"times" must be a positive whole number');
        }
        if (rule.delayMs !== undefined && !(Number.isInteger(rule.delayMs) && rule.delayMs >= 0 && rule.delayMs <= 600000)) {
            return fail(res, 400, '"delayMs" must be a whole number from 0 to 600000');
        }
        rules.push({ ...rule });
        ok(res, null);
    });
    control.delete('/realtime/script', (req, res) => {
        rules = [];
        ok(res, null);
    });
    control.post('/realtime/emit', (req, res) => {
        const { event, payload, room } = req.body || {};
        if (event === undefined) return fail(res, 400, '"event" is required');
        if (room !== undefined && room !== null) io.to(`project:${room}`).emit(String(event), payload);
        else io.emit(String(event), payload);
        ok(res, null);
    });
};
