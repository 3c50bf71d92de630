'use strict';
// PDF documents (not a route module): a quote or an invoice of the client portal as the client would receive
// it, written by pdfkit: the sender, the client, the number and dates, the lines, the totals and the notes.
// Loaded on the first document, so a stand-in whose packages predate pdfkit still serves everything else.
const pdfkit = () => {
    try {
        return require('pdfkit');
    } catch (error) {
        throw new Error('The stand-in lacks its npm package pdfkit: run scripts/setup');
    }
};

// Plain text of a note the editor wrote as HTML.
const plain = (html) => String(html || '').replace(/<br\s*\/?>/gi, '\n').replace(/<\/p>\s*<p>/gi, '\n')
    .replace(/<[^>]*>/g, '').replace(/&nbsp;/g, ' ').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'").replace(/&amp;/g, '&').trim();

const money = (amount, currency) => `${String(currency || '').toUpperCase()} ${(Number(amount) || 0)
    .toLocaleString('en-GB', { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;
// A day the caller worked out ("yyyy-MM-dd", _days.js), or a dash.
const day = (text) => text || '—';

// The document's bytes. `doc`: { title ("Invoice" or "Quote"), number, currency, issuer: {name, lines},
// client: {name, lines}, dates: [[label, day]] ("yyyy-MM-dd" or null), lines: [{description, quantity, rate, amount}], subtotal,
// discount, tax: {rate, amount}, total, paid?, notes, footer }.
function documentPdf(doc) {
    const PDFDocument = pdfkit();
    return new Promise((resolve, reject) => {
        // A fixed creation date keeps a test run's bytes the same from one download to the next.
        // Uncompressed, so that its text (the dates above all) can be read back by a test.
        const pdf = new PDFDocument({ size: 'A4', margin: 56, compress: false, info: { Title: `${doc.title} ${doc.number}`, Author: doc.issuer.name,
            Producer: 'Tallowen', Creator: 'Tallowen', CreationDate: new Date(Date.UTC(2026, 0, 1)) } });
        const chunks = [];
        pdf.on('data', (c) => chunks.push(c));
        pdf.on('end', () => resolve(Buffer.concat(chunks)));
        pdf.on('error', reject);

        const left = pdf.page.margins.left;
        const width = pdf.page.width - left - pdf.page.margins.right;
        pdf.font('Helvetica-Bold').fontSize(20).text(`${doc.title} ${doc.number}`, left, 56);
        pdf.font('Helvetica').fontSize(10).moveDown(0.5);
        pdf.text(doc.issuer.name);
        for (const line of doc.issuer.lines.filter(Boolean)) pdf.text(line);
        pdf.moveDown();
        pdf.font('Helvetica-Bold').text('Bill to');
        pdf.font('Helvetica').text(doc.client.name || '—');
        for (const line of doc.client.lines.filter(Boolean)) pdf.text(line);
        pdf.moveDown();
        for (const [label, iso] of doc.dates) pdf.text(`${label}: ${day(iso)}`);
        pdf.moveDown();

        // The lines: description, quantity, rate, amount.
        const cols = [width * 0.5, width * 0.14, width * 0.18, width * 0.18];
        const row = (cells, bold) => {
            const y = pdf.y;
            pdf.font(bold ? 'Helvetica-Bold' : 'Helvetica');
            let x = left;
            let bottom = y;
            cells.forEach((cell, i) => {
                pdf.text(String(cell), x, y, { width: cols[i] - 6, align: i === 0 ? 'left' : 'right' });
                bottom = Math.max(bottom, pdf.y);
                x += cols[i];
            });
            pdf.x = left;
            pdf.y = bottom + 4;
        };
        row(['Description', 'Quantity', 'Rate', 'Amount'], true);
        for (const l of doc.lines) {
            row([plain(l.description), Number(l.quantity) || 0, money(l.rate, doc.currency), money(l.amount, doc.currency)]);
        }
        pdf.moveDown();
        const total = (label, amount, bold) => row(['', '', label, money(amount, doc.currency)], bold);
        total('Subtotal', doc.subtotal);
        if (doc.discount) total('Discount', -doc.discount);
        if (doc.tax && doc.tax.amount) total(`Tax ${doc.tax.rate} %`, doc.tax.amount);
        total('Total', doc.total, true);
        if (doc.paid !== undefined && doc.paid !== null) {
            total('Paid', doc.paid);
            total('Due', (Number(doc.total) || 0) - (Number(doc.paid) || 0), true);
        }
        if (plain(doc.notes)) {
            pdf.moveDown();
            pdf.font('Helvetica-Bold').text('Notes', left);
            pdf.font('Helvetica').text(plain(doc.notes), left, pdf.y, { width });
        }
        if (doc.footer) {
            pdf.moveDown();
            pdf.font('Helvetica-Oblique').fontSize(9).text(plain(doc.footer), left, pdf.y, { width });
        }
        pdf.end();
    });
}

module.exports = { documentPdf, plain };
