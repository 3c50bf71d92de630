'use strict';
// Minimal stand-in; grows with each subsystem (see README.md in this folder).
const http = require('http');
const express = require('express');

const args = process.argv.slice(2);
const portArg = args.indexOf('--port');
const port = portArg >= 0 ? Number(args[portArg + 1]) : 39217;

const app = express();
app.use((req, res) => res.status(404).json({ done: false, message: `Not found: ${req.method} ${req.path}` }));
const server = http.createServer(app);
server.listen(port, '127.0.0.1', () => {
  console.log(String(server.address().port));
});
