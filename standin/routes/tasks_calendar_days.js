'use strict';
// A member whose calendar holds the cases of "/api/v1/home/tasks-by-date-range": Cal Moreau
// (cal@calendar.tallowen.test) of a team of their own ("Calendar Team"), so the demo team's tasks stay as
// they are. Two projects, one done for a client and one without; tasks due at a UTC moment on the previous
// local day east of UTC (23:30 UTC), done, doing and to do, and one without a due date. Seeded after tasks.js
// (status categories, priorities) and home.js (clients).

const { DAY, utcMidnight } = require('./_days');

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('calendar_days', ({ data, ids, clock }) => {
        const created = clock.iso();
        const now = clock.nowMs();
        const today = utcMidnight(now);
        // `days` after today's UTC midnight, at hh:mm UTC.
        const at = (days, hh, mm) => new Date(today + days * DAY + (hh * 60 + mm) * 60 * 1000).toISOString();
        const teamId = ids.stable('team', 60);
        const userId = ids.stable('user', 60);
        const memberId = ids.stable('team_member', 60);
        data.teams.push({ id: teamId, name: 'Calendar Team', owner_id: userId, created_at: created });
        data.users.push({
            id: userId,
            email: 'cal@calendar.tallowen.test',
            name: 'Cal Moreau',
            avatar_url: null,
            active_team_id: teamId,
            timezone: 'Europe/Berlin',
            timezone_name: 'Central European Time',
            language: 'en',
            is_google: false,
            setup_completed: true,
            created_at: created,
        });
        data.team_members.push({
            id: memberId, team_id: teamId, user_id: userId, role_name: 'Owner', owner: true, is_admin: true,
            is_guest: false, active: true, created_at: created,
        });

        if (!Array.isArray(data.clients)) data.clients = [];
        const clientId = ids.stable('client', 60);
        data.clients.push({ id: clientId, team_id: teamId, name: 'Harbour Works' });
        const projects = [
            { n: 60, name: 'Field Visits', key: 'FLD', color_code: '#0ea5e9', client_id: clientId },
            { n: 61, name: 'Office Move', key: 'OFC', color_code: '#a855f7', client_id: null },
        ];
        const categories = data.status_categories || [];
        const statusesOf = {};
        for (const p of projects) {
            data.projects.push({ id: ids.stable('project', p.n), team_id: teamId, name: p.name, key: p.key,
                color_code: p.color_code, client_id: p.client_id });
            statusesOf[p.n] = categories.map((category, k) => {
                const status = {
                    id: ids.stable('task_status', 10 * p.n + k + 1),
                    project_id: ids.stable('project', p.n),
                    name: category.name,
                    color_code: category.color_code,
                    category_id: category.id,
                    category_name: category.name,
                };
                data.task_statuses.push(status);
                return status;
            });
        }

        // name, project, status (0 to do, 1 doing, 2 done), due
        const tasks = [
            ['Walk the quay at dawn', 60, 0, at(3, 23, 30)],
            ['Send the survey report', 60, 2, at(-2, 10, 0)],
            ['Measure the new hall', 61, 1, at(1, 9, 0)],
            ['Order the door signs', 61, 0, at(5, 14, 0)],
            ['Book the cleaning crew', 60, 1, at(5, 8, 0)],
            ['Collect the parking permits', 61, 0, null],
        ];
        tasks.forEach(([name, project, status, due], i) => {
            const statusRecord = statusesOf[project][status];
            data.tasks.push({
                id: ids.stable('task', 60000 + i + 1),
                project_id: ids.stable('project', project),
                name,
                task_key: `${project === 60 ? 'FLD' : 'OFC'}-${i + 1}`,
                description: `<p>${name}.</p>`,
                status_id: statusRecord ? statusRecord.id : null,
                priority_id: data.task_priorities ? data.task_priorities[i % 3].id : null,
                phase_id: null,
                parent_task_id: null,
                assignees: [memberId],
                labels: [],
                start_date: null,
                end_date: due,
                completed_at: status === 2 ? due : null,
                progress: status === 2 ? 100 : status === 1 ? 50 : 0,
                estimated_hours: 2,
                logged_hours: 0,
                story_points: 1,
                is_blocked: false,
                archived: false,
                sort_order: i,
                reporter_id: userId,
                created_at: created,
                updated_at: created,
                custom_column_values: {},
                subscribers: [],
                billable: true,
                weight: null,
                schedule_id: null,
            });
        });
    });
};
