'use strict';
// Team finance: the two settings reads every finance page needs ("/api/v1/settings/configuration" with the
// base currency EUR, "/api/v1/settings/currency-rates" with one rate as a text, one as a number and one that is
// junk), and the reports under "/api/v1/finance-overview/" (portfolio and its export, profitability, budgets,
// forecasts, invoices, billable time, utilization) for the active team. Every figure is computed from the
// project's place in the team's project list, so the same seed always answers the same.
//
// Seed: the first 30 projects of the active team (projects.js gives the demo team 39) carry the finance
// figures; their currencies cycle EUR, USD, GBP; the first has no budget, the next ones have spent 65.4 %,
// 65.5 % and 100.4 % of theirs, the fifth is far over budget. Revenue exists only for the demo team. Forecasts
// show three past and three projected months; 60 invoices; time logs per period (the week, the month and the
// month before differ); 23 members in the utilization report (the team's own members and made-up ones).
//
// Rate-card templates under "/api/v1/ratecard" (list with search and pages, one template, create, update,
// delete): the demo team has three, two of them with job titles; one template's currency is upper-case
// "EUR" and one has no creation date.
//
// Control routes:
//   POST /__standin/finance/fail-rates {"on": true|false}   the rates read answers 500 while on
//   POST /__standin/finance/job-titles {"count": n}         gives the demo team n job titles (at most 120)

const BASE = '/api/v1/finance-overview';
const CURRENCIES = ['EUR', 'USD', 'GBP'];
const COLORS = ['#6366f1', '#22c55e', '#f97316', '#0ea5e9', '#ec4899', '#a855f7', '#14b8a6', '#eab308'];
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const PEOPLE = ['Ada Lovelace', 'Ben Okafor', 'Carla Méndez', 'Dritan Hoxha', 'Eve Martin', 'Farid Nasser',
    'Greta Lind', 'Hiro Tanaka', 'Ines Duarte', 'Jonas Weber', 'Kemal Aydın', 'Lena Fischer', 'Mara Ionescu',
    'Nils Berg', 'Olga Petrova', 'Pablo Ruiz', 'Quinn Harper', 'Rita Sousa', 'Sami Laine', 'Tara Singh',
    'Uma Patel', 'Viktor Kral', 'Wen Li'];
