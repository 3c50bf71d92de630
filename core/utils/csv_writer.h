#pragma once
// CSV files built on the client for a spreadsheet to open. Each export picks its own quoting, line ending
// and byte-order mark; every one of them guards text cells against being read as a formula.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>

namespace tallowen {

struct CsvOptions {
    enum class Quoting {
        always,  // every cell in double quotes
        needed,  // only a cell holding a double quote, a comma, a carriage return or a line feed
    };
    Quoting quoting = Quoting::needed;
    // Between rows; none after the last row.
    enum class LineEnd { crlf, lf };
    LineEnd lineEnd = LineEnd::crlf;
    // The bytes EF BB BF first, which some spreadsheets need to read the file as UTF-8.
    bool byteOrderMark = false;
    // A text cell starting with "=", "+", "-", "@", a tab or a carriage return gets "'" in front, so a
    // spreadsheet shows it instead of running it.
    bool formulaGuard = true;
};

// One cell: a text (from a name, a label, anything typed) or a number already written out, which is never
// guarded ("-1.5" stays a number).
struct CsvCell {
    CsvCell(QString text) : text(std::move(text)) {}              // NOLINT: a plain text is a text cell
    CsvCell(const char* text) : text(QString::fromUtf8(text)) {}  // NOLINT: as is a literal
    static CsvCell number(QString text) {
        CsvCell cell(std::move(text));
        cell.isNumber = true;
        return cell;
    }
    QString text;
    bool isNumber = false;
};

class CsvWriter {
public:
    explicit CsvWriter(CsvOptions options);

    // Appends one row; cells are separated by ",".
    void addRow(std::initializer_list<CsvCell> cells);
    template <class Cells>
    void addRow(const Cells& cells) {
        startRow();
        for (const CsvCell& cell : cells) addCell(cell);
    }
    int rows() const { return m_rows; }

    // The file: UTF-8, with the mark when asked for.
    QByteArray bytes() const;

    // One cell as this writer writes it.
    QString cellText(const CsvCell& cell) const;

private:
    void startRow();
    void addCell(const CsvCell& cell);

    CsvOptions m_options;
    QString m_text;
    int m_rows = 0;
    bool m_rowEmpty = true;
};

}  // namespace tallowen
