/*
 * Provides the widgets and small helpers that report pages are put together from: labels, cards,
 * key figure tiles, notices, a scrolling column, a check row and a loading placeholder. Most are
 * built once and then changed through setters, so a refreshed report can keep its widgets. Cards,
 * tiles and banners paint their own background through analyticsPaintBox() and read the theme
 * colours while painting.
 */
#include "desktop/pages/reporting/analytics/parts/blocks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/tl_page.h"
#include "core/widgets/tl_texts.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kInfo{0xe88e};
constexpr TlIcon kWarning{0xe002};

TlLabel* anText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    return analyticsText(text, style, role);
}

}  // namespace

// The ignored horizontal size hint lets the layout make the label narrower than its text, so a
// long title cannot force a card or tile wider.
TlLabel* analyticsText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3), role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

void analyticsPaintBox(QWidget* widget, qreal radius, const QColor& fill, const std::optional<QColor>& line) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    // A one pixel pen is centred on its path, so the path is moved in by half a pixel. For a width
    // of 100 it runs from 0.5 to 99.5 and the line covers 0 to 100, with nothing cut off at the
    // edge.
    const QPainterPath path = tlRoundedPath(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
    p.fillPath(path, fill);
    if (line) p.strokePath(path, QPen(*line, 1));
}

// The dot is painted by the widget itself and is not a child, so the left margin keeps room for
// it: a diameter of 8 gives a margin of 14.
AnalyticsDotText::AnalyticsDotText(qreal diameter, QWidget* parent) : QWidget(parent), m_diameter(diameter) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(diameter) + 6, 0, 0, 0);
    row->setSpacing(0);
    m_label = new TlLabel;
    m_label->setStyleRole(&TlTextTheme::body, &TlColors::text);  // as the table's text cells
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label);
}

// An invalid colour means no dot: the margin drops to 0 and the text starts at the left edge. The
// margin is set on every call, so one widget can switch between both forms when it is reused.
void AnalyticsDotText::setDot(const QColor& color, const QString& text) {
    m_color = color;
    layout()->setContentsMargins(color.isValid() ? qRound(m_diameter) + 6 : 0, 0, 0, 0);
    m_label->setText(text);
    // The dot is drawn from m_color, and a change of colour alone would not cause a repaint.
    update();
}

QString AnalyticsDotText::text() const {
    return m_label->text();
}

void AnalyticsDotText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (!m_color.isValid()) return;
    p.setBrush(m_color);
    // Centres the dot vertically: in a height of 20, a diameter of 8 starts at 6.
    p.drawEllipse(QRectF(0, (height() - m_diameter) / 2.0, m_diameter, m_diameter));
}

QString analyticsPct(const QLocale& locale, double value) {
    return analyticsOne(locale, value) + QLatin1Char('%');
}

AnalyticsHint::AnalyticsHint(const QString& text, QWidget* parent) : QWidget(parent) {
    setFixedSize(13, 13);
    setText(text);
}

// The widget draws only an icon, so the accessible name carries the same text as the tooltip.
void AnalyticsHint::setText(const QString& text) {
    setToolTip(text);
    setAccessibleName(text);
}

void AnalyticsHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    kInfo.paint(p, QRectF(rect()), 13, TlContext::tl(this).text3);
}

// Builds a heading row, a subtitle and then the child, which becomes part of the card. The
// subtitle label is created even without a text and merely hidden, so setSubtitle() can show it
// later. The hint exists only if it was given here.
AnalyticsCard::AnalyticsCard(QWidget* child, const QString& title, const std::optional<QString>& hint,
                             const std::optional<QString>& subtitle, std::shared_ptr<DeskBoundaryKey> captureKey,
                             QWidget* parent)
    : QWidget(parent), m_child(child), m_key(std::move(captureKey)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    m_title = anText(title, tlTextRoles().heading, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    head->addWidget(m_title, 1);
    if (hint) head->addWidget(new AnalyticsHint(*hint), 0, Qt::AlignVCenter);
    m_column->addLayout(head);
    m_column->addSpacing(4);
    m_subtitle = anText(subtitle.value_or(QString()), tlTextRoles().caption, &TlColors::text3);
    m_subtitle->setWrapping(true);
    m_subtitle->setContentsMargins(0, 0, 0, 8);
    m_subtitle->setVisible(subtitle.has_value());
    m_column->addWidget(m_subtitle);
    m_column->addSpacing(8);
    m_column->addWidget(m_child);
    // Only a card that was given a key is marked as a boundary and attached to it; a null key
    // skips both.
    if (m_key) {
        DeskBoundaryKey::markBoundary(this);
        m_key->attach(this);
    }
}

void AnalyticsCard::setSubtitle(const std::optional<QString>& subtitle) {
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}

// Takes over the new child and deletes the old one, so pointers to the old child must not be used
// afterwards. Passing the current child does nothing; without that check it would be deleted while
// still in use.
void AnalyticsCard::setChild(QWidget* child) {
    if (child == m_child) return;
    // replaceWidget() hands back the old layout item, which the caller has to delete. That does
    // not delete the widget inside it, so the old child is deleted separately.
    delete m_column->replaceWidget(m_child, child);
    delete m_child;
    m_child = child;
}

void AnalyticsCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    analyticsPaintBox(this, 14, c.surface, c.border);
}

