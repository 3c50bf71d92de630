'use strict';
// Time off under "/api/v1/schedule-gannt-v2/time-off": a member's absences that overlap a range of days
// (query "teamMemberId", "startDate", "endDate" as yyyy-MM-dd), recording, changing and deleting one.
// Days are kept as the days the client wrote ("yyyy-MM-dd", _days.js). Members change their own time off; owners and administrators anybody's.
const { memberOfUser } = require('./_people');
const { dayAfter } = require('./_days');
const ledger = require('./_ledger');

const PATH = '/api/v1/schedule-gannt-v2/time-off';
const TYPES = ['vacation', 'sick', 'personal', 'other'];
const DAY_TEXT = /^\d{1,4}-\d{2}-\d{2}$/;

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('time_off', ({ data, ids, clock }) => {
        const day = (n) => dayAfter(clock.nowMs(), n);
        const entry = (n, member, from, to, type, reason, hours) => ({
            id: ids.stable('time_off', n),
            team_member_id: ids.stable('team_member', member),
            start_date: day(from),
            end_date: day(to),
            reason,
            is_full_day: hours === undefined,
            hours_off: hours === undefined ? null : hours,
            type,
        });
        data.time_off = [
            entry(1, 1, 12, 16, 'vacation', 'Family trip'),
            entry(2, 3, -2, -1, 'sick', null),
            entry(3, 4, 3, 3, 'personal', 'Dentist', 3),
            entry(4, 2, 20, 24, 'other', 'Conference'),
        ];
    });

    const view = (entry) => {
        const person = ledger.person(ctx, entry.team_member_id);
        return { ...entry, member_name: person ? person.name : null };
    };

    const teamMember = (user, id) => {
        const member = store.find('team_members', String(id || ''));
        if (!member || member.team_id !== user.active_team_id) throw new HttpError(404, 'Team member not found');
        return member;
    };
    const mayChange = (user, memberId) => {
        const me = memberOfUser(ctx, user);
        return Boolean(me && me.id === memberId) || ledger.managesTeam(ctx, user.id, user.active_team_id);
    };

    // The stored form of the values body; throws HttpError 400 when it does not make an entry.
    const values = (body) => {
        if (!DAY_TEXT.test(String(body.start_date)) || !DAY_TEXT.test(String(body.end_date))) {
            throw new HttpError(400, 'Days must be written year-month-day');
        }
        const start = Date.parse(`${body.start_date}T00:00:00Z`);
        const end = Date.parse(`${body.end_date}T00:00:00Z`);
        if (Number.isNaN(start) || Number.isNaN(end) || end < start) throw new HttpError(400, 'The days are not a range');
        if (typeof body.is_full_day !== 'boolean') throw new HttpError(400, '"is_full_day" must be a boolean');
        if (!body.is_full_day && !(typeof body.hours_off === 'number' && body.hours_off > 0 && body.hours_off <= 24)) {
            throw new HttpError(400, '"hours_off" must be a number of hours per day');
        }
        if (body.type !== null && body.type !== undefined && !TYPES.includes(body.type)) {
            throw new HttpError(400, 'Unknown type of time off');
        }
        return {
            start_date: body.start_date,
            end_date: body.end_date,
            is_full_day: body.is_full_day,
            hours_off: body.is_full_day ? null : body.hours_off,
            type: body.type || null,
            reason: typeof body.reason === 'string' && body.reason.trim() ? body.reason.trim() : null,
        };
    };

    app.get(PATH, handler((req, res) => {
        const user = requireUser(req);
        const member = teamMember(user, req.query.teamMemberId);
        const from = Date.parse(`${req.query.startDate}T00:00:00Z`);
        const to = Date.parse(`${req.query.endDate}T00:00:00Z`);
        if (Number.isNaN(from) || Number.isNaN(to)) return refuse(res, '"startDate" and "endDate" are required');
        const entries = store.collection('time_off').filter((e) => e.team_member_id === member.id &&
            Date.parse(e.end_date) >= from && Date.parse(e.start_date) <= to);
        ok(res, entries.map(view));
    }));

    app.post(PATH, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const member = teamMember(user, body.team_member_id);
        if (!mayChange(user, member.id)) throw new HttpError(403, 'You cannot record time off for this member');
        const entry = store.insert('time_off', { team_member_id: member.id, ...values(body) });
        ok(res, view(entry));
    }));

    app.put(`${PATH}/:id`, handler((req, res) => {
        const user = requireUser(req);
        const entry = store.find('time_off', req.params.id);
        if (!entry) throw new HttpError(404, 'Time off not found');
        teamMember(user, entry.team_member_id);
        if (!mayChange(user, entry.team_member_id)) throw new HttpError(403, 'You cannot change this time off');
        Object.assign(entry, values(req.body || {}));
        ok(res, view(entry));
    }));

    app.delete(`${PATH}/:id`, handler((req, res) => {
        const user = requireUser(req);
        const entry = store.find('time_off', req.params.id);
        if (!entry) throw new HttpError(404, 'Time off not found');
        teamMember(user, entry.team_member_id);
        if (!mayChange(user, entry.team_member_id)) throw new HttpError(403, 'You cannot delete this time off');
        store.remove('time_off', entry.id);
        ok(res, null);
    }));
};
