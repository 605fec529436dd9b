/*
 * Provides grid cell delegates for check boxes, colour swatches, glyphs, key-to-text lookups,
 * dates and free text with suggestions, plus columnOfField for finding a model's column by header
 * text. The painting delegates draw the style's item background without text, then draw their own
 * content. The editing delegates build a widget in createEditor, fill it in setEditorData and
 * write it back in setModelData. LookupDelegate caches its key-to-text pairs until its row model
 * reports a change. SuggestionDelegate filters keys in the completer popup so that Enter there
 * commits and closes the cell.
 */
#include "griddelegates.h"

#include "platform/data/storedcolour.h"
#include "platform/glyphs/glyphlist.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace quorv::grid {

int columnOfField(const QAbstractItemModel *model, const QString &field)
{
    if (!model)
        return -1;
    // Headers are read in the default DisplayRole, and the first one matching without regard to
    // case wins.
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

namespace {

// Whether an editor is still open in its view: a view hides the editor it closes, and deletes it
// only later, so a signal of the editor (a late choice from its list) can still come meanwhile.
bool isOpenEditor(const QWidget *editor)
{
    return !editor->isHidden();
}

// The cell's background (selection, row colour) without its text.
void paintBackground(QPainter *painter, const QStyleOptionViewItem &option)
{
    // The copy loses its text and icon, so the style paints only selection and background, and the
    // caller draws the content.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.icon = {};
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
}

} // namespace

// --- SwatchDelegate

void SwatchDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    paintBackground(painter, item);
    // A value that colourFromStored cannot turn into a valid colour leaves just the background.
    const QColor colour = data::colourFromStored(index.data(Qt::EditRole));
    if (!colour.isValid())
        return;
    // Inset 6 pixels at the sides and 4 at top and bottom; the rectangle is drawn one pixel
    // smaller so its outline falls inside that inset.
    const QRect swatch = option.rect.adjusted(6, 4, -6, -4);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(colour);
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();
}

// --- GlyphDelegate

void GlyphDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    paintBackground(painter, item);
    const QVariant value = index.data(Qt::EditRole);
    if (value.isNull() || value.toInt() < 0)
        return;
    // The glyph is at most 16 pixels square and shrinks for rows under 18 pixels tall; a 14-pixel
    // row gives a 12-pixel glyph, centred.
    const int side = std::min(16, option.rect.height() - 2);
    const QPixmap glyph = glyphs::GlyphList(side).pixmap(value.toInt());
    const QRect place = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(side, side), option.rect);
    painter->drawPixmap(place, glyph);
}

// --- CheckDelegate

QRect CheckDelegate::boxRect(const QStyleOptionViewItem &option) const
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton box;
    // Only the size of the style's indicator is used; alignedRect then centres it in the cell.
    const QRect size = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size.size(), option.rect);
}

void CheckDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style's own check indicator and the text are removed, so this call draws only the
    // background; the box is drawn on its own below.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionViewItem box = option;
    box.rect = boxRect(option);
    box.state &= ~QStyle::State_HasFocus;
    switch (Qt::CheckState(index.data(Qt::CheckStateRole).toInt())) {
    case Qt::Checked: box.state |= QStyle::State_On; break;
    case Qt::PartiallyChecked: box.state |= QStyle::State_NoChange; break;
    case Qt::Unchecked: box.state |= QStyle::State_Off; break;
    }
    // A cell without ItemIsUserCheckable, such as a check column over a read-only source, gets a
    // disabled-looking box.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool CheckDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    // Returning false for cells that cannot be ticked lets the view treat the event as usual.
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !boxRect(option).contains(mouse->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click on the box is consumed without changing anything, so it does not start
        // editing the cell.
        return boxRect(option).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // A grayed box becomes ticked; a ticked one cleared.
    const bool ticked = Qt::CheckState(index.data(Qt::CheckStateRole).toInt()) == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// --- LookupDelegate

LookupDelegate::LookupDelegate(QAbstractItemModel *rows, const QString &keyField, const QString &textField, QObject *parent)
    : QStyledItemDelegate(parent), m_rows(rows), m_keyField(keyField), m_textField(textField)
{
    // Any change to the row model only marks the cache stale; names() rebuilds it at the next
    // lookup.
    const auto changed = [this] { m_namesValid = false; };
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::dataChanged, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
}

const QHash<QString, QString> &LookupDelegate::names() const
{
    if (m_namesValid)
        return m_names;
    // Keys are stored as text, so 7 read as an int or as a long long finds the same entry. Null
    // keys are skipped, and a later duplicate key overwrites an earlier one. If either field is
    // missing, the empty cache is still marked valid.
    m_names.clear();
    const int keyColumn = columnOfField(m_rows, m_keyField);
    const int textColumn = columnOfField(m_rows, m_textField);
    if (keyColumn >= 0 && textColumn >= 0) {
        for (int row = 0; row < m_rows->rowCount(); ++row) {
            const QVariant key = m_rows->index(row, keyColumn).data(Qt::EditRole);
            if (!key.isNull())
                m_names.insert(key.toString(), m_rows->index(row, textColumn).data(Qt::DisplayRole).toString());
        }
    }
    m_namesValid = true;
    return m_names;
}

QString LookupDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // A null value, or a key that no row has, shows as empty text.
    return value.isNull() ? QString() : names().value(value.toString());
}

QWidget *LookupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    // The list is read fresh for each editor rather than from the cache, and each row's key goes
    // into the item's UserRole data.
    const int keyColumn = columnOfField(m_rows, m_keyField);
    const int textColumn = columnOfField(m_rows, m_textField);
    if (keyColumn >= 0 && textColumn >= 0) {
        for (int row = 0; row < m_rows->rowCount(); ++row) {
            const QVariant key = m_rows->index(row, keyColumn).data(Qt::EditRole);
            if (!key.isNull()) // a row not stored yet has no key to refer to
                box->addItem(m_rows->index(row, textColumn).data(Qt::DisplayRole).toString(), key);
        }
    }
    // createEditor is const, but emitting commitData needs a non-const delegate.
    auto *self = const_cast<LookupDelegate *>(this);
    // A choice is committed at once, before the editor closes; the isOpenEditor check drops a
    // choice that arrives after the view has hidden the editor.
    connect(box, &QComboBox::activated, self, [self, box] {
        if (isOpenEditor(box))
            Q_EMIT self->commitData(box);
    });
    return box;
}

void LookupDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    const QVariant key = index.data(Qt::EditRole);
    // A null key leaves nothing selected; otherwise an exact match on the item data is tried
    // first.
    box->setCurrentIndex(key.isNull() ? -1 : box->findData(key.toString(), Qt::UserRole, Qt::MatchExactly));
    if (box->currentIndex() < 0 && !key.isNull()) {
        // Keys compare as texts: the query may hold 7 where the combo holds 7LL.
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).toString() == key.toString())
                box->setCurrentIndex(i);
    }
}

void LookupDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *box = static_cast<QComboBox *>(editor);
    // With no item selected the cell is left as it was.
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentData(), Qt::EditRole);
}

// --- DateDelegate

namespace {
QDate dateOf(const QVariant &value)
{
    // Only QDateTime and QDate values count as dates, so a date held as text is shown unchanged
    // and opens the editor on today's date.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return {};
}
} // namespace

QString DateDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QDate date = dateOf(value);
    if (!date.isValid())
        return value.isNull() ? QString() : value.toString();
    return m_format.isEmpty() ? locale.toString(date, QLocale::ShortFormat) : date.toString(m_format);
}

void DateDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignCenter;
}

