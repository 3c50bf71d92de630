'use strict';
// The portal's quotes and invoices under /api/v1/clients/portal/quotes and /invoices (camel-case keys) over
// the seeded portal of portal.js: its organizations, change requests and invoices.
//
// Seed, all of the demo team (times relative to the clock):
//   - quotes Q-2001 to Q-2006: one in each status, one made from a change request (CR-107), a quote in
//     "EUR" written upper-case, one with a fixed discount and tax, a description with an entity;
//   - the invoices of portal.js get their lines, figures, payment state and dates: INV-1004 is paid, the
//     others unpaid; INV-1003 is marked overdue.
// Figures: a quote's are computed here from its lines (as the service does); an invoice keeps the figures
// the client sends. A quote or invoice downloads as a PDF of its content, named after its number. A recorded payment's
// proof (a data URL) is kept and served at the invoice's "/proof" path.

const { cents, documentTotals, issuedAt, pageOf, matches, sortBy, ofTeam, ownRecord } = require('./_portal_lists');
const { DAY, dayAfter, dayOn } = require('./_days');
const { documentPdf } = require('./_pdf');
const ledger = require('./_ledger');

const TEAM = 1;
const QUOTE_STATUSES = ['draft', 'sent', 'accepted', 'declined', 'expired'];
const INVOICE_STATUSES = ['draft', 'sent', 'pending', 'overdue', 'cancelled'];
const PAYMENT_STATUSES = ['unpaid', 'partially_paid', 'paid'];

