'use strict';
// Project finance: a project's task costs grouped by status, priority or phase ("/api/v1/project-finance/
// project/:id/tasks" with "group_by" status | priority | phases and "billable_filter" billable |
// non_billable | all), the sub-tasks of a row, the budget, currency and fixed-cost writes, the spreadsheet
// export, a task's cost breakdown; the team's fixed costs ("/api/v1/finance-overview/fixed-costs") and its
// projects ("/api/v1/home-page/team-projects"); and the project rate cards under "/api/v1/project-ratecard".
// The project detail ("/api/v1/projects/:id", routes/projects.js) carries "budget" and
// "permissions.finance" (owners and admins) from here.
//
// Seed: the demo project (ids.stable('project', 1)) costs by hours at 7.5 hours a day in USD with a budget
// of 5,000; its tasks' figures follow their estimates and logged hours at 50 an hour; three tasks carry
// fixed costs (150, 75.5 and 100), task 3 has two sub-tasks and one of those a sub-task of its own; every
// fourth task is not billable. Its rate card holds Engineer (50 an hour, 400 a day) with two members and
// Designer ("45.5" an hour) with one. The rate-card template "Internal" gains a role without a job title.
//
// Control routes:
//   POST /__standin/finance/method {"method": "man_days"|"hourly", "hours_per_day": n, "project": id}
//        sets how a project (the demo one by default) is costed
//   POST /__standin/finance/breakdown {"task": id, "reply": {...} | null}   answers a task's breakdown read
//        with the given body (null: the computed one again)
//   POST /__standin/finance/rate-card {"project": id, "roles": [...]}       replaces a project's rate card

const RATE = 50;
const ROLE_NAMES = ['Developer', 'Designer'];

module.exports = function register(app, ctx) {
    const { ok, store, clock, ids, HttpError } = ctx;
    const { signedIn } = ctx.sessions;
    const demoProject = ids.stable('project', 1);

    store.addSeed('finance_projects', ({ data, ids: seedIds }) => {
        const project = seedIds.stable('project', 1);
        const task = (n) => seedIds.stable('task', n);
        data.finance_projects = [
            { id: project, currency: 'USD', budget: 5000, hours_per_day: 7.5, calculation_method: 'hourly' },
        ];
        data.finance_task_costs = [
            { id: task(1), fixed_cost: 150, updated_at: '2026-01-12T09:30:00.000Z' },
            { id: task(2), fixed_cost: 75.5, updated_at: '2026-01-14T15:00:00.000Z' },
            { id: task(4), fixed_cost: 100, updated_at: '2026-01-15T11:45:00.000Z' },
        ];
        const members = (data.project_members || []).filter((m) => m.project_id === project).map((m) => m.id);
        data.project_rate_roles = [
            { id: seedIds.stable('rate_role', 1), project_id: project, job_title_id: seedIds.stable('job_title', 1),
                rate: 50, man_day_rate: 400, members: members.slice(0, 2) },
            { id: seedIds.stable('rate_role', 2), project_id: project, job_title_id: seedIds.stable('job_title', 2),
                rate: '45.5', man_day_rate: 0, members: members.slice(2, 3) },
        ];
        const internal = (data.rate_cards || []).find((t) => t.id === seedIds.stable('rate_card', 3));
        if (internal) internal.roles = [{ job_title_id: '', rate: 30, man_day_rate: 0 }];
        data.finance_breakdown_replies = [];
    }, { last: true });

    ctx.control.post('/finance/method', (req, res) => {
        const body = req.body || {};
        const record = financeOf(String(body.project || demoProject));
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

    // The finance settings of a project (made on first use).
    function financeOf(projectId) {
        let record = store.find('finance_projects', projectId);
        if (!record) {
            record = { id: projectId, currency: 'USD', budget: 0, hours_per_day: 8, calculation_method: 'hourly' };
            store.collection('finance_projects').push(record);
        }
        return record;
    }
    ctx.financeBudgetOf = (projectId) => {
        const record = store.find('finance_projects', projectId);
        return record ? record.budget : 0;
    };

    const projectOf = (user, id) => {
        const project = store.find('projects', id);
        if (!project || project.team_id !== user.active_team_id) throw new HttpError(404, 'Project not found');
        return project;
    };
    const tasksOf = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId && !t.archived);
    const childrenOf = (task) => store.collection('tasks').filter((t) => t.parent_task_id === task.id && !t.archived);
    const fixedOf = (taskId) => {
        const record = store.find('finance_task_costs', taskId);
        return record ? record.fixed_cost : 0;
    };
    const indexOf = (task) => {
        const all = tasksOf(task.project_id);
        return Math.max(0, all.findIndex((t) => t.id === task.id));
    };
    const billableOf = (task) => task.billable !== false && indexOf(task) % 4 !== 3;
    const personOf = (memberId) => {
        const member = store.find('team_members', memberId);
        const user = member && store.find('users', member.user_id);
        return user ? { name: user.name, avatar_url: user.avatar_url || null } : null;
    };
    const round2 = (n) => Math.round(n * 100) / 100;

    // A task's own figures (a parent's include its sub-tasks', as the service sums them).
    const figuresOf = (task) => {
        const i = indexOf(task);
        const hours = Number(task.estimated_hours) || 4 + (i % 5) * 2;
        const logged = Number(task.logged_hours) || 0;
        const own = {
            estimated_seconds: hours * 3600,
            total_minutes: i % 2 === 1 ? hours * 60 : 0,
            total_time_logged_seconds: Math.round(logged * 3600),
            estimated_cost: round2(hours * RATE),
            actual_cost_from_logs: round2(logged * RATE),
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
        financeOf(project.id).budget = numberIn(req.body, 'budget');
        return ok(res, null);
    }));

    app.put('/api/v1/project-finance/project/:id/currency', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        const code = req.body && req.body.currency;
        if (typeof code !== 'string' || !/^[A-Z]{3}$/.test(code)) throw new HttpError(400, 'Unknown currency');
        financeOf(project.id).currency = code;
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
        const lines = [];
        for (const g of groups) for (const t of g.tasks) lines.push(`${g.group_name}\t${t.name}\t${t.total_actual}`);
        res.set('content-type', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
        return res.send(Buffer.from(`PK\u0003\u0004${lines.join('\n')}`, 'utf8'));
    }));

    app.get('/api/v1/project-finance/task/:id/breakdown', signedIn((req, res, user) => {
        const task = taskFor(user, req.params.id);
        const scripted = store.find('finance_breakdown_replies', task.id);
        if (scripted) return ok(res, scripted.reply);
        const f = figuresOf(task);
        const logged = f.total_time_logged_seconds / 3600;
        const people = (task.assignees || []).map(personOf).filter(Boolean);
        const share = people.length ? round2(logged / people.length) : 0;
        const roles = [];
        people.forEach((person, i) => {
            const name = ROLE_NAMES[i % ROLE_NAMES.length];
            let role = roles.find((r) => r.jobRole === name);
            if (!role) {
                role = { jobRole: name, logged_hours: 0, actual_cost: 0, members: [] };
                roles.push(role);
            }
            const cost = round2(share * RATE);
            role.members.push({ name: person.name, logged_hours: share, hourly_rate: RATE, actual_cost: cost });
            role.logged_hours = round2(role.logged_hours + share);
            role.actual_cost = round2(role.actual_cost + cost);
        });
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
