/*
 * Connects the command table's editing entries to whichever text control has the keyboard focus.
 * The constructor binds each named command to a handler and then follows
 * QApplication::focusChanged: followFocus keeps m_target on the focused line edit, text edit or
 * plain text edit, and updateStates enables what that target can serve. Clipboard, undo and
 * select-all commands call the target's slot of the same name through run. The rich-text commands,
 * bound through bindRich, act only on an editable QTextEdit that accepts rich text, and afterwards
 * refresh the format checks, which that editor's caret moves refresh too.
 */
#include "standardeditcommands.h"

#include "commandtable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <functional>

namespace quorv::app {

namespace {

bool isTextControl(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget);
}

// Anything that is not one of the three text controls counts as read-only, so the editing commands
// stay off for it.
bool isReadOnly(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->isReadOnly();
    return true;
}

// The text controls' focus lands on their viewport's parent; walk up to the control itself.
QWidget *textControlAt(QWidget *widget)
{
    // The walk stops at the enclosing window, so a focus inside a dialog never picks a text
    // control of the window behind it.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (isTextControl(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The format starts empty and gets only the one property that change sets, so merging it alters
// that property and leaves the rest of the text's format as it was.
void mergeFormat(QTextEdit *edit, const std::function<void(QTextCharFormat &)> &change)
{
    QTextCharFormat format;
    change(format);
    QTextCursor cursor = edit->textCursor();
    if (!cursor.hasSelection()) {
        // Inside a word the word takes the format; at its edge only what is typed next does, so
        // that the key pressed before and after a word formats just that word.
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        // Example: in "hello" with the caret at position 4, the word spans 0 to 5 and 0 < 4 < 5,
        // so the whole word is formatted. At position 5, 5 < 5 fails, and only the typing format
        // changes.
        if (word.selectionStart() < cursor.position() && cursor.position() < word.selectionEnd())
            cursor = word;
    }
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    // The typing format is merged as well, so the characters typed next match, whether or not a
    // selection was formatted.
    edit->mergeCurrentCharFormat(format);
}

void toggleList(QTextEdit *edit, QTextListFormat::Style style)
{
    QTextCursor cursor = edit->textCursor();
    // A second press in a list of the same style takes the caret's block out of it. In a list of
    // another style, or outside any list, createList makes a new list.
    if (QTextList *list = cursor.currentList(); list && list->format().style() == style) {
        QTextBlockFormat block = cursor.blockFormat();
        list->remove(cursor.block());
        block.setIndent(0);
        cursor.setBlockFormat(block);
        return;
    }
    cursor.createList(style);
}

void changeIndent(QTextEdit *edit, int by)
{
    QTextCursor cursor = edit->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    // qMax keeps the indent at zero or above: decreasing it on an unindented block leaves it at 0.
    block.setIndent(qMax(0, block.indent() + by));
    cursor.setBlockFormat(block);
}

void changeFontSize(QTextEdit *edit, qreal by)
{
    const qreal size = edit->currentCharFormat().font().pointSizeF();
    mergeFormat(edit, [&](QTextCharFormat &format) {
        // pointSizeF is below zero when the size is given in pixels or not set; 10 points is then
        // the base. Example: 10 + 1 gives 11. The result is clamped to 4 through 96, so decreasing
        // from 4 stays at 4.
        format.setFontPointSize(qBound(4.0, (size > 0 ? size : 10.0) + by, 96.0));
    });
}

} // namespace

StandardEditCommands::StandardEditCommands(CommandTable &commands, QObject *parent)
    : QObject(parent), m_commands(commands)
{
    // run looks up the named slot at run time, which each of the three control types has, so one
    // handler serves them all.
    bind("EditCut1", [this] { run("cut"); });
    bind("EditCopy1", [this] { run("copy"); });
    bind("EditPaste1", [this] { run("paste"); });
    bind("EditSelectAll1", [this] { run("selectAll"); });
    bind("EditUndo1", [this] { run("undo"); });
    bind("dxRichEditControlUndo1", [this] { run("undo"); });
    bind("dxRichEditControlRedo1", [this] { run("redo"); });
    // Delete has no slot shared by the three controls, so it is chosen by type. deleteChar on a
    // copy of the text cursor still edits the document: it removes the selection, or else the
    // character after the caret.
    bind("EditDelete1", [this] {
        if (auto *line = qobject_cast<QLineEdit *>(m_target.data()))
            line->del();
        else if (auto *text = qobject_cast<QTextEdit *>(m_target.data()))
            text->textCursor().deleteChar();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_target.data()))
            plain->textCursor().deleteChar();
    });

    bindRich("FormatRichEditBold1", [this](QTextEdit *edit) {
        // The command's checked state, as it stands when the handler runs, decides whether the
        // format is set or cleared.
        const bool on = m_commands["FormatRichEditBold1"]->isChecked();
        mergeFormat(edit, [on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    bindRich("FormatRichEditItalic1", [this](QTextEdit *edit) {
        const bool on = m_commands["FormatRichEditItalic1"]->isChecked();
        mergeFormat(edit, [on](QTextCharFormat &f) { f.setFontItalic(on); });
    });
    bindRich("FormatRichEditUnderline1", [this](QTextEdit *edit) {
        const bool on = m_commands["FormatRichEditUnderline1"]->isChecked();
        mergeFormat(edit, [on](QTextCharFormat &f) { f.setFontUnderline(on); });
    });
    bindRich("FormatRichEditStrikeOut1", [this](QTextEdit *edit) {
        const bool on = m_commands["FormatRichEditStrikeOut1"]->isChecked();
        mergeFormat(edit, [on](QTextCharFormat &f) { f.setFontStrikeOut(on); });
    });
    bindRich("FormatRichEditBullets1", [](QTextEdit *edit) { toggleList(edit, QTextListFormat::ListDisc); });
    bindRich("dxRichEditControlToggleBulletedList1",
             [](QTextEdit *edit) { toggleList(edit, QTextListFormat::ListDisc); });
    bindRich("dxRichEditControlToggleSimpleNumberingList1",
             [](QTextEdit *edit) { toggleList(edit, QTextListFormat::ListDecimal); });
    // AlignAbsolute makes left and right literal sides even in right-to-left text. Centre needs no
    // such flag.
    bindRich("FormatRichEditAlignLeft1",
             [](QTextEdit *edit) { edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
    bindRich("FormatRichEditAlignRight1",
             [](QTextEdit *edit) { edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
    bindRich("FormatRichEditAlignCenter1", [](QTextEdit *edit) { edit->setAlignment(Qt::AlignHCenter); });
    bindRich("dxRichEditControlIncrementIndent1", [](QTextEdit *edit) { changeIndent(edit, 1); });
    bindRich("dxRichEditControlDecrementIndent1", [](QTextEdit *edit) { changeIndent(edit, -1); });
    bindRich("dxRichEditControlIncreaseFontSize1", [](QTextEdit *edit) { changeFontSize(edit, 1); });
    bindRich("dxRichEditControlDecreaseFontSize1", [](QTextEdit *edit) { changeFontSize(edit, -1); });

    // Every focus change in the application re-targets the commands. The focus at construction is
    // read once, so the states are right before the first change.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
    m_target = textControlAt(QApplication::focusWidget());
    updateStates();
}

void StandardEditCommands::bind(const char *name, std::function<void()> handler)
{
    m_commands.bindHandler(QString::fromLatin1(name), this, std::move(handler));
}

// A rich-text command acts on the focused rich-text editor only, and shows its state afterwards.
void StandardEditCommands::bindRich(const char *name, const std::function<void(QTextEdit *)> &change)
{
    // The action is kept so that updateStates can enable or disable every rich-text command
    // together.
    m_richCommands << m_commands[name];
    bind(name, [this, change] {
        if (QTextEdit *edit = richTarget())
            change(edit);
        // The checks are refreshed even without a rich target, which shows them all cleared.
        updateFormatChecks();
    });
}

void StandardEditCommands::run(const char *method)
{
    // With no target the command does nothing.
    if (m_target)
        QMetaObject::invokeMethod(m_target, method);
}

QTextEdit *StandardEditCommands::richTarget() const
{
    auto *edit = qobject_cast<QTextEdit *>(m_target.data());
    // A read-only editor, or one that takes plain text only, gives no rich target, so the format
    // commands are disabled on it.
    return edit && edit->acceptRichText() && !edit->isReadOnly() ? edit : nullptr;
}

void StandardEditCommands::followFocus(QWidget *now)
{
    QWidget *control = textControlAt(now);
    // Focus moving to a tool bar button or a menu keeps the editor as the target.
    if (!control && now && now->focusPolicy() == Qt::NoFocus)
        return;
    if (control == m_target)
        return;
    // Only one editor's caret is followed at a time. The old connection is dropped before the
    // target changes, so the previous editor's caret moves stop touching the checks.
    disconnect(m_formatConnection);
    m_target = control;
    if (auto *edit = qobject_cast<QTextEdit *>(control))
        m_formatConnection =
            connect(edit, &QTextEdit::cursorPositionChanged, this, &StandardEditCommands::updateFormatChecks);
    updateStates();
}

void StandardEditCommands::updateStates()
{
    // Copy and select all only read, so any text control enables them. Cut, paste, undo, redo and
    // delete also need it editable.
    const bool any = m_target;
    const bool editable = any && !isReadOnly(m_target);
    for (const char *name : {"EditCopy1", "EditSelectAll1"})
        m_commands[name]->setEnabled(any);
    for (const char *name :
         {"EditCut1", "EditPaste1", "EditUndo1", "EditDelete1", "dxRichEditControlUndo1", "dxRichEditControlRedo1"})
        m_commands[name]->setEnabled(editable);
    const bool rich = richTarget();
    for (QAction *command : std::as_const(m_richCommands))
        command->setEnabled(rich);
    updateFormatChecks();
}

void StandardEditCommands::updateFormatChecks()
{
    QTextEdit *edit = richTarget();
    // With no rich target the default format and an empty alignment give false for every check, so
    // all format commands show unchecked.
    const QTextCharFormat format = edit ? edit->currentCharFormat() : QTextCharFormat();
    const Qt::Alignment alignment = edit ? edit->alignment() : Qt::Alignment();
    m_commands["FormatRichEditBold1"]->setChecked(format.fontWeight() >= QFont::Bold);
    m_commands["FormatRichEditItalic1"]->setChecked(format.fontItalic());
    m_commands["FormatRichEditUnderline1"]->setChecked(format.fontUnderline());
    m_commands["FormatRichEditStrikeOut1"]->setChecked(format.fontStrikeOut());
    m_commands["FormatRichEditBullets1"]->setChecked(edit && edit->textCursor().currentList());
    // Alignment is tested bit by bit: the left command's AlignLeft | AlignAbsolute still has the
    // AlignLeft bit, so its check stays on.
    m_commands["FormatRichEditAlignLeft1"]->setChecked(edit && (alignment & Qt::AlignLeft));
    m_commands["FormatRichEditAlignRight1"]->setChecked(edit && (alignment & Qt::AlignRight));
    m_commands["FormatRichEditAlignCenter1"]->setChecked(edit && (alignment & Qt::AlignHCenter));
}

} // namespace quorv::app
