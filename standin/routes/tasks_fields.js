'use strict';
// Data for the task panel's field list (no routes of its own): custom columns of every type on the
// software project (text and date beside the seeded number, selection and people, and one of a type the
// client does not know), and two general projects with tasks: "Website Redesign" weights its sub-tasks
// (a task with a sub-task there) and holds one repeating task per repeat type, "Q3 Marketing Campaign"
// measures progress by time. The projects' counts stay as they were: their extra tasks shrink by the tasks
// added here. Loads after tasks.js and tasks_columns.js, whose seeds it extends.

const { DAY } = require('./_days');

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('task_fields', ({ data, ids: seedIds, clock }) => {
        const now = clock.nowMs();
        const day = (n) => new Date(now + n * DAY).toISOString();
        const softwareId = seedIds.stable('project', 1);
        const config = (fields) => ({
            fieldType: null, numberType: null, decimals: 0, label: null, labelPosition: null,
            selectionsList: null, parentColumnId: null, parentColumnKey: null, ...fields,
        });
        data.custom_columns = (data.custom_columns || []).concat([
            { id: seedIds.stable('custom_column', 5), project_id: softwareId, key: 'notes', name: 'Notes', pinned: false,
                width: 180, custom_column_obj: config({ fieldType: 'text' }) },
            { id: seedIds.stable('custom_column', 6), project_id: softwareId, key: 'signoff', name: 'Sign-off',
                pinned: false, width: 140, custom_column_obj: config({ fieldType: 'date' }) },
            { id: seedIds.stable('custom_column', 7), project_id: softwareId, key: 'formula', name: 'Formula',
                pinned: false, width: 120, custom_column_obj: config({ fieldType: 'formula' }) },
        ]);

        const template = (data.tasks || [])[0];
        if (!template) return;
        const projectById = (n) => (data.projects || []).find((p) => p.id === seedIds.stable('project', n));
        const weighted = projectById(2);
        const timed = projectById(4);
        if (!weighted || !timed) return;
        weighted.use_weighted_progress = true;
        timed.use_time_progress = true;

        // Each general project keeps the statuses and phases it has; one without gets copies of the demo
        // project's (never a second status of a name it already has).
        const copyFor = (project, kind, offset) => {
            const own = (data[kind] || []).filter((s) => s.project_id === project.id);
            if (own.length) return { list: own, added: [] };
            const added = (data[kind] || []).filter((s) => s.project_id === softwareId)
                .map((s, i) => ({ ...s, id: seedIds.stable(kind === 'task_statuses' ? 'task_status' : 'task_phase', offset + i + 1),
                    project_id: project.id }));
            return { list: added, added };
        };
        const statusesOf = {};
        [[weighted, 100], [timed, 200]].forEach(([project, offset]) => {
            const statuses = copyFor(project, 'task_statuses', offset);
            const phases = copyFor(project, 'task_phases', offset);
            statusesOf[project.id] = statuses.list;
            data.task_statuses = data.task_statuses.concat(statuses.added);
            data.task_phases = (data.task_phases || []).concat(phases.added);
        });

        let n = 300;
        const added = [];
        const task = (project, name, fields) => {
            n += 1;
            const statuses = statusesOf[project.id];
            const record = {
                ...template,
                id: seedIds.stable('task', n),
                project_id: project.id,
                name,
                task_key: `${project.key}-${n - 300}`,
                description: `<p>${name}.</p>`,
                status_id: statuses.length ? statuses[0].id : template.status_id,
                phase_id: null,
                parent_task_id: null,
                // Nobody's and undated, so that the Home, my-work and planner views stay as seeded.
                assignees: [],
                labels: [],
                start_date: null,
                end_date: null,
                completed_at: null,
                progress: 0,
                story_points: null,
                epic_id: null,
                release_id: null,
                issue_type: null,
                created_at: day(-5),
                updated_at: day(-1),
                custom_column_values: {},
                subscribers: [],
                activity: [],
                schedule_id: null,
                weight: null,
                ...fields,
            };
            data.tasks.push(record);
            added.push(record);
            return record;
        };

        const parent = task(weighted, 'Homepage content', { progress: 20 });
        task(weighted, 'Hero section copy', { parent_task_id: parent.id, weight: 40 });
        task(timed, 'Send the newsletter', { estimated_hours: 6, progress: 30 });

        // One repeating task per repeat type, each with its schedule saved.
        const schedules = [
            ['Daily stand-up notes', { schedule_type: 'daily', recurring_mode: 'create_task' }],
            ['Weekly analytics review', { schedule_type: 'weekly', recurring_mode: 'create_task', days_of_week: [1, 3] }],
            ['Monthly content audit', { schedule_type: 'monthly', recurring_mode: 'create_task', week_of_month: 2, day_of_month: 4 }],
            ['Yearly domain renewal', { schedule_type: 'yearly', recurring_mode: 'create_task' }],
            ['Backup check', { schedule_type: 'every_x_days', recurring_mode: 'change_status', target_status_id: null, interval_days: 3 }],
            ['Sprint demo', { schedule_type: 'every_x_weeks', recurring_mode: 'create_task', interval_weeks: 2 }],
            ['Quarterly report', { schedule_type: 'every_x_months', recurring_mode: 'create_task', interval_months: 3 }],
        ];
        data.task_schedules = (data.task_schedules || []).slice();
        schedules.forEach(([name, body], i) => {
            const scheduleId = seedIds.stable('task_schedule', i + 1);
            if (body.recurring_mode === 'change_status') body.target_status_id = statusesOf[weighted.id][0].id;
            task(weighted, name, { schedule_id: scheduleId });
            data.task_schedules.push({ id: scheduleId, body });
        });

        // The list pages count real tasks besides the project's extra ones: keep the totals.
        [weighted, timed].forEach((project) => {
            const mine = added.filter((t) => t.project_id === project.id).length;
            project.extra_tasks = Math.max(0, (project.extra_tasks || 0) - mine);
        });
    });
};
