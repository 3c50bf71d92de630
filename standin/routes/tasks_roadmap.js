'use strict';
// The roadmap's extra demo data: the demo project's first phased task also belongs to a second phase
// (read by the roadmap's task list as "phases"), so the roadmap shows a task in two phase groups.
// Nothing else reads the field.

module.exports = function roadmapExtras(app, ctx) {
    const { store } = ctx;
    store.addSeed('roadmap_extra_phases', ({ data }) => {
        if (!Array.isArray(data.tasks) || !Array.isArray(data.task_phases)) return;
        const task = data.tasks.find((t) => t.phase_id && !t.parent_task_id);
        if (!task) return;
        const other = data.task_phases.find((p) => p.project_id === task.project_id && p.id !== task.phase_id);
        if (other) task.extra_phase_ids = [other.id];
    });
};
