'use strict';
// More recurring schedules for the recurring tasks list: one of every schedule type and both modes, with
// weekdays stored out of order, intervals left out, end dates, and a schedule shared by five people. The
// rows go after the three of tasks_planning.js (which loads before this module), on other tasks of the
// demo project; "assignee_ids" lists the people the list shows for a row (the task's own otherwise).

const { dayAfter } = require('./_days');

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('recurring_more', ({ data, ids: seedIds, clock: seedClock }) => {
        const projectId = seedIds.stable('project', 1);
        const now = seedClock.nowMs();
        const day = (n) => dayAfter(now, n);
        const used = new Set((data.recurring_rows || []).map((r) => r.task_id));
        const tasks = (data.tasks || []).filter((t) => t.project_id === projectId && !used.has(t.id));
        const everyone = [1, 2, 3, 4, 5].map((n) => seedIds.stable('team_member', n));
        const rows = [
            { schedule_type: 'weekly', recurring_mode: 'change_status', days_of_week: [3, 1], assignee_ids: everyone,
                start_date: day(-3), end_date: day(60) },
            { schedule_type: 'monthly', recurring_mode: 'create_task', days_of_week: [], date_of_month: null,
                start_date: null, end_date: null, assignee_ids: [] },
            { schedule_type: 'yearly', recurring_mode: 'create_task', start_date: day(-30) },
            { schedule_type: 'every_x_days', recurring_mode: 'create_task', interval_days: null, start_date: day(-1) },
            { schedule_type: 'every_x_weeks', recurring_mode: 'change_status', interval_weeks: 2, start_date: day(-7),
                end_date: day(90) },
            { schedule_type: 'every_x_months', recurring_mode: 'create_task', interval_months: 3, start_date: day(-14) },
            { schedule_type: 'every_x_days', recurring_mode: 'change_status', interval_days: 3, start_date: day(-2) },
        ];
        const extra = rows.map((row, i) => tasks[i] && { task_id: tasks[i].id, ...row }).filter(Boolean);
        data.recurring_rows = (data.recurring_rows || []).concat(extra);
    });
};
