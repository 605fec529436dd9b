/*
 * Lays out the chosen days that have events as stacked blocks, with each block's header drawn
 * vertically in a left band and one line per occurrence beside it, and paints, scrolls and selects
 * over that layout. ensureBlocks() rebuilds the occurrence list, the blocks and the scroll range
 * lazily, only after markDirty() has flagged a change in storage, strings, days or size. Every
 * query (lines(), shownDays(), the hit tests, painting) calls it first, so it sees current blocks.
 * Selection is kept as an event id and recurrence index rather than a list position, and is
 * matched again against each reload.
 */
#include "agendaview.h"

#include "platform/scheduler/dayviewpainter.h"
#include "platform/scheduler/dayviewrange.h"
#include "platform/scheduler/eventlabels.h"
#include "platform/calendar/eventstorage.h"
#include "platform/scheduler/timeformat.h"
#include "platform/strings/stringsstore.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace quorv::scheduler {

namespace {

// Space added above and below a day's rotated header text when sizing its block.
constexpr qreal Padding = 6;

} // namespace

AgendaView::AgendaView(QWidget *parent) : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Strong focus lets the view take arrow, Enter and Delete keys after a click or a tab.
    setFocusPolicy(Qt::StrongFocus);
    // Allowed because paintEvent fills the whole rect with the base colour before drawing
    // anything.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Until setDays() is called the agenda covers only today.
    m_days = {QDate::currentDate()};
    // Each scroll step repaints: lines() and the header bands subtract the scroll value, so moving
    // the bar only needs a new paint, not a rebuild.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    // Connecting to the process store up front means a language change marks the view dirty even
    // if no other store is ever set.
    setStringsStore(&strings::StringsStore::instance());
}

void AgendaView::setStorage(EventStorage *storage)
{
    // Drops every connection from the old storage to this view, so a replaced storage no longer
    // marks it dirty.
    if (m_storage)
        disconnect(m_storage, nullptr, this, nullptr);
    m_storage = storage;
    if (storage) {
        // Creation, change and deletion all just mark the view dirty; the next query reloads
        // everything rather than patching a single entry.
        for (auto signal : {&EventStorage::eventCreated, &EventStorage::eventChanged, &EventStorage::eventDeleted})
            connect(storage, signal, this, &AgendaView::markDirty);
        connect(storage, &EventStorage::reset, this, &AgendaView::markDirty);
    }
    // Also runs for a null storage, which leaves the view with no occurrences and so no blocks.
    markDirty();
}

void AgendaView::setStringsStore(strings::StringsStore *store)
{
    // Disconnects all signals from the previous store before switching, as setStorage does.
    if (m_strings)
        disconnect(m_strings, nullptr, this, nullptr);
    m_strings = store;
    if (store)
        connect(store, &strings::StringsStore::changed, this, &AgendaView::markDirty);
    markDirty();
}

void AgendaView::setDays(const QList<QDate> &days)
{
    // The given list is passed through DayViewRange::chosenDays, and the result is what m_days
    // holds.
    m_days = DayViewRange::chosenDays(days);
    markDirty();
}

void AgendaView::markDirty()
{
    // Work is deferred: update() schedules a paint, and the paint's ensureBlocks() call does the
    // rebuild.
    m_dirty = true;
    update();
}

qreal AgendaView::lineHeight() const
{
    // Two text rows, caption over location, plus 8 px; with a 14 px font height a line is 36 px
    // tall.
    return fontMetrics().height() * 2 + 8;
}

qreal AgendaView::headerWidth() const
{
    // The header band is as wide as two text rows plus 12 px, because the header text runs
    // vertically inside it.
    return fontMetrics().height() * 2 + 12;
}

const strings::StringsStore &AgendaView::textStore() const
{
    // m_strings is a QPointer, so a deleted or unset store reads as null and the process store is
    // used.
    return m_strings ? *m_strings : strings::StringsStore::instance();
}

