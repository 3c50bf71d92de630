'use strict';
// Project finance: a project's task costs grouped by status, priority or phase ("/api/v1/project-finance/
// project/:id/tasks" with "group_by" status | priority | phases and "billable_filter" billable |
// non_billable | all), the sub-tasks of a row, the budget, currency and fixed-cost writes, the spreadsheet
// export, a task's cost breakdown; the team's fixed costs ("/api/v1/finance-overview/fixed-costs") and its
// projects ("/api/v1/home-page/team-projects"); and the project rate cards under "/api/v1/project-ratecard".
// The project detail ("/api/v1/projects/:id", routes/projects.js) carries "budget" and
// "permissions.finance" (owners and admins) from here.
//
// Seed: every demo project has its budget and currency (BUDGETS; the demo project (ids.stable('project', 1))
// costs by hours at 7.5 hours a day in USD with a budget of 5,000, Support Playbook has none); a task's figures
// follow its estimate and its time logs at the project's hourly rate (50); the demo project's tasks carry fixed
// costs of 150, 75.5 and 100 and the other projects' tasks those of FIXED_COSTS; task 3 has two sub-tasks and
// one of those a sub-task of its own; every fourth task of the demo project is not billable. Its rate card holds
// Engineer (50 an hour, 400 a day) with two members and Designer ("45.5" an hour) with one; a task's breakdown
// groups the time logged on it by the job title the rate card gives each person. The rate-card template "Internal" gains a role without a job title.
//
// Control routes:
//   POST /__standin/finance/method {"method": "man_days"|"hourly", "hours_per_day": n, "project": id}
//        sets how a project (the demo one by default) is costed
//   POST /__standin/finance/breakdown {"task": id, "reply": {...} | null}   answers a task's breakdown read
//        with the given body (null: the computed one again)
//   POST /__standin/finance/rate-card {"project": id, "roles": [...]}       replaces a project's rate card

// [project n, currency, budget] of the demo projects (ids.stable('project', n), projects.js); Support
// Playbook has no budget.
const BUDGETS = [[1, 'USD', 5000], [2, 'EUR', 12000], [3, 'GBP', 8000], [4, 'EUR', 3000], [5, 'EUR', 20000],
    [6, 'EUR', 15000], [7, 'EUR', 0], [8, 'EUR', 4000], [9, 'USD', 2500]];
// [project n, task k, fixed cost, days ago]: bought services, licences and travel on the projects' tasks.
const FIXED_COSTS = [[2, 1, 2400, 40], [2, 4, 1800, 25], [2, 9, 4200, 12], [3, 2, 1280, 9], [4, 1, 1500, 50],
    [4, 3, 1200, 20], [5, 2, 4200, 30], [5, 11, 2200, 6], [6, 1, 6000, 120], [6, 10, 5250, 80], [6, 20, 3000, 30],
    [8, 2, 3900, 220], [9, 1, 1800, 100]];

const ledger = require('./_ledger');
const sheets = require('./_sheets');
const { DAY } = require('./_days');
const { teamProject } = require('./_people');

