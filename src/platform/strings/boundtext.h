#pragma once

#include <QDialogButtonBox>
#include <QString>

class QComboBox;
class QMenu;
class QWidget;

namespace quorv::strings {

class StringsStore;

// A widget whose text is an identity of the strings store keeps the wording of the language in
// effect: bind it once and followStore() writes the store's current text again on every change,
// also while a dialog or a window is open. A label, a button (push, tool, check or radio) and a
// group box take the text as their caption (a label without a buddy drops the shortcut mark); any
// other widget takes it as its window title. A combo box's item is bound on its own.
void bindText(QWidget *widget, const QString &identity, const StringsStore &store);
void bindItemText(QComboBox *box, int index, const QString &identity, const StringsStore &store);

// A button of a dialog's button box in a role (accept, reject, …) with a bound text. Unlike a
// standard button, Qt does not write its own wording over it when its translations change. The
// button is named by the identity.
QPushButton *addBoundButton(QDialogButtonBox *box, QDialogButtonBox::ButtonRole role, const QString &identity,
                            const StringsStore &store);

// The identity a widget's text is bound to; empty when it is not bound.
QString boundIdentity(const QWidget *widget);
// The identity an item of a combo box is bound to; empty when it is not bound.
QString boundItemIdentity(const QComboBox *box, int index);

// Writes every bound text of root and its descendants from the store.
void retranslate(QWidget *root, const StringsStore &store);
// Retranslates root whenever the store changes, for as long as root lives.
void followStore(QWidget *root, StringsStore &store);
// A menu whose entries and submenus are named by their identities keeps their wording while it
// is open, like a bound widget.
void followStore(QMenu *menu, StringsStore &store);

} // namespace quorv::strings
