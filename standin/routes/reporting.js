'use strict';
// Reporting: the teams of the team reports and the category and project choices of the time reports.
// Each route answers only within a signed-in session (otherwise the request is left to the other modules).
//
// Seed: the demo team's project categories and projects are those of projects.js (three categories, nine
// projects, two of them archived); this module adds a category ('project_category', 21) and a project
// without a category ('project', 21) to the "Research Guild", so every filter has something to do.
//
// The time reports (estimate against actual, the timesheet and its export, projects and members time) are
// computed from the team's time logs (_time.js) in the body's days, and the estimates, progress, capacity and
// utilisation by the rules of _ledger.js: members time states "over" above 100 % of capacity, "optimal" above
// 80 %, "under" at or below; Eve, the guest, has no capacity (and so no state).
//
// The team-lead reports: a lead sees the members who report to them (teams.js: Dritan reports to Carla) and
// their time logs.
//
// Control route (tests of a person's own time): POST /__standin/reporting/guild-log {"seconds"?} gives the
// Research Guild's project a task (ids.stable('guild_task', 1)) and a log of the demo owner's on it, as her
// guild membership (teams.js), an hour before the clock (1800 seconds by default).

const GUILD_CATEGORIES = [{ n: 21, team: 2, name: 'Studies', color_code: '#ec4899' }];

// Project number, team, name, category number (null for none), archived.
const GUILD_PROJECTS = [[21, 2, 'Field Study', null, false]];

const HOUR = 3600;

const ledger = require('./_ledger');
const { memberOfUser } = require('./_people');
const { DAY, weekStart } = require('./_days');

const sheets = require('./_sheets');

