'use strict';
// The time logs shared by time_entries.js and time_logs.js (not a route module): their seed, the rows the
// reports show, the span of "today" or "this week" they are summed over (days by _days.js) and the text the
// reports write a duration in.
const { userOfMember } = require('./_people');
const { logSeconds } = require('./_ledger');
const { DAY, utcMidnight, weekStart } = require('./_days');

const NOTES = ['Planning', 'Review with the team', 'Implementation', null, 'Testing on staging', 'Fixes'];

// The span of "today" or "this week" (Monday to Sunday) that `ms` falls in, as [from, to): the one rule of
// every figure of logged time, so the Home's focus time and the log time page count the same logs.
function periodSpan(period, ms) {
    const from = period === 'today' ? utcMidnight(ms) : weekStart(ms);
    return [from, from + (period === 'today' ? 1 : 7) * DAY];
}

// Whole hours and minutes of a number of seconds, to the nearest minute ("12h 30m", "45m", "2h"): every report
// that writes time as text writes it so.
function durationText(seconds) {
    const total = Math.round(seconds / 60);
    const h = Math.floor(total / 60);
    const m = total % 60;
    if (!h) return `${m}m`;
    return m ? `${h}h ${m}m` : `${h}h`;
}

// Ten days of logs of the four working members, and a timer that Ada (member 1) left running.
function seedTime({ data, ids, clock }) {
    const now = clock.nowMs();
    const today = utcMidnight(now);
    data.time_logs = [];
    let n = 0;
    for (let d = 9; d >= 0; d -= 1) {
        for (let m = 1; m <= 4; m += 1) {
            if ((d + m) % 3 === 0) continue;
            n += 1;
            const start = today - d * DAY + (8 + m) * 3600 * 1000;
            if (start > now) continue;
            const member = ids.stable('team_member', m);
            data.time_logs.push({
                id: ids.stable('time_log', n),
                task_id: ids.stable('task', ((d * 3 + m) % 8) + 1),
                user_id: ids.stable('user', m),
                member_id: member,
                created_at: new Date(start).toISOString(),
                time_spent: 1800 + ((d * 7 + m * 11) % 6) * 900,
                description: NOTES[(d + m) % NOTES.length],
                billable: (d + m) % 2 === 0,
                logged_by_timer: (d + m) % 4 === 0,
            });
        }
    }
    data.running_timers = [{
        user_id: ids.stable('user', 1),
        task_id: ids.stable('task', 2),
        start_time: new Date(now - 25 * 60 * 1000).toISOString(),
    }];
    data.time_preferences = {};
}

// The row of a log in the reports and the recent logs, with its task's and project's details.
function logRow(ctx, log) {
    const { store } = ctx;
    const task = store.find('tasks', log.task_id) || {};
    const project = store.find('projects', task.project_id) || {};
    const user = store.find('users', log.user_id) || userOfMember(ctx, log.member_id) || {};
    const status = store.find('task_statuses', task.status_id);
    const priority = store.find('task_priorities', task.priority_id);
    const parent = task.parent_task_id ? store.find('tasks', task.parent_task_id) : null;
    return {
        id: log.id,
        task_id: log.task_id,
        task_name: task.name || null,
        project_id: task.project_id || null,
        project_name: project.name || null,
        project_color: project.color_code || null,
        parent_task_name: parent ? parent.name : null,
        user_id: user.id || null,
        user_name: user.name || null,
        avatar_url: user.avatar_url || null,
        members: [],
        billable: Boolean(log.billable),
        description: log.description,
        time_spent: logSeconds(log),
        due_date: task.end_date || null,
        created_at: log.created_at,
        status_name: status ? status.name : null,
        status_color: status ? status.color_code : null,
        priority_name: priority ? priority.name : null,
        priority_color: priority ? priority.color_code : null,
        is_done: Boolean(status && status.category_name === 'Done'),
    };
}

module.exports = { periodSpan, durationText, seedTime, logRow };
