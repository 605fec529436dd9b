/*
 * Splits a device into iCalendar content lines. readPhysical cuts blocks of blockBytes at
 * newlines, and next() reads one physical line ahead so that it can join any line that starts with
 * a space or tab, dropping that first character. Each joined line must be well-formed UTF-8. A
 * physical line is read only up to one byte past the limit, so an overlong line is found without
 * holding it whole. The first error is kept, and every later read returns false.
 */
#include "contentlinereader.h"

#include "platform/strings/stringsstore.h"

#include <QIODevice>

#include <cstring>

namespace quorv::ical {

bool isUtf8(const QByteArray &text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
    const auto *end = p + text.size();
    // Most calendar text is ASCII: eight bytes at a time until a byte with its high bit set.
    while (end - p >= 8) {
        quint64 block;
        std::memcpy(&block, p, sizeof block);
        // A high bit in any of the eight bytes ends the fast path; the loop below then goes
        // through that block byte by byte.
        if (block & 0x8080808080808080ULL)
            break;
        p += 8;
    }
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned int codePoint;
        // The lead byte gives the number of continuation bytes and its own payload bits (110xxxxx
        // one, 1110xxxx two, 11110xxx three); a stray continuation byte or 0xF8 and above is
        // refused.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        // end - p includes the lead byte, so it must be larger than extra.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not text.
        static const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, which is below the two-byte smallest of 0x80, so it is
        // refused.
        if (codePoint < smallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

QString sizeText(qint64 bytes)
{
    // Whole megabytes from 1 MB up, otherwise whole kilobytes but at least 1: the 16 MB default
    // gives 16 megabytes and 100 bytes gives 1 kilobyte.
    if (bytes >= 1024 * 1024)
        return strings::text(QStringLiteral("icalSizeMegabytes")).arg(bytes / (1024 * 1024));
    return strings::text(QStringLiteral("icalSizeKilobytes")).arg(qMax<qint64>(1, bytes / 1024));
}

ContentLineReader::ContentLineReader(QIODevice &device, qint64 maxLineBytes)
    : m_device(device), m_maxLineBytes(maxLineBytes)
{
}

bool ContentLineReader::readPhysical(QByteArray *line)
{
    if (!m_error.isEmpty())
        return false;
    line->resize(0); // keeps the buffer: lines are read by the hundred thousand
    // Read in blocks: asking the device for a line of at most the limit would allocate the limit for every line.
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_position);
        // available is what the buffer holds from m_position up to and including the next newline,
        // or to the block's end when there is none.
        const qsizetype available = (end < 0 ? m_buffer.size() : end + 1) - m_position;
        // The line is cut at one byte past the limit; next() takes that length as the sign of an
        // overlong line.
        if (line->size() + available > m_maxLineBytes + 1) {
            line->append(m_buffer.constData() + m_position, m_maxLineBytes + 1 - line->size());
            // Counted so that the message names the overlong line itself.
            ++m_physicalLine;
            return false;
        }
        line->append(m_buffer.constData() + m_position, available);
        m_position += available;
        if (end >= 0)
            break;
        // The newline is not in this block, so the next block is read and the line continues in
        // it.
        m_buffer = m_device.read(blockBytes);
        m_position = 0;
        if (m_buffer.isEmpty()) {
            // An empty read before the end is a device error; at the end, a last line without a
            // newline is still returned.
            if (!m_device.atEnd()) {
                m_error =
                    strings::text(QStringLiteral("icalAtLine")).arg(m_physicalLine + 1).arg(m_device.errorString());
                return false;
            }
            if (line->isEmpty())
                return false;
            break;
        }
    }
    ++m_physicalLine;
    m_bytesRead += line->size();
    // Both CRLF and bare LF endings are removed.
    if (line->endsWith('\n'))
        line->chop(1);
    if (line->endsWith('\r'))
        line->chop(1);
    return true;
}

bool ContentLineReader::next(QByteArray *line)
{
    auto tooLong = [this](int where) {
        m_error = strings::text(QStringLiteral("icalLineTooLong")).arg(where).arg(sizeText(m_maxLineBytes));
        return false;
    };
    if (!m_hasPending) {
        if (!readPhysical(&m_pending))
            return m_error.isEmpty() && m_pending.size() > m_maxLineBytes ? tooLong(m_physicalLine) : false;
        m_hasPending = true;
    }
    line->swap(m_pending);
    m_lineNumber = m_physicalLine;
    m_hasPending = false;
    QByteArray &following = m_following;
    while (readPhysical(&following)) {
        if (following.startsWith(' ') || following.startsWith('\t')) {
            // The limit applies to the joined line; the one dropped fold character is not counted.
            if (line->size() + following.size() > m_maxLineBytes)
                return tooLong(m_lineNumber);
            line->append(following.constData() + 1, following.size() - 1);
            continue;
        }
        m_pending.swap(following);
        m_hasPending = true;
        break;
    }
    if (!m_error.isEmpty())
        return false;
    // At the end of the stream, following holds what readPhysical last read, and a length past the
    // limit means an overlong last line.
    if (!m_hasPending && following.size() > m_maxLineBytes)
        return tooLong(m_physicalLine);
    // UTF-8 is checked after joining, so a multi-byte character split across a fold is accepted.
    if (!isUtf8(*line)) {
        m_error = strings::text(QStringLiteral("icalLineNotUtf8")).arg(m_lineNumber);
        return false;
    }
    return true;
}

} // namespace quorv::ical
