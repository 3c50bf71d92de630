/*
 * Draws a picture and a PDF document, each with its own zoom and drag state. The picture view
 * keeps a zoom factor and a pan offset from the centre; its drawn rectangle is worked out from
 * them at paint time, and changes to zoom, pan or view size go through clampPan(). The PDF view
 * keeps its position in the scroll bars instead: layoutPages() computes page rectangles and scroll
 * ranges from the zoom and viewport width, and must run again when either changes. Painting then
 * renders the pages in sight through a small image cache.
 */
#include "core/widgets/tl_preview_views.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "core/theme/tl_paper_colors.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// ---- picture ----

TlImageView::TlImageView(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(tlCatalogue(this).dfpImage());
}

QSize TlImageView::sizeHint() const {
    // Device pixels become logical ones first. Each side is limited separately, so 2000 x 1000
    // gives 868 x 600; the proportions are restored by fitScale(). A null image ends up at 120 x
    // 120.
    QSize size = m_image.size() / std::max<qreal>(1, m_image.devicePixelRatio());
    return size.boundedTo(QSize(868, 600)).expandedTo(QSize(120, 120));
}

qreal TlImageView::fitScale() const {
    // Keeps the divisions below away from a zero image size, and the scale above zero.
    if (m_image.isNull() || width() <= 0 || height() <= 0) return 1;
    // The tighter side decides: an 800 x 400 image in a 400 x 300 view gives min(0.5, 0.75) = 0.5.
    // Small images are enlarged by the same rule.
    return std::min({qreal(width()) / m_image.width(), qreal(height()) / m_image.height(), qreal(1) * 1e9});
}

QRectF TlImageView::imageRect() const {
    const qreal scale = fitScale() * m_zoom;
    const QSizeF size(m_image.width() * scale, m_image.height() * scale);
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + m_pan;
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

void TlImageView::clampPan() {
    // The picture may not leave the view: larger than the view, its edges stay outside; smaller, centred.
    const qreal scale = fitScale() * m_zoom;
    // Half of what overhangs the view: drawn 600 wide in a 400 wide view, the pan may run from
    // -100 to 100. Without overhang the limit is 0, which centres the picture.
    const qreal spareX = std::max<qreal>(0, (m_image.width() * scale - width()) / 2);
    const qreal spareY = std::max<qreal>(0, (m_image.height() * scale - height()) / 2);
    m_pan.setX(std::clamp(m_pan.x(), -spareX, spareX));
    m_pan.setY(std::clamp(m_pan.y(), -spareY, spareY));
}

void TlImageView::setZoom(qreal zoom, const QPointF& anchor) {
    const qreal next = std::clamp(zoom, qreal(1), kMaxZoom);
    if (qFuzzyCompare(next, m_zoom)) return;
    // Keep the point under the anchor where it is.
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Measured from the picture's centre, not the view's. With the anchor 100 to the right of it
    // and a zoom from 1 to 2, that point would move to 200, so the pan shifts by -100. This needs
    // the old m_zoom, so it is replaced only afterwards; clampPan() may then still move the point
    // near an edge.
    const QPointF fromCentre = anchor - centre - m_pan;
    m_pan -= fromCentre * (next / m_zoom - 1);
    m_zoom = next;
    clampPan();
    update();
}

void TlImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(imageRect(), m_image);
}

void TlImageView::wheelEvent(QWheelEvent* event) {
    const qreal steps = event->angleDelta().y() / 120.0;
    // A power keeps zooming even: one notch (120 units) multiplies by 1.25, a notch back undoes
    // it, and fine-grained wheels that send less than 120 get a fraction of a step.
    setZoom(m_zoom * std::pow(1.25, steps), event->position());
    event->accept();
}

void TlImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void TlImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    m_pan += event->position() - m_dragFrom;
    // Each move adds only the distance since the previous one, so the start point has to advance
    // too; otherwise earlier movement would be counted again.
    m_dragFrom = event->position();
    clampPan();
    update();
}

