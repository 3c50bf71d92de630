#pragma once
#include <QList>

#include "core/widgets/tl_label.h"

class QVariantAnimation;

namespace tallowen {

// A number found in a counting text: its place [start, end), its value, the digits after its point
// and whether it was written with thousands separators.
struct TlCountUpNumber {
    int start = 0;
    int end = 0;
    double value = 0;
    int decimals = 0;
    bool hasCommas = false;
    friend bool operator==(const TlCountUpNumber&, const TlCountUpNumber&) = default;
};

// The numbers of a text, left to right: "1,234.5" style groups or plain digit runs, each with an
// optional decimal part. Signs, currency symbols and units stay ordinary text.
QList<TlCountUpNumber> tlCountUpNumbers(const QString& text);
// A value with exactly `decimals` places (rounded), with "," between groups of three integer digits
// when `commas`.
QString tlCountUpFormat(double value, int decimals, bool commas);
// The text with each number replaced by the value of the same position.
QString tlCountUpFrame(const QString& text, const QList<TlCountUpNumber>& numbers,
                       const QList<double>& values);

// A text whose numbers count up when it is first shown (from 0) or changes (from the numbers shown,
// when the count of numbers stays the same; otherwise from 0), over 900 ms on an ease-out cubic
// curve, in tabular digits. With reduced motion it always shows its final text. Assistive
// technology reads the final text.
class TlCountUp : public TlLabel {
    Q_OBJECT
public:
    explicit TlCountUp(const QString& text = {}, QWidget* parent = nullptr);

    void setCountText(const QString& text);
    // The text painted now.
    QString frameText() const;
    qreal progress() const;
    QVariantAnimation* controller() const { return m_controller; }

protected:
    QString displayText() const override { return frameText(); }

private:
    QList<double> shownValues() const;

    QList<TlCountUpNumber> m_numbers;
    QList<double> m_starts;
    QVariantAnimation* m_controller;
};

}  // namespace tallowen
