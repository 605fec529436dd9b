#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace quorv::alerts {

class AlertWindow;

// The alerts of one window. Each show() puts a new alert above the ones already shown, in the
// bottom-right corner of the owner window's screen; when one closes, the others move down to
// close the gap. Only a few are shown at once: the oldest goes when there are too many or when
// the stack would leave the screen.
class AlertManager : public QObject
{
    Q_OBJECT

public:
    // The image for an index; a null icon means no image.
    using ImageProvider = std::function<QIcon(int index)>;

    static constexpr int defaultMaximumShown = 5;

    explicit AlertManager(QWidget *owner);
    ~AlertManager() override;

    void setImageProvider(ImageProvider provider);
    // The images by position; an index outside the list shows no image.
    void setImages(const QList<QIcon> &images);

    void setDuration(int milliseconds) { m_duration = qMax(1, milliseconds); }
    int duration() const { return m_duration; }
    void setMaximumShown(int count) { m_maximumShown = qMax(1, count); }
    int maximumShown() const { return m_maximumShown; }

    // A negative imageIndex shows no image. The alert belongs to the manager's owner window and
    // deletes itself once closed; the pointer is for looking, not for keeping.
    AlertWindow *show(const QString &caption, const QString &text, int imageIndex = -1);

    // The alerts on screen, oldest first.
    QList<AlertWindow *> shownAlerts() const;
    void closeAll();

Q_SIGNALS:
    void alertClosed();

private:
    QRect availableArea() const;
    void forget(AlertWindow *window);
    void restack();

    QWidget *m_owner;
    ImageProvider m_images;
    QList<QPointer<AlertWindow>> m_alerts;
    int m_duration;
    int m_maximumShown = defaultMaximumShown;
};

} // namespace quorv::alerts
