'use strict';
// Failure switches: rules that make matching requests fail (status, raw or malformed body, delay,
// dropped connection) for a number of times or until cleared, and the "service down" switch that
// drops every request and every realtime connection.
const { PathPattern } = require('./path_pattern');

const MALFORMED_BODY = '{"done": true, "body": {"id": ';
const MAX_DELAY_MS = 10 * 60 * 1000;

// Validates a rule as posted to the control route; throws an Error with status 400 when unusable.
function parseRule(input, id) {
    const bad = (message) => Object.assign(new Error(message), { status: 400 });
    if (!input || typeof input !== 'object' || Array.isArray(input)) throw bad('A fault is a JSON object');
    const { method = '*', path, status, message, body, raw, contentType } = input;
    const { malformed, drop, sockets, delayMs, times, sticky } = input;
    if (typeof path !== 'string' || !path.startsWith('/')) {
        throw bad('"path" must be a pattern starting with "/"');
    }
    if (typeof method !== 'string' || !/^(\*|[A-Za-z]+)$/.test(method)) {
        throw bad('"method" must be a method or "*"');
    }
    if (status !== undefined && !(Number.isInteger(status) && status >= 100 && status <= 599)) {
        throw bad('"status" must be an HTTP status');
    }
    if (delayMs !== undefined && !(Number.isInteger(delayMs) && delayMs >= 0 && delayMs <= MAX_DELAY_MS)) {
        throw bad(`"delayMs" must be a whole number from 0 to ${MAX_DELAY_MS}`);
    }
    if (times !== undefined && !(Number.isInteger(times) && times >= 1)) {
        throw bad('"times" must be a positive number');
    }
    if (raw !== undefined && typeof raw !== 'string') throw bad('"raw" must be a string');
    if (message !== undefined && message !== null && typeof message !== 'string') {
        throw bad('"message" must be a string');
    }
    const replies = [drop, malformed, raw !== undefined, body !== undefined].filter(Boolean).length;
    if (replies > 1) throw bad('Give at most one of "drop", "malformed", "raw" and "body"');
    if (!drop && !malformed && status === undefined && raw === undefined && body === undefined && !delayMs) {
        throw bad('A fault needs "status", "body", "raw", "malformed", "drop" or "delayMs"');
    }
    return {
        id,
        method: method.toUpperCase(),
        path,
        pattern: new PathPattern(path),
        status,
        message,
        body,
        raw,
        contentType: typeof contentType === 'string' ? contentType : 'application/json',
        malformed: Boolean(malformed),
        drop: Boolean(drop),
        sockets: Boolean(sockets),
        delayMs: delayMs || 0,
        sticky: Boolean(sticky),
        remaining: sticky ? null : times || 1,
        applied: 0,
    };
}

function describe(rule) {
    const { pattern, ...shown } = rule; // eslint-disable-line no-unused-vars
    return shown;
}

class Faults {
    constructor() {
        this.nextId = 1;
        this.clear();
    }

    clear() {
        this.rules = [];
        this.down = false;
    }

    add(input) {
        const rule = parseRule(input, `f${this.nextId}`);
        this.nextId += 1;
        this.rules.push(rule);
        return rule;
    }

    remove(id) {
        const before = this.rules.length;
        this.rules = this.rules.filter((r) => r.id !== id);
        return this.rules.length !== before;
    }

    list() {
        return this.rules.map(describe);
    }

    // The first rule for this request, counted as applied (and removed when its count is spent).
    take(method, path) {
        const rule = this.rules.find(
            (r) => (r.method === '*' || r.method === method) && r.pattern.matches(path),
        );
        if (!rule) return null;
        rule.applied += 1;
        if (rule.remaining !== null) {
            rule.remaining -= 1;
            if (rule.remaining <= 0) this.remove(rule.id);
        }
        return rule;
    }
}

// Express middleware applying the switches to the service's paths; `entry` is the request's log entry.
function faultMiddleware(ctx) {
    return (req, res, next) => {
        const entry = req.logEntry;
        if (ctx.faults.down) {
            if (entry) entry.fault = 'down';
            req.socket.destroy();
            return;
        }
        const rule = ctx.faults.take(req.method, entry ? entry.path : req.path);
        if (!rule) return next();
        if (entry) entry.fault = rule.id;
        const act = () => {
            if (req.socket.destroyed) return;
            if (rule.drop) {
                if (rule.sockets) ctx.disconnectSockets();
                req.socket.destroy();
            } else if (rule.malformed) {
                res.status(rule.status || 200).type('application/json').send(MALFORMED_BODY);
            } else if (rule.raw !== undefined) {
                res.status(rule.status || 200).type(rule.contentType).send(rule.raw);
            } else if (rule.body !== undefined) {
                res.status(rule.status || 200).json(rule.body);
            } else if (rule.status !== undefined) {
                const message = rule.message === undefined ? `Injected fault: ${rule.status}` : rule.message;
                ctx.envelope.fail(res, rule.status, message);
            } else {
                next();
            }
        };
        // A streamed upload is read to its end first (and thrown away), so that the client hears the reply
        // instead of a connection closed under its upload. A delay alone leaves the body to the route, which
        // reads it after the delay.
        const go = () => (rule.delayMs > 0 ? setTimeout(act, rule.delayMs) : act());
        const answers = rule.malformed || rule.raw !== undefined || rule.body !== undefined || rule.status !== undefined;
        if (req.streamed && !rule.drop && answers) {
            req.on('end', go);
            req.on('data', () => {});
            req.resume();
        } else {
            go();
        }
    };
}

module.exports = { Faults, faultMiddleware, MALFORMED_BODY };
