#pragma once

#include "shownmeeting.h"

#include <QDialog>

#include <optional>

class QTextEdit;

namespace quorv::meetings {

// Shows minutes or an agenda that somebody else saved while the user typed their own: theirs on
// the left, read-only, and the user's on the right, where the user can work theirs in. The user
// saves the right-hand text, takes theirs, or goes back to typing; nothing is dropped unasked.
class TextConflictDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextConflictDialog(const TextConflict &conflict, QWidget *parent = nullptr);

    // The text to store; none to go on typing.
    std::optional<QString> chosen() const { return m_chosen; }
    // Asks over the window; the answer as chosen().
    static std::optional<QString> ask(const TextConflict &conflict, QWidget *parent);

private:
    QString textOf(const QTextEdit *editor) const;

    TextConflict m_conflict;
    QTextEdit *m_theirs = nullptr;
    QTextEdit *m_yours = nullptr;
    std::optional<QString> m_chosen;
};

} // namespace quorv::meetings
