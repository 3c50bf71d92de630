'use strict';
// Files of the client portal's projects under /api/v1/clients/portal/v2/ (snake-case keys): the file list
// of a project (by category), category and visibility changes, versions, download addresses, and the
// three-step uploads of a new file, of a new version and of a message attachment. Presigns hand out
// addresses on the blob sink of attachments.js ("/blob-sink/<id>?sig=<token>", ctx.blobUploads), which
// reads the bytes piece by piece and keeps only their size, hash and headers; a confirm stores the file or
// version once the sink received it. A file only counts as stored once confirmed: an upload that was never
// confirmed is never listed or downloadable.
//
// Seed: the files of portal_requests.js (data.portal_project_files) get their category, source, size text,
// uploader and a version history with one version per "current_version" (an approval covers the current
// version of "Hero artwork.png"); one file comes from the client and one has no category. Mobile App v2
// holds a file of every category, one of an unknown category and two whose download address is no web address.
//
// Preview samples: "/files/samples/<name>" serves a generated picture (.png), PDF document (.pdf, 3 pages)
// or WAV tone (.wav); any other name answers a short text. No session is needed, as for real download
// addresses, which carry their own grant.
//
// Control route (tests): GET /__standin/portal/files, every portal upload presigned since the reset, oldest
// first: [{file_id, project_id, filename, confirmed, size, version_of}].

const crypto = require('crypto');
const samples = require('../lib/sample_files');
const { teamProject } = require('./_people');

// 250 MiB, as the client checks before it sends.
const MAX_FILE_BYTES = 262144000;
const HOUR = 60 * 60 * 1000;

