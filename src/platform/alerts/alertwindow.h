#pragma once

#include <QIcon>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace quorv::alerts {

// One notice: a frameless tool window with an optional 32-pixel image, a bold caption, a wrapped
// plain text and a close button. It never takes the focus from the window the user works in. It
// closes itself when its display time runs out; while the mouse is over it, it stays and is fully
// opaque, and its time starts again when the mouse leaves. It deletes itself once closed.
class AlertWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 350;
    static constexpr qreal restingOpacity = 230.0 / 255.0;
    static constexpr qreal hoverOpacity = 1.0;
    static constexpr int defaultDurationMs = 6000;

    AlertWindow(const QString &caption, const QString &text, const QIcon &image, QWidget *owner = nullptr);

    QString caption() const;
    QString text() const;
    bool hasImage() const;

    // Takes effect from the next start of the display time.
    void setDuration(int milliseconds) { m_duration = milliseconds; }
    int duration() const { return m_duration; }
    bool isCounting() const { return m_timer.isActive(); }

    // Sizes the window to the wrapped text, no taller than maximumHeight.
    void fitHeight(int maximumHeight);

Q_SIGNALS:
    // Emitted once, however the window was closed: by its time, its button or its manager.
    void closed(quorv::alerts::AlertWindow *window);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_image = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_text = nullptr;
    QToolButton *m_closeButton = nullptr;
    QTimer m_timer;
    int m_duration = defaultDurationMs;
    bool m_closedReported = false;
};

} // namespace quorv::alerts
