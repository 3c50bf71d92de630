'use strict';
// The stand-in's notion of "now". In test mode the clock stands still at a fixed instant and moves
// only when a test sets or advances it; in demo mode it is the wall clock.

const TEST_EPOCH = Date.parse('2026-01-15T09:00:00.000Z');

class Clock {
    constructor({ fixed }) {
        this.fixed = fixed;
        this.reset();
    }

    reset() {
        this.ms = TEST_EPOCH;
    }

    nowMs() {
        return this.fixed ? this.ms : Date.now();
    }

    now() {
        return new Date(this.nowMs());
    }

    iso() {
        return this.now().toISOString();
    }

    // Only a fixed clock can be moved; the caller checks `fixed` first.
    set(ms) {
        this.ms = ms;
    }

    advance(ms) {
        this.ms += ms;
    }
}

module.exports = { Clock, TEST_EPOCH };
