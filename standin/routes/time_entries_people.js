'use strict';
// Time entries of three members of the "Calendar Team" (tasks_calendar_days.js) for the time entries page:
// Cal Moreau logged 5,445 s, Mira Solberg (mira@calendar.tallowen.test) under a minute, and Tomas Ruiz
// (tomas@calendar.tallowen.test) an entry the service stored without "created_at". Seeded after
// time_entries.js, whose seed starts the time logs afresh; the demo team's logs stay as they are.

const { utcMidnight } = require('./_days');

const PEOPLE = [
    { n: 61, name: 'Mira Solberg', email: 'mira@calendar.tallowen.test' },
    { n: 62, name: 'Tomas Ruiz', email: 'tomas@calendar.tallowen.test' },
];

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('time_entries_people', ({ data, ids, clock }) => {
        const created = clock.iso();
        const teamId = ids.stable('team', 60);
        for (const p of PEOPLE) {
            data.users.push({
                id: ids.stable('user', p.n), email: p.email, name: p.name, avatar_url: null, active_team_id: teamId,
                timezone: 'Europe/Berlin', timezone_name: 'Central European Time', language: 'en', is_google: false,
                setup_completed: true, created_at: created,
            });
            data.team_members.push({
                id: ids.stable('team_member', p.n), team_id: teamId, user_id: ids.stable('user', p.n),
                role_name: 'Member', owner: false, is_admin: false, is_guest: false, active: true, created_at: created,
            });
        }
        const now = clock.nowMs();
        const today = utcMidnight(now);
        const earlier = (hours) => new Date(Math.min(now, today + hours * 3600 * 1000)).toISOString();
        const log = (k, member, task, seconds, createdAt, extra = {}) => ({
            id: ids.stable('time_log', 6000 + k),
            task_id: ids.stable('task', task),
            user_id: ids.stable('user', member),
            member_id: ids.stable('team_member', member),
            ...(createdAt ? { created_at: createdAt } : {}),
            time_spent: seconds,
            description: null,
            billable: true,
            logged_by_timer: false,
            ...extra,
        });
        data.time_logs.push(
            log(1, 60, 60001, 5445, earlier(7), { description: 'Survey of the quay' }),
            log(2, 61, 60003, 42, earlier(8), { billable: false }),
            log(3, 62, 60005, 1800, null, { description: 'Crew briefing' }),
        );
    });
};
