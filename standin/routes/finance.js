'use strict';
// Team finance: the two settings reads every finance page needs ("/api/v1/settings/configuration" with the
// base currency EUR, "/api/v1/settings/currency-rates" with the rates the stand-in converts by), and the reports
// under "/api/v1/finance-overview/" (portfolio and its export, profitability, budgets, forecasts, invoices,
// billable time, utilization) for the active team. Every figure comes from the store by the rules of _ledger.js:
// the projects' finance records (finance_projects.js: budget, currency), their time logs at the project's hourly
// rate and their tasks' fixed costs, the client portal's invoices (portal.js, portal_documents.js), and the
// people's capacity. Amounts of a project are in its own currency; the totals of a page in the base currency.
//
// Rate-card templates under "/api/v1/ratecard" (list with search and pages, one template, create, update,
// delete): the demo team has three, two of them with job titles; one template's currency is upper-case
// "EUR" and one has no creation date.
//
// Control routes:
//   POST /__standin/finance/fail-rates {"on": true|false}   the rates read answers 500 while on
//   POST /__standin/finance/job-titles {"count": n}         gives the demo team n job titles (at most 120)

const BASE = '/api/v1/finance-overview';
const COLORS = ['#6366f1', '#22c55e', '#f97316', '#0ea5e9', '#ec4899', '#a855f7', '#14b8a6', '#eab308'];
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const SYMBOLS = { EUR: '€', USD: '$', GBP: '£', CHF: 'CHF' };

const ledger = require('./_ledger');
const { DAY, weekStart } = require('./_days');
const sheets = require('./_sheets');
const { issuedAt } = require('./_portal_lists');

