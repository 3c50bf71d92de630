'use strict';
// What the project settings page sends that other route files do not serve: a phase's colour and its
// deletion (creating and renaming share "/task-phases" with the sprints of tasks_planning.js), a project's
// story-point scale, and the team's Slack workspace with its channels and per-project channel configurations.
//
//   PUT    /api/v1/task-phases/change-color/:phaseId     {"color_code"}
//   DELETE /api/v1/task-phases/:phaseId                  the phase; its tasks lose it
//   PUT    /api/v1/story-points/scale                    {"project_id", "scale"}; answers the stored scale
//   GET    /api/v1/slack/status                          connected, with the workspace's name
//   GET    /api/v1/slack/channels                        the channels (an archived one comes along)
//   POST   /api/v1/slack/channels/refresh                nothing to do but answer
//   GET    /api/v1/slack/channel-configs/project/:id     the project's channel configurations
//   POST   /api/v1/slack/channel-configs                 {"projectId", "slackChannelId", "notificationTypes", "autoJoin"}
//
// Control: POST /__standin/slack {"connected": false} takes the workspace away (true brings it back).

const SLACK_CHANNELS = [
    { id: 'C01', channel_name: 'general', is_private: false },
    { id: 'C02', channel_name: 'launch-team', is_private: true },
    { id: 'C03', channel_name: 'design &amp; review', is_private: false },
    { id: 'C04', channel_name: 'old-launch', is_private: false, is_archived: true },
];

const { teamProject } = require('./_people');

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store } = ctx;
    const { signedIn } = ctx.sessions;
    // The team's connections (Slack here, GitHub in org_settings.js) are kept in the store, one record per
    // team, as the integrations page and the project settings both change them.
    const integrationsOf = (teamId) => {
        let record = store.find('integrations', teamId);
        if (!record) record = store.insert('integrations', { id: teamId, slack_connected: true, github: 'disconnected' });
        return record;
    };
    ctx.integrationsOf = integrationsOf;

    // The channel configurations of every project: the demo project posts to "launch-team", Website Redesign
    // had a link to "general" that is switched off.
    store.addSeed('projects_settings', ({ data, ids: seedIds }) => {
        const team = seedIds.stable('team', 1);
        data.integrations = [{ id: team, slack_connected: true, github: 'disconnected' }];
        data.slack_configs = [
            { id: seedIds.stable('slack_link', 1), project_id: seedIds.stable('project', 1), channel_name: 'launch-team',
                types: ['task_created', 'task_completed'], is_active: true },
            { id: seedIds.stable('slack_link', 2), project_id: seedIds.stable('project', 2), channel_name: 'general',
                types: ['task_created'], is_active: false },
        ];
    });

    const projectOf = (user, id) => teamProject(ctx, user, id);
    const phaseOf = (user, req) => {
        const project = projectOf(user, req.query.id);
        const phase = store.find('task_phases', req.params.phaseId);
        if (!phase || phase.project_id !== project.id) throw new HttpError(404, 'Phase not found');
        return phase;
    };

    app.put('/api/v1/task-phases/change-color/:phaseId', signedIn((req, res, user) => {
        const phase = phaseOf(user, req);
        const code = req.body && req.body.color_code;
        if (typeof code !== 'string' || !/^#[0-9a-fA-F]{6}$/.test(code)) return refuse(res, 'Choose a colour');
        phase.color_code = code;
        return ok(res, { id: phase.id, color_code: code });
    }));
    app.delete('/api/v1/task-phases/:phaseId', signedIn((req, res, user) => {
        const phase = phaseOf(user, req);
        store.collection('tasks').filter((t) => t.phase_id === phase.id).forEach((t) => { t.phase_id = null; });
        store.remove('task_phases', phase.id);
        return ok(res, null);
    }));

    app.put('/api/v1/story-points/scale', signedIn((req, res, user) => {
        const project = projectOf(user, req.body && req.body.project_id);
        const scale = req.body && req.body.scale;
        if (!Array.isArray(scale) || scale.length === 0 || scale.length > 30
            || scale.some((v) => typeof v !== 'number' || !Number.isFinite(v) || v < 0 || v > 1000)) {
            return refuse(res, 'Invalid point scale');
        }
        project.story_point_scale = [...new Set(scale)].sort((a, b) => a - b);
        return ok(res, { project_id: project.id, story_point_scale: project.story_point_scale });
    }));

    ctx.control.post('/slack', (req, res) => {
        const record = integrationsOf(ctx.ids.stable('team', 1));
        record.slack_connected = Boolean(req.body && req.body.connected !== false);
        res.json({ connected: record.slack_connected });
    });
    app.get('/api/v1/slack/status', signedIn((req, res, user) => ok(res, integrationsOf(user.active_team_id).slack_connected
        ? { connected: true, workspace: { name: 'Tallowen Demo' } }
        : { connected: false, workspace: null })));
    app.get('/api/v1/slack/channels', signedIn((req, res) => ok(res, SLACK_CHANNELS)));
    app.post('/api/v1/slack/channels/refresh', signedIn((req, res) => ok(res, null)));
    app.get('/api/v1/slack/channel-configs/project/:projectId', signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        return ok(res, store.collection('slack_configs').filter((c) => c.project_id === project.id).map((c) => ({
            id: c.id, projectName: project.name, slackChannelName: c.channel_name, isActive: c.is_active !== false,
            notificationTypes: c.types,
        })));
    }));
    app.post('/api/v1/slack/channel-configs', signedIn((req, res, user) => {
        const b = req.body || {};
        const project = projectOf(user, b.projectId);
        const channel = SLACK_CHANNELS.find((c) => c.id === b.slackChannelId && !c.is_archived);
        if (!channel) return refuse(res, 'Unknown channel');
        if (!Array.isArray(b.notificationTypes) || b.notificationTypes.length === 0) return refuse(res, 'Choose what to post');
        const config = store.insert('slack_configs', {
            project_id: project.id, channel_name: channel.channel_name, types: b.notificationTypes, is_active: true,
        });
        return ok(res, { id: config.id });
    }));
};
