#pragma once

#include <QLabel>

namespace quorv::ribbon {

// A text panel of the status bar: as wide as asked while the window has the room, narrower
// (never wider) when it has not, so the panels do not set a minimum width for the whole window.
class StatusPanel : public QLabel
{
    Q_OBJECT

public:
    StatusPanel(int preferredWidth, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_preferredWidth;
};

} // namespace quorv::ribbon