// One key figure. Its parts are created once and set() only changes their contents, so a tile can
// be given another figure at any time.
class AnalyticsKpiRow::Tile : public QWidget {
public:
    explicit Tile(int index) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(0);
        auto* head = new QHBoxLayout;
        head->setSpacing(0);
        m_dot = new QWidget;
        m_dot->setFixedSize(8, 8);
        // The dot is a plain widget; the tile paints it from eventFilter(), so no separate class
        // is needed.
        m_dot->installEventFilter(this);
        head->addWidget(m_dot, 0, Qt::AlignVCenter);
        head->addSpacing(6);
        m_label = anText(QString(), tlTextRoles().caption, &TlColors::text3);
        head->addWidget(m_label, 1);
        head->addSpacing(4);
        m_hint = new AnalyticsHint(QString());
        head->addWidget(m_hint, 0, Qt::AlignVCenter);
        column->addLayout(head);
        column->addSpacing(4);
        m_value = new TlCountUp;
        m_value->setStyleRole(&TlTextTheme::headline, &TlColors::text);
        m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_value);
        m_sub = anText(QString(), tlTextRoles().caption, &TlColors::text3);
        column->addWidget(m_sub);
        column->addStretch(1);
        setFocusPolicy(Qt::NoFocus);
        new TlFadeIn(this, index);
    }

    void set(const AnalyticsKpi& kpi) {
        m_color = kpi.color;
        // The dot is a widget of its own, so it needs its own repaint after the colour changes.
        m_dot->update();
        m_label->setText(kpi.label);
        m_hint->setText(kpi.hint);
        // A figure that already reads the same is left alone, so a refresh with equal data does
        // not start it counting again.
        if (m_value->text() != kpi.value) m_value->setCountText(kpi.value);
        m_sub->setText(kpi.sub.value_or(QString()));
        m_sub->setVisible(kpi.sub.has_value());
        // A screen reader gets the tile as one phrase, such as "Team size, 12". The sub text is
        // added only when there is one, so no comma is left hanging.
        QStringList parts = {kpi.label, kpi.value};
        if (kpi.sub) parts.append(*kpi.sub);
        setAccessibleName(parts.join(QStringLiteral(", ")));
        tlSetAccessibleRole(this, QAccessible::StaticText);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        analyticsPaintBox(this, 12, c.surface, c.border);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_dot && event->type() == QEvent::Paint) {
            QPainter p(m_dot);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_color);
            p.drawEllipse(QRectF(m_dot->rect()));
            // Returning true ends the event here, so the dot's own paint handler does not run.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QColor m_color;
    QWidget* m_dot;
    TlLabel* m_label;
    AnalyticsHint* m_hint;
    TlCountUp* m_value;
    TlLabel* m_sub;
};

AnalyticsKpiRow::AnalyticsKpiRow(const QList<AnalyticsKpi>& tiles, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The layout has to be in place first, because setTiles() adds the tiles to it.
    setTiles(tiles);
}

// Matches the number of tiles to the list and then fills them all. Going from 4 figures to 3
// deletes the last tile and refills the other three; going from 0 to 4 creates four. Tiles that
// stay are reused by position, so a figure that moves in the list moves to another tile.
void AnalyticsKpiRow::setTiles(const QList<AnalyticsKpi>& tiles) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (m_tiles.size() > tiles.size()) delete m_tiles.takeLast();
    while (m_tiles.size() < tiles.size()) {
        auto* tile = new Tile(int(m_tiles.size()));
        row->addWidget(tile, 1, Qt::AlignTop);
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) m_tiles[i]->set(tiles[i]);
}

// Hands the tiles out as plain widgets because their type is private to the row. The row still
// owns them.
QList<QWidget*> AnalyticsKpiRow::tileWidgets() const {
    return QList<QWidget*>(m_tiles.begin(), m_tiles.end());
}

