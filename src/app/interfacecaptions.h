#pragma once

#include "mainelements.h"

#include <QStringList>

namespace quorv::i18n {
class MessageCatalogue;
}

namespace quorv::app {

class CommandTable;

// Writes a language's captions onto the main window's own elements: ribbon tabs and groups,
// commands' captions and hints (every button and menu entry bound to a command follows it), the
// description and footer of ribbon buttons' screen tips, dock panels and detail pages, grid column
// headers, the file dialogs' titles and filters, the view drop-down and the report menu's entry.
// Last, the resource editor's command takes the catalogue's textResourceList, which the catalogue
// must already hold in the language; French leaves that caption as it is. Whatever the language
// leaves out keeps the text the previous language wrote, or the designed one.
// Returns the table's entries ("element.Property") that name no element of the window; none for
// a window whose layout is complete. A code that names no language changes nothing.
QStringList applyInterfaceCaptions(const QString &code, const i18n::MessageCatalogue &catalogue, CommandTable &commands,
                                   MainElements &elements);

} // namespace quorv::app
