'use strict';
// Project templates and task templates. Four built-in templates that every team sees ("Software
// development", "Marketing campaign", "Client onboarding", "Event planning"; ids.stable('tallowen_template',
// n)), two library templates of the demo team (ids.stable('custom_template', n)) and two task templates
// (ids.stable('task_template', n)). Projects made from a template get its statuses, phases and tasks in the
// tasks module's collections, so their task lists show at once. Library and task templates can be changed by
// owners, administrators and the person who made them. Each route answers only within a signed-in session
// (without one the request is left to the other modules); the module uses the project helpers of
// routes/projects.js (ctx.projects).

const BUILT_IN = [
    {
        name: 'Software development', color_code: '#1890ff', phase_label: 'Phase',
        description: 'Plan, build and ship a product increment.',
        phases: [['Discovery', '#0ea5e9'], ['Build', '#6366f1'], ['Release', '#f43f5e']],
        status: [['To do', 1], ['In progress', 2], ['Code review', 2], ['Done', 3]],
        labels: [['Bug', '#e11d48'], ['Feature', '#22c55e'], ['Tech debt', '#a855f7']],
        // [name, status, priority, phase, minutes, parent (1-based, 0: none)]
        tasks: [['Define the scope', 'To do', 'High', 'Discovery', 120, 0],
            ['Design the architecture', 'To do', 'High', 'Discovery', 240, 0],
            ['Review the design with the team', 'To do', 'Medium', 'Discovery', 60, 2],
            ['Build the first feature', 'To do', 'Medium', 'Build', 480, 0],
            ['Write the tests', 'To do', 'Medium', 'Build', 240, 0],
            ['Prepare the release', 'To do', 'High', 'Release', 120, 0]],
    },
    {
        name: 'Marketing campaign', color_code: '#f43f5e', phase_label: 'Stage',
        description: 'From the brief to the campaign report.',
        phases: [['Plan', '#0ea5e9'], ['Create', '#8b5cf6'], ['Launch', '#f97316']],
        status: [['Backlog', 1], ['Drafting', 2], ['Approval', 2], ['Published', 3]],
        labels: [['Social', '#0ea5e9'], ['Email', '#eab308']],
        tasks: [['Write the brief', 'Backlog', 'High', 'Plan', 90, 0],
            ['Pick the channels', 'Backlog', 'Medium', 'Plan', 60, 0],
            ['Draft the copy', 'Backlog', 'Medium', 'Create', 180, 0],
            ['Design the visuals', 'Backlog', 'Medium', 'Create', 240, 0],
            ['Schedule the posts', 'Backlog', 'Low', 'Launch', 45, 0],
            ['Report the results', 'Backlog', 'Low', 'Launch', 90, 0]],
    },
    {
        name: 'Client onboarding', color_code: '#14b8a6', phase_label: 'Phase',
        description: 'Welcome a new client and set up the work together.',
        phases: [['Kick-off', '#14b8a6'], ['Set-up', '#6366f1']],
        status: [['To do', 1], ['Waiting for client', 2], ['Done', 3]],
        labels: [],
        tasks: [['Hold the kick-off meeting', 'To do', 'High', 'Kick-off', 60, 0],
            ['Collect the contacts', 'To do', 'Medium', 'Kick-off', 30, 0],
            ['Share the portal', 'To do', 'Medium', 'Set-up', 30, 0],
            ['Agree on the reporting rhythm', 'To do', 'Low', 'Set-up', 30, 0]],
    },
    {
        name: 'Event planning', color_code: '#eab308', phase_label: 'Phase',
        description: 'A conference, a meet-up or a team day.',
        phases: [['Prepare', '#eab308'], ['Run', '#22c55e'], ['Follow up', '#64748b']],
        status: [['Open', 1], ['Booked', 2], ['Done', 3]],
        labels: [['Venue', '#0ea5e9'], ['Catering', '#f97316']],
        tasks: [['Book the venue', 'Open', 'High', 'Prepare', 120, 0],
            ['Send the invitations', 'Open', 'Medium', 'Prepare', 60, 0],
            ['Order the catering', 'Open', 'Medium', 'Prepare', 45, 0],
            ['Welcome the guests', 'Open', 'Medium', 'Run', 180, 0],
            ['Send the thank-you notes', 'Open', 'Low', 'Follow up', 30, 0]],
    },
];