AnalyticsBanner::AnalyticsBanner(const QString& title, const QString& message, bool warning, QWidget* parent)
    : QWidget(parent), m_warning(warning) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    // The warning flag chooses the icon and its colour once, here; setTexts() changes only the
    // words.
    row->addWidget(new TlGlyph(warning ? kWarning : kInfo, 18, warning ? &TlColors::amberText : &TlColors::primaryText, 0),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = anText(title, tlTextRoles().heading, &TlColors::text);
    m_title->setWrapping(true);
    m_message = anText(message, tlTextRoles().caption, &TlColors::text2);
    m_message->setWrapping(true);
    column->addWidget(m_title);
    column->addWidget(m_message);
    row->addLayout(column, 1);
    setAccessibleName(title + QStringLiteral(". ") + message);
}

void AnalyticsBanner::setTexts(const QString& title, const QString& message) {
    m_title->setText(title);
    m_message->setText(message);
    // The accessible name is a joined copy of both texts, so it has to be set again whenever they
    // change.
    setAccessibleName(title + QStringLiteral(". ") + message);
}

QString AnalyticsBanner::title() const {
    return m_title->text();
}

QString AnalyticsBanner::message() const {
    return m_message->text();
}

void AnalyticsBanner::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    analyticsPaintBox(this, 10, m_warning ? c.amberSoft : c.primarySoft, std::nullopt);
}

// Stacks the given widgets in order inside a vertical scroll area and takes them into its widget
// tree. The content follows the width of the viewport and there is no horizontal bar, so children
// have to cope with narrow widths.
AnalyticsScroll::AnalyticsScroll(const QList<QWidget*>& children, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With neither the viewport nor the content filled, the background behind them shows through
    // between the cards.
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(16);
    for (QWidget* child : children) column->addWidget(child);
    // Takes up the spare height, so a short report stays at the top and its cards are not
    // stretched.
    column->addStretch(1);
    tlSetScrollContent(m_scroll, content);
    outer->addWidget(m_scroll);
}

AnalyticsInlineEmpty::AnalyticsInlineEmpty(const QString& text, QWidget* parent)
    : DeskInlineEmpty(text, 56, QMargins(16, 28, 16, 28), parent) {}

// The whole row acts as one check box: it takes the focus and has the accessible role, while the
// inner box cannot be focused, so there is only one tab stop. The label is the accessible name
// even when it is not shown.
AnalyticsCheckRow::AnalyticsCheckRow(const QString& label, std::function<void(bool)> changed, bool showLabel,
                                     QWidget* parent)
    : DeskToggleRow(parent), m_changed(std::move(changed)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    tlSetAccessibleRole(this, QAccessible::CheckBox);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(showLabel ? 4 : 2, showLabel ? 6 : 2, showLabel ? 4 : 2, showLabel ? 6 : 2);
    row->setSpacing(10);
    m_box = new TlCheckBox(false);
    m_box->setAccessibleName(label);
    m_box->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_box);
    if (showLabel) {
        auto* text = new TlLabel(label);
        text->setStyleRole(&TlTextTheme::bodyMedium);
        row->addWidget(text, 1);
    }
}

bool AnalyticsCheckRow::isChecked() const {
    return m_box->isChecked();
}

// Sets the state from code without calling m_changed; only toggle() reports a change. A caller can
// therefore bring the row in line with its data without being called back by it.
void AnalyticsCheckRow::setChecked(bool checked) {
    if (checked != m_box->isChecked()) m_box->setChecked(checked);
}

void AnalyticsCheckRow::toggle() {
    if (!isEnabled()) return;
    m_box->setChecked(!m_box->isChecked());
    // The box has already changed at this point, so the callback receives the new state. An empty
    // callback is allowed.
    if (m_changed) m_changed(m_box->isChecked());
}

QString periodLabel(const AppLocalizations& l10n, AnalyticsPeriod period) {
    switch (period) {
    case AnalyticsPeriod::last7: return l10n.anDateLast7();
    case AnalyticsPeriod::last14: return l10n.anDateLast14();
    case AnalyticsPeriod::last30: return l10n.anDateLast30();
    case AnalyticsPeriod::last60: return l10n.anDateLast60();
    case AnalyticsPeriod::last90: return l10n.anDateLast90();
    case AnalyticsPeriod::thisQuarter: return l10n.anDateThisQuarter();
    }
    // Reached only by a value outside the listed periods, which gives an empty text.
    return {};
}

// Describes the filters by their period alone; the selected projects do not appear in the text.
QString analyticsAsked(const QWidget* context, const AnalyticsFilters& filters) {
    return periodLabel(tlCatalogue(context), filters.period);
}

// Returns a widget without a parent, which the caller has to place or delete. The side margins of
// 24 equal those of AnalyticsScroll, so the placeholder lines up with the report that follows it.
QWidget* analyticsLoading() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 0, 24, 0);
    column->addWidget(new TlSkeletonList(8));
    column->addStretch(1);
    return box;
}

}  // namespace tallowen

#include "moc_blocks.cpp"
