#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>

class QWidget;

// Shows a window that has not been on view yet, growing it from its centre to its full
// size over the given time, without activating it. The animation runs in the event loop,
// one frame a timer's tick; when the window stands at its full size, finished is called
// (from the event loop, also when the time is 0).
//
// Between the animation's frames it runs work: the step function is called again and again
// while it returns true (more to do), each call short, as long as the first half of a frame's
// time lasts; after a frame's first step, a step starts only where that half has room for one
// as long as the longest so far. The frames keep their pace whatever the steps do, since no
// step starts late in a frame. Steps left over when the animation ends are the caller's.
void animateWindowFromCentre(QWidget *window, int milliseconds, std::function<bool()> step,
                             std::function<void()> finished);

// The moments (nanoseconds from the animation's start) at which the last animation put
// each of its frames on view.
const QList<qint64> &lastAnimationFrames();
// How long the last animation took, from the window's showing to its full size.
qint64 lastAnimationLength();
