/*
 * Puts a day label and a time label in one row, with a stretch after them that takes the spare
 * width. The labels and the static width calculation share the two text styles and the gap above
 * the class, so a change to one of these reaches both.
 */
#include "core/widgets/desk_when_cell.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include "core/utils/date_texts.h"
#include "core/utils/table_day.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

namespace {
const TlTextStyle kDay = tlTextRoles().bodyStrong;
const TlTextStyle kTime = tlTextRoles().caption;
constexpr int kGap = 8;
}  // namespace

DeskWhenCell::DeskWhenCell(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    m_day = new TlLabel;
    m_day->setFixedStyle(kDay, &TlColors::text);
    row->addWidget(m_day);
    m_time = new TlLabel;
    m_time->setFixedStyle(kTime, &TlColors::text3);
    row->addWidget(m_time);
    row->addStretch(1);
}

void DeskWhenCell::set(const std::optional<QDateTime>& at, const QLocale& locale) {
    m_day->setText(formatTableDay(at, locale));
    // An invalid moment counts as none here. The time must be cleared, or a cell set earlier would
    // keep its old time beside the new day text.
    if (!at || !at->isValid()) {
        m_time->clear();
        setAccessibleName(m_day->text());
        return;
    }
    m_time->setText(formatSkeleton(*at, "jm", locale));
    setAccessibleName(m_day->text() + u' ' + m_time->text());
}

int DeskWhenCell::widthFor(const QLocale& locale) {
    const QDateTime sample(QDate(2026, 9, 28), QTime(12, 59));
    const int day = QFontMetrics(tlFont(kDay.size, kDay.weight)).horizontalAdvance(formatDateSkeleton(sample.date(), "yMMMd", locale));
    // Uses the same "jm" skeleton as the time that is shown.
    const int time = QFontMetrics(tlFont(kTime.size, kTime.weight)).horizontalAdvance(formatSkeleton(sample, "jm", locale));
    return day + kGap + time + 28;
}

}  // namespace tallowen
