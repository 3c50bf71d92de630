'use strict';
// Tasks of the demo projects: the grouped task list (by status, priority or phase, with its filters, sorts
// and the sub-task rows of a row), one task's detail, and the project's statuses, status categories, phases,
// priorities, labels and members. Every route needs a signed-in session (401 otherwise).
//
// Seeded records have stable ids: the project ids.stable('project', 1), its tasks ids.stable('task', n),
// statuses ('task_status', n), phases ('task_phase', n), priorities ('task_priority', n), labels
// ('label', n) and status categories ('status_category', n).

const { memberOfUser } = require('./_people');
const { DAY, dayAfter } = require('./_days');
const ledger = require('./_ledger');


const CATEGORIES = [
    { name: 'To do', color_code: '#94a3b8' },
    { name: 'Doing', color_code: '#3b82f6' },
    { name: 'Done', color_code: '#22c55e' },
];
const STATUSES = [
    { name: 'To do', category: 1, color_code: '#94a3b8' },
    { name: 'In progress', category: 2, color_code: '#3b82f6' },
    { name: 'Review', category: 2, color_code: '#a855f7' },
    { name: 'Done', category: 3, color_code: '#22c55e' },
];
const PRIORITIES = [
    { name: 'Low', value: 0, color_code: '#22c55e' },
    { name: 'Medium', value: 1, color_code: '#eab308' },
    { name: 'High', value: 2, color_code: '#f97316' },
    { name: 'Critical', value: 3, color_code: '#ef4444' },
];
const PHASES = [
    { name: 'Plan', color_code: '#0ea5e9' },
    { name: 'Build', color_code: '#6366f1' },
    { name: 'Launch', color_code: '#f43f5e' },
];
const LABELS = [
    { name: 'Bug', color_code: '#e11d48' },
    { name: 'Design', color_code: '#8b5cf6' },
    { name: 'Backend', color_code: '#0d9488' },
];
// [name, status, priority, phase (0: none), assignees, labels, start day, due day, progress, parent]
// Days are counted from the seed's "now"; members are team members 1 to 4 (the guest is never assigned).
const TASKS = [
    ['Write the launch plan', 4, 3, 1, [1], [2], -20, -10, 100, 0],
    ['Design the board view', 3, 3, 2, [2, 3], [2], -8, 2, 80, 0],
    ['Build the sync service', 2, 4, 2, [4], [3], -5, 5, 40, 0],
    ['Fix the login timeout', 2, 4, 2, [4, 1], [1, 3], -2, 1, 60, 0],
    ['Prepare the release notes', 1, 2, 3, [3], [], 3, 12, 0, 0],
    ['Plan the beta feedback round', 1, 1, 0, [], [], null, null, 0, 0],
    ['Draft the onboarding email', 1, 2, 3, [2], [2], 4, 9, 0, 0],
    ['Review the accessibility audit', 3, 2, 2, [1, 2, 3], [2], -3, 3, 50, 0],
    ['Document the sync protocol', 4, 3, 2, [4], [3], -6, -1, 100, 3],
    ['Load-test the sync service', 1, 3, 2, [4], [3], 2, 6, 0, 3],
    ['Retry policy for failed syncs', 1, 2, 2, [], [3], null, 7, 0, 10],
];

