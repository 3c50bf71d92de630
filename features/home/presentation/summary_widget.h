#pragma once
// The Home summary card: the member's figures of the Home period (tasks, completed, overdue and focus time)
// on a card that turns like a physical card. A sideways drag flips it to the neighbouring style, the dots
// pick one directly; the style is kept per machine (summaryStyleProvider).
//
//   auto* summary = new SummaryWidget(container, {.desk = true, .deskClassic = row, .rightInset = 30});
//
// The tiles, orbit and dial styles share one face (a head figure, a statistics row and a focus footer);
// the classic style shows four plain tiles, or on the desktop the row it is given.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/home/application/summary_style.h"
#include "features/home/data/home_api.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QAbstractButton;

namespace tallowen {

class Container;
class StateWatcher;
class SummaryCountUp;
class SummaryDialView;
class SummaryFocusLine;
class SummaryFocusKey;
class SummaryMotion;
class SummaryOrbitStat;
class SummaryOrbitView;
class SummaryStyleDots;
class SummaryTilesView;
class TlChip;
struct SummaryHeroColors;
struct TlColors;
class TlLabel;
class HomeSectionBase;

// ---- the arithmetic of a face

// total = max(tasks, completed); open = total - completed; percent of completed over total, rounded half
// away from zero (0 without tasks).
struct SummaryFigures {
    int total = 0;
    int open = 0;
    int percent = 0;
    qreal fraction = 0;
};
SummaryFigures summaryFigures(int tasks, int completed);

// Focus time: data only when both counts are there; the billable share of the total (0 for no time).
struct SummaryFocus {
    bool hasData = false;
    qint64 total = 0;
    qreal share = 0;
};
SummaryFocus summaryFocus(std::optional<qint64> billable, std::optional<qint64> nonBillable);

// The colours of a face: on the surface (desktop, light theme) from the kit; on the dark hero in white.
struct SummaryPalette {
    QColor ink, ink2, strong, panel, rule, accent, alert;
    friend bool operator==(const SummaryPalette&, const SummaryPalette&) = default;
};
SummaryPalette summaryPalette(const TlColors& colors, bool lightTheme, bool onSurface);

// Whether the statistics and the focus footer stand beside the head (on the surface, 640 px and wider).
bool summarySideBySide(bool onSurface, int width);
// The classic tiles per row: 4 from 600 px, else 2.
int summaryClassicColumns(int width);

// ---- the inputs of the card

struct SummaryInputs {
    SummaryStyle style = SummaryStyle::classic;
    QString tasksLabel, completedLabel, focusLabel, overdueLabel, billableLabel, nonBillableLabel;
    int tasks = 0;
    int completed = 0;
    int overdue = 0;
    std::optional<qint64> billable, nonBillable;
    bool onSurface = true;
    bool desk = false;
    int rightInset = 0;
    friend bool operator==(const SummaryInputs&, const SummaryInputs&) = default;
};

// "Today" or "This week" with a swap icon; a tap switches the Home period.
class SummaryPeriodChip : public QWidget {
    Q_OBJECT
public:
    // `hero`: the stadium on a face's panel colour in the face's ink; else the kit's chip.
    SummaryPeriodChip(Container& container, bool hero, QWidget* parent = nullptr);
    ~SummaryPeriodChip() override;
    QAbstractButton* button() const { return m_button; }

private:
    void rebuild();

    Container& m_container;
    bool m_hero;
    QAbstractButton* m_button = nullptr;
    StateWatcher* m_watcher = nullptr;
};

// One face of the card in a style: the animated frame (tiles, orbit, dial) or the classic tiles.
class SummaryFace : public QWidget {
    Q_OBJECT
public:
    SummaryFace(Container* container, const SummaryInputs& inputs, SummaryMotion* motion, SummaryStyle style,
                std::function<void(SummaryStyle)> select, QWidget* deskClassic, QWidget* parent = nullptr);
    ~SummaryFace() override;

    SummaryStyle style() const { return m_style; }
    // New figures in place (counting up from the shown ones).
    void setInputs(const SummaryInputs& inputs);
    // Gives back the desktop row shown by a classic face (before the face goes).
    QWidget* takeDeskClassic();
    // What a tap at `pos` (face coordinates) does: replays the intro or plays the burst; false for none.
    bool tap(const QPoint& pos);

