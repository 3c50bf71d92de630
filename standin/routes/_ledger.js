'use strict';
// The service's figures, each by one rule, over the one store (not a route module). Every route that shows
// people, task counts, hours, money or utilisation asks here, so two screens never disagree about one thing:
//
//   - a team's people are its active members without a pending invitation (`teamMembers`), each named by their
//     account, or by the membership for a member without one (`person`);
//   - a task is done when its status is of the "Done" category; it is overdue when it is not done and its due
//     day lies before today (UTC days; the stand-in keeps its days in UTC), by that many whole days;
//   - a project is closed when its status is "Completed" or "Cancelled"; a closed project has no days left and
//     is never overdue, an open one is overdue when its end day lies before today;
//   - an unpaid invoice that was billed (neither a draft nor cancelled) is overdue once its due day lies before
//     today (or someone marked it so), and what is overdue of it is what its client still owes; an approval
//     still awaited and a milestone not completed are late by the same day rule;
//   - estimated time is the sum of the tasks' estimates, logged time the sum of the time logs on the tasks
//     (every level of sub-task, archived tasks left out unless asked for); a log counts its seconds, never
//     fewer than none (`sumSeconds`);
//   - money: a project's budget and currency are its finance record's (set on its Finance tab); its time cost
//     is its logged hours at the project's hourly rate, its fixed cost the sum of its tasks' fixed costs; spent
//     is the two together, remaining the budget less spent, burn spent over budget; the alert follows the burn
//     (none without a budget, "high" from 86 %, "watch" from 66 %, else "ok"); revenue is what its clients
//     paid on its invoices;
//   - utilisation is logged hours over capacity (the team's working days and hours in the period): over above
//     100 %, optimal above 80 %, under at or below (`utilisationState`);
//   - a period a query asks for spans at most the hundred years a client can pick (`checkPeriod`).
const { DAY, utcMidnight, dayText, dayOf, periodDays } = require('./_days');

const HOURLY_RATE = 50;
const WEEKDAY_NAMES = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];
const CLOSED_PROJECT_STATUSES = ['completed', 'cancelled'];

const round2 = (n) => Math.round((Number(n) || 0) * 100) / 100;
const round1 = (n) => Math.round((Number(n) || 0) * 10) / 10;

// Today: the UTC day of the stand-in's clock, as the milliseconds of its midnight (_days.js).
const today = (ctx) => utcMidnight(ctx.clock.nowMs());

// ---- People ------------------------------------------------------------------------------------------

// The team's people: its active members without a pending invitation, in the store's order.
function teamMembers(ctx, teamId) {
    return ctx.store.collection('team_members')
        .filter((m) => m.team_id === teamId && m.active !== false && !m.pending_invitation);
}

// The ids of the teams a user belongs to: those where the user is one of the team's people.
function userTeamIds(ctx, userId) {
    return new Set(ctx.store.collection('team_members')
        .filter((m) => m.user_id === userId && m.active !== false && !m.pending_invitation).map((m) => m.team_id));
}

// The teams a user belongs to, in the store's order of teams. The reports overview and the administration centre
// list these, so both count the same teams.
function userTeams(ctx, userId) {
    const ids = userTeamIds(ctx, userId);
    return ctx.store.collection('teams').filter((t) => ids.has(t.id));
}

// Whether a user manages a team (renames or deletes it, its members, its settings): one of the team's people
// who is its owner or an administrator; a pending invitation or a deactivated membership manages nothing.
const managesTeam = (ctx, userId, teamId) => teamMembers(ctx, teamId)
    .some((m) => m.user_id === userId && (m.owner || m.is_admin));

// What screens show of a team member: name, e-mail and picture come from the member's user; a member without an
// account of their own shows the name and address the membership holds.
function person(ctx, memberId) {
    const member = memberId ? ctx.store.find('team_members', memberId) : null;
    if (!member) return null;
    const user = member.user_id ? ctx.store.find('users', member.user_id) : null;
    return {
        id: member.id, user_id: user ? user.id : null, name: user ? user.name : member.name || '',
        email: user ? user.email : member.email || '', avatar_url: user ? user.avatar_url || null : null,
        role_name: member.role_name || null, job_title: member.job_title || null, member,
    };
}

