#pragma once

#include <QString>

namespace quorv::docx {

class DocxPackage;

struct PackageParts
{
    QString document; // the main document part, "word/document.xml" as Word names it
    QString styles;   // its styles part, "word/styles.xml"
};

// Follows the package's relationships to its main document and that document's styles, falling
// back on the names Word uses where a relationship is missing.
PackageParts findMainParts(const DocxPackage &package);

} // namespace quorv::docx
