#pragma once

#include "platform/calendar/occurrence.h"
#include "platform/scheduler/viewhittest.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

class EventStorage;

// The agenda: of the chosen days only those that have events, one under the other, each with its header
// written vertically at the left and its events as lines of times, caption and location. No resources.
// Times are written in the process's short time format as it is when painted, so a format the program
// sets later shows at the next paint.
class AgendaView : public QWidget
{
    Q_OBJECT

public:
    // One line of the agenda, as it is shown now.
    struct Line
    {
        QDate day;
        Occurrence occurrence;
        QString times;
        QString caption;
        QString location;
        QRectF rect;
    };

    explicit AgendaView(QWidget *parent = nullptr);

    void setStorage(EventStorage *storage);
    EventStorage *storage() const { return m_storage; }
    // Where the view's texts come from; the process's store unless set.
    void setStringsStore(strings::StringsStore *store);
    void setDays(const QList<QDate> &days);
    QList<QDate> days() const { return m_days; }

    // The chosen days that have events, in order.
    QList<QDate> shownDays() const;
    // Every line, top to bottom, with its texts and its place in the widget (scrolled).
    QList<Line> lines() const;
    QList<Occurrence> visibleEvents() const;
    Occurrence occurrenceAt(const QPoint &point) const;
    QList<Occurrence> selectedEvents() const;
    bool selectEvent(const Occurrence &occurrence);
    void clearSelection();
    // The vertical header's text for a day.
    static QString dayHeaderText(const QDate &day, const QLocale &locale);

Q_SIGNALS:
    void selectionChanged();
    // The arrow keys moved the selection onto an event.
    void keyboardSelectionChanged();
    // A click, with an event hit or nothing (the agenda has no time cells).
    void clicked(const quorv::scheduler::ViewHitTest &hit);
    void eventDialogRequested(const Occurrence &occurrence);
    void deleteRequested(const QList<Occurrence> &occurrences);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Block
    {
        QDate day;
        QList<int> entries; // into m_occurrences
        qreal top = 0;
        qreal height = 0;
    };
    void markDirty();
    const strings::StringsStore &textStore() const;
    void ensureBlocks() const;
    qreal lineHeight() const;
    qreal headerWidth() const;
    int selectedIndex() const;
    void select(int entry);

    QPointer<EventStorage> m_storage;
    QPointer<strings::StringsStore> m_strings;
    QList<QDate> m_days;
    QScrollBar *m_scrollBar = nullptr;
    mutable QList<Occurrence> m_occurrences;
    mutable QList<Block> m_blocks;
    mutable bool m_dirty = true;
    // Selection by event and index, so that it survives a reload.
    std::pair<qint64, int> m_selected{0, -2};
};

} // namespace quorv::scheduler
