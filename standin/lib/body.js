'use strict';
// Request bodies: every body is read raw first (the request log keeps it as received), then JSON
// and form bodies are parsed into req.body. req.rawBody always holds the bytes (up to the limit).

// Large enough for comments with files inline (25 MiB before Base64).
const BODY_LIMIT = 48 * 1024 * 1024;

// `streamed(req)` names the requests whose body the route reads itself, piece by piece (the blob sink's
// uploads of hundreds of megabytes): they get an empty req.rawBody and req.streamed = true, and their
// body is still unread when the routes see them.
function readRawBody({ limit = BODY_LIMIT, streamed = () => false } = {}) {
    return (req, res, next) => {
        if (streamed(req)) {
            req.streamed = true;
            req.rawBody = Buffer.alloc(0);
            req.bodySize = 0;
            return next();
        }
        const chunks = [];
        let size = 0;
        let done = false;
        const finish = (error) => {
            if (done) return;
            done = true;
            req.rawBody = Buffer.concat(chunks);
            req.bodySize = size;
            if (error) {
                req.bodyError = error;
            } else if (size > limit) {
                const error = new Error(`Request body larger than ${limit} bytes`);
                req.bodyError = Object.assign(error, { status: 413 });
            }
            next();
        };
        req.on('data', (chunk) => {
            size += chunk.length;
            if (size <= limit) chunks.push(chunk);
        });
        req.on('end', () => finish());
        req.on('error', (error) => finish(Object.assign(error, { status: 400 })));
    };
}

function isJson(req) {
    return Boolean(req.is(['application/json', 'application/*+json']));
}

// Parses req.rawBody into req.body; a malformed JSON body is answered 400 with the envelope.
function parseBody(fail) {
    return (req, res, next) => {
        if (req.bodyError) return fail(res, req.bodyError.status || 400, req.bodyError.message);
        req.body = {};
        if (req.streamed) return next();
        const raw = req.rawBody || Buffer.alloc(0);
        if (raw.length === 0) return next();
        if (isJson(req)) {
            try {
                req.body = JSON.parse(raw.toString('utf8'));
            } catch (error) {
                return fail(res, 400, `Malformed JSON body: ${error.message}`);
            }
        } else if (req.is('application/x-www-form-urlencoded')) {
            req.body = Object.fromEntries(new URLSearchParams(raw.toString('utf8')));
        }
        return next();
    };
}

// Reads a streamed body to its end without keeping it; resolves with its size in bytes.
function drainBody(req, onChunk = () => {}) {
    return new Promise((resolve, reject) => {
        let size = 0;
        req.on('data', (chunk) => {
            size += chunk.length;
            onChunk(chunk);
        });
        req.on('end', () => resolve(size));
        req.on('error', reject);
        req.resume();
    });
}

module.exports = { readRawBody, parseBody, drainBody, BODY_LIMIT };
