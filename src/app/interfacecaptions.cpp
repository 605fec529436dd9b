#include "interfacecaptions.h"

#include "commandtable.h"
#include "i18n/captiontable.h"
#include "i18n/messagecatalogue.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbongroup.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/ribbon/screentiprepository.h"
#include "platform/strings/stringsstore.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace quorv::app {

namespace {

// The table writes filters as "description|pattern"; the file dialogs take Qt's
// "description (pattern)", and a description that already names its pattern stands as it is.
// "description|pattern" pairs, one after the other, as Qt's ";;"-separated filters; a description
// that already ends in its pattern keeps its own words.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return filter;
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        filters << (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

class CaptionWriter
{
public:
    CaptionWriter(CommandTable &commands, MainElements &elements) : m_commands(commands), m_e(elements) {}

    bool write(const i18n::Caption &caption)
    {
        const QString &property = caption.property;
        if (property == QLatin1String("Caption"))
            return writeCaption(caption.element, caption.text);
        if (property == QLatin1String("Hint"))
            return writeHint(caption.element, caption.text);
        if (property == QLatin1String("Description") || property == QLatin1String("Footer"))
            return writeTip(caption.element, property == QLatin1String("Footer"), caption.text);
        if (property == QLatin1String("Title") || property == QLatin1String("Filter"))
            return writeFileDialog(caption.element, property == QLatin1String("Filter"), caption.text);
        return false;
    }

    // A command without a hint shows its caption as its tool tip, as the command table sets it up.
    bool writeCommandCaption(const QString &name, const QString &text)
    {
        QAction *command = m_commands.action(name);
        if (!command)
            return false;
        command->setText(text);
        if (command->statusTip().isEmpty())
            command->setToolTip(text);
        return true;
    }

private:
    // A button of a panel's tool bar with a caption and a hint of its own.
    QToolButton *ownTextButton(const QString &name) const
    {
        for (QToolBar *bar : {m_e.ToolBar1, m_e.ToolBar2, m_e.ToolBar3})
            if (auto *button = bar ? bar->findChild<QToolButton *>(name) : nullptr)
                if (button->property(ownCaptionProperty).isValid())
                    return button;
        return nullptr;
    }

    bool writeCaption(const QString &element, const QString &text)
    {
        if (writeCommandCaption(element, text))
            return true;
        if (QToolButton *button = ownTextButton(element)) {
            button->setProperty(ownCaptionProperty, text);
            button->setText(text);
            return true;
        }
        for (ribbon::RibbonTab *tab : m_e.dxRibbon1->tabs()) {
            if (tab->objectName() == element) {
                tab->setCaption(text);
                return true;
            }
            if (ribbon::RibbonGroup *group = tab->group(element)) {
                group->setCaption(text);
                return true;
            }
        }
        for (QDockWidget *panel : {m_e.panScheduler, m_e.panDetails, m_e.panAssignments, m_e.dpReportOnOrders}) {
            if (panel->objectName() == element) {
                panel->setWindowTitle(text);
                return true;
            }
        }
        for (int page = 0; page < m_e.pcProtocol->count(); ++page) {
            if (m_e.pcProtocol->widget(page)->objectName() == element) {
                m_e.pcProtocol->setTabText(page, text);
                return true;
            }
        }
        for (grid::GridColumnsModel *view : {m_e.vParticipants, m_e.vAssignments, m_e.vAttachment, m_e.vRep}) {
            if (view->columnOf(element) >= 0) {
                view->setCaption(element, text);
                return true;
            }
        }
        // A ribbon button of its own (the view drop-down) or a menu entry bound to no command.
        auto *button = m_e.dxRibbon1->findChild<QToolButton *>(element);
        if (button && !button->defaultAction()) {
            button->setText(text);
            button->setToolTip(text);
            return true;
        }
        for (QMenu *menu : {m_e.pmAttatchments, m_e.pmRepAssignments, m_e.pmMeetings}) {
            for (QAction *entry : menu->actions()) {
                if (entry->objectName() == element) {
                    entry->setText(text);
                    return true;
                }
            }
        }
        return false;
    }

    // The hint is the tool tip, the status line's text and the header of the command's screen tip.
    bool writeHint(const QString &name, const QString &text)
    {
        if (name == m_e.cbLang->objectName()) {
            m_e.cbLang->setToolTip(text);
            return true;
        }
        if (QToolButton *button = ownTextButton(name)) {
            button->setProperty(ownHintProperty, text);
            button->setToolTip(text);
            return true;
        }
        QAction *command = m_commands.action(name);
        if (!command)
            return false;
        command->setToolTip(text);
        command->setStatusTip(text);
        return true;
    }

    bool writeTip(const QString &buttonName, bool footer, const QString &text)
    {
        auto *button = m_e.dxRibbon1->findChild<QToolButton *>(buttonName);
        QAction *command = button ? button->defaultAction() : nullptr;
        ribbon::ScreenTipRepository *tips = m_e.dxRibbon1->screenTips();
        std::optional<ribbon::ScreenTip> tip = command ? tips->tip(command) : std::nullopt;
        if (!tip)
            return false;
        if (footer)
            tip->footer = text;
        else
            tip->description = text;
        tips->setTip(command, *tip);
        return true;
    }

    bool writeFileDialog(const QString &name, bool filter, const QString &text)
    {
        for (FileDialogSpec &dialog : m_e.fileDialogs) {
            if (dialog.name == name) {
                if (filter)
                    dialog.filter = qtFilter(text);
                else
                    dialog.title = text;
                return true;
            }
        }
        return false;
    }

    CommandTable &m_commands;
    MainElements &m_e;
};

} // namespace

namespace {

QString captionIdentity(const i18n::Caption &caption)
{
    return caption.element + QLatin1Char('.') + caption.property;
}

// The captions live in the strings store as "element.Property", English being their default, like
// every other text; the window's elements are written from there.
void registerCaptionDefaults(strings::StringsStore &store)
{
    for (const i18n::Caption &caption : i18n::captionsOf(QStringLiteral("EN")))
        if (!store.isKnown(captionIdentity(caption)))
            store.registerDefault(captionIdentity(caption), caption.text);
}

} // namespace

QStringList applyInterfaceCaptions(const QString &code, const i18n::MessageCatalogue &catalogue, CommandTable &commands,
                                   MainElements &elements)
{
    QStringList unplaced;
    if (!i18n::MessageCatalogue::isLanguage(code))
        return unplaced;
    strings::StringsStore &store = strings::StringsStore::instance();
    const strings::StringsStore::ChangeBatch batch(store);
    registerCaptionDefaults(store);
    CaptionWriter writer(commands, elements);
    for (i18n::Caption caption : i18n::captionsOf(code)) {
        const QString identity = captionIdentity(caption);
        store.setOverride(identity, caption.text);
        caption.text = store.text(identity);
        if (!writer.write(caption))
            unplaced << identity;
    }
    // The room-editor button and the room list's title show the same catalogue text.
    if (code != QLatin1String("FR"))
        writer.writeCommandCaption(QStringLiteral("acResourceEditor"),
                                   catalogue.text(QStringLiteral("textResourceList")));
    return unplaced;
}

} // namespace quorv::app
