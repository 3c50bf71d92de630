'use strict';
// Projects of the demo team: the paged and grouped project list with its filters, one project (its detail
// with the signed-in user's rights, and the settings the project form edits), create, update, delete, the
// archive and favourite toggles, the lookup lists (statuses, priorities, categories, healths), the project
// members (paged table, plain list, add, remove, invite) and a task's issue type and epic. Each route answers
// only within a signed-in session; without one the request is left to the other modules (and so ends as the
// 404 envelope, which the stand-in's own tests rely on).
//
// Nine demo projects with stable ids ids.stable('project', n): "Tallowen Launch" (n = 1) is the tasks module's
// demo project; thirty more (n = 100 to 129, "<word> Initiative", with the tasks their rows claim, tasks.js; the
// reporting module seeds n = 21) fill the paged and grouped list. Projects without a priority, category or client form one group whose key is null.
// Owners and administrators see every project of their team; other people see the projects
// they are members of. Favourites are per user. The filter codes are "0" (all but archived), "1"
// (favourites) and "2" (archived); the search matches project names. A project's client is the one _clients.js
// names for it (the Initiatives have none). Other modules reach the helpers through ctx.projects. Tests choose
// the default project status (or none) with PUT /__standin/project-statuses/default {"id": ...}.


const STATUSES = [
    ['Proposed', '#94a3b8'], ['Planned', '#0ea5e9'], ['In progress', '#3b82f6', true], ['On hold', '#f59e0b'],
    ['Completed', '#22c55e'], ['Cancelled', '#ef4444'],
];
const PRIORITIES = [['Low', '#22c55e', '#4ade80'], ['Medium', '#eab308', '#facc15'], ['High', '#f97316', '#fb923c']];
const CATEGORIES = [['Client work', '#0ea5e9'], ['Internal', '#8b5cf6'], ['Research', '#14b8a6']];
const HEALTHS = [['On track', '#22c55e'], ['At risk', '#f59e0b'], ['Off track', '#ef4444'], ['Not set', '#94a3b8']];

// [name, key, colour, status, priority, category, manager (team member), start day, end
//  day, archived, favourite of users, members (team members), type, tasks (all, done) besides real ones]
const PROJECTS = [
    ['Tallowen Launch', 'TLW', '#6366f1', 3, 3, 1, 3, -30, 45, false, [1], [1, 2, 3, 4], 'software', [0, 0]],
    ['Website Redesign', 'WEB', '#164c9b', 3, 3, 1, 2, -40, 20, false, [1, 2], [1, 2, 3], 'general', [34, 21]],
    ['Mobile App v2', 'MOB', '#0ea5e9', 2, 2, 1, 3, 10, 120, false, [], [3, 4], 'software', [18, 0]],
    ['Q3 Marketing Campaign', 'MKT', '#f43f5e', 4, 1, 2, 1, -60, 30, false, [3], [1, 2, 3], 'general', [12, 5]],
    ['Data Warehouse Migration', 'DWM', '#14b8a6', 3, 3, 1, 4, -20, 60, false, [4], [2, 4, 5], 'software', [27, 9]],
    ['Customer Portal', 'CPT', '#8b5cf6', 5, 2, 1, 2, -150, -10, false, [2], [1, 2, 3, 4], 'general', [41, 41]],
    ['Support Playbook', 'SUP', '#eab308', 1, 1, 2, 3, null, null, false, [], [3], 'general', [3, 0]],
    ['Office Move 2025', 'OFM', '#64748b', 5, 1, 2, 1, -300, -200, true, [], [1, 2], 'general', [15, 15]],
    ['Legacy CRM Sunset', 'CRM', '#78716c', 6, 2, 3, 2, -200, -90, true, [1], [2, 4], 'general', [9, 4]],
];
const FILTER_ALL = '0';
const FILTER_FAVORITES = '1';
const FILTER_ARCHIVED = '2';
const SETTINGS_KEYS = ['hours_per_day', 'man_days', 'working_days', 'notes', 'use_manual_progress',
    'use_weighted_progress', 'use_time_progress', 'auto_assign_task_creator', 'restrict_task_creation',
    'phase_assignees_enabled', 'restrict_tasks_to_assignee', 'finance_access'];
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

