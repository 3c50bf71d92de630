/*
 * Builds the CSV text row by row in one string and encodes it as UTF-8 on request. Both addRow
 * forms call startRow, which writes the line end before every row but the first, then addCell for
 * each cell; cellText guards and quotes.
 */
#include "core/utils/csv_writer.h"

namespace tallowen {

namespace {

bool startsLikeFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

bool needsQuotes(const QString& text) {
    for (const QChar ch : text) {
        if (ch == u'"' || ch == u',' || ch == u'\n' || ch == u'\r') return true;
    }
    return false;
}

}  // namespace

CsvWriter::CsvWriter(CsvOptions options) : m_options(options) {}

void CsvWriter::addRow(std::initializer_list<CsvCell> cells) {
    startRow();
    for (const CsvCell& cell : cells) addCell(cell);
}

void CsvWriter::startRow() {
    if (m_rows > 0) m_text += m_options.lineEnd == CsvOptions::LineEnd::crlf ? u"\r\n" : u"\n";
    ++m_rows;
    m_rowEmpty = true;
}

void CsvWriter::addCell(const CsvCell& cell) {
    // Tests a flag rather than the text, so an empty first cell still gets a comma after it.
    if (!m_rowEmpty) m_text += u',';
    m_rowEmpty = false;
    m_text += cellText(cell);
}

QString CsvWriter::cellText(const CsvCell& cell) const {
    QString text = cell.text;
    // The guard comes before quoting, so the apostrophe lands inside the quotes: =1,2 becomes
    // "'=1,2".
    if (m_options.formulaGuard && !cell.isNumber && startsLikeFormula(text)) text.prepend(u'\'');
    if (m_options.quoting == CsvOptions::Quoting::needed && !needsQuotes(text)) return text;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QByteArray CsvWriter::bytes() const {
    QByteArray bytes;
    if (m_options.byteOrderMark) bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += m_text.toUtf8();
    return bytes;
}

}  // namespace tallowen