QString AgendaView::dayHeaderText(const QDate &day, const QLocale &locale)
{
    return locale.dayName(day.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") +
           locale.toString(day, QLocale::ShortFormat);
}

// A day's block is as tall as its lines, and at least as tall as its vertical header text.
void AgendaView::ensureBlocks() const
{
    // Cheap when nothing changed, so every query can call it freely.
    if (!m_dirty)
        return;
    m_dirty = false;
    m_occurrences.clear();
    m_blocks.clear();
    // Without storage the occurrence list stays empty, every day is skipped and no blocks are
    // built.
    if (m_storage)
        m_occurrences = DayViewRange::occurrencesOn(*m_storage, m_days);
    QFont headerFont = font();
    headerFont.setBold(true);
    // Bold metrics match the font paintEvent uses for the headers, so the measured header length
    // fits the drawn text.
    const QFontMetricsF headerMetrics(headerFont);
    qreal top = 0;
    for (const QDate &day : m_days) {
        Block block{day, {}, top, 0};
        const QDateTime dayStart(day, QTime(0, 0));
        const QDateTime dayEnd(day.addDays(1), QTime(0, 0));
        // Each day scans every occurrence, so an occurrence that spans midnight lands in the block
        // of each day it touches.
        for (int i = 0; i < m_occurrences.size(); ++i) {
            const Occurrence &occurrence = m_occurrences.at(i);
            // Taking the max keeps a finish earlier than the start from making the occurrence
            // vanish; such an occurrence is treated as zero length.
            const QDateTime finish = std::max(occurrence.start(), occurrence.finish());
            // An occurrence overlaps the day if it starts before the day ends and either ends
            // after midnight or starts on the day itself. The second clause keeps a zero-length
            // occurrence at 00:00 on that day, e.g. 23:00–01:00 shows on both days, and
            // 00:00–00:00 shows on its own day only.
            const bool overlaps = occurrence.start() < dayEnd && (finish > dayStart || occurrence.start() >= dayStart);
            if (occurrence.start().isValid() && overlaps)
                block.entries.append(i);
        }
        // Days without occurrences get no block and no header.
        if (block.entries.isEmpty())
            continue;
        // The header is rotated, so its text length sets a minimum height: 2 lines at 36 px give
        // 72, but a 120 px header text needs 120 + 2×6 = 132, and the block takes 132.
        block.height = std::max(block.entries.size() * lineHeight(),
                                headerMetrics.horizontalAdvance(dayHeaderText(day, textStore().locale())) + 2 * Padding);
        top += block.height;
        m_blocks.append(block);
    }
    // The scroll range covers the overflow only: 500 px of blocks in a 300 px view give 0..200,
    // and content shorter than the view gives 0..0.
    const int maximum = std::max(0, int(top - height()));
    m_scrollBar->setRange(0, maximum);
    m_scrollBar->setPageStep(std::max(1, height()));
    m_scrollBar->setSingleStep(int(lineHeight()));
}

QList<QDate> AgendaView::shownDays() const
{
    ensureBlocks();
    QList<QDate> days;
    for (const Block &block : m_blocks)
        days.append(block.day);
    return days;
}

QList<AgendaView::Line> AgendaView::lines() const
{
    ensureBlocks();
    QList<Line> result;
    const qreal left = headerWidth();
    // Lines span from the header band to the scroll bar's edge, so text never runs under the bar.
    const qreal width = this->width() - m_scrollBar->sizeHint().width() - left;
    const strings::StringsStore &store = textStore();
    const QString rangeWording = store.text(QStringLiteral("secxTimeRange"));
    const QString untitled = store.text(QStringLiteral("scxUntitledEvent"));
    for (const Block &block : m_blocks) {
        // Block tops are content coordinates; subtracting the scroll value puts the lines in
        // widget coordinates.
        qreal y = block.top - m_scrollBar->value();
        for (int entry : block.entries) {
            const Occurrence &occurrence = m_occurrences.at(entry);
            // All-day occurrences get an empty time column.
            const QString times = occurrence.isAllDay() ? QString()
                                                        : TimeFormat::rangeText(rangeWording, occurrence.start().time(),
                                                                                occurrence.finish().time());
            // A blank caption is replaced by the store's untitled text.
            const QString caption = occurrence.caption().isEmpty() ? untitled : occurrence.caption();
            result.append(
                {block.day, occurrence, times, caption, occurrence.location(), QRectF(left, y, width, lineHeight())});
            y += lineHeight();
        }
    }
    return result;
}

QList<Occurrence> AgendaView::visibleEvents() const
{
    QList<Occurrence> result;
    // An occurrence spanning several days has a line in each block but is listed once, at its
    // first line, so keyboard steps visit it only once.
    for (const Line &line : lines())
        if (!result.contains(line.occurrence))
            result.append(line.occurrence);
    return result;
}

Occurrence AgendaView::occurrenceAt(const QPoint &point) const
{
    // The first line whose rect holds the point wins; a null occurrence means nothing was hit.
    for (const Line &line : lines())
        if (line.rect.contains(point))
            return line.occurrence;
    return {};
}

int AgendaView::selectedIndex() const
{
    ensureBlocks();
    // The stored key is looked up again in the reloaded list; -1 means no selection or that the
    // event is no longer loaded.
    for (int i = 0; i < m_occurrences.size(); ++i)
        if (m_occurrences.at(i).eventId() == m_selected.first &&
            m_occurrences.at(i).recurrenceIndex() == m_selected.second)
            return i;
    return -1;
}

QList<Occurrence> AgendaView::selectedEvents() const
{
    const int index = selectedIndex();
    return index >= 0 ? QList<Occurrence>{m_occurrences.at(index)} : QList<Occurrence>();
}

void AgendaView::select(int entry)
{
    // A negative entry maps to the {0, -2} key, which means no selection, the same value
    // m_selected starts with.
    const std::pair<qint64, int> key =
        entry >= 0 ? std::pair(m_occurrences.at(entry).eventId(), m_occurrences.at(entry).recurrenceIndex())
                   : std::pair<qint64, int>(0, -2);
    // Re-selecting the current key, or clearing an empty selection, neither repaints nor emits.
    if (key == m_selected)
        return;
    m_selected = key;
    update();
    Q_EMIT selectionChanged();
}

bool AgendaView::selectEvent(const Occurrence &occurrence)
{
    ensureBlocks();
    // Lines run top to bottom, so a multi-day occurrence is selected at its first shown line.
    for (const Line &line : lines()) {
        if (line.occurrence.eventId() != occurrence.eventId() ||
            line.occurrence.recurrenceIndex() != occurrence.recurrenceIndex())
            continue;
        select(int(m_occurrences.indexOf(line.occurrence)));
        // A line cut off at either edge is scrolled so its top meets the view's top; the scroll
        // bar clamps this to its range.
        if (line.rect.top() < 0 || line.rect.bottom() > height())
            m_scrollBar->setValue(m_scrollBar->value() + int(line.rect.top()));
        return true;
    }
    // False when the occurrence is not on any shown day, and the selection is then left as it was.
    return false;
}

void AgendaView::clearSelection()
{
    select(-1);
}

void AgendaView::paintEvent(QPaintEvent *)
{
    ensureBlocks();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int selected = selectedIndex();
    const QList<Line> all = lines();
    QFont bold = font();
    bold.setBold(true);
    for (const Line &line : all) {
        // Lines wholly above or below the viewport are skipped.
        if (line.rect.bottom() < 0 || line.rect.top() > height())
            continue;
        // A multi-day occurrence is highlighted in every block where it appears.
        const bool isSelected = selected >= 0 && line.occurrence == m_occurrences.at(selected);
        const QRectF row = line.rect.adjusted(2, 1, -2, -1);
        if (isSelected)
            painter.fillRect(row, palette().color(QPalette::Highlight).lighter(170));
        const QColor label = EventLabels::color(line.occurrence.labelColor());
        // A 4 px strip at the row's left shows the label colour, or a darker plain event colour
        // when the label has none.
        painter.fillRect(QRectF(row.left(), row.top() + 2, 4, row.height() - 4),
                         label.isValid() ? label : DayViewPainter::plainEventColor(palette()).darker(130));
        // The time column is sized for a long range in the widget font, so it keeps one width for
        // all lines.
        const qreal timesWidth = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 - 00:00:00")) + 12;
        const QRectF timesRect(row.left() + 12, row.top(), timesWidth, row.height());
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(timesRect, Qt::AlignLeft | Qt::AlignVCenter, line.times);
        const QRectF textRect = row.adjusted(timesWidth + 12, 2, -4, -2);
        painter.setFont(bold);
        // The caption fills the top half of the text area in bold and is elided at the right.
        painter.drawText(QRectF(textRect.left(), textRect.top(), textRect.width(), textRect.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(bold).elidedText(line.caption, Qt::ElideRight, textRect.width()));
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // The location fills the lower half in the placeholder colour.
        painter.drawText(QRectF(textRect.left(), textRect.center().y(), textRect.width(), textRect.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(line.location, Qt::ElideRight, int(textRect.width())));
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(line.rect.bottomLeft(), line.rect.bottomRight());
    }
    // The day headers, written bottom to top in the left band.
    painter.setFont(bold);
    for (const Block &block : m_blocks) {
        // Each day's header band spans its whole block, shifted by the scroll value like the
        // lines.
        const QRectF band(0, block.top - m_scrollBar->value(), headerWidth(), block.height);
        if (band.bottom() < 0 || band.top() > height())
            continue;
        painter.fillRect(band.adjusted(0, 0, 0, -1), palette().color(QPalette::Window));
        painter.save();
        // Translating to the band's bottom-left and turning -90° makes text run upward from the
        // bottom; the text rect's width is then the band's height.
        painter.translate(band.left(), band.bottom());
        painter.rotate(-90);
        // Today's header uses the highlight colour, checked against the clock at each paint.
        painter.setPen(block.day == QDate::currentDate() ? palette().color(QPalette::Highlight)
                                                         : palette().color(QPalette::WindowText));
        painter.drawText(QRectF(0, 0, band.height(), band.width()), Qt::AlignCenter, dayHeaderText(block.day, textStore().locale()));
        painter.restore();
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(QPointF(0, band.bottom()), QPointF(width(), band.bottom()));
    }
}

void AgendaView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    // Pins the scroll bar to the right edge at full height.
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // The scroll range and page step depend on the height, so blocks are rebuilt.
    markDirty();
}

void AgendaView::wheelEvent(QWheelEvent *event)
{
    // Wheel scrolling goes through the scroll bar, which applies its own steps and clamping.
    QCoreApplication::sendEvent(m_scrollBar, event);
}

void AgendaView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const Occurrence occurrence = occurrenceAt(event->position().toPoint());
    // A press on empty space clears the selection.
    select(occurrence.isNull() ? -1 : int(m_occurrences.indexOf(occurrence)));
}

void AgendaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Occurrence occurrence = occurrenceAt(event->position().toPoint());
    ViewHitTest hit;
    if (!occurrence.isNull()) {
        hit.kind = ViewHitTest::Kind::Event;
        // The hit's day is the occurrence's start date, even if the click was in a later day's
        // block.
        hit.day = occurrence.start().date();
    }
    Q_EMIT clicked(hit);
}

void AgendaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Occurrence occurrence = occurrenceAt(event->position().toPoint());
    if (!occurrence.isNull())
        Q_EMIT eventDialogRequested(occurrence);
}

void AgendaView::keyPressEvent(QKeyEvent *event)
{
    const QList<Occurrence> shown = visibleEvents();
    const QList<Occurrence> selected = selectedEvents();
    // -1 when nothing is selected; both arrows then clamp to 0 and pick the first event: Down
    // gives 0, and Up gives clamp(-2, 0, n-1) = 0.
    const int position = selected.isEmpty() ? -1 : int(shown.indexOf(selected.first()));
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!shown.isEmpty()) {
            selectEvent(
                shown.at(std::clamp(position + (event->key() == Qt::Key_Down ? 1 : -1), 0, int(shown.size()) - 1)));
            // Emitted after every arrow press with events shown, even when clamping kept the same
            // event.
            Q_EMIT keyboardSelectionChanged();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!selected.isEmpty())
            Q_EMIT eventDialogRequested(selected.first());
        return;
    case Qt::Key_Delete:
        if (!selected.isEmpty())
            Q_EMIT deleteRequested(selected);
        return;
    default:
        // Other keys go to QWidget, which passes them on to the parent.
        QWidget::keyPressEvent(event);
    }
}

} // namespace quorv::scheduler
