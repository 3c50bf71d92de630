'use strict';
// The demo's month of work: what a new user meets (demo mode only; the test seed keeps its own shapes, which
// the tests rely on). This file's name makes it load last, so its seed runs after every other one and turns what
// they made into one believable month of the five people's work:
//   - the client projects' tasks are their members' (the guest is never assigned), and the four who work for
//     the team log their time on them over the last four weeks, four to six and a half hours a working day:
//     Tallowen Launch, Website Redesign, Data Warehouse Migration, the wrap-up of Customer Portal until it
//     closed, and a little internal work; client work is billable, internal work is not; estimates follow
//     what the work took (a few tasks ran over);
//   - each project costs its time at its own hourly rate (MONTH_PROJECTS), the budgets fit the work, the fixed
//     costs are the licences and travel an agency buys (a quarter of the test seed's), and the month's work is
//     invoiced (INV-1013 to INV-1016);
//   - the team, its people and their memberships were made before the projects; approvals fall due after they
//     were requested; an expired quote was written before it expired;
//   - Tallowen Launch ran three two-week sprints before the one that ended last week, so velocity has a history;
//   - the security log holds the events the other screens show: sign-ins up to the times the users page gives,
//     the projects created and archived, the two invitations, the payments recorded on invoices.
// Everything is worked out from the seed's clock by a fixed sequence, so two demo stand-ins start alike.

const { DAY, utcMidnight, dayAfter } = require('./_days');

const HOUR = 60 * 60 * 1000;
const WORKING_DAYS = 20;

// [project n, currency, budget, hourly rate, client work] of the projects the month's time is logged on.
const MONTH_PROJECTS = [[1, 'USD', 18000, 52, true], [2, 'EUR', 24000, 46, true], [5, 'EUR', 30000, 48, true],
    [6, 'EUR', 26000, 46, true], [4, 'EUR', 6000, 40, false], [7, 'EUR', 0, 38, false]];
// [team member n, hours a working day, {project n: share}]: what each of the four works on. Customer Portal
// closed ten days ago; nobody logs on it after that.
const PEOPLE = [
    [1, 4, { 1: 0.35, 2: 0.25, 6: 0.2, 4: 0.2 }],
    [2, 5.5, { 2: 0.4, 5: 0.35, 6: 0.15, 4: 0.1 }],
    [3, 6, { 1: 0.45, 2: 0.3, 7: 0.15, 6: 0.1 }],
    [4, 6.5, { 1: 0.5, 5: 0.45, 6: 0.05 }],
];
const CLOSED_DAYS_AGO = { 6: 10 };
const NOTES = ['Implementation', 'Review with the team', 'Call with the client', 'Fixes after review', null,
    'Testing on staging', 'Planning', null];

// Three sprints before the ones the planning seed gives Tallowen Launch, and what was done in them and in the
// sprint that ended last week ("Plan"): [phase (a new one's name, or the index of a seeded phase), start day,
// end day, [task name, story points, done]].
const SPRINTS = [
    ['Discovery', -63, -50, [['Interview five pilot teams', 3, true], ['Map the sign-up journey', 5, true],
        ['Choose the sync approach', 3, true], ['Sketch the main window', 2, true]]],
    ['Prototype', -49, -36, [['Prototype the task list', 5, true], ['Prototype the board', 5, true],
        ['Spike the offline cache', 3, true], ['Run the first usability test', 3, true]]],
    ['Foundations', -35, -22, [['Set up the build pipeline', 3, true], ['Build sign-in and sessions', 5, true],
        ['Connect the realtime channel', 5, true], ['Theme the interface kit', 2, true],
        ['Add crash reporting', 3, false]]],
    [0, -21, -8, [['Shortlist the payment providers', 5, true], ['Collect the beta invitation list', 3, true],
        ['Write the pricing page copy', 3, true], ['Handle the payment webhooks', 5, false]]],
];

