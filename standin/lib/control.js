'use strict';
// Test-only control routes under /__standin/. They are not part of the service: they are never
// logged, never hit by faults and keep answering while the service is "down".
const express = require('express');
const { parseBody } = require('./body');

const CONTROL_PREFIX = '/__standin';

function controlRouter(ctx) {
    const { ok, fail } = ctx.envelope;
    const router = express.Router();
    router.use(parseBody(fail));

    const clockState = () => ({ now: ctx.clock.iso(), fixed: ctx.clock.fixed });
    const requireFixedClock = (res) => {
        if (ctx.clock.fixed) return true;
        fail(res, 409, 'The clock follows the wall clock in demo mode');
        return false;
    };

    router.get('/', (req, res) => {
        const { mode, faults } = ctx;
        ok(res, { mode, port: ctx.port(), clock: clockState(), down: faults.down, faults: faults.list() });
    });

    router.post('/reset', (req, res) => {
        ctx.reset();
        ok(res, null);
    });

    router.get('/requests', (req, res) => {
        const { method, path, since } = req.query;
        const sinceSeq = since === undefined ? undefined : Number(since);
        if (sinceSeq !== undefined && !Number.isInteger(sinceSeq)) {
            return fail(res, 400, '"since" must be a number');
        }
        ok(res, ctx.requestLog.list({ method, path, since: sinceSeq }));
    });
    router.delete('/requests', (req, res) => {
        ctx.requestLog.clear();
        ok(res, null);
    });

    router.get('/faults', (req, res) => ok(res, ctx.faults.list()));
    router.post('/faults', (req, res) => {
        const rule = ctx.faults.add(req.body);
        ok(res, { id: rule.id });
    });
    router.delete('/faults', (req, res) => {
        ctx.faults.rules = [];
        ok(res, null);
    });
    router.delete('/faults/:id', (req, res) =>
        ctx.faults.remove(req.params.id) ? ok(res, null) : fail(res, 404, `No fault ${req.params.id}`),
    );

    router.get('/down', (req, res) => ok(res, { down: ctx.faults.down }));
    const setDown = (req, res) => {
        if (typeof req.body.down !== 'boolean') return fail(res, 400, '"down" must be true or false');
        ctx.setDown(req.body.down);
        ok(res, { down: ctx.faults.down });
    };
    router.put('/down', setDown);
    router.post('/down', setDown);

    router.post('/sockets/disconnect', (req, res) => {
        ctx.disconnectSockets();
        ok(res, null);
    });

    router.get('/clock', (req, res) => ok(res, clockState()));
    router.put('/clock', (req, res) => {
        if (!requireFixedClock(res)) return;
        const ms = typeof req.body.now === 'string' ? Date.parse(req.body.now) : NaN;
        if (Number.isNaN(ms)) return fail(res, 400, '"now" must be an ISO-8601 instant');
        ctx.clock.set(ms);
        ok(res, clockState());
    });
    router.post('/clock/advance', (req, res) => {
        if (!requireFixedClock(res)) return;
        if (!Number.isInteger(req.body.ms)) return fail(res, 400, '"ms" must be a whole number');
        ctx.clock.advance(req.body.ms);
        ok(res, clockState());
    });

    router.use(ctx.control);
    router.use((req, res) => fail(res, 404, `Not found: ${req.method} ${CONTROL_PREFIX}${req.path}`));
    return router;
}

module.exports = { controlRouter, CONTROL_PREFIX };