const { demoClientOf } = require('./_clients');
const { DAY, dayAfter } = require('./_days');
const { memberOfUser, teamProject } = require('./_people');
const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, refuse, page, HttpError, store, clock } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('projects', ({ data, ids: seedIds, clock: seedClock }) => {
        const teamId = seedIds.stable('team', 1);
        const now = seedClock.nowMs();
        const day = (n) => dayAfter(now, n);
        const member = (n) => seedIds.stable('team_member', n);
        const named = (kind, rows, extra) => rows.map((row, i) => ({
            id: seedIds.stable(kind, i + 1), team_id: teamId, name: row[0], color_code: row[1], ...extra(row, i),
        }));
        data.project_statuses = named('project_status', STATUSES, (r) => ({ is_default: Boolean(r[2]) }));
        data.project_priorities = named('project_priority', PRIORITIES, (r, i) => ({ color_code_dark: r[2], rank: i }));
        data.project_categories = named('project_category', CATEGORIES, () => ({}));
        data.project_healths = named('project_health', HEALTHS, () => ({}));
        if (!Array.isArray(data.projects)) data.projects = [];
        data.project_members = [];
        data.project_favorites = [];
        PROJECTS.forEach((p, i) => {
            const [name, key, color, status, priority, category, manager, start, end, archived, favs,
                members, type, counts] = p;
            const id = seedIds.stable('project', i + 1);
            data.projects = data.projects.filter((existing) => existing.id !== id);
            data.projects.push({
                id, team_id: teamId, name, key, color_code: color,
                status_id: data.project_statuses[status - 1].id,
                health_id: data.project_healths[status === 4 ? 1 : status === 6 ? 2 : 0].id,
                priority_id: data.project_priorities[priority - 1].id,
                category_id: data.project_categories[category - 1].id,
                client_id: demoClientOf(seedIds, i + 1),
                project_manager_id: member(manager),
                start_date: day(start), end_date: day(end),
                hours_per_day: 8, man_days: counts[0] * 2, working_days: null,
                notes: i === 0 ? 'Launch of the desktop client: beta in spring, general release in summer.' : '',
                use_manual_progress: false, use_weighted_progress: i === 4, use_time_progress: false,
                auto_assign_task_creator: i < 2, restrict_task_creation: false, phase_assignees_enabled: false,
                restrict_tasks_to_assignee: false, finance_access: false,
                archived, project_type: type, story_point_scale: type === 'software' ? [0, 1, 2, 3, 5, 8, 13] : [],
                extra_tasks: counts[0], extra_done: counts[1],
                owner_id: seedIds.stable('user', 1),
                created_at: new Date(now + (start === null ? -5 : start - 7) * DAY).toISOString(),
                updated_at: new Date(now - (i + 1) * 3 * 60 * 60 * 1000).toISOString(),
            });
            members.forEach((m) => data.project_members.push({
                id: seedIds.stable('project_member', i * 10 + m), project_id: id, team_member_id: member(m),
                access_level: m === manager ? 'PROJECT_MANAGER' : m === 5 ? 'GUEST' : 'MEMBER',
                pending_invitation: false, active: true,
            }));
            favs.forEach((u) => data.project_favorites.push({ project_id: id, user_id: seedIds.stable('user', u) }));
        });
        // Thirty more projects for the paged and grouped list: every status, with and without a priority,
        // category or client, some starred by the owner (user 1), some archived.
        const EXTRA_NAMES = ['Atlas', 'Beacon', 'Cobalt', 'Delta', 'Ember', 'Fjord', 'Granite', 'Harbor', 'Iris',
            'Juniper', 'Kestrel', 'Lagoon', 'Meridian', 'Nimbus', 'Orchid', 'Prairie', 'Quarry', 'Ridge', 'Summit',
            'Tundra', 'Umber', 'Vista', 'Willow', 'Xenon', 'Yarrow', 'Zephyr', 'Alder', 'Birch', 'Cedar', 'Dune'];
        const EXTRA_COLOURS = ['#3b7ad4', '#75c9c0', '#c178c9', '#ff9c3c', '#80ca79', '#bf4949'];
        EXTRA_NAMES.forEach((word, k) => {
            const n = 100 + k;
            const id = seedIds.stable('project', n);
            const pick = (list, every) => (k % every === every - 1 ? null : list[k % list.length].id);
            data.projects = data.projects.filter((existing) => existing.id !== id);
            data.projects.push({
                id, team_id: teamId, name: `${word} Initiative`, key: word.slice(0, 3).toUpperCase() + 'X',
                color_code: EXTRA_COLOURS[k % EXTRA_COLOURS.length],
                status_id: data.project_statuses[k % data.project_statuses.length].id,
                // Seven have no health set yet ("Not set"), one none at all.
                health_id: k < 7 ? data.project_healths[3].id : k === 9 ? null : data.project_healths[0].id,
                priority_id: pick(data.project_priorities, 4),
                category_id: pick(data.project_categories, 5),
                client_id: null,
                project_manager_id: member((k % 4) + 1),
                start_date: day(-k), end_date: k % 6 === 5 ? null : day(10 + k * 3),
                hours_per_day: 8, man_days: null, working_days: null, notes: '',
                use_manual_progress: false, use_weighted_progress: false, use_time_progress: false,
                auto_assign_task_creator: false, restrict_task_creation: false, phase_assignees_enabled: false,
                restrict_tasks_to_assignee: false, finance_access: false,
                archived: k % 9 === 8, project_type: 'general', story_point_scale: [],
                extra_tasks: (k * 7) % 23, extra_done: k % 5 === 0 ? (k * 7) % 23 : Math.floor(((k * 7) % 23) / 3),
                owner_id: seedIds.stable('user', 1),
                created_at: new Date(now - (k + 10) * DAY).toISOString(),
                updated_at: k % 10 === 9 ? null : new Date(now - (k + 1) * 5 * 60 * 60 * 1000).toISOString(),
            });
            [1, 2].forEach((m) => data.project_members.push({
                id: seedIds.stable('project_member', n * 10 + m), project_id: id, team_member_id: member(m),
                access_level: 'MEMBER', pending_invitation: false, active: true,
            }));
            if (k % 7 === 3) data.project_favorites.push({ project_id: id, user_id: seedIds.stable('user', 1) });
        });
        // An invitation of project 2 that is still open.
        data.project_members.push({
            id: seedIds.stable('project_member', 99), project_id: seedIds.stable('project', 2), team_member_id: null,
            email: 'frida@lumen.test', access_level: 'MEMBER', pending_invitation: true, active: false,
        });
    });

    // People and rights.
    const membershipOf = (user) => memberOfUser(ctx, user);
    const isTeamAdmin = (user) => ledger.managesTeam(ctx, user.id, user.active_team_id);
    const isGuest = (user) => Boolean((membershipOf(user) || {}).is_guest);
    const projectMembers = (project) => store.collection('project_members').filter((m) => m.project_id === project.id);
    const isMemberOf = (user, project) => {
        const me = membershipOf(user);
        return Boolean(me && projectMembers(project).some((m) => m.team_member_id === me.id));
    };
    const isManagerOf = (user, project) => {
        const me = membershipOf(user);
        return isTeamAdmin(user) || Boolean(me && project.project_manager_id === me.id);
    };
    const canSee = (user, project) => project.team_id === user.active_team_id && (isTeamAdmin(user) || isMemberOf(user, project));
    // The project of the path; 404 when there is none in the user's team, 403 for a project of the team that
    // the user is not a member of.
    const projectFor = (user, id) => {
        const project = teamProject(ctx, user, id);
        if (!canSee(user, project)) throw new HttpError(403, 'You are not a member of this project');
        return project;
    };
    const requireManager = (user, project) => {
        if (!isManagerOf(user, project)) throw new HttpError(403, 'Only the project manager or an administrator can do this');
    };
    const requireAdmin = (user) => {
        if (!isTeamAdmin(user)) throw new HttpError(403, 'Only owners and administrators can do this');
    };

    const teamMember = (id) => store.find('team_members', id);
    const personOf = (memberId) => {
        const m = memberId && teamMember(memberId);
        const u = m && m.user_id && store.find('users', m.user_id);
        return {
            name: u ? u.name : (m && m.name) || '', email: u ? u.email : (m && m.email) || null,
            avatar_url: u ? u.avatar_url : null, user_id: u ? u.id : null, job_title: (m && m.job_title) || null,
        };
    };
    const nameOf = (kind, id) => {
        const record = id && store.find(kind, id);
        return record ? record.name : null;
    };
    const taskCounts = (project) => {
        const tasks = store.collection('tasks').filter((t) => t.project_id === project.id && !t.archived);
        const done = tasks.filter((t) => {
            const status = store.find('task_statuses', t.status_id);
            return status && status.category_name === 'Done';
        }).length;
        return { all: tasks.length + (project.extra_tasks || 0), done: done + (project.extra_done || 0) };
    };
    const isFavorite = (user, project) => store.collection('project_favorites')
        .some((f) => f.project_id === project.id && f.user_id === user.id);

    // One row of the project list.
    const row = (user, project) => {
        const status = store.find('project_statuses', project.status_id);
        const category = project.category_id && store.find('project_categories', project.category_id);
        const priority = project.priority_id && store.find('project_priorities', project.priority_id);
        const counts = taskCounts(project);
        const members = projectMembers(project).filter((m) => !m.pending_invitation);
        const owner = store.find('users', project.owner_id);
        const manager = project.project_manager_id ? personOf(project.project_manager_id) : null;
        return {
            id: project.id, name: project.name, color_code: project.color_code,
            status: status ? status.name : null, status_color: status ? status.color_code : null,
            favorite: isFavorite(user, project), archived: project.archived,
            all_tasks_count: counts.all, completed_tasks_count: counts.done, members_count: members.length,
            client_name: nameOf('clients', project.client_id),
            category_name: category ? category.name : null, category_color: category ? category.color_code : null,
            project_owner: owner ? owner.name : null,
            end_date: project.end_date, priority_id: project.priority_id,
            priority_name: priority ? priority.name : null, priority_color: priority ? priority.color_code : null,
            priority_color_dark: priority ? priority.color_code_dark : null,
            updated_at: project.updated_at, is_guest: isGuest(user),
            project_manager: manager ? { id: project.project_manager_id, name: manager.name } : null,
            names: members.slice(0, 5).map((m) => {
                const p = personOf(m.team_member_id);
                return { name: p.name, avatar_url: p.avatar_url };
            }),
        };
    };

    // The rights of the signed-in user, stated for the client.
    const permissions = (user, project) => {
        const admin = isTeamAdmin(user) && !isGuest(user);
        const manager = !isGuest(user) && isManagerOf(user, project);
        return {
            settings: manager, members: { add: manager, removeMember: manager }, statuses: manager,
            archive: admin, delete: admin, assignPm: admin, saveAsTemplate: manager,
            finance: admin,
        };
    };

    // One project: the raw object the settings form edits, with names and the user's rights.
    const detail = (user, project) => {
        const status = store.find('project_statuses', project.status_id);
        const manager = project.project_manager_id ? personOf(project.project_manager_id) : null;
        const { extra_tasks: _a, extra_done: _b, owner_id: _c, project_manager_id: _d, client_id: _e, ...stored } = project;
        return {
            ...stored,
            status: status ? status.name : null,
            client_name: nameOf('clients', project.client_id),
            project_manager: manager ? { id: project.project_manager_id, name: manager.name } : null,
            category_name: nameOf('project_categories', project.category_id),
            priority_name: nameOf('project_priorities', project.priority_id),
            health_name: nameOf('project_healths', project.health_id),
            favorite: isFavorite(user, project),
            subscribed: Boolean(ctx.projectSubscribed && ctx.projectSubscribed(user, project.id)),
            permissions: permissions(user, project),
            budget: ctx.financeBudgetOf ? ctx.financeBudgetOf(project.id) : 0,
        };
    };

    const visibleProjects = (user) => store.collection('projects').filter((p) => canSee(user, p));

    // The projects the list query lets through, in its order.
    const listed = (user, query) => {
        const search = String(query.search || '').trim().toLowerCase();
        const idSet = (text) => new Set(String(text || '').split(' ').filter(Boolean));
        const within = (set, id) => !set.size || set.has(id || 'none');
        const statuses = idSet(query.statuses);
        const categories = idSet(query.categories);
        const priorities = idSet(query.priorities);
        const clients = idSet(query.clients);
        const filter = String(query.filter || FILTER_ALL);
        const projects = visibleProjects(user).filter((p) =>
            (filter === FILTER_ARCHIVED ? p.archived : !p.archived) &&
            (filter !== FILTER_FAVORITES || isFavorite(user, p)) &&
            (!search || p.name.toLowerCase().includes(search)) &&
            within(statuses, p.status_id) && within(categories, p.category_id) &&
            within(priorities, p.priority_id) && within(clients, p.client_id));
        const rank = (kind, id) => {
            const index = store.collection(kind).findIndex((r) => r.id === id);
            return index < 0 ? -1 : index;
        };
        const keys = {
            name: (p) => p.name.toLowerCase(),
            client_name: (p) => (nameOf('clients', p.client_id) || '').toLowerCase(),
            priority: (p) => rank('project_priorities', p.priority_id),
            status: (p) => rank('project_statuses', p.status_id),
            category: (p) => (nameOf('project_categories', p.category_id) || '').toLowerCase(),
            updated_at: (p) => p.updated_at || '',
            end_date: (p) => p.end_date || '',
        };
        const key = keys[query.field] || keys.name;
        const direction = query.order === 'descend' ? -1 : 1;
        return projects.sort((a, b) => {
            const x = key(a);
            const y = key(b);
            return (x < y ? -1 : x > y ? 1 : 0) * direction || a.name.localeCompare(b.name);
        });
    };
    const pageNumbers = (query) => ({
        index: Math.max(1, parseInt(query.index, 10) || 1),
        size: Math.max(1, parseInt(query.size, 10) || 20),
    });

    // For tests: which project status is the default ({"id": null}: none is).
    ctx.control.put('/project-statuses/default', (req, res) => {
        const id = (req.body || {}).id || null;
        store.collection('project_statuses').forEach((s) => { s.is_default = s.id === id; });
        return ok(res, { default: id });
    });

    app.get('/api/v1/projects', signedIn((req, res, user) => {
        const rows = listed(user, req.query).map((p) => row(user, p));
        return ok(res, page(rows, pageNumbers(req.query)));
    }));

    app.get('/api/v1/projects/grouped', signedIn((req, res, user) => {
        const projects = listed(user, req.query);
        const by = { priority: ['project_priorities', 'priority_id'], category: ['project_categories', 'category_id'],
            client: ['clients', 'client_id'] }[req.query.groupBy] || ['project_priorities', 'priority_id'];
        let groups = store.collection(by[0]).filter((g) => g.team_id === user.active_team_id).map((g) => ({
            group_key: g.id, group_name: g.name, group_color: g.color_code || null,
            members: projects.filter((p) => p[by[1]] === g.id),
        }));
        if (by[0] === 'project_priorities' && req.query.order !== 'ascend' && !['name', 'client_name', 'status',
            'category', 'updated_at', 'end_date'].includes(req.query.field)) groups.reverse();
        groups.push({ group_key: null, group_name: null, group_color: null, members: projects.filter((p) => !p[by[1]]) });
        groups = groups.filter((g) => g.members.length > 0);
        const { index, size } = pageNumbers(req.query);
        return ok(res, {
            data: groups.slice((index - 1) * size, index * size).map((g) => ({
                group_key: g.group_key, group_name: g.group_name, group_color: g.group_color,
                project_count: g.members.length, projects: g.members.map((p) => row(user, p)),
            })),
            total_groups: groups.length,
            total_projects: projects.length,
        });
    }));

    app.get('/api/v1/projects/archive-all/:id', signedIn((req, res, user) => {
        const project = projectFor(user, req.params.id);
        requireAdmin(user);
        project.archived = !project.archived;
        project.updated_at = clock.iso();
        return ok(res, { archived: project.archived });
    }));

    app.get('/api/v1/projects/favorite/:id', signedIn((req, res, user) => {
        const project = projectFor(user, req.params.id);
        const favorites = store.collection('project_favorites');
        const at = favorites.findIndex((f) => f.project_id === project.id && f.user_id === user.id);
        if (at >= 0) favorites.splice(at, 1);
        else favorites.push({ project_id: project.id, user_id: user.id });
        return ok(res, { favorite: at < 0 });
    }));

    // The members table of a project.
    app.get('/api/v1/projects/members/:projectId', signedIn((req, res, user) => {
        const project = projectFor(user, req.params.projectId);
        const search = String(req.query.search || '').trim().toLowerCase();
        const tasks = store.collection('tasks').filter((t) => t.project_id === project.id && !t.archived);
        const rows = projectMembers(project).map((m) => {
            // An open invitation shows its address as the name.
            const person = m.team_member_id ? personOf(m.team_member_id) : { name: m.email || '', email: m.email };
            const mine = tasks.filter((t) => (t.assignees || []).includes(m.team_member_id));
            const done = mine.filter((t) => {
                const status = store.find('task_statuses', t.status_id);
                return status && status.category_name === 'Done';
            });
            return {
                id: m.id, team_member_id: m.team_member_id, name: person.name, email: person.email,
                avatar_url: person.avatar_url || null, job_title: person.job_title || null,
                access_level: m.access_level, active: m.active !== false, pending_invitation: Boolean(m.pending_invitation),
                all_tasks_count: mine.length, completed_tasks_count: done.length,
            };
        }).filter((r) => !search || r.name.toLowerCase().includes(search) || (r.email || '').toLowerCase().includes(search));
        const field = ['name', 'email', 'access_level', 'all_tasks_count', 'completed_tasks_count']
            .includes(req.query.field) ? req.query.field : 'name';
        const direction = req.query.order === 'descend' ? -1 : 1;
        rows.sort((a, b) => {
            const x = typeof a[field] === 'string' ? a[field].toLowerCase() : a[field] || 0;
            const y = typeof b[field] === 'string' ? b[field].toLowerCase() : b[field] || 0;
            return (x < y ? -1 : x > y ? 1 : 0) * direction;
        });
        return ok(res, page(rows, pageNumbers(req.query)));
    }));

    app.get('/api/v1/projects/:id', signedIn((req, res, user) => {
        return ok(res, detail(user, projectFor(user, req.params.id)));
    }));

    // A key for a new project: the initials of its name, made unique in the team.
    const newKey = (user, name) => {
        const words = name.toUpperCase().replace(/[^A-Z0-9 ]/g, ' ').split(/\s+/).filter(Boolean);
        let base = words.length > 1 ? words.map((w) => w[0]).join('').slice(0, 4) : (words[0] || 'PRJ').slice(0, 3);
        if (base.length < 2) base = `${base}P`;
        const taken = new Set(store.collection('projects').filter((p) => p.team_id === user.active_team_id).map((p) => p.key));
        let key = base;
        for (let n = 2; taken.has(key); n += 1) key = `${base}${n}`;
        return key;
    };

    // Makes a project in the user's team, with the user as its first member; gives the stored record.
    const createProject = (user, fields) => {
        const me = membershipOf(user);
        const defaultStatus = store.collection('project_statuses').find((s) => s.is_default) || store.collection('project_statuses')[0];
        const project = store.insert('projects', {
            team_id: user.active_team_id, name: fields.name, key: newKey(user, fields.name),
            color_code: fields.color_code || '#1890ff', status_id: fields.status_id || (defaultStatus && defaultStatus.id),
            health_id: null, priority_id: null, category_id: null, client_id: null,
            project_manager_id: me ? me.id : null, start_date: fields.start_date || null, end_date: null,
            hours_per_day: 8, man_days: 0, working_days: null, notes: '',
            use_manual_progress: false, use_weighted_progress: false, use_time_progress: false,
            auto_assign_task_creator: false, restrict_task_creation: false, phase_assignees_enabled: false,
            restrict_tasks_to_assignee: false, finance_access: false, archived: false,
            project_type: fields.project_type === 'software' ? 'software' : 'general', story_point_scale: [],
            extra_tasks: 0, extra_done: 0, owner_id: user.id, created_at: clock.iso(), updated_at: clock.iso(),
        });
        if (me) {
            store.insert('project_members', {
                project_id: project.id, team_member_id: me.id, access_level: 'PROJECT_MANAGER',
                pending_invitation: false, active: true,
            });
        }
        // The task statuses its task list groups by (the template's, or three plain ones).
        const statuses = fields.statuses && fields.statuses.length ? fields.statuses
            : [{ name: 'To do', category: 'To do' }, { name: 'In progress', category: 'Doing' }, { name: 'Done', category: 'Done' }];
        statuses.forEach((s) => addTaskStatus(project, s.name, s.category));
        return project;
    };

    // A task status of a project, in the category of that name (or whose id is given).
    const addTaskStatus = (project, name, category) => {
        const categories = store.collection('status_categories');
        const found = categories.find((c) => c.id === category || c.name === category) || categories[0] || {};
        return store.insert('task_statuses', {
            project_id: project.id, name, color_code: found.color_code || '#94a3b8',
            category_id: found.id || null, category_name: found.name || null,
        });
    };

    // A task of a project, in the task module's record form.
    const addTask = (project, user, fields) => {
        const tasks = store.collection('tasks').filter((t) => t.project_id === project.id);
        const number = tasks.reduce((n, t) => Math.max(n, parseInt(String(t.task_key || '').split('-').pop(), 10) || 0), 0) + 1;
        const minutes = Number(fields.total_minutes) || 0;
        return store.insert('tasks', {
            project_id: project.id, name: fields.name, task_key: `${project.key}-${number}`,
            description: fields.description || null, status_id: fields.status_id, priority_id: fields.priority_id || null,
            phase_id: fields.phase_id || null, parent_task_id: fields.parent_task_id || null, assignees: [], labels: [],
            start_date: null, end_date: null, completed_at: null, progress: 0,
            estimated_hours: Math.round((minutes / 60) * 100) / 100, logged_hours: 0, story_points: null,
            is_blocked: false, archived: false, sort_order: tasks.length, reporter_id: user.id,
            created_at: clock.iso(), updated_at: clock.iso(), custom_column_values: {},
        });
    };

    app.post('/api/v1/projects', signedIn((req, res, user) => {
        if (isGuest(user)) throw new HttpError(403, 'Guests cannot create projects');
        const body = req.body || {};
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (!name) return refuse(res, 'A project needs a name');
        if (body.status_id && !store.find('project_statuses', body.status_id)) return refuse(res, 'Unknown status');
        const project = createProject(user, { name, color_code: body.color_code, status_id: body.status_id,
            project_type: body.project_type });
        return ok(res, { id: project.id, name: project.name, key: project.key });
    }));

    // A client of the team by name, made when it is new; none for a blank name.
    const clientNamed = (user, name) => {
        if (typeof name !== 'string' || !name.trim()) return null;
        const clients = store.collection('clients');
        const found = clients.find((c) => c.team_id === user.active_team_id && c.name.toLowerCase() === name.trim().toLowerCase());
        return (found || store.insert('clients', { team_id: user.active_team_id, name: name.trim() })).id;
    };

    // The settings the project form sends; keys it leaves out keep their values.
    app.put('/api/v1/projects/:id', signedIn((req, res, user) => {
        const project = projectFor(user, req.params.id);
        requireManager(user, project);
        const body = req.body || {};
        const has = (key) => Object.prototype.hasOwnProperty.call(body, key);
        const changes = {};
        if (has('name')) {
            if (typeof body.name !== 'string' || !body.name.trim()) return refuse(res, 'A project needs a name');
            changes.name = body.name.trim();
        }
        if (has('key')) {
            const key = typeof body.key === 'string' ? body.key.trim().toUpperCase() : '';
            if (!key) return refuse(res, 'A project needs a key');
            if (store.collection('projects').some((p) => p.id !== project.id && p.team_id === project.team_id && p.key === key)) {
                return refuse(res, 'This key is taken by another project', { errorCode: 'KEY_TAKEN' });
            }
            changes.key = key;
        }
        if (has('color_code') && typeof body.color_code === 'string') changes.color_code = body.color_code;
        const lookups = { status_id: 'project_statuses', health_id: 'project_healths', category_id: 'project_categories',
            priority_id: 'project_priorities' };
        for (const [key, kind] of Object.entries(lookups)) {
            if (!has(key)) continue;
            if (body[key] !== null && !store.find(kind, body[key])) return refuse(res, `Unknown ${key.replace('_id', '')}`);
            changes[key] = body[key];
        }
        if (has('project_manager')) {
            const id = body.project_manager && body.project_manager.id != null ? String(body.project_manager.id) : null;
            if (id && !teamMember(id)) return refuse(res, 'Unknown project manager');
            changes.project_manager_id = id;
        }
        if (has('client_name')) changes.client_id = clientNamed(user, body.client_name);
        for (const key of ['start_date', 'end_date']) {
            if (has(key)) changes[key] = typeof body[key] === 'string' ? body[key].slice(0, 10) : null;
        }
        for (const key of SETTINGS_KEYS) if (has(key)) changes[key] = body[key];
        Object.assign(project, changes, { updated_at: clock.iso() });
        return ok(res, detail(user, project));
    }));

    app.delete('/api/v1/projects/:id', signedIn((req, res, user) => {
        const project = projectFor(user, req.params.id);
        requireAdmin(user);
        store.remove('projects', project.id);
        for (const kind of ['project_members', 'project_favorites', 'tasks', 'task_statuses', 'task_phases']) {
            store.data[kind] = store.collection(kind).filter((r) => r.project_id !== project.id);
        }
        return ok(res, null);
    }));

    const lookup = (kind, shape) => signedIn((req, res, user) => {
        return ok(res, store.collection(kind).filter((r) => r.team_id === user.active_team_id).map(shape));
    });
    app.get('/api/v1/project-statuses', lookup('project_statuses',
        ({ id, name, color_code, is_default }) => ({ id, name, color_code, is_default })));
    app.get('/api/v1/project-priorities', lookup('project_priorities', ({ id, name, color_code }) => ({ id, name, color_code })));
    app.get('/api/v1/project-categories', lookup('project_categories', ({ id, name, color_code }) => ({
        id, name, color_code, projects_count: store.collection('projects').filter((p) => p.category_id === id).length,
    })));
    app.get('/api/v1/project-healths', lookup('project_healths', ({ id, name, color_code }) => ({ id, name, color_code })));

    // Members.
    app.get('/api/v1/project-members/:projectId', signedIn((req, res, user) => {
        const project = projectFor(user, req.params.projectId);
        return ok(res, projectMembers(project).filter((m) => m.team_member_id).map((m) => {
            const person = personOf(m.team_member_id);
            return { id: m.id, team_member_id: m.team_member_id, name: person.name, user_id: person.user_id,
                email: person.email, avatar_url: person.avatar_url, job_title: person.job_title };
        }));
    }));

    app.post('/api/v1/project-members', signedIn((req, res, user) => {
        const body = req.body || {};
        const project = projectFor(user, body.project_id || req.query.current_project_id);
        requireManager(user, project);
        const member = teamMember(String(body.team_member_id || ''));
        if (!member || member.team_id !== project.team_id) return refuse(res, 'Not a member of this team');
        if (projectMembers(project).some((m) => m.team_member_id === member.id)) return refuse(res, 'Already a member of this project');
        const added = store.insert('project_members', { project_id: project.id, team_member_id: member.id,
            access_level: member.is_guest ? 'GUEST' : 'MEMBER', pending_invitation: false, active: true });
        return ok(res, { id: added.id });
    }));

    app.delete('/api/v1/project-members/:id', signedIn((req, res, user) => {
        const entry = store.find('project_members', req.params.id);
        if (!entry) throw new HttpError(404, 'Member not found');
        const project = projectFor(user, entry.project_id);
        requireManager(user, project);
        if (entry.team_member_id && entry.team_member_id === project.project_manager_id) {
            return refuse(res, 'Choose another project manager first');
        }
        store.remove('project_members', entry.id);
        return ok(res, null);
    }));

    // Invites an address into a project: a person of the team joins at once, anyone else gets an invitation.
    app.post('/api/v1/project-members/invite', signedIn((req, res, user) => {
        const body = req.body || {};
        const project = projectFor(user, body.project_id);
        requireManager(user, project);
        const email = typeof body.email === 'string' ? body.email.trim().toLowerCase() : '';
        if (!EMAIL.test(email)) return refuse(res, 'Enter a valid email address');
        const guest = body.access_level === 'GUEST';
        const existing = store.collection('users').find((u) => u.email.toLowerCase() === email);
        const member = existing && store.collection('team_members').find((m) => m.user_id === existing.id && m.team_id === project.team_id);
        const members = projectMembers(project);
        if (member ? members.some((m) => m.team_member_id === member.id) : members.some((m) => m.email === email)) {
            return refuse(res, 'Already a member of this project');
        }
        store.insert('project_members', {
            project_id: project.id, team_member_id: member ? member.id : null, email: member ? undefined : email,
            access_level: guest ? 'GUEST' : 'MEMBER', pending_invitation: !member, active: Boolean(member),
        });
        return ok(res, { invited: email });
    }));

    // A task's issue type and epic.
    const taskFor = (user, taskId, projectId) => {
        const task = store.find('tasks', String(taskId || ''));
        if (!task || task.project_id !== projectId) throw new HttpError(404, 'Task not found');
        projectFor(user, projectId);
        return task;
    };
    app.put('/api/v1/software-issues/:taskId/type', signedIn((req, res, user) => {
        const task = taskFor(user, req.params.taskId, req.body.project_id);
        if (!['task', 'story', 'bug', 'subtask'].includes(req.body.issue_type)) return refuse(res, 'Unknown issue type');
        if (task.parent_task_id) return refuse(res, 'A sub-task keeps its type');
        task.issue_type = req.body.issue_type;
        return ok(res, { id: task.id, issue_type: task.issue_type });
    }));
    app.put('/api/v1/project-epics/assign/:taskId', signedIn((req, res, user) => {
        const task = taskFor(user, req.params.taskId, req.body.project_id);
        const epicId = req.body.epic_id == null ? null : String(req.body.epic_id);
        if (epicId && !store.collection('project_epics').some((e) => e.id === epicId && e.project_id === task.project_id)) {
            throw new HttpError(404, 'Epic not found');
        }
        task.epic_id = epicId;
        return ok(res, { id: task.id, epic_id: epicId });
    }));

    ctx.projects = {
        projectFor, createProject, addTaskStatus, addTask, membershipOf, isTeamAdmin, isGuest, isManagerOf,
        requireManager,
    };
};
