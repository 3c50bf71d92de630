'use strict';
// The in-memory data of the service. `data` holds one plain collection per kind of record; a reset
// builds it anew from the seed functions, in the order they were added (the base seed first, then
// each route module's own), with the id counters and, in test mode, the clock back at their start.

class Store {
    constructor({ mode, ids, clock }) {
        this.mode = mode;
        this.ids = ids;
        this.clock = clock;
        this.seeds = [];
        this.data = {};
    }

    // fn({ data, mode, ids, clock }) fills `data` (adds collections or records to existing ones).
    // With { last: true } the seed runs after every other one, whatever the order of the route files
    // (for data that builds on the tasks, statuses and time logs other files seed).
    addSeed(name, fn, { last = false } = {}) {
        this.seeds.push({ name, fn, last });
    }

    reset() {
        this.ids.reset();
        if (this.clock.fixed) this.clock.reset();
        const data = {};
        const ordered = [...this.seeds.filter((s) => !s.last), ...this.seeds.filter((s) => s.last)];
        for (const { fn } of ordered) fn({ data, mode: this.mode, ids: this.ids, clock: this.clock });
        this.data = data;
    }

    // The collection of a kind, created empty when missing.
    collection(kind) {
        if (!Array.isArray(this.data[kind])) this.data[kind] = [];
        return this.data[kind];
    }

    find(kind, id) {
        return this.collection(kind).find((record) => record.id === id) || null;
    }

    insert(kind, record) {
        const stored = { id: this.ids.next(), ...record };
        this.collection(kind).push(stored);
        return stored;
    }

    update(kind, id, changes) {
        const record = this.find(kind, id);
        if (record) Object.assign(record, changes);
        return record;
    }

    remove(kind, id) {
        const list = this.collection(kind);
        const index = list.findIndex((record) => record.id === id);
        if (index < 0) return null;
        return list.splice(index, 1)[0];
    }
}

module.exports = { Store };
