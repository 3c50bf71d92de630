'use strict';
// The log of every request to the service's paths, in arrival order, for tests to inspect.
const { PathPattern } = require('./path_pattern');

// Keeps memory bounded when the demo runs for hours; tests reset long before this.
const MAX_ENTRIES = 5000;
const MAX_LOGGED_BODY = 1024 * 1024;

function bodyForLog(raw) {
    const bytes = raw.length > MAX_LOGGED_BODY ? raw.subarray(0, MAX_LOGGED_BODY) : raw;
    const text = bytes.toString('utf8');
    const utf8 = Buffer.byteLength(text, 'utf8') === bytes.length && Buffer.from(text, 'utf8').equals(bytes);
    if (utf8) return { body: text, bodyEncoding: 'utf8' };
    return { body: bytes.toString('base64'), bodyEncoding: 'base64' };
}

class RequestLog {
    constructor(clock) {
        this.clock = clock;
        this.entries = [];
        this.seq = 0;
    }

    clear() {
        this.entries = [];
    }

    record(req) {
        const url = req.originalUrl || req.url;
        const q = url.indexOf('?');
        const raw = req.rawBody || Buffer.alloc(0);
        const headers = [];
        for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) {
            headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
        }
        this.seq += 1;
        const entry = {
            seq: this.seq,
            at: this.clock.iso(),
            method: req.method,
            path: q < 0 ? url : url.slice(0, q),
            query: q < 0 ? '' : url.slice(q + 1),
            headers,
            ...bodyForLog(raw),
            bodySize: req.bodySize || 0,
            bodyTruncated: raw.length > MAX_LOGGED_BODY || (req.bodySize || 0) > raw.length,
            fault: null,
        };
        this.entries.push(entry);
        if (this.entries.length > MAX_ENTRIES) this.entries.splice(0, this.entries.length - MAX_ENTRIES);
        return entry;
    }

    // Entries matching every given filter: method (any case), path pattern, seq greater than `since`.
    list({ method, path, since } = {}) {
        const pattern = path ? new PathPattern(path) : null;
        const upper = method ? method.toUpperCase() : null;
        return this.entries.filter(
            (e) =>
                (!upper || e.method === upper) &&
                (!pattern || pattern.matches(e.path)) &&
                (since === undefined || e.seq > since),
        );
    }
}

module.exports = { RequestLog, MAX_ENTRIES };
