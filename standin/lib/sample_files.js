'use strict';
// Small files made on the fly for previews: a PNG picture, a PDF document of n pages and a WAV tone.

const zlib = require('zlib');

function crc32(bytes) {
    let crc = ~0;
    for (const byte of bytes) {
        crc ^= byte;
        for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
    }
    return ~crc >>> 0;
}

function pngChunk(type, data) {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
}

// A width x height RGB picture: a blue-to-teal gradient with a light band, so scaling shows.
function png(width = 320, height = 200) {
    const rows = [];
    for (let y = 0; y < height; y++) {
        const row = Buffer.alloc(1 + width * 3);
        for (let x = 0; x < width; x++) {
            const band = Math.abs(y - height / 2) < height / 10;
            row[1 + x * 3] = band ? 240 : 40 + Math.round((x / width) * 40);
            row[2 + x * 3] = band ? 244 : 90 + Math.round((y / height) * 120);
            row[3 + x * 3] = band ? 250 : 200;
        }
        rows.push(row);
    }
    return rgbPng(width, height, rows);
}

// The PNG file of a width x height RGB picture given as its rows, each a filter byte (0) and the pixels.
function rgbPng(width, height, rows) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8; // bit depth
    header[9] = 2; // RGB
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        pngChunk('IHDR', header),
        pngChunk('IDAT', zlib.deflateSync(Buffer.concat(rows))),
        pngChunk('IEND', Buffer.alloc(0)),
    ]);
}

// An A4 PDF of `pages` pages, each with a heading and its number.
function pdf(pages = 3, title = 'Tallowen sample') {
    const objects = [];
    const pageIds = [];
    objects[1] = '<< /Type /Catalog /Pages 2 0 R >>';
    objects[3] = '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>';
    let next = 4;
    for (let i = 1; i <= pages; i++) {
        const pageId = next++;
        const contentId = next++;
        pageIds.push(pageId);
        const text = `BT /F1 28 Tf 72 760 Td (${title}) Tj 0 -40 Td /F1 16 Tf (Page ${i} of ${pages}) Tj ET`;
        objects[pageId] = `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents ${contentId} 0 R >>`;
        objects[contentId] = `<< /Length ${Buffer.byteLength(text)} >>\nstream\n${text}\nendstream`;
    }
    objects[2] = `<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(' ')}] /Count ${pages} >>`;
    let out = '%PDF-1.4\n';
    const offsets = [];
    for (let id = 1; id < objects.length; id++) {
        offsets[id] = Buffer.byteLength(out);
        out += `${id} 0 obj\n${objects[id]}\nendobj\n`;
    }
    const xref = Buffer.byteLength(out);
    out += `xref\n0 ${objects.length}\n0000000000 65535 f \n`;
    for (let id = 1; id < objects.length; id++) out += `${String(offsets[id]).padStart(10, '0')} 00000 n \n`;
    out += `trailer\n<< /Size ${objects.length} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
    return Buffer.from(out, 'latin1');
}

// A mono 16-bit tone of `seconds` at 8 kHz.
function wav(seconds = 0.6, frequency = 440) {
    const rate = 8000;
    const samples = Math.round(rate * seconds);
    const data = Buffer.alloc(samples * 2);
    for (let i = 0; i < samples; i++) {
        data.writeInt16LE(Math.round(Math.sin((2 * Math.PI * frequency * i) / rate) * 8000), i * 2);
    }
    const header = Buffer.alloc(44);
    header.write('RIFF', 0);
    header.writeUInt32LE(36 + data.length, 4);
    header.write('WAVE', 8);
    header.write('fmt ', 12);
    header.writeUInt32LE(16, 16);
    header.writeUInt16LE(1, 20); // PCM
    header.writeUInt16LE(1, 22); // mono
    header.writeUInt32LE(rate, 24);
    header.writeUInt32LE(rate * 2, 28);
    header.writeUInt16LE(2, 32);
    header.writeUInt16LE(16, 34);
    header.write('data', 36);
    header.writeUInt32LE(data.length, 40);
    return Buffer.concat([header, data]);
}

module.exports = { png, rgbPng, pdf, wav };
