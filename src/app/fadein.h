#pragma once

#include <QList>

#include <functional>

class QWidget;

namespace quorv::app {

// The opacities, out of 255, a window passes through while it fades in: 0, 5, ..., 250 (51 steps).
QList<int> fadeInAlphaSteps();

// Shows the window fully transparent and brings it up through fadeInAlphaSteps(), repainting it
// and letting pending events through at every step, about a millisecond apart; it ends fully
// opaque. The observer, when given, hears each step's alpha once the window has it.
void fadeIn(QWidget *window, const std::function<void(int alpha)> &observer = {});

} // namespace quorv::app
