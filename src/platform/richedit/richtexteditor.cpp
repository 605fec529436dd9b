#include "richtexteditor.h"

#include "pastedfragment.h"

#include <QApplication>
#include <QInputMethod>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace quorv::richedit {

RichTextEditor::RichTextEditor(QWidget *parent) : QTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The wrapping width follows the view: its width divided by the zoom.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    routeTextControl();
    // QTextEdit sets the scroll range itself after a resize or a new alignment, for an unzoomed
    // view; the range is put right at once, the page step once that work is done.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RichTextEditor::updateScrollRange);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RichTextEditor::updatePageStep,
            Qt::QueuedConnection);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RichTextEditor::updateScrollRange);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::restartCaretBlink);
    fitToView();
}

// QTextEdit sizes its scroll range, keeps its caret in view and repaints in document pixels as if
// they were the viewport's. Its text control's requests come here instead and are met at the
// current zoom; at 100 % they come to the same.
void RichTextEditor::routeTextControl()
{
    QObject *control = nullptr;
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl"))
            control = child;
    }
    const bool routed = control &&
                        disconnect(control, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(_q_adjustScrollbars())) &&
                        disconnect(control, SIGNAL(updateRequest(QRectF)), this, SLOT(_q_repaintContents(QRectF))) &&
                        disconnect(control, SIGNAL(visibilityRequest(QRectF)), this, SLOT(_q_ensureVisible(QRectF)));
    if (!routed) {
        qWarning("RichTextEditor: this Qt's text editor is built differently; a zoomed view will not scroll right");
        return;
    }
    connect(control, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(followDocumentSize(QSizeF)));
    connect(control, SIGNAL(updateRequest(QRectF)), this, SLOT(repaintDocumentRect(QRectF)));
    connect(control, SIGNAL(visibilityRequest(QRectF)), this, SLOT(showDocumentRect(QRectF)));
}

void RichTextEditor::setZoomFactor(double factor)
{
    if (std::isnan(factor))
        return;
    factor = std::clamp(factor, minimumZoom, maximumZoom);
    // Steps of 0.1 out and back in come to 1 give or take rounding: that is 100 %, drawn as QTextEdit draws.
    if (qFuzzyCompare(factor, 1.0))
        factor = 1.0;
    if (factor == m_zoom)
        return;
    const QTextCursor top = cursorForPosition(QPoint(0, 0));
    const int topBefore = cursorRect(top).top();
    m_zoom = factor;
    fitToView();
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + cursorRect(top).top() - topBefore);
    viewport()->update();
    restartCaretBlink();
    Q_EMIT zoomFactorChanged(m_zoom);
}

void RichTextEditor::fitToView()
{
    const int width = qMax(1, int(viewport()->width() / m_zoom));
    if (width != lineWrapColumnOrWidth())
        setLineWrapColumnOrWidth(width);
    updateScrollRange();
    updatePageStep();
}

void RichTextEditor::followDocumentSize(const QSizeF &size)
{
    m_documentHeight = size.height();
    updateScrollRange();
}

// In document pixels, like QTextEdit's own offsets: the range ends where the document's end
// meets the view's bottom at this zoom.
void RichTextEditor::updateScrollRange()
{
    const qreal shown = viewport()->height() / m_zoom;
    verticalScrollBar()->setRange(0, qMax(0, int(std::ceil(m_documentHeight - shown))));
    horizontalScrollBar()->setRange(0, 0);
}

void RichTextEditor::updatePageStep()
{
    verticalScrollBar()->setPageStep(qMax(1, int(viewport()->height() / m_zoom)));
}

void RichTextEditor::repaintDocumentRect(const QRectF &rect)
{
    if (!rect.isValid()) {
        viewport()->update();
        return;
    }
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF shown((rect.topLeft() - offset) * m_zoom, rect.size() * m_zoom);
    // Cut to the viewport before rounding to pixels: the document asks for "everything" with a
    // rectangle so large that its pixel edges overflow int.
    viewport()->update((shown.adjusted(-1, -1, 1, 1) & QRectF(viewport()->rect())).toAlignedRect());
}

