/*
 * Keeps the alert windows of one owner in a list, oldest first, and places them through
 * AlertStack. show() builds a window, caps its height to the screen, trims the list to the maximum
 * and restacks. Each window's closed signal runs forget(), which drops the window, restacks the
 * rest and emits alertClosed(). Windows the manager closes itself are disconnected first, so
 * forget() never restacks in the middle of a trim.
 */
#include "alertmanager.h"

#include "alertstack.h"
#include "alertwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorv::alerts {

AlertManager::AlertManager(QWidget *owner)
    : QObject(owner), m_owner(owner), m_duration(AlertWindow::defaultDurationMs)
{
}

AlertManager::~AlertManager()
{
    // The windows are the owner's children; closing them here keeps them from outliving the
    // manager that places them when the manager goes first.
    for (const QPointer<AlertWindow> &window : std::as_const(m_alerts)) {
        if (window) {
            // Without this, each close would run forget() on a manager that is already being
            // destroyed.
            disconnect(window, nullptr, this, nullptr);
            window->close();
        }
    }
}

void AlertManager::setImageProvider(ImageProvider provider)
{
    m_images = std::move(provider);
}

void AlertManager::setImages(const QList<QIcon> &images)
{
    m_images = [images](int index) { return index >= 0 && index < images.size() ? images[index] : QIcon(); };
}

AlertWindow *AlertManager::show(const QString &caption, const QString &text, int imageIndex)
{
    // The provider is asked only for a non-negative index, and only when one is set.
    const QIcon image = imageIndex >= 0 && m_images ? m_images(imageIndex) : QIcon();
    auto *window = new AlertWindow(caption, text, image, m_owner);
    window->setDuration(m_duration);
    const QRect available = availableArea();
    // Capped so that a single alert always fits inside the area within the margins.
    window->fitHeight(available.height() - 2 * AlertStack::margin);
    connect(window, &AlertWindow::closed, this, &AlertManager::forget);

    m_alerts.append(window);
    // Trims oldest first; the one restack below then places whatever remains.
    while (m_alerts.size() > m_maximumShown) {
        const QPointer<AlertWindow> oldest = m_alerts.takeFirst();
        if (oldest) {
            disconnect(oldest, nullptr, this, nullptr);
            oldest->close();
        }
    }
    restack();
    window->show();
    return window;
}

QList<AlertWindow *> AlertManager::shownAlerts() const
{
    QList<AlertWindow *> shown;
    for (const QPointer<AlertWindow> &window : m_alerts)
        if (window)
            shown.append(window);
    return shown;
}

void AlertManager::closeAll()
{
    // Copied first, because each close emits closed, whose forget() changes m_alerts while the
    // loop runs.
    const QList<AlertWindow *> shown = shownAlerts();
    for (AlertWindow *window : shown)
        window->close();
}

QRect AlertManager::availableArea() const
{
    QScreen *screen = m_owner ? m_owner->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a 1024 by 768 area stands in.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void AlertManager::forget(AlertWindow *window)
{
    m_alerts.removeAll(window);
    restack();
    Q_EMIT alertClosed();
}

void AlertManager::restack()
{
    // Windows already deleted are dropped first, so the sizes read below come from live windows
    // only.
    m_alerts.removeIf([](const QPointer<AlertWindow> &window) { return window.isNull(); });
    const QRect available = availableArea();
    QList<QSize> sizes;
    for (const QPointer<AlertWindow> &window : std::as_const(m_alerts))
        sizes.append(window->size());

    // Those that no longer fit above the newer ones go, oldest first.
    const qsizetype first = AlertStack::firstShown(available, sizes);
    for (qsizetype i = 0; i < first; ++i) {
        const QPointer<AlertWindow> oldest = m_alerts.takeFirst();
        disconnect(oldest, nullptr, this, nullptr);
        oldest->close();
    }
    const QList<QRect> places = AlertStack::place(available, sizes.mid(first));
    // After the trim, m_alerts and places line up index for index.
    for (qsizetype i = 0; i < m_alerts.size(); ++i)
        m_alerts[i]->move(places[i].topLeft());
}

} // namespace quorv::alerts
