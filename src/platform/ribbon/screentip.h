#pragma once

#include <QIcon>
#include <QString>

namespace quorv::ribbon {

// The longer help a ribbon button shows on hover. Its header is not stored here: it is the
// action's hint at the moment the tip shows, so it follows a change of language.
struct ScreenTip
{
    QString description; // line breaks are kept
    QString footer;      // optional, shown bold under a rule
    QIcon picture;       // optional, shown left of the description
};

} // namespace quorv::ribbon
