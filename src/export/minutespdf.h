#pragma once

#include "platform/docx/docxblocks.h"

#include <QString>

namespace quorv::exporting {

// The filled minutes document printed to a PDF file: A4 with 2 cm margins, DejaVu Sans (which holds
// Latin and Cyrillic letters), headings, tables with borders whose header row is repeated on every
// page they continue on. Laid out line by line with QTextLayout, which keeps a meeting of hundreds
// of assignments fast. Written through a temporary file that replaces path only when complete;
// false with a message otherwise.
bool writeMinutesPdf(const QList<docx::Block> &blocks, const QString &title, const QString &path, QString *error);

// Whether a target file name asks for a PDF rather than a .docx.
bool isPdfTarget(const QString &path);

} // namespace quorv::exporting
