'use strict';
// Spreadsheet exports (not a route module): real .xlsx workbooks written by exceljs, one sheet per table of a
// report, so a spreadsheet program opens what the client saves.
//
//   sheets.send(res, 'finance-overview', { name: 'Portfolio', columns: [['Project', 32], ['Budget', 14, '#,##0.00']],
//       rows: [['Tallowen Launch', 5000]] })
//
// A table is { name, columns: [[header, width, number format?]], rows: [[cell, ...]], image? }; several tables
// make several sheets. Cells are texts, numbers, booleans, dates or null (an empty cell); `image`, a PNG's
// bytes in base64, is placed two rows under the table (a report's chart).
// Loaded on the first export, so a stand-in whose packages predate exceljs still serves everything else.
const excel = () => {
    try {
        return require('exceljs');
    } catch (error) {
        throw new Error('The stand-in lacks its npm package exceljs: run scripts/setup');
    }
};

const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

// Sheet names: at most 31 characters, none of : \ / ? * [ ].
const sheetName = (name, taken) => {
    const base = String(name || 'Sheet').replace(/[:\\/?*[\]]/g, ' ').trim().slice(0, 31) || 'Sheet';
    let candidate = base;
    for (let n = 2; taken.has(candidate.toLowerCase()); n += 1) candidate = `${base.slice(0, 28)} ${n}`;
    taken.add(candidate.toLowerCase());
    return candidate;
};

// Width and height of a PNG from its header, or null when the bytes are no PNG.
function pngSize(bytes) {
    if (bytes.length < 24 || bytes.readUInt32BE(0) !== 0x89504e47 || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// The workbook's bytes.
async function workbook(tables) {
    const book = new (excel().Workbook)();
    book.creator = 'Tallowen';
    // Fixed dates keep a test run's bytes the same from one export to the next.
    book.created = new Date(Date.UTC(2026, 0, 1));
    book.modified = book.created;
    const taken = new Set();
    for (const table of Array.isArray(tables) ? tables : [tables]) {
        const sheet = book.addWorksheet(sheetName(table.name, taken), { views: [{ state: 'frozen', ySplit: 1 }] });
        sheet.columns = table.columns.map(([header, width, numFmt], i) => ({
            header, key: `c${i}`, width: width || 16, style: numFmt ? { numFmt } : {},
        }));
        sheet.getRow(1).font = { bold: true };
        for (const row of table.rows) sheet.addRow(row.map((cell) => (cell === undefined ? null : cell)));
        if (table.image) {
            const bytes = Buffer.from(table.image, 'base64');
            const size = pngSize(bytes);
            if (size) {
                const id = book.addImage({ buffer: bytes, extension: 'png' });
                sheet.addImage(id, { tl: { col: 0, row: table.rows.length + 2 }, ext: size });
            }
        }
    }
    return Buffer.from(await book.xlsx.writeBuffer());
}

// Answers with the workbook as an attachment named "<fileBase>.xlsx".
async function send(res, fileBase, tables) {
    const bytes = await workbook(tables);
    res.set('content-type', XLSX_TYPE);
    res.set('content-disposition', `attachment; filename="${fileBase}.xlsx"`);
    return res.send(bytes);
}

module.exports = { XLSX_TYPE, workbook, send };
