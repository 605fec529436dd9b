#pragma once

#include <QList>
#include <QString>

namespace quorv::xls {

class BiffStream;
class SharedStrings;

// The workbook globals: BOF, code page, window, date system, fonts (the fifth one bold), the
// date and date-time number formats, the cell formats, one BOUNDSHEET per sheet and the shared
// strings, ending with EOF. The sheets' stream offsets are written as zero; the returned positions
// are where each offset goes once the sheets' places are known.
QList<qsizetype> writeGlobals(BiffStream &out, const QStringList &sheetNames, const SharedStrings &strings);

} // namespace quorv::xls
