#pragma once
// Story point scales: the per-project list of point values an issue can be sized with.
#include <QList>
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

// "3, 1,2," gives 1, 2, 3: the comma-separated numbers, each once, ascending. None when the text holds no
// number, a piece that is not a finite number from 0 to 1000, or more than 30 distinct values.
std::optional<QList<double>> parseStoryPointScale(const QString& text);

// 13 as "13", 0.5 as "0.5", 1.333 as "1.33"; a fraction rounded to hundredths keeps a decimal point
// (2.004 gives "2.0").
QString formatPoints(double value);
// The values' texts joined with ", ".
QString formatScale(const QList<double>& values);

}  // namespace tallowen
