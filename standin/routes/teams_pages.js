'use strict';
// Control routes of the team pages' tests (the seed stays as other tests know it):
//   POST /__standin/team-pages/members    adds to the demo team Fiona, an administrator whose role name is
//                                         the lower-case "admin", Gus, whose invitation is pending, and
//                                         Hana, who is deactivated (ids.stable('team_member', 21..23))
//   POST /__standin/team-pages/links      adds two manual links of the demo project whose addresses are not
//                                         web addresses ("file:///etc/passwd", "smb://files/share")
//   POST /__standin/team-pages/fail-upload {"nth": n}   refuses the n-th project file upload from now on
//                                         (its presign); {"nth": 0} turns the switch off
// Project files sort on the service by "name", "size", "uploaded_by" or "created_at" ("order" "asc" or
// "desc"), and report the project's storage in use and file count.

module.exports = function register(app, ctx) {
    const { ok, store, ids, clock } = ctx;

    ctx.onReset(() => {
        ctx.failUploadAt = null;
        ctx.uploadsSeen = 0;
    });

    ctx.control.post('/team-pages/members', (req, res) => {
        const team = ids.stable('team', 1);
        const extras = [
            [21, 'Fiona Hale', 'fiona@demo.tallowen.test', 'admin', { is_admin: true, job_title: 'Office manager' }],
            [22, '', 'gus@demo.tallowen.test', 'Member', { active: false, pending_invitation: true }],
            [23, 'Hana Ito', 'hana@demo.tallowen.test', 'Member', { active: false, job_title: 'Designer' }],
        ];
        for (const [n, name, email, role, extra] of extras) {
            const id = ids.stable('team_member', n);
            if (store.find('team_members', id)) continue;
            store.collection('team_members').push({
                id, team_id: team, user_id: null, name, email, role_name: role, owner: false, is_admin: false,
                is_guest: false, active: true, created_at: clock.iso(), ...extra,
            });
        }
        return ok(res, null);
    });

    ctx.control.post('/team-pages/links', (req, res) => {
        // The project of the seeded link.
        const seeded = store.find('project_links', ids.stable('project_link', 1));
        const project = { id: seeded ? seeded.project_id : ids.stable('project', 1) };
        const links = [[1, 'Local secrets', 'file:///etc/passwd'], [2, 'Shared drive', 'smb://files/share']];
        for (const [n, title, url] of links) {
            const id = ids.stable('odd_link', n);
            if (store.find('project_links', id)) continue;
            store.collection('project_links').push({
                id, project_id: project.id, title, url, description: null, source_type: 'manual',
                member_id: ids.stable('team_member', 1), created_at: clock.iso(),
            });
        }
        return ok(res, null);
    });

    ctx.control.post('/team-pages/fail-upload', (req, res) => {
        const nth = Number(req.body && req.body.nth) || 0;
        ctx.failUploadAt = nth > 0 ? nth : null;
        ctx.uploadsSeen = 0;
        return ok(res, { nth });
    });
};