module.exports = function register(app, ctx) {
    const { ok, store, clock, ids, HttpError } = ctx;
    const { signedIn } = ctx.sessions;
    const demoProject = ids.stable('project', 1);

    store.addSeed('finance_projects', ({ data, ids: seedIds, clock: seedClock }) => {
        const project = seedIds.stable('project', 1);
        const task = (n) => seedIds.stable('task', n);
        // Each demo project's budget and currency (its Finance tab), and the fixed costs of its tasks: the
        // figures every finance screen derives its spent, remaining and burn from (_ledger.js).
        data.finance_projects = BUDGETS.map(([n, currency, budget]) => ({
            id: seedIds.stable('project', n), currency, budget, hours_per_day: n === 1 ? 7.5 : 8,
            calculation_method: 'hourly', hourly_rate: ledger.HOURLY_RATE,
        }));
        const at = (days, hour) => new Date(seedClock.nowMs() + days * DAY + hour * 3600000).toISOString();
        data.finance_task_costs = [
            { id: task(1), fixed_cost: 150, updated_at: at(-3, 0.5) },
            { id: task(2), fixed_cost: 75.5, updated_at: at(-1, 6) },
            { id: task(4), fixed_cost: 100, updated_at: at(-0.2, 0) },
        ];
        // Fixed costs of the other projects' tasks (ids.stable('task', 1000 * n + k), tasks.js).
        for (const [n, k, cost, daysAgo] of FIXED_COSTS) {
            data.finance_task_costs.push({ id: seedIds.stable('task', 1000 * n + k), fixed_cost: cost, updated_at: at(-daysAgo, 2) });
        }
        const members = (data.project_members || []).filter((m) => m.project_id === project).map((m) => m.id);
        data.project_rate_roles = [
            { id: seedIds.stable('rate_role', 1), project_id: project, job_title_id: seedIds.stable('job_title', 1),
                rate: 50, man_day_rate: 400, members: members.slice(0, 2) },
            { id: seedIds.stable('rate_role', 2), project_id: project, job_title_id: seedIds.stable('job_title', 2),
                rate: '45.5', man_day_rate: 0, members: members.slice(2, 3) },
        ];
        const internal = (data.rate_cards || []).find((t) => t.id === seedIds.stable('rate_card', 3));
        if (internal) internal.roles = [{ job_title_id: '', rate: 30, man_day_rate: 0 }];
        // Every fourth task of the demo project is not billed to the client.
        (data.tasks || []).filter((t) => t.project_id === project).forEach((t, i) => {
            if (i % 4 === 3) t.billable = false;
        });
        data.finance_breakdown_replies = [];
    }, { last: true });

    ctx.control.post('/finance/method', (req, res) => {
        const body = req.body || {};
        const record = storedFinanceOf(String(body.project || demoProject));
        record.calculation_method = body.method === 'man_days' ? 'man_days' : 'hourly';
        if (body.hours_per_day !== undefined) record.hours_per_day = body.hours_per_day;
        return ok(res, record);
    });
    ctx.control.post('/finance/breakdown', (req, res) => {
        const body = req.body || {};
        const replies = store.collection('finance_breakdown_replies');
        const id = String(body.task);
        const index = replies.findIndex((r) => r.id === id);
        if (index >= 0) replies.splice(index, 1);
        if (body.reply !== null && body.reply !== undefined) replies.push({ id, reply: body.reply });
        return ok(res, { task: id });
    });
    ctx.control.post('/finance/rate-card', (req, res) => {
        const body = req.body || {};
        const project = String(body.project || demoProject);
        const roles = store.collection('project_rate_roles');
        for (let i = roles.length - 1; i >= 0; i -= 1) if (roles[i].project_id === project) roles.splice(i, 1);
        for (const role of Array.isArray(body.roles) ? body.roles : []) {
            roles.push({ id: ids.next(), project_id: project, members: [], rate: 0, man_day_rate: 0, ...role });
        }
        return ok(res, { count: roles.filter((r) => r.project_id === project).length });
    });

    // The finance settings of a project: read as _ledger.js keeps them, stored on the first write.
    const financeOf = (projectId) => ledger.financeRecord(ctx, projectId);
    const storedFinanceOf = (projectId) => ledger.storedFinanceRecord(ctx, projectId);
    ctx.financeBudgetOf = (projectId) => ledger.financeRecord(ctx, projectId).budget;

    const projectOf = (user, id) => teamProject(ctx, user, id);
    const tasksOf = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId && !t.archived);
    const childrenOf = (task) => store.collection('tasks').filter((t) => t.parent_task_id === task.id && !t.archived);
    const fixedOf = (taskId) => {
        const record = store.find('finance_task_costs', taskId);
        return record ? record.fixed_cost : 0;
    };
    const billableOf = (task) => task.billable !== false;
    const personOf = (memberId) => {
        const p = ledger.person(ctx, memberId);
        return p ? { name: p.name, avatar_url: p.avatar_url } : null;
    };
    const round2 = (n) => Math.round(n * 100) / 100;

    // A task's own figures (a parent's include its sub-tasks', as the service sums them): its estimate, the
    // time logged on it (its logs) and their cost at the project's hourly rate, and its fixed cost.
    const figuresOf = (task) => {
        const hours = ledger.estimatedHours(task);
        const logged = ledger.loggedHours(ctx, task);
        const rate = ledger.hourlyRate(ctx, task.project_id);
        const own = {
            estimated_seconds: Math.round(hours * 3600),
            total_minutes: Math.round(hours * 60),
            total_time_logged_seconds: Math.round(logged * 3600),
            estimated_cost: round2(hours * rate),
            actual_cost_from_logs: round2(logged * rate),
            fixed_cost: fixedOf(task.id),
        };
        for (const child of childrenOf(task)) {
            const sub = figuresOf(child);
            for (const key of Object.keys(own)) own[key] = round2(own[key] + sub[key]);
        }
        return own;
    };
    const rowOf = (task) => {
        const f = figuresOf(task);
        return {
            id: task.id, name: task.name, ...f,
            total_budget: round2(f.estimated_cost + f.fixed_cost),
            total_actual: round2(f.actual_cost_from_logs + f.fixed_cost),
            billable: billableOf(task),
            sub_tasks_count: childrenOf(task).length,
            members: (task.assignees || []).map(personOf).filter(Boolean),
        };
    };
    const passes = (filter) => (task) => {
        if (filter === 'billable') return billableOf(task);
        if (filter === 'non_billable') return !billableOf(task);
        return true;
    };
    const groupsOf = (projectId, groupBy, filter) => {
        const top = tasksOf(projectId).filter((t) => !t.parent_task_id).filter(passes(filter));
        let groups;
        if (groupBy === 'priority') {
            groups = store.collection('task_priorities').map((p) => ({ id: p.id, name: p.name, color: p.color_code || null }));
        } else if (groupBy === 'phases') {
            groups = store.collection('task_phases').filter((p) => p.project_id === projectId)
                .map((p) => ({ id: p.id, name: p.name, color: p.color_code || null }));
            groups.push({ id: null, name: 'Unmapped', color: null });
        } else {
            groups = store.collection('task_statuses').filter((s) => s.project_id === projectId)
                .map((s) => ({ id: s.id, name: s.name, color: s.color_code || null }));
        }
        const keyOf = (task) => (groupBy === 'priority' ? task.priority_id
            : groupBy === 'phases' ? task.phase_id || null : task.status_id);
        return groups.map((g) => ({
            group_id: g.id, group_name: g.name, color_code: g.color,
            tasks: top.filter((t) => keyOf(t) === g.id).map(rowOf),
        }));
    };

    app.get('/api/v1/project-finance/project/:id/tasks', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        const record = financeOf(project.id);
        return ok(res, {
            project: { id: project.id, name: project.name, currency: record.currency, budget: record.budget,
                hours_per_day: record.hours_per_day, calculation_method: record.calculation_method },
            groups: groupsOf(project.id, String(req.query.group_by || 'status'), String(req.query.billable_filter || 'all')),
        });
    }));

    app.get('/api/v1/project-finance/project/:id/tasks/:task/subtasks', signedIn((req, res, user) => {
        projectOf(user, req.params.id);
        const task = store.find('tasks', req.params.task);
        if (!task || task.project_id !== req.params.id) throw new HttpError(404, 'Task not found');
        return ok(res, childrenOf(task).filter(passes(String(req.query.billable_filter || 'all'))).map(rowOf));
    }));

    const numberIn = (body, key) => {
        const value = body && body[key];
        if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) {
            throw new HttpError(400, `${key} must be a number of 0 or more`);
        }
        return value;
    };

    app.put('/api/v1/project-finance/project/:id/budget', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        storedFinanceOf(project.id).budget = numberIn(req.body, 'budget');
        return ok(res, null);
    }));

    app.put('/api/v1/project-finance/project/:id/currency', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        const code = req.body && req.body.currency;
        if (typeof code !== 'string' || !/^[A-Z]{3}$/.test(code) || !ledger.hasRate(code)) throw new HttpError(400, 'Unknown currency');
        storedFinanceOf(project.id).currency = code;
        return ok(res, null);
    }));

    const taskFor = (user, id) => {
        const task = store.find('tasks', id);
        const project = task && store.find('projects', task.project_id);
        if (!task || !project || project.team_id !== user.active_team_id) throw new HttpError(404, 'Task not found');
        return task;
    };

    app.put('/api/v1/project-finance/task/:id/fixed-cost', signedIn((req, res, user) => {
        const task = taskFor(user, req.params.id);
        const value = numberIn(req.body, 'fixed_cost');
        let record = store.find('finance_task_costs', task.id);
        if (!record) {
            record = { id: task.id };
            store.collection('finance_task_costs').push(record);
        }
        record.fixed_cost = value;
        record.updated_at = clock.iso();
        return ok(res, null);
    }));

    app.get('/api/v1/project-finance/project/:id/export', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        const groups = groupsOf(project.id, String(req.query.groupBy || 'status'), String(req.query.billable_filter || 'all'));
        const money = '#,##0.00';
        const rows = [];
        for (const g of groups) {
            for (const t of g.tasks) {
                rows.push([g.group_name, t.name, round2(t.estimated_seconds / 3600), round2(t.total_time_logged_seconds / 3600),
                    t.estimated_cost, t.actual_cost_from_logs, t.fixed_cost, t.total_budget, t.total_actual,
                    t.billable ? 'Yes' : 'No']);
            }
        }
        return sheets.send(res, `${project.name.replace(/[^\w -]+/g, '').trim() || 'project'}-finance`, {
            name: project.name,
            columns: [['Group', 18], ['Task', 36], ['Estimated hours', 16, '0.00'], ['Logged hours', 14, '0.00'],
                [`Estimated cost (${financeOf(project.id).currency})`, 20, money], ['Actual cost', 14, money],
                ['Fixed cost', 14, money], ['Total budget', 14, money], ['Total actual', 14, money], ['Billable', 10]],
            rows,
        });
    }));

    app.get('/api/v1/project-finance/task/:id/breakdown', signedIn((req, res, user) => {
        const task = taskFor(user, req.params.id);
        const scripted = store.find('finance_breakdown_replies', task.id);
        if (scripted) return ok(res, scripted.reply);
        const f = figuresOf(task);
        const logged = f.total_time_logged_seconds / 3600;
        // Who logged the time (the task's and its sub-tasks' logs), grouped by the job title the project's rate
        // card gives them; everyone at the project's hourly rate, as the task's cost counts them.
        const ids = ledger.withSubTaskIds(ctx, task, { archived: false });
        const rate = ledger.hourlyRate(ctx, task.project_id);
        const perMember = new Map();
        for (const log of ledger.logsOf(ctx, ids)) {
            perMember.set(log.member_id, (perMember.get(log.member_id) || 0) + ledger.logSeconds(log) / 3600);
        }
        const roles = [];
        for (const [memberId, hours] of perMember) {
            const person = ledger.person(ctx, memberId);
            if (!person) continue;
            const projectMember = store.collection('project_members')
                .find((pm) => pm.project_id === task.project_id && pm.team_member_id === memberId);
            const card = projectMember && rolesOf(task.project_id).find((r) => (r.members || []).includes(projectMember.id));
            const name = (card && titleName(card.job_title_id)) || person.job_title || 'Unassigned';
            let role = roles.find((r) => r.jobRole === name);
            if (!role) {
                role = { jobRole: name, logged_hours: 0, actual_cost: 0, members: [] };
                roles.push(role);
            }
            const cost = round2(hours * rate);
            role.members.push({ name: person.name, logged_hours: round2(hours), hourly_rate: rate, actual_cost: cost });
            role.logged_hours = round2(role.logged_hours + hours);
            role.actual_cost = round2(role.actual_cost + cost);
        }
        return ok(res, {
            task: {
                id: task.id, name: task.name, estimated_hours: f.estimated_seconds / 3600, logged_hours: round2(logged),
                estimated_labor_cost: f.estimated_cost, actual_labor_cost: f.actual_cost_from_logs,
                fixed_cost: f.fixed_cost, total_actual_cost: round2(f.actual_cost_from_logs + f.fixed_cost),
            },
            grouped_members: logged > 0 ? roles : [],
        });
    }));

    const teamProjects = (user) => store.collection('projects').filter((p) => p.team_id === user.active_team_id && !p.archived);

    app.get('/api/v1/home-page/team-projects', signedIn((req, res, user) => ok(res,
        teamProjects(user).map((p) => ({ id: p.id, name: p.name, color_code: p.color_code || null })))));

    app.get('/api/v1/finance-overview/fixed-costs', signedIn((req, res, user) => {
        const page = Math.max(1, parseInt(req.query.page, 10) || 1);
        const size = Math.min(100, Math.max(1, parseInt(req.query.page_size, 10) || 10));
        const projects = new Map(teamProjects(user).map((p) => [p.id, p]));
        const rows = store.collection('finance_task_costs')
            .filter((c) => c.fixed_cost > 0)
            .map((c) => ({ cost: c, task: store.find('tasks', c.id) }))
            .filter(({ task }) => task && projects.has(task.project_id))
            .sort((a, b) => String(b.cost.updated_at).localeCompare(String(a.cost.updated_at)))
            .map(({ cost, task }) => {
                const project = projects.get(task.project_id);
                return {
                    task_id: task.id, task_name: task.name, fixed_cost: cost.fixed_cost, updated_at: cost.updated_at,
                    project_id: project.id, project_name: project.name, project_color: project.color_code || null,
                    currency: financeOf(project.id).currency.toLowerCase(),
                    assignees: (task.assignees || []).map(personOf).filter(Boolean),
                };
            });
        return ok(res, { total: rows.length, items: rows.slice((page - 1) * size, page * size) });
    }));

    // Rate cards.
    const rolesOf = (projectId) => store.collection('project_rate_roles').filter((r) => r.project_id === projectId);
    const titleName = (id) => (store.find('job_titles', id) || {}).name || '';
    const roleFor = (user, id) => {
        const role = store.find('project_rate_roles', id);
        if (!role) throw new HttpError(404, 'Rate card role not found');
        projectOf(user, role.project_id);
        return role;
    };

    app.get('/api/v1/project-ratecard/project/:id', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        return ok(res, rolesOf(project.id).map((r) => ({
            id: r.id, project_id: r.project_id, job_title_id: r.job_title_id, jobtitle: titleName(r.job_title_id),
            rate: r.rate, man_day_rate: r.man_day_rate, members: r.members,
        })));
    }));

    app.post('/api/v1/project-ratecard/create-project-rate-card-role', signedIn((req, res, user) => {
        const body = req.body || {};
        const project = projectOf(user, String(body.project_id));
        if (rolesOf(project.id).some((r) => r.job_title_id === String(body.job_title_id))) {
            throw new HttpError(400, 'This job title is already on the rate card');
        }
        const role = { id: ids.next(), project_id: project.id, job_title_id: String(body.job_title_id),
            rate: Number(body.rate) || 0, man_day_rate: Number(body.man_day_rate) || 0, members: [] };
        store.collection('project_rate_roles').push(role);
        return ok(res, role);
    }));

    app.put('/api/v1/project-ratecard/:id', signedIn((req, res, user) => {
        const role = roleFor(user, req.params.id);
        const body = req.body || {};
        for (const key of ['rate', 'man_day_rate']) {
            if (typeof body[key] !== 'string' || !/^\d+(\.\d+)?$/.test(body[key])) {
                throw new HttpError(400, `${key} must be a decimal text`);
            }
            role[key] = body[key];
        }
        return ok(res, null);
    }));

    app.delete('/api/v1/project-ratecard/:id', signedIn((req, res, user) => {
        const role = roleFor(user, req.params.id);
        store.remove('project_rate_roles', role.id);
        return ok(res, null);
    }));

    app.put('/api/v1/project-ratecard/project/:id/members/:member/rate-card-role', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        const role = roleFor(user, String((req.body || {}).project_rate_card_role_id));
        if (role.project_id !== project.id) throw new HttpError(404, 'Rate card role not found');
        const member = req.params.member;
        const at = role.members.indexOf(member);
        if (at >= 0) role.members.splice(at, 1);
        else role.members.push(member);
        return ok(res, null);
    }));

    app.post('/api/v1/project-ratecard', signedIn((req, res, user) => {
        const body = req.body || {};
        const project = projectOf(user, String(body.project_id));
        const roles = Array.isArray(body.roles) ? body.roles : [];
        for (const r of roles) {
            if (!r || !r.job_title_id) throw new HttpError(400, 'Every role needs a job title');
            if (rolesOf(project.id).some((x) => x.job_title_id === String(r.job_title_id))) continue;
            store.collection('project_rate_roles').push({ id: ids.next(), project_id: project.id,
                job_title_id: String(r.job_title_id), rate: Number(r.rate) || 0, man_day_rate: Number(r.man_day_rate) || 0,
                members: [] });
        }
        return ok(res, null);
    }));
};
