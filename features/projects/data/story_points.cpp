#include "features/projects/data/story_points.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"

namespace tallowen {

QList<double> defaultStoryPointScale() {
    return {0, 1, 2, 3, 5, 8, 13, 21};
}

QList<StoryPointPreset> storyPointPresets() {
    return {
        {QStringLiteral("fibonacci"), {0, 1, 2, 3, 5, 8, 13, 21}},
        {QStringLiteral("modifiedFibonacci"), {0, 0.5, 1, 2, 3, 5, 8, 13, 20, 40, 100}},
        {QStringLiteral("powersOfTwo"), {0, 1, 2, 4, 8, 16, 32}},
        {QStringLiteral("linear"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
}

QChar scaleSeparator(const QLocale& locale) {
    return numberMarks(locale).decimal == u',' ? u';' : u',';
}

std::optional<QList<double>> parseStoryPointScale(const QString& text, const QLocale& locale) {
    // A plain decimal number: optional sign, digits with an optional mark, optional exponent. The mark is
    // the language's or a point; where the language's is a comma the values are parted by semicolons, so
    // "0,5" is one value there.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QChar mark = numberMarks(locale).decimal;
    QList<double> values;
    for (const QString& raw : text.split(scaleSeparator(locale))) {
        QString piece = raw.trimmed();
        if (piece.isEmpty()) continue;
        if (mark != u'.') {
            if (piece.contains(mark) && piece.contains(u'.')) return std::nullopt;
            piece.replace(mark, u'.');
        }
        if (!number.match(piece).hasMatch()) return std::nullopt;
        bool ok = false;
        const double value = piece.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < 0 || value > kMaxStoryPoint) return std::nullopt;
        if (!values.contains(value)) values.push_back(value);
    }
    if (values.isEmpty() || values.size() > kMaxScaleValues) return std::nullopt;
    std::sort(values.begin(), values.end());
    return values;
}

QString formatPoints(double value, const QLocale& locale) {
    if (value == std::round(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    if (std::fabs(value) < 1e15) {
        // Hundredths, halves away from zero on the shortest decimal text; a fraction keeps its mark.
        return patternNumber(value, QStringLiteral("0.0#"), locale);
    }
    // Too large for hundredths to mean anything: the shortest text that reads back as the same number.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text.replace(u'.', numberMarks(locale).decimal);
}

QString formatScale(const QList<double>& values, const QLocale& locale) {
    QStringList texts;
    for (const double value : values) texts << formatPoints(value, locale);
    return texts.join(QString(scaleSeparator(locale)) + u' ');
}

}  // namespace tallowen
