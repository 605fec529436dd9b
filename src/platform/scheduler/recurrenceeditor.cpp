/*
 * Edits a recurrence rule in a dialog: four frequency buttons switch the page stack of
 * RecurrenceEditorPages, which holds each frequency's details, and a range box shows the series
 * start and how the series ends. setPattern() spreads a pattern over the widgets and pattern()
 * gathers it back, carrying the exception dates and time zone through unchanged in members.
 * accept() keeps the dialog open while validationError() returns text, showing it through a
 * replaceable message handler. The remove button ends the dialog with RemoveRecurrence.
 */
#include "platform/scheduler/recurrenceeditor.h"

#include "platform/scheduler/recurrenceeditorpages.h"
#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorv::scheduler {

namespace {

using Pattern = RecurrencePattern;

} // namespace

RecurrenceEditor::RecurrenceEditor(strings::StringsStore *strings, QWidget *parent)
    : QDialog(parent), m_strings(strings ? *strings : strings::StringsStore::instance()),
      m_pages(new RecurrenceEditorPages(m_strings, this)), m_start(new QLabel(this)),
      m_endNever(new QRadioButton(this)), m_endAfter(new QRadioButton(this)), m_count(new QSpinBox(this)),
      m_endBy(new QRadioButton(this)), m_until(new QDateEdit(this))
{
    using strings::bindText;
    setObjectName(QStringLiteral("recurrenceEditor"));
    bindText(this, QStringLiteral("scxRecurrenceCaption"), m_strings);
    bindText(m_endNever, QStringLiteral("scxNoEndDate"), m_strings);
    bindText(m_endAfter, QStringLiteral("scxEndAfter"), m_strings);
    bindText(m_endBy, QStringLiteral("scxEndBy"), m_strings);
    // The default handler warns in a message box; setMessageHandler() can replace it.
    m_showMessage = [this](const QString &message) { QMessageBox::warning(this, windowTitle(), message); };

    auto *patternBox = new QGroupBox(this);
    bindText(patternBox, QStringLiteral("scxRecurrencePattern"), m_strings);
    auto *frequencyColumn = new QVBoxLayout;
    const std::array<const char *, 4> frequencyIdentities = {"scxDaily", "scxWeekly", "scxMonthly", "scxYearly"};
    // A button's position serves as the frequency value and as the page index alike, so this order
    // must match Frequency and the pages' order.
    for (std::size_t index = 0; index < m_frequencies.size(); ++index) {
        m_frequencies[index] = new QRadioButton(this);
        bindText(m_frequencies[index], QString::fromLatin1(frequencyIdentities[index]), m_strings);
        m_frequencies[index]->setObjectName(QString::fromLatin1(frequencyIdentities[index]));
        frequencyColumn->addWidget(m_frequencies[index]);
        // Only the button being checked switches the page; the one being unchecked emits toggled
        // too.
        connect(m_frequencies[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                m_pages->setCurrentIndex(int(index));
        });
    }
    frequencyColumn->addStretch();
    auto *patternLayout = new QHBoxLayout(patternBox);
    patternLayout->addLayout(frequencyColumn);
    patternLayout->addWidget(m_pages, 1);

    auto *rangeBox = new QGroupBox(this);
    bindText(rangeBox, QStringLiteral("scxRangeOfRecurrence"), m_strings);
    m_start->setObjectName(QStringLiteral("seriesStart"));
    m_endNever->setObjectName(QStringLiteral("endNever"));
    m_endAfter->setObjectName(QStringLiteral("endAfter"));
    m_count->setObjectName(QStringLiteral("count"));
    // Counts run from 1 to 999; 10 is shown until a pattern sets another.
    m_count->setRange(1, 999);
    m_count->setValue(10);
    m_endBy->setObjectName(QStringLiteral("endBy"));
    m_until->setObjectName(QStringLiteral("until"));
    m_until->setCalendarPopup(true);
    auto *startRow = new QHBoxLayout;
    // The start is only shown: its caption has no buddy, so its shortcut mark is dropped.
    auto *startCaption = new QLabel(rangeBox);
    bindText(startCaption, QStringLiteral("scxStart"), m_strings);
    startRow->addWidget(startCaption);
    startRow->addWidget(m_start);
    startRow->addStretch();
    auto *afterRow = new QHBoxLayout;
    afterRow->addWidget(m_endAfter);
    afterRow->addWidget(m_count);
    auto *occurrences = new QLabel(rangeBox);
    occurrences->setBuddy(m_count);
    bindText(occurrences, QStringLiteral("scxOccurences"), m_strings);
    afterRow->addWidget(occurrences);
    afterRow->addStretch();
    auto *byRow = new QHBoxLayout;
    byRow->addWidget(m_endBy);
    byRow->addWidget(m_until);
    byRow->addStretch();
    auto *endColumn = new QVBoxLayout;
    endColumn->addWidget(m_endNever);
    endColumn->addLayout(afterRow);
    endColumn->addLayout(byRow);
    auto *rangeLayout = new QHBoxLayout(rangeBox);
    rangeLayout->addLayout(startRow);
    rangeLayout->addLayout(endColumn, 1);

    auto *buttons = new QDialogButtonBox(this);
    strings::addBoundButton(buttons, QDialogButtonBox::AcceptRole, QStringLiteral("scxOk"), m_strings);
    strings::addBoundButton(buttons, QDialogButtonBox::RejectRole, QStringLiteral("scxCancel"), m_strings);
    QPushButton *remove = buttons->addButton(QString(), QDialogButtonBox::DestructiveRole);
    bindText(remove, QStringLiteral("scxRemoveRecur"), m_strings);
    remove->setObjectName(QStringLiteral("removeRecurrence"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RecurrenceEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Ends with the RemoveRecurrence code directly, skipping accept() and its validation.
    connect(remove, &QPushButton::clicked, this, [this] { done(RemoveRecurrence); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(patternBox);
    layout->addWidget(rangeBox);
    layout->addWidget(buttons);

    // A default pattern for today fills every widget, so the dialog is usable before setPattern()
    // is called.
    setPattern(Pattern::defaultFor(QDate::currentDate().startOfDay()), QDate::currentDate());
    strings::followStore(this, m_strings);
    // Dates are written again when the strings change, so month names follow the new language.
    connect(&m_strings, &strings::StringsStore::changed, this, &RecurrenceEditor::writeDates);
}

void RecurrenceEditor::writeDates()
{
    // The system's date format, with month names in the interface language.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    m_start->setText(m_strings.locale().toString(m_seriesStart, format));
    m_until->setLocale(m_strings.locale());
    m_until->setDisplayFormat(format);
}

void RecurrenceEditor::setPattern(const RecurrencePattern &pattern, const QDate &seriesStart)
{
    // An invalid start falls back to today, which also anchors the default end date.
    m_seriesStart = seriesStart.isValid() ? seriesStart : QDate::currentDate();
    m_exceptionDates = pattern.exceptionDates;
    m_timeZone = pattern.timeZone;
    // Checking the button switches the page through its toggled handler before the pages get the
    // pattern.
    m_frequencies[std::size_t(pattern.frequency)]->setChecked(true);
    m_pages->setPattern(pattern, m_seriesStart);
    writeDates();
    // One end button is checked for each of these three end kinds.
    m_endNever->setChecked(pattern.endKind == Pattern::EndKind::Never);
    m_endAfter->setChecked(pattern.endKind == Pattern::EndKind::Count);
    m_endBy->setChecked(pattern.endKind == Pattern::EndKind::Until);
    // A count below 1 is raised to 1; for other end kinds the spin box resets to 10.
    m_count->setValue(pattern.endKind == Pattern::EndKind::Count ? std::max(1, pattern.count) : 10);
    // Without a valid until date the end defaults to three months after the series start: a start
    // of 10 May gives 10 August.
    m_until->setDate(pattern.endKind == Pattern::EndKind::Until && pattern.until.isValid()
                         ? pattern.until
                         : m_seriesStart.addMonths(3));
}

RecurrencePattern RecurrenceEditor::pattern() const
{
    // With no button checked the frequency is weekly; otherwise the checked one is taken.
    auto frequency = Pattern::Frequency::Weekly;
    for (std::size_t index = 0; index < m_frequencies.size(); ++index) {
        if (m_frequencies[index]->isChecked())
            frequency = Pattern::Frequency(index);
    }
    Pattern result = m_pages->pattern(frequency);
    // With neither end button checked, the end is left as the pages returned it.
    if (m_endAfter->isChecked()) {
        result.endKind = Pattern::EndKind::Count;
        result.count = m_count->value();
    } else if (m_endBy->isChecked()) {
        result.endKind = Pattern::EndKind::Until;
        result.until = m_until->date();
    }
    result.exceptionDates = m_exceptionDates;
    result.timeZone = m_timeZone;
    return result;
}

QString RecurrenceEditor::validationError() const
{
    const Pattern current = pattern();
    // Weekly needs at least one weekday. An end date before the series start is refused, one on
    // the start day accepted: a series starting 10 May fails with until 9 May.
    const bool needsWeekdays = current.frequency == Pattern::Frequency::Weekly;
    if ((needsWeekdays && !current.weekdays) ||
        (current.endKind == Pattern::EndKind::Until && current.until < m_seriesStart))
        return m_strings.text(QStringLiteral("scxWrongPattern"));
    return {};
}

void RecurrenceEditor::accept()
{
    const QString error = validationError();
    // On error the message is shown and the dialog stays open.
    if (!error.isEmpty()) {
        m_showMessage(error);
        return;
    }
    QDialog::accept();
}

void RecurrenceEditor::setMessageHandler(std::function<void(const QString &)> handler)
{
    // An empty function is ignored and leaves the current handler in place.
    if (handler)
        m_showMessage = std::move(handler);
}

} // namespace quorv::scheduler
