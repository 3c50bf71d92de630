'use strict';
// Files of the client portal's projects as message attachments use them: presign, the PUT of the bytes
// to the blob sink ("/blob/portal/<file id>"), confirm, and short-lived download addresses. A file only
// counts as stored once confirmed; an upload that was never confirmed is never listed or downloadable.
//
// Preview samples: "/files/samples/<name>" serves a generated picture (.png), PDF document (.pdf, 3 pages)
// or WAV tone (.wav); any other name answers a short text. No session is needed, as for real download
// addresses, which carry their own grant.

const samples = require('../lib/sample_files');

module.exports = function register(app, ctx) {
    const { ok, refuse, handler, HttpError, store, ids, control } = ctx;
    const { signedIn } = ctx.sessions;
    const files = new Map(); // file id -> { project_id, filename, size, mime_type, category, bytes, confirmed }
    ctx.onReset(() => files.clear());
    ctx.keep('portal_files', ctx.keep.map(files, ctx.keep.withBytes));

    const base = (req) => `${req.protocol}://${req.get('host')}`;

    app.post('/api/v1/clients/portal/v2/projects/:projectId/files/presign', signedIn((req, res) => {
        const body = req.body || {};
        if (typeof body.filename !== 'string' || !body.filename) return refuse(res, 'A file name is required.');
        const id = ids.next();
        files.set(id, {
            project_id: req.params.projectId,
            filename: body.filename,
            size: Number(body.size) || 0,
            mime_type: body.mime_type || 'application/octet-stream',
            category: body.category || null,
            bytes: null,
            confirmed: false,
        });
        return ok(res, { upload_url: `${base(req)}/blob/portal/${id}`, file_id: id });
    }));

    app.put('/blob/portal/:fileId', handler((req, res) => {
        const file = files.get(req.params.fileId);
        if (!file) throw new HttpError(404, 'No such upload.');
        file.bytes = req.rawBody || Buffer.alloc(0);
        file.uploaded_type = req.get('content-type') || null;
        res.status(201).end();
    }));

    app.post('/api/v1/clients/portal/v2/projects/:projectId/files/confirm', signedIn((req, res) => {
        const file = files.get(String((req.body || {}).file_id || ''));
        if (!file || file.project_id !== req.params.projectId || file.bytes === null) {
            return refuse(res, 'The file was not uploaded.');
        }
        file.confirmed = true;
        return ok(res, { file_id: req.body.file_id });
    }));

    app.get('/api/v1/clients/portal/v2/files/:fileId/download', signedIn((req, res) => {
        const file = files.get(req.params.fileId);
        if (!file || !file.confirmed) return refuse(res, 'File not found.', { status: 404 });
        return ok(res, { url: `${base(req)}/blob/portal/${req.params.fileId}?grant=${ids.next()}` });
    }));

    app.get('/blob/portal/:fileId', (req, res) => {
        const file = files.get(req.params.fileId);
        if (!file || !file.confirmed) return res.status(404).end();
        return res.type(file.mime_type).send(file.bytes);
    });

    app.get('/files/samples/:name', (req, res) => {
        const name = String(req.params.name);
        const extension = name.includes('.') ? name.slice(name.lastIndexOf('.') + 1).toLowerCase() : '';
        if (extension === 'png') return res.type('image/png').send(samples.png());
        if (extension === 'pdf') return res.type('application/pdf').send(samples.pdf(3, name));
        if (extension === 'wav') return res.type('audio/wav').send(samples.wav());
        return res.type('text/plain').send(`Sample file ${name}\n`);
    });

    // The portal files of a project as the tests see them: [{file_id, filename, confirmed, size}].
    control.get('/portal/files', (req, res) =>
        ok(res, [...files.entries()].map(([id, f]) => ({
            file_id: id, project_id: f.project_id, filename: f.filename, confirmed: f.confirmed,
            size: f.bytes ? f.bytes.length : 0,
        }))));
    void store;
};
