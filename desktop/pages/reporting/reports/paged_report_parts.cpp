/*
 * Supplies the pieces from which the paged reports are put together: the page column, the title
 * row, text cells with a dash fallback, a day formatter and the figure card. The makers hand back
 * plain widgets that the page's layout takes over. A figure card keeps the label, figure and
 * selection a page sets on it, in whatever order they come, and joins label and figure into one
 * accessible name. Filter choices pass through reportChosenSet, which gives the ids a steady
 * order.
 */
#include "desktop/pages/reporting/reports/paged_report_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/panels/panel_parts.h"

namespace tallowen {

QVBoxLayout* reportPageColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    return column;
}

TlLabel* reportPageTitle() {
    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::headline);
    tlSetAccessibleRole(title, QAccessible::Heading);
    return title;
}

// The returned struct only lends the three widgets: once `column` is installed on a page, Qt makes
// that page their parent and deletes them with it.
ReportTitleRow reportTitleRow(Container& container, QVBoxLayout* column) {
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    const ReportTitleRow row{reportPageTitle(), new DeskMenuChip(QString(), TlIcons::download, false, {}),
                             new ReportArchivedBox(container)};
    header->addWidget(row.title, 1);
    header->addWidget(row.exportMenu, 0, Qt::AlignVCenter);
    header->addWidget(row.archived, 0, Qt::AlignVCenter);
    column->addLayout(header);
    return row;
}

// An empty string counts as a value and shows blank; a missing one gives the dashes, and `role` is
// then ignored.
QWidget* reportCellOrDashes(const std::optional<QString>& text, TlColorRole role) {
    return text ? reportText(*text, role) : reportText(kReportNoValue, &TlColors::text3);
}

ReportShortDay reportShortDay(const QObject* context) {
    // The locale is copied into the formatter, so `context` isn't needed later, but a change of
    // language calls for a new formatter.
    const QLocale locale = tlLocale(context);
    return [locale](const std::optional<QString>& text) -> QString {
        // A date with a time is cut to its first ten characters, the ISO day. A shorter text, or
        // ten characters that name no real day such as a 30 February, gives the dashes.
        if (!text || text->size() < 10) return kReportNoValue;
        const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
        return day.isValid() ? formatDateSkeleton(day, "MMMd", locale) : kReportNoValue;
    };
}

// With old {b, a}, chosen {a, b, c, d} and options [c, a], the first loop gives b, a, the second
// adds c, and d, found in neither, comes last.
TextSet reportChosenSet(const TextSet& old, const QSet<QString>& chosen, const QStringList& optionOrder) {
    TextSet next;
    for (const QString& id : old) {
        if (chosen.contains(id)) next.insert(id);
    }
    for (const QString& id : optionOrder) {
        if (chosen.contains(id)) next.insert(id);
    }
    // QSet iterates in no steady order, so the leftover ids are sorted first; otherwise the same
    // choice could come out in a different order.
    QStringList rest;
    for (const QString& id : chosen) {
        if (!next.contains(id)) rest.append(id);
    }
    rest.sort();
    for (const QString& id : rest) next.insert(id);
    return next;
}

ReportTableBox::ReportTableBox(qreal radius, QWidget* parent) : TlOutlineBox(radius, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

ReportFigureCard::ReportFigureCard(TlColorRole color, bool filters, QWidget* parent)
    : TlButtonBase(filters ? 0.98 : 1.0, parent), m_filters(filters) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    m_label = new TlLabel;
    m_label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    // A label longer than a narrow card ("Vencen esta semana") takes a second line instead of an ellipsis;
    // the cards of a row stand as high as the highest and keep their figures on one line at the bottom.
    m_label->setWrapping(true, 2);
    // The label's own width is ignored, so a long text wraps inside the card instead of pushing it
    // wider than its neighbours.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_value = new TlCountUp(QStringLiteral("\u2014"));
    m_value->setStyleRole(&TlTextTheme::figure, color);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_label);
    column->addStretch(1);
    m_value->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (!filters) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }
}

void ReportFigureCard::setLabel(const QString& label) {
    m_label->setText(label);
    // The joined text isn't painted by paintEvent, since the child labels show it; it is there for
    // the accessible name.
    setText(label + u' ' + valueText());
    setAccessibleName(text());
}

void ReportFigureCard::setValue(std::optional<int> value) {
    const QString text = value ? QString::number(*value) : QStringLiteral("\u2014");
    // A page may set the same figure on many passes, so the count label hears of it only when the
    // text differs.
    if (text != valueText()) m_value->setCountText(text);
    setText(m_label->text() + u' ' + text);
    setAccessibleName(this->text());
}

QString ReportFigureCard::valueText() const {
    return m_value->text();
}

void ReportFigureCard::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void ReportFigureCard::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    if (m_filters) {
        state.checkable = true;
        state.checked = m_selected;
    }
}

void ReportFigureCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = m_selected ? 1.5 : 1;
    QPainterPath shape;
    // A pen is drawn centred on its path, so the shape moves in by half the line: 0.75 px for the
    // selected 1.5 px border, which keeps the stroke inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 12, 12);
    painter.fillPath(shape, c.surface);
    if (m_filters) tlPaintInk(painter, this, shape, inkState());
    painter.setPen(QPen(m_selected ? c.primary : c.border, line));
    painter.drawPath(shape);
    if (m_filters && tlShowsFocusMark(this)) tlPaintFocusMark(painter, this, shape);
}

}  // namespace tallowen

#include "moc_paged_report_parts.cpp"
