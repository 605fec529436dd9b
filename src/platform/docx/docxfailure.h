#pragma once

#include <QString>

namespace quorv::docx {

// Hands the message to a caller that wants one; false, for returning at once.
inline bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace quorv::docx
