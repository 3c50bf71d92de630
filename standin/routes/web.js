'use strict';
// The web application's pages ("Open on the web" in the desktop client): the stand-in has no web
// application, so every page under /tallowen/ answers with a short HTML note naming the page asked for.

module.exports = function register(app) {
    app.get(/^\/tallowen(\/.*)?$/, (req, res) => {
        const page = String(req.params[0] || '/').replace(/[^A-Za-z0-9/_.~-]/g, '');
        res.type('html').send(
            '<!doctype html><meta charset="utf-8"><title>Tallowen (stand-in)</title>' +
            `<p>The stand-in plays the service only. This address stands for the web page <code>${page}</code>.</p>`);
    });
};
