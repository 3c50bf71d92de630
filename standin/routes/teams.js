'use strict';
// Teams and their members: the signed-in user's teams and the switch of the active team, invitations to
// other teams, inviting people, and the member administration of the active team (the paged list, one
// member's detail, edits, activation, removal, managers, departments, practices and job titles). Each
// route answers only within a signed-in session; without one the request is left to the other modules (and
// so ends as the 404 envelope, which the stand-in's own tests rely on). Changes to members need the owner or
// an administrator of the active team (403 otherwise).
//
// Besides the base seed's "Demo Team" (ids.stable('team', 1)), the seed adds two teams: "Research Guild"
// (ids.stable('team', 2)), owned by Ben, in which Ada is a member, and "Open Source Crew"
// (ids.stable('team', 3)), owned by Carla, to which Ada has a pending invitation. Their memberships are
// team members 6 to 9. Departments, practices and job titles of the demo team have the kinds
// 'department', 'practice' and 'job_title'; a member's job title is the name of one of the team's.
//
// Control routes (tests that need a larger team), whose people are the demo team's on every screen that lists it:
//   POST /__standin/team/people {"count": n}   n more members with accounts of their own (ids.stable('user',
//        200 + k), ids.stable('team_member', 200 + k); "Member"s, at most 20; Nadia Rahman first)
//   POST /__standin/team/hierarchy             six more people in reporting lines (ids 231 to 236): Femi, a
//        second team lead, reports to Carla, Gus to Femi and Hana to Gus, Elif to Dritan, Lea to Carla, and Jun
//        has the role "team lead" in lower case

const ROLES = ['Member', 'Team Lead', 'Admin'];
const MORE_PEOPLE = ['Nadia Rahman', 'Farah Idris', 'Gustav Berg', 'Hana Sato', 'Ivo Petrov', 'Jonas Weber', 'Kira Novak',
    'Lena Costa', 'Marek Zielinski', 'Noor Haddad', 'Oskar Lind', 'Priya Shah', 'Quentin Moreau', 'Rosa Alves',
    'Sven Dahl', 'Tariq Aziz', 'Ulla Berg', 'Vera Kovac', 'Wim de Vries', 'Yusuf Demir'];

const ledger = require('./_ledger');

