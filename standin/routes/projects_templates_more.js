'use strict';
// Rougher template definitions, as older clients stored them: the library template "Sprint kickoff"
// (ids.stable('custom_template', 2)) has colour codes of eight digits (with an alpha pair) and a status that
// names no category. Loads after projects_templates.js, whose seed it changes.

module.exports = function register(app, ctx) {
    const { store } = ctx;

    store.addSeed('projects_templates_more', ({ data, ids: seedIds }) => {
        const sprint = (data.custom_templates || []).find((t) => t.id === seedIds.stable('custom_template', 2));
        if (!sprint) return;
        sprint.color_code = '#6366f1ff';
        sprint.phases = sprint.phases.map((p, i) => (i === 0 ? { ...p, color_code: '#0ea5e980' } : p));
        sprint.labels = sprint.labels.map((l, i) => (i === 0 ? { ...l, color_code: '#e11d48cc' } : l));
        sprint.status = sprint.status.concat([{ name: 'Blocked', sort_order: sprint.status.length }]);
    });
};
