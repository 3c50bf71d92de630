#pragma once
// A PNG written a band of rows at a time: a tall picture (a chart of hundreds of rows at twice its size)
// is drawn and compressed band by band, so only one band's pixels are held at once.
#include <QByteArray>
#include <QSize>

#include "desktop/utils/desk_export_files.h"

namespace tallowen {

// Rows of device pixels drawn at once by deskStripPng when the caller names none.
inline constexpr int kDeskPngStripRows = 256;

// The PNG (8-bit RGBA, not interlaced) of content `size` logical pixels drawn at `ratio`: `draw` fills
// each strip, a part of the content at most `stripRows` device rows high, and the strips join into the
// picture. The pixels are those of drawing the whole content into one image and saving it as PNG. Empty
// for empty content, a ratio not above 0 or a strip that cannot be made.
QByteArray deskStripPng(QSize size, qreal ratio, const DeskPdfStrip& draw, int stripRows = kDeskPngStripRows);

}  // namespace tallowen
