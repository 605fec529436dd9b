#pragma once

#include <QObject>

#include <functional>

namespace quorv::app {

// Logs once, under the category "quorv.startup" (info level, off unless enabled with
// QT_LOGGING_RULES="quorv.startup.info=true"), the moment a widget is first painted with content:
// how the benchmarks see when the calendar of a starting program can be read.
class FirstPaintLog : public QObject
{
    Q_OBJECT

public:
    // ready tells whether what the widget shows is loaded; paints before that are not counted.
    FirstPaintLog(QWidget *widget, std::function<bool()> ready, const QString &what);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_ready;
    QString m_what;
};

} // namespace quorv::app
