'use strict';
// The account-setup survey: the signed-in user's status, the survey's questions, and the answers.
// Answers are kept per user; sending them marks the survey completed for that user. The status of a
// user can be set for tests through the control route PUT /__standin/survey/status {"email", ...flags}.

const QUESTION_KEYS = ['organization_type', 'user_role', 'main_use_cases', 'previous_tools', 'how_heard_about'];

module.exports = function register(app, ctx) {
    const { ok, refuse, store, control, ids } = ctx;
    const { signedIn } = ctx.sessions;
    const statuses = new Map(); // user id -> { is_completed, is_new_user, joined_via_invitation }
    ctx.onReset(() => statuses.clear());
    ctx.keep('survey', ctx.keep.map(statuses));

    const surveyId = () => ids.stable('survey', 1);
    const statusOf = (user) =>
        statuses.get(user.id) || { is_completed: false, is_new_user: false, joined_via_invitation: false };

    app.get('/api/v1/surveys/account-setup/status', signedIn((req, res, user) => ok(res, statusOf(user))));

    app.get('/api/v1/surveys/account-setup', signedIn((req, res) =>
        ok(res, {
            id: surveyId(),
            name: 'Account setup',
            questions: QUESTION_KEYS.map((key, n) => ({ id: ids.stable('survey_question', n + 1), question_key: key })),
        })));

    app.post('/api/v1/surveys/responses', signedIn((req, res, user) => {
        const body = req.body || {};
        if (body.survey_id !== surveyId()) return refuse(res, 'Unknown survey.');
        if (!Array.isArray(body.answers)) return refuse(res, 'Answers are missing.');
        store.collection('survey_responses').push({ user_id: user.id, answers: body.answers });
        statuses.set(user.id, { ...statusOf(user), is_completed: true });
        return ok(res, null, { message: 'Thank you' });
    }));

    control.put('/survey/status', (req, res) => {
        const body = req.body || {};
        const user = store.collection('users').find((u) => u.email === body.email);
        if (!user) return refuse(res, 'No such user.');
        statuses.set(user.id, {
            is_completed: body.is_completed === true,
            is_new_user: body.is_new_user === true,
            joined_via_invitation: body.joined_via_invitation === true,
        });
        return ok(res, statusOf(user));
    });
};
