#pragma once

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemModel;

namespace quorv::grid {

// The column of a model whose header names the field (case ignored), -1 when none does.
int columnOfField(const QAbstractItemModel *model, const QString &field);

// A check box centred in its cell, ticked with a click or the space bar through the model's
// check state.
class CheckDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QRect boxRect(const QStyleOptionViewItem &option) const;
};

// A cell holding a stored colour (see storedcolour.h) shows it as a swatch; an empty one shows nothing.
class SwatchDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A cell holding a glyph number shows that glyph; an empty one or -1 shows nothing.
class GlyphDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A cell holding the key of a row of another model (a participant's ID) shows that row's text (the
// name), and is edited with a drop-down of those rows. Keys that no row has show empty.
class LookupDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    LookupDelegate(QAbstractItemModel *rows, const QString &keyField, const QString &textField, QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    // The texts by key, built when first needed after the rows changed: a grid of thousands of
    // assignments paints many names.
    const QHash<QString, QString> &names() const;

    QPointer<QAbstractItemModel> m_rows;
    QString m_keyField;
    QString m_textField;
    mutable QHash<QString, QString> m_names;
    mutable bool m_namesValid = false;
};

// A date: shown centred in the short form of the view's locale (or a format of its own), edited with
// a date editor and its calendar, stored as that date at midnight. Years 100 to 9999 can be entered.
class DateDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A fixed display format ("dd.MM.yyyy") instead of the locale's short one.
    void setDisplayFormat(const QString &format) { m_format = format; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString m_format;
};

// Free text offered the texts of a column of another model (every name entered before): an
// editable drop-down whose chosen or typed text is stored as it stands.
class SuggestionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SuggestionDelegate(QAbstractItemModel *suggestions, const QString &field, QObject *parent = nullptr);
    // Runs before the suggestions are offered, to bring them up to date.
    void setBeforeOffering(std::function<void()> refresh) { m_beforeOffering = std::move(refresh); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // Enter in the list of matching suggestions takes the highlighted one, or what was typed when
    // none is, and closes the cell as Enter in the text does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractItemModel> m_suggestions;
    QString m_field;
    std::function<void()> m_beforeOffering;
};

} // namespace quorv::grid
