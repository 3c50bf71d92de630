#pragma once
// The painted heroes of the summary card: the orbit (two layers around the centre disc), the dial, the
// tile grid and the focus-time line. Each is its own widget and repaints only itself on a tick of the
// card's motion (see SummaryMotion), so a running loop never repaints its neighbours.
//
// The geometry the painters draw is computed by the free functions below, which tests read directly.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;
class QVariantAnimation;

namespace tallowen {

class SummaryCountUp;
class TlLabel;

// What a tile of the grid stands for.
enum class SummaryTileKind { done, open, late, ghost };

// The inputs every animated hero reads: the 48 s loop, the entrance and the burst, each 0..1.
struct SummaryMotionValues {
    qreal loop = 0;
    qreal intro = 1;
    qreal burst = 0;
    bool burstRunning = false;
};

// Done share of the period: completed / max(tasks, completed), 0 when both are 0 (so more completed
// than due reads as all done).
qreal summaryDoneFraction(int tasks, int completed);
// Tasks still open: max(tasks, completed) - completed.
int summaryOpenCount(int tasks, int completed);

// The tile grid's columns at a width: max(1, floor((width + 7) / 31)).
int summaryTileColumns(int width);
// The grid's height for `tiles` tiles at `columns` columns: rows * 24 + (rows - 1) * 7.
int summaryTilesHeight(int tiles, int columns);
// The tiles, done first, then open, then late. When they need more than three rows each non-empty
// group is scaled down (keeping at least one tile); when all counts are 0, one row of ghost tiles.
QList<SummaryTileKind> summaryTilePlan(int done, int open, int late, int columns);
// The tile that bumps with the burst: min(completed, tiles) - 1 (-1 for none).
int summaryBumpIndex(int completed, int tiles);
// Entrance of tile i of n at intro progress: clamp((intro * (n + 8) - i) / 8, 0, 1).
qreal summaryTileEntrance(qreal intro, int index, int count);

// The dots of one orbit ring: at most 14.
int summaryRingDotCount(int count);
// The dial's lit ticks at done share f (after the entrance): the ticks i <= 47 f, none when f is 0.
int summaryDialLitTicks(qreal f);

// The orbit's pulse ring at `pulse` (0..1 of one pulse) around `centre`: a thin ring in `color` that widens
// from 38 to 84 px and fades out as the pulse ends. Each of its steps is drawn once per colour, pixel ratio and
// placement within a device pixel, and copied after; summaryPulseRingFramesMade() counts the drawings.
void summaryPaintPulseRing(QPainter& p, const QPointF& centre, qreal pulse, const QColor& color);
int summaryPulseRingFramesMade();

// The focus line's two parts along x (each empty when from >= to is not drawn).
struct SummaryFocusSegments {
    bool hasBillable = false;
    qreal billableFrom = 0, billableTo = 0;
    bool hasNonBillable = false;
    qreal nonBillableFrom = 0, nonBillableTo = 0;
    bool track = false;  // no time: one line in the track colour
    qreal trackFrom = 0, trackTo = 0;
};
SummaryFocusSegments summaryFocusSegments(qreal width, qreal height, qreal share, bool hasTime);

// Colours the card hands to its heroes.
struct SummaryHeroColors {
    QColor accent;
    QColor foreground;
    QColor overdue;
    QColor light;  // the highlights of the pictures and the marks on the accent
    qreal glowOpacity = 0.42;
    friend bool operator==(const SummaryHeroColors&, const SummaryHeroColors&) = default;
};

// The base of the three animated heroes: it follows the card's controllers and repaints on their ticks.
class SummaryHeroView : public QWidget {
    Q_OBJECT
public:
    // The loop repaints a face 30 times a second: its slow waves and pulses (seconds long) and the orbit's
    // fastest dots move under a pixel a frame at that rate.
    static constexpr int kLoopFrameMs = 33;

    explicit SummaryHeroView(QWidget* parent = nullptr);

    // The card's loop, entrance and burst; each tick repaints this view alone.
    void follow(QVariantAnimation* loop, QVariantAnimation* intro, QVariantAnimation* burst);
    // Repaints on the loop only once it has moved on by `ms` (0: on every tick); the entrance and the burst
    // still repaint on every tick.
    void setLoopFrameMs(int ms) { m_loopFrameMs = ms; }
    void setColors(const SummaryHeroColors& colors);
    // The flat colour the face stands on; an invalid colour: not known. Told it, the view paints it first and
    // is opaque, so a frame of its loop repaints the view alone, not the card beneath it.
    void setBackdrop(const QColor& color);
    // The backdrop while the view is opaque, else an invalid colour.
    QColor backdrop() const;
    // For painting without the card (tests, the gallery, the bench).
    void setMotion(const SummaryMotionValues& motion);
    SummaryMotionValues motion() const;
    const SummaryHeroColors& colors() const { return m_colors; }

protected:
    SummaryHeroColors m_colors;

private:
    void loopTicked();

