#pragma once

#include "platform/calendar/recurrencepattern.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

class RecurrenceEditorPages;

// The modal dialog that edits a series' rule: the frequency (daily, weekly, monthly, yearly) with
// its page, and the end (never, after n occurrences, by a date). "Remove recurrence" closes it
// with RemoveRecurrence. A rule without weekdays, or ending before the series starts, is refused
// with the calendar's message.
class RecurrenceEditor : public QDialog
{
    Q_OBJECT

public:
    enum Result { RemoveRecurrence = 2 };

    explicit RecurrenceEditor(strings::StringsStore *strings = nullptr, QWidget *parent = nullptr);

    // Shows `pattern` of a series whose first occurrence is on `seriesStart`.
    void setPattern(const RecurrencePattern &pattern, const QDate &seriesStart);
    // The rule as the dialog shows it now; exception dates come through from setPattern().
    RecurrencePattern pattern() const;
    // Why pattern() cannot be stored, or empty when it can.
    QString validationError() const;

    // Refuses to close with OK while the rule is not valid.
    void accept() override;

    // The message shown when accept() refuses; replaceable so tests need not answer a message box.
    void setMessageHandler(std::function<void(const QString &)> handler);

private:
    // The series start and the end date, their month names in the strings store's locale.
    void writeDates();
    strings::StringsStore &m_strings;
    std::array<QRadioButton *, 4> m_frequencies{};
    RecurrenceEditorPages *m_pages;
    QLabel *m_start;
    QRadioButton *m_endNever;
    QRadioButton *m_endAfter;
    QSpinBox *m_count;
    QRadioButton *m_endBy;
    QDateEdit *m_until;
    QDate m_seriesStart;
    QList<QDateTime> m_exceptionDates;
    QByteArray m_timeZone; // kept as it came: the editor changes the rule, not its zone
    std::function<void(const QString &)> m_showMessage;
};

} // namespace quorv::scheduler
