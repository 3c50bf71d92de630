'use strict';
// What a person did in demo mode outlives the stand-in: the store's collections, the id sequences and the
// state modules keep of their own (the sessions) go to one file under the user's data folder, written a
// moment after each change and when the stand-in stops, and are read back when it starts. A restart after
// Ctrl+C or a crash therefore shows the same data and keeps the person signed in. Test mode never reads or
// writes the file. The file is the user's own (mode 0600): it holds the sessions.
const fs = require('fs');
const os = require('os');
const path = require('path');

const FORMAT = 1;
const WRITE_DELAY_MS = 300;

// "$XDG_DATA_HOME/tallowen-standin/demo-<port>.json", by default under ~/.local/share.
function demoDataFile(port) {
    const home = process.env.XDG_DATA_HOME || path.join(os.homedir(), '.local', 'share');
    return path.join(home, 'tallowen-standin', `demo-${port}.json`);
}

class Persistence {
    // `file` may come later (a stand-in on a port the system picks names it by that port); until then nothing
    // is written.
    constructor(file) {
        this.file = file;
        this.parts = new Map(); // name -> { save: () => value, load: (value) => void }
        this.timer = null;
    }

    // A module's own state: `save` gives a JSON value, `load` takes it back.
    register(name, part) {
        this.parts.set(name, part);
    }

    // Lays the kept data over the seeded store: every collection the file holds replaces the seeded one, so
    // kinds added to the seed since the file was written come from the seed. False without a usable file.
    load(store, ids) {
        let kept;
        try {
            kept = JSON.parse(fs.readFileSync(this.file, 'utf8'));
        } catch (error) {
            if (error.code !== 'ENOENT') process.stderr.write(`[standin] ignoring ${this.file}: ${error.message}\n`);
            return false;
        }
        if (!kept || kept.format !== FORMAT || !kept.data || typeof kept.data !== 'object') {
            process.stderr.write(`[standin] ignoring ${this.file}: not a file of this stand-in\n`);
            return false;
        }
        Object.assign(store.data, kept.data);
        if (Array.isArray(kept.sequences)) ids.sequences = new Map(kept.sequences);
        for (const [name, part] of this.parts) {
            if (kept.parts && kept.parts[name] !== undefined) part.load(kept.parts[name]);
        }
        return true;
    }

    // A change happened: the file is written shortly, once for a burst of changes.
    changed(store, ids) {
        if (this.timer || !this.file) return;
        this.timer = setTimeout(() => {
            this.timer = null;
            this.save(store, ids);
        }, WRITE_DELAY_MS);
        this.timer.unref();
    }

    // Written whole or not at all: into a file beside it, then renamed over it.
    save(store, ids) {
        if (this.timer) {
            clearTimeout(this.timer);
            this.timer = null;
        }
        if (!this.file) return;
        const parts = {};
        for (const [name, part] of this.parts) parts[name] = part.save();
        const text = JSON.stringify({ format: FORMAT, data: store.data, sequences: [...ids.sequences], parts });
        try {
            fs.mkdirSync(path.dirname(this.file), { recursive: true, mode: 0o700 });
            const next = `${this.file}.${process.pid}.tmp`;
            fs.writeFileSync(next, text, { mode: 0o600 });
            fs.renameSync(next, this.file);
        } catch (error) {
            process.stderr.write(`[standin] could not keep the demo data in ${this.file}: ${error.message}\n`);
        }
    }

    // Starts from the seed: the kept file goes.
    forget() {
        try {
            fs.rmSync(this.file, { force: true });
        } catch (error) {
            process.stderr.write(`[standin] could not remove ${this.file}: ${error.message}\n`);
        }
    }
}

// The part of a Map of records: `encode` and `decode` turn a record into JSON and back (a Buffer as base64,
// say); plain records need neither.
function mapPart(map, { encode = (v) => v, decode = (v) => v } = {}) {
    return {
        save: () => [...map.entries()].map(([key, value]) => [key, encode(value)]),
        load: (entries) => {
            map.clear();
            if (!Array.isArray(entries)) return;
            for (const [key, value] of entries) map.set(key, decode(value));
        },
    };
}

// A record holding its bytes as a Buffer, written with the bytes as base64.
const withBytes = {
    encode: (value) => ({ ...value, bytes: value.bytes == null ? null : Buffer.from(value.bytes).toString('base64') }),
    decode: (value) => ({ ...value, bytes: value.bytes == null ? null : Buffer.from(value.bytes, 'base64') }),
};

module.exports = { Persistence, demoDataFile, mapPart, withBytes };