module.exports = function register(app, ctx) {
    const { ok, store, clock } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('reporting', ({ data, ids: seedIds }) => {
        const team = (n) => seedIds.stable('team', n);
        if (!Array.isArray(data.project_categories)) data.project_categories = [];
        for (const c of GUILD_CATEGORIES) {
            const id = seedIds.stable('project_category', c.n);
            if (data.project_categories.some((existing) => existing.id === id)) continue;
            data.project_categories.push({ id, team_id: team(c.team), name: c.name, color_code: c.color_code });
        }
        if (!Array.isArray(data.projects)) data.projects = [];
        for (const [n, teamN, name, category, archived] of GUILD_PROJECTS) {
            const id = seedIds.stable('project', n);
            if (data.projects.some((p) => p.id === id)) continue;
            data.projects.push({
                id, team_id: team(teamN), name, color_code: '#64748b', archived,
                category_id: category ? seedIds.stable('project_category', category) : null,
            });
        }
    });

    ctx.control.post('/reporting/guild-log', (req, res) => {
        const taskId = ctx.ids.stable('guild_task', 1);
        if (!store.find('tasks', taskId)) {
            store.collection('tasks').push({
                id: taskId, project_id: ctx.ids.stable('project', 21), name: 'Survey the field', task_key: 'FS-1',
                status_id: null, priority_id: null, parent_task_id: null, assignees: [], labels: [], archived: false,
                start_date: null, end_date: null, estimated_hours: 0, created_at: clock.iso(), updated_at: clock.iso(),
            });
        }
        const log = store.insert('time_logs', {
            task_id: taskId, user_id: ctx.ids.stable('user', 1), member_id: ctx.ids.stable('team_member', 10),
            created_at: new Date(clock.nowMs() - HOUR * 1000).toISOString(),
            time_spent: Number(req.body && req.body.seconds) > 0 ? Number(req.body.seconds) : 1800,
            description: null, billable: true, logged_by_timer: false,
        });
        return ok(res, { task_id: taskId, id: log.id });
    });

    const categoryOf = (project) => project.category_id || null;
    // The teams the user is an active member of (the administration centre lists the same).
    const teamsOf = (user) => ledger.userTeams(ctx, user.id);
    const idList = (value) => (Array.isArray(value) ? value.map(String) : []);

    app.get('/api/v1/reporting/overview/teams', signedIn((req, res, user) => {
        const archived = String(req.query.archived) === 'true';
        const teams = teamsOf(user).map((team) => {
            const projects = store.collection('projects')
                .filter((p) => p.team_id === team.id && (archived || !p.archived));
            const members = ledger.teamMembers(ctx, team.id).map((m) => ledger.person(ctx, m.id))
                .map((p) => ({ name: p.name, avatar_url: p.avatar_url }));
            return { id: team.id, name: team.name, projects_count: projects.length, members };
        });
        return ok(res, teams);
    }));

    app.post('/api/v1/reporting/allocation/categories', signedIn((req, res, user) => {
        const mine = new Set(teamsOf(user).map((t) => t.id));
        const wanted = new Set(idList(req.body).filter((id) => mine.has(id)));
        const categories = store.collection('project_categories')
            .filter((c) => wanted.has(c.team_id))
            .map((c) => ({ id: c.id, name: c.name, color_code: c.color_code }));
        return ok(res, categories);
    }));

    app.post('/api/v1/reporting/allocation/projects', signedIn((req, res, user) => {
        const body = req.body && typeof req.body === 'object' ? req.body : {};
        const mine = new Set(teamsOf(user).map((t) => t.id));
        const teams = new Set(idList(body.selectedTeams).filter((id) => mine.has(id)));
        const categories = new Set(idList(body.selectedCategories));
        const noCategory = body.noCategoryIncluded === true;
        const projects = store.collection('projects')
            .filter((p) => teams.has(p.team_id) && !p.archived)
            .filter((p) => {
                const category = categoryOf(p);
                return category ? categories.has(category) : noCategory;
            })
            .map((p) => ({ id: p.id, name: p.name }));
        return ok(res, projects);
    }));

    // ---- Time reports -------------------------------------------------------------------------------

    const body = (req) => (req.body && typeof req.body === 'object' && !Array.isArray(req.body) ? req.body : {});
    const bool = (value, fallback) => (value === undefined ? fallback : value === true || value === 'true');
    const shortTime = (seconds) => {
        const total = Math.round(Number(seconds) || 0);
        const h = Math.floor(total / 3600);
        const m = Math.floor((total % 3600) / 60);
        if (!h) return `${m}m`;
        return `${h}h ${m}m`;
    };
    const memberName = (memberId) => (ledger.person(ctx, memberId) || {}).name || '';
    const daysOf = (range) => {
        if (!Array.isArray(range) || range.length !== 2) return null;
        const days = { from: String(range[0]), to: String(range[1]) };
        ledger.checkPeriod(ctx, Date.parse(`${days.from}T00:00:00Z`), Date.parse(`${days.to}T00:00:00Z`) + DAY);
        return days;
    };
    const inDays = (day, days) => !days || (Boolean(day) && day >= days.from && day <= days.to);
    // Capacity hours of a member over the days (this week without them), by the one rule of _ledger.js.
    const capacityOf = (member, days) => {
        const from = days ? Date.parse(`${days.from}T00:00:00Z`) : weekStart(clock.nowMs());
        const to = days ? Date.parse(`${days.to}T00:00:00Z`) + DAY : from + 7 * DAY;
        return Number.isNaN(from) || Number.isNaN(to) ? 0 : ledger.capacityHours(ctx, member, from, to);
    };
    // The logged time of the body's teams, projects, days and billable kinds: { member_id, project_id, seconds }.
    const loggedTime = (user, b) => {
        const mine = new Set(teamsOf(user).map((t) => t.id));
        const projects = new Set(idList(b.projects));
        const teams = new Set(idList(b.teams).filter((id) => mine.has(id)));
        const days = daysOf(b.date_range);
        const kinds = b.billable && typeof b.billable === 'object' ? b.billable : {};
        const billable = kinds.billable !== false;
        const nonBillable = kinds.nonBillable !== false;
        const rows = [];
        for (const log of store.collection('time_logs')) {
            const task = store.find('tasks', log.task_id);
            const project = task && store.find('projects', task.project_id);
            if (!project || !teams.has(project.team_id) || !projects.has(project.id)) continue;
            if (!inDays(String(log.created_at).slice(0, 10), days)) continue;
            if (log.billable === false ? !nonBillable : !billable) continue;
            rows.push({ member_id: log.member_id, project_id: project.id, seconds: ledger.logSeconds(log) });
        }
        return rows;
    };
    const sum = (rows) => rows.reduce((total, r) => total + r.seconds, 0);
    const chosenProjects = (user, b) => {
        const mine = new Set(teamsOf(user).map((t) => t.id));
        const teams = new Set(idList(b.teams).filter((id) => mine.has(id)));
        return idList(b.projects).map((id) => store.find('projects', id)).filter((p) => p && teams.has(p.team_id));
    };

    // Days of estimated and logged time: man days at the project's hours a day, working days at the team's.
    app.post('/api/v1/reporting/time-reports/estimated-vs-actual', signedIn((req, res, user) => {
        const b = body(req);
        const logged = loggedTime(user, b);
        const rows = chosenProjects(user, b).map((p) => {
            const perDay = b.type === 'MAN_DAYS' ? Number(p.hours_per_day) || 8 : ledger.workingWeek(ctx, p.team_id).hours;
            const estimated = ledger.projectTime(ctx, p).estimatedHours;
            const actual = sum(logged.filter((r) => r.project_id === p.id)) / HOUR;
            return {
                name: p.name, color_code: p.color_code || null, end_date: p.end_date || null,
                estimated_value: Math.round((estimated / perDay) * 100) / 100,
                value: Math.round((actual / perDay) * 1000) / 1000,
            };
        });
        return ok(res, rows);
    }));

    // The timesheet: the people with time on the chosen projects, one column each; a project's list of
    // times follows the people's order.
    const timesheet = (user, b) => {
        const logged = loggedTime(user, b);
        const people = [...new Set(logged.map((r) => r.member_id))]
            .sort((a, z) => memberName(a).localeCompare(memberName(z)));
        const users = people.map((id) => ({
            id, name: memberName(id), total_time: shortTime(sum(logged.filter((r) => r.member_id === id))),
            seconds: sum(logged.filter((r) => r.member_id === id)),
        }));
        const projects = chosenProjects(user, b).map((p) => {
            const mine = logged.filter((r) => r.project_id === p.id);
            const logs = people.map((id) => ({ time_logged: shortTime(sum(mine.filter((r) => r.member_id === id))) }));
            const progress = ledger.projectProgress(ctx, p) || 0;
            const status = p.status_id ? store.find('project_statuses', p.status_id) : null;
            return {
                name: p.name, color_code: p.color_code || null, status_color_code: status ? status.color_code : null,
                progress, total: shortTime(sum(mine)), time_logs: logs,
            };
        });
        return { users, projects };
    };

    app.post('/api/v1/reporting/allocation/', signedIn((req, res, user) => ok(res, timesheet(user, body(req)))));

    app.get('/api/v1/reporting-export/allocation/export', signedIn((req, res, user) => {
        const q = req.query;
        if (!q.teams || !q.projects) return res.json({ done: false, message: 'Choose at least one team and project' });
        const sheet = timesheet(user, {
            teams: String(q.teams).split(','), projects: String(q.projects).split(','),
            date_range: q.date_range ? String(q.date_range).split(',') : null,
            billable: { billable: bool(q.billable, true), nonBillable: bool(q.nonBillable, true) },
        });
        res.set('X-Timesheet-Rows', String(sheet.projects.length));
        return sheets.send(res, 'timesheet', {
            name: 'Timesheet',
            columns: [['Project', 32], ['Progress %', 12], ...sheet.users.map((u) => [u.name, 16]), ['Total', 12]],
            rows: [
                ...sheet.projects.map((p) => [p.name, p.progress, ...p.time_logs.map((l) => l.time_logged), p.total]),
                ['Total', null, ...sheet.users.map((u) => u.total_time), shortTime(sheet.users.reduce((n, u) => n + u.seconds, 0))],
            ],
        });
    }));

    app.post('/api/v1/reporting/time-reports/projects/', signedIn((req, res, user) => {
        const b = body(req);
        const logged = loggedTime(user, b);
        return ok(res, chosenProjects(user, b).map((p) => ({
            id: p.id, name: p.name, color_code: p.color_code || null,
            logged_time: sum(logged.filter((r) => r.project_id === p.id)),
        })));
    }));

    app.post('/api/v1/reporting/time-reports/members/', signedIn((req, res, user) => {
        const b = body(req);
        const logged = loggedTime(user, b);
        const days = daysOf(b.date_range);
        const states = new Set(idList(b.utilization));
        const departments = Array.isArray(b.department_ids) ? new Set(idList(b.department_ids)) : null;
        const practices = Array.isArray(b.practice_ids) ? new Set(idList(b.practice_ids)) : null;
        let logTotal = 0;
        let expectedTotal = 0;
        const rows = [];
        for (const id of idList(b.members)) {
            const member = store.find('team_members', id);
            if (departments && !departments.has((member && member.department_id) || '__no_department__')) continue;
            if (practices && !practices.has((member && member.practice_id) || '__no_practice__')) continue;
            const seconds = sum(logged.filter((r) => r.member_id === id));
            const expected = member ? capacityOf(member, days) : 0;
            const state = ledger.utilisationState(expected, expected ? (seconds / HOUR / expected) * 100 : 0);
            if (state && !states.has(state)) continue;
            if (b.showOnlyMembersWithTimeLogs === true && !seconds) continue;
            logTotal += seconds / HOUR;
            expectedTotal += expected;
            rows.push({
                name: memberName(id), logged_time: seconds,
                utilization_percent: expected ? Math.round((seconds / HOUR / expected) * 10000) / 100 : 0,
                utilization_state: state,
                over_under_utilized_hours: Math.round((seconds / HOUR - expected) * 100) / 100,
            });
        }
        return ok(res, {
            totals: { total_time_logs: Math.round(logTotal * 100) / 100, total_estimated_hours: expectedTotal },
            filteredRows: rows,
        });
    }));

    // ---- Team-lead reports --------------------------------------------------------------------------

    const managedOf = (user) => {
        const lead = memberOfUser(ctx, user);
        if (!lead) return [];
        return ledger.teamMembers(ctx, lead.team_id).filter((m) => m.reports_to_member_id === lead.id);
    };
    const rangeOf = (req) => ({ from: String(req.query.startDate || ''), to: String(req.query.endDate || '') });
    // The member's logs in the range, newest first; a log without a time is always listed (last).
    const leadLogs = (member, range) => {
        const rows = [];
        const add = (log) => {
            const task = store.find('tasks', log.task_id);
            const project = task ? store.find('projects', task.project_id) : null;
            const day = log.created_at ? String(log.created_at).slice(0, 10) : null;
            if (day && !inDays(day, range)) return;
            rows.push({
                time_log_id: log.id, time_spent: ledger.logSeconds(log), description: log.description,
                logged_by_timer: log.logged_by_timer === true, logged_at: log.created_at || null,
                task_id: task ? task.id : '', task_name: task ? task.name : null,
                project_id: project ? project.id : '', project_name: project ? project.name : null,
            });
        };
        for (const log of store.collection('time_logs')) if (log.member_id === member.id) add(log);
        rows.sort((a, z) => ((a.logged_at ? 0 : 1) - (z.logged_at ? 0 : 1))
            || String(z.logged_at || '').localeCompare(String(a.logged_at || '')));
        return rows;
    };

    app.get('/api/v1/team-lead-reports/my-team-members', signedIn((req, res, user) => ok(res, managedOf(user).map((m) => {
        const person = ledger.person(ctx, m.id);
        return {
            managed_member_id: m.id, managed_member_name: person.name || null,
            managed_member_email: person.email || null, managed_member_role_name: m.role_name || null,
        };
    }))));

    app.get('/api/v1/team-lead-reports/team-time-logs-summary', signedIn((req, res, user) => {
        const range = rangeOf(req);
        const members = managedOf(user);
        let seconds = 0;
        const rows = members.map((m) => {
            const logs = leadLogs(m, range);
            const total = ledger.sumSeconds(logs);
            seconds += total;
            const days = [...new Set(logs.filter((l) => l.logged_at).map((l) => String(l.logged_at).slice(0, 10)))].sort();
            return {
                managed_member_id: m.id, managed_member_name: memberName(m.id), total_time_minutes: total,
                total_logs: logs.length, projects_worked_on: new Set(logs.map((l) => l.project_id).filter(Boolean)).size,
                days_logged: days.length, last_log_date: days.length ? days[days.length - 1] : null,
            };
        });
        const expected = members.reduce((total, m) => total + capacityOf(m, range.from && range.to ? range : null), 0);
        const hours = seconds / HOUR;
        return ok(res, {
            totals: {
                total_time_logs: Math.round(hours * 100) / 100, total_estimated_hours: expected,
                total_utilization: expected ? Math.round((hours / expected) * 1000) / 10 : 0,
            },
            filteredRows: rows,
        });
    }));

    app.get('/api/v1/team-lead-reports/team-performance', signedIn((req, res, user) => {
        const range = rangeOf(req);
        return ok(res, managedOf(user).map((m) => {
            const tasks = store.collection('tasks').filter((t) => !t.archived && Array.isArray(t.assignees) && t.assignees.includes(m.id));
            const done = tasks.filter((t) => ledger.isDone(ctx, t));
            const overdue = tasks.filter((t) => ledger.isOverdue(ctx, t));
            const logs = leadLogs(m, range);
            return {
                managed_member_id: m.id, managed_member_name: memberName(m.id), managed_member_role_name: m.role_name || null,
                assigned_tasks: tasks.length, completed_tasks: done.length, overdue_tasks: overdue.length,
                completion_percentage: tasks.length ? Math.round((done.length / tasks.length) * 10000) / 100 : 0,
                total_time_minutes: ledger.sumSeconds(logs),
                active_projects: new Set(tasks.map((t) => t.project_id)).size,
            };
        }));
    }));

    app.get('/api/v1/team-lead-reports/member-time-logs/:memberId', signedIn((req, res, user) => {
        const member = managedOf(user).find((m) => m.id === req.params.memberId);
        if (!member) return res.status(404).json({ done: false, message: 'Not a member you lead' });
        const logs = leadLogs(member, rangeOf(req));
        const limit = Math.max(1, Number(req.query.limit) || 20);
        const page = Math.max(1, Number(req.query.page) || 1);
        return ok(res, { logs: logs.slice((page - 1) * limit, page * limit), pagination: { total: logs.length, page, limit } });
    }));
};
