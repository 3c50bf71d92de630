/*
 * Reads a picked picture, lets the user drag and zoom it behind a round mask, and turns the
 * visible square into PNG bytes. Three coordinate systems meet here: picture pixels, displayed
 * units (pixels times m_base) and viewport pixels (displayed units through m_view). Drags, wheel,
 * keys and slider each propose a new transform, and setView() bounds its scale, keeps the viewport
 * covered and brings the slider in line. On acceptance the viewport is mapped back to picture
 * pixels, rendered, and passed on as the result of the overlay route. Shrinking a PNG to the
 * avatar size limit is a separate step that the dialog does not run.
 */
#include "desktop/pages/settings/desk_crop_dialog.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFuture>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QSlider>
#include <QThreadPool>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_texts.h"
#include "features/account/data/avatar_image.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kZoomInIcon{0xe8ff};
constexpr TlIcon kZoomOutIcon{0xe900};
// Tried in this order by fitAvatar(), so they must descend for the largest fitting width to win.
constexpr int kFitWidths[] = {400, 256, 160, 96};

// An empty array stands for failure, and the callers test for it.
QByteArray encodePng(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return {};
    return out;
}

// Measures how long each unit axis becomes and takes the longer. For a uniform zoom of 2 both are
// 2; a translation has no effect.
qreal largestScale(const QTransform& m) {
    return std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
}

}  // namespace

// Looks at the name alone: "Photo.JPEG" passes, "photo.jpg.txt" does not. The content is checked
// when the file is read.
bool acceptedPictureName(const QString& name) {
    const QString lower = name.toLower();
    return lower.endsWith(u".png") || lower.endsWith(u".jpg") || lower.endsWith(u".jpeg");
}

PickedPicture readPickedPicture(const QString& path) {
    QImageReader reader(path);
    // The content decides what the file is, whatever its name says.
    reader.setDecideFormatFromContent(true);
    // The stored orientation is applied on reading, while size() below reports the size before it.
    // A quarter turn swaps the sides but leaves the shorter one the same, so the limit still
    // holds.
    reader.setAutoTransform(true);
    // A file that cannot be opened has an empty format too, and so ends as notPicture rather than
    // unreadable.
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") return {{}, PickedPicture::Problem::notPicture};
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {{}, PickedPicture::Problem::unreadable};
    // The shorter side is limited, not the longer, because the crop is a square across it. With a
    // limit of 1000, a 4000 by 3000 picture is read at 1333 by 1000.
    const int shortSide = std::min(size.width(), size.height());
    if (shortSide > kCropDecodeSide) {
        const qreal factor = qreal(kCropDecodeSide) / qreal(shortSide);
        reader.setScaledSize(QSize(std::max(1, qRound(size.width() * factor)), std::max(1, qRound(size.height() * factor))));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        // A decoder that cannot scale as it reads needs the whole picture in memory first.
        const qint64 fullBytes = qint64(size.width()) * size.height() * 4;
        // The limit is in megabytes, and four bytes per pixel are assumed. At a limit of 256, a
        // picture of 10000 by 10000 needs 400,000,000 bytes against 268,435,456 and counts as too
        // large; a smaller one that failed counts as unreadable.
        const bool overLimit = fullBytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        return {{}, overLimit ? PickedPicture::Problem::tooLarge : PickedPicture::Problem::unreadable};
    }
    // Acts only if the image is still over the limit after reading. Expanding brings the shorter
    // side to the limit and leaves the longer one above it.
    if (std::min(image.width(), image.height()) > kCropDecodeSide) {
        image = image.scaled(image.size().scaled(kCropDecodeSide, kCropDecodeSide, Qt::KeepAspectRatioByExpanding),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return {std::move(image), PickedPicture::Problem::none};
}

// Decodes on a pool thread, and the co_await suspends instead of blocking the caller's thread.
// QPromise can't be copied, so a shared pointer lets the worker hold it until it has finished.
// `path` is taken by value because the worker may run after the caller's string is gone.
QCoro::Task<PickedPicture> loadPickedPicture(QString path) {
    auto promise = std::make_shared<QPromise<PickedPicture>>();
    QFuture<PickedPicture> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(readPickedPicture(path));
        promise->finish();
    });
    co_return co_await future;
}

