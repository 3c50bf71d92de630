'use strict';
// The columns of a project's task table: which built-in columns the service keeps shown or hidden, and
// the project's custom columns (number, selection with a dependent selection, people, text, date).
//
// Seeded custom columns have stable ids ids.stable('custom_column', n); the demo project's first tasks
// carry values for them.

const KEPT_COLUMNS = [
    ['KEY', false], ['DESCRIPTION', false], ['PROGRESS', true], ['STATUS', true], ['ASSIGNEES', true],
    ['LABELS', true], ['PHASE', true], ['PRIORITY', true], ['TIME_TRACKING', true], ['ESTIMATION', false],
    ['START_DATE', false], ['DUE_DATE', true], ['DUE_TIME', false], ['COMPLETED_DATE', false],
    ['CREATED_DATE', false], ['LAST_UPDATED', false], ['REPORTER', false],
];
const COLUMN_NAMES = { PHASE: 'Phase' };
const FIELD_TYPES = ['people', 'date', 'number', 'text', 'selection'];

const option = (id, name, color, parent = null) => ({
    selection_id: id, selection_name: name, selection_color: color, parent_selection_id: parent,
});

module.exports = function register(app, ctx) {
    const { ok, handler, HttpError, store, ids } = ctx;
    const { requireUser } = ctx.sessions;

    store.addSeed('task_columns', ({ data, ids: seedIds }) => {
        const projectId = seedIds.stable('project', 1);
        const config = (fields) => ({
            fieldType: null, numberType: null, decimals: 0, label: null, labelPosition: null,
            selectionsList: null, parentColumnId: null, parentColumnKey: null, ...fields,
        });
        const areaId = seedIds.stable('custom_column', 2);
        data.custom_columns = [
            { id: seedIds.stable('custom_column', 1), project_id: projectId, key: 'cost', name: 'Cost', pinned: true,
                width: 120, custom_column_obj: config({ fieldType: 'number', numberType: 'formatted', decimals: 2 }) },
            { id: areaId, project_id: projectId, key: 'area', name: 'Area', pinned: true, width: 150,
                custom_column_obj: config({ fieldType: 'selection', selectionsList: [
                    option('area-client', 'Client', '#0ea5e9'), option('area-server', 'Server', '#6366f1')] }) },
            { id: seedIds.stable('custom_column', 3), project_id: projectId, key: 'component', name: 'Component',
                pinned: false, width: 150, custom_column_obj: config({ fieldType: 'selection',
                    parentColumnId: areaId, parentColumnKey: 'area', selectionsList: [
                        option('cmp-board', 'Board', '#22c55e', 'area-client'),
                        option('cmp-sync', 'Sync', '#f97316', 'area-server')] }) },
            { id: seedIds.stable('custom_column', 4), project_id: projectId, key: 'reviewer', name: 'Reviewer',
                pinned: true, width: 150, custom_column_obj: config({ fieldType: 'people' }) },
        ];
        const tasks = data.tasks || [];
        const values = [
            { cost: 1200.5, area: 'Client', reviewer: [seedIds.stable('team_member', 2)] },
            { cost: 640, area: 'Client', component: 'Board' },
            { cost: 2100, area: 'Server', component: 'Sync' },
        ];
        values.forEach((v, i) => {
            if (tasks[i]) tasks[i].custom_column_values = { ...v };
        });
        data.task_column_settings = [];
    });

    const requireEditor = (req, projectId) => {
        const user = requireUser(req);
        const project = store.find('projects', projectId);
        if (!project) throw new HttpError(404, 'Project not found');
        const member = store.collection('team_members').find(
            (m) => m.user_id === user.id && m.team_id === project.team_id && m.active);
        if (!member || member.is_guest) throw new HttpError(403, 'You cannot change this project');
        return project;
    };

    app.get('/api/v1/tasks/list/columns/:projectId', handler((req, res) => {
        requireUser(req);
        ctx.tasks.requireProject(req.params.projectId);
        const stored = store.collection('task_column_settings').filter((s) => s.project_id === req.params.projectId);
        return ok(res, KEPT_COLUMNS.map(([key, shown]) => {
            const setting = stored.find((s) => s.key === key);
            return { key, name: COLUMN_NAMES[key] || key, pinned: setting ? setting.pinned : shown, phase_label: null };
        }));
    }));

    app.put('/api/v1/tasks/list/columns/:projectId', handler((req, res) => {
        requireEditor(req, req.params.projectId);
        const { key, pinned } = req.body || {};
        if (!KEPT_COLUMNS.some(([k]) => k === key)) throw new HttpError(400, 'Unknown column');
        if (typeof pinned !== 'boolean') throw new HttpError(400, '"pinned" must be a boolean');
        const settings = store.collection('task_column_settings');
        const setting = settings.find((s) => s.project_id === req.params.projectId && s.key === key);
        if (setting) setting.pinned = pinned;
        else settings.push({ project_id: req.params.projectId, key, pinned });
        return ok(res, null);
    }));

    const columnView = ({ id, key, name, pinned, width, custom_column_obj }) => ({
        id, key, name, pinned, width, custom_column_obj,
    });

    // The stored configuration of a create or update payload's "configuration".
    const configOf = (projectId, type, configuration) => {
        const c = configuration && typeof configuration === 'object' ? configuration : {};
        const parent = c.parent_column_id ? store.find('custom_columns', String(c.parent_column_id)) : null;
        if (c.parent_column_id && (!parent || parent.project_id !== projectId)) throw new HttpError(400, 'Parent column not found');
        const options = Array.isArray(c.selections_list) ? c.selections_list : [];
        return {
            fieldType: type,
            numberType: typeof c.number_type === 'string' ? c.number_type : null,
            decimals: Number.isInteger(c.decimals) ? c.decimals : 0,
            label: typeof c.label === 'string' ? c.label : null,
            labelPosition: typeof c.label_position === 'string' ? c.label_position : null,
            selectionsList: type === 'selection' ? options.map((o) => option(String(o.selection_id),
                String(o.selection_name), o.selection_color ?? null, o.parent_selection_id ?? null)) : null,
            parentColumnId: parent ? parent.id : null,
            parentColumnKey: parent ? parent.key : null,
        };
    };
    const checkedName = (name) => {
        const trimmed = typeof name === 'string' ? name.trim() : '';
        if (!trimmed) throw new HttpError(400, 'A column needs a name');
        return trimmed;
    };
    const checkedType = (type) => {
        if (!FIELD_TYPES.includes(type)) throw new HttpError(400, 'Unknown field type');
        return type;
    };

    app.get('/api/v1/custom-columns/project/:projectId/columns', handler((req, res) => {
        requireUser(req);
        ctx.tasks.requireProject(req.params.projectId);
        return ok(res, store.collection('custom_columns').filter((c) => c.project_id === req.params.projectId).map(columnView));
    }));

    app.post('/api/v1/custom-columns', handler((req, res) => {
        const body = req.body || {};
        const projectId = String(body.project_id || '');
        requireEditor(req, projectId);
        const key = typeof body.key === 'string' ? body.key : '';
        if (!/^[A-Za-z0-9_-]{1,64}$/.test(key)) throw new HttpError(400, 'Invalid key');
        const columns = store.collection('custom_columns');
        if (columns.some((c) => c.project_id === projectId && c.key === key)) throw new HttpError(409, 'Key in use');
        const type = checkedType(body.field_type);
        const column = {
            id: ids.next(), project_id: projectId, key, name: checkedName(body.name),
            pinned: body.is_visible !== false, width: Number.isInteger(body.width) ? body.width : 120,
            custom_column_obj: configOf(projectId, type, body.configuration),
        };
        columns.push(column);
        return ok(res, columnView(column));
    }));

    app.put('/api/v1/custom-columns/:id', handler((req, res) => {
        const column = store.find('custom_columns', req.params.id);
        if (!column) throw new HttpError(404, 'Column not found');
        requireEditor(req, column.project_id);
        const body = req.body || {};
        const type = checkedType(body.field_type);
        column.name = checkedName(body.name);
        if (Number.isInteger(body.width)) column.width = body.width;
        if (typeof body.is_visible === 'boolean') column.pinned = body.is_visible;
        column.custom_column_obj = configOf(column.project_id, type, body.configuration);
        return ok(res, columnView(column));
    }));

    app.delete('/api/v1/custom-columns/:id', handler((req, res) => {
        const column = store.find('custom_columns', req.params.id);
        if (!column) throw new HttpError(404, 'Column not found');
        requireEditor(req, column.project_id);
        store.remove('custom_columns', column.id);
        for (const task of store.collection('tasks')) {
            if (task.project_id !== column.project_id || !(column.key in task.custom_column_values)) continue;
            const values = { ...task.custom_column_values };
            delete values[column.key];
            task.custom_column_values = values;
        }
        return ok(res, null);
    }));

    ctx.tasks.requireEditor = requireEditor;
};