QWidget *DateDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QDateEdit(parent);
    editor->setCalendarPopup(true);
    editor->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    editor->setAlignment(Qt::AlignCenter);
    // The locale's short format is used only when it has a four-digit year; otherwise dd.MM.yyyy
    // is used, so the year is always shown and typed in full.
    editor->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy"))
                                 ? QLocale().dateFormat(QLocale::ShortFormat)
                                 : QStringLiteral("dd.MM.yyyy"));
    return editor;
}

void DateDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QDate date = dateOf(index.data(Qt::EditRole));
    static_cast<QDateEdit *>(editor)->setDate(date.isValid() ? date : QDate::currentDate());
}

void DateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Stored as a QDateTime at the start of that day in local time.
    model->setData(index, static_cast<QDateEdit *>(editor)->date().startOfDay(), Qt::EditRole);
}

// --- SuggestionDelegate

SuggestionDelegate::SuggestionDelegate(QAbstractItemModel *suggestions, const QString &field, QObject *parent)
    : QStyledItemDelegate(parent), m_suggestions(suggestions), m_field(field)
{
}

QWidget *SuggestionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The refresh runs before the suggestions are read, so texts added since the last edit are
    // offered.
    if (m_beforeOffering)
        m_beforeOffering();
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    const int column = columnOfField(m_suggestions, m_field);
    QStringList texts;
    if (column >= 0) {
        for (int row = 0; row < m_suggestions->rowCount(); ++row) {
            const QString text = m_suggestions->index(row, column).data(Qt::DisplayRole).toString();
            if (!text.isEmpty())
                texts << text;
        }
    }
    // Texts are sorted ignoring case before duplicates are removed; removeDuplicates drops only
    // exact repeats, so texts differing only in case both stay.
    texts.sort(Qt::CaseInsensitive);
    texts.removeDuplicates();
    box->addItems(texts);
    // Matching suggestions are listed under the text as it is typed; none is filled in unasked,
    // so a name that begins a longer one ("Ann", "Anna") is stored as typed.
    auto *completer = new QCompleter(box->model(), box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    box->setCompleter(completer);
    // The delegate filters the popup's keys, and the property on the popup leads eventFilter back
    // to the combo box it belongs to.
    completer->popup()->installEventFilter(const_cast<SuggestionDelegate *>(this));
    completer->popup()->setProperty("quorvSuggestionsOf", QVariant::fromValue(static_cast<QObject *>(box)));
    return box;
}

bool SuggestionDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Objects without that property, such as the editors the base class watches, go to the base
    // class unchanged.
    auto *box = qobject_cast<QComboBox *>(watched->property("quorvSuggestionsOf").value<QObject *>());
    if (!box || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QStyledItemDelegate::eventFilter(watched, event);
    auto *popup = static_cast<QAbstractItemView *>(watched);
    // If the view has already hidden the combo box, Enter falls through, so a late key does not
    // commit a closed editor.
    if (!isOpenEditor(box))
        return QStyledItemDelegate::eventFilter(watched, event);
    // With no highlighted row, the typed text stays as it is.
    if (popup->currentIndex().isValid())
        box->setEditText(popup->currentIndex().data().toString());
    popup->hide();
    Q_EMIT commitData(box);
    Q_EMIT closeEditor(box, QAbstractItemDelegate::SubmitModelCache);
    // Returning true keeps the popup from handling the same Enter itself.
    return true;
}

void SuggestionDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // With no item selected, the stored text is shown even when no suggestion equals it, and it is
    // all selected so typing replaces it.
    box->setCurrentIndex(-1);
    box->setEditText(index.data(Qt::EditRole).toString());
    box->lineEdit()->selectAll();
}

void SuggestionDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *box = static_cast<QComboBox *>(editor);
    const QString text = box->currentText();
    // An untouched empty cell stays empty (null), not an empty text.
    if (text.isEmpty() && index.data(Qt::EditRole).isNull())
        return;
    // Any other text is stored as typed, including an empty text over a cell that held a value.
    model->setData(index, text, Qt::EditRole);
}

} // namespace quorv::grid
