#include "features/projects/data/story_points.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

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

std::optional<QList<double>> parseStoryPointScale(const QString& text) {
    // A plain decimal number: optional sign, digits with an optional point, optional exponent.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    QList<double> values;
    for (const QString& raw : text.split(u',')) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty()) continue;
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

QString formatPoints(double value) {
    if (value == std::round(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    // Rounded to hundredths in floating point: no integer range to leave, however large the value.
    // Adding zero turns a negative zero into zero.
    const double hundredths = value * 100;
    const double rounded = std::isfinite(hundredths) ? std::round(hundredths) / 100 + 0.0 : value;
    // The shortest text that reads back as the same number, always with a point.
    QString text = QString::number(rounded, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

QString formatScale(const QList<double>& values) {
    QStringList texts;
    for (const double value : values) texts << formatPoints(value);
    return texts.join(QStringLiteral(", "));
}

}  // namespace tallowen