// The other demo projects (ids.stable('project', n), n = 2 to 9 and 100 to 129) serve as many tasks as their project rows
// claim (routes/projects.js): three statuses each, the claimed number of them done, the rest split between
// "To do" and "In progress". Their tasks are nobody's (so the people, member and time screens stay as the
// demo project makes them) and have ids ids.stable('task', 1000 * n + k); their statuses
// ids.stable('task_status', 10 * n + k).
const DEMO_STATUSES = [
    { name: 'To do', category: 1, color_code: '#94a3b8' },
    { name: 'In progress', category: 2, color_code: '#3b82f6' },
    { name: 'Done', category: 3, color_code: '#22c55e' },
];
// [project n, key, tasks, done, verbs, objects]: names are "<verb> the <object>", in order.
const DEMO_TASKS = [
    [2, 'WEB', 34, 21, ['Draft', 'Review', 'Build'],
        ['site map', 'home page', 'pricing page', 'blog layout', 'contact form', 'navigation menu',
            'footer links', 'style guide', 'image library', 'search page', 'cookie banner', 'page templates']],
    [3, 'MOB', 18, 0, ['Sketch', 'Build'],
        ['sign-in flow', 'task inbox', 'offline cache', 'push settings', 'widget screen', 'dark mode',
            'share sheet', 'store listing', 'crash reporting']],
    [4, 'MKT', 12, 5, ['Plan', 'Ship'],
        ['newsletter', 'partner posts', 'webinar', 'landing page', 'ad budget', 'press kit']],
    [5, 'DWM', 27, 9, ['Map', 'Migrate', 'Verify'],
        ['orders table', 'customer table', 'invoice history', 'stock levels', 'shipment log', 'price lists',
            'supplier data', 'audit trail', 'nightly reports']],
    [6, 'CPT', 41, 41, ['Design', 'Build', 'Test'],
        ['account page', 'ticket view', 'file upload', 'invoice download', 'user roles', 'password reset',
            'status page', 'help centre', 'order tracking', 'contact details', 'usage charts', 'language menu',
            'welcome tour', 'notice board']],
    [7, 'SUP', 3, 0, ['Write'], ['escalation rules', 'reply templates', 'on-call rota']],
    [8, 'OFM', 15, 15, ['Book', 'Pack', 'Set up'],
        ['meeting rooms', 'network desk', 'kitchen', 'server rack', 'mail room']],
    [9, 'CRM', 9, 4, ['Export', 'Archive', 'Retire'], ['contact records', 'deal history', 'mailbox link']],
];

// The tasks of the thirty "<word> Initiative" projects (n = 100 to 129, projects.js), as many as their rows
// claim, named from these words.
// Days after its due day that a done task was completed, by its place in the project.
const FINISHED_SHIFT = [0, -1, 2, 0, 1, -2];
// Open tasks waiting on something outside the team ("<project n>:<k>").
const BLOCKED = new Set(['2:30', '3:12', '5:20']);
const INITIATIVE_VERBS = ['Scope', 'Plan', 'Build', 'Review'];
const INITIATIVE_OBJECTS = ['requirements', 'budget', 'timeline', 'kick-off', 'vendor list', 'risk log', 'status report',
    'handover notes'];

