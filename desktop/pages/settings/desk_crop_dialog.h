#pragma once
// The profile photo: checking and decoding the picked picture, the square crop dialog, and the
// re-encoding that keeps the uploaded PNG under the avatar limit.
//
//   runFor(this, loadPickedPicture(path), [this](const PickedPicture& picture) { ... });
//   runFor(this, showAvatarCropDialog(this, picture.image), [](const std::optional<QByteArray>& png) { ... });
#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <optional>

class QSlider;

namespace tallowen {

// The crop's geometry: a 320 x 320 viewport, zoom from 1 to 4, a 400 x 400 result.
inline constexpr int kCropViewport = 320;
inline constexpr int kCropOutput = 400;
inline constexpr qreal kCropMinZoom = 1.0;
inline constexpr qreal kCropMaxZoom = 4.0;
// A picked picture is decoded with its short side at most this long.
inline constexpr int kCropDecodeSide = 1600;

// Whether a picked file's name is one the profile takes: ".png", ".jpg" or ".jpeg", in any case.
bool acceptedPictureName(const QString& name);

// The outcome of reading a picked file: the picture, or why there is none.
struct PickedPicture {
    enum class Problem { none, notPicture, tooLarge, unreadable };
    QImage image;
    Problem problem = Problem::none;
};

// Reads the picked file on a worker thread: its content must be a PNG or a JPEG (the name alone does not
// decide); the first frame is decoded with its short side at most kCropDecodeSide pixels. A picture that
// cannot be decoded within the image allocation limit counts as too large.
PickedPicture readPickedPicture(const QString& path);
QCoro::Task<PickedPicture> loadPickedPicture(QString path);

// The display scale of a picture in the viewport: its short side fills it exactly.
qreal cropBase(QSize picture);
// The part of the picture, in its own pixels, that the viewport shows under `view` (displayed picture
// to viewport) at display scale `base`.
QRectF cropRect(const QTransform& view, qreal base);
// `view` zoomed to `zoom` (clamped to 1..4) about the viewport's centre: the picture point under the
// centre stays there.
QTransform cropZoomed(const QTransform& view, qreal zoom);
// `view` moved as little as needed for the picture (displayed at `displayed`) to cover the viewport.
QTransform cropCovered(const QTransform& view, QSizeF displayed);
// The part `crop` of `picture` drawn smoothly into a 400 x 400 image, as PNG; empty when encoding fails.
QByteArray renderCrop(const QImage& picture, const QRectF& crop);

// PNG bytes decoded at 400, 256, 160, then 96 pixels wide and encoded as PNG again, until they weigh at
// most 200,000 bytes; none when no width fits or decoding or encoding fails.
std::optional<QByteArray> fitAvatar(const QByteArray& png);

// The round preview mask: dark outside the inscribed circle, a thin light ring on it.
class CropRoundMask : public QWidget {
public:
    explicit CropRoundMask(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The crop dialog's body: the viewport (drag, wheel, arrow keys, + and -), the hint, the zoom row and
// the actions. Closes its overlay with the cropped PNG bytes, or with nothing.
class CropDialog : public QWidget {
    Q_OBJECT
public:
    explicit CropDialog(QImage picture, QWidget* parent = nullptr);

    QTransform view() const { return m_view; }
    void setView(const QTransform& view);
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    qreal base() const { return m_base; }
    QSlider* slider() const { return m_slider; }
    // Renders the crop and closes with it.
    void use();

private:
    class Viewport;
    void syncZoom();

    QImage m_picture;
    qreal m_base;
    QTransform m_view;
    qreal m_zoom = 1.0;
    bool m_busy = false;
    Viewport* m_viewport;
    QSlider* m_slider;
    class TlButton* m_cancel;
    class TlButton* m_use;
};

// Shows the crop dialog over `context` for a decoded picture; the cropped PNG, or none when cancelled.
QCoro::Task<std::optional<QByteArray>> showAvatarCropDialog(QWidget* context, QImage picture);

}  // namespace tallowen
