'use strict';
// Planning of the demo team: epics and issues, delivery confidence and task exports, sprints (the demo
// project's phases carry sprint fields), agile reports and custom reports, releases, the roadmap, the
// recurring task list, the team planner (tasks, members, timeline, capacity, working week, date moves),
// project workload, the GitHub integration (one linked repository), team and project files with links, and
// import jobs that progress a step with every poll. Loads after tasks.js, whose seed it extends.
//
// "Tallowen Launch" (ids.stable('project', 1)) is the software project with epics, sprints and releases.
// Uploads of project files go to the blob sink of attachments.js (ctx.blobUploads).

const { memberOfUser, teamProject } = require('./_people');
const ledger = require('./_ledger');
const { DAY, dayText } = require('./_days');

const WEEKDAYS = ['monday', 'tuesday', 'wednesday', 'thursday', 'friday', 'saturday', 'sunday'];

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const text = (v) => (v === undefined || v === null ? null : String(v));

    store.addSeed('planning', ({ data, ids: seedIds, clock: seedClock }) => {
        const projectId = seedIds.stable('project', 1);
        const now = seedClock.nowMs();
        const day = (n) => dayText(now + n * DAY);
        data.project_epics = [
            ['Onboarding', '#722ed1', 'First steps of a new team', 1],
            ['Billing', '#1677ff', null, 2],
            ['Legacy import', '#eb2f96', 'Moved to the next quarter', 3, true],
        ].map(([name, color, description, owner, archived], i) => ({
            id: seedIds.stable('epic', i + 1), project_id: projectId, name, color_code: color, description,
            owner_id: seedIds.stable('team_member', owner), is_archived: Boolean(archived),
        }));
        const tasks = (data.tasks || []).filter((t) => t.project_id === projectId && !t.parent_task_id);
        tasks.forEach((t, i) => {
            t.issue_type = ['story', 'task', 'bug'][i % 3];
            t.epic_id = i % 4 === 3 ? null : data.project_epics[i % 2].id;
        });
        // One blocked bug for the backlog's quick filters.
        if (tasks[2]) tasks[2].is_blocked = true;
        // Two-week sprints: the one that ended last week (so "Last 14 days" of velocity holds it and "Last 7
        // days" does not), the one running now, about half-way, and the next.
        const phases = (data.task_phases || []).filter((p) => p.project_id === projectId);
        phases.forEach((p, i) => {
            const status = i === 0 ? 'completed' : i === 1 ? 'active' : 'planned';
            Object.assign(p, {
                start_date: day(-21 + i * 14), end_date: day(-8 + i * 14),
                sprint_goal: i === 1 ? 'Ship the sign-up flow' : null, sprint_status: status,
                scope_added_count: i === 1 ? 2 : 0,
            });
        });
        data.project_releases = [
            ['v1.0.0', 'First public version', -20, 'released'],
            ['v1.1.0', 'Billing and onboarding', 12, 'planned'],
        ].map(([name, description, target, status], i) => ({
            id: seedIds.stable('release', i + 1), project_id: projectId, name, description,
            target_date: day(target), status,
        }));
        tasks.forEach((t, i) => { t.release_id = i < 2 ? data.project_releases[0].id : i < 5 ? data.project_releases[1].id : null; });
        // The delivery confidence of the demo projects, as their managers last set it (projects.js's managers).
        const confidence = (n, level, note, hoursAgo, member) => ({
            id: seedIds.stable('project', n), confidence: level, confidence_note: note,
            updated_at: new Date(seedClock.nowMs() - hoursAgo * 3600000).toISOString(),
            updated_by: seedIds.stable('user', member),
        });
        data.delivery_confidence = [
            confidence(1, 'amber', 'Billing depends on the payment provider.', 20, 3),
            confidence(2, 'green', 'Scope agreed with the client.', 30, 2),
            confidence(3, 'green', null, 52, 3),
            confidence(4, 'red', 'Waiting on the agency for the new brief.', 75, 1),
            confidence(5, 'amber', 'The stock levels need a second pass.', 8, 4),
        ];
        data.task_exports = [{
            id: seedIds.stable('export', 1), project_id: projectId, status: 'Ready', download_available: true,
            created_at: new Date(now - 2 * DAY).toISOString(), included: ['tasks', 'comments'], error_message: null,
        }];
        data.custom_reports = [{
            id: seedIds.stable('custom_report', 1), project_id: projectId, name: 'Points by assignee',
            source: 'items', metric: 'points', group_by: 'assignee', filter: 'all', visualization: 'bar',
            visibility: 'project', created_by: seedIds.stable('user', 1),
        }];
        data.recurring_rows = tasks.slice(0, 3).map((t, i) => ({
            task_id: t.id, schedule_type: ['weekly', 'monthly', 'daily'][i], recurring_mode: i === 2 ? 'change_status' : 'create_task',
            days_of_week: i === 0 ? [1, 3] : [], date_of_month: i === 1 ? 15 : null, start_date: day(-10),
        }));
        // The working week as the service stores it (day names in English, "Monday" ...).
        data.planner_settings = [{ id: seedIds.stable('team', 1), workingDays: ledger.WEEKDAY_NAMES.slice(0, 5), workingHours: 8 }];
        data.github_links = [{
            id: seedIds.stable('github_link', 1), project_id: projectId, repository_id: '4711',
            full_name: 'tallowen/launch-site', is_private: true, default_base_branch: 'main',
            settings: { status_map: { branch_created: null, pr_opened: null, pr_merged: null } },
        }];
        data.github_branches = [{
            link_id: seedIds.stable('github_branch', 1), task_id: tasks[0] && tasks[0].id, name: 'feature/TLW-1-plan',
            repository: 'tallowen/launch-site', is_deleted: false,
            html_url: 'https://github.com/tallowen/launch-site/tree/feature/TLW-1-plan',
        }];
        data.project_files = [
            ['Brand guidelines.pdf', 482113, 'application/pdf', 1],
            ['Launch plan.xlsx', 73921, 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 2],
            ['Hero image.png', 1203311, 'image/png', 3],
        ].map(([name, size, type, member], i) => ({
            id: seedIds.stable('project_file', i + 1), project_id: projectId, name, size, type,
            member_id: seedIds.stable('team_member', member), created_at: new Date(now - (i + 1) * DAY).toISOString(),
        }));
        data.project_links = [{
            id: seedIds.stable('project_link', 1), project_id: projectId, title: 'Design board',
            url: 'https://www.figma.com/file/launch', description: 'Screens of the launch site', source_type: 'manual',
            member_id: seedIds.stable('team_member', 1), created_at: new Date(now - DAY).toISOString(),
        }];
        data.import_jobs = [];
    });

    // Helpers -------------------------------------------------------------------------------------------

    const teamProjects = (user) => store.collection('projects').filter((p) => p.team_id === user.active_team_id && !p.archived);
    const projectOf = (user, id) => teamProject(ctx, user, id);
    const tasksOf = (projectId) => store.collection('tasks').filter((t) => t.project_id === projectId);
    const statusOf = (task) => store.find('task_statuses', task.status_id) || {};
    const isDone = (task) => statusOf(task).category_name === 'Done';
    // A member and what shows of them (the account's name, or the membership's without an account).
    const memberView = (memberId) => {
        const p = ledger.person(ctx, memberId);
        return p ? { member: p.member, user: { id: p.user_id, name: p.name, email: p.email, avatar_url: p.avatar_url } } : null;
    };
    const tasksOfEpic = (epic) => tasksOf(epic.project_id).filter((t) => t.epic_id === epic.id);
    const epicView = (epic) => {
        const items = tasksOfEpic(epic);
        const done = items.filter(isDone);
        const owner = epic.owner_id && memberView(epic.owner_id);
        const points = (list) => list.reduce((sum, t) => sum + (Number(t.story_points) || 0), 0);
        return {
            ...epic, owner_name: owner ? owner.user.name : null, issue_count: items.length,
            done_issue_count: done.length, total_points: points(items), done_points: points(done),
        };
    };
    const phasesOf = (projectId) => store.collection('task_phases').filter((p) => p.project_id === projectId);

    // Epics and issues ----------------------------------------------------------------------------------

    app.get('/api/v1/project-epics', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        return ok(res, store.collection('project_epics').filter((e) => e.project_id === project.id).map(epicView));
    }));
    const epicFields = (body) => {
        if (typeof body.name !== 'string' || !body.name.trim()) return null;
        return {
            name: body.name.trim(), description: text(body.description), color_code: text(body.color_code) || '#722ed1',
            owner_id: text(body.owner_id), is_archived: body.is_archived === true,
        };
    };
    app.post('/api/v1/project-epics', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        const fields = epicFields(req.body);
        if (!fields) return refuse(res, 'An epic needs a name');
        const epic = store.insert('project_epics', { project_id: project.id, ...fields });
        return ok(res, epicView(epic));
    }));
    app.put('/api/v1/project-epics/:id', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        const epic = store.find('project_epics', req.params.id);
        if (!epic || epic.project_id !== project.id) throw new HttpError(404, 'Epic not found');
        const fields = epicFields(req.body);
        if (!fields) return refuse(res, 'An epic needs a name');
        Object.assign(epic, fields);
        return ok(res, epicView(epic));
    }));
    app.post('/api/v1/software-issues', signedIn((req, res, user) => {
        const body = req.body;
        const project = projectOf(user, body.project_id);
        if (!['task', 'story', 'bug', 'subtask'].includes(body.issue_type)) return refuse(res, 'Unknown issue type');
        if (typeof body.name !== 'string' || !body.name.trim()) return refuse(res, 'An issue needs a name');
        const parent = body.issue_type === 'subtask' ? store.find('tasks', text(body.parent_task_id)) : null;
        if (body.issue_type === 'subtask' && (!parent || parent.project_id !== project.id)) {
            return refuse(res, 'A sub-task needs its parent task');
        }
        const status = text(body.status_id) || (store.collection('task_statuses').find((s) => s.project_id === project.id) || {}).id;
        const task = ctx.projects.addTask(project, user, {
            name: body.name.trim(), description: text(body.description), status_id: status,
            phase_id: text(body.phase_id), parent_task_id: parent ? parent.id : null,
        });
        Object.assign(task, {
            issue_type: body.issue_type, epic_id: text(body.epic_id),
            story_points: body.story_points == null ? null : Number(body.story_points),
            assignees: body.assignee_id ? [String(body.assignee_id)] : [],
        });
        return ok(res, { id: task.id, task_key: task.task_key });
    }));

    // Delivery confidence and exports ---------------------------------------------------------------------

    app.get('/api/v1/projects/delivery-confidence/:projectId', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const saved = store.find('delivery_confidence', project.id);
        return ok(res, { confidence: saved ? saved.confidence : null, confidence_note: saved ? saved.confidence_note : null });
    }));
    app.patch('/api/v1/projects/delivery-confidence/:projectId', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const status = req.body.status == null ? null : String(req.body.status);
        if (status !== null && !['green', 'amber', 'red'].includes(status)) return refuse(res, 'Unknown level');
        const note = req.body.note == null ? null : String(req.body.note);
        if (note && note.length > 280) return refuse(res, 'The note is too long');
        store.remove('delivery_confidence', project.id);
        store.collection('delivery_confidence').push({ id: project.id, confidence: status, confidence_note: note,
            updated_at: clock.iso(), updated_by: user.id });
        return ok(res, null);
    }));
    const csvCell = (v) => `"${String(v === null || v === undefined ? '' : v).replace(/"/g, '""')}"`;
    app.post('/api/v1/projects/:projectId/task-exports', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const b = req.body;
        if (!b.include_tasks && !b.include_comments && !b.include_files) return refuse(res, 'Choose what to export');
        if (b.include_files) {
            const job = store.insert('task_exports', {
                project_id: project.id, status: 'Processing', download_available: false, created_at: clock.iso(),
                included: ['tasks', b.include_comments && 'comments', 'files'].filter(Boolean), error_message: null,
                polls: 0,
            });
            return ok(res, { job: { ...job, polls: undefined } }, { status: 202 });
        }
        const rows = [['Key', 'Name', 'Status', 'Start', 'End']].concat(tasksOf(project.id).map((t) =>
            [t.task_key, t.name, statusOf(t).name, t.start_date && t.start_date.slice(0, 10), t.end_date && t.end_date.slice(0, 10)]));
        const csv = rows.map((r) => r.map(csvCell).join(',')).join('\r\n') + '\r\n';
        res.status(200).set('content-type', 'text/csv; charset=utf-8')
            .set('content-disposition', `attachment; filename="${project.key}-tasks.csv"`).send(csv);
        return undefined;
    }));
    app.get('/api/v1/projects/:projectId/task-exports', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const jobs = store.collection('task_exports').filter((j) => j.project_id === project.id);
        // A job being built is ready after it was looked at twice.
        jobs.forEach((j) => {
            if (j.status === 'Processing' && ++j.polls >= 2) Object.assign(j, { status: 'Ready', download_available: true });
        });
        return ok(res, jobs.map((j) => ({ ...j, polls: undefined })));
    }));
    app.get('/api/v1/projects/:projectId/task-exports/:jobId/download', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const job = store.find('task_exports', req.params.jobId);
        if (!job || job.project_id !== project.id || !job.download_available) throw new HttpError(404, 'The export has expired');
        return ok(res, { url: `http://127.0.0.1:${ctx.port()}/blob-sink/${job.id}?name=task-export.zip` });
    }));

    // Sprints --------------------------------------------------------------------------------------------

    const sprintOf = (user, projectId, sprintId) => {
        const project = projectOf(user, projectId);
        const sprint = store.find('task_phases', sprintId);
        if (!sprint || sprint.project_id !== project.id) throw new HttpError(404, 'Sprint not found');
        return sprint;
    };
    app.post('/api/v1/task-phases', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.id);
        if (typeof req.body.name !== 'string' || !req.body.name.trim()) return refuse(res, 'A sprint needs a name');
        const sprint = store.insert('task_phases', {
            project_id: project.id, name: req.body.name.trim(), color_code: '#94a3b8', start_date: text(req.body.start_date),
            end_date: text(req.body.end_date), sprint_goal: text(req.body.sprint_goal), sprint_status: 'planned',
            scope_added_count: 0,
        });
        return ok(res, { id: sprint.id });
    }));
    app.put('/api/v1/task-phases/:sprintId', signedIn((req, res, user) => {
        const sprint = sprintOf(user, req.query.id, req.params.sprintId);
        if (typeof req.body.name !== 'string' || !req.body.name.trim()) return refuse(res, 'A sprint needs a name');
        Object.assign(sprint, {
            name: req.body.name.trim(), start_date: text(req.body.start_date), end_date: text(req.body.end_date),
            sprint_goal: text(req.body.sprint_goal),
        });
        return ok(res, { id: sprint.id });
    }));
    app.post('/api/v1/task-phases/:sprintId/start', signedIn((req, res, user) => {
        const sprint = sprintOf(user, req.query.id, req.params.sprintId);
        if (phasesOf(sprint.project_id).some((p) => p.sprint_status === 'active')) {
            return refuse(res, 'Complete the active sprint first');
        }
        if (sprint.sprint_status !== 'planned') return refuse(res, 'Only a planned sprint can start');
        sprint.sprint_status = 'active';
        if (!sprint.start_date) sprint.start_date = dayText(clock.nowMs());
        return ok(res, null);
    }));
    app.post('/api/v1/task-phases/:sprintId/complete', signedIn((req, res, user) => {
        const sprint = sprintOf(user, req.query.id, req.params.sprintId);
        if (sprint.sprint_status !== 'active') return refuse(res, 'Only the active sprint can be completed');
        const destination = String(req.body.destination_phase_id || 'backlog');
        const target = destination === 'backlog' ? null : sprintOf(user, req.query.id, destination);
        let moved = 0;
        let archived = 0;
        tasksOf(sprint.project_id).filter((t) => t.phase_id === sprint.id).forEach((t) => {
            if (isDone(t)) { t.archived = true; archived += 1; } else { t.phase_id = target ? target.id : null; moved += 1; }
        });
        sprint.sprint_status = 'completed';
        let started = null;
        if (target && target.sprint_status === 'planned') { target.sprint_status = 'active'; started = { id: target.id, name: target.name }; }
        return ok(res, { moved_count: moved, archived_count: archived, started_sprint: started });
    }));

    // Agile reports --------------------------------------------------------------------------------------

    const sprintSummary = (sprint) => {
        const items = tasksOf(sprint.project_id).filter((t) => t.phase_id === sprint.id);
        const points = (list) => list.reduce((sum, t) => sum + (Number(t.story_points) || 0), 0);
        const done = items.filter(isDone);
        return {
            id: sprint.id, name: sprint.name, sprint_status: sprint.sprint_status, start_date: sprint.start_date,
            end_date: sprint.end_date, completed_at: sprint.sprint_status === 'completed' ? sprint.end_date : null,
            sprint_goal: sprint.sprint_goal, issue_count: items.length, done_issue_count: done.length,
            total_points: points(items), done_points: points(done), committed_points: points(items),
            is_committed_estimated: true, scope_added_points: sprint.scope_added_count || 0,
            open_bug_count: items.filter((t) => t.issue_type === 'bug' && !isDone(t)).length, open_critical_bug_count: 0,
        };
    };
    app.get('/api/v1/software-reports/sprint', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        const sprints = phasesOf(project.id).filter((p) => p.sprint_status !== undefined);
        const chosen = req.query.sprint_id !== undefined
            ? sprints.find((s) => s.id === req.query.sprint_id)
            : sprints.find((s) => s.sprint_status === 'active') || sprints[0];
        const summary = chosen ? sprintSummary(chosen) : null;
        const burndown = [];
        if (summary && summary.start_date && summary.end_date) {
            const start = Date.parse(summary.start_date);
            const days = Math.max(1, Math.round((Date.parse(summary.end_date) - start) / DAY));
            for (let i = 0; i <= days; i += 1) {
                const at = start + i * DAY;
                burndown.push({
                    date: dayText(at), ideal: summary.total_points * (1 - i / days),
                    remaining: at <= clock.nowMs() ? summary.total_points - summary.done_points * (i / days) : null,
                    scope_added: 0,
                });
            }
        }
        return ok(res, {
            sprint: summary, burndown, median_cycle_days: 3.5, previous_median_cycle_days: 4,
            sprints: sprints.map((s) => ({ id: s.id, name: s.name, sprint_status: s.sprint_status })),
            velocity: sprints.filter((s) => s.sprint_status === 'completed').map((s) => {
                const v = sprintSummary(s);
                return { sprint_id: s.id, name: s.name, committed_points: v.committed_points, completed_points: v.done_points };
            }),
        });
    }));
    app.get('/api/v1/software-reports/cycle-time', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        const open = tasksOf(project.id).filter((t) => !isDone(t) && (Number(t.progress) || 0) > 0);
        const oldest = open[0];
        return ok(res, {
            completed_count: tasksOf(project.id).filter(isDone).length, median_cycle_days: 3.5, p85_cycle_days: 7,
            previous_median_cycle_days: 4, reopened_count: 1,
            oldest_active_item: oldest ? { task_key: oldest.task_key, name: oldest.name, age_days: 6 } : null,
            trend: [0, 1, 2, 3].map((w) => ({ week_start: dayText(clock.nowMs() - (3 - w) * 7 * DAY), issue_count: 2 + w, median_days: 4 - w * 0.5 })),
        });
    }));
    app.get('/api/v1/software-reports/flow', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        const active = phasesOf(project.id).find((p) => p.sprint_status === 'active');
        const statuses = store.collection('task_statuses').filter((s) => s.project_id === project.id);
        const categoryOf = { 'To do': 'todo', Doing: 'doing', Done: 'done' };
        return ok(res, {
            sprint: active ? { id: active.id, name: active.name } : null,
            statuses: statuses.map((s) => ({
                id: s.id, name: s.name, color_code: s.color_code, category: categoryOf[s.category_name] || 'todo',
                issue_count: tasksOf(project.id).filter((t) => t.status_id === s.id).length,
            })),
            blocked_count: tasksOf(project.id).filter((t) => t.is_blocked).length,
            throughput_count: tasksOf(project.id).filter(isDone).length, previous_throughput_count: 3, throughput_days: 14,
        });
    }));
    const reportData = (project, definition) => {
        const rows = new Map();
        tasksOf(project.id).forEach((t) => {
            const key = definition.group_by === 'status' ? t.status_id : definition.group_by === 'epic' ? (t.epic_id || 'none')
                : (t.assignees && t.assignees[0]) || 'none';
            const label = definition.group_by === 'status' ? statusOf(t).name : definition.group_by === 'epic'
                ? ((store.find('project_epics', t.epic_id) || {}).name || 'No epic')
                : ((memberView(key) || { user: { name: 'Unassigned' } }).user.name);
            const value = definition.metric === 'points' ? Number(t.story_points) || 0 : 1;
            const row = rows.get(key) || { key, label, color: null, value: 0 };
            row.value += value;
            rows.set(key, row);
        });
        const list = [...rows.values()];
        return { rows: list, total: list.reduce((s, r) => s + r.value, 0), unit: definition.metric === 'points' ? 'points' : 'count' };
    };
    const definitionOf = (body) => ({
        source: body.source || 'items', metric: body.metric || 'count', group_by: body.group_by || 'assignee', filter: body.filter || 'all',
    });
    app.get('/api/v1/software-reports/custom', signedIn((req, res, user) => {
        const project = projectOf(user, req.query.project_id);
        return ok(res, store.collection('custom_reports').filter((r) => r.project_id === project.id));
    }));
    app.post('/api/v1/software-reports/custom/preview', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        return ok(res, reportData(project, definitionOf(req.body)));
    }));
    app.post('/api/v1/software-reports/custom', signedIn((req, res, user) => {
        const project = projectOf(user, req.body.project_id);
        if (typeof req.body.name !== 'string' || !req.body.name.trim()) return refuse(res, 'A report needs a name');
        const report = store.insert('custom_reports', {
            project_id: project.id, name: req.body.name.trim(), ...definitionOf(req.body),
            visualization: req.body.visualization || 'bar', visibility: req.body.visibility || 'project', created_by: user.id,
        });
        return ok(res, report);
    }));
    const reportOf = (user, projectId, id) => {
        const project = projectOf(user, projectId);
        const report = store.find('custom_reports', id);
        if (!report || report.project_id !== project.id) throw new HttpError(404, 'Report not found');
        return { project, report };
    };
    app.get('/api/v1/software-reports/custom/:id/data', signedIn((req, res, user) => {
        const { project, report } = reportOf(user, req.query.project_id, req.params.id);
        return ok(res, reportData(project, report));
    }));
    app.delete('/api/v1/software-reports/custom/:id', signedIn((req, res, user) => {
        const { report } = reportOf(user, req.query.project_id, req.params.id);
        if (report.visibility === 'private' && report.created_by !== user.id) return refuse(res, 'Only its author can delete this report');
        store.remove('custom_reports', report.id);
        return ok(res, null);
    }));

    require('./_planning_more')(app, ctx, { text, projectOf, teamProjects, tasksOf, statusOf, isDone, memberView, phasesOf, memberOfUser, WEEKDAYS });
};
