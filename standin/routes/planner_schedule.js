'use strict';
// A team whose schedule holds the planner's cases, so that the demo team's data stays as it is: the
// "Planner Team" of Sam Reyes (sam@planner.tallowen.test) with three more members and two projects. In the
// week of today: a holiday on Wednesday for everybody, two days of time off for Lena, Saturday work for
// Omar, a task from Friday to Monday, a day with four tasks (two chips and "+2 more"), a task without
// dates, one without an estimate and one without anybody assigned. Lena has a job title of her own.
//
// Holidays, time off and Saturday work reach the client through the daily capacity: the reply of
// routes/tasks_planning.js is amended for the days listed in the collection "planner_schedule_days".

const { DAY, dayText, weekStart } = require('./_days');

module.exports = function register(app, ctx) {
    const { store } = ctx;

    // The team needs the status categories, priorities and collections that route modules loaded after
    // this one seed: its seed runs after every other.
    const baseReset = store.reset.bind(store);
    store.reset = () => {
        const own = store.seeds.findIndex((s) => s.name === 'planner_schedule');
        if (own >= 0) store.seeds.push(...store.seeds.splice(own, 1));
        baseReset();
    };
    store.addSeed('planner_schedule', ({ data, ids, clock }) => {
        const created = clock.iso();
        // The Monday of today's week, and the day n days after it as "yyyy-MM-dd".
        const monday = weekStart(clock.nowMs());
        const day = (n) => dayText(monday + n * DAY);
        const teamId = ids.stable('team', 70);
        const people = [
            { n: 70, name: 'Sam Reyes', email: 'sam@planner.tallowen.test', role: 'Owner', title: 'Planner' },
            { n: 71, name: 'Lena Vogt', email: 'lena@planner.tallowen.test', role: 'Member', title: 'Designer' },
            { n: 72, name: 'Omar Haddad', email: 'omar@planner.tallowen.test', role: 'Member', title: 'Developer' },
            { n: 73, name: 'Ines Duarte', email: 'ines@planner.tallowen.test', role: 'Member', title: null },
        ];
        data.teams.push({ id: teamId, name: 'Planner Team', owner_id: ids.stable('user', 70), created_at: created });
        const member = {};
        for (const p of people) {
            const userId = ids.stable('user', p.n);
            member[p.n] = ids.stable('team_member', p.n);
            data.users.push({
                id: userId, email: p.email, name: p.name, avatar_url: null, job_title: p.title, active_team_id: teamId,
                timezone: 'Europe/Berlin', timezone_name: 'Central European Time', language: 'en', is_google: false,
                setup_completed: true, created_at: created,
            });
            data.team_members.push({
                id: member[p.n], team_id: teamId, user_id: userId, role_name: p.role, owner: p.n === 70,
                is_admin: p.n === 70, is_guest: false, active: true, job_title: p.title, created_at: created,
            });
        }

        const projects = [
            { n: 70, name: 'Harbour Launch', key: 'HBL', color_code: '#2563eb' },
            { n: 71, name: 'Brand Refresh', key: 'BRF', color_code: '#db2777' },
        ];
        if (!Array.isArray(data.project_members)) data.project_members = [];
        const categories = data.status_categories || [];
        const firstStatus = {};
        for (const p of projects) {
            const projectId = ids.stable('project', p.n);
            data.projects.push({ id: projectId, team_id: teamId, name: p.name, key: p.key, color_code: p.color_code });
            categories.forEach((category, k) => {
                const status = {
                    id: ids.stable('task_status', 10 * p.n + k + 1), project_id: projectId, name: category.name,
                    color_code: category.color_code, category_id: category.id, category_name: category.name,
                };
                data.task_statuses.push(status);
                if (k === 0) firstStatus[p.n] = status.id;
            });
            for (const person of people) {
                data.project_members.push({
                    id: ids.stable('project_member', 10 * p.n + person.n), project_id: projectId,
                    team_member_id: member[person.n], created_at: created,
                });
            }
        }

        // name, project, assignees, start day, end day (days after Monday; null for none), estimated hours
        const tasks = [
            ['Quay walkthrough', 70, [70], 0, 0, 3],
            ['Press kit review', 70, [70, 71], 0, 2, 6],
            ['Venue contract', 70, [70], 1, 1, 2],
            ['Supplier call', 71, [70], 1, 1, 1],
            ['Menu tasting', 70, [70], 1, 1, 1],
            ['Signage proofs', 71, [70], 1, 1, 1],
            ['Launch rehearsal', 70, [72], 4, 7, 10],
            ['Weekend deploy', 70, [72], 5, 5, 4],
            ['Logo variants', 71, [71], 0, 1, 8],
            ['Colour study', 71, [71], 3, 3, 0],
            ['Photo shoot plan', 71, [73], 2, 3, 12],
            ['Guest list', 70, [73], null, null, 2],
            ['Stage lighting', 70, [], 2, 2, 3],
        ];
        tasks.forEach(([name, project, assignees, start, end, hours], i) => {
            data.tasks.push({
                id: ids.stable('task', 70000 + i + 1), project_id: ids.stable('project', project), name,
                task_key: `${project === 70 ? 'HBL' : 'BRF'}-${i + 1}`, description: `<p>${name}.</p>`,
                status_id: firstStatus[project] || null,
                priority_id: data.task_priorities ? data.task_priorities[i % 3].id : null, phase_id: null,
                parent_task_id: null, assignees: assignees.map((n) => member[n]), labels: [],
                start_date: start === null ? null : day(start), end_date: end === null ? null : day(end),
                completed_at: null, progress: 0, estimated_hours: hours, logged_hours: 0, story_points: 1,
                is_blocked: false, archived: false, sort_order: i, reporter_id: ids.stable('user', 70),
                created_at: created, updated_at: created, custom_column_values: {}, subscribers: [], billable: true,
                weight: null, schedule_id: null,
            });
        });

        data.planner_schedule_days = [
            ...people.map((p, k) => ({ id: ids.stable('planner_day', k + 1), team_member_id: member[p.n], date: day(2), holiday: true })),
            { id: ids.stable('planner_day', 11), team_member_id: member[71], date: day(3), time_off: true },
            { id: ids.stable('planner_day', 12), team_member_id: member[71], date: day(4), time_off: true },
            { id: ids.stable('planner_day', 13), team_member_id: member[72], date: day(5), hours: 6 },
        ];
    });

    // The daily capacity with this team's holidays, time off and weekend work.
    app.get('/api/v1/schedule-gannt-v2/capacity/daily', (req, res, next) => {
        const marks = store.collection('planner_schedule_days') || [];
        const json = res.json.bind(res);
        res.json = (reply) => {
            const members = reply && reply.done && Array.isArray(reply.body) ? reply.body : [];
            for (const m of members) {
                for (const d of m.daily_capacity || []) {
                    const mark = marks.find((x) => x.team_member_id === m.team_member_id && x.date === d.date);
                    if (!mark) continue;
                    if (mark.holiday) Object.assign(d, { working_hours: 0, is_holiday: true });
                    if (mark.time_off) Object.assign(d, { working_hours: 0, is_time_off: true });
                    if (mark.hours !== undefined) d.working_hours = mark.hours;
                }
            }
            return json(reply);
        };
        return next();
    });
};
