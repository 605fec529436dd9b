#pragma once

#include <QString>

class QTextStream;

namespace quorv::app {

// The progress of a long command on stderr: one line rewritten in place on a terminal; in a log
// (stderr redirected) only the lines a command chooses to keep.
class ProgressLine
{
public:
    explicit ProgressLine(QTextStream &err);

    bool onTerminal() const { return m_terminal; }
    // Replaces the line; nothing in a log.
    void show(const QString &text);
    // Erases the line; nothing in a log.
    void clear();
    // Ends the line with this text, which stays: on a terminal in place of the line, in a log as a line of its own.
    void keep(const QString &text);

private:
    QTextStream &m_err;
    bool m_terminal;
};

} // namespace quorv::app
