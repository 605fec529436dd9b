/*
 * Builds the calendar's context menus as new QMenu objects and turns each chosen action into a
 * signal on this object, carrying the event id where there is one. Texts come from the strings
 * store through text(), which falls back to the identity itself when no store is left. Each
 * action's object name is that same identity. The delete action first runs the replaceable
 * confirmation callback and emits deleteRequested only when the callback returns true.
 */
#include "platform/scheduler/schedulermenus.h"

#include "platform/scheduler/eventlabels.h"
#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

#include <array>
#include <utility>

namespace quorv::scheduler {

namespace {

// Gives the action its text identity as object name, so an action can be found by name whatever
// language its text is in.
QAction *addAction(QMenu *menu, const QString &identity, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(identity);
    return action;
}

} // namespace

// A null store falls back to the shared instance. m_strings is a QPointer, so it reads null again
// if that store is destroyed, and text() then returns the bare identities.
SchedulerMenus::SchedulerMenus(strings::StringsStore *strings, QObject *parent)
    : QObject(parent), m_strings(strings ? strings : &strings::StringsStore::instance())
{
    // The default confirmation ignores the event and asks a yes/no question with the delete
    // caption and wording; only Yes counts as consent.
    m_confirmDelete = [this](const SchedulerEvent &, QWidget *parentWidget) {
        return QMessageBox::question(parentWidget, text("scxDeleteTypeDialogCaption"), text("scxDeleteConfirmation")) ==
               QMessageBox::Yes;
    };
}

void SchedulerMenus::setDeleteConfirmation(DeleteConfirmation confirmation)
{
    // An empty callback is ignored, so m_confirmDelete is never empty when a delete action fires.
    if (confirmation)
        m_confirmDelete = std::move(confirmation);
}

QMenu *SchedulerMenus::createFreeTimeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("freeTimeMenu"));
    // Each entry pairs a text identity with the signal its action emits, given as a pointer to
    // member.
    const std::array<std::pair<const char *, void (SchedulerMenus::*)()>, 7> entries = {{
        {"scxpmNewEvent", &SchedulerMenus::newEventRequested},
        {"scxpmNewAllDayEvent", &SchedulerMenus::newAllDayEventRequested},
        {"scxpmNewRecurringEvent", &SchedulerMenus::newRecurringEventRequested},
        {"scxpmToday", &SchedulerMenus::todayRequested},
        {"scxpmGotoThisDay", &SchedulerMenus::goToThisDayRequested},
        {"scxpmGoToDate", &SchedulerMenus::goToDateRequested},
        {"scxpmResourcesLayout", &SchedulerMenus::resourcesLayoutRequested},
    }};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // New events, then moving about, then the layout.
        if (i == 3 || i == 6)
            menu->addSeparator();
        const auto [identity, notification] = entries[i];
        QAction *action = addAction(menu, QString::fromLatin1(identity), text(identity));
        // The init-capture copies the member pointer because a structured binding cannot be
        // captured directly before C++20; the lambda then emits that signal through this.
        connect(action, &QAction::triggered, this, [this, notification = notification] { Q_EMIT(this->*notification)(); });
    }
    if (m_strings)
        strings::followStore(menu, *m_strings);
    return menu;
}

QMenu *SchedulerMenus::createEventMenu(const SchedulerEvent &event, bool isOccurrenceOfSeries, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("eventMenu"));
    // The open, series, state and label actions capture only this id, so they do not depend on the
    // caller's event object after the menu is built.
    const qint64 id = event.id;

    QAction *open = addAction(menu, QStringLiteral("scxpmOpen"), text("scxpmOpen"));
    connect(open, &QAction::triggered, this, [this, id] { Q_EMIT openRequested(id); });
    menu->setDefaultAction(open);
    if (isOccurrenceOfSeries) {
        QAction *series = addAction(menu, QStringLiteral("scxpmEditSeries"), text("scxpmEditSeries"));
        connect(series, &QAction::triggered, this, [this, id] { Q_EMIT editSeriesRequested(id); });
    }

    QMenu *states = menu->addMenu(text("scxpmShowTimeAs"));
    states->setObjectName(QStringLiteral("scxpmShowTimeAs"));
    // An action group is exclusive by default, so checking one busy state unchecks the others;
    // only the state equal to event.state starts checked, and none does if it matches no entry.
    auto *stateGroup = new QActionGroup(states);
    const std::array<std::pair<const char *, SchedulerEvent::BusyState>, 4> stateEntries = {{
        {"scxpmFree", SchedulerEvent::Free},
        {"scxpmTentative", SchedulerEvent::Tentative},
        {"scxpmBusy", SchedulerEvent::Busy},
        {"scxpmOutOfOffice", SchedulerEvent::OutOfOffice},
    }};
    for (const auto &[identity, state] : stateEntries) {
        QAction *action = addAction(states, QString::fromLatin1(identity), text(identity));
        action->setCheckable(true);
        action->setChecked(event.state == state);
        action->setActionGroup(stateGroup);
        connect(action, &QAction::triggered, this,
                [this, id, busyState = state] { Q_EMIT stateRequested(id, busyState); });
    }

    QMenu *labels = menu->addMenu(text("scxpmLabel"));
    labels->setObjectName(QStringLiteral("scxpmLabel"));
    auto *labelGroup = new QActionGroup(labels);
    // The label index, from 0 to EventLabels::count - 1, is what labelRequested carries. The
    // identity is already a QString, so the store is asked directly instead of through text().
    for (int label = 0; label < EventLabels::count; ++label) {
        const QString identity = EventLabels::identity(label);
        QAction *action = addAction(labels, identity, m_strings ? m_strings->text(identity) : identity);
        action->setIcon(EventLabels::swatch(label));
        action->setCheckable(true);
        // The label whose index equals the event's colour after EventLabels::normalized starts
        // checked.
        action->setChecked(EventLabels::normalized(event.labelColor) == label);
        action->setActionGroup(labelGroup);
        connect(action, &QAction::triggered, this, [this, id, label] { Q_EMIT labelRequested(id, label); });
    }

    menu->addSeparator();
    QAction *remove = addAction(menu, QStringLiteral("scxpmDelete"), text("scxpmDelete"));
    // The lambda copies the whole event, because the confirmation receives it only when the action
    // fires. It passes the menu's parent widget as the parent of any dialog.
    connect(remove, &QAction::triggered, this, [this, event, menu] {
        if (m_confirmDelete(event, menu->parentWidget()))
            Q_EMIT deleteRequested(event.id);
    });
    if (m_strings)
        strings::followStore(menu, *m_strings);
    return menu;
}

QString SchedulerMenus::text(const char *identity) const
{
    const QString key = QString::fromLatin1(identity);
    return m_strings ? m_strings->text(key) : key;
}

} // namespace quorv::scheduler
