/*
 * Builds the widgets that the insights segments are put together from: stat cards, titled
 * sections, a card grid and a task table. The builder functions return widgets without a parent,
 * so the caller owns them until a layout or a parent takes them. The grid and its two width
 * functions share one calculation, which serves both for measuring the height and for placing the
 * cards. Table header and data rows line up because both use the same side margins, spacing and
 * stretch factors and both ignore the cells' own widths. A row turns into a control only when it
 * is given an action.
 */
#include "desktop/pages/project/insights/insights_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The width calculation and the placement must use the same gap, or the last card of a row would
// miss the right edge.
constexpr int kGap = 16;


QHBoxLayout* flexRow(QWidget* owner) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    return row;
}

}  // namespace

InsightsBox::InsightsBox(TlColorRole fill, QWidget* parent) : TlOutlineBox(12, parent) {
    setFill(fill);
}

// The name cell comes back outside the line and without a parent, so the caller has to add it to
// `cells`, with a stretch factor. Its ignored width leaves the column's size to that factor and
// not to the length of the name.
InsightsMemberRow insightsMemberRow(const QString& memberId, std::function<void()> toggle, int nameSpacing) {
    auto* row = new InsightsActionRow(std::move(toggle), true);
    row->setObjectName(QStringLiteral("member:") + memberId);
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(12, 10, 12, 10);
    cells->setSpacing(12);
    auto* nameCell = new QWidget;
    auto* name = new QHBoxLayout(nameCell);
    name->setContentsMargins(0, 0, 0, 0);
    name->setSpacing(nameSpacing);
    nameCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return {row, cells, nameCell, name};
}

InsightsActionRow::InsightsActionRow(std::function<void()> activate, bool ruled, QWidget* parent)
    : QWidget(parent), m_activate(std::move(activate)), m_ruled(ruled) {
    // A row with an empty action, as the header and data rows have, stays out of the tab order and
    // keeps the normal cursor.
    if (m_activate) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
}

void InsightsActionRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release must happen inside the row, so a press that is dragged off it before letting go
    // runs nothing.
    if (m_activate && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void InsightsActionRow::keyPressEvent(QKeyEvent* event) {
    if (m_activate &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        m_activate();
        return;
    }
    // Other keys go to the base class, which ignores them, so that a parent can still use them,
    // for scrolling for instance.
    QWidget::keyPressEvent(event);
}

void InsightsActionRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void InsightsActionRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void InsightsActionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlColors& c = TlContext::tl(this);
    if (m_ruled) p.fillRect(QRect(0, height() - 1, width(), 1), c.border);
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on its path, so an inset of 1 px keeps the whole ring inside the
        // widget. A ruled row takes 2 px off the bottom: at height 40 the ring ends at 39 and the
        // rule fills the last pixel line.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, m_ruled ? -2 : -1), 6, 6);
    }
}

int insightsCardColumns(int width, int count) {
    // The result is never below 1. The placement steps through the cards by this number and would
    // not advance with 0.
    if (count < 1) count = 1;
    if (width >= 760) return count;
    return count <= 2 ? 1 : 2;
}

int insightsCardWidth(int width, int columns) {
    // Four columns in 760 px give (760 - 48) / 4 = 178. The division rounds down, so a few pixels
    // can stay free at the right, and a width smaller than the gaps gives 0 instead of a negative
    // size.
    return std::max(0, (width - (columns - 1) * kGap) / std::max(1, columns));
}

// The column count reads m_cards and not the parameter, which has been moved from by then. This
// relies on m_cards being declared before m_columns. With `columns` at 0 the cards form one row
// when there is room.
InsightsCards::InsightsCards(QList<QWidget*> cards, int columns, QWidget* parent)
    : QWidget(parent), m_cards(std::move(cards)), m_columns(columns > 0 ? columns : int(m_cards.size())) {
    for (QWidget* card : m_cards) card->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Returns the height of the grid at this width and moves the cards only with `apply`, so measuring
// has no side effects. Three cards of heights 80, 100 and 90 at 700 px make two columns of 342 px,
// with rows of 100 and 90, and the result is 100 + 16 + 90 = 206.
int InsightsCards::place(int width, bool apply) const {
    const int columns = insightsCardColumns(width, m_columns);
    const int cardWidth = insightsCardWidth(width, columns);
    int y = 0;
    for (int start = 0; start < m_cards.size(); start += columns) {
        int rowHeight = 0;
        for (int i = start; i < std::min<int>(start + columns, int(m_cards.size())); ++i) {
            QWidget* card = m_cards[i];
            int h = card->hasHeightForWidth() ? card->heightForWidth(cardWidth) : -1;
            // A card without a height for its width is measured by its hints. An explicit minimum
            // height counts too, since a size hint need not include it.
            if (h < 0) h = std::max({card->sizeHint().height(), card->minimumSizeHint().height(), card->minimumHeight()});
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (int i = start; i < std::min<int>(start + columns, int(m_cards.size())); ++i)
                m_cards[i]->setGeometry((i - start) * (cardWidth + kGap), y, cardWidth, rowHeight);
        }
        y += rowHeight + kGap;
    }
    // Takes off the gap added after the last row. Without cards this would be -16, hence the lower
    // bound of 0.
    return std::max(0, y - kGap);
}

int InsightsCards::heightForWidth(int width) const {
    return place(width, false);
}

QSize InsightsCards::sizeHint() const {
    return QSize(760, place(std::max(width(), 1), false));
}

void InsightsCards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(event->size().width(), true);
    // The minimum size hint is zero, so a layout could squeeze the grid and cut off cards. The
    // height needed is therefore set as the minimum. It depends on the width alone, so a resize
    // caused by this finds the same value and the comparison ends the cycle.
    const int h = place(event->size().width(), false);
    if (minimumHeight() != h) {
        setMinimumHeight(h);
        updateGeometry();
    }
}

