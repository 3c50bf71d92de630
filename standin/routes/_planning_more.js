'use strict';
// The second half of routes/tasks_planning.js (files starting with "_" are not route modules): releases,
// the roadmap, the recurring task list, the team planner, project workload, GitHub, team and project files
// and links, and import jobs.

const ledger = require('./_ledger');
const { DAY, dayText } = require('./_days');

module.exports = function registerMore(app, ctx, h) {
    const { ok, refuse, HttpError, store, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const { text, projectOf, teamProjects, tasksOf, statusOf, isDone, memberView, phasesOf, WEEKDAYS } = h;

    // Releases -------------------------------------------------------------------------------------------

    const releaseItem = (t) => {
        const epic = t.epic_id && store.find('project_epics', t.epic_id);
        const phase = t.phase_id && store.find('task_phases', t.phase_id);
        const assignee = t.assignees && t.assignees[0] && memberView(t.assignees[0]);
        return {
            id: t.id, task_key: t.task_key, name: t.name, issue_type: t.issue_type || 'task', is_done: isDone(t),
            is_blocked: Boolean(t.is_blocked), status_name: statusOf(t).name || null, status_color: statusOf(t).color_code || null,
            epic_name: epic ? epic.name : null, epic_color: epic ? epic.color_code : null,
            sprint_name: phase && phase.sprint_status !== undefined ? phase.name : null,
            assignee_name: assignee ? assignee.user.name : null, assignee_avatar_url: assignee ? assignee.user.avatar_url || null : null,
            story_points: t.story_points == null ? null : t.story_points,
        };
    };
    const releaseView = (r) => {
        const items = tasksOf(r.project_id).filter((t) => t.release_id === r.id);
        return {
            ...r, issue_count: items.length, done_issue_count: items.filter(isDone).length,
            blocked_count: items.filter((t) => t.is_blocked).length,
            open_critical_bug_count: items.filter((t) => t.issue_type === 'bug' && !isDone(t) && t.priority_id === store.collection('task_priorities').slice(-1)[0].id).length,
        };
    };
    const releaseOf = (user, projectId, id) => {
        const project = projectOf(user, projectId);
        const release = store.find('project_releases', id);
        if (!release || release.project_id !== project.id) throw new HttpError(404, 'Release not found');
        return release;
    };
    const releaseFields = (body) => (typeof body.name === 'string' && body.name.trim()
        ? { name: body.name, description: text(body.description), target_date: text(body.target_date) } : null);
    app.get('/api/v1/project-releases', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        return ok(res, store.collection('project_releases').filter((r) => r.project_id === project.id).map(releaseView));
    }));
    app.get('/api/v1/project-releases/available-items', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        return ok(res, tasksOf(project.id).filter((t) => !t.release_id && !t.parent_task_id && !t.archived).map(releaseItem));
    }));
    app.post('/api/v1/project-releases', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        const fields = releaseFields(req.body);
        if (!fields) return refuse(res, 'A release needs a name');
        return ok(res, releaseView(store.insert('project_releases', { project_id: project.id, status: 'planned', ...fields })));
    }));
    app.put('/api/v1/project-releases/:id', signedIn((req, res, user) => {
        const release = releaseOf(user, req.body.project_id, req.params.id);
        const fields = releaseFields(req.body);
        if (!fields) return refuse(res, 'A release needs a name');
        return ok(res, releaseView(Object.assign(release, fields)));
    }));
    app.put('/api/v1/project-releases/:id/release', signedIn((req, res, user) => {
        const release = releaseOf(user, req.body.project_id, req.params.id);
        if (release.status === 'released') return refuse(res, 'This release has shipped already');
        release.status = 'released';
        return ok(res, null);
    }));
    app.get('/api/v1/project-releases/:id/items', signedIn((req, res, user) => {
        const release = releaseOf(user, req.query.project_id, req.params.id);
        return ok(res, tasksOf(release.project_id).filter((t) => t.release_id === release.id).map(releaseItem));
    }));
    app.post('/api/v1/project-releases/:id/items', signedIn((req, res, user) => {
        const release = releaseOf(user, req.body.project_id, req.params.id);
        if (!Array.isArray(req.body.task_ids)) return refuse(res, '"task_ids" must be a list');
        let added = 0;
        req.body.task_ids.forEach((id) => {
            const task = store.find('tasks', String(id));
            if (task && task.project_id === release.project_id && task.release_id !== release.id) { task.release_id = release.id; added += 1; }
        });
        return ok(res, { added_count: added });
    }));
    app.delete('/api/v1/project-releases/:id/items/:taskId', signedIn((req, res, user) => {
        const release = releaseOf(user, req.query.project_id, req.params.id);
        const task = store.find('tasks', req.params.taskId);
        if (!task || task.release_id !== release.id) throw new HttpError(404, 'Item not found');
        task.release_id = null;
        return ok(res, null);
    }));

    // Roadmap --------------------------------------------------------------------------------------------

    app.get('/api/v1/roadmap/project-phases', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        return ok(res, phasesOf(project.id).map((p) => {
            const items = tasksOf(project.id).filter((t) => t.phase_id === p.id && !t.parent_task_id);
            const category = (t) => statusOf(t).category_name;
            return {
                id: p.id, name: p.name, color_code: p.color_code || null, start_date: p.start_date || null, end_date: p.end_date || null,
                total_tasks: items.length, todo_count: items.filter((t) => category(t) === 'To do').length,
                doing_count: items.filter((t) => category(t) === 'Doing').length, done_count: items.filter(isDone).length,
            };
        }));
    }));
    app.get('/api/v1/roadmap/roadmap-tasks', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        if (!['phase', 'status', 'priority'].includes(req.query.group_by)) return refuse(res, 'Unknown grouping');
        const all = tasksOf(project.id);
        return ok(res, all.filter((t) => !t.parent_task_id && !t.archived).map((t) => {
            const phase = t.phase_id && store.find('task_phases', t.phase_id);
            const priority = t.priority_id && store.find('task_priorities', t.priority_id);
            return {
                id: t.id, name: t.name, start_date: t.start_date, end_date: t.end_date, done: isDone(t),
                status_name: statusOf(t).name || null, status_color: statusOf(t).color_code || null,
                priority_name: priority ? priority.name : null, priority_color: priority ? priority.color_code : null,
                priority_value: priority ? store.collection('task_priorities').indexOf(priority) : 0,
                phases: [phase].filter(Boolean)
                    .map((p) => ({ phase_id: p.id, phase_name: p.name, phase_color: p.color_code || null })),
                assignees: (t.assignees || []).map((m) => memberView(m)).filter(Boolean).map(({ member, user: u }) => ({
                    team_member_id: member.id, assignee_name: u.name, avatar_url: u.avatar_url || null,
                })),
                subtasks: all.filter((s) => s.parent_task_id === t.id).map((s) => ({
                    id: s.id, name: s.name, start_date: s.start_date, end_date: s.end_date, done: isDone(s),
                })),
                dependencies: store.collection('task_dependencies').filter((d) => d.task_id === t.id)
                    .map((d) => ({ id: d.id, related_task_id: d.related_task_id })),
            };
        }));
    }));
    app.post('/api/v1/roadmap/create-phase', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        if (typeof req.body.name !== 'string' || !req.body.name.trim()) return refuse(res, 'A phase needs a name');
        store.insert('task_phases', {
            project_id: project.id, name: req.body.name.trim(), color_code: text(req.body.color_code) || '#94a3b8',
            start_date: text(req.body.start_date), end_date: text(req.body.end_date),
        });
        return ok(res, null);
    }));
    app.put('/api/v1/roadmap/update-phase', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        const phase = store.find('task_phases', text(req.body.phase_id));
        if (!phase || phase.project_id !== project.id) throw new HttpError(404, 'Phase not found');
        if ('name' in req.body) phase.name = String(req.body.name);
        if ('color_code' in req.body) phase.color_code = text(req.body.color_code);
        if ('start_date' in req.body) phase.start_date = text(req.body.start_date);
        if ('end_date' in req.body) phase.end_date = text(req.body.end_date);
        return ok(res, null);
    }));
    app.post('/api/v1/roadmap/reorder-phases', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        if (!Array.isArray(req.body.phase_orders)) return refuse(res, '"phase_orders" must be a list');
        const index = new Map(req.body.phase_orders.map((o) => [String(o.phase_id), Number(o.sort_index)]));
        const mine = phasesOf(project.id).sort((a, b) => (index.get(b.id) || 0) - (index.get(a.id) || 0));
        store.data.task_phases = store.collection('task_phases').filter((p) => p.project_id !== project.id).concat(mine);
        return ok(res, null);
    }));
    app.post('/api/v1/roadmap/create-task', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        if (typeof req.body.name !== 'string' || !req.body.name.trim()) return refuse(res, 'A task needs a name');
        const status = store.collection('task_statuses').find((s) => s.project_id === project.id);
        const task = ctx.projects.addTask(project, user, { name: req.body.name.trim(), status_id: status && status.id, phase_id: text(req.body.phase_id) });
        Object.assign(task, { start_date: text(req.body.start_date), end_date: text(req.body.end_date) });
        return ok(res, { id: task.id });
    }));
    app.post('/api/v1/roadmap/update-task-dates', signedIn((req, res, user) => {
        const task = store.find('tasks', text(req.body.task_id));
        if (!task) throw new HttpError(404, 'Task not found');
        projectOf(user, task.project_id);
        Object.assign(task, { start_date: text(req.body.start_date), end_date: text(req.body.end_date) });
        return ok(res, null);
    }));

    // Recurring tasks ------------------------------------------------------------------------------------

    app.get('/api/v1/task-recurring', signedIn((req, res, user) => {
        const projects = new Map(teamProjects(user).map((p) => [p.id, p]));
        const split = (v) => (v ? String(v).split(',') : null);
        const [pids, mids, modes, types] = [req.query.project_id, req.query.team_member_id, req.query.recurring_mode, req.query.schedule_type].map(split);
        let rows = store.collection('recurring_rows').map((r) => ({ r, t: store.find('tasks', r.task_id) }))
            .filter(({ t }) => t && projects.has(t.project_id))
            .filter(({ r, t }) => (!pids || pids.includes(t.project_id)) && (!mids || (r.assignee_ids || t.assignees || []).some((m) => mids.includes(m)))
                && (!modes || modes.includes(r.recurring_mode)) && (!types || types.includes(r.schedule_type))
                && (!req.query.priority_id || String(req.query.priority_id).split(',').includes(t.priority_id)))
            .map(({ r, t }) => {
                const project = projects.get(t.project_id);
                const priority = t.priority_id && store.find('task_priorities', t.priority_id);
                return {
                    id: t.id, name: t.name, task_key: t.task_key, project_id: project.id, project_name: project.name,
                    project_color: project.color_code, schedule_type: r.schedule_type, recurring_mode: r.recurring_mode,
                    days_of_week: r.days_of_week || [], date_of_month: r.date_of_month ?? null,
                    interval_days: r.interval_days ?? null, interval_weeks: r.interval_weeks ?? null,
                    interval_months: r.interval_months ?? null, start_date: r.start_date ?? null, end_date: r.end_date ?? null,
                    est_time_string: `${t.estimated_hours || 0}h`,
                    priority_name: priority ? priority.name : null, priority_color: priority ? priority.color_code : null,
                    assignees: (r.assignee_ids || t.assignees || []).map((m) => memberView(m)).filter(Boolean)
                        .map(({ member, user: u }) => ({ team_member_id: member.id, name: u.name, avatar_url: u.avatar_url || null })),
                };
            });
        const sortKeys = { name: 'name', project: 'project_name', recur_type: 'recurring_mode', start_date: 'start_date',
            end_date: 'end_date', est_time: 'est_time_string', priority: 'priority_name' };
        const sortKey = sortKeys[req.query.field];
        if (sortKey) rows.sort((a, b) => String(a[sortKey] ?? '').localeCompare(String(b[sortKey] ?? '')));
        if (req.query.order === 'desc') rows = rows.reverse();
        const index = Math.max(1, Number(req.query.index) || 1);
        const size = Math.max(1, Number(req.query.size) || 20);
        return ok(res, { data: rows.slice((index - 1) * size, index * size), total: rows.length });
    }));

    // Team planner ---------------------------------------------------------------------------------------

    const teamMembers = (user) => ledger.teamMembers(ctx, user.active_team_id);
    const plannerTask = (t, project) => {
        const parent = t.parent_task_id && store.find('tasks', t.parent_task_id);
        return {
            id: t.id, name: t.name, project_id: project.id, project_name: project.name, project_color: project.color_code,
            parent_task_id: t.parent_task_id || null, parent_task_name: parent ? parent.name : null,
            start_date: t.start_date, end_date: t.end_date, status_name: statusOf(t).name || null,
            status_color: statusOf(t).color_code || null, done: isDone(t), is_done_status: isDone(t),
            assignees: (t.assignees || []).map((id) => ({ id })), total_minutes: Math.round((t.estimated_hours || 0) * 60),
        };
    };
    app.get('/api/v1/schedule-gannt-v2/tasks', signedIn((req, res, user) => {
        const from = String(req.query.startDate || '');
        const to = String(req.query.endDate || '');
        const pids = req.query.projectId ? String(req.query.projectId).split(',') : null;
        const mids = req.query.memberId ? String(req.query.memberId).split(',') : null;
        const out = [];
        teamProjects(user).filter((p) => !pids || pids.includes(p.id)).forEach((project) => {
            tasksOf(project.id).filter((t) => !t.archived && t.start_date && t.end_date
                && t.start_date.slice(0, 10) <= to && t.end_date.slice(0, 10) >= from
                && (!mids || (t.assignees || []).some((m) => mids.includes(m))))
                .forEach((t) => out.push(plannerTask(t, project)));
        });
        return ok(res, out);
    }));
    app.get('/api/v1/schedule-gannt-v2/members', signedIn((req, res, user) => ok(res, teamMembers(user).map((m) => {
        const p = ledger.person(ctx, m.id);
        const projects = store.collection('project_members').filter((pm) => pm.team_member_id === m.id)
            .map((pm) => store.find('projects', pm.project_id)).filter(Boolean);
        return {
            team_member_id: m.id, id: m.id, name: p.name || null, email: p.email, avatar_url: p.avatar_url,
            projects: projects.map((x) => ({ id: x.id, name: x.name, color_code: x.color_code })),
        };
    }))));
    app.get('/api/v1/schedule-gannt-v2/timeline/projects', signedIn((req, res, user) => ok(res, teamProjects(user).map((p) => {
        const all = tasksOf(p.id);
        const status = store.find('project_statuses', p.status_id) || {};
        return {
            id: p.id, name: p.name, color_code: p.color_code, start_date: p.start_date || null, end_date: p.end_date || null,
            status_id: p.status_id || null, status_name: status.name || null, status_color: status.color_code || null,
            priority_id: p.priority_id || null, priority_name: (store.find('project_priorities', p.priority_id) || {}).name || null,
            category_id: p.category_id || null, category_name: (store.find('project_categories', p.category_id) || {}).name || null,
            client_id: p.client_id || null, client_name: (store.find('clients', p.client_id) || {}).name || null,
            todo_count: all.filter((t) => statusOf(t).category_name === 'To do').length,
            doing_count: all.filter((t) => statusOf(t).category_name === 'Doing').length,
            done_count: all.filter(isDone).length, total_tasks: all.length,
        };
    }))));
    // The team's one working week (ledger.plannerSettings; GET and PUT "/api/v1/schedule-gannt-v2/settings" are
    // admin_center.js's), its stored day names ("Monday" ...) in the lower case of the planner's wire form.
    const workingDaysOf = (settings) => (Array.isArray(settings.workingDays) ? settings.workingDays : []).map((d) => String(d).toLowerCase());
    const settingsOf = (user) => ledger.plannerSettings(ctx, user.active_team_id);
    app.get('/api/v1/schedule-gannt-v2/capacity/daily', signedIn((req, res, user) => {
        const from = Date.parse(String(req.query.startDate || ''));
        const to = Date.parse(String(req.query.endDate || ''));
        if (Number.isNaN(from) || Number.isNaN(to) || to < from) return refuse(res, 'A valid date range is required');
        const settings = settingsOf(user);
        const offs = store.collection('time_off') || [];
        return ok(res, teamMembers(user).map((m) => {
            const days = [];
            for (let at = from; at <= to && days.length < 400; at += DAY) {
                const date = dayText(at);
                const weekday = WEEKDAYS[(new Date(at).getUTCDay() + 6) % 7];
                const off = offs.some((o) => o.team_member_id === m.id && String(o.start_date || '').slice(0, 10) <= date
                    && String(o.end_date || '').slice(0, 10) >= date);
                const working = workingDaysOf(settings).includes(weekday);
                days.push({ date, working_hours: working && !off ? settings.workingHours : 0, is_holiday: false, is_time_off: off });
            }
            return { team_member_id: m.id, daily_capacity: days };
        }));
    }));
    const datesOf = (body) => {
        const valid = (d) => typeof d === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(d);
        return valid(body.start_date) && valid(body.end_date) && body.start_date <= body.end_date ? body : null;
    };
    app.put('/api/v1/schedule-gannt-v2/tasks/:id/dates', signedIn((req, res, user) => {
        const task = store.find('tasks', req.params.id);
        if (!task) throw new HttpError(404, 'Task not found');
        projectOf(user, task.project_id);
        if (!datesOf(req.body)) return refuse(res, 'A valid date range is required');
        Object.assign(task, { start_date: req.body.start_date, end_date: req.body.end_date, updated_at: clock.iso() });
        return ok(res, null);
    }));
    app.put('/api/v1/schedule-gannt-v2/timeline/projects/:id/dates', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.id);
        if (!datesOf(req.body)) return refuse(res, 'A valid date range is required');
        Object.assign(project, { start_date: req.body.start_date, end_date: req.body.end_date });
        return ok(res, null);
    }));

    // Project workload -----------------------------------------------------------------------------------

    // Workload-only additions to the first demo project, read by no other route: a contractor without
    // working hours who still logged 5 h today (no capacity, over-allocated), and for the first member a
    // task over three calendar years, one with only a start and one with only an end.
    store.addSeed('workload_extras', ({ data, ids: seedIds, clock: seedClock }) => {
        const today = seedClock.iso().slice(0, 10);
        const year = Number(today.slice(0, 4));
        const shifted = (days) => dayText(seedClock.nowMs() + days * DAY);
        data.workload_extras = [{
            project_id: seedIds.stable('project', 1),
            member: {
                project_member_id: seedIds.stable('workload_member', 1), team_member_id: null, name: 'Noor Haddad',
                avatar_url: null, org_working_hours: 0, logged_on: today, logged_seconds: 5 * 3600,
                has_any_assignment: true,
                tasks: [{ task_id: seedIds.stable('workload_task', 1), entry_type: 'task', task_name: 'Contract review',
                    start_date: today, end_date: null, status_name: 'In progress', status_color: '#f59e0b' }],
            },
            first_member_tasks: [
                { task_id: seedIds.stable('workload_task', 2), entry_type: 'task', task_name: 'Platform migration',
                    start_date: `${year - 1}-01-01`, end_date: `${year + 1}-12-31`, status_name: 'In progress',
                    status_color: '#3b82f6' },
                { task_id: seedIds.stable('workload_task', 3), entry_type: 'task', task_name: 'Vendor onboarding',
                    start_date: today, end_date: null, status_name: 'To do', status_color: null },
                { task_id: seedIds.stable('workload_task', 4), entry_type: 'task', task_name: 'Security audit sign-off',
                    start_date: null, end_date: shifted(2), status_name: 'To do', status_color: '#ef4444' },
            ],
        }];
    });

    app.get('/api/v1/workload-gannt/workload-members/:projectId', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const from = String(req.query.start_date || '');
        const to = String(req.query.end_date || '');
        const settings = settingsOf(user);
        const members = store.collection('project_members').filter((pm) => pm.project_id === project.id);
        const projectTasks = tasksOf(project.id);
        const rows = members.map((pm) => {
            const mv = memberView(pm.team_member_id);
            const mine = projectTasks.filter((t) => (t.assignees || []).includes(pm.team_member_id));
            // The time the member logged on any task of the project in the range, as the time entries and the
            // time logs count it, whoever the task is assigned to; the entries list the member's own tasks.
            const logs = store.collection('time_logs').filter((l) => projectTasks.some((t) => t.id === l.task_id)
                && mv && ledger.isMembersLog(mv.member, l) && String(l.created_at || l.start_time || '').slice(0, 10) >= from
                && String(l.created_at || l.start_time || '').slice(0, 10) <= to);
            const entries = [];
            mine.forEach((t) => {
                entries.push({ task_id: t.id, entry_type: 'task', task_name: t.name, start_date: t.start_date,
                    end_date: t.end_date, status_name: statusOf(t).name || null, status_color: statusOf(t).color_code || null });
                logs.filter((l) => l.task_id === t.id).forEach((l) => entries.push({
                    task_id: t.id, entry_type: 'time_log', task_name: t.name, logged_hours: ledger.logSeconds(l) / 3600,
                }));
            });
            const seconds = ledger.sumSeconds(logs);
            return {
                project_member_id: pm.id || null, team_member_id: pm.team_member_id, name: mv ? mv.user.name : null,
                // An open invitation has no person yet: its address and state, as the member table sends them.
                email: mv ? mv.user.email : pm.email || null, pending_invitation: Boolean(pm.pending_invitation),
                active: pm.active !== false && (!mv || mv.member.active !== false),
                avatar_url: mv ? mv.user.avatar_url || null : null, org_working_hours: settings.workingHours,
                org_working_days: Object.fromEntries(WEEKDAYS.map((d) => [d, workingDaysOf(settings).includes(d)])),
                logs_date_union: { total_time_spent_seconds: seconds }, has_any_assignment: mine.length > 0, tasks: entries,
            };
        });
        store.collection('workload_extras').filter((x) => x.project_id === project.id).forEach((x) => {
            if (rows.length) rows[0].tasks = rows[0].tasks.concat(x.first_member_tasks);
            const { logged_on: on, logged_seconds: logged, ...member } = x.member;
            rows.push({ ...member, org_working_days: rows.length ? rows[0].org_working_days : {},
                logs_date_union: { total_time_spent_seconds: on >= from && on <= to ? logged : 0 } });
        });
        return ok(res, rows);
    }));

    require('./_planning_links')(app, ctx, h);
};
