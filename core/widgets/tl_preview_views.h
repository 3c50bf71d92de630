#pragma once
// The still views of the file preview: a picture and a paged PDF document, both with pan and zoom.
#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

class QPdfDocument;

namespace tallowen {

// A picture fitted inside the view with its proportions kept; the wheel (or +, - and 0) zooms up to six
// times the fitted size around the pointer, dragging and the arrow keys pan.
class TlImageView : public QWidget {
    Q_OBJECT
public:
    explicit TlImageView(const QImage& image, QWidget* parent = nullptr);

    static constexpr qreal kMaxZoom = 6.0;
    const QImage& image() const { return m_image; }
    // 1 is the fitted size.
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom, const QPointF& anchor);
    QPointF pan() const { return m_pan; }
    // The rectangle the picture is drawn in.
    QRectF imageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal fitScale() const;
    void clampPan();

    QImage m_image;
    qreal m_zoom = 1;
    QPointF m_pan;
    QPointF m_dragFrom;
    bool m_dragging = false;
};

// A PDF document from a local file, its pages one under another (8 apart and from the edges) on a grey
// ground with a soft shadow each, fitted to the width at zoom 1. The wheel scrolls (with Control it
// zooms, 0.5 to 4 times), dragging pans both ways; +, - and 0 zoom, the arrows, page keys, Home and End
// scroll.
// Pages are rendered with their annotations and form fields when they come into view, and kept while
// the zoom stays.
class TlPdfView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TlPdfView(const QString& localFile, QWidget* parent = nullptr);
    ~TlPdfView() override;

    // False when the document could not be opened.
    bool isLoaded() const;
    int pageCount() const;
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    QPoint scroll() const;
    // The page whose top half is in view.
    int currentPage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPages();
    void scrollBy(QPoint delta);
    void scrollContentsBy(int dx, int dy) override;
    QImage pageImage(int page, QSize pixels);

    QPdfDocument* m_document;
    QList<QRectF> m_pages;  // in content coordinates
    QSizeF m_content;
    qreal m_zoom = 1;
    QPointF m_dragFrom;
    bool m_dragging = false;
    QHash<int, QImage> m_rendered;
    qreal m_renderedAt = 0;
};

}  // namespace tallowen
