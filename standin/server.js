'use strict';
// The local stand-in of the Tallowen service. Prints the port it listens on, alone, as the first line
// of stdout; everything else goes to stderr. See README.md in this folder.
const { parseArgs, UsageError, USAGE } = require('./lib/args');
const { createStandin } = require('./lib/app');
const { demoDataFile } = require('./lib/persist');
const { startHub } = require('./lib/hub');

// --hub: the stand-ins of a test run, one per test program (lib/hub.js).
function serveHub(options) {
    let stop = () => {};
    const hub = startHub({
        port: options.port,
        owner: options.owner,
        onOwnerGone: () => stop(),
        onListening: (port) => {
            process.stdout.write(`${port}\n`);
            process.stderr.write(`[standin] hub on 127.0.0.1:${port}: a stand-in in test mode for each lease\n`);
        },
        onError: (error) => {
            process.stderr.write(`[standin] cannot listen on 127.0.0.1:${options.port}: ${error.message}\n`);
            process.exit(1);
        },
    });
    stop = () => {
        hub.stop();
        setTimeout(() => process.exit(0), 2000).unref();
    };
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
}

function main() {
    let options;
    try {
        options = parseArgs(process.argv.slice(2));
    } catch (error) {
        if (!(error instanceof UsageError)) throw error;
        process.stderr.write(`${error.message}\n${USAGE}\n`);
        process.exit(2);
    }
    if (options.help) {
        process.stdout.write(`${USAGE}\n`);
        return;
    }
    if (options.hub) {
        serveHub(options);
        return;
    }

    // The demo keeps what a person did in a file of the user's own, one per port: on "--port 0" the port the
    // system picked, so two such stand-ins never share a file; tests keep nothing.
    const demo = options.seed !== 'test';
    const ctx = createStandin({
        mode: demo ? 'demo' : 'test',
        keepIn: demo ? (options.port ? demoDataFile(options.port) : demoDataFile) : null,
        fromSeed: options.reset,
    });
    const { server, io } = ctx;

    server.on('error', (error) => {
        process.stderr.write(`[standin] cannot listen on 127.0.0.1:${options.port}: ${error.message}\n`);
        process.exit(1);
    });
    server.listen(options.port, '127.0.0.1', () => {
        ctx.keepByPort(server.address().port);
        process.stdout.write(`${server.address().port}\n`);
        const address = `http://127.0.0.1:${server.address().port}`;
        process.stderr.write(`[standin] ${ctx.mode} mode on ${address} (control routes under /__standin/)\n`);
        if (ctx.persistence) {
            process.stderr.write(`[standin] what you do is kept in ${ctx.persistence.file}; --reset starts again from the seed\n`);
        }
    });

    let stopping = false;
    const stop = () => {
        if (stopping) return;
        stopping = true;
        ctx.saveNow();
        io.close();
        server.close(() => process.exit(0));
        if (server.closeAllConnections) server.closeAllConnections();
        setTimeout(() => process.exit(0), 2000).unref();
    };
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
}

main();
