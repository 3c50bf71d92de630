#pragma once
// When the interface moves: reduce motion, entrances after the first frame, settling for captures. The
// tweens, curves and durations it times are in tl_tween.h.
#include "core/theme/tl_tween.h"

class QVariantAnimation;
class QWidget;

namespace tallowen {

// The one place that decides whether the interface moves. With reduce motion on (the desktop's
// setting, or the theme's switch) every duration taken through of() is zero.
class TlMotion {
public:
    // `ms`, or 0 when motion is reduced for the widget's window or the widget is not visible (a
    // change before the widget is shown is not animated).
    static int of(const QWidget* context, int ms);
    static bool isReduced(const QWidget* context);
    // Plays a one-time entrance: with reduce motion the animation is set to its end at once;
    // otherwise it starts forward after the context has been painted once, provided it is still at
    // its start and not running. An animation destroyed before then is simply never started.
    static void playAfterFirstFrame(QWidget* context, QVariantAnimation* animation);
    // Plays a one-time entrance from the frame about to be drawn: a context on screen starts it now, one
    // frame in, so that the first frame showing what enters already shows its first step (rows that arrive
    // are seen arriving in the frame that first lays them out, not a frame later at nothing); a context not
    // on screen yet starts it after its first paint, as playAfterFirstFrame. With reduce motion: at its end.
    static void playFromNextFrame(QWidget* context, QVariantAnimation* animation);
    // Brings every one-time animation under `root` to its end now: those running and the entrances still
    // waiting for their first frame (loops are left alone). A capture drawn right after (an export) shows
    // the state the screen comes to rest in, not a moment of an entrance.
    static void settle(QWidget* root);
};

}  // namespace tallowen
