'use strict';
// Inviting a guest into one project of the active team: POST "/api/v1/project-members/invite" with
// "project_id", "email", "role_name", "is_admin" and "access_level". The owner, an administrator or the
// project's manager may invite; the project must belong to the active team; an address that is not shaped
// like one, or that the project already has, is refused with the envelope ("done" false). Each accepted
// invitation becomes a pending guest in the collection 'project_members'.
//
// Without a session the request is left to the other modules (and so ends as the 404 envelope).

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]{2,}$/;

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store } = ctx;
    const { signedIn } = ctx.sessions;

    const membershipOf = (user) => store.collection('team_members')
        .find((m) => m.user_id === user.id && m.team_id === user.active_team_id) || null;

    app.post('/api/v1/project-members/invite', signedIn((req, res, user) => {
        const body = req.body || {};
        const project = store.find('projects', String(body.project_id || ''));
        if (!project || project.team_id !== user.active_team_id) throw new HttpError(404, 'Project not found');
        const me = membershipOf(user);
        const manages = me && project.project_manager_id && project.project_manager_id === me.id;
        if (!me || !(me.owner || me.is_admin || manages)) {
            throw new HttpError(403, 'Only owners, administrators and the project manager can invite guests');
        }
        const email = typeof body.email === 'string' ? body.email.trim().toLowerCase() : '';
        if (!EMAIL.test(email)) return refuse(res, 'Enter a valid email address.', { errorCode: 'INVALID_EMAIL' });
        const already = store.collection('project_members')
            .some((m) => m.project_id === project.id && m.email === email);
        if (already) return refuse(res, 'This person is already in the project.', { errorCode: 'ALREADY_MEMBER' });
        const member = store.insert('project_members', {
            project_id: project.id,
            email,
            role_name: typeof body.role_name === 'string' ? body.role_name : 'Member',
            is_admin: body.is_admin === true,
            access_level: typeof body.access_level === 'string' ? body.access_level : 'GUEST',
            pending_invitation: true,
            invited_by: user.id,
            created_at: ctx.clock.iso(),
        });
        return ok(res, { id: member.id, project_id: project.id, email });
    }));
};
