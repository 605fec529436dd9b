#pragma once

#include <QDialog>

#include <optional>

class QRadioButton;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

// Asks whether opening or deleting an occurrence of a series concerns only this occurrence or
// the whole series. "This occurrence" is chosen at first.
class OccurrenceChoice : public QDialog
{
    Q_OBJECT

public:
    enum class Action { Open, Delete };
    enum class Scope { Occurrence, Series };

    OccurrenceChoice(Action action, const QString &eventCaption, strings::StringsStore *strings = nullptr,
                     QWidget *parent = nullptr);

    Scope scope() const;
    void setScope(Scope scope);

    // Shows the dialog modally; nothing when cancelled.
    static std::optional<Scope> ask(Action action, const QString &eventCaption, QWidget *parent = nullptr,
                                    strings::StringsStore *strings = nullptr);

private:
    QRadioButton *m_occurrence;
    QRadioButton *m_series;
};

} // namespace quorv::scheduler
