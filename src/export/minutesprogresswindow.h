#pragma once

#include <QWidget>

class QLabel;

namespace quorv::exporting {

// The small window that tells the steps of a minutes export: a title and the latest step, white
// on blue, above the main window. Each step is painted at once, since the export keeps the event
// loop busy.
class MinutesProgressWindow : public QWidget
{
    Q_OBJECT

public:
    MinutesProgressWindow(const QString &title, QWidget *parent);

    void showMessage(const QString &message);
    QString message() const;

private:
    QLabel *m_title;
    QLabel *m_message;
};

} // namespace quorv::exporting