// The larger factor makes the picture just cover the viewport at zoom 1. For a viewport of 300 and
// a picture of 600 by 400, the factors are 0.5 and 0.75; 0.75 shows it at 450 by 300. The lower
// bound of 1 avoids a division by zero for a null picture.
qreal cropBase(QSize picture) {
    const qreal width = std::max(1, picture.width());
    const qreal height = std::max(1, picture.height());
    return std::max(kCropViewport / width, kCropViewport / height);
}

// Undoes the view, then the base scale, to get picture pixels. With a viewport of 300, a base of
// 0.75 and a view shifted by -75, the corners (0, 0) and (300, 300) become (100, 0) and (500,
// 400): a square of 400 pixels.
QRectF cropRect(const QTransform& view, qreal base) {
    const QTransform inverse = view.inverted();
    const QPointF p1 = inverse.map(QPointF(0, 0)) / base;
    const QPointF p2 = inverse.map(QPointF(kCropViewport, kCropViewport)) / base;
    return QRectF(p1, p2).normalized();
}

// `zoom` is the absolute scale, not a factor on the current one. The point under the viewport's
// centre stays there: from an untouched view of 300, zoom 2 keeps the point 150 in place with a
// shift of 150 - 150 * 2 = -150.
QTransform cropZoomed(const QTransform& view, qreal zoom) {
    const qreal v = std::clamp(zoom, kCropMinZoom, kCropMaxZoom);
    const QPointF centre(kCropViewport / 2.0, kCropViewport / 2.0);
    const QPointF f = view.inverted().map(centre);
    return QTransform(v, 0, 0, v, centre.x() - f.x() * v, centre.y() - f.y() * v);
}

// Shifts the picture until no gap shows. In a viewport of 300, a left edge at 20 gives -20 and a
// right edge at 290 gives +10. One shift per axis is enough only while the picture is at least as
// large as the viewport, which cropBase() provides from zoom 1 up. The translation is multiplied
// on the right, so it counts in viewport pixels.
QTransform cropCovered(const QTransform& view, QSizeF displayed) {
    const QRectF shown = view.mapRect(QRectF(QPointF(0, 0), displayed));
    qreal dx = 0;
    qreal dy = 0;
    if (shown.left() > 0) dx = -shown.left();
    else if (shown.right() < kCropViewport) dx = kCropViewport - shown.right();
    if (shown.top() > 0) dy = -shown.top();
    else if (shown.bottom() < kCropViewport) dy = kCropViewport - shown.bottom();
    return view * QTransform::fromTranslate(dx, dy);
}

// The result is the whole square, with transparent parts kept; the round mask exists only on
// screen. The inner block ends the painter before the image is encoded.
QByteArray renderCrop(const QImage& picture, const QRectF& crop) {
    QImage out(kCropOutput, kCropOutput, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(QRectF(0, 0, kCropOutput, kCropOutput), picture, crop);
    }
    return encodePng(out);
}

// Each width is scaled from the given PNG, not from the previous attempt, so losses don't add up.
// The input is always encoded anew, and one narrower than the first width is enlarged to it. No
// value means either that the picture could not be processed or that even the smallest width was
// too big.
std::optional<QByteArray> fitAvatar(const QByteArray& png) {
    for (const int width : kFitWidths) {
        QBuffer buffer;
        buffer.setData(png);
        if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() <= 0) return std::nullopt;
        // The height follows the width: 800 by 600 at width 256 gives 192. A very flat picture
        // keeps at least one row.
        reader.setScaledSize(QSize(width, std::max(1, qRound(qreal(size.height()) * width / size.width()))));
        const QImage frame = reader.read();
        if (frame.isNull()) return std::nullopt;
        const QByteArray encoded = encodePng(frame);
        if (encoded.isEmpty()) return std::nullopt;
        if (encoded.size() <= kMaxAvatarBytes) return encoded;
    }
    return std::nullopt;
}

// --- the mask ---------------------------------------------------------------------------------------------

