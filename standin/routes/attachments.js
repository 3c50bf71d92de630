'use strict';
// Task attachments and the blob-storage sink.
//
// An upload takes three steps, as with the real storage: POST .../presign hands out a file id and an upload
// address on the sink ("/blob-sink/<file id>?sig=<token>", on this server), the client PUTs the bytes
// there without any session, and POST .../confirm turns the received upload into an attachment of the
// task (announced on event "90" with the task id). The sink reads the body piece by piece and keeps only
// its size, its SHA-256 and the headers that came with it: a 200 MB upload costs no memory here.
//
// Control route (tests): GET /__standin/blob-sink, the uploads the sink received, oldest first:
// {file_id, size, sha256, content_type, content_length, blob_type, cookie}.
const crypto = require('crypto');
const { drainBody } = require('../lib/body');
const { memberOfUser, userOfMember, requireTask, announce, teamProject } = require('./_people');

// 250 MiB, as the client checks before it sends.
const MAX_FILE_BYTES = 262144000;

module.exports = function register(app, ctx) {
    const { ok, refuse, fail, handler, HttpError, store, ids, clock, page } = ctx;
    const { requireUser } = ctx.sessions;
    // file id -> { file_id, token, task_id, project_id, filename, size, mime_type, member_id, received }
    const uploads = new Map();
    const received = [];
    ctx.onReset(() => {
        uploads.clear();
        received.length = 0;
    });

    store.addSeed('attachments', ({ data, ids: seedIds, clock: seedClock }) => {
        const at = (hours) => new Date(seedClock.nowMs() - hours * 3600 * 1000).toISOString();
        const file = (n, task, member, name, type, size, hours) => ({
            id: seedIds.stable('attachment', n),
            task_id: seedIds.stable('task', task),
            project_id: seedIds.stable('project', 1),
            name,
            type,
            size: String(size),
            created_at: at(hours),
            member_id: seedIds.stable('team_member', member),
        });
        data.attachments = [
            file(1, 1, 1, 'launch-plan.pdf', 'application/pdf', 48213, 70),
            file(2, 2, 2, 'board-mockup.png', 'image/png', 734002, 26),
            file(3, 2, 3, 'column-widths.xlsx',
                'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 18044, 12),
            file(4, 4, 4, 'timeout-trace.txt', 'text/plain', 5120, 3),
        ];
    });

    const view = (attachment) => {
        const task = store.find('tasks', attachment.task_id);
        const uploader = userOfMember(ctx, attachment.member_id);
        return {
            id: attachment.id,
            name: attachment.name,
            type: attachment.type,
            size: attachment.size,
            created_at: attachment.created_at,
            task_key: task ? task.task_key : null,
            task_name: task ? task.name : null,
            uploader_name: uploader ? uploader.name : null,
        };
    };

    const requireProjectOfTeam = (user, id) => teamProject(ctx, user, id);

    app.get('/api/v1/attachments/tasks/:taskId', handler((req, res) => {
        const user = requireUser(req);
        const task = requireTask(ctx, user, req.params.taskId);
        ok(res, store.collection('attachments').filter((a) => a.task_id === task.id).map(view));
    }));

    app.get('/api/v1/attachments/project/:projectId', handler((req, res) => {
        const user = requireUser(req);
        const project = requireProjectOfTeam(user, req.params.projectId);
        const all = store.collection('attachments').filter((a) => a.project_id === project.id)
            .sort((a, b) => (a.created_at < b.created_at ? 1 : -1)).map(view);
        const index = Math.max(1, parseInt(req.query.index, 10) || 1);
        const size = Math.max(1, parseInt(req.query.size, 10) || 30);
        ok(res, page(all, { index, size }));
    }));

    app.get('/api/v1/attachments/download', handler((req, res) => {
        const user = requireUser(req);
        const attachment = store.find('attachments', String(req.query.id || ''));
        if (!attachment) throw new HttpError(404, 'File not found');
        requireTask(ctx, user, attachment.task_id);
        const name = encodeURIComponent(String(req.query.file || attachment.name));
        ok(res, { url: `http://127.0.0.1:${ctx.port()}/blob-sink/${attachment.id}?name=${name}` });
    }));

    app.post('/api/v1/attachments/tasks/presign', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const task = requireTask(ctx, user, body.task_id);
        if (body.project_id !== task.project_id) return refuse(res, 'The task is not in this project');
        const member = memberOfUser(ctx, user);
        if (!member || member.is_guest) throw new HttpError(403, 'Guests cannot upload files');
        if (!Number.isInteger(body.size) || body.size < 0) return refuse(res, '"size" must be a whole number');
        if (body.size > MAX_FILE_BYTES) {
            return refuse(res, 'This file is too large to upload.', { errorCode: 'FILE_TOO_LARGE' });
        }
        if (typeof body.filename !== 'string' || !body.filename || typeof body.mime_type !== 'string') {
            return refuse(res, '"filename" and "mime_type" are required');
        }
        const fileId = ids.next();
        const token = crypto.randomBytes(16).toString('hex');
        uploads.set(fileId, {
            file_id: fileId, token, task_id: task.id, project_id: task.project_id, filename: body.filename,
            size: body.size, mime_type: body.mime_type, member_id: member.id, received: null,
        });
        ok(res, { file_id: fileId, upload_url: `http://127.0.0.1:${ctx.port()}/blob-sink/${fileId}?sig=${token}` });
    }));

    app.post('/api/v1/attachments/tasks/confirm', handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const task = requireTask(ctx, user, body.task_id);
        const upload = uploads.get(String(body.file_id || ''));
        if (!upload || upload.task_id !== task.id) return refuse(res, 'Unknown upload');
        if (!upload.received) return refuse(res, 'The file has not reached the storage');
        uploads.delete(upload.file_id);
        const attachment = {
            id: upload.file_id,
            task_id: task.id,
            project_id: task.project_id,
            name: upload.filename,
            type: upload.mime_type,
            size: String(upload.received.size),
            created_at: clock.iso(),
            member_id: upload.member_id,
        };
        store.collection('attachments').push(attachment);
        announce(ctx, task, '90');
        ok(res, view(attachment));
    }));

    app.delete('/api/v1/attachments/tasks/:id', handler((req, res) => {
        const user = requireUser(req);
        const attachment = store.find('attachments', req.params.id);
        if (!attachment) throw new HttpError(404, 'File not found');
        const task = requireTask(ctx, user, attachment.task_id);
        const member = memberOfUser(ctx, user);
        if (!member || member.is_guest) throw new HttpError(403, 'Guests cannot delete files');
        store.remove('attachments', attachment.id);
        announce(ctx, task, '90');
        ok(res, null);
    }));

    // The sink: no session, only the signed address counts.
    app.put('/blob-sink/:fileId', handler(async (req, res) => {
        const upload = uploads.get(req.params.fileId);
        const hash = crypto.createHash('sha256');
        const size = await drainBody(req, (chunk) => hash.update(chunk));
        if (req.logEntry) req.logEntry.bodySize = size;
        if (!upload || req.query.sig !== upload.token) return fail(res, 403, 'Signature not valid');
        const declared = Number(req.get('content-length'));
        if (declared !== size || size !== upload.size) {
            return fail(res, 400, `Expected ${upload.size} bytes, received ${size}`);
        }
        upload.received = {
            file_id: upload.file_id,
            size,
            sha256: hash.digest('hex'),
            content_type: req.get('content-type') || null,
            content_length: declared,
            blob_type: req.get('x-ms-blob-type') || null,
            cookie: Boolean(req.get('cookie')),
        };
        received.push(upload.received);
        res.status(201).end();
    }));

    app.get('/blob-sink/:fileId', (req, res) => {
        const name = String(req.query.name || req.params.fileId);
        res.type('text/plain').send(`Stand-in storage: the content of ${name} is not kept.\n`);
    });

    ctx.control.get('/blob-sink', (req, res) => ok(res, received));
    // Other upload paths (team and project files) hand out addresses on the same sink.
    ctx.blobUploads = uploads;
};
