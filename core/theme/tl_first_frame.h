#pragma once
// For painting code that leaves a widget out of a frame (a layer at opacity 0): entrances waiting for the
// widget's first frame (TlMotion::playAfterFirstFrame) count such a frame as its first paint.
class QWidget;

namespace tallowen {

void tlFrameDrawnWithout(QWidget* context);

}  // namespace tallowen
