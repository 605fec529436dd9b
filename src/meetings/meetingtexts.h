#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QPlainTextEdit;
class QTextEdit;

namespace quorv::data {
class Dataset;
}
namespace quorv::db {
class MeetingStorage;
}

namespace quorv::meetings {

// The texts of the current meeting in the window's editors: the minutes (MEET_MOM, the rich-text
// editor's HTML), the agenda (MEET_DESCR) and the subject shown in the control box. They follow the
// current row of the meetings query. What is typed is stored through the calendar storage into the
// meeting it was typed for, never into another one: moving to another meeting stores it first, and
// when that fails the editors keep the text and their meeting rather than lose it.
class MeetingTexts : public QObject
{
    Q_OBJECT

public:
    using SubjectDisplay = std::function<void(const QString &subject)>;

    MeetingTexts(db::MeetingStorage *storage, data::Dataset *meetings, QTextEdit *minutes, QPlainTextEdit *agenda,
                 SubjectDisplay showSubject, QObject *parent = nullptr);

    // The meeting the editors show, 0 for none.
    qint64 meetingId() const { return m_meetingId; }
    bool isModified() const;
    // Stores what was typed into the meeting the editors show (the minutes, the agenda or both,
    // whichever was edited). True when it was stored or nothing needed storing; false with the
    // storage's message.
    bool store(QString *error = nullptr);

Q_SIGNALS:
    // The user began to change the minutes or the agenda.
    void editingStarted();
    // What was typed could not be stored when the current meeting changed: the editors keep it and
    // stay with its meeting.
    void storeFailed(const QString &error);

private:
    void follow();
    void load(int row);

    QPointer<db::MeetingStorage> m_storage;
    QPointer<data::Dataset> m_meetings;
    QPointer<QTextEdit> m_minutes;
    QPointer<QPlainTextEdit> m_agenda;
    SubjectDisplay m_showSubject;
    qint64 m_meetingId = 0;
    bool m_loading = false;
    bool m_following = false;
};

} // namespace quorv::meetings
