#pragma once

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QTextEdit>

namespace quorv::richedit {

// A rich-text editor with a zoom of its own and pasting that keeps documents lean.
// - The zoom factor (1 = 100 %, the start value) changes what is shown and nothing else: the
//   document, what toHtml() returns, its modified flag and its undo stack stay as they are, and a
//   text loaded later is shown at the current zoom. Every size zooms alike (points and pixels,
//   borders, margins, indents), because the view draws the document through a scaled painter
//   and maps pointer positions back; the document is laid out as wide as the view shows it, so
//   the text wraps at the widget's edge at every zoom. Ctrl + wheel zooms too.
//   QTextEdit's cursorRect(), cursorForPosition() and anchorAt() are not virtual: they keep
//   measuring in unzoomed units, a viewport position divided by the zoom factor.
// - The vertical scroll bar is always shown, so the wrapping width does not change when the text
//   outgrows the view; there is no horizontal scroll bar.
// - Pasting and dropping insert what pastedFragment() makes of the data: text and formatting,
//   never a picture, large HTML as plain text. The editor loads no resource its text names (no
//   file, no address): what it shows comes from the document alone.
class RichTextEditor : public QTextEdit
{
    Q_OBJECT
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor NOTIFY zoomFactorChanged)

public:
    static constexpr double minimumZoom = 1.0 / 64;
    static constexpr double maximumZoom = 64;

    explicit RichTextEditor(QWidget *parent = nullptr);

    double zoomFactor() const { return m_zoom; }
    // A factor at or beyond a bound becomes the bound; one that is not a number changes nothing.
    // The text at the top of the view stays there.
    void setZoomFactor(double factor);

    using QTextEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void zoomFactorChanged(double factor);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QVariant loadResource(int type, const QUrl &name) override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private Q_SLOTS:
    // The text control's requests, in document pixels, met at the current zoom.
    void followDocumentSize(const QSizeF &size);
    void repaintDocumentRect(const QRectF &rect);
    void showDocumentRect(const QRectF &rect);

private:
    bool isZoomed() const { return m_zoom != 1.0; }
    void routeTextControl();
    void fitToView();
    void updateScrollRange();
    void updatePageStep();
    void movePage(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode);
    void followPointerBeyondEdge(const QMouseEvent *event);
    void scrollTowardsPointer();
    QAbstractTextDocumentLayout::PaintContext paintContext() const;
    QRect caretRect() const;
    void restartCaretBlink();
    void updateCaret();

    double m_zoom = 1;
    qreal m_documentHeight = 0;
    bool m_caretShown = false;
    QBasicTimer m_caretBlink;
    QBasicTimer m_edgeScroll;
};

} // namespace quorv::richedit
