#pragma once

#include <QString>
#include <QStringList>

namespace quorv::exporting {

// Where the minutes template of a language is: the user's own edited copy in the data folder
// first, else the one installed beside the program or in its share/quorv folder. Only the four language codes name a folder;
// any other text finds no template.
class MinutesTemplate
{
public:
    static QString fileName() { return QStringLiteral("templateMinutes.docx"); }

    // <data folder>/Quorv/Templates/<LANG>/templateMinutes.docx; empty for a code that is no language.
    static QString userCopyPath(const QString &language);
    // <program folder>/Templates/<LANG>/templateMinutes.docx, or the one under
    // <program folder>/../share/quorv when only that exists; empty for a code that is no language.
    static QString installedPath(const QString &language, const QString &programFolder);

    // The places looked at, in order.
    static QStringList candidates(const QString &language, const QString &programFolder);
    // The first candidate that is a file; empty when there is none.
    static QString locate(const QString &language, const QString &programFolder);
};

} // namespace quorv::exporting