// ---- Tasks -------------------------------------------------------------------------------------------

function taskState(ctx, task) {
    const status = task && ctx.store.find('task_statuses', task.status_id);
    const category = String((status && status.category_name) || 'To do').toLowerCase();
    if (category === 'done') return 'done';
    return category === 'doing' ? 'doing' : 'todo';
}

const isDone = (ctx, task) => taskState(ctx, task) === 'done';

// Whole days a due day (a date or an instant) lies before today; 0 without one or when it is not past.
function daysPast(ctx, value) {
    const due = dayOf(value);
    if (due === null) return 0;
    const late = Math.round((today(ctx) - due) / DAY);
    return late > 0 ? late : 0;
}

const isPastDay = (ctx, value) => daysPast(ctx, value) > 0;

// Whole days a task is past its due day (0 when done, undated or not late).
function daysOverdue(ctx, task) {
    if (!task || isDone(ctx, task)) return 0;
    return daysPast(ctx, task.end_date);
}

const isOverdue = (ctx, task) => daysOverdue(ctx, task) > 0;

// The tasks of a project at every level; archived ones only when asked for.
function projectTasks(ctx, projectId, { archived = false } = {}) {
    return ctx.store.collection('tasks').filter((t) => t.project_id === projectId && (archived || !t.archived));
}

// The time logs of one task; of a list of tasks when given a set of ids.
function logsOf(ctx, taskIds) {
    const wanted = taskIds instanceof Set ? taskIds : new Set([taskIds]);
    return ctx.store.collection('time_logs').filter((l) => wanted.has(l.task_id));
}

const logSeconds = (log) => Math.max(0, Number(log && log.time_spent) || 0);
// The seconds of a list of time logs: every figure of logged time is such a sum.
const sumSeconds = (logs) => logs.reduce((sum, l) => sum + logSeconds(l), 0);

// Seconds logged on the task itself (not its sub-tasks).
function loggedSeconds(ctx, task) {
    if (!task) return 0;
    return sumSeconds(logsOf(ctx, task.id));
}

// The ids of the sub-tasks at every level below a task, or below each of a list of tasks (the tasks given left
// out); with `archived: false` an archived sub-task and what lies below it are left out. A loop in the parents
// ends the walk.
function subTaskIds(ctx, tasks, { archived = true } = {}) {
    const roots = new Set((Array.isArray(tasks) ? tasks : [tasks]).map((t) => t.id));
    const children = new Map();
    for (const t of ctx.store.collection('tasks')) {
        if (!t.parent_task_id || (!archived && t.archived)) continue;
        if (!children.has(t.parent_task_id)) children.set(t.parent_task_id, []);
        children.get(t.parent_task_id).push(t.id);
    }
    const found = new Set();
    const pending = [...roots].flatMap((id) => children.get(id) || []);
    while (pending.length) {
        const id = pending.pop();
        if (found.has(id) || roots.has(id)) continue;
        found.add(id);
        pending.push(...(children.get(id) || []));
    }
    return found;
}

// A task and its sub-tasks at every level (`subTaskIds`), as one set of ids.
const withSubTaskIds = (ctx, task, options) => new Set([task.id, ...subTaskIds(ctx, task, options)]);

// Seconds logged on a task's sub-tasks at every level.
const subTasksLoggedSeconds = (ctx, task) => (task ? sumSeconds(logsOf(ctx, subTaskIds(ctx, task))) : 0);

const loggedHours = (ctx, task) => loggedSeconds(ctx, task) / 3600;
const estimatedHours = (task) => Math.max(0, Number(task && task.estimated_hours) || 0);
const estimatedSeconds = (task) => Math.round(estimatedHours(task) * 3600);