module.exports = function register(app, ctx) {
    const { ok, refuse, queryPage, HttpError, store } = ctx;
    const { signedIn } = ctx.sessions;

    store.addSeed('teams', ({ data, ids: seedIds, clock }) => {
        const created = clock.iso();
        const team = (n) => seedIds.stable('team', n);
        const user = (n) => seedIds.stable('user', n);
        data.teams.push(
            { id: team(2), name: 'Research Guild', owner_id: user(2), created_at: created },
            { id: team(3), name: 'Open Source Crew', owner_id: user(3), created_at: created },
        );
        const membership = (n, teamN, userN, role, extra = {}) => ({
            id: seedIds.stable('team_member', n), team_id: team(teamN), user_id: user(userN), role_name: role,
            owner: false, is_admin: false, is_guest: false, active: true, created_at: created, ...extra,
        });
        // (team member 6 is the newcomer's own membership, lib/seed.js)
        data.team_members.push(
            membership(10, 2, 1, 'Member'),
            membership(7, 2, 2, 'Owner', { owner: true, is_admin: true }),
            membership(8, 3, 3, 'Owner', { owner: true, is_admin: true }),
            membership(9, 3, 1, 'Member', { active: false, pending_invitation: true }),
        );
        // The demo team's organisation, and who reports to whom: Dritan to Carla, the team lead.
        const named = (kind, names) => names.map((name, i) => ({ id: seedIds.stable(kind, i + 1), team_id: team(1), name }));
        data.departments = named('department', ['Engineering', 'Design', 'Operations']);
        data.practices = named('practice', ['Web', 'Mobile']);
        // A member's title is the name of one of the team's job titles: the team's titles are the ones its people
        // hold, and Designer, which the rate cards price (the first three keep the ids the rate cards name).
        const titles = ['Founder', 'Operations lead', 'Engineering lead', 'Engineer', null];
        data.job_titles = named('job_title', ['Engineer', 'Designer', 'Engineering lead', 'Founder', 'Operations lead']);
        data.team_members.filter((m) => m.team_id === team(1)).forEach((m, i) => {
            m.job_title = titles[i];
            m.department_id = i < 4 ? data.departments[i === 1 ? 2 : 0].id : null;
        });
        const dritan = data.team_members.find((m) => m.id === seedIds.stable('team_member', 4));
        if (dritan) dritan.reports_to_member_id = seedIds.stable('team_member', 3);
    });

    const membershipOf = (user, teamId) =>
        store.collection('team_members').find((m) => m.user_id === user.id && m.team_id === teamId) || null;
    const requireManager = (user) => {
        if (!ledger.managesTeam(ctx, user.id, user.active_team_id)) {
            throw new HttpError(403, 'Only owners and administrators can manage members');
        }
        return user;
    };
    // A member of the signed-in user's active team, or 404.
    const memberOfTeam = (user, id) => {
        const member = store.find('team_members', String(id || ''));
        if (!member || member.team_id !== user.active_team_id) throw new HttpError(404, 'Member not found');
        return member;
    };
    const userOfMember = (member) => (member.user_id ? store.find('users', member.user_id) : null);
    const nameOf = (member) => {
        const user = userOfMember(member);
        return user ? user.name : member.name || '';
    };
    const emailOf = (member) => {
        const user = userOfMember(member);
        return user ? user.email : member.email || '';
    };
    const ownerName = (team) => {
        const owner = store.find('users', team.owner_id);
        return owner ? owner.name : null;
    };
    // The projects in which the member has tasks.
    const projectsCount = (member) =>
        new Set(store.collection('tasks').filter((t) => (t.assignees || []).includes(member.id)).map((t) => t.project_id)).size;

    const row = (member) => {
        const manager = member.reports_to_member_id ? store.find('team_members', member.reports_to_member_id) : null;
        const user = userOfMember(member);
        return {
            id: member.id,
            name: nameOf(member),
            email: emailOf(member),
            avatar_url: user ? user.avatar_url : null,
            job_title: member.job_title || null,
            role_name: member.role_name,
            active: member.active !== false,
            pending_invitation: Boolean(member.pending_invitation),
            reports_to_member_id: member.reports_to_member_id || null,
            current_team_lead_name: manager ? nameOf(manager) : null,
            projects_count: projectsCount(member),
        };
    };
    const detail = (member) => ({
        id: member.id,
        name: nameOf(member),
        email: emailOf(member),
        job_title: member.job_title || null,
        role_name: member.role_name,
        department_id: member.department_id || null,
        practice_id: member.practice_id || null,
        reports_to_member_id: member.reports_to_member_id || null,
        pending_invitation: Boolean(member.pending_invitation),
    });

    // Teams and invitations.

    app.get('/api/v1/teams', signedIn((req, res, user) => {
        const teams = store.collection('team_members')
            .filter((m) => m.user_id === user.id && !m.pending_invitation)
            .map((m) => {
                const team = store.find('teams', m.team_id);
                return team && {
                    id: team.id, name: team.name, active: team.id === user.active_team_id, owner: Boolean(m.owner),
                    pending_invitation: false, owns_by: ownerName(team), created_at: team.created_at || null,
                };
            })
            .filter(Boolean);
        return ok(res, teams);
    }));

    app.get('/api/v1/teams/invites', signedIn((req, res, user) => {
        const invites = store.collection('team_members')
            .filter((m) => m.user_id === user.id && m.pending_invitation)
            .map((m) => {
                const team = store.find('teams', m.team_id);
                return team && {
                    id: m.id, team_id: team.id, team_member_id: m.id, team_name: team.name, team_owner: ownerName(team),
                };
            })
            .filter(Boolean);
        return ok(res, invites);
    }));

    app.put('/api/v1/teams/activate', signedIn((req, res, user) => {
        const teamId = typeof req.body.id === 'string' ? req.body.id : '';
        const member = membershipOf(user, teamId);
        if (!member || member.pending_invitation || member.active === false) {
            return refuse(res, 'You are not a member of this team.');
        }
        user.active_team_id = teamId;
        return ok(res, { id: teamId });
    }));

    app.put('/api/v1/teams', signedIn((req, res, user) => {
        const member = store.find('team_members', String(req.body.team_member_id || ''));
        if (!member || member.user_id !== user.id || !member.pending_invitation) {
            return refuse(res, 'This invitation is no longer valid.');
        }
        member.pending_invitation = false;
        member.active = true;
        return ok(res, { id: member.id, team_id: member.team_id });
    }));

    // Inviting people to the active team: one pending member per new address.
    app.post('/api/v1/team-members', signedIn((req, res, user) => {
        requireManager(user);
        const emails = Array.isArray(req.body.emails) ? req.body.emails.filter((e) => typeof e === 'string') : [];
        const role = ROLES.includes(req.body.role_name) ? req.body.role_name : null;
        if (!emails.length || !role) return refuse(res, 'Give at least one address and a role.');
        const created = [];
        for (const raw of emails) {
            const email = raw.trim().toLowerCase();
            if (!email) continue;
            const existing = store.collection('team_members').find(
                (m) => m.team_id === user.active_team_id && emailOf(m).toLowerCase() === email);
            if (existing) continue;
            const account = store.collection('users').find((u) => u.email.toLowerCase() === email);
            const member = store.insert('team_members', {
                team_id: user.active_team_id, user_id: account ? account.id : null, email, name: '',
                role_name: role, owner: false, is_admin: req.body.is_admin === true, is_guest: false,
                active: false, pending_invitation: true, created_at: ctx.clock.iso(),
            });
            created.push(row(member));
        }
        return ok(res, created);
    }));

    // The member list of the active team.

    app.get('/api/v1/team-members', signedIn((req, res, user) => {
        const search = String(req.query.search || '').trim().toLowerCase();
        const descending = req.query.order === 'desc' || req.query.order === 'descend';
        const rows = store.collection('team_members')
            .filter((m) => m.team_id === user.active_team_id)
            .map(row)
            .filter((r) => !search || r.name.toLowerCase().includes(search) || r.email.toLowerCase().includes(search))
            .sort((a, b) => (a.name.toLowerCase() < b.name.toLowerCase() ? -1 : a.name.toLowerCase() > b.name.toLowerCase() ? 1 : 0)
                * (descending ? -1 : 1));
        return ok(res, queryPage(req, rows));
    }));

    app.get('/api/v1/team-members/deactivate/:id', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.params.id);
        if (member.owner) return refuse(res, 'The team owner cannot be deactivated.');
        // "active" is the member's state as the client saw it: true deactivates, false reactivates.
        member.active = req.query.active !== 'true';
        return ok(res, row(member));
    }));

    app.put('/api/v1/team-members/resend-invitation', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.body.id);
        if (!member.pending_invitation) return refuse(res, 'This member has already joined.');
        return ok(res, { id: member.id });
    }));

    app.get('/api/v1/team-members/:id', signedIn((req, res, user) => {
        return ok(res, detail(memberOfTeam(user, req.params.id)));
    }));

    app.put('/api/v1/team-members/:id', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.params.id);
        // Without "role_name" the member keeps the role (and "is_admin").
        if ('role_name' in req.body) {
            const role = req.body.role_name;
            if (!ROLES.includes(role)) return refuse(res, `Unknown role ${role}`);
            if (member.owner) return refuse(res, "The team owner's role cannot be changed.");
            member.role_name = role;
            member.is_admin = req.body.is_admin === true;
        }
        if ('job_title' in req.body) member.job_title = typeof req.body.job_title === 'string' ? req.body.job_title : null;
        if ('department_id' in req.body) member.department_id = req.body.department_id || null;
        if ('practice_id' in req.body) member.practice_id = req.body.practice_id || null;
        return ok(res, detail(member));
    }));

    app.put('/api/v1/team-members/:id/name', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.params.id);
        const name = typeof req.body.name === 'string' ? req.body.name.trim() : '';
        if (!name) return refuse(res, 'The name cannot be empty.');
        const account = userOfMember(member);
        if (account) account.name = name;
        else member.name = name;
        return ok(res, detail(member));
    }));

    app.delete('/api/v1/team-members/:id', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.params.id);
        if (member.owner) return refuse(res, 'The team owner cannot be removed.');
        if (req.query.email !== undefined && String(req.query.email).toLowerCase() !== emailOf(member).toLowerCase()) {
            return refuse(res, 'The address does not match the member.');
        }
        store.remove('team_members', member.id);
        for (const m of store.collection('team_members')) {
            if (m.reports_to_member_id === member.id) m.reports_to_member_id = null;
        }
        return ok(res, { id: member.id });
    }));

    // Managers.

    app.post('/api/v1/team-management/bulk-assign-members', signedIn((req, res, user) => {
        requireManager(user);
        const lead = memberOfTeam(user, req.body.teamLeadId);
        const memberIds = Array.isArray(req.body.memberIds) ? req.body.memberIds : [];
        const members = memberIds.map((id) => memberOfTeam(user, id));
        for (const m of members) if (m.id !== lead.id) m.reports_to_member_id = lead.id;
        return ok(res, { updated: members.length });
    }));

    app.post('/api/v1/team-management/assign-manager', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.body.teamMemberId);
        const manager = memberOfTeam(user, req.body.managerId);
        if (manager.id === member.id) return refuse(res, 'A member cannot manage themselves.');
        member.reports_to_member_id = manager.id;
        return ok(res, detail(member));
    }));

    app.post('/api/v1/team-management/remove-manager-assignment', signedIn((req, res, user) => {
        requireManager(user);
        const member = memberOfTeam(user, req.body.teamMemberId);
        member.reports_to_member_id = null;
        return ok(res, detail(member));
    }));

    // The organisation of the active team.

    for (const [path, kind] of [['/api/v1/departments', 'departments'], ['/api/v1/practices', 'practices'],
        ['/api/v1/job-titles', 'job_titles']]) {
        app.get(path, signedIn((req, res, user) => {
            const search = String(req.query.search || '').trim().toLowerCase();
            const sign = req.query.order === 'desc' ? -1 : 1;
            const items = store.collection(kind)
                .filter((item) => item.team_id === user.active_team_id)
                .filter((item) => !search || item.name.toLowerCase().includes(search))
                .sort((a, b) => (req.query.field === 'name'
                    ? sign * a.name.toLowerCase().localeCompare(b.name.toLowerCase()) : 0))
                .map(({ id, name }) => ({ id, name }));
            return ok(res, queryPage(req, items));
        }));
    }

    // Gives the demo team `count` more people (the first `count` of MORE_PEOPLE); answers their members.
    ctx.morePeople = (wanted) => {
        const count = Math.min(MORE_PEOPLE.length, Math.max(0, Number(wanted) || 0));
        const team = ctx.ids.stable('team', 1);
        for (let k = 1; k <= count; k += 1) {
            const userId = ctx.ids.stable('user', 200 + k);
            if (store.find('users', userId)) continue;
            const name = MORE_PEOPLE[k - 1];
            store.collection('users').push({
                id: userId, email: `${name.split(' ')[0].toLowerCase()}@demo.tallowen.test`, name, avatar_url: null,
                active_team_id: team, timezone: 'Europe/Berlin', timezone_name: 'Central European Time', language: 'en',
                is_google: false, setup_completed: true, created_at: ctx.clock.iso(),
            });
            store.collection('team_members').push({
                id: ctx.ids.stable('team_member', 200 + k), team_id: team, user_id: userId, role_name: 'Member',
                owner: false, is_admin: false, is_guest: false, active: true, created_at: ctx.clock.iso(),
            });
        }
        return Array.from({ length: count }, (_, k) => store.find('team_members', ctx.ids.stable('team_member', 201 + k)));
    };
    const HIERARCHY = [
        [231, 'Femi Adeyemi', 'Team Lead', 3], [232, 'Gus Larsen', 'Member', 231], [233, 'Hana Sato', 'Member', 232],
        [234, 'Elif Kaya', 'Member', 4], [235, 'Lea O&#39;Brien', 'Member', 3], [236, 'Jun Park', 'team lead', null],
    ];
    ctx.control.post('/team/hierarchy', (req, res) => {
        const team = ctx.ids.stable('team', 1);
        const memberId = (n) => ctx.ids.stable('team_member', n);
        for (const [n, name, role, to] of HIERARCHY) {
            const userId = ctx.ids.stable('user', n);
            if (store.find('users', userId)) continue;
            store.collection('users').push({
                id: userId, email: `${name.split(' ')[0].toLowerCase()}@demo.tallowen.test`, name, avatar_url: null,
                active_team_id: team, timezone: 'Europe/Berlin', timezone_name: 'Central European Time', language: 'en',
                is_google: false, setup_completed: true, created_at: ctx.clock.iso(),
            });
            store.collection('team_members').push({
                id: memberId(n), team_id: team, user_id: userId, role_name: role, owner: false, is_admin: false,
                is_guest: false, active: true, created_at: ctx.clock.iso(), reports_to_member_id: to ? memberId(to) : null,
            });
        }
        return ok(res, { members: ledger.teamMembers(ctx, team).length });
    });
    ctx.control.post('/team/people', (req, res) => {
        ctx.morePeople(req.body && req.body.count);
        return ok(res, { members: ledger.teamMembers(ctx, ctx.ids.stable('team', 1)).length });
    });
};
