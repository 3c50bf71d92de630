'use strict';
// Request bodies: every body is read raw first (the request log keeps it as received), then JSON
// and form bodies are parsed into req.body. req.rawBody always holds the bytes (up to the limit).

// Large enough for the uploads the client sends to the blob sink.
const BODY_LIMIT = 32 * 1024 * 1024;

function readRawBody({ limit = BODY_LIMIT } = {}) {
    return (req, res, next) => {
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

module.exports = { readRawBody, parseBody, BODY_LIMIT };
