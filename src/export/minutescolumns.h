#pragma once

#include <QList>
#include <QString>

namespace quorv::exporting {

// A column of the participants or assignments view as the minutes document takes it: the field it
// shows (empty for the row-number column "#") and its caption per language.
struct MinutesColumn
{
    QString field;
    QString captionEN, captionRU, captionDE, captionFR;
    int widthWeight = 1; // share of the table width after the narrow first column

    QString caption(const QString &language) const;
};

// The columns of the participants view, in the view's order, that are visible: "#", name, job
// position, company.
const QList<MinutesColumn> &participantColumns();
// Every column of the assignments view, in the view's order, "Done" last.
const QList<MinutesColumn> &assignmentColumns();

} // namespace quorv::exporting