const ROLES = ['Designer', 'Developer', 'Project manager', '', 'Consultant', null];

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

    const teamProjects = (user) => store.collection('projects')
        .filter((p) => p.team_id === user.active_team_id && !p.archived).slice(0, 30);
    const clientOf = (project) => {
        const client = project.client_id ? store.find('clients', project.client_id) : null;
        return client ? client.name : null;
    };
    const round2 = (n) => Math.round(n * 100) / 100;
    const memberName = (m) => m.name || (store.find('users', m.user_id) || {}).name || '';
    const teamMembers = (user) => store.collection('team_members')
        .filter((m) => m.team_id === user.active_team_id && m.active && !m.pending_invitation);

    // The figures of the i-th finance project.
    const figures = (i) => {
        const special = [[0, 1200], [1000, 654], [1000, 655], [1000, 1004], [500, 1460]];
        const [budget, actual] = i < special.length ? special[i]
            : [2000 + 750 * i, round2((2000 + 750 * i) * (((i * 37) % 95) + 5) / 100)];
        return {
            budget, actual, fixed: round2(actual * 0.3), time: round2(actual * 0.7),
            hours: 20 + i * 7, currency: CURRENCIES[i % 3],
        };
    };
    const projectRow = (project, i) => ({
        id: project.id, name: project.name, color_code: project.color_code || COLORS[i % COLORS.length],
        client_name: clientOf(project),
    });

    app.get('/api/v1/settings/configuration', signedIn((req, res, user) => {
        // The organisation's saved configuration (org_settings.js keeps it and its writes).
        const config = ctx.orgConfigOf ? ctx.orgConfigOf(user) : { base_currency: 'eur' };
        return ok(res, {
            base_currency: config.base_currency, currency_symbol: '€',
            restrict_task_creation: config.restrict_task_creation === true,
            timelog_backdate_limit_days: config.timelog_backdate_limit_days || 0,
        });
    }));

    app.get('/api/v1/settings/currency-rates', signedIn((req, res) => {
        if (ctx.financeRatesDown) throw new HttpError(500, 'Exchange rates are not available right now');
        return ok(res, {
            base: String(req.query.base || 'EUR').toUpperCase(),
            rates: { usd: '1.08', GBP: 0.85, XYZ: 'n/a' },
            fetched_at: clock.iso(),
        });
    }));

    app.get(`${BASE}/portfolio`, signedIn((req, res, user) => ok(res, {
        projects: teamProjects(user).map((p, i) => {
            const f = figures(i);
            return {
                ...projectRow(p, i), currency: i === 7 ? f.currency.toLowerCase() : f.currency,
                budget: i === 6 ? String(f.budget) : f.budget, fixed_cost: f.fixed, time_based_cost: f.time,
                actual_cost: f.actual, estimated_hours: f.hours,
            };
        }),
    })));

    app.get(`${BASE}/export`, signedIn((req, res, user) => {
        const lines = teamProjects(user).map((p, i) => `${p.name}\t${figures(i).budget}\t${figures(i).actual}`);
        // A stand-in of the spreadsheet: the zip signature and the table as text.
        res.set('content-type', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
        res.set('content-disposition', 'attachment; filename="finance-overview.xlsx"');
        return res.send(Buffer.from(`PK\u0003\u0004${lines.join('\n')}`, 'latin1'));
    }));

    const isDemoTeam = (user) => user.active_team_id === ctx.ids.stable('team', 1);

    app.get(`${BASE}/profitability`, signedIn((req, res, user) => {
        const projects = teamProjects(user);
        const revenue = isDemoTeam(user) ? 48250 : 0;
        let fixed = 0;
        let time = 0;
        projects.forEach((p, i) => { fixed += figures(i).fixed; time += figures(i).time; });
        const cost = round2(fixed + time);
        const now = new Date(clock.nowMs());
        const trend = [];
        for (let back = 5; back >= 0; back -= 1) {
            const month = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() - back, 1));
            const r = revenue ? 6000 + back * 1100 : 0;
            const c = 4200 + ((back * 733) % 2500);
            trend.push({
                month_key: `${month.getUTCFullYear()}-${String(month.getUTCMonth() + 1).padStart(2, '0')}`,
                month_label: MONTHS[month.getUTCMonth()], revenue: r, cost: c, profit: r - c,
            });
        }
        return ok(res, {
            summary: {
                revenue, invoiced_revenue: revenue ? 61200 : 0, tracked_cost: cost, profit: round2(revenue - cost),
                profit_margin_pct: revenue ? round2(((revenue - cost) / revenue) * 100) : 0,
                billable_utilization_pct: '72.5', has_revenue: revenue > 0,
            },
            cost_breakdown: [{ key: 'fixed', amount: round2(fixed) }, { key: 'timeBased', amount: String(round2(time)) }],
            trend,
            projects: projects.map((p, i) => {
                const f = figures(i);
                const util = [40, 65.4, 65.5, 85.5, 150][i % 5];
                return {
                    ...projectRow(p, i), currency: f.currency, cost: f.actual, fixed_cost: f.fixed,
                    time_based_cost: f.time, utilization_pct: util,
                    health: f.budget <= 0 ? null : ['ok', 'watch', 'high', 'HIGH'][i % 4],
                };
            }),
        });
    }));

    app.get(`${BASE}/budgets`, signedIn((req, res, user) => ok(res, {
        projects: teamProjects(user).map((p, i) => {
            const f = figures(i);
            const burn = f.budget > 0 ? (f.actual / f.budget) * 100 : 0;
            const remaining = round2(f.budget - f.actual);
            return {
                ...projectRow(p, i), currency: f.currency, budget: f.budget, spent: f.actual,
                remaining: i === 8 ? 0 : remaining, burn_pct: i === 9 ? 85 : i === 10 ? 86 : i === 11 ? '65.5' : round2(burn),
                etc: round2(f.hours * 45), alert: f.budget <= 0 ? 'none' : burn > 85 ? 'high' : burn > 65 ? 'watch' : 'ok',
            };
        }),
    })));

    app.get(`${BASE}/forecasts`, signedIn((req, res) => {
        const now = new Date(clock.nowMs());
        const chart = [];
        for (let k = -2; k <= 3; k += 1) {
            const month = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + k, 1));
            chart.push({
                month_label: `${MONTHS[month.getUTCMonth()]} ${month.getUTCFullYear()}`,
                revenue: 7000 + (k + 2) * 900, profit: 1500 + (k + 2) * 350, projected: k > 0,
            });
        }
        return ok(res, {
            summary: { projected_revenue: 10600, projected_profit: 2900, revenue_delta_pct: 12.5, profit_delta_pct: '-3' },
            chart,
        });
    }));

    const STATUSES = ['paid', 'overdue', 'partially_paid', 'draft', 'cancelled', 'sent', 'pending', 'outstanding', 'refunded', ''];
    const invoicesOf = (user) => {
        const projects = teamProjects(user);
        const start = Date.UTC(2025, 9, 1);
        return Array.from({ length: 60 }, (_, i) => {
            const project = i % 4 === 3 ? null : projects[i % Math.max(1, projects.length)] || null;
            const payment = STATUSES[i % STATUSES.length];
            const amount = 800 + ((i * 379) % 5200);
            const issued = new Date(start + i * 2 * 86400000);
            const due = new Date(issued.getTime() + 30 * 86400000).toISOString();
            return {
                id: `inv-${String(i + 1).padStart(3, '0')}`, invoice_no: `INV-${2025000 + i + 1}`,
                client_name: i % 5 === 4 ? null : ['Northwind Traders', 'Globex', 'Initech'][i % 3],
                project_name: project ? project.name : null, project_color: project ? project.color_code || COLORS[i % 8] : null,
                amount: i % 6 === 0 ? String(amount) : amount, currency: CURRENCIES[i % 3],
                payment_status: payment,
                paid_amount: payment === 'paid' ? amount : payment === 'partially_paid' ? Math.round(amount / 2) : 0,
                status: ['sent', 'paid', 'draft'][i % 3], issued_at: issued.toISOString(),
                due_date: i % 10 === 1 ? null : i % 10 === 5 ? '2025-3-5' : i % 2 ? due : due.slice(0, 10),
            };
        });
    };

    app.get(`${BASE}/invoices`, signedIn((req, res, user) => {
        const all = invoicesOf(user);
        const page = Math.max(1, parseInt(req.query.page, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.page_size, 10) || 10));
        let invoiced = 0;
        let paid = 0;
        for (const inv of all) {
            if (inv.payment_status === 'cancelled') continue;
            invoiced += Number(inv.amount);
            paid += inv.paid_amount;
        }
        return ok(res, {
            summary: { total_invoiced: round2(invoiced), total_paid: round2(paid), total_outstanding: round2(invoiced - paid) },
            total: String(all.length),
            invoices: all.slice((page - 1) * size, page * size),
        });
    }));

    // The period asked for: its start and end in milliseconds, or the current week.
    const periodOf = (query) => {
        const start = Date.parse(query.start);
        const end = Date.parse(query.end);
        if (Number.isNaN(start) || Number.isNaN(end) || end < start) {
            const now = clock.nowMs();
            return [now - 7 * 86400000, now];
        }
        return [start, end];
    };

    app.get(`${BASE}/billable-time`, signedIn((req, res, user) => {
        const [start, end] = periodOf(req.query);
        const days = Math.max(1, Math.round((end - start) / 86400000));
        const seed = new Date(start).getUTCMonth() + 1;
        const count = days <= 7 ? 12 : 24 + seed;
        const projects = teamProjects(user);
        const tasks = store.collection('tasks').filter((t) => projects.some((p) => p.id === t.project_id));
        const members = teamMembers(user);
        const entries = Array.from({ length: count }, (_, i) => {
            const task = tasks[(i * 7 + seed) % Math.max(1, tasks.length)];
            const project = task ? projects.find((p) => p.id === task.project_id) : projects[0];
            const member = members[i % Math.max(1, members.length)];
            const hours = [0.5, 1, 1.5, 2.25, 3, 4, 6.5][(i + seed) % 7];
            const billable = i % 4 !== 1;
            const rate = i % 9 === 4 ? 0 : [45, 60, 75, 90][i % 4];
            const logged = new Date(start + ((i * 997) % Math.max(1, days)) * 86400000 + 9 * 3600000);
            return {
                id: `log-${seed}-${i + 1}`, logged_at: logged.toISOString(), hours,
                billable: i === 2 ? 'true' : billable, rate: i % 5 === 0 ? String(rate) : rate,
                value: billable ? round2(hours * rate) : 0,
                task_id: task ? task.id : '', task_name: task ? task.name : 'Planning',
                project_id: project ? project.id : '', project_name: project ? project.name : '',
                project_color: project ? project.color_code || COLORS[0] : null,
                currency: i % 3 === 1 ? 'usd' : 'EUR',
                member_name: member ? memberName(member) : PEOPLE[i % PEOPLE.length],
                avatar_url: null, color_code: member ? member.color_code || null : null,
            };
        });
        const page = Math.max(1, parseInt(req.query.page, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.page_size, 10) || 10));
        const sum = (pick) => round2(entries.reduce((total, e) => total + pick(e), 0));
        return ok(res, {
            summary: {
                logged_hours: sum((e) => e.hours),
                billable_hours: sum((e) => (e.billable === true ? e.hours : 0)),
                non_billable_hours: sum((e) => (e.billable === true ? 0 : e.hours)),
                billable_value: sum((e) => e.value),
            },
            total: entries.length,
            entries: entries.slice((page - 1) * size, page * size),
        });
    }));

    app.get(`${BASE}/utilization`, signedIn((req, res, user) => {
        const [start, end] = periodOf(req.query);
        const weeks = Math.max(1, Math.round((end - start) / (7 * 86400000)));
        const own = teamMembers(user);
        const capacity = 40 * weeks;
        const members = PEOPLE.map((name, i) => {
            const member = own[i];
            const pct = [72, 85.5, 65.4, 65.5, 140, 30, 91, -5, 50, 88][i % 10];
            const total = round2((capacity * pct) / 100);
            return {
                team_member_id: member ? member.id : `tm-extra-${i + 1}`, member_name: member ? memberName(member) : name,
                avatar_url: null, color_code: member ? member.color_code || null : COLORS[i % 8],
                role_name: member ? member.role_name || null : ROLES[i % ROLES.length],
                billable_hours: round2(total * 0.7), total_hours: total, utilization_pct: pct,
                status: pct > 85 ? 'high' : pct > 65 ? 'watch' : i === 5 ? 'critical' : 'ok',
            };
        });
        const billable = round2(members.reduce((t, m) => t + Math.max(0, m.billable_hours), 0));
        const all = round2(members.reduce((t, m) => t + Math.max(0, m.total_hours), 0));
        return ok(res, {
            summary: {
                team_utilization_pct: round2((all / (capacity * members.length)) * 100), billable_hours: billable,
                non_billable_hours: round2(all - billable), capacity_hours: capacity * members.length,
                overallocated_count: String(members.filter((m) => m.status === 'high').length),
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
