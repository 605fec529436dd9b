/*
 * Draws one or more month grids from a first month, with arrows to scroll and a date selection
 * made by click, Ctrl-click or drag. Geometry comes from DateNavigatorLayout, built from the first
 * month, the widget size and font-based metrics. Days that have events are bold; they come from a
 * provider queried for the shown date range. Storage signals only mark that set stale, and the
 * refresh runs on a zero-delay single-shot timer, or at showEvent while hidden, so bursts of
 * changes cause one query. Holidays colour day numbers and supply the tool tips.
 */
#include "platform/scheduler/datenavigator.h"
#include "platform/strings/stringsstore.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace quorv::scheduler {

namespace {

const QColor holidayColor(204, 32, 32);
const QColor todayFrameColor(204, 96, 0);

// Normalises any date to the first of its month, the form m_firstMonth is kept in.
QDate monthOf(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

DateNavigator::DateNavigator(QWidget *parent) : QWidget(parent), m_firstMonth(monthOf(QDate::currentDate()))
{
    setObjectName(QStringLiteral("dateNavigator"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_eventDaysTimer.setSingleShot(true);
    // Zero interval with single shot: several change signals in one event-loop turn end in one
    // refresh.
    m_eventDaysTimer.setInterval(0);
    connect(&m_eventDaysTimer, &QTimer::timeout, this, &DateNavigator::refreshEventDays);
    // The month and day names follow the language of the toolkit's texts.
    connect(&strings::StringsStore::instance(), &strings::StringsStore::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void DateNavigator::setEventDaysProvider(EventDaysProvider provider)
{
    // The provider is called at once, so the bold days match it right away; an empty provider
    // clears them.
    m_eventDaysProvider = std::move(provider);
    refreshEventDays();
}

void DateNavigator::setEventStorage(EventStorage *storage)
{
    if (m_storage)
        disconnect(m_storage, nullptr, this, nullptr);
    m_storage = storage;
    if (!storage) {
        setEventDaysProvider({});
        return;
    }
    for (auto notification : {&EventStorage::eventCreated, &EventStorage::eventChanged, &EventStorage::eventDeleted})
        connect(storage, notification, this, &DateNavigator::eventDaysChanged);
    connect(storage, &EventStorage::reset, this, &DateNavigator::eventDaysChanged);
    setEventDaysProvider(
        [this](QDate from, QDate to) { return m_storage ? m_storage->datesWithEvents(from, to) : QSet<QDate>(); });
}

void DateNavigator::setHolidays(Holidays *holidays)
{
    if (m_holidays)
        disconnect(m_holidays, nullptr, this, nullptr);
    m_holidays = holidays;
    if (m_holidays)
        connect(m_holidays, &Holidays::changed, this, qOverload<>(&QWidget::update));
    update();
}

void DateNavigator::setToday(QDate today)
{
    m_today = today;
    update();
}

QDate DateNavigator::today() const
{
    // An unset or invalid override falls back to the system date at each call.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void DateNavigator::setFirstMonth(QDate month)
{
    // An invalid date, or a date in the month already first, changes nothing and emits no signal.
    if (!month.isValid() || monthOf(month) == m_firstMonth)
        return;
    m_firstMonth = monthOf(month);
    // Read at once, so the months scrolled to never show another month's bold days.
    if (isVisible())
        refreshEventDays();
    else
        m_eventDaysStale = true;
    update();
    Q_EMIT firstMonthChanged(m_firstMonth);
}

void DateNavigator::scrollMonths(int months)
{
    setFirstMonth(m_firstMonth.addMonths(months));
}

void DateNavigator::setSelectedDates(const QList<QDate> &dates)
{
    m_selection.setDates(dates);
    // The dates are read back from the selection, so ensureVisible uses the first of whatever it
    // kept.
    const QList<QDate> chosen = m_selection.dates();
    if (!chosen.isEmpty())
        ensureVisible(chosen.first());
    update();
}

DateNavigatorLayout DateNavigator::currentLayout() const
{
    return DateNavigatorLayout(m_firstMonth, size(), metrics());
}

QSize DateNavigator::sizeHint() const
{
    // One month's size, so the widget asks for a single month and shows more if given room.
    return DateNavigatorLayout::sizeFor(1, metrics());
}

QSize DateNavigator::minimumSizeHint() const
{
    return sizeHint();
}

// The fetch is only marked stale here; showEvent catches up while hidden and the timer batches
// changes while visible.
void DateNavigator::eventDaysChanged()
{
    m_eventDaysStale = true;
    if (isVisible())
        m_eventDaysTimer.start();
}

void DateNavigator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_eventDaysStale)
        refreshEventDays();
}

void DateNavigator::refreshEventDays()
{
    // Stopping the timer keeps a queued refresh from repeating this one.
    m_eventDaysTimer.stop();
    m_eventDaysStale = false;
    m_eventDays.clear();
    if (m_eventDaysProvider) {
        const DateNavigatorLayout layout = currentLayout();
        // Only the date range now on screen is queried, including days shown from neighbouring
        // months.
        m_eventDays = m_eventDaysProvider(layout.firstShownDate(), layout.lastShownDate());
    }
    update();
}

bool DateNavigator::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QDate date = currentLayout().dateAt(help->pos());
        const QStringList names = (m_holidays && date.isValid()) ? m_holidays->holidaysOn(date) : QStringList();
        if (names.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), names.join(QLatin1Char('\n')), this);
        // Returning true, even after hiding, stops QWidget from showing any tool tip of its own.
        return true;
    }
    return QWidget::event(event);
}

void DateNavigator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const DateNavigatorLayout layout = currentLayout();
    for (int index = 0; index < layout.monthCount(); ++index)
        paintMonth(painter, layout, index);
    paintArrow(painter, layout.previousArrowRect(), false);
    paintArrow(painter, layout.nextArrowRect(), true);
}

void DateNavigator::paintMonth(QPainter &painter, const DateNavigatorLayout &layout, int index) const
{
    // Names come from the strings store's locale, not the widget's, matching the constructor's
    // repaint on store changes.
    const QLocale locale = strings::StringsStore::instance().locale();
    const QDate month = layout.month(index);
    QFont titleFont = font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(layout.titleRect(index), Qt::AlignCenter,
                     locale.standaloneMonthName(month.month()) + QLatin1Char(' ') + QString::number(month.year()));

    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    for (int column = 0; column < DateNavigatorLayout::daysPerWeek; ++column)
        painter.drawText(layout.weekdayRect(index, column), Qt::AlignCenter,
                         locale.standaloneDayName(column + 1, QLocale::NarrowFormat));
    const QRect weekdays = layout.weekdayRect(index, 0).united(layout.weekdayRect(index, 6));
    painter.drawLine(weekdays.bottomLeft(), weekdays.bottomRight());

    const QDate today = this->today();
    const QList<QDate> chosen = m_selection.dates();
    QFont boldFont = font();
    boldFont.setBold(true);
    for (int week = 0; week < DateNavigatorLayout::weeksPerMonth; ++week) {
        for (int column = 0; column < DateNavigatorLayout::daysPerWeek; ++column) {
            if (!layout.isCellShown(index, week, column))
                continue;
            const QDate date = layout.cellDate(index, week, column);
            const QRect cell = layout.cellRect(index, week, column);
            const bool selected = chosen.contains(date);
            if (selected)
                painter.fillRect(cell, palette().highlight());
            // Colour priority: selection first, then holiday red, then the dim colour for days
            // from a neighbouring month, else normal text.
            QColor textColor = palette().color(QPalette::Text);
            if (selected)
                textColor = palette().color(QPalette::HighlightedText);
            else if (m_holidays && m_holidays->isHoliday(date))
                textColor = holidayColor;
            else if (date.month() != month.month())
                textColor = palette().color(QPalette::PlaceholderText);
            painter.setPen(textColor);
            // Bold marks days that the last provider query said have events.
            painter.setFont(m_eventDays.contains(date) ? boldFont : font());
            painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
            // Today keeps its outline frame when it is also selected or a holiday.
            if (date == today) {
                painter.setPen(todayFrameColor);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void DateNavigator::paintArrow(QPainter &painter, const QRect &rect, bool forward) const
{
    const QPointF centre = QRectF(rect).center();
    // In a 20×20 rect half is 4: the tip sits 4 px beside the centre and the base 4 px on the
    // other side, spanning ±5.6 px vertically.
    const qreal half = std::min(rect.width(), rect.height()) / 5.0;
    QPainterPath triangle;
    const qreal tip = forward ? half : -half;
    triangle.moveTo(centre.x() + tip, centre.y());
    triangle.lineTo(centre.x() - tip, centre.y() - half * 1.4);
    triangle.lineTo(centre.x() - tip, centre.y() + half * 1.4);
    triangle.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Text));
    painter.drawPath(triangle);
    painter.restore();
}

void DateNavigator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const DateNavigatorLayout layout = currentLayout();
    const QPoint point = event->position().toPoint();
    // The arrows are tested before the day cells, so a click on an arrow never selects a date.
    if (layout.previousArrowRect().contains(point))
        return scrollMonths(-1);
    if (layout.nextArrowRect().contains(point))
        return scrollMonths(1);
    const QDate date = layout.dateAt(point);
    if (!date.isValid())
        return;
    // The selection before the press is kept so selectionChanged is emitted only when the press
    // changed it.
    m_selectionAtPress = m_selection.dates();
    // Ctrl adds to the selection rather than replacing it, as far as the selection object applies
    // the flag.
    m_selection.press(date, event->modifiers().testFlag(Qt::ControlModifier));
    update();
    if (m_selection.dates() != m_selectionAtPress)
        Q_EMIT selectionChanged(m_selection.dates());
}

void DateNavigator::mouseMoveEvent(QMouseEvent *event)
{
    // Without a press-started drag, movement is left to QWidget.
    if (!m_selection.isDragging())
        return QWidget::mouseMoveEvent(event);
    const QList<QDate> before = m_selection.dates();
    // The date under the cursor may be invalid over a title or gap; the selection object receives
    // it as is.
    m_selection.dragTo(currentLayout().dateAt(event->position().toPoint()));
    if (m_selection.dates() != before) {
        update();
        Q_EMIT selectionChanged(m_selection.dates());
    }
}

void DateNavigator::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends any drag, even on a button that never started one.
    m_selection.release();
    QWidget::mouseReleaseEvent(event);
}

void DateNavigator::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units: a delta of 240 gives 2 and scrolls back two months. Smaller partial
    // deltas give 0 and are dropped.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        scrollMonths(-steps);
    // Accepted even when nothing scrolled, so the wheel does not reach the parent.
    event->accept();
}

void DateNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size can change how many months fit, and so the shown date range.
    eventDaysChanged();
}

void DateNavigator::changeEvent(QEvent *event)
{
    // Font and locale affect the metrics and so the size hint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

DateNavigatorMetrics DateNavigator::metrics() const
{
    const QFontMetrics fm = fontMetrics();
    DateNavigatorMetrics result;
    // Cells fit the wider of a two-digit number and every narrow weekday name, plus 8 px.
    int widest = fm.horizontalAdvance(QStringLiteral("00"));
    const QLocale locale = strings::StringsStore::instance().locale();
    for (int day = 1; day <= DateNavigatorLayout::daysPerWeek; ++day)
        widest = std::max(widest, fm.horizontalAdvance(locale.standaloneDayName(day, QLocale::NarrowFormat)));
    result.cellWidth = widest + 8;
    result.cellHeight = fm.height() + 4;
    result.weekdayRowHeight = fm.height() + 4;
    result.titleHeight = fm.height() + 8;
    result.padding = 6;
    return result;
}

void DateNavigator::ensureVisible(QDate date)
{
    const DateNavigatorLayout layout = currentLayout();
    const QDate lastMonth = layout.month(layout.monthCount() - 1);
    // A date before the first month becomes the first month; one after the last shown month is
    // placed in the last slot. With 2 months shown and a May date, April becomes first.
    if (date < m_firstMonth)
        setFirstMonth(date);
    else if (monthOf(date) > lastMonth)
        setFirstMonth(monthOf(date).addMonths(1 - layout.monthCount()));
}

} // namespace quorv::scheduler
