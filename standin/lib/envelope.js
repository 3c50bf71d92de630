'use strict';
// The service's reply envelope. Success: {"done": true, "body": ...} with an optional "message".
// Refusal: {"done": false, "message": ...}, with the error code where the client reads it: under
// "body"."error_code" for a refused request (any status, usually 200), or at the top level as
// "errorCode" for an error status.

function ok(res, body, { status = 200, message } = {}) {
    const reply = { done: true, body: body === undefined ? null : body };
    if (message !== undefined) reply.message = message;
    return res.status(status).json(reply);
}

// A refused request: status 200 unless given, "done" false, optional code under "body"."error_code".
function refuse(res, message, { errorCode, status = 200, body } = {}) {
    const reply = { done: false, message: message === undefined ? null : message };
    if (errorCode !== undefined || body !== undefined) {
        reply.body = Object.assign({}, body || {}, errorCode !== undefined ? { error_code: errorCode } : {});
    }
    return res.status(status).json(reply);
}

// An error status with the envelope; "errorCode" at the top level when given.
function fail(res, status, message, { errorCode, body } = {}) {
    const reply = { done: false, message: message === undefined ? null : message };
    if (errorCode !== undefined) reply.errorCode = errorCode;
    if (body !== undefined) reply.body = body;
    return res.status(status).json(reply);
}

// The payload of a paged list: the page under "data" with the total count.
function page(items, { total, index, size } = {}) {
    const all = Array.isArray(items) ? items : [];
    const count = total === undefined ? all.length : total;
    if (index === undefined || size === undefined) return { data: all, total: count };
    const from = Math.max(0, (index - 1) * size);
    return { data: all.slice(from, from + size), total: total === undefined ? all.length : total };
}

// The page of `items` that the request's query asks for with "index" and "size" (1 and 10 when missing).
function queryPage(req, items) {
    const index = Math.max(1, parseInt(req.query.index, 10) || 1);
    const size = Math.max(1, parseInt(req.query.size, 10) || 10);
    return page(items, { index, size });
}

function notFound(req, res) {
    return fail(res, 404, `Not found: ${req.method} ${req.path}`);
}

// Thrown from a handler (plain or async, when wrapped with `handler`): answered as `fail(status, ...)`.
class HttpError extends Error {
    constructor(status, message, { errorCode, body } = {}) {
        super(message);
        this.status = status;
        this.errorCode = errorCode;
        this.body = body;
        this.expose = true;
    }
}

// Wraps an async route handler so that a rejection reaches the error handler.
function handler(fn) {
    return (req, res, next) => {
        try {
            const result = fn(req, res, next);
            if (result && typeof result.then === 'function') result.catch(next);
        } catch (error) {
            next(error);
        }
    };
}

// Express error handler: every failure leaves as an envelope.
function errorHandler(error, req, res, next) { // eslint-disable-line no-unused-vars
    if (res.headersSent) {
        res.destroy();
        return;
    }
    const status = Number(error.status || error.statusCode) || 500;
    if (status >= 500 && !(error instanceof HttpError)) {
        process.stderr.write(`[standin] ${req.method} ${req.originalUrl}: ${error.stack || error}\n`);
        return fail(res, status, `Internal error: ${error.message}`);
    }
    return fail(res, status, error.message, { errorCode: error.errorCode, body: error.body });
}

module.exports = { ok, refuse, fail, page, queryPage, notFound, HttpError, handler, errorHandler };
