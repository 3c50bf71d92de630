'use strict';
// The web application's pages ("Open on the web" in the desktop client): the stand-in has no web
// application, so every page under /tallowen/ answers with a short HTML note naming the page asked for.
// It plays the public web site too: the terms of use and the privacy policy that the sign-up form links to.

const SITE_PAGES = {
    '/terms': 'Terms of use',
    '/privacy': 'Privacy Policy',
};

module.exports = function register(app) {
    for (const [path, title] of Object.entries(SITE_PAGES)) {
        app.get(path, (req, res) => {
            res.type('html').send(
                `<!doctype html><meta charset="utf-8"><title>${title} (stand-in)</title>` +
                `<h1>${title}</h1><p>The stand-in plays the service only. This page stands for the public site's ${title}.</p>`);
        });
    }

    app.get(/^\/tallowen(\/.*)?$/, (req, res) => {
        const page = String(req.params[0] || '/').replace(/[^A-Za-z0-9/_.~-]/g, '');
        res.type('html').send(
            '<!doctype html><meta charset="utf-8"><title>Tallowen (stand-in)</title>' +
            `<p>The stand-in plays the service only. This address stands for the web page <code>${page}</code>.</p>`);
    });
};
