#pragma once
// A quick PNG writer for the screens the tests and the screen renderer save. Qt's writer leaves the choice of
// row filter to libpng, which tries all five on every row: about a quarter of a second for a full window in a
// sanitized test, over a thousand times a run. This one writes the rows unfiltered and deflates them at the
// fastest level: four times quicker, files of about the same size (a screen is mostly flat runs of colour).
//
// Test programs that link the render library save through it without asking: it is registered as Qt's image
// plugin for the file suffix "png", which Qt prefers to its own writer when QImage::save (or QPixmap::save) is
// given a file name and no format. Saving with a format named, as the application does into its buffers,
// still uses Qt's writer.
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>

class QIODevice;

namespace tallowen::render {

// Writes `image` as a PNG to `device`: 8-bit RGB, or RGBA (not premultiplied) when the image's format has
// an alpha channel, as Qt's writer does. False when the image is null or the device refuses the bytes.
bool writePng(const QImage& image, QIODevice& device);

class PngWriterPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "png_writer.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};

}  // namespace tallowen::render
