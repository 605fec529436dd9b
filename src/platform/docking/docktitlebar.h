#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QDockWidget;
class QLabel;
class QToolButton;

namespace quorv::docking {

// The caption bar of a docking panel: its title, a button that maximizes the panel over the
// window's other panels and restores them, and one that floats it and docks it back. A
// double-click on the caption maximizes and restores too. The caption follows the panel's title.
class DockTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit DockTitleBar(QDockWidget *dock);

    bool isMaximized() const { return m_maximized; }
    void setMaximized(bool maximized);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void maximizedChanged(bool maximized);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateButtons();

    QDockWidget *m_dock;
    QLabel *m_caption;
    QToolButton *m_maximize;
    QToolButton *m_float;
    bool m_maximized = false;
    // The panels hidden while this one is maximized, shown again when it is restored.
    QList<QPointer<QDockWidget>> m_hidden;
};

} // namespace quorv::docking
