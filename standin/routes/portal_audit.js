'use strict';
// The client portal's audit log under /api/v1/clients/portal/v2/audit (snake-case keys): the page of
// entries for the filters "search", "type", "side", "organization_id", "date_from" and "date_to" (instants;
// an entry counts when it lies at or after the first and before the second), and the same selection as a
// CSV file at ".../audit/export" (without paging).
//
// Seed: entries of the demo team over the last two weeks, newest first, one of each target type the client
// parses ("approval", "change_request", "file", "milestone", "task", "project", "client_user") and one
// without a type; staff and client sides; every organization; and one entry on each day of 2025 when New
// York's clocks changed.

const { pageOf, listOf, matches } = require('./_portal_lists');

const TEAM = 1;
const HOUR = 60 * 60 * 1000;
const DOT = ' \u00B7 ';

module.exports = function register(app, ctx) {
    const { ok, handler, store } = ctx;
    const { requireUser } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';

    store.addSeed('portal_audit', ({ data, ids, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const teamId = ids.stable('team', TEAM);
        const org = (n) => ((data.portal_organizations || [])[n - 1] || {}).id || null;
        const rows = [
            [2, 'Maya Lind', 'client', 1, 'approval', 'Approval requested', 'approval', `APR-001${DOT}Homepage hero artwork`],
            [5, 'Ada Lindqvist', 'internal', 2, 'change_request', 'Status changed', 'change_request',
                `CR-107${DOT}under_review \u2192 approved`],
            [9, 'Jonas Berg', 'client', 2, 'file', 'File uploaded', 'file', 'File: Brand palette.pdf (v3)'],
            [20, 'Ben Okafor', 'internal', 1, 'visibility', 'Milestone shared', 'milestone', 'Milestone: Beta launch'],
            [30, 'Ada Lindqvist', 'internal', 4, 'visibility', 'Task shared', 'task', 'Task: Reminder e-mails'],
            [44, 'Carla Mendes', 'internal', 2, 'access', 'Project shared', 'project', `Website Redesign${DOT}Blue Harbor Studio`],
            [60, 'Ada Lindqvist', 'internal', 4, 'access', 'Client user invited', 'client_user',
                `Dr. Lena Park${DOT}lena@juniper.test${DOT}Juniper Dental${DOT}client_admin`],
            [75, 'Ada Lindqvist', 'internal', 1, 'access', 'Project access granted', 'client_user',
                `Tom Reyes${DOT}tom@northwind.test${DOT}Tallowen Launch`],
            [100, 'Priya Nair', 'client', 3, 'comment', 'Comment added', null, 'Data retention &amp; deletion'],
            [130, 'Maya Lind', 'client', 1, 'change_request', 'Change request submitted', 'change_request',
                `CR-101${DOT}Add a dark mode to the client app`],
            [200, 'Jonas Berg', 'client', 2, 'approval', 'Changes requested', 'approval', `APR-006${DOT}Mobile navigation`],
            [300, 'Ben Okafor', 'internal', 3, 'file', 'File removed', 'file', 'File: Old draft (v1)'],
        ];
        // Two entries on the days New York's clocks changed in 2025, for windows that span a change.
        const fixed = [
            ['2025-03-09T12:00:00.000Z', 'Ben Okafor', 'internal', 4, 'visibility', 'Milestone hidden', 'milestone',
                'Milestone: Spring review'],
            ['2025-11-02T12:00:00.000Z', 'Carla Mendes', 'internal', 3, 'access', 'Client user removed', 'client_user',
                `Sam Ortiz${DOT}sam@harbor.test`],
        ];
        data.portal_audit = [
            ...rows.map(([hoursAgo, ...rest]) => [new Date(now - hoursAgo * HOUR).toISOString(), ...rest]),
            ...fixed,
        ].map(([at, actor, side, o, kind, event, targetType, target], i) => ({
            id: ids.stable('portal_audit', i + 1), team_id: teamId, at,
            actor, side, organization_id: org(o), kind, event, target_type: targetType, target,
        }));
    });

    const organizationName = (id) => (store.find('portal_organizations', id) || {}).name || '';
    const instant = (text) => (typeof text === 'string' && text !== '' ? Date.parse(text) : NaN);

    function selected(req, user) {
        const types = listOf(req.query.type);
        const sides = listOf(req.query.side);
        const clients = listOf(req.query.organization_id);
        const from = instant(req.query.date_from);
        const to = instant(req.query.date_to);
        return store.collection('portal_audit')
            .filter((e) => e.team_id === user.active_team_id)
            .filter((e) => !types.length || types.includes(e.kind))
            .filter((e) => !sides.length || sides.includes(e.side))
            .filter((e) => !clients.length || clients.includes(e.organization_id))
            .filter((e) => Number.isNaN(from) || Date.parse(e.at) >= from)
            .filter((e) => Number.isNaN(to) || Date.parse(e.at) < to)
            .filter((e) => matches(req.query.search, [e.actor, e.event, e.target, organizationName(e.organization_id)]))
            .sort((a, b) => Date.parse(b.at) - Date.parse(a.at));
    }

    app.get(`${V2}/audit`, handler((req, res) => {
        const user = requireUser(req);
        const entries = selected(req, user);
        ok(res, {
            items: pageOf(req).slice(entries).map((e) => ({
                id: e.id, at: e.at, actor: e.actor, side: e.side, event: e.event, target: e.target,
                target_type: e.target_type, organization_name: organizationName(e.organization_id) || null,
            })),
            total: entries.length,
        });
    }));

    app.get(`${V2}/audit/export`, handler((req, res) => {
        const user = requireUser(req);
        const cell = (v) => (/[",\r\n]/.test(v) ? `"${v.replace(/"/g, '""')}"` : v);
        const lines = [['When', 'Who', 'Side', 'Client', 'Event', 'Target'].join(',')];
        for (const e of selected(req, user)) {
            lines.push([e.at, e.actor, e.side, organizationName(e.organization_id), e.event, e.target].map(cell).join(','));
        }
        res.set('content-type', 'text/csv; charset=utf-8');
        res.set('content-disposition', 'attachment; filename="client-portal-audit-log.csv"');
        return res.send(Buffer.from(`${lines.join('\r\n')}\r\n`, 'utf8'));
    }));
};