// The counts of a list of tasks: by state, overdue, blocked and without a due day.
function taskCounts(ctx, tasks) {
    const c = { total: tasks.length, todo: 0, doing: 0, done: 0, overdue: 0, blocked: 0, no_due: 0 };
    for (const t of tasks) {
        c[taskState(ctx, t)] += 1;
        if (isOverdue(ctx, t)) c.overdue += 1;
        if (t.is_blocked && !isDone(ctx, t)) c.blocked += 1;
        if (!t.end_date) c.no_due += 1;
    }
    return c;
}

// ---- Projects ----------------------------------------------------------------------------------------

function teamProjects(ctx, teamId, { archived = false } = {}) {
    return ctx.store.collection('projects').filter((p) => p.team_id === teamId && (archived || !p.archived));
}

function projectStatusName(ctx, project) {
    const status = project && project.status_id ? ctx.store.find('project_statuses', project.status_id) : null;
    return status ? status.name : null;
}

const isClosedProject = (ctx, project) =>
    CLOSED_PROJECT_STATUSES.includes(String(projectStatusName(ctx, project) || '').toLowerCase());

// Days from today to the project's end day (negative once it passed); null without an end day, and for a
// closed project, whose end no longer counts down.
function projectDaysLeft(ctx, project) {
    if (!project || isClosedProject(ctx, project)) return null;
    const end = dayOf(project && project.end_date);
    return end === null ? null : Math.round((end - today(ctx)) / DAY);
}

function isProjectOverdue(ctx, project) {
    const left = projectDaysLeft(ctx, project);
    return left !== null && left < 0 && !isClosedProject(ctx, project);
}

// Estimated and logged time of a project's tasks (every level), in seconds and hours.
function projectTime(ctx, project, { archived = false } = {}) {
    const tasks = projectTasks(ctx, project.id, { archived });
    const ids = new Set(tasks.map((t) => t.id));
    const estimated = tasks.reduce((sum, t) => sum + estimatedSeconds(t), 0);
    const logged = sumSeconds(logsOf(ctx, ids));
    return { estimatedSeconds: estimated, loggedSeconds: logged, estimatedHours: estimated / 3600, loggedHours: logged / 3600 };
}

// Done tasks over all tasks of the project, as a whole percent; null without tasks.
function projectProgress(ctx, project) {
    const c = taskCounts(ctx, projectTasks(ctx, project.id));
    return c.total ? Math.round((c.done / c.total) * 100) : null;
}

function clientOf(ctx, project) {
    return project && project.client_id ? ctx.store.find('clients', project.client_id) : null;
}

// ---- Money -------------------------------------------------------------------------------------------

// The finance record of a project: its budget, currency (the team's base currency until one is chosen) and
// costing. Read without storing; writes store it.
function financeRecord(ctx, projectId) {
    const stored = ctx.store.find('finance_projects', projectId);
    if (stored) return stored;
    const project = ctx.store.find('projects', projectId);
    return {
        id: projectId, currency: project ? baseCurrency(ctx, project.team_id) : 'USD', budget: 0,
        hours_per_day: (project && Number(project.hours_per_day)) || 8, calculation_method: 'hourly', hourly_rate: HOURLY_RATE,
    };
}

function storedFinanceRecord(ctx, projectId) {
    let record = ctx.store.find('finance_projects', projectId);
    if (!record) {
        record = { ...financeRecord(ctx, projectId) };
        ctx.store.collection('finance_projects').push(record);
    }
    return record;
}

const hourlyRate = (ctx, projectId) => {
    const rate = Number(financeRecord(ctx, projectId).hourly_rate);
    return Number.isFinite(rate) && rate >= 0 ? rate : HOURLY_RATE;
};

const fixedCostOf = (ctx, taskId) => {
    const record = ctx.store.find('finance_task_costs', taskId);
    return record ? Math.max(0, Number(record.fixed_cost) || 0) : 0;
};

// The alert of a burn: none without a budget, high from 86 %, watch from 66 %, ok below.
function alertOf(budget, burnPct) {
    if (!(budget > 0)) return 'none';
    const burn = Math.round(burnPct);
    if (burn >= 86) return 'high';
    if (burn >= 66) return 'watch';
    return 'ok';
}

