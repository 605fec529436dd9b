#pragma once

#include <QList>
#include <QString>

namespace quorv::i18n {

// One caption of the main window's own elements in one language: the element's name
// ("tabPlaning", "acSaveMeeting", "btWordTemplate", "vRepNAME", "odCalendar"), the text property
// it writes (Caption, Hint, Description, Footer, Title or Filter) and the text as it stands.
struct Caption
{
    QString element;
    QString property;
    QString text;
};

// The captions a language writes, ordered by element and property. Entries the language leaves
// out are absent, so their elements keep what the language before wrote; a code that names no
// language has none.
QList<Caption> captionsOf(const QString &code);

} // namespace quorv::i18n
