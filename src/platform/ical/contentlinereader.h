#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace quorv::ical {

// The content lines of an iCalendar stream: folded lines joined, line ends removed, each checked to
// be UTF-8 text. Memory stays bounded by the longest line, which may not exceed maxLineBytes.
class ContentLineReader
{
public:
    ContentLineReader(QIODevice &device, qint64 maxLineBytes);

    // The next content line; false at the end of the stream or on an error (error() tells).
    bool next(QByteArray *line);
    // The physical line where the last line returned begins, counted from 1.
    int lineNumber() const { return m_lineNumber; }
    QString error() const { return m_error; }
    qint64 bytesRead() const { return m_bytesRead; }

private:
    bool readPhysical(QByteArray *line);

    static constexpr qint64 blockBytes = 256 * 1024;

    QIODevice &m_device;
    qint64 m_maxLineBytes;
    QByteArray m_buffer; // a block of the device, read up to m_position
    qsizetype m_position = 0;
    QByteArray m_pending;    // the next physical line, read ahead to see whether it continues this one
    QByteArray m_following;  // the buffer that line is read into
    bool m_hasPending = false;
    int m_physicalLine = 0;  // the number of the pending line
    int m_lineNumber = 0;
    qint64 m_bytesRead = 0;
    QString m_error;
};

// "16 MB", "1 KB": a limit as a message names it.
QString sizeText(qint64 bytes);

// True when text is well-formed UTF-8.
bool isUtf8(const QByteArray &text);

} // namespace quorv::ical
