'use strict';
// Command-line flags of the stand-in.

const USAGE = 'usage: node server.js [--port N] [--seed demo|test] [--reset] | --hub [--port N] [--owner PID]';
const SEEDS = ['demo', 'test'];

class UsageError extends Error {}

function parseArgs(argv) {
    const options = { port: 39217, seed: 'demo', reset: false };
    let seedGiven = false;
    let portGiven = false;
    for (let i = 0; i < argv.length; i++) {
        const flag = argv[i];
        const split = flag.startsWith('--') && flag.includes('=');
        const [name, inline] = split ? flag.split(/=(.*)/s, 2) : [flag, undefined];
        const value = () => {
            if (inline !== undefined) return inline;
            if (i + 1 >= argv.length) throw new UsageError(`${name} needs a value`);
            return argv[++i];
        };
        switch (name) {
            case '--port': {
                const text = value();
                const port = Number(text);
                if (!/^\d+$/.test(text) || port > 65535) throw new UsageError(`bad port: ${text}`);
                options.port = port;
                portGiven = true;
                break;
            }
            case '--seed': {
                const seed = value();
                if (!SEEDS.includes(seed)) throw new UsageError(`unknown seed: ${seed} (demo or test)`);
                options.seed = seed;
                seedGiven = true;
                break;
            }
            case '--hub':
                options.hub = true;
                break;
            case '--owner': {
                const text = value();
                if (!/^[1-9]\d*$/.test(text)) throw new UsageError(`bad process id: ${text}`);
                options.owner = Number(text);
                break;
            }
            case '--reset':
                options.reset = true;
                break;
            case '--help':
            case '-h':
                options.help = true;
                break;
            default:
                throw new UsageError(`unknown flag: ${flag}`);
        }
    }
    if (options.hub && seedGiven) throw new UsageError('--hub gives stand-ins in test mode only: no --seed');
    if (options.hub && !portGiven) options.port = 0;
    if (options.owner && !options.hub) throw new UsageError('--owner goes with --hub');
    return options;
}

module.exports = { parseArgs, UsageError, USAGE };
