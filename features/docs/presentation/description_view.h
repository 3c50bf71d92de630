#pragma once
// The read-only view of rich-text lines (a task description, a portal message): headings, lists with their
// numbers and ticks, quotes, code and dividers, the inline marks and links. Laid out with QTextLayout per
// line. With a collapsed height it shows at most that much under a fade and offers "Read more" once the
// real layout is more than 8 px taller; without one it always shows everything.
//
//   auto* view = new DescriptionView(DescriptionHtml::toLines(task->description), 120);
//
// Links open in the system only when they are http, https or mailto addresses; other links are drawn as
// links and do nothing.
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/docs/data/doc_line.h"

namespace tallowen {

class TlButton;

// The number shown before each numbered line (0 for every other line). Counters run per depth: deeper
// lines never break an outer run, any other line at the same depth restarts it at 1. A list's stored
// start number is not used.
QList<int> descriptionNumbers(const QList<DocLine>& lines);

// The marker before a line: "•", the number and ".", "☑" or "☐"; empty for other kinds.
QString descriptionMarker(const DocLine& line, int number);

// A maximal run of units with one style.
struct DescriptionRun {
    qsizetype start = 0;
    qsizetype length = 0;
    DocCharStyle style;

    bool operator==(const DescriptionRun&) const = default;
};
QList<DescriptionRun> descriptionRuns(const DocRichText& text);

// Whether lines measured `height` high are cut at `collapsedHeight`: only when more than 8 px taller.
bool descriptionOverflows(qreal height, std::optional<qreal> collapsedHeight);

class DescriptionView : public QWidget {
    Q_OBJECT
public:
    // `collapsedHeight` none: never collapsed.
    DescriptionView(QList<DocLine> lines, std::optional<qreal> collapsedHeight, QWidget* parent = nullptr);
    ~DescriptionView() override;

    const QList<DocLine>& lines() const { return m_lines; }
    void setLines(QList<DocLine> lines);

    // The full height of the lines at the current width.
    qreal contentHeight() const;
    bool overflows() const { return m_overflow; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    TlButton* toggleButton() const { return m_toggle; }

    // The link address under `pos` (widget coordinates), drawn or clickable.
    std::optional<QString> linkAt(const QPoint& pos) const;
    // Opens `href` as a click does: true when it was handed to the system.
    bool activateLink(const QString& href);
    // What hands an address to the system; QDesktopServices::openUrl by default.
    void setLinkOpener(std::function<void(const QUrl&)> opener);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    struct Layout;
    // The layout of the lines at `width`, made again only when the width, the lines or the theme change.
    const Layout& layoutAt(int width) const;
    void measure();
    qreal shownHeight() const;
    void paintLines(QPainter& painter, const Layout& layout) const;
    void syncToggle();
    void syncFocus();

    QList<DocLine> m_lines;
    std::optional<qreal> m_collapsedHeight;
    bool m_overflow = false;
    bool m_expanded = false;
    mutable std::unique_ptr<Layout> m_layout;
    TlButton* m_toggle;
    std::function<void(const QUrl&)> m_opener;
    // The link that has keyboard focus (an index into the layout's clickable links), or -1.
    int m_focusLink = -1;
    QString m_pressedLink;
};

}  // namespace tallowen
