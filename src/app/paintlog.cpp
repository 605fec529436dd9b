/*
 * Watches a widget's paint events. After the first paint during which the ready callback returns
 * true, it stops watching and logs the given name followed by "painted" at info level.
 */
#include "paintlog.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

namespace quorv::app {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "quorv.startup", QtWarningMsg)

} // namespace

FirstPaintLog::FirstPaintLog(QWidget *widget, std::function<bool()> ready, const QString &what)
    : QObject(widget), m_ready(std::move(ready)), m_what(what)
{
    // With info logging off, the filter is never installed, so paints cost nothing extra.
    if (lcStartup().isInfoEnabled())
        widget->installEventFilter(this);
}

bool FirstPaintLog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_ready()) {
        watched->removeEventFilter(this);
        // Logged once the paint is done, so the line follows the pixels.
        QTimer::singleShot(0, this, [this] { qCInfo(lcStartup).noquote() << m_what << "painted"; });
    }
    return false;
}

} // namespace quorv::app
