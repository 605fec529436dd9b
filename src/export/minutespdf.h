#pragma once

#include <QString>

namespace quorv::exporting {

// The filled minutes document printed to a PDF file: A4, fonts that hold Latin and Cyrillic
// letters, tables with borders. Written through a temporary file that replaces path only when
// complete; false with a message otherwise.
bool writeMinutesPdf(const QString &html, const QString &title, const QString &path, QString *error);

// Whether a target file name asks for a PDF rather than a .docx.
bool isPdfTarget(const QString &path);

} // namespace quorv::exporting
