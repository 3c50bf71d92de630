#pragma once
// Story point scales: the per-project list of point values an issue can be sized with.
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace tallowen {

// At most this many values, each from 0 to kMaxStoryPoint.
inline constexpr int kMaxScaleValues = 30;
inline constexpr double kMaxStoryPoint = 1000;

// The scale of a project that has none stored.
QList<double> defaultStoryPointScale();

// A preset scale of the estimation settings, by key ("fibonacci", "modifiedFibonacci", "powersOfTwo",
// "linear"); the keys are the interface's, never sent to the service.
struct StoryPointPreset {
    QString key;
    QList<double> values;
};
QList<StoryPointPreset> storyPointPresets();

// The mark between the values of a scale in a language: a comma, or a semicolon where the language's
// decimal mark is a comma (German, Spanish, Portuguese, Albanian).
QChar scaleSeparator(const QLocale& locale);

// "3, 1,2," gives 1, 2, 3 in English, "3; 0,5;1;" gives 0.5, 1, 3 in German: the numbers between the
// language's separators, each once, ascending; a value's decimal mark is the language's or a point. None
// when the text holds no number, a piece that is not a finite number from 0 to 1000, or more than 30
// distinct values.
std::optional<QList<double>> parseStoryPointScale(const QString& text, const QLocale& locale);

// 13 as "13", 0.5 as "0.5" ("0,5" in German), 1.333 as "1.33"; a fraction rounded to hundredths (halves
// away from zero as the value reads) keeps its decimal mark (2.004 gives "2.0").
QString formatPoints(double value, const QLocale& locale);
// The values' texts joined with the separator and a space ("0, 0.5, 1"; "0; 0,5; 1" in German).
QString formatScale(const QList<double>& values, const QLocale& locale);

}  // namespace tallowen