// A project's money in its own currency: budget, time and fixed cost, spent, remaining, burn, the estimate to
// complete at the realised hourly rate, the alert and the revenue its clients paid.
function projectMoney(ctx, project) {
    const record = financeRecord(ctx, project.id);
    const tasks = projectTasks(ctx, project.id);
    const time = projectTime(ctx, project);
    const rate = hourlyRate(ctx, project.id);
    const timeCost = round2(time.loggedHours * rate);
    const fixedCost = round2(tasks.reduce((sum, t) => sum + fixedCostOf(ctx, t.id), 0));
    const spent = round2(timeCost + fixedCost);
    const budget = Math.max(0, Number(record.budget) || 0);
    const burnPct = budget > 0 ? round2((spent / budget) * 100) : 0;
    const realised = time.loggedHours > 0 ? timeCost / time.loggedHours : rate;
    const remainingHours = Math.max(0, time.estimatedHours - time.loggedHours);
    const invoices = projectInvoices(ctx, project);
    const currency = String(record.currency || 'USD').toUpperCase();
    // Invoice amounts in the project's currency.
    const inOwn = (amount, invoice) => convert(amount, invoice.currency, currency);
    const revenue = round2(invoices.reduce((sum, i) => sum + inOwn(invoicePaid(i), i), 0));
    const invoiced = round2(invoices.filter((i) => countsAsInvoiced(i)).reduce((sum, i) => sum + inOwn(Number(i.total) || 0, i), 0));
    return {
        currency, budget, rate, timeCost, fixedCost, spent,
        remaining: round2(budget - spent), burnPct, alert: alertOf(budget, burnPct),
        etc: round2(remainingHours * realised), estimatedHours: round2(time.estimatedHours),
        loggedHours: round2(time.loggedHours), revenue, invoiced, profit: round2(revenue - spent),
    };
}

// The rates the stand-in converts by: units of each currency that one euro buys, for every currency a client
// offers (the settings' base currency, a project's, a rate card's, an invoice's or a quote's).
const RATES_PER_EUR = {
    AED: 3.97, AUD: 1.65, BRL: 5.9, CAD: 1.5, CHF: 0.94, CNY: 7.8, CZK: 25.2, DKK: 7.46, EGP: 53, EUR: 1, GBP: 0.85,
    HKD: 8.42, HUF: 395, IDR: 17600, ILS: 3.95, INR: 92, JPY: 165, KRW: 1520, LKR: 318, MXN: 20.5, MYR: 4.75,
    NOK: 11.7, NPR: 147, NZD: 1.85, PHP: 62.5, PLN: 4.3, RUB: 98, SAR: 4.05, SEK: 11.4, SGD: 1.45, THB: 37.5,
    TRY: 37, USD: 1.08, VND: 27500, ZAR: 19.8,
};

const hasRate = (currency) => Object.prototype.hasOwnProperty.call(RATES_PER_EUR, String(currency || '').toUpperCase());

// The team's base currency (the organisation configuration of org_settings.js), upper-case.
function baseCurrency(ctx, teamId) {
    const config = ctx.store.find('org_config', teamId);
    return String((config && config.base_currency) || 'usd').toUpperCase();
}

// Units of `currency` that one unit of `base` buys; null for a currency without a rate.
function rateAgainst(currency, base) {
    if (!hasRate(currency) || !hasRate(base)) return null;
    return RATES_PER_EUR[String(currency).toUpperCase()] / RATES_PER_EUR[String(base).toUpperCase()];
}

// An amount in `from` in the currency `to` (unchanged when either has no rate): every figure that adds amounts
// of several currencies converts them by this.
function convert(amount, from, to) {
    const rate = rateAgainst(from, to);
    return rate ? (Number(amount) || 0) / rate : Number(amount) || 0;
}

// An amount in `currency` in the team's base currency (unchanged for a currency without a rate).
const toBase = (ctx, teamId, amount, currency) => convert(amount, currency, baseCurrency(ctx, teamId));

// ---- Invoices ----------------------------------------------------------------------------------------

function teamInvoices(ctx, teamId) {
    return ctx.store.collection('portal_invoices').filter((i) => i.team_id === teamId);
}

