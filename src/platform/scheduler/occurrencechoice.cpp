/*
 * Builds a modal question: a description naming the event, two exclusive radio buttons for this
 * occurrence or the whole series, and OK and Cancel. Every text comes from the strings store under
 * an identity chosen by the action. The constructor selects the occurrence button; scope() reads
 * the choice back, and ask() runs the dialog and returns that choice only when it was accepted.
 */
#include "platform/scheduler/occurrencechoice.h"

#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quorv::scheduler {

OccurrenceChoice::OccurrenceChoice(Action action, const QString &eventCaption, strings::StringsStore *strings,
                                   QWidget *parent)
    : QDialog(parent), m_occurrence(new QRadioButton(this)), m_series(new QRadioButton(this))
{
    // With no store given, the shared instance is used.
    strings::StringsStore &store = strings ? *strings : strings::StringsStore::instance();
    const bool opening = action == Action::Open;
    using strings::bindText;
    setObjectName(QStringLiteral("occurrenceChoice"));
    bindText(this, opening ? QStringLiteral("scxEditTypeDialogCaption") : QStringLiteral("scxDeleteTypeDialogCaption"),
             store);

    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("description"));
    // Plain text, so markup in a caption is shown literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // The description names the event, so it is written anew rather than bound.
    auto describe = [text, &store, opening, eventCaption] {
        QString description = store.text(opening ? QStringLiteral("scxEditRecurringEventDescription")
                                                 : QStringLiteral("scxDeleteRecurringEventDescription"));
        const QString caption = eventCaption.isEmpty() ? store.text(QStringLiteral("scxUntitledEvent")) : eventCaption;
        const qsizetype placeholder = description.indexOf(QLatin1String("%s"));
        if (placeholder >= 0)
            description.replace(placeholder, 2, caption);
        text->setText(description);
    };
    describe();
    // Rewritten whenever the store changes; with the label as context the connection ends when the
    // label is destroyed.
    connect(&store, &strings::StringsStore::changed, text, describe);

    m_occurrence->setObjectName(QStringLiteral("occurrence"));
    bindText(m_occurrence,
             opening ? QStringLiteral("scxEditTypeOccurrenceLabel") : QStringLiteral("scxDeleteTypeOccurrenceLabel"),
             store);
    m_series->setObjectName(QStringLiteral("series"));
    bindText(m_series, opening ? QStringLiteral("scxEditTypeSeriesLabel") : QStringLiteral("scxDeleteTypeSeriesLabel"),
             store);
    m_occurrence->setChecked(true);

    auto *buttons = new QDialogButtonBox(this);
    strings::addBoundButton(buttons, QDialogButtonBox::AcceptRole, QStringLiteral("scxOk"), store);
    strings::addBoundButton(buttons, QDialogButtonBox::RejectRole, QStringLiteral("scxCancel"), store);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_occurrence);
    layout->addWidget(m_series);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    strings::followStore(this, store);
}

OccurrenceChoice::Scope OccurrenceChoice::scope() const
{
    return m_series->isChecked() ? Scope::Series : Scope::Occurrence;
}

// Checking one button unchecks the other, as Qt radio buttons sharing a parent are auto-exclusive.
void OccurrenceChoice::setScope(Scope scope)
{
    (scope == Scope::Series ? m_series : m_occurrence)->setChecked(true);
}

std::optional<OccurrenceChoice::Scope> OccurrenceChoice::ask(Action action, const QString &eventCaption,
                                                             QWidget *parent, strings::StringsStore *strings)
{
    // Lives on the stack only for the modal run; the choice is read before it goes.
    OccurrenceChoice dialog(action, eventCaption, strings, parent);
    // Any result but Accepted, closing the window included, gives no scope.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.scope();
}

} // namespace quorv::scheduler
