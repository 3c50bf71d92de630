'use strict';
// The hub of a test run: one process that gives every test program a stand-in of its own, so that programs
// run side by side without meeting each other's data, faults, clock or request log.
//
// A program connects to the hub, sends "lease\n" and reads back "<port>\n": a fresh stand-in in test mode on
// 127.0.0.1:<port>. It serves that program alone until the connection closes, which the system does when the
// program ends, however it ends. A stand-in made in this process costs about a tenth of a node start: the
// modules are loaded once, and a new stand-in only builds its seed.
const net = require('net');
const { createStandin } = require('./app');

const LEASE_REQUEST = 'lease';
// A program that connects and says nothing (or something else) is let go.
const REQUEST_TIMEOUT_MS = 10000;
// How often the hub looks whether its owner (the test run) is still there.
const OWNER_POLL_MS = 2000;

function closeStandin(ctx) {
    ctx.io.close(); // closes the HTTP server too
    if (ctx.server.closeAllConnections) ctx.server.closeAllConnections();
}

function alive(pid) {
    try {
        process.kill(pid, 0);
        return true;
    } catch (error) {
        return error.code === 'EPERM';
    }
}

// Serves leases on 127.0.0.1:port (0: a free one); calls onListening(port) once it listens. With `owner`, the
// hub stops and calls onOwnerGone when that process is gone (an interrupted run leaves no hub behind).
// Returns { stop, leases }.
function startHub({ port = 0, owner = null, onListening = () => {}, onError = () => {}, onOwnerGone = () => {} }) {
    const leases = new Set(); // the stand-ins lent out
    const connections = new Set();
    let stopped = false;

    const lease = (connection) => {
        let standin = null;
        let ended = false;
        const end = () => {
            if (ended) return;
            ended = true;
            if (standin) {
                leases.delete(standin);
                closeStandin(standin);
            }
        };
        connection.on('close', end);
        connection.on('error', end);
        try {
            standin = createStandin({ mode: 'test' });
        } catch (error) {
            process.stderr.write(`[standin hub] cannot make a stand-in: ${error.stack || error}\n`);
            connection.destroy();
            return;
        }
        leases.add(standin);
        standin.server.on('error', (error) => {
            process.stderr.write(`[standin hub] a stand-in cannot listen: ${error.message}\n`);
            connection.destroy();
        });
        standin.server.listen(0, '127.0.0.1', () => {
            if (ended) {
                closeStandin(standin);
                return;
            }
            connection.write(`${standin.server.address().port}\n`);
        });
    };

    const hub = net.createServer((connection) => {
        connections.add(connection);
        connection.on('close', () => connections.delete(connection));
        let text = '';
        connection.setEncoding('utf8');
        connection.setTimeout(REQUEST_TIMEOUT_MS, () => connection.destroy());
        const onData = (chunk) => {
            text += chunk;
            const newline = text.indexOf('\n');
            if (newline < 0 && text.length < 64) return;
            connection.removeListener('data', onData);
            connection.setTimeout(0);
            if (text.slice(0, newline).trim() !== LEASE_REQUEST || stopped) {
                connection.destroy();
                return;
            }
            // Nothing more is read, but the end of the connection must still be seen.
            connection.on('data', () => {});
            lease(connection);
        };
        connection.on('data', onData);
        connection.on('error', () => connection.destroy());
    });

    const stop = () => {
        if (stopped) return;
        stopped = true;
        hub.close();
        for (const connection of connections) connection.destroy(); // each closes its stand-in
        for (const standin of leases) closeStandin(standin);
        leases.clear();
    };

    hub.on('error', onError);
    hub.listen(port, '127.0.0.1', () => onListening(hub.address().port));
    if (owner) {
        const watch = setInterval(() => {
            if (!alive(owner)) {
                clearInterval(watch);
                process.stderr.write(`[standin hub] its test run (process ${owner}) is gone: stopping\n`);
                stop();
                onOwnerGone();
            }
        }, OWNER_POLL_MS);
        watch.unref();
    }
    return { stop, leases };
}

module.exports = { startHub, LEASE_REQUEST };