function projectInvoices(ctx, project) {
    return ctx.store.collection('portal_invoices').filter((i) => i.project_id === project.id);
}

// What the client paid on an invoice: all of it once paid, the recorded part while partly paid.
function invoicePaid(invoice) {
    const total = Number(invoice.total) || 0;
    if (invoice.status === 'cancelled') return 0;
    if (invoice.payment_status === 'paid') return total;
    if (invoice.payment_status === 'partially_paid') return Math.min(total, Math.max(0, Number(invoice.paid_amount) || 0));
    return 0;
}

// Drafts and cancelled invoices were never billed.
const countsAsInvoiced = (invoice) => invoice.status !== 'draft' && invoice.status !== 'cancelled';

// What the client still owes on an invoice that was billed: its total less what was paid (none on a draft or a
// cancelled invoice).
const invoiceOwed = (invoice) => (countsAsInvoiced(invoice)
    ? round2(Math.max(0, (Number(invoice.total) || 0) - invoicePaid(invoice))) : 0);

// A billed invoice with something still owed is overdue once its due day lies before today, or once someone
// marked it overdue.
function isInvoiceOverdue(ctx, invoice) {
    if (!countsAsInvoiced(invoice) || invoice.payment_status === 'paid' || !(invoiceOwed(invoice) > 0)) return false;
    return invoice.status === 'overdue' || isPastDay(ctx, invoice.due_date);
}

// An approval still awaited is overdue once its due day lies before today.
const isApprovalOverdue = (ctx, approval) => approval.status === 'awaiting' && isPastDay(ctx, approval.due_date);

// A milestone not completed is late once its target day lies before today.
const isMilestoneLate = (ctx, milestone) => !milestone.completed && isPastDay(ctx, milestone.target_date);

// ---- Capacity and utilisation ------------------------------------------------------------------------

// The team's stored working week, the one record the planner and the administration centre read and write:
// { id: team id, workingDays: ["Monday", ...] (the English day names in the week's order), workingHours }.
// Monday to Friday at 8 hours until someone saves another. A read stores nothing.
function plannerSettings(ctx, teamId) {
    const saved = ctx.store.find('planner_settings', teamId);
    const days = saved && Array.isArray(saved.workingDays) ? saved.workingDays.map(storedDayName).filter(Boolean) : null;
    const hours = saved ? Number(saved.workingHours) : NaN;
    return {
        id: teamId, workingDays: days || WEEKDAY_NAMES.slice(0, 5), workingHours: hours > 0 && hours <= 24 ? hours : 8,
    };
}

// Saves the team's working week (days by any case of their English names, hours a day) and gives it back.
function savePlannerSettings(ctx, teamId, { workingDays, workingHours }) {
    const named = workingDays.map(storedDayName);
    const record = { id: teamId, workingDays: WEEKDAY_NAMES.filter((n) => named.includes(n)), workingHours };
    const saved = ctx.store.find('planner_settings', teamId);
    if (saved) Object.assign(saved, record);
    else ctx.store.insert('planner_settings', record);
    return plannerSettings(ctx, teamId);
}

// A day name in its stored form ("Monday"), whatever case a client wrote it in; null for a name of no weekday.
function storedDayName(name) {
    return WEEKDAY_NAMES.find((n) => n.toLowerCase() === String(name).toLowerCase()) || null;
}

// The team's working week (`plannerSettings`): day names in lower case ("monday" ...) and hours a day.
function workingWeek(ctx, teamId) {
    const settings = plannerSettings(ctx, teamId);
    return { days: settings.workingDays.map((d) => d.toLowerCase()), hours: settings.workingHours };
}