    bool isSideBySide() const { return m_sideBySide; }
    SummaryPalette palette() const { return m_palette; }
    SummaryStyleDots* dots() const { return m_dots; }
    QWidget* head() const { return m_head; }
    QWidget* statistics() const { return m_stats; }
    QWidget* focusFooter() const { return m_footer; }
    // The focus footer's total and keys, as shown.
    QString focusTotalText() const;
    QStringList focusKeyTexts() const;
    SummaryFocusLine* focusLine() const { return m_line; }
    SummaryTilesView* tilesView() const { return m_tiles; }
    QList<SummaryOrbitStat*> stats() const { return m_statItems; }
    // The classic face's tiles (empty for the others).
    QList<QWidget*> classicTiles() const { return m_classicTiles; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tiles, orbit and dial faces: the head of the style, the statistics row, the focus footer, and the
    // frame that arranges them with the dots and the period chip over the top.
    void buildAnimated();
    void keepShadowRoom(const TlColors& colors);
    // The big "42%" of the tiles and dial heads.
    QHBoxLayout* percentRow(int percent, qreal size);
    void buildTilesHead(QVBoxLayout* headColumn, const SummaryFigures& figures, const SummaryHeroColors& heroColors,
                        const TlColors& colors);
    void buildOrbitHead(QVBoxLayout* headColumn, const SummaryFigures& figures, const SummaryHeroColors& heroColors,
                        const TlColors& colors);
    void buildDialHead(QVBoxLayout* headColumn, const SummaryFigures& figures, const SummaryHeroColors& heroColors,
                        const TlColors& colors);
    void buildStatistics();
    void buildFocusFooter();
    void buildFrame();
    void buildClassic();
    void arrange();
    void placeOverlay();
    QRectF bodyRect() const;

    Container* m_container;
    SummaryInputs m_in;
    SummaryMotion* m_motion;
    SummaryStyle m_style;
    std::function<void(SummaryStyle)> m_select;
    QPointer<QWidget> m_deskClassic;
    SummaryPalette m_palette;
    bool m_dark = false;
    QMargins m_shadowRoom;

    SummaryStyleDots* m_dots = nullptr;
    QWidget* m_chip = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_head = nullptr;
    QWidget* m_tapTarget = nullptr;
    bool m_tapBursts = false;
    QWidget* m_stats = nullptr;
    QWidget* m_footer = nullptr;
    bool m_sideBySide = false;
    bool m_arranged = false;
    SummaryCountUp* m_percent = nullptr;
    TlLabel* m_ofTotal = nullptr;
    QList<SummaryOrbitStat*> m_statItems;
    TlLabel* m_focusTotal = nullptr;
    SummaryFocusLine* m_line = nullptr;
    QList<SummaryFocusKey*> m_keys;
    SummaryTilesView* m_tiles = nullptr;
    SummaryOrbitView* m_orbit = nullptr;
    SummaryDialView* m_dial = nullptr;
    QWidget* m_sun = nullptr;
    QList<QWidget*> m_classicTiles;
    QList<QWidget*> m_classicPlaced;
    int m_classicColumns = 0;
    QWidget* m_classicGrid = nullptr;
    QWidget* m_rightBox = nullptr;
    QWidget* m_footerBox = nullptr;
};

// The card that turns: its face, the flip while dragged or settling, and the four controllers.
class SummaryPulseCard : public QWidget {
    Q_OBJECT
public:
    SummaryPulseCard(Container* container, const SummaryInputs& inputs, std::function<void(SummaryStyle)> select,
                     std::function<void(int)> step, QWidget* deskClassic = nullptr, QWidget* parent = nullptr);
    ~SummaryPulseCard() override;

    void setInputs(const SummaryInputs& inputs);
    const SummaryInputs& inputs() const { return m_in; }
    SummaryFace* face() const { return m_face; }
    SummaryMotion* motion() const { return m_motion; }
    // The turn now (-1..1) and the style drawn at it (the neighbour past half a turn).
    qreal turn() const;
    SummaryStyle shownStyle() const;
    // The style a turn in this direction shows: the previous one for t >= 0, the next for t < 0.
    static SummaryStyle neighbour(SummaryStyle style, qreal turn);

    // The drag as the pointer gives it (tests drive these directly).
    void dragStart();
    void dragBy(qreal dx);
    void dragEnd(qreal velocity);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildFace();
    // Whether the face was made with other colours than its theme's now (another brightness, or another
    // step of the blend while the theme changes).
    bool faceIsStale() const;
    void turnChanged(qreal value);

    Container* m_container;
    SummaryInputs m_in;
    std::function<void(SummaryStyle)> m_select;
    std::function<void(int)> m_step;
    QWidget* m_deskClassic;
    SummaryMotion* m_motion;
    SummaryFace* m_face = nullptr;
    QPixmap m_ownShot;
    QPixmap m_neighbourShot;
    std::optional<SummaryStyle> m_neighbourStyle;
    qreal m_dragDistance = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
    QPointF m_lastPos;
    qint64 m_lastTime = 0;
    qreal m_velocity = 0;
    bool m_dark = false;
    QColor m_builtText;  // the theme's text colour the face was made with
    bool m_rebuildQueued = false;
};

// The summary of the Home: the section frame over the task statistics, the pulse card with its inputs.
class SummaryWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool desk = false;
        // The desktop row the classic style shows (owned by the card).
        QWidget* deskClassic = nullptr;
        int rightInset = 0;
    };
    SummaryWidget(Container& container, Options options, QWidget* parent = nullptr);
    ~SummaryWidget() override;

    HomeSectionBase* section() const { return m_section; }
    // The card once the statistics are there (null before).
    SummaryPulseCard* card() const { return m_card; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    Options m_options;
    StateWatcher* m_watcher = nullptr;
    HomeSectionBase* m_section = nullptr;
    SummaryPulseCard* m_card = nullptr;
    SummaryInputs m_inputs;
};

}  // namespace tallowen
