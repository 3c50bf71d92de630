// The date sheet of the task pieces: opened on a date (Clear, the selected day's glow, today's ring,
// past days dimmed), opened without one (Save disabled), and a calendar with a day focused from the
// keyboard.
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_date_sheet.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// The surface a sheet is shown on (the overlay's frame), for a sheet laid out in the page.
class PickerSurface : public QWidget {
public:
    PickerSurface(QWidget* sheet, int width) {
        setFixedWidth(width);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 20, 0, 0);
        column->addWidget(sheet);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surface);
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20));
    }
};

void buildDateSheet(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    column->addLayout(row);
    const QDateTime now(QDate(2026, 12, 16), QTime(15, 30));

    auto* dated = new DateSheet(QStringLiteral("Due date"), QDateTime(QDate(2026, 12, 22), QTime(9, 0)), now);
    row->addWidget(titledCell(QStringLiteral("showDateSheet on a due date (Clear, selected, today, past)"),
                              new PickerSurface(dated, 480)), 0, Qt::AlignTop);

    auto* empty = new DateSheet(QStringLiteral("Start date"), std::nullopt, now);
    row->addWidget(titledCell(QStringLiteral("Without a date: Save disabled"), new PickerSurface(empty, 480)), 0,
                   Qt::AlignTop);

    auto* calendar = new TlMonthCalendar(QDate(2027, 2, 1), QDateTime(QDate(2026, 12, 16), QTime(0, 0)),
                                         QDateTime(QDate(2027, 2, 12), QTime(0, 0)), {}, {});
    calendar->setFixedWidth(360);
    calendar->dayCell(9)->setObjectName(QStringLiteral("gallery-focus"));
    row->addWidget(titledCell(QStringLiteral("TlMonthCalendar, a day focused by keyboard"), calendar), 0, Qt::AlignTop);
    row->addStretch(1);
}

}  // namespace

QList<Page> pickerPages() {
    return {{QStringLiteral("dateSheet"), buildDateSheet}};
}

}  // namespace tallowen::gallery
