'use strict';
// Path patterns of faults and log filters: literal text, where "*" stands for any run of characters
// within one segment, "**" for any run including "/", and a ":name" segment for one whole segment.
// "/api/v1/tasks/:id" matches "/api/v1/tasks/42"; "/api/v1/**" matches everything below "/api/v1/".

function escapeRegExp(text) {
    return text.replace(/[.+?^${}()|[\]\\]/g, '\\$&');
}

function compile(pattern) {
    let source = '';
    const segments = pattern.split('/');
    segments.forEach((segment, i) => {
        if (i > 0) source += '/';
        if (/^:[A-Za-z_][A-Za-z0-9_]*$/.test(segment)) {
            source += '[^/]+';
            return;
        }
        source += segment
            .split('**')
            .map((part) => part.split('*').map(escapeRegExp).join('[^/]*'))
            .join('.*');
    });
    return new RegExp(`^${source}$`);
}

class PathPattern {
    constructor(pattern) {
        this.pattern = pattern;
        this.regex = compile(pattern);
    }

    matches(path) {
        return this.regex.test(path);
    }
}

module.exports = { PathPattern };