void RichTextEditor::showDocumentRect(const QRectF &rect)
{
    QScrollBar *bar = verticalScrollBar();
    const qreal shown = viewport()->height() / m_zoom;
    if (rect.top() < bar->value())
        bar->setValue(int(std::floor(rect.top())));
    else if (rect.bottom() > bar->value() + shown)
        bar->setValue(int(std::ceil(rect.bottom() - shown)));
}

void RichTextEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitToView();
}

void RichTextEditor::scrollContentsBy(int dx, int dy)
{
    if (!isZoomed()) {
        QTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    // A step of whole document pixels is no whole number of screen pixels: draw the view again.
    viewport()->update();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

// What QTextEdit's text control would draw, but for the caret, which is drawn unscaled.
QAbstractTextDocumentLayout::PaintContext RichTextEditor::paintContext() const
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.cursorPosition = -1;
    const QList<ExtraSelection> extras = extraSelections();
    for (const ExtraSelection &extra : extras)
        context.selections.append({extra.cursor, extra.format});
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection{cursor, {}};
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        selection.format.setBackground(context.palette.brush(group, QPalette::Highlight));
        selection.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
        QStyleOption option;
        option.initFrom(this);
        if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        context.selections.append(selection);
    }
    return context;
}

void RichTextEditor::paintEvent(QPaintEvent *event)
{
    if (!isZoomed()) {
        QTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF exposed(QPointF(event->rect().topLeft()) / m_zoom + offset, QSizeF(event->rect().size()) / m_zoom);
    painter.scale(m_zoom, m_zoom);
    painter.translate(-offset);
    QAbstractTextDocumentLayout::PaintContext context = paintContext();
    context.clip = exposed;
    document()->documentLayout()->draw(&painter, context);
    if (document()->isEmpty() && !placeholderText().isEmpty()) {
        const qreal margin = document()->documentMargin();
        painter.setPen(palette().placeholderText().color());
        painter.drawText(QRectF(offset, QSizeF(viewport()->size()) / m_zoom).adjusted(margin, margin, -margin, -margin),
                         Qt::AlignTop | Qt::TextWordWrap, placeholderText());
    }
    painter.resetTransform();
    if (m_caretShown && hasFocus() && (textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard)))
        painter.fillRect(caretRect(), palette().text());
}

QRect RichTextEditor::caretRect() const
{
    const QRect unzoomed = cursorRect();
    return QRectF(unzoomed.x() * m_zoom, unzoomed.y() * m_zoom, cursorWidth(), unzoomed.height() * m_zoom)
        .toAlignedRect();
}

void RichTextEditor::restartCaretBlink()
{
    m_caretShown = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (isZoomed() && hasFocus() && flashTime > 0)
        m_caretBlink.start(flashTime / 2, this);
    else
        m_caretBlink.stop();
    updateCaret();
}

void RichTextEditor::updateCaret()
{
    if (isZoomed())
        viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
}

void RichTextEditor::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_caretBlink.timerId()) {
        m_caretShown = !m_caretShown;
        updateCaret();
        return;
    }
    if (event->timerId() == m_edgeScroll.timerId()) {
        scrollTowardsPointer();
        return;
    }
    QTextEdit::timerEvent(event);
}

void RichTextEditor::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    restartCaretBlink();
}

void RichTextEditor::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    m_caretBlink.stop();
    m_caretShown = false;
    updateCaret();
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return isPastable(source, acceptRichText());
}

void RichTextEditor::insertFromMimeData(const QMimeData *source)
{
    const QTextDocumentFragment fragment = pastedFragment(source, acceptRichText());
    if (fragment.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertFragment(fragment);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QVariant RichTextEditor::loadResource(int type, const QUrl &)
{
    return inertResource(type);
}

} // namespace quorv::richedit