// Capacity hours of a member over the period [from, to) (instants in ms, as a client sends its local days):
// the working days it holds (`periodDays`, _days.js) less time off, at the team's hours. Guests work for the
// team but are not its staff: they have none.
function capacityHours(ctx, member, from, to) {
    checkPeriod(ctx, from, to);
    if (member.is_guest) return 0;
    const week = workingWeek(ctx, member.team_id);
    const offs = ctx.store.collection('time_off').filter((o) => o.team_member_id === member.id);
    let hours = 0;
    for (const at of periodDays(from, to)) {
        const name = WEEKDAY_NAMES[(new Date(at).getUTCDay() + 6) % 7].toLowerCase();
        if (!week.days.includes(name)) continue;
        const day = dayText(at);
        const off = offs.some((o) => String(o.start_date || '').slice(0, 10) <= day && String(o.end_date || '').slice(0, 10) >= day);
        if (!off) hours += week.hours;
    }
    return hours;
}

// Whether a time log is the member's: logged as that member, or by the member's account without a member.
const isMembersLog = (member, log) => log.member_id === member.id
    || Boolean(log.user_id && log.user_id === member.user_id && !log.member_id);

// The time logs of a member within [from, to) (instants in ms), none after now.
function memberLogs(ctx, member, from, to) {
    const end = Math.min(to, ctx.clock.nowMs() + 1);
    return ctx.store.collection('time_logs').filter((l) => {
        if (!isMembersLog(member, l)) return false;
        const at = Date.parse(l.created_at);
        return !Number.isNaN(at) && at >= from && at < end;
    });
}

// The state of a utilisation: over above 100 %, optimal above 80 %, under at or below; none ('') without
// capacity.
function utilisationState(capacity, pct) {
    if (!(capacity > 0)) return '';
    if (pct > 100) return 'over';
    return pct > 80 ? 'optimal' : 'under';
}

// ---- Periods -----------------------------------------------------------------------------------------

// A client picks its days from 1 January 2000 to 1 January 2100; a period of instants may reach a day further
// at either end by the zone it was made in.
const MAX_PERIOD_DAYS = 36526 + 2;

// Refuses (HttpError 400, the envelope's error) a period [from, to) of instants in ms longer than a client can
// ask for: counting its days would hold every other request up.
function checkPeriod(ctx, from, to) {
    if (Number.isFinite(from) && Number.isFinite(to) && to - from > MAX_PERIOD_DAYS * DAY) {
        throw new ctx.HttpError(400, 'A period can span at most 100 years.');
    }
}

// Logged, billable and capacity hours of a member in [from, to), and the utilisation they give.
function utilisation(ctx, member, from, to) {
    const logs = memberLogs(ctx, member, from, to);
    const logged = sumSeconds(logs) / 3600;
    const billable = sumSeconds(logs.filter((l) => l.billable)) / 3600;
    const capacity = capacityHours(ctx, member, from, to);
    return {
        logged: round2(logged), billable: round2(billable), capacity: round2(capacity),
        pct: capacity > 0 ? round1((logged / capacity) * 100) : 0,
        state: utilisationState(capacity, capacity > 0 ? (logged / capacity) * 100 : 0),
    };
}

module.exports = {
    HOURLY_RATE, WEEKDAY_NAMES, round1, round2, today,
    teamMembers, userTeamIds, userTeams, managesTeam, person,
    taskState, isDone, daysPast, isPastDay, daysOverdue, isOverdue, projectTasks, logsOf, logSeconds, sumSeconds,
    loggedSeconds, subTaskIds, withSubTaskIds, subTasksLoggedSeconds, loggedHours, estimatedHours, estimatedSeconds, taskCounts,
    teamProjects, projectStatusName, isClosedProject, projectDaysLeft, isProjectOverdue, projectTime, projectProgress,
    clientOf,
    financeRecord, storedFinanceRecord, hourlyRate, fixedCostOf, alertOf, projectMoney,
    RATES_PER_EUR, hasRate, baseCurrency, rateAgainst, convert, toBase,
    teamInvoices, projectInvoices, invoicePaid, countsAsInvoiced, invoiceOwed, isInvoiceOverdue, isApprovalOverdue,
    isMilestoneLate,
    plannerSettings, savePlannerSettings, storedDayName, workingWeek, capacityHours, isMembersLog, memberLogs, utilisationState,
    utilisation, MAX_PERIOD_DAYS, checkPeriod,
};
