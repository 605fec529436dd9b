/*
 * Writes progress to stderr, rewriting one line in place only when stderr is a terminal.
 */
#include "progressline.h"

#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace quorv::app {

namespace {
// A carriage return followed by the ANSI erase-to-end-of-line sequence, so the next text
// overwrites the old line.
const QString eraseLine = QStringLiteral("\r\033[K");
}

ProgressLine::ProgressLine(QTextStream &err) : m_err(err), m_terminal(isatty(fileno(stderr)))
{
}

void ProgressLine::show(const QString &text)
{
    if (m_terminal)
        m_err << eraseLine << text << Qt::flush;
}

void ProgressLine::clear()
{
    if (m_terminal)
        m_err << eraseLine << Qt::flush;
}

void ProgressLine::keep(const QString &text)
{
    m_err << (m_terminal ? eraseLine : QString()) << text << Qt::endl;
}

} // namespace quorv::app
