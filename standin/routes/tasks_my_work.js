'use strict';
// The open work of Dritan (team member 4), which Ada (user 1) handed out: 60 open tasks in the Mobile App,
// Data Warehouse and Support projects. One is due today and flagged overdue by the service, several have
// no due date, several are due in the past, a few are sub-tasks, some have Carla as a second assignee.
// Two of them hold back a status change: "Wire the release gate" depends on an unfinished task (moving it
// to a done status is refused with completed_deps false), and "Sign off the store listing" sits behind a
// phase guard held by Carla. The seed runs after the task seed of routes/tasks.js (file order).

const { DAY, dayAfter } = require('./_days');

const PROJECTS = [[3, 'MOB'], [5, 'DWM'], [7, 'SUP']];
const VERBS = ['Check', 'Update', 'Document', 'Test', 'Clean up'];
const OBJECTS = ['release notes', 'error budget', 'sync queue', 'import script', 'billing export',
    'support macros', 'retry policy', 'crash triage', 'data dictionary', 'access review'];

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('my_work_tasks', ({ data, ids, clock }) => {
        const now = clock.nowMs();
        const day = (n) => (n === null ? null : new Date(now + n * DAY).toISOString());
        // Due dates are days (_days.js), n days from today.
        const dueDay = (n) => dayAfter(now, n);
        const dritan = ids.stable('team_member', 4);
        const carla = ids.stable('team_member', 3);
        const ada = ids.stable('user', 1);
        if (!Array.isArray(data.tasks) || !Array.isArray(data.task_statuses)) return;
        if (!Array.isArray(data.task_dependencies)) data.task_dependencies = [];
        let serial = 0;
        for (const [n, key] of PROJECTS) {
            const projectId = ids.stable('project', n);
            const statuses = data.task_statuses.filter((s) => s.project_id === projectId);
            const open = statuses.filter((s) => s.category_name !== 'Done');
            if (!open.length) continue;
            const first = serial;
            for (let k = 0; k < 20; k += 1) {
                serial += 1;
                // Due days from 6 days ago to 12 days ahead; every seventh task has none.
                const due = serial % 7 === 0 ? null : ((serial * 5) % 19) - 6;
                const parent = k >= 17 ? ids.stable('task', 50000 + first + 1) : null;
                data.tasks.push({
                    id: ids.stable('task', 50000 + serial),
                    project_id: projectId,
                    name: `${VERBS[serial % VERBS.length]} the ${OBJECTS[Math.floor(serial / VERBS.length) % OBJECTS.length]}`,
                    task_key: `${key}-${100 + k + 1}`,
                    description: '',
                    status_id: open[serial % open.length].id,
                    priority_id: data.task_priorities ? data.task_priorities[serial % data.task_priorities.length].id : null,
                    phase_id: null,
                    parent_task_id: parent,
                    assignees: serial % 4 === 0 ? [dritan, carla] : [dritan],
                    labels: [],
                    start_date: null,
                    end_date: dueDay(due),
                    completed_at: null,
                    progress: 0,
                    estimated_hours: 2,
                    logged_hours: 0,
                    story_points: 1,
                    is_blocked: false,
                    archived: false,
                    sort_order: 1000 + k,
                    reporter_id: ada,
                    created_at: day(-20),
                    updated_at: day(-1),
                    custom_column_values: {},
                    subscribers: [],
                    billable: true,
                    weight: null,
                    schedule_id: null,
                });
            }
        }
        const task = (n) => data.tasks.find((t) => t.id === ids.stable('task', 50000 + n));
        // Due today, and flagged overdue all the same (the service's own flag).
        Object.assign(task(2), { end_date: dueDay(0), flag_overdue: true });
        Object.assign(task(3), { name: 'Wire the release gate' });
        data.task_dependencies.push({ id: ids.stable('task_dependency', 50001), task_id: task(3).id,
            related_task_id: task(4).id, dependency_type: 'blocked_by' });
        Object.assign(task(5), { name: 'Sign off the store listing', phase_guard_assignee: 'Carla Mendes' });
    });
};