// The month's invoices: [n, client (portal organization n), project n, currency, description, total, created
// days ago, due in days, paid days ago (null: not yet)].
const INVOICES = [
    [13, 2, 2, 'eur', 'Homepage build and CMS set-up', 8400, 19, -4, 4],
    [14, 4, 5, 'eur', 'Warehouse schema and first loaders', 7200, 13, 2, null],
    [15, 1, 1, 'usd', 'Beta build, sprints Plan and Build', 6750, 7, 8, 1],
    [16, 2, 6, 'eur', 'Go-live and handover', 4500, 10, 5, 2],
];

// A fixed sequence of numbers in [0, 1): the same month in every demo stand-in.
function sequence(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

const quarter = (hours) => Math.max(0.5, Math.round(hours * 4) / 4);
const money = (currency, amount) => `${currency.toUpperCase()} ${amount.toLocaleString('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;

function demoMonth({ data, ids, clock }) {
    const now = clock.nowMs();
    const today = utcMidnight(now);
    const at = (ms) => new Date(ms).toISOString();
    // A day-valued field (a start, due or end day) is its calendar day, n days from today (_days.js).
    const dayOf = (days) => dayAfter(now, days);
    const project = (n) => (data.projects || []).find((p) => p.id === ids.stable('project', n));
    const member = (n) => ids.stable('team_member', n);
    const random = sequence(20260101);

    // ---- The team and its people were there before the work ---------------------------------------------
    const firstProject = Math.min(...(data.projects || []).map((p) => Date.parse(p.created_at)).filter((ms) => !Number.isNaN(ms)), now);
    const teamCreated = firstProject - 14 * DAY;
    const joined = { 1: teamCreated, 2: teamCreated + 2 * DAY, 3: teamCreated + 60 * DAY, 4: teamCreated + 120 * DAY, 5: today - 26 * DAY };
    const demoTeam = (data.teams || []).find((t) => t.id === ids.stable('team', 1));
    if (demoTeam) demoTeam.created_at = at(teamCreated);
    for (const [n, ms] of Object.entries(joined)) {
        const user = (data.users || []).find((u) => u.id === ids.stable('user', Number(n)));
        const membership = (data.team_members || []).find((m) => m.id === member(Number(n)));
        if (user) user.created_at = at(ms);
        if (membership) membership.created_at = at(ms);
    }
    for (const [n, daysAfter] of [[2, 40], [3, 200]]) {
        const team = (data.teams || []).find((t) => t.id === ids.stable('team', n));
        if (team) team.created_at = at(teamCreated + daysAfter * DAY);
    }

    // ---- Tallowen Launch's earlier sprints ----------------------------------------------------------------
    const launch = project(1);
    const launchStatuses = (data.task_statuses || []).filter((s) => s.project_id === launch.id);
    const statusOf = (category) => launchStatuses.find((s) => s.category_name === category);
    const seededPhases = (data.task_phases || []).filter((p) => p.project_id === launch.id);
    let serial = Math.max(...(data.tasks || []).filter((t) => t.project_id === launch.id)
        .map((t) => parseInt(String(t.task_key).split('-').pop(), 10) || 0));
    SPRINTS.forEach(([phaseName, start, end, tasks], s) => {
        let phase = typeof phaseName === 'number' ? seededPhases[phaseName] : null;
        if (!phase) {
            phase = { id: ids.stable('demo_phase', s + 1), project_id: launch.id, name: phaseName,
                color_code: ['#94a3b8', '#14b8a6', '#a855f7'][s % 3] };
            data.task_phases.push(phase);
        }
        Object.assign(phase, { start_date: dayOf(start), end_date: dayOf(end), sprint_status: 'completed',
            sprint_goal: phase.sprint_goal || null, scope_added_count: phase.scope_added_count || 0 });
        tasks.forEach(([name, points, done], k) => {
            serial += 1;
            const finished = start + 3 + Math.round(((end - start - 3) * (k + 1)) / tasks.length);
            const assignee = [3, 4, 2, 1][(s + k) % 4];
            data.tasks.push({
                id: ids.stable('demo_task', serial), project_id: launch.id, name, task_key: `TLW-${serial}`,
                description: `<p>${name}.</p>`, status_id: (done ? statusOf('Done') : statusOf('Doing')).id,
                priority_id: data.task_priorities[(s + k) % 3].id, phase_id: phase.id, parent_task_id: null,
                assignees: [member(assignee)], labels: [], start_date: dayOf(start), end_date: dayOf(finished),
                completed_at: done ? at(today + finished * DAY + 15 * HOUR) : null, progress: done ? 100 : 60,
                estimated_hours: points * 3, logged_hours: 0, story_points: points, is_blocked: false, archived: false,
                sort_order: 100 + serial, reporter_id: ids.stable('user', 1), created_at: at(today + (start - 3) * DAY),
                updated_at: at(today + (done ? finished : -1) * DAY), custom_column_values: {}, subscribers: [],
                billable: true, weight: null, schedule_id: null, issue_type: ['story', 'task', 'bug'][k % 3],
            });
        });
    });

    // ---- The client projects' tasks are their members' ------------------------------------------------
    for (const [n] of MONTH_PROJECTS) {
        if (n === 1) continue;
        const p = project(n);
        const people = (data.project_members || [])
            .filter((m) => m.project_id === p.id && !m.pending_invitation && m.team_member_id && m.team_member_id !== member(5))
            .map((m) => m.team_member_id);
        if (!people.length) continue;
        (data.tasks || []).filter((t) => t.project_id === p.id && !(t.assignees || []).length)
            .forEach((t, k) => { t.assignees = [people[k % people.length]]; });
    }

    // ---- A month of time logs -------------------------------------------------------------------------
    const mine = new Set([1, 2, 3, 4].map(member));
    data.time_logs = (data.time_logs || []).filter((l) => !mine.has(l.member_id));
    const days = [];
    for (let back = 0; days.length < WORKING_DAYS; back += 1) {
        const day = today - back * DAY;
        const weekday = new Date(day).getUTCDay();
        if (weekday !== 0 && weekday !== 6) days.unshift(day);
    }
    const tasksOf = new Map(MONTH_PROJECTS.map(([n]) => [n, (data.tasks || []).filter((t) => t.project_id === project(n).id && !t.archived)]));
    // The task a member works on that day: one of theirs that was open then, else the one of theirs nearest to
    // that day, else any of the project's.
    const taskFor = (n, who, day) => {
        const all = tasksOf.get(n);
        const theirs = all.filter((t) => (t.assignees || []).includes(member(who)));
        const open = theirs.filter((t) => {
            const from = Date.parse(t.start_date || t.created_at);
            const until = t.completed_at ? Date.parse(t.completed_at) : Date.parse(t.end_date || '') + 5 * DAY || now;
            return !Number.isNaN(from) && from <= day + DAY && day <= until;
        });
        const pool = open.length ? open : theirs.length ? theirs : all;
        if (!pool.length) return null;
        const near = (t) => Math.abs((Date.parse(t.end_date || t.created_at) || day) - day);
        const sorted = open.length ? pool : pool.slice().sort((a, b) => near(a) - near(b)).slice(0, 3);
        return sorted[Math.floor(random() * sorted.length)];
    };
    // Nobody logs on a day of their time off.
    const isOff = (who, day) => (data.time_off || []).some((o) => o.team_member_id === member(who)
        && String(o.start_date || '').slice(0, 10) <= at(day).slice(0, 10) && String(o.end_date || '').slice(0, 10) >= at(day).slice(0, 10));
    let logs = 0;
    days.forEach((day) => {
        for (const [who, hours, shares] of PEOPLE) {
            if (isOff(who, day)) continue;
            const active = Object.entries(shares).filter(([n]) => {
                const closed = CLOSED_DAYS_AGO[n];
                return !(closed !== undefined && day > today - closed * DAY);
            });
            // Two or three projects a day, picked by their shares.
            const picked = new Map();
            const total = active.reduce((sum, [, share]) => sum + share, 0);
            for (let k = 0; k < 3 && picked.size < active.length; k += 1) {
                let roll = random() * total;
                const [n] = active.find(([, share]) => (roll -= share) < 0) || active[active.length - 1];
                picked.set(n, (picked.get(n) || 0) + 1);
            }
            const length = hours * (0.85 + random() * 0.3);
            let start = day + (7 + random() * 1.5) * HOUR;
            const parts = [...picked].reduce((sum, [, count]) => sum + count, 0);
            for (const [n, count] of picked) {
                const spent = quarter((length * count) / parts);
                if (start + spent * HOUR > now) break;
                const task = taskFor(Number(n), who, day);
                if (!task) continue;
                const client = MONTH_PROJECTS.find(([m]) => m === Number(n))[4];
                logs += 1;
                data.time_logs.push({
                    id: ids.stable('demo_time_log', logs), task_id: task.id, user_id: ids.stable('user', who),
                    member_id: member(who), created_at: at(start), time_spent: Math.round(spent * 3600),
                    description: NOTES[Math.floor(random() * NOTES.length)],
                    billable: client && task.billable !== false, logged_by_timer: random() < 0.3,
                });
                start += (spent + 0.25 + random()) * HOUR;
            }
        }
    });
    // Estimates follow what the work took; every fifth task that was worked on ran over its estimate.
    const logged = new Map();
    for (const l of data.time_logs) logged.set(l.task_id, (logged.get(l.task_id) || 0) + l.time_spent / 3600);
    const doneIds = new Set((data.task_statuses || []).filter((s) => s.category_name === 'Done').map((s) => s.id));
    [...logged].forEach(([taskId, hours], k) => {
        const task = data.tasks.find((t) => t.id === taskId);
        if (!task || k % 5 === 4) return;
        const wanted = Math.ceil((hours * (doneIds.has(task.status_id) ? 1.05 : 1.4)) / 2) * 2;
        task.estimated_hours = Math.max(Number(task.estimated_hours) || 0, wanted);
    });

    // ---- Money: rates, budgets, fixed costs and the month's invoices -----------------------------------
    for (const [n, currency, budget, rate] of MONTH_PROJECTS) {
        const record = (data.finance_projects || []).find((r) => r.id === project(n).id);
        if (record) Object.assign(record, { currency, budget, hourly_rate: rate });
    }
    for (const cost of data.finance_task_costs || []) cost.fixed_cost = Math.round(cost.fixed_cost * 0.25 * 100) / 100;
    const orgs = data.portal_organizations || [];
    const template = (data.portal_invoices || []).find((i) => i.payment_status === 'paid');
    for (const [k, o, n, currency, description, total, created, due, paidDaysAgo] of INVOICES) {
        if (!template || !orgs[o - 1]) continue;
        data.portal_invoices.push({ ...template, id: ids.stable('demo_invoice', k), invoice_number: `INV-${1000 + k}`,
            organization_id: orgs[o - 1].id, project_id: project(n).id, project_name: project(n).name, currency, total,
            subtotal: total, status: 'sent', payment_status: paidDaysAgo === null ? 'unpaid' : 'paid',
            paid_amount: paidDaysAgo === null ? 0 : total, line_items: [{ description, quantity: 1, rate: total, amount: total }],
            notes: '', proof: null, created_at: at(today - created * DAY + 10 * HOUR), sent_at: at(today - (created - 1) * DAY + 9 * HOUR),
            due_date: dayOf(due), paid_at: paidDaysAgo === null ? null : at(today - paidDaysAgo * DAY + 11 * HOUR),
            updated_at: at(today - (paidDaysAgo === null ? created - 1 : paidDaysAgo) * DAY + 11 * HOUR) });
    }

    // ---- Dates in order ---------------------------------------------------------------------------------
    for (const a of data.portal_approvals || []) {
        if (!a.requested_at || !a.due_date || Date.parse(a.due_date) > Date.parse(a.requested_at)) continue;
        const requested = at(Date.parse(a.due_date) - 6 * DAY);
        a.requested_at = requested;
        for (const h of a.history || []) if (h.text === 'Created the request') h.at = requested;
    }
    for (const q of data.portal_quotes || []) {
        if (q.valid_until && Date.parse(q.valid_until) <= Date.parse(q.created_at)) q.created_at = at(Date.parse(q.valid_until) - 30 * DAY);
    }

    // ---- The security log: what the other screens show ----------------------------------------------------
    const team = ids.stable('team', 1);
    const events = [];
    const event = (ms, actor, category, type, description) => events.push({
        team_id: team, created_at: at(ms), actor_id: actor ? ids.stable('user', actor) : null, actor_in_workspace: true,
        category, event_type: type, description, old_value: null, new_value: null,
    });
    // Sign-ins: every few working days in the morning, and the last one when the users page says.
    (data.users || []).slice(0, 4).forEach((user, i) => {
        const last = Date.parse(user.last_login_at || '');
        days.forEach((day) => {
            const signIn = day + (6.5 + random() * 2) * HOUR;
            if (random() < 0.35 && signIn < (Number.isNaN(last) ? now : last) - HOUR) event(signIn, i + 1, 'access', 'login_success', 'Signed in');
        });
        if (!Number.isNaN(last)) event(last, i + 1, 'access', 'login_success', 'Signed in');
    });
    for (const p of (data.projects || []).filter((x) => x.team_id === team)) {
        const created = Date.parse(p.created_at);
        if (Number.isNaN(created)) continue;
        event(created + 10 * HOUR, 1, 'lifecycle', 'project_created', `Created the project “${p.name}”`);
        if (p.archived) {
            // A project is archived a few days after it ended, or, put aside before its end, two weeks in.
            const ended = Date.parse(p.end_date || '');
            const archived = !Number.isNaN(ended) && ended < now - 6 * DAY ? ended + 5 * DAY : created + 14 * DAY;
            event(Math.min(now - DAY, archived) + (15 + random()) * HOUR, 1, 'lifecycle', 'project_archived', `Archived the project “${p.name}”`);
        }
    }
    const dwm = project(5);
    event(joined[5] + 11 * HOUR, 2, 'user', 'user_invited', `Invited eve@demo.tallowen.test to “${dwm.name}” as a guest`);
    const invited = (data.project_members || []).find((m) => m.pending_invitation && m.email);
    if (invited) {
        const p = (data.projects || []).find((x) => x.id === invited.project_id);
        event(today - 3 * DAY + 14 * HOUR, 2, 'user', 'user_invited', `Invited ${invited.email} to “${p ? p.name : ''}”`);
    }
    for (const i of data.portal_invoices || []) {
        if (i.team_id !== team || !i.paid_at || !(i.paid_amount > 0)) continue;
        event(Date.parse(i.paid_at), 1, 'billing', 'invoice_paid', `Recorded a payment of ${money(i.currency, i.paid_amount)} on ${i.invoice_number}`);
    }
    events.sort((a, b) => Date.parse(b.created_at) - Date.parse(a.created_at));
    events.forEach((e, k) => { e.id = `ace-${events.length - k}`; });
    if (data.admin_center) data.admin_center.events = events.filter((e) => Date.parse(e.created_at) <= now);
}

module.exports = function register(app, ctx) {
    ctx.store.addSeed('demo_month', (seed) => {
        if (seed.mode === 'demo') demoMonth(seed);
    }, { last: true });
};
