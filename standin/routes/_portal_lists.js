'use strict';
// Helpers shared by the portal's document, request and audit route modules (files starting with "_" are
// not route modules): money in cents as the service rounds it, list paging, sorting and filters.

// Times 100, halves away from zero, divided by 100.
const cents = (x) => (Math.sign(x) * Math.round(Math.abs(x) * 100)) / 100;

// A document's figures from its lines, discount and tax rate, each step in cents.
function documentTotals(lines, discountType, discountValue, taxRate) {
    const subtotal = cents(lines.reduce((sum, l) => sum + cents(l.quantity * l.rate), 0));
    const raw = discountType === 'fixed' ? discountValue : (discountValue * subtotal) / 100;
    const discountAmount = cents(Math.min(Math.max(raw, 0), Math.max(subtotal, 0)));
    const taxable = subtotal - discountAmount;
    const taxAmount = cents((taxRate * taxable) / 100);
    return { subtotal, discountAmount, taxAmount, total: cents(taxable + taxAmount) };
}

// When a quote or an invoice was issued: when it was made. Its creation is its issue date on every list, page
// and file (the portal's "Issued" and "Invoice date", finance's "issued_at", the PDF's "Date"); sending it later
// does not change it.
const issuedAt = (document) => document.created_at || null;

// "page" and "limit" of a request's query (1 and 20 when missing or unreadable).
function pageOf(req) {
    const page = Math.max(1, parseInt(req.query.page, 10) || 1);
    const limit = Math.min(200, Math.max(1, parseInt(req.query.limit, 10) || 20));
    return { page, limit, slice: (items) => items.slice((page - 1) * limit, page * limit) };
}

// The comma-joined values of a query key; empty when absent.
function listOf(value) {
    return typeof value === 'string' && value !== '' ? value.split(',') : [];
}

// Case-insensitive containment of the query's "search" in any of the texts a record gives.
function matches(search, texts) {
    const needle = typeof search === 'string' ? search.trim().toLowerCase() : '';
    return !needle || texts.some((t) => typeof t === 'string' && t.toLowerCase().includes(needle));
}

// Sorts records by the value `key` gives, ascending or descending; nulls last either way.
function sortBy(items, key, descending) {
    const direction = descending ? -1 : 1;
    return [...items].sort((a, b) => {
        const x = key(a);
        const y = key(b);
        if (x === null || x === undefined || y === null || y === undefined) {
            return Number(y !== null && y !== undefined) - Number(x !== null && x !== undefined);
        }
        if (typeof x === 'number' && typeof y === 'number') return direction * (x - y);
        return direction * String(x).localeCompare(String(y));
    });
}

// The records of a collection that belong to the signed-in user's active team.
const ofTeam = (ctx, kind, user) => ctx.store.collection(kind).filter((r) => r.team_id === user.active_team_id);

// The record of a collection with that id when it belongs to the user's active team; null otherwise.
function ownRecord(ctx, kind, user, id) {
    const record = ctx.store.find(kind, id);
    return record && record.team_id === user.active_team_id ? record : null;
}

module.exports = { cents, documentTotals, issuedAt, pageOf, listOf, matches, sortBy, ofTeam, ownRecord };
