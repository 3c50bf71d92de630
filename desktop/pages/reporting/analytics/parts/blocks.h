#pragma once
// The pieces the analytics report pages are built from: the titled card that exports capture, the row of
// key-figure tiles, the notice banner, the information hint, the scrolling report column, the empty
// message inside a card and the loading, error and data switch of a report value. They show what they
// are given and load nothing; each updates in place.
#include <QColor>
#include <QList>
#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_state_views.h"
#include "features/reporting/data/analytics_filters.h"
#include "desktop/utils/desk_toggle_row.h"
#include "core/theme/tl_text_theme.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class DeskBoundaryKey;
class TlCheckBox;
class TlCountUp;
class TlGlyph;
class TlLabel;

// Fills `widget` as a box with rounded corners, with a 1 px line round it when `line` is given.
void analyticsPaintBox(QWidget* widget, qreal radius, const QColor& fill, const std::optional<QColor>& line);

// A label of one fixed size and weight in a palette colour, ignoring its text's width in layouts.
TlLabel* analyticsText(const QString& text, const TlTextStyle& style, TlColorRole role);

// An information icon of 13 px; its text is the tooltip and the name read by assistive technology.
class AnalyticsHint : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsHint(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QSize sizeHint() const override { return QSize(13, 13); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A card: the title (14.5 px bold) with an optional hint, an optional subtitle, then the child. With a
// capture key the card is the render boundary the exports take a picture of.
class AnalyticsCard : public QWidget {
    Q_OBJECT
public:
    AnalyticsCard(QWidget* child, const QString& title, const std::optional<QString>& hint = std::nullopt,
                  const std::optional<QString>& subtitle = std::nullopt,
                  std::shared_ptr<DeskBoundaryKey> captureKey = nullptr, QWidget* parent = nullptr);
    // Puts `child` in place of the one shown (which is deleted).
    void setChild(QWidget* child);
    void setSubtitle(const std::optional<QString>& subtitle);
    QWidget* child() const { return m_child; }
    TlLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    QWidget* m_child;
    std::shared_ptr<DeskBoundaryKey> m_key;
};

// One key-figure tile.
struct AnalyticsKpi {
    QColor color;
    QString hint;
    QString label;
    std::optional<QString> sub;
    QString value;
};

// Tiles of equal width, 12 apart; each fades in by its index, its number counts up, and it reads as
// "label, value, sub". New figures update the tiles in place.
class AnalyticsKpiRow : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsKpiRow(const QList<AnalyticsKpi>& tiles, QWidget* parent = nullptr);
    void setTiles(const QList<AnalyticsKpi>& tiles);
    QList<QWidget*> tileWidgets() const;

private:
    class Tile;
    QList<Tile*> m_tiles;
};

// A notice: advice on the soft primary colour with an information icon, or, as a warning, on the soft
// amber colour with a warning icon.
class AnalyticsBanner : public QWidget {
    Q_OBJECT
public:
    AnalyticsBanner(const QString& title, const QString& message, bool warning, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& message);
    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_warning;
    TlLabel* m_title;
    TlLabel* m_message;
};

// The column of a report body: scrolls vertically, 16 between the children, 24 left, right and below.
class AnalyticsScroll : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsScroll(const QList<QWidget*>& children, QWidget* parent = nullptr);
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    QScrollArea* m_scroll;
};

// The empty message inside a card: the picture 56 high, 28 above and below.
class AnalyticsInlineEmpty : public DeskInlineEmpty {
    Q_OBJECT
public:
    explicit AnalyticsInlineEmpty(const QString& text, QWidget* parent = nullptr);
};

// A table cell: a round dot in a colour, 6 apart from one line of text cut with an ellipsis; the text
// alone for an invalid colour.
class AnalyticsDotText : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsDotText(qreal diameter = 9, QWidget* parent = nullptr);
    void setDot(const QColor& color, const QString& text);
    QString text() const;
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_diameter;
    QColor m_color;
    TlLabel* m_label;
};

// "#,##0.#" in the locale, then "%": 42%, 12.3%, 1,234% in English.
QString analyticsPct(const QLocale& locale, double value);

// Eight placeholder rows, 24 in from the left and right.
QWidget* analyticsLoading();

// A check box, before its text when it has one; the whole row toggles (a click, Space) and carries the
// focus mark. `changed` gets the new state, which the row already shows.
class AnalyticsCheckRow : public DeskToggleRow {
    Q_OBJECT
public:
    AnalyticsCheckRow(const QString& label, std::function<void(bool)> changed, bool showLabel = true,
                      QWidget* parent = nullptr);
    bool isChecked() const;
    void setChecked(bool checked);
    void toggle() override;

private:
    TlCheckBox* m_box;
    std::function<void(bool)> m_changed;
};

// The name of a period, as the filter row's chip and an error view say it.
QString periodLabel(const AppLocalizations& l10n, AnalyticsPeriod period);

// What a report's failed read asked for, as its error view names it: the period.
QString analyticsAsked(const QWidget* context, const AnalyticsFilters& filters);

// A report value's view: the report read for the filters in use (kept while the same filters are read again),
// the error view with its retry when their read failed, else eight placeholder rows; never a report of other
// filters.
template <class T>
class AnalyticsBody : public AsyncValueView<T> {
public:
    using AsyncValueView<T>::AsyncValueView;
    // Shows the read of `filters` and gives the report shown, or null while it loads or after it failed.
    const T* show(const AnalyticsFilters& filters, const AsyncValue<T>& read) {
        const T* shown = m_answer.take(filters, read);
        this->setAnswer(m_answer, analyticsAsked(this, filters));
        return shown;
    }
    // Nothing is asked for (no selection): the placeholder, and nothing kept.
    void showNothing() {
        m_answer.forget();
        this->setAnswer(m_answer);
    }

private:
    TlAnswer<AnalyticsFilters, T> m_answer;
};

template <class T>
AnalyticsBody<T>* analyticsBody(typename AsyncValueView<T>::Builder build, QWidget* parent = nullptr) {
    auto* view = new AnalyticsBody<T>(std::move(build), parent);
    view->setRetryEnabled(true);
    view->setLoadingView([] { return analyticsLoading(); });
    return view;
}

}  // namespace tallowen