module.exports = function register(app, ctx) {
    const { ok, store, clock, ids, HttpError } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('finance', ({ data, ids: seedIds }) => {
        const team = seedIds.stable('team', 1);
        const title = (n) => seedIds.stable('job_title', n);
        data.rate_cards = [
            { id: seedIds.stable('rate_card', 1), team_id: team, name: 'Agency standard', currency: 'usd',
                created_at: '2025-11-03T10:00:00.000Z',
                roles: [{ job_title_id: title(1), rate: 95, man_day_rate: 720 }, { job_title_id: title(2), rate: 50, man_day_rate: 0 }] },
            { id: seedIds.stable('rate_card', 2), team_id: team, name: 'Europe &amp; partners', currency: 'EUR',
                created_at: '2025-12-01T08:30:00.000Z', roles: [{ job_title_id: title(3), rate: '80.5', man_day_rate: '600' }] },
            { id: seedIds.stable('rate_card', 3), team_id: team, name: 'Internal', currency: 'gbp', created_at: null, roles: [] },
        ];
    });

    ctx.control.post('/finance/job-titles', (req, res) => {
        const count = Math.min(120, Math.max(0, Number(req.body && req.body.count) || 0));
        const team = ids.stable('team', 1);
        const titles = store.collection('job_titles');
        const own = titles.filter((t) => t.team_id === team);
        for (let n = own.length + 1; n <= count; n += 1) {
            titles.push({ id: ids.stable('job_title', n), team_id: team, name: `Job title ${String(n).padStart(3, '0')}` });
        }
        return ok(res, { count: titles.filter((t) => t.team_id === team).length });
    });

    ctx.onReset(() => {
        ctx.financeRatesDown = false;
    });
    ctx.control.post('/finance/fail-rates', (req, res) => {
        ctx.financeRatesDown = !(req.body && req.body.on === false);
        return ok(res, { on: ctx.financeRatesDown });
    });

    const teamProjects = (user) => ledger.teamProjects(ctx, user.active_team_id);
    const clientOf = (project) => {
        const client = ledger.clientOf(ctx, project);
        return client ? client.name : null;
    };
    const round2 = ledger.round2;
    const projectRow = (project, i) => ({
        id: project.id, name: project.name, color_code: project.color_code || COLORS[i % COLORS.length],
        client_name: clientOf(project),
    });
    const base = (user) => ledger.baseCurrency(ctx, user.active_team_id);
    const inBase = (user, amount, currency) => ledger.toBase(ctx, user.active_team_id, amount, currency);
    const monthKey = (ms) => new Date(ms).toISOString().slice(0, 7);
    const monthStart = (ms, back = 0) => {
        const d = new Date(ms);
        return Date.UTC(d.getUTCFullYear(), d.getUTCMonth() - back, 1);
    };

    app.get('/api/v1/settings/configuration', signedIn((req, res, user) => {
        // The organisation's saved configuration (org_settings.js keeps it and its writes).
        const config = ctx.orgConfigOf ? ctx.orgConfigOf(user) : { base_currency: 'eur' };
        return ok(res, {
            base_currency: config.base_currency, currency_symbol: SYMBOLS[String(config.base_currency).toUpperCase()] || null,
            restrict_task_creation: config.restrict_task_creation === true,
            timelog_backdate_limit_days: config.timelog_backdate_limit_days || 0,
        });
    }));

    // The rates the stand-in converts by, against the base asked for (the team's by default).
    app.get('/api/v1/settings/currency-rates', signedIn((req, res, user) => {
        if (ctx.financeRatesDown) throw new HttpError(500, 'Exchange rates are not available right now');
        const asked = String(req.query.base || base(user)).toUpperCase();
        const rates = {};
        for (const code of Object.keys(ledger.RATES_PER_EUR)) {
            const rate = ledger.rateAgainst(code, asked);
            if (rate && code !== asked) rates[code] = Number(rate.toPrecision(6));
        }
        return ok(res, { base: asked, rates, fetched_at: new Date(ledger.today(ctx) + 6 * 3600000).toISOString() });
    }));

    // One project's money as the portfolio, budgets and profitability rows show it (_ledger.js's rules).
    const moneyRows = (user) => teamProjects(user).map((p, i) => ({ project: p, i, money: ledger.projectMoney(ctx, p) }));

    app.get(`${BASE}/portfolio`, signedIn((req, res, user) => ok(res, {
        projects: moneyRows(user).map(({ project, i, money: m }) => ({
            ...projectRow(project, i), currency: m.currency, budget: m.budget, fixed_cost: m.fixedCost,
            time_based_cost: m.timeCost, actual_cost: m.spent, estimated_hours: m.estimatedHours,
        })),
    })));

    app.get(`${BASE}/export`, signedIn((req, res, user) => sheets.send(res, 'finance-overview', {
        name: 'Portfolio',
        columns: [['Project', 32], ['Client', 24], ['Currency', 10], ['Budget', 14, '#,##0.00'], ['Fixed cost', 14, '#,##0.00'],
            ['Time-based cost', 16, '#,##0.00'], ['Actual cost', 14, '#,##0.00'], ['Estimated hours', 16, '#,##0.0']],
        rows: moneyRows(user).map(({ project, money: m }) => [project.name, clientOf(project) || '', m.currency, m.budget,
            m.fixedCost, m.timeCost, m.spent, m.estimatedHours]),
    })));

    // Revenue (paid on invoices) and cost (time and fixed costs) of a month of the team, in the base currency.
    const monthFigures = (user, from, to) => {
        const team = user.active_team_id;
        let revenue = 0;
        for (const invoice of ledger.teamInvoices(ctx, team)) {
            const paidAt = Date.parse(invoice.paid_at || '');
            if (!Number.isNaN(paidAt) && paidAt >= from && paidAt < to) revenue += inBase(user, ledger.invoicePaid(invoice), invoice.currency);
        }
        let cost = 0;
        for (const project of teamProjects(user)) {
            const money = ledger.financeRecord(ctx, project.id);
            const tasks = ledger.projectTasks(ctx, project.id);
            const ids = new Set(tasks.map((t) => t.id));
            const rate = ledger.hourlyRate(ctx, project.id);
            for (const log of ledger.logsOf(ctx, ids)) {
                const at = Date.parse(log.created_at);
                if (at >= from && at < to) cost += inBase(user, (ledger.logSeconds(log) / 3600) * rate, money.currency);
            }
            for (const t of tasks) {
                const fixed = store.find('finance_task_costs', t.id);
                const at = fixed ? Date.parse(fixed.updated_at || '') : NaN;
                if (fixed && at >= from && at < to) cost += inBase(user, ledger.fixedCostOf(ctx, t.id), money.currency);
            }
        }
        return { revenue: round2(revenue), cost: round2(cost), profit: round2(revenue - cost) };
    };

    app.get(`${BASE}/profitability`, signedIn((req, res, user) => {
        const rows = moneyRows(user);
        const team = user.active_team_id;
        let fixed = 0;
        let time = 0;
        for (const { money: m } of rows) {
            fixed += inBase(user, m.fixedCost, m.currency);
            time += inBase(user, m.timeCost, m.currency);
        }
        const invoices = ledger.teamInvoices(ctx, team);
        const revenue = round2(invoices.reduce((sum, i) => sum + inBase(user, ledger.invoicePaid(i), i.currency), 0));
        const invoiced = round2(invoices.filter(ledger.countsAsInvoiced)
            .reduce((sum, i) => sum + inBase(user, Number(i.total) || 0, i.currency), 0));
        const cost = round2(fixed + time);
        // The billable share of the logged time (the team's, and each project's).
        const shares = (projects) => {
            const ids = new Set(projects.flatMap((p) => ledger.projectTasks(ctx, p.id).map((t) => t.id)));
            const logs = ledger.logsOf(ctx, ids);
            const all = ledger.sumSeconds(logs);
            const billable = ledger.sumSeconds(logs.filter((l) => l.billable));
            return all ? round2((billable / all) * 100) : 0;
        };
        const now = clock.nowMs();
        const trend = [];
        for (let back = 5; back >= 0; back -= 1) {
            const from = monthStart(now, back);
            const month = monthFigures(user, from, monthStart(now, back - 1));
            trend.push({
                month_key: monthKey(from), month_label: MONTHS[new Date(from).getUTCMonth()],
                revenue: month.revenue, cost: month.cost, profit: month.profit,
            });
        }
        return ok(res, {
            summary: {
                revenue, invoiced_revenue: invoiced, tracked_cost: cost, profit: round2(revenue - cost),
                profit_margin_pct: revenue ? round2(((revenue - cost) / revenue) * 100) : 0,
                billable_utilization_pct: shares(rows.map((r) => r.project)), has_revenue: revenue > 0,
            },
            cost_breakdown: [{ key: 'fixed', amount: round2(fixed) }, { key: 'timeBased', amount: round2(time) }],
            trend,
            projects: rows.map(({ project, i, money: m }) => ({
                ...projectRow(project, i), currency: m.currency, cost: m.spent, fixed_cost: m.fixedCost,
                time_based_cost: m.timeCost, utilization_pct: shares([project]), health: m.alert,
            })),
        });
    }));

    app.get(`${BASE}/budgets`, signedIn((req, res, user) => ok(res, {
        projects: moneyRows(user).map(({ project, i, money: m }) => ({
            ...projectRow(project, i), currency: m.currency, budget: m.budget, spent: m.spent, remaining: m.remaining,
            burn_pct: m.burnPct, etc: m.etc, alert: m.alert,
        })),
    })));

    // Three months that passed (what was paid and spent) and the three to come, on the linear trend of the three
    // that passed (least squares over the months 0, 1, 2, read at 3, 4, 5), as the page's method note says; a
    // projected revenue or cost does not go below nothing.
    app.get(`${BASE}/forecasts`, signedIn((req, res, user) => {
        const now = clock.nowMs();
        const past = [2, 1, 0].map((back) => ({ from: monthStart(now, back), ...monthFigures(user, monthStart(now, back), monthStart(now, back - 1)) }));
        const trend = (key) => {
            const mean = past.reduce((sum, m) => sum + m[key], 0) / past.length;
            const slope = (past[2][key] - past[0][key]) / 2;
            return (x) => Math.max(0, mean + slope * (x - 1));
        };
        const revenueAt = trend('revenue');
        const costAt = trend('cost');
        const coming = [1, 2, 3].map((ahead) => {
            const revenue = round2(revenueAt(2 + ahead));
            const cost = round2(costAt(2 + ahead));
            return { from: monthStart(now, -ahead), revenue, cost, profit: round2(revenue - cost) };
        });
        const label = (ms) => `${MONTHS[new Date(ms).getUTCMonth()]} ${new Date(ms).getUTCFullYear()}`;
        // The cards are next month's projection against this month: the chart's first projected month and
        // its last month that passed. Without a figure this month there is nothing to compare with.
        const next = coming[0];
        const current = past[past.length - 1];
        const delta = (ahead, now) => (now ? round2(((ahead - now) / Math.abs(now)) * 100) : null);
        return ok(res, {
            summary: {
                projected_revenue: next.revenue, projected_profit: next.profit,
                revenue_delta_pct: delta(next.revenue, current.revenue),
                profit_delta_pct: delta(next.profit, current.profit),
            },
            chart: [...past.map((m) => ({ month_label: label(m.from), revenue: m.revenue, profit: m.profit, projected: false })),
                ...coming.map((m) => ({ month_label: label(m.from), revenue: m.revenue, profit: m.profit, projected: true }))],
        });
    }));

    // The client portal's invoices of the team (portal.js and portal_documents.js keep them): their document
    // status as stored, their payment status from it and from what was paid.
    const paymentStatusOf = (invoice) => {
        if (invoice.status === 'cancelled' || invoice.status === 'draft') return invoice.status;
        if (invoice.payment_status === 'paid' || invoice.payment_status === 'partially_paid') return invoice.payment_status;
        if (ledger.isInvoiceOverdue(ctx, invoice)) return 'overdue';
        return invoice.status === 'pending' ? 'pending' : 'outstanding';
    };
    const invoicesOf = (user) => ledger.teamInvoices(ctx, user.active_team_id)
        .slice().sort((a, b) => String(b.created_at || '').localeCompare(String(a.created_at || '')))
        .map((invoice) => {
            const project = invoice.project_id ? store.find('projects', invoice.project_id) : null;
            const client = store.find('clients', invoice.organization_id);
            return {
                id: invoice.id, invoice_no: invoice.invoice_number, client_name: client ? client.name : null,
                project_name: project ? project.name : null, project_color: project ? project.color_code || null : null,
                amount: Number(invoice.total) || 0, currency: String(invoice.currency || 'usd').toUpperCase(),
                payment_status: paymentStatusOf(invoice), paid_amount: ledger.invoicePaid(invoice), status: invoice.status,
                issued_at: issuedAt(invoice), due_date: invoice.due_date || null,
                source: invoice,
            };
        });

    app.get(`${BASE}/invoices`, signedIn((req, res, user) => {
        const all = invoicesOf(user);
        const page = Math.max(1, parseInt(req.query.page, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.page_size, 10) || 10));
        let invoiced = 0;
        let paid = 0;
        for (const row of all) {
            if (!ledger.countsAsInvoiced(row.source)) continue;
            invoiced += inBase(user, row.amount, row.currency);
            paid += inBase(user, row.paid_amount, row.currency);
        }
        return ok(res, {
            summary: { total_invoiced: round2(invoiced), total_paid: round2(paid), total_outstanding: round2(invoiced - paid) },
            total: all.length,
            invoices: all.slice((page - 1) * size, page * size).map(({ source, ...row }) => row),
        });
    }));

    // The period asked for: its start and end in milliseconds, or the current week.
    const periodOf = (query) => {
        const start = Date.parse(query.start);
        const end = Date.parse(query.end);
        if (Number.isNaN(start) || Number.isNaN(end) || end < start) {
            const monday = weekStart(clock.nowMs());
            return [monday, monday + 7 * DAY];
        }
        ledger.checkPeriod(ctx, start, end);
        return [start, end];
    };

    // The team's time logs of the period (none after the clock), newest first, at their project's rate.
    app.get(`${BASE}/billable-time`, signedIn((req, res, user) => {
        const [start, end] = periodOf(req.query);
        const projects = new Map(teamProjects(user).map((p) => [p.id, p]));
        const entries = store.collection('time_logs').map((log) => {
            const task = store.find('tasks', log.task_id);
            const project = task && projects.get(task.project_id);
            const at = Date.parse(log.created_at);
            if (!project || Number.isNaN(at) || at < start || at > end || at > clock.nowMs()) return null;
            const person = ledger.person(ctx, log.member_id) || { name: (store.find('users', log.user_id) || {}).name || '' };
            const hours = round2(ledger.logSeconds(log) / 3600);
            const rate = ledger.hourlyRate(ctx, project.id);
            return {
                id: log.id, logged_at: log.created_at, hours, billable: Boolean(log.billable), rate,
                value: log.billable ? round2(hours * rate) : 0,
                task_id: task.id, task_name: task.name, project_id: project.id, project_name: project.name,
                project_color: project.color_code || null, currency: ledger.financeRecord(ctx, project.id).currency.toUpperCase(),
                member_name: person.name, avatar_url: person.avatar_url || null, color_code: null,
            };
        }).filter(Boolean).sort((a, b) => b.logged_at.localeCompare(a.logged_at));
        const page = Math.max(1, parseInt(req.query.page, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.page_size, 10) || 10));
        const sum = (pick) => round2(entries.reduce((total, e) => total + pick(e), 0));
        return ok(res, {
            summary: {
                logged_hours: sum((e) => e.hours),
                billable_hours: sum((e) => (e.billable ? e.hours : 0)),
                non_billable_hours: sum((e) => (e.billable ? 0 : e.hours)),
                billable_value: sum((e) => inBase(user, e.value, e.currency)),
            },
            total: entries.length,
            entries: entries.slice((page - 1) * size, page * size),
        });
    }));

    // Each person's logged hours of the period against their capacity, with the finance alert of that share
    // (ledger.alertOf, the rule of a budget's burn too): overallocated ("high") above 85 %, as the page's subtitle
    // says, "watch" from 66 %, "ok" below, "none" without capacity (the guest). The reports' own load levels
    // (ledger.utilisationState: over above 100 %) have their own words.
    app.get(`${BASE}/utilization`, signedIn((req, res, user) => {
        const [start, end] = periodOf(req.query);
        const members = ledger.teamMembers(ctx, user.active_team_id).map((m) => {
            const p = ledger.person(ctx, m.id);
            // The period's end is its last instant, as on the billable time and the reports.
            const u = ledger.utilisation(ctx, m, start, end + 1);
            const status = ledger.alertOf(u.capacity, u.pct);
            return {
                team_member_id: m.id, member_name: p.name, avatar_url: p.avatar_url, color_code: null,
                role_name: m.role_name || null, billable_hours: u.billable, total_hours: u.logged, utilization_pct: u.pct,
                capacity_hours: u.capacity, status,
            };
        });
        const total = (key) => round2(members.reduce((t, m) => t + m[key], 0));
        const capacity = total('capacity_hours');
        return ok(res, {
            summary: {
                team_utilization_pct: capacity ? ledger.round1((total('total_hours') / capacity) * 100) : 0,
                billable_hours: total('billable_hours'), non_billable_hours: round2(total('total_hours') - total('billable_hours')),
                capacity_hours: capacity, overallocated_count: members.filter((m) => m.status === 'high').length,
            },
            members,
        });
    }));

    // Rate-card templates of the active team.
    const templatesOf = (user) => store.collection('rate_cards').filter((t) => t.team_id === user.active_team_id);
    const templateOf = (user, id) => {
        const template = templatesOf(user).find((t) => t.id === id);
        if (!template) throw new HttpError(404, 'Rate card not found');
        return template;
    };
    const titleName = (id) => (store.find('job_titles', id) || {}).name || '';
    const readTemplate = (body) => {
        const input = body && typeof body === 'object' ? body : {};
        const name = typeof input.name === 'string' ? input.name.trim() : '';
        if (!name) throw new HttpError(400, 'A rate card needs a name');
        return { name, currency: typeof input.currency === 'string' && input.currency ? input.currency : 'usd' };
    };

    app.get('/api/v1/ratecard', signedIn((req, res, user) => {
        const search = String(req.query.search || '').trim().toLowerCase();
        const index = Math.max(1, parseInt(req.query.index, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.size, 10) || 10));
        const found = templatesOf(user)
            .filter((t) => !search || t.name.toLowerCase().includes(search))
            .sort((a, b) => a.name.localeCompare(b.name));
        return ok(res, {
            total: found.length,
            data: found.slice((index - 1) * size, index * size)
                .map((t) => ({ id: t.id, name: t.name, currency: t.currency, created_at: t.created_at })),
        });
    }));

    app.get('/api/v1/ratecard/:id', signedIn((req, res, user) => {
        const t = templateOf(user, req.params.id);
        return ok(res, {
            id: t.id, name: t.name, currency: t.currency,
            jobRolesList: t.roles.map((r) => ({ ...r, jobtitle: titleName(r.job_title_id) })),
        });
    }));

    app.post('/api/v1/ratecard', signedIn((req, res, user) => {
        const { name, currency } = readTemplate(req.body);
        const template = { id: ids.next(), team_id: user.active_team_id, name, currency, created_at: clock.iso(), roles: [] };
        store.collection('rate_cards').push(template);
        return ok(res, { id: template.id, name, currency });
    }));

    app.put('/api/v1/ratecard/:id', signedIn((req, res, user) => {
        const template = templateOf(user, req.params.id);
        const { name, currency } = readTemplate(req.body);
        const roles = Array.isArray(req.body.jobRolesList) ? req.body.jobRolesList : [];
        template.name = name;
        template.currency = currency;
        template.roles = roles.filter((r) => r && typeof r === 'object').map((r) => ({
            job_title_id: String(r.job_title_id), rate: Number(r.rate) || 0, man_day_rate: Number(r.man_day_rate) || 0,
        }));
        return ok(res, null);
    }));

    app.delete('/api/v1/ratecard/:id', signedIn((req, res, user) => {
        const template = templateOf(user, req.params.id);
        store.remove('rate_cards', template.id);
        return ok(res, null);
    }));
};
