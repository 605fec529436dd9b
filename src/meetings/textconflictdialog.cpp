/*
 * Shows a text conflict side by side, the stored text read-only on the left and the user's typed
 * text editable on the right. The user can save their own text, perhaps edited, take the stored
 * text, or cancel. ask() runs the dialog modally and returns chosen(), which only the two choosing
 * buttons set before they accept. Minutes that look like markup are shown as HTML, and an agenda
 * is always plain text.
 */
#include "textconflictdialog.h"

#include "i18n/programtexts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace quorv::meetings {

namespace {

bool isMinutes(const TextConflict &conflict)
{
    return conflict.text == TextConflict::Text::Minutes;
}

QTextEdit *textPane(const TextConflict &conflict, const QString &text, bool editable, QWidget *parent)
{
    auto *pane = new QTextEdit(parent);
    // Only minutes take pasted rich text, because the agenda is stored as plain text.
    pane->setAcceptRichText(isMinutes(conflict));
    if (isMinutes(conflict) && Qt::mightBeRichText(text))
        pane->setHtml(text);
    else
        pane->setPlainText(text);
    pane->setReadOnly(!editable);
    return pane;
}

} // namespace

TextConflictDialog::TextConflictDialog(const TextConflict &conflict, QWidget *parent)
    : QDialog(parent), m_conflict(conflict)
{
    setObjectName(QStringLiteral("TextConflictDialog"));
    setWindowTitle(i18n::text(QStringLiteral("conflictTitle")));
    auto *layout = new QGridLayout(this);
    auto *intro = new QLabel(
        i18n::text(isMinutes(conflict) ? QStringLiteral("conflictMinutes") : QStringLiteral("conflictAgenda"))
            .arg(conflict.subject),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro, 0, 0, 1, 2);
    layout->addWidget(new QLabel(i18n::text(QStringLiteral("conflictTheirs")), this), 1, 0);
    layout->addWidget(new QLabel(i18n::text(QStringLiteral("conflictYours")), this), 1, 1);
    m_theirs = textPane(conflict, conflict.theirs, false, this);
    m_theirs->setObjectName(QStringLiteral("theirs"));
    m_yours = textPane(conflict, conflict.yours, true, this);
    m_yours->setObjectName(QStringLiteral("yours"));
    layout->addWidget(m_theirs, 2, 0);
    layout->addWidget(m_yours, 2, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *mine =
        buttons->addButton(i18n::text(QStringLiteral("conflictSaveMine")), QDialogButtonBox::AcceptRole);
    mine->setObjectName(QStringLiteral("saveMine"));
    QPushButton *theirs =
        buttons->addButton(i18n::text(QStringLiteral("conflictTakeTheirs")), QDialogButtonBox::ApplyRole);
    theirs->setObjectName(QStringLiteral("takeTheirs"));
    buttons->addButton(QDialogButtonBox::Cancel);
    mine->setDefault(true);
    connect(mine, &QPushButton::clicked, this, [this] {
        // The right pane is read, so a merge typed there is what gets stored.
        m_chosen = textOf(m_yours);
        accept();
    });
    connect(theirs, &QPushButton::clicked, this, [this] {
        // The stored text goes back exactly as it was passed in, not as the left pane re-renders
        // it.
        m_chosen = m_conflict.theirs;
        accept();
    });
    // Only rejected is wired here, since the choosing buttons accept from their own handlers, so
    // Cancel records no choice.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 3, 0, 1, 2);
    resize(820, 480);
}

QString TextConflictDialog::textOf(const QTextEdit *editor) const
{
    // Untouched, the user's text goes in as it was typed, not as this pane re-renders it.
    if (!editor->document()->isModified())
        return m_conflict.yours;
    // Once edited, minutes come back as HTML and an agenda as plain text, the forms ShownMeeting
    // stores.
    return isMinutes(m_conflict) ? editor->toHtml() : editor->toPlainText();
}

std::optional<QString> TextConflictDialog::ask(const TextConflict &conflict, QWidget *parent)
{
    TextConflictDialog dialog(conflict, parent);
    dialog.exec();
    return dialog.chosen();
}

} // namespace quorv::meetings