void TlImageView::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void TlImageView::keyPressEvent(QKeyEvent* event) {
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: setZoom(m_zoom * 1.25, centre); break;
    case Qt::Key_Minus: setZoom(m_zoom / 1.25, centre); break;
    case Qt::Key_0: setZoom(1, centre); break;
    // The pan moves the picture, so going left in it means shifting it right. These cases change
    // m_pan unchecked and rely on the clampPan() below.
    case Qt::Key_Left: m_pan.rx() += 40; break;
    case Qt::Key_Right: m_pan.rx() -= 40; break;
    case Qt::Key_Up: m_pan.ry() += 40; break;
    case Qt::Key_Down: m_pan.ry() -= 40; break;
    default: QWidget::keyPressEvent(event); return;
    }
    clampPan();
    update();
    event->accept();
}

void TlImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fitted scale depends on the view size, so a pan that was valid before may now exceed its
    // limits.
    clampPan();
}

// ---- PDF ----

namespace {
constexpr qreal kPageGap = 8;
constexpr qreal kMinZoom = 0.5;
constexpr qreal kMaxPdfZoom = 4;
TlShadowList pageShadow(const TlColors& c) {
    return {{tlWithAlpha(c.shade, 0.54), QPointF(2, 2), 4, 2}};
}
}  // namespace

TlPdfView::TlPdfView(const QString& localFile, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(new QPdfDocument(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setCursor(Qt::OpenHandCursor);
    setAccessibleName(tlCatalogue(this).dfpDocument());
    m_document->load(localFile);
    // Page sizes are known only once the document has loaded. If loading failed, pageCount() is 0
    // and the layout is empty, with both scroll ranges at 0.
    layoutPages();
}

TlPdfView::~TlPdfView() { m_document->close(); }

bool TlPdfView::isLoaded() const { return m_document->status() == QPdfDocument::Status::Ready; }

int TlPdfView::pageCount() const { return isLoaded() ? m_document->pageCount() : 0; }

QSize TlPdfView::sizeHint() const { return {868, 560}; }

QPoint TlPdfView::scroll() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

// Places pages in content coordinates, where (0, 0) is the top left of the scrolled area. In an
// 816 wide viewport 800 is available; if the widest page is 400 points the scale is 2 at zoom 1.
// That page sits at x = 8 and the content is 816 wide, so nothing scrolls sideways. A 200 point
// page becomes 400 wide and is centred at x = 208.
void TlPdfView::layoutPages() {
    m_pages.clear();
    const int count = pageCount();
    const qreal available = std::max<qreal>(100, viewport()->width() - 2 * kPageGap);
    qreal widest = 0;
    // One scale serves the whole document, so pages keep their sizes relative to each other; this
    // pass has to finish before any page is placed.
    for (int i = 0; i < count; ++i) widest = std::max(widest, m_document->pagePointSize(i).width());
    const qreal scale = widest > 0 ? available / widest * m_zoom : 1;
    qreal y = kPageGap;
    qreal right = 0;
    for (int i = 0; i < count; ++i) {
        const QSizeF size = m_document->pagePointSize(i) * scale;
        const qreal x = std::max(kPageGap, (std::max(available * m_zoom, size.width()) - size.width()) / 2 + kPageGap);
        m_pages.append(QRectF(QPointF(x, y), size));
        y += size.height() + kPageGap;
        right = std::max(right, x + size.width() + kPageGap);
    }
    m_content = QSizeF(right, y);
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_content.width())) - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_content.height())) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    viewport()->update();
}

int TlPdfView::currentPage() const {
    // The page is chosen by the line halfway down the viewport; the gap below a page counts as
    // part of it.
    const qreal middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].bottom() + kPageGap >= middle) return i;
    }
    // Gives the last page when the line lies below them all, and 0 for an empty document.
    return std::max(0, int(m_pages.size()) - 1);
}