    QPointer<QVariantAnimation> m_loop, m_intro, m_burst;
    SummaryMotionValues m_fixed;
    QColor m_backdrop;
    int m_loopFrameMs = kLoopFrameMs;
    qint64 m_loopFrame = -1;  // the loop's frame repainted last
};

// The orbit: the back layer (stars, glow, pulse ring, burst ring, upper halves of the rings), the sun with
// the completed count on it, and the front layer (track, progress arc, lower halves), in one widget.
// Told the card's colour beneath, it paints that colour first and is opaque, so a frame repaints the orbit
// alone, nothing beneath or over it. What stands still (the glow and the rings, the sun at each step of its
// breath, each disc) is drawn from pictures per pixel ratio and colours, and only the stars, pulse and dots
// move over them frame by frame.
//
// The loop repaints it at the faces' rate (kLoopFrameMs); the entrance and the burst, which sweep the rings
// over the card within a second, repaint on every tick.
class SummaryOrbitView : public SummaryHeroView {
    Q_OBJECT
public:
    static constexpr int kSunBox = 132;  // the sun's box, centred, and the flights' target
    static constexpr int kCountWidth = 64;

    explicit SummaryOrbitView(int completed = 0, QWidget* parent = nullptr);
    void setCounts(int open, int overdue, qreal doneFraction);
    // The sun's fill and its shaded rim.
    void setSunColors(const QColor& fill, const QColor& shade);
    // The completed count shown on the sun: counts up from the shown value (SummaryCountUp; not shown itself).
    void setCompleted(int completed);
    int shownCompleted() const;
    // The scale of the sun now while a landing flight bumps it (1 otherwise).
    void setBump(std::function<qreal()> scale);

    // One whole frame at `size`.
    void paintOrbit(QPainter& p, const QSizeF& size) const;
    static void paintLayer(QPainter& p, const QSizeF& size, bool front, int open, int overdue, qreal doneFraction,
                           const SummaryHeroColors& colors, const SummaryMotionValues& m,
                           const QColor& backdrop = QColor());
    QSize sizeHint() const override { return {360, 176}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_open = 0;
    int m_overdue = 0;
    qreal m_fraction = 0;
    QColor m_sunFill, m_sunShade;
    SummaryCountUp* m_count;
    std::function<qreal()> m_bump;
};

// The gauge of 48 ticks with its knob; the knob's glow is a blurred disc made once and scaled.
class SummaryDialView : public SummaryHeroView {
    Q_OBJECT
public:
    explicit SummaryDialView(QWidget* parent = nullptr);
    void setDoneFraction(qreal fraction);
    qreal doneFraction() const { return m_fraction; }
    // Whether the knob is drawn now (done share above 0 after the entrance).
    bool hasKnob() const;
    // One-line labels that stand over the dial (its percent): hidden but keeping their room in their layouts,
    // and drawn in the dial's own paint where they stand, so a frame of its loop repaints the dial alone. A new
    // text of theirs is shown on the next paint (a count's steps repaint the dial).
    void setCaptions(const QList<TlLabel*>& captions);
    void paintDial(QPainter& p, const QSizeF& size) const;
    QSize sizeHint() const override { return {360, 186}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const QImage& glow() const;
    void paintCaptions(QPainter& p) const;

    QList<QPointer<TlLabel>> m_captions;
    qreal m_fraction = 0;
    mutable QImage m_glow;
    mutable QColor m_glowColor;
};

// The grid of tiles; its height follows the width (see summaryTilesHeight).
class SummaryTilesView : public SummaryHeroView {
    Q_OBJECT
public:
    explicit SummaryTilesView(QWidget* parent = nullptr);
    // Counts of done, open and late tasks, and the completed count that picks the bumping tile.
    void setCounts(int done, int open, int late, int completed);
    int columns() const { return summaryTileColumns(width()); }
    QList<SummaryTileKind> plan() const;
    static void paintTiles(QPainter& p, const QList<SummaryTileKind>& tiles, int columns, int bump,
                           const SummaryHeroColors& colors, const SummaryMotionValues& m);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_done = 0, m_open = 0, m_late = 0, m_completed = 0;
};

// The billable / non-billable line, 6 px high and as wide as it is given.
class SummaryFocusLine : public QWidget {
    Q_OBJECT
public:
    explicit SummaryFocusLine(QWidget* parent = nullptr);
    void setShare(qreal share, bool hasTime);
    void setColors(const QColor& billable, const QColor& nonBillable, const QColor& track);
    qreal share() const { return m_share; }
    QSize sizeHint() const override { return {200, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_share = 0;
    bool m_hasTime = false;
    QColor m_billable, m_nonBillable, m_track;
};

}  // namespace tallowen
