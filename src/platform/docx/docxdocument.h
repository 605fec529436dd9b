#pragma once

#include "docxblocks.h"
#include "tablespec.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace quorv::docx {

// A word-processing document (.docx) opened from a file, typically a template: its bookmarks can
// be filled with text or replaced by a table, and the result saved as a new file. No word
// processor is involved; the package is read and written directly. A bookmark keeps enclosing
// what it was filled with.
class DocxDocument
{
public:
    DocxDocument();
    ~DocxDocument();
    DocxDocument(const DocxDocument &) = delete;
    DocxDocument &operator=(const DocxDocument &) = delete;

    // False with a message for a missing file, a file that is not a zip package, a package
    // without a main document or with XML that does not parse.
    bool open(const QString &path, QString *error);

    QStringList bookmarkNames() const;
    bool hasBookmark(const QString &name) const;

    // Replaces what the bookmark encloses with text in the formatting of the text it replaces
    // (or of its paragraph). Each line of the text becomes a paragraph of its own.
    bool setBookmarkText(const QString &name, const QString &text, QString *error);
    // Replaces what the bookmark encloses with a table. The text of the bookmark's paragraph
    // before and after it stays, above and below the table.
    bool setBookmarkTable(const QString &name, const TableSpec &table, QString *error);

    // The styleId of the table style the styles part calls name; empty when there is none.
    QString tableStyleId(const QString &name) const;

    // The body as plain blocks (see docxblocks.h), for a printed or PDF copy of the same content.
    QList<Block> blocks() const;

    // Writes the document to path through a temporary file in the same folder, renamed into place
    // when complete: a failure leaves no file, and an existing file untouched.
    bool save(const QString &path, QString *error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quorv::docx