QWidget* insightsStat(const QString& label, const QString& value, const QString& tooltip, const QString& subText,
                      const std::optional<QColor>& valueColor) {
    auto* box = new InsightsBox;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    auto* title = new TlLabel(label);
    title->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    title->setWrapping(true, 2);
    column->addWidget(title);
    auto* figure = new TlLabel(value);
    figure->setStyleRole(&TlTextTheme::figure, &TlColors::text);
    if (valueColor) figure->setColorOverride(*valueColor);
    column->addWidget(figure);
    if (!subText.isEmpty()) {
        auto* sub = new TlLabel(subText);
        sub->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        column->addWidget(sub);
    }
    // Cards in one grid row get the height of the tallest. The stretch takes up the difference, so
    // the texts stay at the top.
    column->addStretch(1);
    if (!tooltip.isEmpty()) box->setToolTip(tooltip);
    box->setAccessibleName(label + QStringLiteral(": ") + value);
    return box;
}

QWidget* insightsSection(const QString& title, const QString& info, QWidget* content) {
    auto* box = new InsightsBox;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* heading = new TlLabel(title);
    heading->setStyleRole(&TlTextTheme::section, &TlColors::text);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    head->addWidget(heading);
    if (!info.isEmpty()) {
        auto* icon = new TlGlyph(TlIcons::errorOutline, 16, &TlColors::text3);
        icon->setToolTip(info);
        // The explanation is otherwise only a hover text, so it is also given as the name that
        // assistive technology reads.
        icon->setAccessibleName(info);
        head->addWidget(icon);
    }
    head->addStretch(1);
    column->addLayout(head);
    column->addWidget(content);
    return box;
}

QWidget* insightsEmpty() {
    auto* label = new TlLabel;
    tlBindTexts(label, [label](const AppLocalizations& l10n) { label->setText(l10n.deskInsNothing()); });
    label->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(64);
    return label;
}

QWidget* insightsHeaderRow(const QList<std::pair<QString, int>>& labels) {
    auto* row = new InsightsActionRow({}, true);
    auto* layout = flexRow(row);
    // Only the vertical margins differ from those of a data row. The 12 px at the sides must stay
    // equal, or the titles would shift against their columns.
    layout->setContentsMargins(12, 6, 12, 8);
    for (const auto& [text, flex] : labels) {
        auto* label = new TlLabel(text);
        label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text3);
        // A long title ("Última actualización") takes a second line rather than an ellipsis.
        label->setWrapping(true, 2);
        // With widths ignored the stretch factors alone divide the row: at 548 px, three columns
        // of flex 3, 1 and 1 share 548 - 24 - 24 = 500 px as 300, 100 and 100.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(label, flex);
    }
    return row;
}

QWidget* insightsRow(const QList<std::pair<QWidget*, int>>& cells) {
    auto* row = new InsightsActionRow({}, true);
    auto* layout = flexRow(row);
    for (const auto& [cell, flex] : cells) {
        // Replaces the cell's horizontal policy, for the same reason as in the header row, and
        // keeps its vertical one.
        cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
        layout->addWidget(cell, flex);
    }
    return row;
}

QWidget* insightsTable(const AsyncValue<QList<InsightTask>>& value, const QList<InsightsColumn>& columns,
                       std::function<void()> retry) {
    // The error takes the table's place only when there is no value at all. If a value is present
    // beside an error, its rows stay on screen.
    if (value.hasError() && !value.hasValue()) {
        auto* error = new TlErrorState(value.error(), true);
        // `retry` is called without a check, so the caller must pass a callable function.
        QObject::connect(error, &TlErrorState::retry, error, [retry] { retry(); });
        return error;
    }
    if (!value.hasValue()) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 16, 0, 16);
        row->addStretch(1);
        row->addWidget(new TlSpinner(24));
        row->addStretch(1);
        return box;
    }
    if (value.value().isEmpty()) return insightsEmpty();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<std::pair<QString, int>> labels;
    for (const InsightsColumn& c : columns) labels.push_back({c.label, c.flex});
    column->addWidget(insightsHeaderRow(labels));
    for (const InsightTask& task : value.value()) {
        QList<std::pair<QWidget*, int>> cells;
        // The column's function runs once for each task and must return a new widget, because the
        // row dereferences it and its layout takes it over.
        for (const InsightsColumn& c : columns) cells.push_back({c.cell(task), c.flex});
        column->addWidget(insightsRow(cells));
    }
    return box;
}

QWidget* insightsTextCell(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::body, &TlColors::text);
    label->setToolTip(text);
    return label;
}

QWidget* insightsStatusCell(const InsightTask& task) {
    if (!task.statusName) return insightsTextCell(QStringLiteral("–"));
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* pill = new TlPill(*task.statusName);
    pill->setColor(colorFromHex(task.statusColor.value_or(QString())));
    row->addWidget(pill);
    // The stretch leaves the pill at its natural width on the left of a wider column.
    row->addStretch(1);
    return box;
}

QString insightsDateText(const std::optional<QDateTime>& date, const QLocale& locale) {
    if (!date || !date->isValid()) return QStringLiteral("–");
    // The conversion can change the day: 23:30 UTC on 4 May reads as 5 May at UTC+2.
    return formatSkeleton(date->toLocalTime(), "yMMMd", locale);
}

}  // namespace tallowen

#include "moc_insights_parts.cpp"