module.exports = function register(app, ctx) {
    const { ok, refuse, HttpError, store, ids, clock } = ctx;
    const { signedIn } = ctx.sessions;
    const V2 = '/api/v1/clients/portal/v2';
    // Every portal presign since the reset: { file_id, project_id, filename, version_of, confirmed }.
    const presigned = [];
    ctx.onReset(() => {
        presigned.length = 0;
    });

    store.addSeed('portal_files', ({ data, ids: seedIds, clock: seedClock }) => {
        const at = (hours) => new Date(seedClock.nowMs() - hours * HOUR).toISOString();
        const nameOf = (n) => ((data.users || []).find((u) => u.id === seedIds.stable('user', n)) || {}).name || '';
        const categories = ['Design', 'Proposal', 'Report', 'Design', 'Deliverable', 'Requirements'];
        (data.portal_project_files || []).forEach((file, i) => {
            const versions = [];
            for (let v = 1; v <= file.current_version; v += 1) {
                versions.push({ version: v, uploaded_at: at((file.current_version - v + 1) * 30 + i),
                    uploaded_by: v === 1 ? nameOf(1) : nameOf(2), approval_ref_no: null,
                    size: 20000 + i * 7000 + v * 1000 });
            }
            Object.assign(file, {
                category: i === 4 ? null : categories[i],
                source: i === 5 ? 'client' : 'staff',
                uploaded_by: i === 5 ? 'Dr. Lena Park' : nameOf(1),
                mime_type: 'application/octet-stream',
                versions,
            });
        });
        const hero = (data.portal_project_files || []).find((f) => f.name === 'Hero artwork.png');
        if (hero) hero.versions[hero.versions.length - 1].approval_ref_no = 'APR-001';
        // Mobile App v2 (shared with no client) holds a file of every category, one of a category the
        // client does not know, and two whose download address is no web address (a local file, a script);
        // all internal, so no client's view changes.
        const brand = (data.portal_project_files || []).find((f) => f.name === 'Brand palette.pdf');
        const more = [
            ['Kick-off proposal.pdf', 'Proposal'], ['Acceptance criteria.docx', 'Requirements'],
            ['Statement of work.pdf', 'Agreement'], ['Homepage mock-up.fig', 'Design'],
            ['Monthly report.pdf', 'Report'], ['Launch kit.zip', 'Deliverable'],
            ['Glossary.pdf', 'Supporting Document'], ['Style notes.txt', 'Other'], ['Old contract.pdf', 'Contract'],
            ['Local copy.pdf', 'Report', 'file:///etc/passwd'], ['Scripted link.pdf', 'Report', 'javascript:alert(1)'],
        ];
        if (brand) {
            more.forEach(([name, category, downloadUrl], i) => {
                const version = i === 5 ? 2 : 1;
                const versions = [];
                for (let v = 1; v <= version; v += 1) {
                    versions.push({ version: v, uploaded_at: v === 2 ? null : at(200 + i), uploaded_by: nameOf(v),
                        approval_ref_no: null, size: 4000 + i * 900 + v });
                }
                data.portal_project_files.push({ id: seedIds.stable('portal_project_file', 7 + i), team_id: brand.team_id,
                    project_id: seedIds.stable('project', 3), name, current_version: version, client_visible: false, category,
                    source: 'staff', uploaded_by: nameOf(1), mime_type: 'application/octet-stream', versions,
                    download_url: downloadUrl || null });
            });
        }
    }, { last: true });

    const sizeLabel = (bytes) => {
        if (bytes < 1024) return `${bytes} B`;
        if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
        return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
    };
    const current = (file) => file.versions[file.versions.length - 1] || {};
    const fileView = (file) => ({
        id: file.id,
        name: file.name,
        category: file.category,
        visibility: file.client_visible ? 'client' : 'internal',
        source: file.source,
        current_version: file.current_version,
        version_count: file.versions.length,
        size_label: sizeLabel(current(file).size || 0),
        uploaded_at: current(file).uploaded_at || null,
        uploaded_by: file.uploaded_by,
    });

    // A project of the user's team; 404 otherwise.
    const projectOf = (user, id) => teamProject(ctx, user, id);
    const fileOf = (user, id) => {
        const file = store.find('portal_project_files', String(id || ''));
        if (!file || file.team_id !== user.active_team_id) throw new HttpError(404, 'File not found');
        return file;
    };
    const nameOfUser = (user) => user.name || user.email || '';

    // The presign's checks of what the client declares; a refusal message, or null.
    const declared = (body) => {
        if (typeof body.filename !== 'string' || !body.filename) return 'A file name is required.';
        if (!Number.isInteger(body.size) || body.size < 0) return '"size" must be a whole number';
        if (body.size > MAX_FILE_BYTES) return 'This file is too large to upload.';
        if (typeof body.mime_type !== 'string' || !body.mime_type) return '"mime_type" is required';
        return null;
    };
    // An upload address on the sink for a new upload id.
    const presign = (fields) => {
        const fileId = ids.next();
        const token = crypto.randomBytes(16).toString('hex');
        ctx.blobUploads.set(fileId, { file_id: fileId, token, received: null, portal_file: true, ...fields });
        presigned.push({ file_id: fileId, project_id: fields.project_id, filename: fields.filename,
            version_of: fields.version_of || null, confirmed: false });
        return { fileId, url: `http://127.0.0.1:${ctx.port()}/blob-sink/${fileId}?sig=${token}` };
    };
    // The received upload of that id, or a refusal message.
    const receivedUpload = (id, matches) => {
        const upload = ctx.blobUploads.get(String(id || ''));
        if (!upload || !upload.portal_file || !matches(upload)) return { problem: 'Unknown upload' };
        if (!upload.received) return { problem: 'The file has not reached the storage' };
        return { upload };
    };
    const markConfirmed = (id) => {
        const entry = presigned.find((p) => p.file_id === id);
        if (entry) entry.confirmed = true;
        ctx.blobUploads.delete(id);
    };

    app.get(`${V2}/projects/:projectId/files`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const category = req.query.category === undefined ? null : String(req.query.category);
        const files = store.collection('portal_project_files').filter((f) => f.project_id === project.id &&
            (category === null || (f.category || 'Other') === category));
        return ok(res, files.map(fileView));
    }));

    app.put(`${V2}/files/:fileId`, signedIn((req, res, user) => {
        const file = fileOf(user, req.params.fileId);
        const body = req.body || {};
        if (body.visibility !== undefined) {
            if (body.visibility !== 'client' && body.visibility !== 'internal') {
                return refuse(res, '"visibility" must be "client" or "internal"');
            }
            file.client_visible = body.visibility === 'client';
        }
        if (body.category !== undefined) {
            if (typeof body.category !== 'string' || !body.category) return refuse(res, '"category" must be a text');
            file.category = body.category;
        }
        return ok(res, fileView(file));
    }));

    app.get(`${V2}/files/:fileId/versions`, signedIn((req, res, user) => {
        const file = fileOf(user, req.params.fileId);
        return ok(res, [...file.versions].reverse().map((v) => ({
            version: v.version, uploaded_at: v.uploaded_at, uploaded_by: v.uploaded_by,
            approval_ref_no: v.approval_ref_no, is_current: v.version === file.current_version,
        })));
    }));

    app.get(`${V2}/files/:fileId/download`, signedIn((req, res, user) => {
        const file = fileOf(user, req.params.fileId);
        let version = file.current_version;
        if (req.query.version !== undefined) {
            version = Number(req.query.version);
            if (!file.versions.some((v) => v.version === version)) return refuse(res, 'No such version.', { status: 404 });
        }
        if (file.download_url) return ok(res, { url: file.download_url });
        const name = encodeURIComponent(file.name);
        return ok(res, { url: `http://127.0.0.1:${ctx.port()}/blob-sink/${file.id}?name=${name}&version=${version}` });
    }));

    // New files and message attachments ("visibility" absent: an attachment, shown to the client).
    app.post(`${V2}/projects/:projectId/files/presign`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const body = req.body || {};
        const problem = declared(body);
        if (problem) return refuse(res, problem);
        const { fileId, url } = presign({ project_id: project.id, filename: body.filename, size: body.size,
            mime_type: body.mime_type, category: typeof body.category === 'string' ? body.category : 'Other',
            client_visible: body.visibility !== 'internal' });
        return ok(res, { upload_url: url, file_id: fileId });
    }));

    app.post(`${V2}/projects/:projectId/files/confirm`, signedIn((req, res, user) => {
        const project = projectOf(user, req.params.projectId);
        const id = (req.body || {}).file_id;
        const { upload, problem } = receivedUpload(id, (u) => u.project_id === project.id && !u.version_of);
        if (problem) return refuse(res, problem);
        markConfirmed(upload.file_id);
        store.collection('portal_project_files').push({
            id: upload.file_id, team_id: user.active_team_id, project_id: project.id, name: upload.filename,
            current_version: 1, client_visible: upload.client_visible, category: upload.category, source: 'staff',
            uploaded_by: nameOfUser(user), mime_type: upload.mime_type,
            versions: [{ version: 1, uploaded_at: clock.iso(), uploaded_by: nameOfUser(user), approval_ref_no: null,
                size: upload.received.size }],
        });
        return ok(res, { file_id: upload.file_id });
    }));

    app.post(`${V2}/files/:fileId/versions/presign`, signedIn((req, res, user) => {
        const file = fileOf(user, req.params.fileId);
        const body = req.body || {};
        const problem = declared(body);
        if (problem) return refuse(res, problem);
        const version = file.current_version + 1;
        const { fileId, url } = presign({ project_id: file.project_id, filename: body.filename, size: body.size,
            mime_type: body.mime_type, version_of: file.id, version });
        return ok(res, { upload_url: url, version_id: fileId, version });
    }));

    app.post(`${V2}/files/:fileId/versions/confirm`, signedIn((req, res, user) => {
        const file = fileOf(user, req.params.fileId);
        const { upload, problem } = receivedUpload((req.body || {}).version_id, (u) => u.version_of === file.id);
        if (problem) return refuse(res, problem);
        markConfirmed(upload.file_id);
        const version = Math.max(upload.version, file.current_version + 1);
        file.versions.push({ version, uploaded_at: clock.iso(), uploaded_by: nameOfUser(user), approval_ref_no: null,
            size: upload.received.size });
        file.current_version = version;
        file.mime_type = upload.mime_type;
        return ok(res, { version });
    }));

    app.get('/files/samples/:name', (req, res) => {
        const name = String(req.params.name);
        const extension = name.includes('.') ? name.slice(name.lastIndexOf('.') + 1).toLowerCase() : '';
        if (extension === 'png') return res.type('image/png').send(samples.png());
        if (extension === 'pdf') return res.type('application/pdf').send(samples.pdf(3, name));
        if (extension === 'wav') return res.type('audio/wav').send(samples.wav());
        return res.type('text/plain').send(`Sample file ${name}\n`);
    });

    ctx.control.get('/portal/files', (req, res) => ok(res, presigned.map((p) => {
        const upload = ctx.blobUploads.get(p.file_id);
        const file = store.find('portal_project_files', p.file_id);
        const size = upload && upload.received ? upload.received.size : file ? current(file).size : 0;
        return { ...p, size };
    })));
};
