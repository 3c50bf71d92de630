'use strict';
// The base seed: one team with its owner, an administrator, a team lead, a member and a guest. The
// same records serve the demo and the tests; ids come from ids.stable(kind, n) and so never change.
// Route modules add their own records with store.addSeed. A guest holds the team role "Member" (the role a
// guest invitation gives) and is told apart by "is_guest", so every screen that shows her role names one.

const PEOPLE = [
    { name: 'Ada Lindqvist', email: 'ada@demo.tallowen.test', role: 'Owner', owner: true, admin: true },
    { name: 'Ben Okafor', email: 'ben@demo.tallowen.test', role: 'Admin', admin: true },
    { name: 'Carla Mendes', email: 'carla@demo.tallowen.test', role: 'Team Lead' },
    { name: 'Dritan Hoxha', email: 'dritan@demo.tallowen.test', role: 'Member', language: 'alb' },
    { name: 'Eve Guest', email: 'eve@demo.tallowen.test', role: 'Member', guest: true },
];

function baseSeed({ data, ids, clock }) {
    const created = clock.iso();
    const teamId = ids.stable('team', 1);
    const ownerId = ids.stable('user', 1);
    data.teams = [{ id: teamId, name: 'Demo Team', owner_id: ownerId, created_at: created }];
    data.users = PEOPLE.map((p, i) => ({
        id: ids.stable('user', i + 1),
        email: p.email,
        name: p.name,
        avatar_url: null,
        active_team_id: teamId,
        timezone: 'Europe/Berlin',
        timezone_name: 'Central European Time',
        language: p.language || 'en',
        is_google: false,
        setup_completed: true,
        created_at: created,
    }));
    data.team_members = PEOPLE.map((p, i) => ({
        id: ids.stable('team_member', i + 1),
        team_id: teamId,
        user_id: ids.stable('user', i + 1),
        role_name: p.role,
        owner: Boolean(p.owner),
        is_admin: Boolean(p.admin),
        is_guest: Boolean(p.guest),
        active: true,
        created_at: created,
    }));

    // A newcomer who signed up but has not finished the first-run setup: a team of her own, no projects.
    const newcomerTeamId = ids.stable('team', 20);
    const newcomerId = ids.stable('user', PEOPLE.length + 1);
    data.teams.push({ id: newcomerTeamId, name: 'Northwind', owner_id: newcomerId, created_at: created });
    data.users.push({
        id: newcomerId,
        email: 'nia@northwind.tallowen.test',
        name: 'Nia Novak',
        avatar_url: null,
        active_team_id: newcomerTeamId,
        timezone: 'Europe/Berlin',
        timezone_name: 'Central European Time',
        language: 'en',
        is_google: false,
        setup_completed: false,
        created_at: created,
    });
    data.team_members.push({
        id: ids.stable('team_member', PEOPLE.length + 1),
        team_id: newcomerTeamId,
        user_id: newcomerId,
        role_name: 'Owner',
        owner: true,
        is_admin: true,
        is_guest: false,
        active: true,
        created_at: created,
    });
}

module.exports = { baseSeed };