void TlPdfView::setZoom(qreal zoom) {
    const qreal next = std::clamp(zoom, kMinZoom, kMaxPdfZoom);
    if (qFuzzyCompare(next, m_zoom)) return;
    const qreal ratio = next / m_zoom;
    // Taken before layoutPages(), which changes the scroll ranges and may clamp the values. The
    // new position is set after it, as the old range could cut it off. At ratio 2, scrolled to 600
    // in an 800 high viewport, the centre 1000 becomes 2000 and the new value is 1600.
    const QPointF centre = QPointF(scroll()) + QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0);
    m_zoom = next;
    layoutPages();
    const QPointF target = centre * ratio - QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0);
    horizontalScrollBar()->setValue(int(target.x()));
    verticalScrollBar()->setValue(int(target.y()));
}

QImage TlPdfView::pageImage(int page, QSize pixels) {
    // Zoom and viewport width are folded into one number, for example 1.5 and 800 into 2300. When
    // it changes, the cached images have the wrong size and are dropped.
    if (!qFuzzyCompare(m_renderedAt, m_zoom * 1000 + viewport()->width())) {
        m_rendered.clear();
        m_renderedAt = m_zoom * 1000 + viewport()->width();
    }
    auto found = m_rendered.constFind(page);
    // The size check also catches a changed device pixel ratio, which the number above leaves out.
    if (found != m_rendered.constEnd() && found->size() == pixels) return *found;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    QImage image = m_document->render(page, pixels, options);
    m_rendered.insert(page, image);
    return image;
}

void TlPdfView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const TlColors& colors = TlTheme::of(this).colors();
    p.fillRect(viewport()->rect(), colors.muted);
    // From here on, page rectangles can be drawn in content coordinates.
    p.translate(-QPointF(scroll()));
    const QRectF visible(QPointF(scroll()), QSizeF(viewport()->size()));
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < m_pages.size(); ++i) {
        const QRectF& page = m_pages[i];
        if (!page.adjusted(-8, -8, 8, 8).intersects(visible)) {
            // Images of pages out of sight are released, so memory follows what is visible rather
            // than the document's length; scrolling back renders them again. The margin of 8 keeps
            // a page whose shadow alone may still show.
            m_rendered.remove(i);
            continue;
        }
        tlPaintShadows(p, page, 0, pageShadow(TlTheme::of(this).colors()));
        p.fillRect(page, tlPaperColors().page);  // a document's page is white in both themes
        // Rendered in device pixels but drawn into the logical rectangle: at a ratio of 2, a 400 x
        // 500 page gets an 800 x 1000 image and stays sharp.
        QImage image = pageImage(i, (page.size() * dpr).toSize());
        if (!image.isNull()) p.drawImage(page, image);
    }
}

// There are no child widgets to move; paintEvent() reads the scroll bars itself, so a repaint is
// enough.
void TlPdfView::scrollContentsBy(int, int) { viewport()->update(); }

void TlPdfView::scrollBy(QPoint delta) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + delta.y());
}

void TlPdfView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        setZoom(m_zoom * std::pow(1.2, event->angleDelta().y() / 120.0));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TlPdfView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    m_dragging = true;
    m_dragFrom = event->position();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void TlPdfView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    // Old minus new, because dragging the paper up must increase the scroll value.
    const QPointF delta = m_dragFrom - event->position();
    m_dragFrom = event->position();
    scrollBy(delta.toPoint());
}

void TlPdfView::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

void TlPdfView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: setZoom(m_zoom * 1.2); break;
    case Qt::Key_Minus: setZoom(m_zoom / 1.2); break;
    case Qt::Key_0: setZoom(1); break;
    case Qt::Key_Home: verticalScrollBar()->setValue(0); break;
    case Qt::Key_End: verticalScrollBar()->setValue(verticalScrollBar()->maximum()); break;
    // The base class scrolls for the arrow and page keys.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void TlPdfView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The pages are fitted to the viewport width, so a resize changes their scale as well as the
    // scroll ranges.
    layoutPages();
}

}  // namespace tallowen
