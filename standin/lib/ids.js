'use strict';
// Identifiers. Seed records use stable ids derived from a kind and a number, so they are the same in
// every run and in both modes. Records created at run time get counter-based ids in test mode (the
// n-th id after a reset is always the same) and random ones in demo mode.
const crypto = require('crypto');

function uuidFromBytes(bytes) {
    const b = Buffer.from(bytes.subarray(0, 16));
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    const hex = b.toString('hex');
    const parts = [hex.slice(0, 8), hex.slice(8, 12), hex.slice(12, 16), hex.slice(16, 20), hex.slice(20)];
    return parts.join('-');
}

// Stable id of the n-th seed record of a kind, e.g. stableId('user', 1).
function stableId(kind, n) {
    return uuidFromBytes(crypto.createHash('sha1').update(`tallowen-standin:${kind}:${n}`).digest());
}

class Ids {
    constructor({ deterministic }) {
        this.deterministic = deterministic;
        this.reset();
    }

    reset() {
        this.counter = 0;
        this.sequences = new Map();
    }

    stable(kind, n) {
        return stableId(kind, n);
    }

    // A new uuid-shaped id: 00000000-0000-4000-8000-000000000001, ... in test mode.
    next() {
        if (!this.deterministic) return crypto.randomUUID();
        this.counter += 1;
        return `00000000-0000-4000-8000-${this.counter.toString(16).padStart(12, '0')}`;
    }

    // The next number of a named sequence (1, 2, ...), for numbered records such as task keys.
    seq(name) {
        const n = (this.sequences.get(name) || 0) + 1;
        this.sequences.set(name, n);
        return n;
    }
}

module.exports = { Ids, stableId };