module.exports = function register(app, ctx) {
    const { ok, handler, store, clock } = ctx;
    const { requireUser } = ctx.sessions;
    const BASE = '/api/v1/clients/portal';

    store.addSeed('portal_documents', ({ data, ids, clock: seedClock }) => {
        const now = seedClock.nowMs();
        const at = (ms) => new Date(now + ms).toISOString();
        // Due and valid-until dates are days (_days.js), n days from today.
        const day = (n) => dayAfter(now, n);
        const teamId = ids.stable('team', TEAM);
        const orgs = data.portal_organizations || [];
        const contacts = [
            { address: '12 Harbour Road, Seattle', email: 'billing@northwind.test', phone: '+1 206 555 0100' },
            { address: 'Kai 4, 20457 Hamburg', email: 'accounts@blueharbor.test', phone: '+49 40 555 010' },
            { address: 'Bahnhofstrasse 1, Zürich', email: 'finance@alpenglow.test', phone: '+41 44 555 01' },
            { address: '3 Elm Street, Dublin', email: 'office@juniper.test', phone: '+353 1 555 0101' },
        ];
        orgs.forEach((o, i) => Object.assign(o, { company_name: o.name, ...(contacts[i] || {}) }));
        const org = (n) => (orgs[n - 1] || {}).id;
        const request = (crNo) => (data.portal_change_requests || []).find((r) => r.cr_no === crNo) || {};

        let n = 0;
        const quote = (fields) => {
            n += 1;
            const q = {
                id: ids.stable('portal_quote', n), team_id: teamId, quote_number: `Q-${2000 + n}`, currency: 'usd',
                status: 'draft', valid_until: day(30), created_at: at(-n * DAY), notes: '', project_name: null,
                change_request_id: null, service_name: null, created_by: ids.stable('user', 1), tax_rate: 0,
                discount_type: 'percentage', discount_value: 0, ...fields,
            };
            return withFigures(q);
        };
        data.portal_quotes = [
            quote({ organization_id: org(1), status: 'draft', project_name: 'Tallowen Launch',
                line_items: [{ description: 'Design &amp; prototyping', quantity: 3, rate: 33.333 }],
                discount_type: 'fixed', discount_value: 5, tax_rate: 7.5 }),
            quote({ organization_id: org(2), status: 'sent', currency: 'EUR', project_name: 'Website Redesign',
                line_items: [{ description: 'Homepage', quantity: 2, rate: 49.995 }, { description: 'Hosting', quantity: 1, rate: 10 }],
                discount_type: 'percentage', discount_value: 10, tax_rate: 20, notes: '<p>Valid for <strong>30 days</strong>.</p>' }),
            quote({ organization_id: org(2), status: 'accepted', currency: 'eur', change_request_id: request('CR-107').id,
                service_name: 'Maintenance', line_items: [{ description: 'New footer links', quantity: 1.5, rate: 19.99 }],
                discount_value: 12.5, tax_rate: 8.25 }),
            quote({ organization_id: org(4), status: 'declined', currency: 'gbp',
                line_items: [{ description: 'Reminder e-mails', quantity: 10, rate: 85 }] }),
            quote({ organization_id: org(3), status: 'expired', valid_until: day(-5),
                line_items: [{ description: 'Quarterly report', quantity: 1, rate: 1200 }] }),
            quote({ organization_id: org(1), status: 'sent', line_items: [{ description: 'Single sign-on', quantity: 24, rate: 95 }],
                tax_rate: 19 }),
        ];

        // The projects are made later (projects.js); their names as the seed gives them.
        const PROJECT_NAMES = Object.fromEntries([[1, 'Tallowen Launch'], [2, 'Website Redesign'], [5, 'Data Warehouse Migration'],
            [6, 'Customer Portal']].map(([n, name]) => [ids.stable('project', n), name]));
        for (const [i, invoice] of (data.portal_invoices || []).entries()) {
            const paid = invoice.status === 'paid';
            Object.assign(invoice, {
                status: paid ? 'sent' : invoice.status, payment_status: paid ? 'paid' : 'unpaid',
                paid_amount: paid ? invoice.total : 0, line_items: [{ description: 'Services', quantity: 1, rate: invoice.total,
                    amount: invoice.total }],
                subtotal: invoice.total, tax_rate: 0, tax_amount: 0, discount_type: 'percentage', discount_value: 0,
                discount_amount: 0, notes: '', change_request_id: null, service_name: null,
                project_name: ((data.projects || []).find((p) => p.id === invoice.project_id) || {}).name
                    || PROJECT_NAMES[invoice.project_id] || null,
                created_at: at(-(30 + i) * DAY), sent_at: at(-(29 + i) * DAY), paid_at: paid ? at(-14 * DAY) : null,
                updated_at: at(-(29 + i) * DAY), created_by: ids.stable('user', 1), proof: null,
            });
        }
        // Every state an invoice can be in: INV-1001 partly paid with a proof, from a change request, whose
        // stored line amounts are not quantity × rate; INV-1002 a draft with tax and a discount; INV-1005
        // pending; INV-1006 cancelled, in a third currency; INV-1007 to INV-1012 paid in the months before.
        const byNumber = (no) => (data.portal_invoices || []).find((i) => i.invoice_number === no);
        const partly = byNumber('INV-1001');
        if (partly) {
            Object.assign(partly, {
                payment_status: 'partially_paid', paid_amount: 500, paid_at: at(-6 * DAY),
                change_request_id: request('CR-107').id || null,
                line_items: [{ description: 'Design sprint', quantity: 10, rate: 100, amount: 1000 },
                    { description: 'Support hours', quantity: 3, rate: 80, amount: 250.5 }],
                notes: '<p>Thank you for your business. Payment within <strong>14 days</strong>.</p>',
                proof: { name: 'receipt.png', type: 'image/png', base64: 'iVBORw0KGgo=' },
            });
        }
        const draft = byNumber('INV-1002');
        if (draft) {
            Object.assign(draft, {
                status: 'draft', sent_at: null, tax_rate: 10, tax_amount: 43.64,
                discount_type: 'fixed', discount_value: 43.64, discount_amount: 43.64, subtotal: 480,
                line_items: [{ description: 'Landing pages', quantity: 4, rate: 120, amount: 480 }], total: 480,
            });
        }
        const pending = byNumber('INV-1005');
        if (pending) pending.status = 'pending';
        if (data.portal_invoices && orgs.length) {
            const last = data.portal_invoices[data.portal_invoices.length - 1];
            data.portal_invoices.push({ ...last, id: ids.stable('portal_invoice', 6), invoice_number: 'INV-1006', organization_id: org(3),
                project_id: null, project_name: null, currency: 'chf', total: 640, subtotal: 640, status: 'cancelled', payment_status: 'unpaid', paid_amount: 0,
                due_date: day(20), created_at: at(-40 * DAY),
                line_items: [{ description: 'Workshop', quantity: 2, rate: 320, amount: 640 }] });
            // The invoices the clients paid over the last months, on the projects done for them.
            const paidBefore = [
                [7, 2, 6, 'eur', 'Design and build, first half', 6000, 128],
                [8, 2, 6, 'eur', 'Design and build, second half', 9500, 64],
                [9, 2, 2, 'eur', 'Site map and page templates', 6500, 45],
                [10, 2, 2, 'eur', 'Home and pricing pages', 4800, 31],
                [11, 4, 5, 'eur', 'Migration of the first tables', 5200, 21],
                [12, 1, 1, 'usd', 'Launch plan and board view', 2400, 10],
            ];
            for (const [k, o, projectN, currency, description, total, daysAgo] of paidBefore) {
                data.portal_invoices.push({ ...last, id: ids.stable('portal_invoice', k), invoice_number: `INV-${1000 + k}`,
                    organization_id: org(o), project_id: ids.stable('project', projectN), project_name: PROJECT_NAMES[ids.stable('project', projectN)],
                    currency, total, subtotal: total, status: 'sent', payment_status: 'paid', paid_amount: total,
                    line_items: [{ description, quantity: 1, rate: total, amount: total }], notes: '', proof: null,
                    created_at: at(-(daysAgo + 20) * DAY), sent_at: at(-(daysAgo + 19) * DAY), due_date: day(-(daysAgo + 5)),
                    paid_at: at(-daysAgo * DAY), updated_at: at(-daysAgo * DAY) });
            }
        }
    });

    // Lists answer without their totals while this is on (the screens then sum the rows of the page).
    ctx.onReset(() => { ctx.portalDocumentsNoTotals = false; ctx.portalDocumentsEmptyPdf = false; });
    ctx.control.post('/portal-documents/no-totals', (req, res) => {
        ctx.portalDocumentsNoTotals = !(req.body && req.body.on === false);
        return ok(res, { on: ctx.portalDocumentsNoTotals });
    });
    // PDF downloads answer with an empty body while this is on.
    ctx.control.post('/portal-documents/empty-pdf', (req, res) => {
        ctx.portalDocumentsEmptyPdf = !(req.body && req.body.on === false);
        return ok(res, { on: ctx.portalDocumentsEmptyPdf });
    });

    // ---- Helpers -------------------------------------------------------------------------------------

    function withFigures(q) {
        const lines = q.line_items.map((l) => ({ ...l, amount: cents(l.quantity * l.rate) }));
        const t = documentTotals(lines, q.discount_type, q.discount_value, q.tax_rate);
        return { ...q, line_items: lines, subtotal: t.subtotal, discount_amount: t.discountAmount, tax_amount: t.taxAmount,
            total: t.total };
    }
    const organization = (id) => store.find('portal_organizations', id) || {};
    const userName = (id) => (store.find('users', id) || {}).name || null;
    const changeRequest = (id) => (id ? store.find('portal_change_requests', id) : null);
    const number = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
    const text = (v) => (typeof v === 'string' ? v : '');

    const listItem = (d, numberKey) => {
        const cr = changeRequest(d.change_request_id);
        return {
            id: d.id, [numberKey]: d[numberKey === 'quoteNumber' ? 'quote_number' : 'invoice_number'], amount: d.total,
            currency: d.currency, status: d.status, projectName: d.project_name, createdAt: d.created_at,
            changeRequestNumber: cr ? cr.cr_no : null, serviceName: d.service_name, clientId: d.organization_id,
            clientName: organization(d.organization_id).name || '',
        };
    };
    const detailOf = (d, item) => {
        const cr = changeRequest(d.change_request_id);
        const o = organization(d.organization_id);
        const creator = userName(d.created_by);
        return {
            ...item,
            changeRequest: cr ? { id: cr.id, number: cr.cr_no, title: cr.title } : null,
            client: { address: o.address || '', companyName: o.company_name || '', email: o.email || '', name: o.name || '',
                phone: o.phone || '' },
            createdBy: creator ? { name: creator } : null,
            notes: d.notes, lineItems: d.line_items, subtotal: d.subtotal, taxRate: d.tax_rate, taxAmount: d.tax_amount,
            discountType: d.discount_type, discountValue: d.discount_value, discountAmount: d.discount_amount,
        };
    };
    const quoteItem = (q) => ({ ...listItem(q, 'quoteNumber'), validUntil: q.valid_until });
    const invoiceItem = (i) => ({ ...listItem(i, 'invoiceNumber'), paymentStatus: i.payment_status, paidAmount: i.paid_amount,
        dueDate: i.due_date, isOverdue: ledger.isInvoiceOverdue(ctx, i) });
    const invoiceDetail = (req, i) => ({
        ...detailOf(i, invoiceItem(i)), sentAt: i.sent_at, paidAt: i.paid_at, updatedAt: i.updated_at,
        paymentProofUrl: i.proof ? `${req.protocol}://${req.get('host')}${BASE}/invoices/${i.id}/proof` : null,
    });

    // Lines as sent, or the reason they cannot be stored.
    function linesOf(body) {
        if (!Array.isArray(body.lineItems)) return { error: '"lineItems" must be a list' };
        const lines = [];
        for (const l of body.lineItems) {
            if (!l || typeof l !== 'object' || number(l.quantity) === null || number(l.rate) === null) {
                return { error: 'Each line needs a "quantity" and a "rate"' };
            }
            lines.push({ description: text(l.description), quantity: l.quantity, rate: l.rate,
                amount: number(l.amount) === null ? cents(l.quantity * l.rate) : l.amount });
        }
        return { lines };
    }
    // The client organization of a new document: that of its change request, else the given one.
    function clientOf(user, body) {
        if (typeof body.changeRequestId === 'string') {
            const cr = ofTeam(ctx, 'portal_change_requests', user).find((r) => r.id === body.changeRequestId);
            return cr ? { organizationId: cr.organization_id, changeRequestId: cr.id } : { error: 'Unknown change request' };
        }
        const o = ofTeam(ctx, 'portal_organizations', user).find((x) => x.id === body.clientId);
        return o ? { organizationId: o.id, changeRequestId: null } : { error: 'Choose a client or a change request' };
    }
    const nextNumber = (kind, key, prefix, start) =>
        `${prefix}-${store.collection(kind).reduce((max, d) => Math.max(max, parseInt(String(d[key]).split('-')[1], 10) || 0), start) + 1}`;

    // The document as a PDF: the team's company details (the portal settings), the client and the figures.
    async function sendPdf(res, user, kind, d) {
        res.set('content-type', 'application/pdf');
        if (ctx.portalDocumentsEmptyPdf) return res.send(Buffer.alloc(0));
        const company = ((store.data.portal_settings_legacy || {})[user.active_team_id]) || {};
        const org = organization(d.organization_id);
        const number = kind === 'quote' ? d.quote_number : d.invoice_number;
        const bytes = await documentPdf({
            title: kind === 'quote' ? 'Quote' : 'Invoice', number, currency: d.currency,
            issuer: { name: company.company_name || (store.find('teams', user.active_team_id) || {}).name || '',
                lines: [company.address_line_1, company.address_line_2, [company.zip_code, company.city].filter(Boolean).join(' '),
                    company.country, company.contact_email] },
            client: { name: org.name || '', lines: [org.address, org.email, org.phone] },
            // Its days on the account's clock: the issue date is an instant, the due and valid-until days are days.
            dates: (kind === 'quote' ? [['Date', issuedAt(d)], ['Valid until', d.valid_until]] : [['Date', issuedAt(d)], ['Due', d.due_date]])
                .map(([label, value]) => [label, dayOn(value, user.timezone)]),
            lines: d.line_items || [], subtotal: d.subtotal, discount: d.discount_amount,
            tax: { rate: d.tax_rate, amount: d.tax_amount }, total: d.total,
            paid: kind === 'invoice' ? ledger.invoicePaid(d) : null, notes: d.notes,
            footer: kind === 'invoice' ? company.invoice_footer_message : '',
        });
        res.set('content-disposition', `attachment; filename="${number}.pdf"`);
        return res.send(bytes);
    }

    // ---- Quotes --------------------------------------------------------------------------------------

    const QUOTE_SORTS = { quote_no: (q) => q.quote_number, client_name: (q) => organization(q.organization_id).name,
        amount: (q) => q.total, created_at: (q) => q.created_at, valid_until: (q) => q.valid_until };

    app.get(`${BASE}/quotes`, handler((req, res) => {
        const user = requireUser(req);
        const { slice } = pageOf(req);
        let quotes = ofTeam(ctx, 'portal_quotes', user)
            .filter((q) => !req.query.status || q.status === req.query.status)
            .filter((q) => matches(req.query.search, [q.quote_number, organization(q.organization_id).name, q.project_name]));
        quotes = sortBy(quotes, QUOTE_SORTS[req.query.sortBy] || QUOTE_SORTS.created_at, req.query.sortOrder === 'desc');
        const sum = (list) => cents(list.reduce((s, q) => s + q.total, 0));
        ok(res, {
            quotes: slice(quotes).map(quoteItem), total: quotes.length,
            totals: ctx.portalDocumentsNoTotals ? undefined : { totalQuoted: sum(quotes), totalAccepted: sum(quotes.filter((q) => q.status === 'accepted')),
                totalPending: sum(quotes.filter((q) => q.status === 'sent')) },
        });
    }));

    app.get(`${BASE}/quotes/:id`, handler((req, res) => {
        const q = ownRecord(ctx, 'portal_quotes', requireUser(req), req.params.id);
        if (!q) return ctx.fail(res, 404, 'Quote not found');
        return ok(res, detailOf(q, quoteItem(q)));
    }));

    app.post(`${BASE}/quotes`, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const client = clientOf(user, body);
        if (client.error) return ctx.refuse(res, client.error);
        const { lines, error } = linesOf(body);
        if (error) return ctx.refuse(res, error);
        if (!QUOTE_STATUSES.includes(body.status)) return ctx.refuse(res, 'Unknown status');
        const q = withFigures({
            id: ctx.ids.next('portal_quote'), team_id: user.active_team_id,
            quote_number: nextNumber('portal_quotes', 'quote_number', 'Q', 2000), organization_id: client.organizationId,
            change_request_id: client.changeRequestId, project_name: typeof body.projectName === 'string' ? body.projectName : null,
            currency: text(body.currency) || 'usd', valid_until: body.validUntil || null, notes: text(body.notes),
            status: body.status, line_items: lines, tax_rate: number(body.taxRate) || 0,
            discount_type: body.discountType === 'fixed' ? 'fixed' : 'percentage', discount_value: number(body.discountValue) || 0,
            service_name: null, created_by: user.id, created_at: clock.iso(),
        });
        store.insert('portal_quotes', q);
        return ok(res, { id: q.id, quoteNumber: q.quote_number });
    }));

    app.put(`${BASE}/quotes/:id/status`, handler((req, res) => {
        const q = ownRecord(ctx, 'portal_quotes', requireUser(req), req.params.id);
        if (!q) return ctx.fail(res, 404, 'Quote not found');
        const status = (req.body || {}).status;
        if (!QUOTE_STATUSES.includes(status)) return ctx.refuse(res, 'Unknown status');
        store.update('portal_quotes', q.id, { status });
        return ok(res, null);
    }));

    app.delete(`${BASE}/quotes/:id`, handler((req, res) => {
        const q = ownRecord(ctx, 'portal_quotes', requireUser(req), req.params.id);
        if (!q) return ctx.fail(res, 404, 'Quote not found');
        store.remove('portal_quotes', q.id);
        return ok(res, null);
    }));

    app.post(`${BASE}/quotes/:id/duplicate`, handler((req, res) => {
        const q = ownRecord(ctx, 'portal_quotes', requireUser(req), req.params.id);
        if (!q) return ctx.fail(res, 404, 'Quote not found');
        const copy = { ...q, id: ctx.ids.next('portal_quote'), quote_number: nextNumber('portal_quotes', 'quote_number', 'Q', 2000),
            status: 'draft', created_at: clock.iso() };
        store.insert('portal_quotes', copy);
        return ok(res, { id: copy.id, quoteNumber: copy.quote_number });
    }));

    app.get(`${BASE}/quotes/:id/download`, handler((req, res) => {
        const q = ownRecord(ctx, 'portal_quotes', requireUser(req), req.params.id);
        if (!q) return ctx.fail(res, 404, 'Quote not found');
        return sendPdf(res, requireUser(req), 'quote', q);
    }));

    // ---- Invoices ------------------------------------------------------------------------------------

    // The totals of a list of invoices by the ledger's rules, as every other screen counts them (a client's
    // balance, the finance invoices): drafts and cancelled invoices were never billed, what was paid is what
    // the ledger says was paid, and what is outstanding is the rest of what was billed. The page shows them in
    // the currency of its first row, so amounts in other currencies are converted into it.
    const invoiceTotals = (invoices, currency) => {
        const inShown = (amount, invoice) => ledger.convert(amount, invoice.currency, currency);
        const billed = invoices.filter(ledger.countsAsInvoiced);
        const invoiced = cents(billed.reduce((s, i) => s + inShown(Number(i.total) || 0, i), 0));
        const paid = cents(billed.reduce((s, i) => s + inShown(ledger.invoicePaid(i), i), 0));
        return { totalInvoiced: invoiced, totalPaid: paid, totalOutstanding: cents(invoiced - paid) };
    };

    const INVOICE_SORTS = { invoice_no: (i) => i.invoice_number, client_name: (i) => organization(i.organization_id).name,
        amount: (i) => i.total, created_at: (i) => i.created_at, due_date: (i) => i.due_date };

    app.get(`${BASE}/invoices`, handler((req, res) => {
        const user = requireUser(req);
        const { slice } = pageOf(req);
        let invoices = ofTeam(ctx, 'portal_invoices', user)
            .filter((i) => !req.query.status || i.status === req.query.status)
            .filter((i) => !req.query.paymentStatus || i.payment_status === req.query.paymentStatus)
            .filter((i) => !req.query.clientId || i.organization_id === req.query.clientId)
            .filter((i) => matches(req.query.search, [i.invoice_number, organization(i.organization_id).name, i.project_name]));
        invoices = sortBy(invoices, INVOICE_SORTS[req.query.sortBy] || INVOICE_SORTS.created_at, req.query.sortOrder === 'desc');
        const page = slice(invoices);
        ok(res, { invoices: page.map(invoiceItem), total: invoices.length,
            totals: ctx.portalDocumentsNoTotals ? undefined : invoiceTotals(invoices, (page[0] || invoices[0] || {}).currency) });
    }));

    app.get(`${BASE}/invoices/:id`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        return ok(res, invoiceDetail(req, i));
    }));

    // The team's project an invoice's project name names (the editor sends the name), or null.
    const projectNamed = (user, name) => {
        const wanted = String(name || '').trim().toLowerCase();
        const project = wanted ? store.collection('projects')
            .find((p) => p.team_id === user.active_team_id && p.name.toLowerCase() === wanted) : null;
        return project ? project.id : null;
    };

    // The figures of an invoice body, as the client computed them.
    function figuresOf(body) {
        const { lines, error } = linesOf(body);
        if (error) return { error };
        if (number(body.amount) === null) return { error: '"amount" must be a number' };
        return { fields: {
            project_name: typeof body.projectName === 'string' ? body.projectName : null, total: body.amount,
            currency: text(body.currency) || 'usd', due_date: body.dueDate || null, notes: text(body.notes), line_items: lines,
            tax_rate: number(body.taxRate) || 0, tax_amount: number(body.taxAmount) || 0,
            discount_type: body.discountType === 'fixed' ? 'fixed' : 'percentage', discount_value: number(body.discountValue) || 0,
            discount_amount: number(body.discountAmount) || 0, subtotal: number(body.subtotal) || 0, updated_at: clock.iso(),
        } };
    }

    app.post(`${BASE}/invoices`, handler((req, res) => {
        const user = requireUser(req);
        const body = req.body || {};
        const client = clientOf(user, body);
        if (client.error) return ctx.refuse(res, client.error);
        const { fields, error } = figuresOf(body);
        if (error) return ctx.refuse(res, error);
        if (!INVOICE_STATUSES.includes(body.status)) return ctx.refuse(res, 'Unknown status');
        fields.project_id = projectNamed(user, fields.project_name);
        const invoice = {
            id: ctx.ids.next('portal_invoice'), team_id: user.active_team_id,
            invoice_number: nextNumber('portal_invoices', 'invoice_number', 'INV', 1000), organization_id: client.organizationId,
            change_request_id: client.changeRequestId, status: body.status, payment_status: 'unpaid', paid_amount: 0,
            service_name: null, created_by: user.id, created_at: clock.iso(), sent_at: body.status === 'sent' ? clock.iso() : null,
            paid_at: null, proof: null, ...fields,
        };
        store.insert('portal_invoices', invoice);
        return ok(res, { id: invoice.id, invoiceNumber: invoice.invoice_number });
    }));

    // A body of "status" alone changes the status; any other is an edit, which keeps client and status.
    app.put(`${BASE}/invoices/:id`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        const body = req.body || {};
        if (Object.keys(body).length === 1 && 'status' in body) {
            if (!INVOICE_STATUSES.includes(body.status)) return ctx.refuse(res, 'Unknown status');
            store.update('portal_invoices', i.id, { status: body.status, updated_at: clock.iso() });
            return ok(res, null);
        }
        const { fields, error } = figuresOf(body);
        if (error) return ctx.refuse(res, error);
        fields.project_id = projectNamed(requireUser(req), fields.project_name);
        store.update('portal_invoices', i.id, fields);
        return ok(res, null);
    }));

    app.post(`${BASE}/invoices/:id/send`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        if (i.status === 'cancelled') return ctx.refuse(res, 'A cancelled invoice cannot be sent.');
        store.update('portal_invoices', i.id, { status: 'sent', sent_at: clock.iso(), updated_at: clock.iso() });
        return ok(res, null);
    }));

    app.put(`${BASE}/invoices/:id/payment`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        const body = req.body || {};
        if (!PAYMENT_STATUSES.includes(body.paymentStatus)) return ctx.refuse(res, 'Unknown payment status');
        const amount = number(body.paidAmount);
        if (amount === null || amount < 0) return ctx.refuse(res, '"paidAmount" must be a number of at least 0');
        let proof = i.proof;
        if (body.proof !== null && body.proof !== undefined) {
            const match = /^data:([^;,]+);base64,([A-Za-z0-9+/=]*)$/.exec(text(body.proof.fileData));
            if (!match) return ctx.refuse(res, 'The proof must be a data URL');
            proof = { name: text(body.proof.fileName), type: text(body.proof.fileType) || match[1],
                base64: match[2] };
        }
        store.update('portal_invoices', i.id, { payment_status: body.paymentStatus, paid_amount: amount, proof,
            paid_at: body.paymentStatus === 'unpaid' ? null : amount !== i.paid_amount || body.paymentStatus !== i.payment_status
                ? clock.iso() : i.paid_at, updated_at: clock.iso() });
        return ok(res, null);
    }));

    app.get(`${BASE}/invoices/:id/proof`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i || !i.proof) return ctx.fail(res, 404, 'No proof of payment');
        res.set('content-type', i.proof.type);
        return res.send(Buffer.from(i.proof.base64, 'base64'));
    }));

    app.delete(`${BASE}/invoices/:id`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        store.remove('portal_invoices', i.id);
        return ok(res, null);
    }));

    app.post(`${BASE}/invoices/:id/duplicate`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        const copy = { ...i, id: ctx.ids.next('portal_invoice'), invoice_number: nextNumber('portal_invoices', 'invoice_number', 'INV', 1000),
            status: 'draft', payment_status: 'unpaid', paid_amount: 0, paid_at: null, sent_at: null, proof: null,
            created_at: clock.iso(), updated_at: clock.iso() };
        store.insert('portal_invoices', copy);
        return ok(res, { id: copy.id, invoiceNumber: copy.invoice_number });
    }));

    app.get(`${BASE}/invoices/:id/download`, handler((req, res) => {
        const i = ownRecord(ctx, 'portal_invoices', requireUser(req), req.params.id);
        if (!i) return ctx.fail(res, 404, 'Invoice not found');
        return sendPdf(res, requireUser(req), 'invoice', i);
    }));
};
