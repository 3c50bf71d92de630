'use strict';
// A member whose Home cards all have something to show: Hana Kovač (hana@homecards.tallowen.test), owner of a
// team of her own ("Home Cards Team", 60 people, so the team sheet loads two pages of 30), so the demo team's
// data stays as it is. Her tasks fall due over the current week in each state (to do, doing, done) and one has
// no due date; she logged time on some of them lately; three open tasks she gave to teammates; two comments
// mention her. Seeded last, after the status categories, tasks and time logs of the other files.

const { DAY, utcMidnight } = require('./_days');
const TEAM_SIZE = 60;
const FIRST = ['Aiko', 'Bruno', 'Chiara', 'Dawit', 'Elif', 'Farid', 'Greta', 'Hugo', 'Ines', 'Jonas', 'Kalani', 'Lena'];
const LAST = ['Abbott', 'Berisha', 'Castro', 'Dahl', 'Eze'];
const JOBS = ['Designer', 'Engineer', 'Planner', null];

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('home_cards', ({ data, ids, clock }) => {
        const created = clock.iso();
        const now = clock.nowMs();
        const today = utcMidnight(now);
        // `days` after today's UTC midnight, at hh:00 UTC.
        const at = (days, hh) => new Date(today + days * DAY + hh * 3600 * 1000).toISOString();
        const teamId = ids.stable('team', 420);
        const userId = ids.stable('user', 420);
        const memberId = ids.stable('team_member', 420);
        data.teams.push({ id: teamId, name: 'Home Cards Team', owner_id: userId, created_at: created });
        const user = (id, email, name) => ({
            id, email, name, avatar_url: null, active_team_id: teamId, timezone: 'UTC', timezone_name: 'UTC',
            language: 'en', is_google: false, setup_completed: true, created_at: created,
        });
        data.users.push(user(userId, 'hana@homecards.tallowen.test', 'Hana Kovač'));
        data.team_members.push({
            id: memberId, team_id: teamId, user_id: userId, role_name: 'Owner', owner: true, is_admin: true,
            is_guest: false, active: true, created_at: created,
        });
        const mates = [];
        for (let i = 1; i < TEAM_SIZE; i += 1) {
            const name = `${FIRST[i % FIRST.length]} ${LAST[Math.floor(i / FIRST.length) % LAST.length]}`;
            const id = ids.stable('user', 4200 + i);
            data.users.push(user(id, `mate${i}@homecards.tallowen.test`, name));
            const member = ids.stable('team_member', 4200 + i);
            mates.push(member);
            data.team_members.push({
                id: member, team_id: teamId, user_id: id, role_name: i % 10 === 0 ? 'Admin' : 'Member', owner: false,
                is_admin: i % 10 === 0, is_guest: false, active: true, job_title: JOBS[i % JOBS.length],
                created_at: created,
            });
        }

        const projectId = ids.stable('project', 420);
        data.projects.push({ id: projectId, team_id: teamId, name: 'Kitchen Refit', key: 'KIT', color_code: '#f97316',
            client_id: null });
        const statuses = (data.status_categories || []).map((category, k) => {
            const status = {
                id: ids.stable('task_status', 4200 + k + 1), project_id: projectId, name: category.name,
                color_code: category.color_code, category_id: category.id, category_name: category.name,
            };
            data.task_statuses.push(status);
            return status;
        });

        // name, status (0 to do, 1 doing, 2 done), due (days from today, or null), assignees, hours since the
        // last update
        const tasks = [
            ['Order the worktops', 0, -1, [memberId], 30],
            ['Confirm the tiler', 1, 0, [memberId], 1],
            ['Measure the window bay', 0, 0, [memberId], 3],
            ['Pick the tap finish', 2, 0, [memberId], 5],
            ['Book the electrician', 0, 1, [memberId], 8],
            ['Draw the lighting plan', 1, 2, [memberId], 12],
            ['Sign off the cabinet drawings', 2, 3, [memberId], 20],
            ['Collect paint samples', 0, null, [memberId], 48],
            // Given to teammates.
            ['Strip the old units', 0, 1, [mates[0]], 6],
            ['Check the floor level', 1, 4, [mates[1], mates[2]], 9],
            ['Quote for the splashback', 0, null, [mates[3]], 40],
        ];
        const taskIds = tasks.map(([name, status, due, assignees, hours], i) => {
            const id = ids.stable('task', 420000 + i + 1);
            const statusRecord = statuses[Math.min(status, statuses.length - 1)];
            const updated = new Date(now - hours * 3600 * 1000).toISOString();
            data.tasks.push({
                id, project_id: projectId, name, task_key: `KIT-${i + 1}`, description: `<p>${name}.</p>`,
                status_id: statusRecord ? statusRecord.id : null,
                priority_id: data.task_priorities ? data.task_priorities[i % 3].id : null,
                phase_id: null, parent_task_id: null, assignees, labels: [], start_date: null,
                end_date: due === null ? null : at(due, 15), completed_at: status === 2 ? updated : null,
                progress: status === 2 ? 100 : status === 1 ? 50 : 0, estimated_hours: 2, logged_hours: 0,
                story_points: 1, is_blocked: false, archived: false, sort_order: i, reporter_id: userId,
                created_at: created, updated_at: updated, custom_column_values: {}, subscribers: [], billable: true,
                weight: null, schedule_id: null,
            });
            return id;
        });

        // Time she logged over the last days.
        if (!Array.isArray(data.time_logs)) data.time_logs = [];
        [[0, 2, 5400], [1, 5, 1800], [5, 26, 3600], [2, 50, 2700]].forEach(([task, hoursAgo, seconds], n) => {
            data.time_logs.push({
                id: ids.stable('time_log', 4200 + n + 1), task_id: taskIds[task], user_id: userId, member_id: memberId,
                created_at: new Date(now - hoursAgo * 3600 * 1000).toISOString(), time_spent: seconds,
                description: '', billable: true, logged_by_timer: false,
            });
        });

        // Two teammates mention her.
        if (!Array.isArray(data.task_comments)) data.task_comments = [];
        [[1, 0, 'the tiler can start on Monday if you confirm today', 2],
            [5, 1, 'does the plan include the pantry?', 30]].forEach(([task, mate, text, hoursAgo], n) => {
            data.task_comments.push({
                id: ids.stable('task_comment', 4200 + n + 1), task_id: taskIds[task], team_member_id: mates[mate],
                content: `<p><span class="mention">@Hana Kovač</span> ${text}</p>`,
                created_at: new Date(now - hoursAgo * 3600 * 1000).toISOString(), is_edited: false, is_deleted: false,
                reactions: {}, attachments: [],
            });
        });
    }, { last: true });
};