function demoProjectTasks({ data, seedIds, day, dueDay }) {
    const rows = [...DEMO_TASKS];
    for (let n = 100; n < 130; n += 1) {
        const project = (data.projects || []).find((p) => p.id === seedIds.stable('project', n));
        if (project && project.extra_tasks > 0) {
            rows.push([n, project.key, project.extra_tasks, project.extra_done || 0, INITIATIVE_VERBS, INITIATIVE_OBJECTS]);
        }
    }
    for (const [n, key, count, done, verbs, objects] of rows) {
        const projectId = seedIds.stable('project', n);
        const statuses = DEMO_STATUSES.map((s, k) => ({
            id: seedIds.stable('task_status', 10 * n + k + 1),
            project_id: projectId,
            name: s.name,
            color_code: s.color_code,
            category_id: data.status_categories[s.category - 1].id,
            category_name: CATEGORIES[s.category - 1].name,
        }));
        data.task_statuses.push(...statuses);
        const open = count - done;
        for (let k = 0; k < count; k += 1) {
            // Done tasks first, then "In progress" (a third of the open ones), then "To do".
            const status = k < done ? statuses[2] : k < done + Math.ceil(open / 3) ? statuses[1] : statuses[0];
            const name = `${verbs[Math.floor(k / objects.length) % verbs.length]} the ${objects[k % objects.length]}`;
            const due = k - done + 3;
            data.tasks.push({
                id: seedIds.stable('task', 1000 * n + k + 1),
                project_id: projectId,
                name,
                task_key: `${key}-${k + 1}`,
                description: `<p>${name}.</p>`,
                status_id: status.id,
                priority_id: data.task_priorities[k % 3].id,
                phase_id: null,
                parent_task_id: null,
                assignees: [],
                labels: [],
                start_date: dueDay(due - 4),
                end_date: dueDay(due),
                // Done on the due day, a day or two early, or a day or two late (never after now).
                completed_at: status === statuses[2] ? day(Math.min(0, due + FINISHED_SHIFT[k % FINISHED_SHIFT.length])) : null,
                progress: status === statuses[2] ? 100 : status === statuses[1] ? 50 : 0,
                estimated_hours: 2 + (k % 4) * 2,
                logged_hours: 0,
                story_points: (k % 3) + 1,
                is_blocked: status !== statuses[2] && BLOCKED.has(`${n}:${k + 1}`),
                archived: false,
                sort_order: k,
                reporter_id: seedIds.stable('user', 1),
                created_at: day(-40 + k),
                updated_at: day(-2),
                custom_column_values: {},
                subscribers: [],
                billable: true,
                weight: null,
                schedule_id: null,
            });
        }
        // The project row now counts these tasks instead of claiming them.
        const project = (data.projects || []).find((p) => p.id === projectId);
        if (project) {
            project.extra_tasks = Math.max(0, (project.extra_tasks || 0) - count);
            project.extra_done = Math.max(0, (project.extra_done || 0) - done);
        }
    }
}

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, ids } = ctx;
    const projectId = ids.stable('project', 1);

    store.addSeed('tasks', ({ data, ids: seedIds, clock }) => {
        const teamId = seedIds.stable('team', 1);
        const now = clock.nowMs();
        const day = (n) => (n === null ? null : new Date(now + n * DAY).toISOString());
        // Start and due dates are days (_days.js), n days from today.
        const dueDay = (n) => dayAfter(now, n);
        if (!Array.isArray(data.projects)) data.projects = [];
        if (!data.projects.some((p) => p.id === projectId)) {
            data.projects.push({
                id: projectId, team_id: teamId, name: 'Tallowen Launch', key: 'TLW', color_code: '#6366f1',
            });
        }
        data.status_categories = CATEGORIES.map((c, i) => ({ id: seedIds.stable('status_category', i + 1), ...c }));
        data.task_statuses = STATUSES.map((s, i) => ({
            id: seedIds.stable('task_status', i + 1),
            project_id: projectId,
            name: s.name,
            color_code: s.color_code,
            category_id: data.status_categories[s.category - 1].id,
            category_name: CATEGORIES[s.category - 1].name,
        }));
        data.task_priorities = PRIORITIES.map((p, i) => ({ id: seedIds.stable('task_priority', i + 1), ...p }));
        data.task_phases = PHASES.map((p, i) => ({
            id: seedIds.stable('task_phase', i + 1), project_id: projectId, ...p,
        }));
        data.labels = LABELS.map((l, i) => ({ id: seedIds.stable('label', i + 1), team_id: teamId, ...l }));
        data.tasks = TASKS.map((t, i) => {
            const [name, status, priority, phase, members, labels, start, due, progress, parent] = t;
            const statusRecord = data.task_statuses[status - 1];
            return {
                id: seedIds.stable('task', i + 1),
                project_id: projectId,
                name,
                task_key: `TLW-${i + 1}`,
                description: `<p>${name}.</p>`,
                status_id: statusRecord.id,
                priority_id: data.task_priorities[priority - 1].id,
                phase_id: phase ? data.task_phases[phase - 1].id : null,
                parent_task_id: parent ? seedIds.stable('task', parent) : null,
                assignees: members.map((m) => seedIds.stable('team_member', m)),
                labels: labels.map((l) => seedIds.stable('label', l)),
                start_date: dueDay(start),
                end_date: dueDay(due),
                completed_at: statusRecord.category_name === 'Done' ? day(due === null ? 0 : due) : null,
                progress,
                estimated_hours: 4 + (i % 5) * 2,
                logged_hours: progress > 0 ? (progress / 100) * (4 + (i % 5) * 2) : 0,
                story_points: (i % 4) + 1,
                is_blocked: false,
                archived: false,
                sort_order: i,
                reporter_id: seedIds.stable('user', 1),
                created_at: day(-30 + i),
                updated_at: day(-1),
                custom_column_values: {},
                subscribers: [],
                billable: true,
                weight: null,
                schedule_id: null,
            };
        });
        demoProjectTasks({ data, seedIds, day, dueDay });
    });

    const { requireUser } = ctx.sessions;
    const requireProject = (id) => {
        if (!store.find('projects', id)) throw new HttpError(404, 'Project not found');
    };
    const idSet = (text) => new Set(String(text || '').split(' ').filter(Boolean));

    const memberRecord = (memberId) => {
        const p = ledger.person(ctx, memberId);
        if (!p) return null;
        return { id: p.id, team_member_id: p.id, name: p.name, email: p.email, avatar_url: p.avatar_url, user_id: p.user_id };
    };
    const labelRecord = (id) => {
        const label = store.find('labels', id);
        return label && { id: label.id, name: label.name, color_code: label.color_code };
    };
    const childrenOf = (task) => store.collection('tasks').filter((t) => t.parent_task_id === task.id && !t.archived);
    const userName = (id) => {
        const user = store.find('users', id);
        return user ? user.name : null;
    };

    // A row of the list, in the service's mixed key style.
    const row = (task) => {
        const status = store.find('task_statuses', task.status_id);
        const priority = store.find('task_priorities', task.priority_id);
        const phase = task.phase_id && store.find('task_phases', task.phase_id);
        const parent = task.parent_task_id && store.find('tasks', task.parent_task_id);
        return {
            id: task.id,
            name: task.name,
            task_key: task.task_key,
            originalStatusId: task.status_id,
            statusColor: status ? status.color_code : null,
            originalPriorityId: task.priority_id,
            priorityColor: priority ? priority.color_code : null,
            parent_task_id: task.parent_task_id,
            parent_is_subtask: Boolean(parent && parent.parent_task_id),
            dueDate: task.end_date,
            startDate: task.start_date,
            completed_at: task.completed_at,
            progress: task.progress,
            assignees: task.assignees,
            assignee_names: task.assignees.map(memberRecord).filter(Boolean),
            all_labels: task.labels.map(labelRecord).filter(Boolean),
            sub_tasks_count: childrenOf(task).length,
            comments_count: 0,
            attachments_count: 0,
            has_dependencies: false,
            assignee_scope_readonly: Boolean(task.assignee_scope_readonly),
            description: task.description,
            phase: phase ? phase.name : null,
            due_time: null,
            timeTracking: { estimated: task.estimated_hours, logged: task.logged_hours },
            createdAt: task.created_at,
            updatedAt: task.updated_at,
            reporter: userName(task.reporter_id),
            story_points: task.story_points,
            is_blocked: task.is_blocked,
            issue_type: null,
            latest_comment: null,
            latest_comment_author: null,
            latest_comment_at: null,
            custom_column_values: task.custom_column_values,
        };
    };

    // The tasks of a project that the query's filters let through, in the query's order.
    const filtered = (id, query, user) => {
        const search = String(query.search || '').trim().toLowerCase();
        // The backlog's epic filter and its quick filters ("mine", "bugs", "blocked").
        const epic = query.epics ? String(query.epics) : null;
        const quick = idSet(query.quick_filters);
        const me = user && quick.has('mine') ? memberOfUser(ctx, user) : null;
        const statuses = idSet(query.statuses);
        const members = idSet(query.members);
        const labels = idSet(query.labels);
        const priorities = idSet(query.priorities);
        const archived = query.archived === 'true';
        const tasks = store.collection('tasks').filter((t) =>
            t.project_id === id &&
            t.archived === archived &&
            (!search || t.name.toLowerCase().includes(search) || t.task_key.toLowerCase().includes(search)) &&
            (!statuses.size || statuses.has(t.status_id)) &&
            (!members.size || t.assignees.some((m) => members.has(m))) &&
            (!labels.size || t.labels.some((l) => labels.has(l))) &&
            (!priorities.size || priorities.has(t.priority_id)) &&
            (!epic || t.epic_id === epic) &&
            (!quick.has('mine') || Boolean(me && t.assignees.includes(me.id))) &&
            (!quick.has('bugs') || t.issue_type === 'bug') &&
            (!quick.has('blocked') || t.is_blocked === true));
        const sortKeys = {
            name: (t) => t.name.toLowerCase(),
            end_date: (t) => t.end_date || '',
            start_date: (t) => t.start_date || '',
            priority: (t) => (store.find('task_priorities', t.priority_id) || { value: -1 }).value,
            status: (t) => store.collection('task_statuses').findIndex((s) => s.id === t.status_id),
            created_at: (t) => t.created_at || '',
            updated_at: (t) => t.updated_at || '',
            completed_at: (t) => t.completed_at || '',
        };
        const key = sortKeys[query.field] || ((t) => t.sort_order);
        const direction = sortKeys[query.field] && query.order === 'desc' ? -1 : 1;
        return tasks.sort((a, b) => {
            const x = key(a);
            const y = key(b);
            return (x < y ? -1 : x > y ? 1 : 0) * direction || a.sort_order - b.sort_order;
        });
    };

    // For the other task modules (tasks_*.js): the row form, the records of people and labels, the project.
    ctx.tasks = { projectId, row, memberRecord, labelRecord, childrenOf, requireProject };

    app.get('/api/v1/tasks/list/v3/:projectId', handler((req, res) => {
        const user = requireUser(req);
        requireProject(req.params.projectId);
        const tasks = filtered(req.params.projectId, req.query, user);
        if (req.query.parent_task) {
            return ok(res, { allTasks: tasks.filter((t) => t.parent_task_id === req.query.parent_task).map(row) });
        }
        const topLevel = tasks.filter((t) => !t.parent_task_id);
        const grouping = req.query.group === 'priority' || req.query.group === 'phase' ? req.query.group : 'status';
        let groups;
        if (grouping === 'status') {
            groups = store.collection('task_statuses').filter((s) => s.project_id === req.params.projectId).map((s) => ({
                id: s.id, title: s.name, color: s.color_code, category_id: s.category_id,
                tasks: topLevel.filter((t) => t.status_id === s.id),
            }));
        } else if (grouping === 'priority') {
            groups = [...store.collection('task_priorities')].sort((a, b) => b.value - a.value).map((p) => ({
                id: p.id, title: p.name, color: p.color_code, category_id: null,
                tasks: topLevel.filter((t) => t.priority_id === p.id),
            }));
        } else {
            groups = store.collection('task_phases').filter((p) => p.project_id === req.params.projectId).map((p) => ({
                id: p.id, title: p.name, color: p.color_code, category_id: null,
                tasks: topLevel.filter((t) => t.phase_id === p.id),
            }));
            groups.push({ id: 'Unmapped', title: 'Unmapped', color: null, category_id: null,
                tasks: topLevel.filter((t) => !t.phase_id) });
        }
        const includeEmpty = req.query.include_empty === 'true';
        const body = groups
            .filter((g) => includeEmpty || g.tasks.length > 0)
            .map((g) => ({ ...g, tasks: g.tasks.map(row) }));
        return ok(res, { groups: body });
    }));

    app.get('/api/v1/tasks/info', handler((req, res) => {
        const user = requireUser(req);
        const task = store.find('tasks', String(req.query.task_id || ''));
        if (!task || task.project_id !== req.query.project_id) return ok(res, { task: null });
        const project = store.find('projects', task.project_id);
        if (!project || project.team_id !== user.active_team_id) return ok(res, { task: null });
        ctx.projects.projectFor(user, project.id);
        const status = store.find('task_statuses', task.status_id);
        const children = childrenOf(task);
        const done = children.filter((c) => {
            const s = store.find('task_statuses', c.status_id);
            return s && s.category_name === 'Done';
        }).length;
        const estimate = Math.round(task.estimated_hours * 60);
        return ok(res, {
            task: {
                id: task.id,
                name: task.name,
                project_id: task.project_id,
                task_key: task.task_key,
                description: task.description,
                status_id: task.status_id,
                status_color: status ? status.color_code : null,
                priority_id: task.priority_id,
                phase_id: task.phase_id,
                parent_task_id: task.parent_task_id,
                start_date: task.start_date,
                end_date: task.end_date,
                created_at: task.created_at,
                updated_at: task.updated_at,
                reporter: userName(task.reporter_id),
                assignees: task.assignees,
                labels: task.labels.map(labelRecord).filter(Boolean),
                sub_tasks_count: children.length,
                completed_count: done,
                total_tasks_count: children.length,
                complete_ratio: task.progress,
                assignee_scope_readonly: Boolean(task.assignee_scope_readonly),
                billable: task.billable,
                total_hours: Math.floor(estimate / 60),
                total_minutes: estimate % 60,
                schedule_id: task.schedule_id,
                story_points: task.story_points,
                epic_id: task.epic_id || null,
                issue_type: task.issue_type || null,
                release_id: task.release_id || null,
                is_blocked: task.is_blocked,
                custom_column_values: task.custom_column_values,
            },
        });
    }));

    app.get('/api/v1/statuses/categories', handler((req, res) => {
        requireUser(req);
        return ok(res, store.collection('status_categories'));
    }));

    app.get('/api/v1/statuses', handler((req, res) => {
        requireUser(req);
        const list = store.collection('task_statuses').filter((s) => s.project_id === req.query.project);
        return ok(res, list.map(({ id, name, color_code, category_name, category_id }) =>
            ({ id, name, color_code, category_name, category_id })));
    }));

    app.get('/api/v1/task-phases', handler((req, res) => {
        requireUser(req);
        const list = store.collection('task_phases').filter((p) => p.project_id === req.query.id);
        // A phase of a software project is also a sprint: its sprint fields come along when it has them.
        return ok(res, list.map(({ id, name, color_code, start_date, end_date, sprint_goal, sprint_status,
            scope_added_count }) => ({
            id, name, color_code,
            ...(sprint_status === undefined ? {} : {
                start_date, end_date, sprint_goal, sprint_status, scope_added_count,
            }),
        })));
    }));

    app.get('/api/v1/task-priorities', handler((req, res) => {
        requireUser(req);
        return ok(res, store.collection('task_priorities'));
    }));

    app.get('/api/v1/labels', handler((req, res) => {
        const user = requireUser(req);
        // Without a project: the labels of the user's active team.
        const project = req.query.project === undefined ? null : store.find('projects', String(req.query.project));
        const teamId = req.query.project === undefined ? user.active_team_id : project && project.team_id;
        const labels = teamId ? store.collection('labels').filter((l) => l.team_id === teamId) : [];
        const usage = (label) => store.collection('tasks').filter((t) => (t.labels || []).includes(label.id)).length;
        return ok(res, labels.map(({ id, name, color_code }) => ({ id, name, color_code, usage: usage({ id }) })));
    }));

    app.get('/api/v1/team-members/all', handler((req, res) => {
        const user = requireUser(req);
        return ok(res, ledger.teamMembers(ctx, user.active_team_id).map((m) => ({ ...memberRecord(m.id), is_pending: false })));
    }));
};
