/*
 * Binds a widget to a strings-store identity and writes the store's text at once. The identity is
 * kept in a dynamic property, or in a data role for a combo-box item. retranslate later reads
 * those identities back over a widget tree and writes the current texts again, while menus are
 * matched by their object names instead. followStore ties either one to the store's changed
 * signal, with the widget as the connection's context, so updates stop when it is destroyed.
 */
#include "boundtext.h"

#include "stringsstore.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace quorv::strings {

namespace {

constexpr char identityProperty[] = "quorvTextIdentity";
// The combo-box role that holds an item's identity, apart from the roles the item's owner uses.
constexpr int itemIdentityRole = Qt::UserRole + 0x5174;

// A label shows a shortcut mark only when it has a buddy to pass the focus to; without one the
// mark is dropped ("&&" stays one ampersand) rather than shown.
QString withoutShortcutMark(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    // "&Save" shows "Save" and "A && B" shows "A & B"; a lone trailing ampersand is kept because
    // nothing follows it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

void writeText(QWidget *widget, const QString &text)
{
    // A label with a buddy keeps the mark so that it can pass the focus, and a rich-text label
    // gets the text unchanged.
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(label->buddy() || label->textFormat() == Qt::RichText ? text : withoutShortcutMark(text));
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else
        widget->setWindowTitle(text);
}

void retranslateOne(QWidget *widget, const StringsStore &store)
{
    // A widget without an identity keeps its text; a combo box's items are visited either way, and
    // each unbound item keeps its text.
    const QString identity = boundIdentity(widget);
    if (!identity.isEmpty())
        writeText(widget, store.text(identity));
    if (auto *box = qobject_cast<QComboBox *>(widget))
        for (int index = 0; index < box->count(); ++index)
            if (const QString item = boundItemIdentity(box, index); !item.isEmpty())
                box->setItemText(index, store.text(item));
}

} // namespace

void bindText(QWidget *widget, const QString &identity, const StringsStore &store)
{
    widget->setProperty(identityProperty, identity);
    writeText(widget, store.text(identity));
}

void bindItemText(QComboBox *box, int index, const QString &identity, const StringsStore &store)
{
    box->setItemData(index, identity, itemIdentityRole);
    box->setItemText(index, store.text(identity));
}

QPushButton *addBoundButton(QDialogButtonBox *box, QDialogButtonBox::ButtonRole role, const QString &identity,
                            const StringsStore &store)
{
    // The button starts empty because bindText writes its text straight after.
    QPushButton *button = box->addButton(QString(), role);
    button->setObjectName(identity);
    bindText(button, identity, store);
    // Only the accept and reject roles get a standard icon, and the accept button also becomes the
    // default.
    if (role == QDialogButtonBox::AcceptRole) {
        button->setIcon(box->style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, box));
        button->setDefault(true);
    } else if (role == QDialogButtonBox::RejectRole) {
        button->setIcon(box->style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, box));
    }
    return button;
}

QString boundIdentity(const QWidget *widget)
{
    return widget->property(identityProperty).toString();
}

QString boundItemIdentity(const QComboBox *box, int index)
{
    return box->itemData(index, itemIdentityRole).toString();
}

void retranslate(QWidget *root, const StringsStore &store)
{
    retranslateOne(root, store);
    // findChildren searches recursively, so every descendant down to the deepest is retranslated
    // after root.
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        retranslateOne(widget, store);
}

namespace {

void retranslateMenu(QMenu *menu, const StringsStore &store)
{
    for (QAction *entry : menu->actions()) {
        if (QMenu *submenu = entry->menu()) {
            // Names the store does not know are left as they are, so unnamed or unbound entries
            // keep their text.
            if (store.isKnown(submenu->objectName()))
                submenu->setTitle(store.text(submenu->objectName()));
            retranslateMenu(submenu, store);
        } else if (store.isKnown(entry->objectName())) {
            entry->setText(store.text(entry->objectName()));
        }
    }
}

} // namespace

void followStore(QMenu *menu, StringsStore &store)
{
    // With the menu as the context object, the lambda is disconnected when the menu is destroyed.
    QObject::connect(&store, &StringsStore::changed, menu, [menu, &store] { retranslateMenu(menu, store); });
}

void followStore(QWidget *root, StringsStore &store)
{
    QObject::connect(&store, &StringsStore::changed, root, [root, &store] { retranslate(root, store); });
}

} // namespace quorv::strings