const TASK_TEMPLATES = [
    {
        name: 'Release checklist', scope: 'team', by: 1,
        tasks: [{ name: 'Freeze the branch', total_minutes: 30 },
            { name: 'Run the test suite', total_minutes: 120, sub_tasks: [
                { name: 'Unit tests', total_minutes: 60 }, { name: 'End-to-end tests', total_minutes: 60 }] },
            { name: 'Write the release notes', total_minutes: 90 },
            { name: 'Publish', total_minutes: 30 }],
    },
    {
        name: 'New hire onboarding', scope: 'organization', by: 2,
        tasks: [{ name: 'Prepare the laptop', total_minutes: 60 },
            { name: 'Accounts and access', total_minutes: 45, sub_tasks: [
                { name: 'Email', total_minutes: 15 }, { name: 'Tallowen', total_minutes: 15 },
                { name: 'Code host', total_minutes: 15 }] },
            { name: 'Plan the first week', total_minutes: 120 }],
    },
];

const SCOPES = ['team', 'organization'];
const ADVANCED = ['use_manual_progress', 'use_weighted_progress', 'use_time_progress', 'auto_assign_task_creator',
    'restrict_task_creation', 'phase_assignees_enabled'];

const samples = require('../lib/sample_files');

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const projects = () => ctx.projects;

    // A definition in the service's template form, from the compact rows above.
    const definitionOf = (t, seedIds, prefix) => {
        const categoryId = (n) => seedIds.stable('status_category', n);
        const taskId = (n) => `${prefix}-t${n}`;
        return {
            name: t.name, color_code: t.color_code, phase_label: t.phase_label, notes: t.description,
            description: t.description,
            phases: t.phases.map(([name, color]) => ({ name, color_code: color })),
            status: t.status.map(([name, category], i) => ({ name, category_id: categoryId(category), sort_order: i })),
            labels: t.labels.map(([name, color]) => ({ name, color_code: color })),
            tasks: t.tasks.map(([name, status, priority, phase, minutes, parent], i) => ({
                id: taskId(i + 1), name, status_name: status, priority_name: priority, phase_name: phase,
                parent_task_id: parent ? taskId(parent) : null, description: null, total_minutes: minutes,
            })),
        };
    };

    store.addSeed('projects_templates', ({ data, ids: seedIds, clock: seedClock }) => {
        const teamId = seedIds.stable('team', 1);
        const created = (days) => new Date(seedClock.nowMs() - days * 24 * 60 * 60 * 1000).toISOString();
        data.tallowen_templates = BUILT_IN.map((t, i) => {
            const id = seedIds.stable('tallowen_template', i + 1);
            // The first two built-in templates have a picture that this stand-in draws (see /template-pictures).
            const image = i < 2 ? `/template-pictures/${i + 1}.png` : null;
            return { id, image_url: image, created_at: created(400), ...definitionOf(t, seedIds, id.slice(0, 8)) };
        });
        const agency = definitionOf(BUILT_IN[0], seedIds, 'agency');
        const sprint = definitionOf(BUILT_IN[0], seedIds, 'sprint');
        data.custom_templates = [
            {
                ...agency, id: seedIds.stable('custom_template', 1), team_id: teamId, name: 'Agency website',
                color_code: '#164c9b', scope: 'team', created_by: seedIds.stable('user', 1), created_at: created(30),
                includes: { project: { statuses: true, phases: true, labels: true, customColumns: false },
                    projectSettings: { category: true, hoursPerDay: true, advanced: true, budget: true } },
                settings: { category_id: seedIds.stable('project_category', 1), hours_per_day: 7.5,
                    advanced: { use_manual_progress: false, use_weighted_progress: false, use_time_progress: true,
                        auto_assign_task_creator: true, restrict_task_creation: false, phase_assignees_enabled: false },
                    budget: { amount: 12000, currency: 'EUR' } },
            },
            {
                ...sprint, id: seedIds.stable('custom_template', 2), team_id: teamId, name: 'Sprint kickoff',
                color_code: '#6366f1', scope: 'organization', created_by: seedIds.stable('user', 3), created_at: created(12),
                tasks: sprint.tasks.slice(0, 3), includes: { projectSettings: { hoursPerDay: true } },
                settings: { hours_per_day: 6 },
            },
        ];
        data.task_templates = TASK_TEMPLATES.map((t, i) => ({
            id: seedIds.stable('task_template', i + 1), team_id: teamId, name: t.name, scope: t.scope,
            created_by: seedIds.stable('user', t.by), created_at: created(20 - i * 5), tasks: t.tasks,
        }));
    });

    const canManage = (user, template) => projects().isTeamAdmin(user) || template.created_by === user.id;
    const entry = (user, t, custom) => ({
        id: t.id, name: t.name, image_url: t.image_url || null, color_code: t.color_code,
        task_count: (t.tasks || []).length, phase_count: (t.phases || []).length,
        scope: custom ? t.scope : null, can_manage: custom ? canManage(user, t) : false, created_at: t.created_at,
    });
    const definitionFields = (t) => ({
        id: t.id, name: t.name, description: t.description || null, phase_label: t.phase_label || 'Phase',
        color_code: t.color_code, notes: t.notes || '', phases: t.phases, status: t.status, labels: t.labels,
        tasks: t.tasks,
    });
    const builtIn = (id) => {
        const t = store.find('tallowen_templates', id);
        if (!t) throw new HttpError(404, 'Template not found');
        return t;
    };
    const library = (user, id) => {
        const t = store.find('custom_templates', id);
        if (!t || (t.team_id !== user.active_team_id && t.scope !== 'organization')) {
            throw new HttpError(404, 'Template not found');
        }
        return t;
    };
    const managed = (user, id) => {
        const t = library(user, id);
        if (!canManage(user, t)) throw new HttpError(403, 'Only the person who made this template or an administrator can change it');
        return t;
    };
    // The definition fields of a template payload.
    const fromPayload = (body) => ({
        name: typeof body.name === 'string' ? body.name.trim() : '', phase_label: body.phase_label || 'Phase',
        color_code: body.color_code || '#1890ff', notes: typeof body.notes === 'string' ? body.notes : '',
        phases: Array.isArray(body.phases) ? body.phases : [], status: Array.isArray(body.status) ? body.status : [],
        labels: Array.isArray(body.labels) ? body.labels : [], tasks: Array.isArray(body.tasks) ? body.tasks : [],
        includes: body.includes === undefined ? null : body.includes,
        settings: body.settings === undefined ? null : body.settings,
    });
    const copyName = (user, name) => {
        const taken = new Set(store.collection('custom_templates').filter((t) => t.team_id === user.active_team_id)
            .map((t) => t.name.toLowerCase()));
        let candidate = `Copy of ${name}`;
        for (let n = 2; taken.has(candidate.toLowerCase()); n += 1) candidate = `Copy of ${name} (${n})`;
        return candidate;
    };

    // A project made from a template definition: its statuses, phases and tasks.
    const projectFrom = (user, definition, { name, colorCode, startDate }) => {
        if (projects().isGuest(user)) throw new HttpError(403, 'Guests cannot create projects');
        const categories = store.collection('status_categories');
        const statuses = (definition.status || []).filter((s) => s && typeof s.name === 'string' && s.name.trim())
            .map((s) => ({ name: s.name.trim(), category: s.category_id || (categories[0] || {}).id }));
        const project = projects().createProject(user, { name, color_code: colorCode, start_date: startDate, statuses });
        const phaseIds = new Map();
        for (const phase of definition.phases || []) {
            if (!phase || typeof phase.name !== 'string' || !phase.name.trim()) continue;
            phaseIds.set(phase.name, store.insert('task_phases', {
                project_id: project.id, name: phase.name.trim(), color_code: phase.color_code || '#722ed1' }).id);
        }
        const projectStatuses = store.collection('task_statuses').filter((s) => s.project_id === project.id);
        const priorities = store.collection('task_priorities');
        const taskIds = new Map();
        for (const task of definition.tasks || []) {
            if (!task || typeof task.name !== 'string' || !task.name.trim()) continue;
            const status = projectStatuses.find((s) => s.name === task.status_name) || projectStatuses[0];
            const priority = priorities.find((p) => p.name === task.priority_name);
            const created = projects().addTask(project, user, {
                name: task.name.trim(), description: task.description, total_minutes: task.total_minutes,
                status_id: status && status.id, priority_id: priority ? priority.id : (priorities[1] || {}).id,
                phase_id: phaseIds.get(task.phase_name) || null,
                parent_task_id: task.parent_task_id ? taskIds.get(task.parent_task_id) : null,
            });
            taskIds.set(task.id || task.original_task_id, created.id);
        }
        return project;
    };

    const base = '/api/v1/project-templates';

    // Picture paths are served by this stand-in: the list names them with its own address.
    const pictureAddress = (req, path) => (path && path.startsWith('/') ? `http://${req.get('host')}${path}` : path);
    app.get(`${base}/tallowen-templates`, signedIn((req, res, user) => {
        return ok(res, store.collection('tallowen_templates')
            .map((t) => ({ ...entry(user, t, false), image_url: pictureAddress(req, t.image_url) })));
    }));
    // The pictures of the pictured templates: the sample PNG, at two sizes.
    app.get('/template-pictures/:n.png', (req, res) => {
        const n = parseInt(req.params.n, 10) || 1;
        res.type('png').send(n === 1 ? samples.png(320, 200) : samples.png(240, 180));
    });
    app.get(`${base}/tallowen-templates/:id`, signedIn((req, res) => {
        return ok(res, definitionFields(builtIn(req.params.id)));
    }));
    app.get(`${base}/custom-templates`, signedIn((req, res, user) => {
        const visible = store.collection('custom_templates')
            .filter((t) => t.team_id === user.active_team_id || t.scope === 'organization');
        return ok(res, visible.map((t) => entry(user, t, true)));
    }));

    app.post(`${base}/custom-template/from-tallowen`, signedIn((req, res, user) => {
        builtIn(req.body.tallowen_template_id);
        const fields = fromPayload(req.body);
        const name = typeof req.body.templateName === 'string' && req.body.templateName.trim() ? req.body.templateName.trim() : fields.name;
        if (!name) return refuse(res, 'Template name is required.');
        const made = store.insert('custom_templates', { ...fields, name, team_id: user.active_team_id, scope: 'team',
            created_by: user.id, created_at: clock.iso() });
        return ok(res, { id: made.id });
    }));

    // A library template from a project: what of it the includes ask for.
    app.post(`${base}/custom-template`, signedIn((req, res, user) => {
        const body = req.body || {};
        const project = projects().projectFor(user, body.project_id);
        const name = typeof body.templateName === 'string' ? body.templateName.trim() : '';
        if (!name) return refuse(res, 'Template name is required.');
        const include = body.projectIncludes || {};
        const settingsIncludes = body.projectSettingsIncludes || {};
        const taskIncludes = body.taskIncludes || {};
        const statuses = store.collection('task_statuses').filter((s) => s.project_id === project.id);
        const phases = store.collection('task_phases').filter((p) => p.project_id === project.id);
        const tasks = store.collection('tasks').filter((t) => t.project_id === project.id && !t.archived);
        const nameIn = (kind, id) => (store.find(kind, id) || {}).name || null;
        const made = store.insert('custom_templates', {
            team_id: user.active_team_id, name, color_code: project.color_code, phase_label: 'Phase', notes: '',
            scope: 'team', created_by: user.id, created_at: clock.iso(),
            phases: include.phases ? phases.map((p) => ({ name: p.name, color_code: p.color_code })) : [],
            status: statuses.map((s, i) => ({ name: s.name, category_id: s.category_id, sort_order: i })),
            labels: include.labels ? store.collection('labels').filter((l) => l.team_id === project.team_id)
                .map((l) => ({ name: l.name, color_code: l.color_code })) : [],
            tasks: tasks.filter((t) => taskIncludes.subtasks || !t.parent_task_id).map((t) => ({
                id: t.id, name: t.name, status_name: nameIn('task_statuses', t.status_id),
                priority_name: nameIn('task_priorities', t.priority_id),
                phase_name: taskIncludes.phase ? nameIn('task_phases', t.phase_id) : null,
                parent_task_id: t.parent_task_id, description: taskIncludes.description ? t.description : null,
                total_minutes: taskIncludes.estimation ? Math.round((t.estimated_hours || 0) * 60) : 0,
            })),
            includes: { project: include, projectSettings: settingsIncludes, tasks: taskIncludes,
                customColumns: Boolean(body.includeCustomColumns) },
            settings: {
                category_id: project.category_id, project_manager_id: project.project_manager_id,
                hours_per_day: project.hours_per_day, estimated_working_days: project.working_days,
                estimated_man_days: project.man_days,
                advanced: Object.fromEntries(ADVANCED.map((k) => [k, Boolean(project[k])])),
                budget: project.budget || { amount: null, currency: 'USD' },
            },
        });
        return ok(res, { id: made.id });
    }));

    app.get(`${base}/custom-template/:id`, signedIn((req, res, user) => {
        const t = library(user, req.params.id);
        return ok(res, { ...definitionFields(t), scope: t.scope, includes: t.includes || null, settings: t.settings || null });
    }));
    app.put(`${base}/custom-template/:id`, signedIn((req, res, user) => {
        const t = managed(user, req.params.id);
        const fields = fromPayload(req.body || {});
        if (!fields.name) return refuse(res, 'Template name is required.');
        Object.assign(t, fields);
        return ok(res, { id: t.id });
    }));
    app.patch(`${base}/custom-template/:id`, signedIn((req, res, user) => {
        const t = managed(user, req.params.id);
        const name = typeof req.body.name === 'string' ? req.body.name.trim() : '';
        if (!name) return refuse(res, 'Template name is required.');
        t.name = name;
        return ok(res, { id: t.id, name });
    }));
    app.patch(`${base}/custom-template/:id/scope`, signedIn((req, res, user) => {
        const t = managed(user, req.params.id);
        if (!SCOPES.includes(req.body.scope)) return refuse(res, 'Unknown scope');
        t.scope = req.body.scope;
        return ok(res, { id: t.id, scope: t.scope });
    }));
    app.post(`${base}/custom-template/:id/duplicate`, signedIn((req, res, user) => {
        const t = library(user, req.params.id);
        const { id: _id, ...rest } = JSON.parse(JSON.stringify(t));
        const made = store.insert('custom_templates', { ...rest, name: copyName(user, t.name), team_id: user.active_team_id,
            scope: 'team', created_by: user.id, created_at: clock.iso() });
        return ok(res, { id: made.id });
    }));
    app.delete(`${base}/custom-template/:id`, signedIn((req, res, user) => {
        store.remove('custom_templates', managed(user, req.params.id).id);
        return ok(res, null);
    }));

    const projectName = (value) => (typeof value === 'string' ? value.trim() : '');
    app.post(`${base}/import-template`, signedIn((req, res, user) => {
        const t = builtIn(req.body.template_id);
        const project = projectFrom(user, t, { name: projectName(req.body.project_name) || t.name, colorCode: req.body.color_code });
        return ok(res, { project_id: project.id });
    }));
    app.post(`${base}/import-custom-template`, signedIn((req, res, user) => {
        const body = req.body || {};
        const t = library(user, body.template_id);
        const name = projectName(body.project_name);
        if (!name) return refuse(res, 'A project needs a name');
        const start = typeof body.start_date === 'string' ? body.start_date.slice(0, 10) : null;
        const project = projectFrom(user, t, { name, colorCode: body.color_code, startDate: start });
        const o = body.settings_overrides || {};
        const has = (key) => Object.prototype.hasOwnProperty.call(o, key);
        if (has('category_id')) project.category_id = o.category_id;
        if (has('project_manager_id') && o.project_manager_id) project.project_manager_id = o.project_manager_id;
        if (has('hours_per_day')) project.hours_per_day = o.hours_per_day;
        if (has('estimated_working_days')) project.working_days = o.estimated_working_days;
        if (has('estimated_man_days')) project.man_days = o.estimated_man_days;
        if (has('advanced') && o.advanced) ADVANCED.forEach((k) => { if (k in o.advanced) project[k] = Boolean(o.advanced[k]); });
        if (has('budget')) project.budget = o.budget;
        return ok(res, { project_id: project.id });
    }));

    // Task templates.
    const taskBase = '/api/v1/task-templates';
    const taskTemplate = (user, id) => {
        const t = store.find('task_templates', id);
        if (!t || (t.team_id !== user.active_team_id && t.scope !== 'organization')) {
            throw new HttpError(404, 'Task template not found');
        }
        return t;
    };
    const managedTaskTemplate = (user, id) => {
        const t = taskTemplate(user, id);
        if (!canManage(user, t)) throw new HttpError(403, 'Only the person who made this template or an administrator can change it');
        return t;
    };
    const contentOf = (body) => {
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        const tasks = Array.isArray(body.tasks) ? body.tasks.filter((t) => t && typeof t === 'object') : [];
        return { name, tasks };
    };
    app.get(taskBase, signedIn((req, res, user) => {
        const visible = store.collection('task_templates').filter((t) => t.team_id === user.active_team_id || t.scope === 'organization');
        return ok(res, visible.map((t) => ({ id: t.id, name: t.name, scope: t.scope, can_manage: canManage(user, t),
            created_at: t.created_at })));
    }));
    app.post(taskBase, signedIn((req, res, user) => {
        const content = contentOf(req.body || {});
        if (!content.name || !content.tasks.length) return refuse(res, 'A task template needs a name and tasks');
        const made = store.insert('task_templates', { ...content, team_id: user.active_team_id, scope: 'team',
            created_by: user.id, created_at: clock.iso() });
        return ok(res, { id: made.id });
    }));
    app.post(`${taskBase}/import/:projectId`, signedIn((req, res, user) => {
        const project = projects().projectFor(user, req.params.projectId);
        taskTemplate(user, String(req.query.templateId || ''));
        if (!Array.isArray(req.body)) return refuse(res, 'Expected a list of tasks');
        const status = store.collection('task_statuses').find((s) => s.project_id === project.id);
        if (!status) return refuse(res, 'The project has no statuses');
        let count = 0;
        const add = (task, parentId) => {
            if (!task || typeof task !== 'object') return;
            const made = projects().addTask(project, user, {
                name: String(task.name || '').trim() || 'Untitled task', total_minutes: task.total_minutes,
                status_id: status.id, parent_task_id: parentId,
            });
            count += 1;
            (Array.isArray(task.sub_tasks) ? task.sub_tasks : []).forEach((sub) => add(sub, made.id));
        };
        req.body.forEach((task) => add(task, null));
        return ok(res, { imported: count });
    }));
    app.get(`${taskBase}/:id`, signedIn((req, res, user) => {
        const t = taskTemplate(user, req.params.id);
        return ok(res, { id: t.id, name: t.name, tasks: t.tasks });
    }));
    app.put(`${taskBase}/:id`, signedIn((req, res, user) => {
        const t = managedTaskTemplate(user, req.params.id);
        const content = contentOf(req.body || {});
        if (!content.name || !content.tasks.length) return refuse(res, 'A task template needs a name and tasks');
        Object.assign(t, content);
        return ok(res, { id: t.id });
    }));
    app.post(`${taskBase}/:id/duplicate`, signedIn((req, res, user) => {
        const t = taskTemplate(user, req.params.id);
        const made = store.insert('task_templates', { name: `${t.name} (copy)`, tasks: JSON.parse(JSON.stringify(t.tasks)),
            team_id: user.active_team_id, scope: 'team', created_by: user.id, created_at: clock.iso() });
        return ok(res, { id: made.id });
    }));
    app.patch(`${taskBase}/:id/scope`, signedIn((req, res, user) => {
        const t = managedTaskTemplate(user, req.params.id);
        if (!SCOPES.includes(req.body.scope)) return refuse(res, 'Unknown scope');
        t.scope = req.body.scope;
        return ok(res, { id: t.id, scope: t.scope });
    }));
    app.delete(`${taskBase}/:id`, signedIn((req, res, user) => {
        store.remove('task_templates', managedTaskTemplate(user, req.params.id).id);
        return ok(res, null);
    }));

};
