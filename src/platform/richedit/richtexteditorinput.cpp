// The editor's input at any zoom: QTextEdit's own handling is given pointer positions divided by
// the zoom (it adds its scroll offset, which is in document pixels); keys and the wheel that
// measure the view are answered here.
#include "richtexteditor.h"

#include <QGuiApplication>
#include <QScrollBar>

#include <cmath>

namespace quorv::richedit {

namespace {

constexpr double wheelZoomStep = 0.1;

// At 100 % the event goes as it came.
template <typename Handle> void forwardUnzoomed(QMouseEvent *event, double zoom, Handle handle)
{
    if (zoom == 1.0) {
        handle(event);
        return;
    }
    QMouseEvent unzoomed(event->type(), event->position() / zoom, event->scenePosition(), event->globalPosition(),
                         event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    unzoomed.setTimestamp(event->timestamp());
    handle(&unzoomed);
    event->setAccepted(unzoomed.isAccepted());
}

// The answer QTextEdit gave to the unzoomed copy of a drag or drop is the event's answer.
void takeAnswer(QDropEvent *event, const QDropEvent &unzoomed)
{
    event->setDropAction(unzoomed.dropAction());
    event->setAccepted(unzoomed.isAccepted());
}

} // namespace

void RichTextEditor::keyPressEvent(QKeyEvent *event)
{
    static const struct
    {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    } pageKeys[] = {{QKeySequence::MoveToNextPage, QTextCursor::Down, QTextCursor::MoveAnchor},
                    {QKeySequence::MoveToPreviousPage, QTextCursor::Up, QTextCursor::MoveAnchor},
                    {QKeySequence::SelectNextPage, QTextCursor::Down, QTextCursor::KeepAnchor},
                    {QKeySequence::SelectPreviousPage, QTextCursor::Up, QTextCursor::KeepAnchor}};
    if (isZoomed() && (textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard))) {
        for (const auto &page : pageKeys) {
            if (event->matches(page.key)) {
                movePage(page.operation, page.mode);
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

// A page is what the view shows at this zoom; QTextEdit's own page move measures it unzoomed.
void RichTextEditor::movePage(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode)
{
    QTextCursor cursor = textCursor();
    const qreal page = viewport()->height() / m_zoom;
    const int start = cursorRect(cursor).top();
    bool moved = false;
    do {
        moved = cursor.movePosition(operation, mode);
    } while (moved && std::abs(cursorRect(cursor).top() - start) < page);
    if (moved) {
        const bool down = operation == QTextCursor::Down;
        cursor.movePosition(down ? QTextCursor::Up : QTextCursor::Down, mode);
        updatePageStep();
        verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                                : QAbstractSlider::SliderPageStepSub);
    }
    setTextCursor(cursor);
}

void RichTextEditor::wheelEvent(QWheelEvent *event)
{
    // QTextEdit would zoom a read-only text by changing its font, and so its HTML.
    if (event->modifiers() & Qt::ControlModifier) {
        setZoomFactor(m_zoom + wheelZoomStep * event->angleDelta().y() / 120.0);
        event->accept();
        return;
    }
    QTextEdit::wheelEvent(event);
}

void RichTextEditor::mousePressEvent(QMouseEvent *event)
{
    forwardUnzoomed(event, m_zoom, [this](QMouseEvent *unzoomed) { QTextEdit::mousePressEvent(unzoomed); });
}

void RichTextEditor::mouseMoveEvent(QMouseEvent *event)
{
    forwardUnzoomed(event, m_zoom, [this](QMouseEvent *unzoomed) { QTextEdit::mouseMoveEvent(unzoomed); });
    followPointerBeyondEdge(event);
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent *event)
{
    m_edgeScroll.stop();
    forwardUnzoomed(event, m_zoom, [this](QMouseEvent *unzoomed) { QTextEdit::mouseReleaseEvent(unzoomed); });
}

void RichTextEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    forwardUnzoomed(event, m_zoom, [this](QMouseEvent *unzoomed) { QTextEdit::mouseDoubleClickEvent(unzoomed); });
}

// QTextEdit scrolls while a selecting drag is outside the view, as far as it can tell. Zoomed in,
// the pointer it is given (the position divided by the zoom) can still be inside while the real
// one is below or right of the view: the scrolling is done here then.
void RichTextEditor::followPointerBeyondEdge(const QMouseEvent *event)
{
    const QRect view = viewport()->rect();
    const bool outsideUnseen =
        !view.contains(event->position().toPoint()) && view.contains((event->position() / m_zoom).toPoint());
    if ((event->buttons() & Qt::LeftButton) && outsideUnseen) {
        if (!m_edgeScroll.isActive())
            m_edgeScroll.start(50, this);
    } else {
        m_edgeScroll.stop();
    }
}

void RichTextEditor::scrollTowardsPointer()
{
    const QPoint global = QCursor::pos();
    const QPoint position = viewport()->mapFromGlobal(global);
    verticalScrollBar()->triggerAction(position.y() < 0 ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
    QMouseEvent move(QEvent::MouseMove, position, viewport()->mapTo(window(), position), global, Qt::NoButton,
                     Qt::LeftButton, QGuiApplication::keyboardModifiers());
    mouseMoveEvent(&move);
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isZoomed()) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    // A menu asked for from the keyboard comes at the caret, in QTextEdit's own units already.
    const bool atCaret = event->reason() == QContextMenuEvent::Keyboard;
    const QPoint position = atCaret ? event->pos() : (QPointF(event->pos()) / m_zoom).toPoint();
    const QPoint global =
        atCaret ? viewport()->mapToGlobal((QPointF(position) * m_zoom).toPoint()) : event->globalPos();
    QContextMenuEvent unzoomed(event->reason(), position, global, event->modifiers());
    QTextEdit::contextMenuEvent(&unzoomed);
    event->setAccepted(unzoomed.isAccepted());
}

void RichTextEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isZoomed()) {
        QTextEdit::dragMoveEvent(event);
        return;
    }
    QDragMoveEvent unzoomed((event->position() / m_zoom).toPoint(), event->possibleActions(), event->mimeData(),
                            event->buttons(), event->modifiers());
    QTextEdit::dragMoveEvent(&unzoomed);
    takeAnswer(event, unzoomed);
}

void RichTextEditor::dropEvent(QDropEvent *event)
{
    if (!isZoomed()) {
        QTextEdit::dropEvent(event);
        return;
    }
    QDropEvent unzoomed(event->position() / m_zoom, event->possibleActions(), event->mimeData(), event->buttons(),
                        event->modifiers());
    QTextEdit::dropEvent(&unzoomed);
    takeAnswer(event, unzoomed);
}

QVariant RichTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant value = QTextEdit::inputMethodQuery(query);
    if (!isZoomed() || (query != Qt::ImCursorRectangle && query != Qt::ImAnchorRectangle))
        return value;
    const QRectF unzoomed = value.toRectF();
    return QRectF(unzoomed.topLeft() * m_zoom, unzoomed.size() * m_zoom).toRect();
}

} // namespace quorv::richedit
