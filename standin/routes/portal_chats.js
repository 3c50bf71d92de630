'use strict';
// The direct chats between the team and its portal clients under /api/v1/clients/portal/chats and the
// portal's client list under /api/v1/clients/portal/clients (camel-case keys). The chat clients are the
// three demo clients (ids.stable('client', n)) and Juniper Dental (ids.stable('portal_client', 4)):
//   - client 1 has one project (Tallowen Launch) and the chat "<client 1 id>-2026-01-02", listed without
//     "clientId": messages of older days, of yesterday (one of 600 characters, one without a sender name),
//     one without a time and one of today; 2 unread;
//   - client 2 has two projects (Website Redesign, Customer Portal) and the chat "chat-lumen" with 120 unread;
//   - client 3 has no project and an empty chat named by "title" only, without a last message or time;
//   - Juniper Dental has one project (Data Warehouse Migration) and no chat.
// Reading a chat's messages marks it read. Control routes (tests):
//   POST /__standin/portal/chats/refuse-next-send        the next send is refused ("done": false)
//   POST /__standin/portal/chats/omit-chat-id            the next start answers without "chatId"
//   POST /__standin/portal/chats/:chatId/client-message  {"text", "senderName"?} a message from the client

const { clientProjectIds } = require('./_clients');

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store, clock, ids } = ctx;
    const { requireUser } = ctx.sessions;
    const switches = { refuseNextSend: false, omitChatId: false };
    ctx.onReset(() => {
        switches.refuseNextSend = false;
        switches.omitChatId = false;
    });

    store.addSeed('portal_chats', ({ data, ids: seedIds, clock: seedClock }) => {
        const client = (n) => seedIds.stable('client', n);
        const at = (minutes) => new Date(seedClock.nowMs() - minutes * 60 * 1000).toISOString();
        const long = 'Here is the full brief for the spring campaign. '.repeat(13).slice(0, 600);
        let n = 0;
        const message = (fields) => ({ id: seedIds.stable('portal_chat_message', ++n), ...fields });
        data.portal_chats = [
            {
                id: `${client(1)}-2026-01-02`, clientId: client(1), listClientId: false, subject: 'Launch questions',
                unread: 2,
                messages: [
                    message({ isFromClient: true, senderName: 'Maya Lind', text: 'Hello! Is the beta date still on?',
                        createdAt: at(13 * 24 * 60) }),
                    message({ isFromClient: false, senderName: 'Ada Lindqvist', text: 'Yes, the beta starts in spring.',
                        createdAt: at(13 * 24 * 60 - 30) }),
                    message({ isFromClient: true, senderName: '', text: 'Could you send the release notes & the plan?',
                        createdAt: at(26 * 60) }),
                    message({ isFromClient: true, senderName: 'Maya Lind', text: long, createdAt: at(25 * 60) }),
                    message({ isFromClient: false, senderName: 'Ada Lindqvist', text: 'Noted, I will reply today.',
                        createdAt: null }),
                    message({ isFromClient: true, senderName: 'Maya Lind', text: 'Thanks, talk soon.',
                        createdAt: at(45) }),
                ],
            },
            {
                id: 'chat-lumen', clientId: client(2), listClientId: true, subject: 'Website feedback', unread: 120,
                messages: [
                    message({ isFromClient: true, senderName: 'Jonas Berg', text: 'The new header looks great.',
                        createdAt: at(3 * 24 * 60) }),
                    message({ isFromClient: false, senderName: 'Ben Okafor', text: 'Glad you like it!',
                        createdAt: at(3 * 24 * 60 - 10) }),
                ],
            },
            {
                id: `${client(3)}-2026-01-10`, clientId: client(3), listClientId: true, subject: 'Onboarding',
                unread: 0, nameAsTitle: true, messages: [],
            },
        ];
    });

    // The clients one can chat with are the team's clients (_clients.js); their projects those done for them.
    const clientsOf = (user) => store.collection('clients').filter((c) => c.team_id === user.active_team_id);
    const clientName = (id) => {
        const team = store.collection('clients').find((c) => c.id === id);
        return team ? team.name : '';
    };
    const chatOf = (chatId, clientId) => {
        const chat = store.collection('portal_chats').find((c) => c.id === chatId);
        if (!chat || (clientId !== undefined && chat.clientId !== clientId)) throw new HttpError(404, 'Chat not found');
        return chat;
    };
    const summary = (chat) => {
        const last = chat.messages.length ? chat.messages[chat.messages.length - 1] : null;
        const timed = chat.messages.filter((m) => m.createdAt);
        const row = { id: chat.id };
        if (chat.listClientId) row.clientId = chat.clientId;
        if (chat.nameAsTitle) row.title = clientName(chat.clientId);
        else row.clientName = clientName(chat.clientId);
        row.lastMessage = last ? last.text : null;
        if (timed.length) row.lastMessageAt = timed[timed.length - 1].createdAt;
        row.unreadCount = chat.unread;
        return row;
    };
    const wire = (m) => ({
        id: m.id, senderName: m.senderName, isFromClient: m.isFromClient,
        senderType: m.isFromClient ? 'client' : 'team', message: m.text, createdAt: m.createdAt, fileUrl: null,
    });

    app.get('/api/v1/clients/portal/chats', handler((req, res) => {
        requireUser(req);
        return ok(res, { chats: store.collection('portal_chats').map(summary) });
    }));

    app.get('/api/v1/clients/portal/chats/:chatId/messages', handler((req, res) => {
        requireUser(req);
        const chat = chatOf(req.params.chatId, req.query.clientId);
        chat.unread = 0;
        return ok(res, { messages: chat.messages.map(wire) });
    }));

    app.post('/api/v1/clients/portal/chats/:chatId/messages', handler((req, res) => {
        const user = requireUser(req);
        const chat = chatOf(req.params.chatId, req.query.clientId);
        if (switches.refuseNextSend) {
            switches.refuseNextSend = false;
            return refuse(res, 'The client portal is not accepting messages right now.');
        }
        const content = String((req.body || {}).content || '').trim();
        if (!content) return refuse(res, 'A message needs text.');
        chat.messages.push({ id: ids.next(), isFromClient: false, senderName: user.name, text: content,
            createdAt: clock.iso() });
        return ok(res, { id: chat.messages[chat.messages.length - 1].id });
    }));

    app.post('/api/v1/clients/portal/chats', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const clientId = String(body.clientId || '');
        if (!clientsOf(user).some((c) => c.id === clientId)) {
            return refuse(res, 'Client not found.');
        }
        const subject = String(body.subject || '').trim();
        const text = String(body.message || '').trim();
        if (subject.length < 3 || !text) return refuse(res, 'A subject and a message are required.');
        const chatId = `${clientId}-${clock.iso().slice(0, 10)}`;
        let chat = store.collection('portal_chats').find((c) => c.id === chatId);
        if (!chat) {
            chat = { id: chatId, clientId, listClientId: true, subject, unread: 0, messages: [] };
            store.collection('portal_chats').push(chat);
        }
        chat.messages.push({ id: ids.next(), isFromClient: false, senderName: '', text, createdAt: clock.iso() });
        if (switches.omitChatId) {
            switches.omitChatId = false;
            return ok(res, {});
        }
        return ok(res, { chatId });
    }));

    app.get('/api/v1/clients/portal/clients', handler((req, res) => {
        const user = requireUser(req);
        return ok(res, { clients: clientsOf(user).map((c) => ({ id: c.id, name: c.name })) });
    }));

    app.get('/api/v1/clients/portal/clients/:clientId/projects', handler((req, res) => {
        const user = requireUser(req);
        const client = clientsOf(user).find((c) => c.id === req.params.clientId);
        if (!client) throw new HttpError(404, 'Client not found');
        return ok(res, {
            projects: clientProjectIds(store, client).map((id) => store.find('projects', id)).map((p) => ({ id: p.id, name: p.name })),
        });
    }));

    ctx.control.post('/portal/chats/refuse-next-send', (req, res) => {
        switches.refuseNextSend = true;
        ok(res, null);
    });
    ctx.control.post('/portal/chats/omit-chat-id', (req, res) => {
        switches.omitChatId = true;
        ok(res, null);
    });
    ctx.control.post('/portal/chats/:chatId/client-message', (req, res) => {
        const chat = store.collection('portal_chats').find((c) => c.id === req.params.chatId);
        if (!chat) return ctx.envelope.fail(res, 404, 'Chat not found');
        const body = req.body || {};
        chat.messages.push({ id: ids.next(), isFromClient: true, senderName: String(body.senderName || ''),
            text: String(body.text || ''), createdAt: clock.iso() });
        chat.unread += 1;
        return ok(res, { id: chat.messages[chat.messages.length - 1].id });
    });
};
