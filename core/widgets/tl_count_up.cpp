#include "core/widgets/tl_count_up.h"

#include <QRegularExpression>
#include <QVariantAnimation>
#include <cmath>

#include "core/theme/tl_motion.h"

namespace tallowen {

QList<TlCountUpNumber> tlCountUpNumbers(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("\\d{1,3}(?:,\\d{3})+(?:\\.\\d+)?|\\d+(?:\\.\\d+)?"));
    QList<TlCountUpNumber> numbers;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString digits = m.captured(0);
        TlCountUpNumber n;
        n.start = int(m.capturedStart(0));
        n.end = int(m.capturedEnd(0));
        n.hasCommas = digits.contains(u',');
        QString plain = digits;
        plain.remove(u',');
        n.value = plain.toDouble();
        const qsizetype point = digits.indexOf(u'.');
        n.decimals = point < 0 ? 0 : int(digits.size() - point - 1);
        numbers.append(n);
    }
    return numbers;
}

QString tlCountUpFormat(double value, int decimals, bool commas) {
    QString s = QString::number(value, 'f', qMax(0, decimals));
    if (!commas) return s;
    const qsizetype point = s.indexOf(u'.');
    const qsizetype integerEnd = point < 0 ? s.size() : point;
    const qsizetype integerStart = s.startsWith(u'-') ? 1 : 0;
    for (qsizetype i = integerEnd - 3; i > integerStart; i -= 3) s.insert(i, u',');
    return s;
}

QString tlCountUpFrame(const QString& text, const QList<TlCountUpNumber>& numbers,
                       const QList<double>& values) {
    QString out;
    int last = 0;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const TlCountUpNumber& n = numbers[i];
        out += QStringView(text).mid(last, n.start - last);
        out += tlCountUpFormat(i < values.size() ? values[i] : n.value, n.decimals, n.hasCommas);
        last = n.end;
    }
    out += QStringView(text).mid(last);
    return out;
}

TlCountUp::TlCountUp(const QString& text, QWidget* parent)
    : TlLabel(QString(), parent), m_controller(tlProgressAnimation(this, 900)) {
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setStyleRole(&TlTextTheme::titleLarge);
    setTabular(true);
    setCountText(text);
}

qreal TlCountUp::progress() const {
    const qreal raw = m_controller->currentValue().toReal();
    return raw >= 1 ? 1 : TlCurves::easeOutCubic().valueForProgress(raw);
}

QList<double> TlCountUp::shownValues() const {
    const qreal t = progress();
    QList<double> values;
    for (qsizetype i = 0; i < m_numbers.size(); ++i) {
        const double start = i < m_starts.size() ? m_starts[i] : 0;
        values.append(start + (m_numbers[i].value - start) * t);
    }
    return values;
}

QString TlCountUp::frameText() const {
    if (progress() >= 1 || m_numbers.isEmpty()) return text();
    return tlCountUpFrame(text(), m_numbers, shownValues());
}

void TlCountUp::setCountText(const QString& newText) {
    if (newText == text()) return;
    const QList<TlCountUpNumber> numbers = tlCountUpNumbers(newText);
    m_controller->stop();
    // On screen with as many numbers as before, the count goes on from the numbers shown; otherwise
    // it starts from 0.
    const bool onScreen = isVisible();
    m_starts =
        onScreen && numbers.size() == m_numbers.size() ? shownValues() : QList<double>(numbers.size(), 0.0);
    m_numbers = numbers;
    setText(newText);
    setAccessibleName(newText);
    if (!onScreen) {
        // First shown, or shown again: count up after the next first frame.
        m_controller->setCurrentTime(0);
        TlMotion::playAfterFirstFrame(this, m_controller);
        return;
    }
    if (TlMotion::isReduced(this)) {
        m_controller->setCurrentTime(m_controller->duration());
    } else {
        m_controller->setCurrentTime(0);
        m_controller->start();
    }
    update();
}

}  // namespace tallowen