CropRoundMask::CropRoundMask(QWidget* parent) : QWidget(parent) {
    // The mask lies over the whole viewport and would otherwise take the presses meant for
    // dragging.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CropRoundMask::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath outside;
    // With this rule the area inside both shapes stays unfilled, so only the corners around the
    // circle are shaded.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(box);
    outside.addEllipse(box);
    const TlColors& c = TlContext::tl(this);
    painter.fillPath(outside, tlWithAlpha(c.shade, 0.55));
    QPen ring(tlWithAlpha(c.onAccent, 0.8));
    ring.setWidthF(1.0);
    ring.setCosmetic(true);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel ring, which is centred on its path, inside the
    // widget.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

// --- the viewport -----------------------------------------------------------------------------------------

class CropDialog::Viewport : public QWidget {
public:
    // The constructor of CropDialog moves this widget into the body later, so the dialog is
    // reached through m_dialog and not through the parent.
    explicit Viewport(CropDialog* dialog) : QWidget(dialog), m_dialog(dialog) {
        setFixedSize(kCropViewport, kCropViewport);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
        tlSetAccessibleRole(this, QAccessible::Graphic);
        auto* mask = new CropRoundMask(this);
        mask->setGeometry(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Set before the transform, so the rounded clip stays with the widget while the picture
        // moves.
        painter.setClipPath(tlRoundedPath(QRectF(rect()), 10));
        painter.fillRect(rect(), TlContext::tl(this).surface2);
        painter.setTransform(m_dialog->m_view);
        const QImage& picture = m_dialog->m_picture;
        const qreal base = m_dialog->m_base;
        painter.drawImage(QRectF(0, 0, picture.width() * base, picture.height() * base), picture);
        // The focus mark is drawn in widget pixels and must not move or scale with the picture.
        painter.resetTransform();
        if (tlShowsFocusMark(this)) tlPaintFocusMark(painter, this, tlRoundedPath(QRectF(rect()), 10));
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_last = event->position();
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_dragging) return;
        const QPointF delta = event->position() - m_last;
        // Movement is measured from the last event, not from the press. After pushing against an
        // edge, the picture therefore follows as soon as the pointer turns back.
        m_last = event->position();
        m_dialog->setView(m_dialog->m_view * QTransform::fromTranslate(delta.x(), delta.y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
    void wheelEvent(QWheelEvent* event) override {
        // Zooms about the pointer: the picture point under it stays there.
        const qreal steps = event->angleDelta().y() / 120.0;
        if (steps == 0) return;
        // One notch is a factor of 1.1, two are 1.21. The zoom is bounded before the shift is
        // worked out; if setView() had to bound it, it would zoom about the centre and lose the
        // point under the pointer.
        const qreal zoom = std::clamp(m_dialog->m_zoom * std::pow(1.1, steps), kCropMinZoom, kCropMaxZoom);
        const QPointF at = event->position();
        const QPointF f = m_dialog->m_view.inverted().map(at);
        m_dialog->setView(QTransform(zoom, 0, 0, zoom, at.x() - f.x() * zoom, at.y() - f.y() * zoom));
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override {
        constexpr qreal step = 10;
        switch (event->key()) {
            // Arrows move the frame over the picture, so the picture itself goes the opposite way.
            case Qt::Key_Left: m_dialog->setView(m_dialog->m_view * QTransform::fromTranslate(step, 0)); return;
            case Qt::Key_Right: m_dialog->setView(m_dialog->m_view * QTransform::fromTranslate(-step, 0)); return;
            case Qt::Key_Up: m_dialog->setView(m_dialog->m_view * QTransform::fromTranslate(0, step)); return;
            case Qt::Key_Down: m_dialog->setView(m_dialog->m_view * QTransform::fromTranslate(0, -step)); return;
            case Qt::Key_Plus:
            // The equals key counts as plus, since many layouts have both on one key and need
            // Shift for the plus.
            case Qt::Key_Equal: m_dialog->setZoom(m_dialog->m_zoom + 0.25); return;
            case Qt::Key_Minus: m_dialog->setZoom(m_dialog->m_zoom - 0.25); return;
            default: QWidget::keyPressEvent(event);
        }
    }

private:
    CropDialog* m_dialog;
    QPointF m_last;
    bool m_dragging = false;
};

// --- the dialog -------------------------------------------------------------------------------------------

CropDialog::CropDialog(QImage picture, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_base(cropBase(m_picture.size())) {
    // The parameter has been moved from by now, so the size comes from m_picture.
    const QSizeF displayed = QSizeF(m_picture.size()) * m_base;
    // Centred at the start.
    m_view = QTransform::fromTranslate((kCropViewport - displayed.width()) / 2, (kCropViewport - displayed.height()) / 2);

    const AppLocalizations& l10n = tlCatalogue(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_viewport = new Viewport(this);
    m_viewport->setParent(body);
    m_viewport->setAccessibleName(l10n.deskSpfCropTitle());
    m_viewport->setAccessibleDescription(l10n.deskSpfCropHint());
    column->addWidget(m_viewport, 0, Qt::AlignHCenter);
    auto* hint = new TlLabel(l10n.deskSpfCropHint(), body);
    hint->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    hint->setWrapping(true);
    hint->setMaximumWidth(kCropViewport);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    auto* zoomRow = new QWidget(body);
    zoomRow->setFixedWidth(kCropViewport);
    auto* row = new QHBoxLayout(zoomRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new TlGlyph(kZoomOutIcon, 18, &TlColors::text2, 1, zoomRow));
    m_slider = new QSlider(Qt::Horizontal, zoomRow);
    // The slider holds whole hundredths: 125 means a zoom of 1.25.
    m_slider->setRange(int(kCropMinZoom * 100), int(kCropMaxZoom * 100));
    m_slider->setSingleStep(5);
    m_slider->setPageStep(25);
    m_slider->setValue(100);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (std::abs(value / 100.0 - m_zoom) > 0.001) setZoom(value / 100.0);
    });
    row->addWidget(m_slider, 1);
    row->addWidget(new TlGlyph(kZoomInIcon, 18, &TlColors::text2, 1, zoomRow));
    column->addWidget(zoomRow, 0, Qt::AlignHCenter);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    m_use = new TlButton(l10n.deskSpfUsePicture(), TlButtonVariant::primary);
    m_use->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        if (!m_busy) TlOverlayRoute::of(this)->close();
    });
    connect(m_use, &TlButton::clicked, this, [this] { use(); });

    auto* dialog = new TlDialog(l10n.deskSpfCropTitle(), {.content = body, .actions = {m_cancel, m_use}}, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
    syncZoom();
    m_viewport->setFocus();
}

// The scale is bounded first and the edges second, because a new scale moves the edges. The view
// is rebuilt only if its scale was out of range, so a plain drag keeps its position.
void CropDialog::setView(const QTransform& view) {
    const qreal scale = std::clamp(largestScale(view), kCropMinZoom, kCropMaxZoom);
    QTransform bounded = view;
    if (std::abs(largestScale(view) - scale) > 1e-9) bounded = cropZoomed(view, scale);
    m_view = cropCovered(bounded, QSizeF(m_picture.size()) * m_base);
    // The slider follows wheel and drag gestures.
    if (std::abs(largestScale(m_view) - m_zoom) > 0.001) m_zoom = largestScale(m_view);
    syncZoom();
    m_viewport->update();
}

void CropDialog::setZoom(qreal zoom) {
    setView(cropZoomed(m_view, zoom));
}

void CropDialog::syncZoom() {
    // Without the block, a wheel zoom of 1.234 would set the slider to 123, and its signal would
    // set the zoom back to 1.23.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(qRound(std::clamp(m_zoom, kCropMinZoom, kCropMaxZoom) * 100));
    const AppLocalizations& l10n = tlCatalogue(this);
    m_slider->setAccessibleName(l10n.deskSpfZoom() + QLatin1Char(' ') + QString::number(qRound(m_zoom * 100)) +
                                QLatin1Char('%'));
}

// A second click is ignored, and cancelling is off from here on. If encoding fails, the route
// closes with an empty QVariant instead of bytes.
void CropDialog::use() {
    if (m_busy) return;
    m_busy = true;
    m_use->setLoading(true);
    m_cancel->setEnabled(false);
    const QByteArray png = renderCrop(m_picture, cropRect(m_view, m_base));
    // Busy is not cleared: the dialog closes.
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(png.isEmpty() ? QVariant() : QVariant(png));
}

// `picture` is a by-value parameter of a coroutine and is moved into the dialog, so the caller's
// image need not outlive the call.
QCoro::Task<std::optional<QByteArray>> showAvatarCropDialog(QWidget* context, QImage picture) {
    auto* dialog = new CropDialog(std::move(picture));
    co_return co_await showDeskDialog<QByteArray>(context, dialog);
}

}  // namespace tallowen

#include "moc_desk_crop_dialog.cpp"
