/*
 * Builds the list of alpha steps and walks a shown window's opacity through them, pausing and
 * processing events between steps.
 */
#include "fadein.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

namespace quorv::app {

QList<int> fadeInAlphaSteps()
{
    QList<int> steps;
    for (int step = 0; step <= 50; ++step)
        steps << step * 5;
    return steps;
}

void fadeIn(QWidget *window, const std::function<void(int alpha)> &observer)
{
    if (!window)
        return;
    window->setWindowOpacity(0.0);
    window->show();
    for (const int alpha : fadeInAlphaSteps()) {
        window->setWindowOpacity(alpha / 255.0);
        window->repaint();
        // One millisecond per step over 51 steps makes the fade last about 51 ms plus repaint
        // time.
        QThread::msleep(1);
        QCoreApplication::processEvents();
        if (observer)
            observer(alpha);
    }
    // The last step is 250/255; the window ends without any transparency left.
    window->setWindowOpacity(1.0);
}

} // namespace quorv::app
