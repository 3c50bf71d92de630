'use strict';
// Helpers shared by the route modules of comments, attachments and time (files starting with "_" are not
// route modules). `ctx` is the stand-in's context.

// The team member of a user in the user's active team, or null.
function memberOfUser(ctx, user) {
    return ctx.store.collection('team_members').find(
        (m) => m.user_id === user.id && m.team_id === user.active_team_id) || null;
}

// The user behind a team member id, or null.
function userOfMember(ctx, memberId) {
    const member = ctx.store.find('team_members', memberId);
    return member ? ctx.store.find('users', member.user_id) : null;
}

// Owners, administrators and team leads see the whole team's time.
function hasExpandedScope(member) {
    return Boolean(member && (member.owner || member.is_admin || member.role_name === 'Team Lead'));
}

// The project with that id in the user's active team; HttpError 404 otherwise (whether the user may open it is
// ctx.projects.projectFor's).
function teamProject(ctx, user, projectId) {
    const project = ctx.store.find('projects', String(projectId || ''));
    if (!project || project.team_id !== user.active_team_id) throw new ctx.HttpError(404, 'Project not found');
    return project;
}

// The task with that id in a project of the user's active team; HttpError 404 otherwise.
function requireTask(ctx, user, taskId) {
    const task = ctx.store.find('tasks', String(taskId || ''));
    const project = task && ctx.store.find('projects', task.project_id);
    if (!task || !project || project.team_id !== user.active_team_id) {
        throw new ctx.HttpError(404, 'Task not found');
    }
    // A task of a project the user may not open is refused as the project is (403).
    ctx.projects.projectFor(user, project.id);
    return task;
}

// Tells the clients in the task's project room that something of the task changed.
function announce(ctx, task, event) {
    ctx.io.to(`project:${task.project_id}`).emit(event, task.id);
}

function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, (c) => ({
        '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;',
    })[c]);
}

module.exports = { memberOfUser, userOfMember, hasExpandedScope, teamProject, requireTask, announce, escapeHtml };
