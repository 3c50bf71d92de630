'use strict';
// The planner workload page's stand-in switch.
//
// Control: PUT /__standin/planner/refuse-next-assign {"refuse": true} refuses the next assignment of a member
// to a task over the realtime channel (unassigning is not refused); cleared by that assignment, by
// {"refuse": false} and by a reset.

module.exports = function register(app, ctx) {
    const { ok, control } = ctx;
    let refuseNext = false;
    ctx.onReset(() => {
        refuseNext = false;
    });
    // Asked by the realtime assignment: true once after the switch was set.
    ctx.plannerWorkload = {
        takeAssignRefusal: () => {
            const refused = refuseNext;
            refuseNext = false;
            return refused;
        },
    };
    control.put('/planner/refuse-next-assign', (req, res) => {
        refuseNext = Boolean(req.body && req.body.refuse === true);
        return ok(res, { refuse: refuseNext });
    });
};
