#include "meetingfixture.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "meetings/resourceeditdialog.h"
#include "meetings/resourcelistdialog.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quorv;
using meetings::ResourceEditDialog;
using meetings::ResourceListDialog;

// The meeting-room editor over a real database: the list on the window's resources query, the
// edit dialog's rules, and the calendar's resources following every stored change.
class ResourceEditorTest : public QObject
{
    Q_OBJECT

    test::MeetingFixture m_fixture;
    std::unique_ptr<db::MeetingQueries> m_queries;
    std::unique_ptr<db::MeetingStorage> m_storage;
    std::unique_ptr<ResourceListDialog> m_list;
    // What the user does in the edit dialog; false presses Cancel.
    std::function<bool(ResourceEditDialog &)> m_user;

    QVariant stored(const QString &column, const QString &name)
    {
        return m_fixture.connection->scalar(QStringLiteral("SELECT %1 FROM RESOURCES WHERE RESOURCE_NAME = ?").arg(column), {name});
    }
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < m_list->grid()->model()->rowCount(); ++row)
            names << m_list->grid()->model()->index(row, 0).data().toString();
        return names;
    }
    QStringList calendarRooms() const
    {
        QStringList names;
        for (const auto &resource : m_storage->resources())
            names << resource.name;
        names.sort();
        return names;
    }
    void select(const QString &name)
    {
        const int row = int(listed().indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        m_list->grid()->setCurrentIndex(m_list->grid()->model()->index(row, 0));
    }

private Q_SLOTS:
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(m_fixture);
        m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR, RESOURCE_IMAGE_INDEX) VALUES (?, ?, ?)"),
                         {QStringLiteral("Room Moscow"), 0x0000FF, 161});
        m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR, RESOURCE_IMAGE_INDEX) VALUES (?, ?, ?)"),
                         {QStringLiteral("Boardroom"), QVariant(), QVariant()});
        m_queries = std::make_unique<db::MeetingQueries>(*m_fixture.connection);
        QVERIFY(m_queries->DsetMeetings->open());
        QVERIFY(m_queries->dsetResources->open());
        m_storage = std::make_unique<db::MeetingStorage>(*m_fixture.connection, m_queries->DsetMeetings, m_queries->dsetResources);
        m_list = std::make_unique<ResourceListDialog>(m_queries->dsetResources, m_queries->DsetMeetings);
        m_list->setEditRunner([this](ResourceEditDialog &dialog) { return m_user(dialog); });
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

    void cleanup()
    {
        m_list.reset();
        m_storage.reset();
        m_queries.reset();
        m_fixture.tearDown();
    }

    // Rooms are listed by name; typing the first letters of one moves to it.
    void listedByNameAndFoundByTyping()
    {
        QCOMPARE(listed(), QStringList({"Boardroom", "Room Moscow"}));
        QCOMPARE(m_list->grid()->currentIndex().row(), 0);
        QTest::keyClicks(m_list->grid(), QStringLiteral("Ro"));
        QCOMPARE(m_list->grid()->currentIndex().row(), 1);
    }

    // Add stores what was typed and chosen, and the calendar has the room at once; Cancel leaves
    // no row behind; an empty name keeps the dialog open, a name of blanks does not.
    void addingARoom()
    {
        m_user = [](ResourceEditDialog &dialog) {
            dialog.nameField()->setText(QStringLiteral("Room Berlin"));
            dialog.chooseColour(QColor(0x12, 0x34, 0x56));
            dialog.chooseImage(118);
            return true;
        };
        m_list->btnAddClick();
        QCOMPARE(stored(QStringLiteral("RESOURCE_COLOR"), QStringLiteral("Room Berlin")).toInt(), 0x563412);
        QCOMPARE(stored(QStringLiteral("RESOURCE_IMAGE_INDEX"), QStringLiteral("Room Berlin")).toInt(), 118);
        QCOMPARE(listed(), QStringList({"Boardroom", "Room Berlin", "Room Moscow"}));
        QCOMPARE(calendarRooms(), QStringList({"Boardroom", "Room Berlin", "Room Moscow"}));

        // Nothing chosen: the colour and picture stay empty.
        m_user = [](ResourceEditDialog &dialog) {
            dialog.nameField()->setText(QStringLiteral("Annex"));
            return true;
        };
        m_list->btnAddClick();
        QVERIFY(stored(QStringLiteral("RESOURCE_COLOR"), QStringLiteral("Annex")).isNull());
        QVERIFY(stored(QStringLiteral("RESOURCE_IMAGE_INDEX"), QStringLiteral("Annex")).isNull());

        m_user = [](ResourceEditDialog &dialog) {
            dialog.nameField()->setText(QStringLiteral("Never stored"));
            return false;
        };
        m_list->btnAddClick();
        QCOMPARE(m_fixture.count(QStringLiteral("RESOURCES")), 4);
        QCOMPARE(m_queries->dsetResources->recordCount(), 4);
        QCOMPARE(m_queries->dsetResources->state(), data::Dataset::State::Browse);

        ResourceEditDialog dialog;
        dialog.show();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.nameField()->setText(QStringLiteral("  "));
        dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Editing only a room's name leaves its colour and picture as they were, empty ones included;
    // "no picture" chosen stores -1; Cancel changes nothing.
    void editingARoom_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QVariant>("image");   // chosen in the dialog; invalid: not touched
        QTest::addColumn<QVariant>("colour");  // stored afterwards
        QTest::addColumn<QVariant>("storedImage");
        QTest::newRow("only the name, with colour and picture") << u"Room Moscow"_qs << QVariant() << QVariant(0x0000FF) << QVariant(161);
        QTest::newRow("only the name, without either") << u"Boardroom"_qs << QVariant() << QVariant() << QVariant();
        QTest::newRow("no picture chosen") << u"Room Moscow"_qs << QVariant(-1) << QVariant(0x0000FF) << QVariant(-1);
        QTest::newRow("a picture for an empty one") << u"Boardroom"_qs << QVariant(74) << QVariant() << QVariant(74);
    }

    void editingARoom()
    {
        QFETCH(QString, room);
        QFETCH(QVariant, image);
        QFETCH(QVariant, colour);
        QFETCH(QVariant, storedImage);
        select(room);
        QString shownName;
        int shownImage = -2;
        m_user = [&](ResourceEditDialog &dialog) {
            shownName = dialog.nameField()->text();
            shownImage = dialog.imageField()->currentData().toInt();
            dialog.nameField()->setText(room + QStringLiteral(" (renamed)"));
            if (image.isValid())
                dialog.chooseImage(image.toInt());
            return true;
        };
        m_list->btnEditClick();
        QCOMPARE(shownName, room);
        // An empty picture shows as "no picture".
        QCOMPARE(shownImage, room == u"Boardroom"_qs ? -1 : 161);
        const QString renamed = room + QStringLiteral(" (renamed)");
        // An empty value reads back as a null of the engine's own type.
        auto same = [](const QVariant &read, const QVariant &expected) {
            return expected.isValid() ? !read.isNull() && read.toInt() == expected.toInt() : read.isNull();
        };
        QVERIFY(same(stored(QStringLiteral("RESOURCE_COLOR"), renamed), colour));
        QVERIFY(same(stored(QStringLiteral("RESOURCE_IMAGE_INDEX"), renamed), storedImage));
        QVERIFY(calendarRooms().contains(renamed));

        select(renamed);
        m_user = [](ResourceEditDialog &dialog) {
            dialog.nameField()->setText(QStringLiteral("Not kept"));
            return false;
        };
        m_list->btnEditClick();
        QCOMPARE(m_fixture.count(QStringLiteral("RESOURCES"), QStringLiteral("WHERE RESOURCE_NAME = '%1'").arg(renamed)), 1);
        QCOMPARE(m_queries->dsetResources->state(), data::Dataset::State::Browse);
    }

    // Edit in an empty list adds a room.
    void editInAnEmptyListAdds()
    {
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM RESOURCES")));
        QVERIFY(m_queries->dsetResources->reopen());
        m_user = [](ResourceEditDialog &dialog) {
            dialog.nameField()->setText(QStringLiteral("First room"));
            return true;
        };
        m_list->btnEditClick();
        QCOMPARE(listed(), QStringList{QStringLiteral("First room")});
        QCOMPARE(m_fixture.count(QStringLiteral("RESOURCES")), 1);
    }

    // Delete asks first; a room that meetings use goes, and they keep their reference.
    void deletingARoom()
    {
        select(QStringLiteral("Room Moscow"));
        bool answer = false;
        int asked = 0;
        m_list->setDeleteConfirmation([&] {
            ++asked;
            return answer;
        });
        m_list->btnDeleteClick();
        QCOMPARE(listed(), QStringList({"Boardroom", "Room Moscow"}));
        answer = true;
        m_list->btnDeleteClick();
        QCOMPARE(asked, 2);
        QCOMPARE(listed(), QStringList{QStringLiteral("Boardroom")});
        QCOMPARE(calendarRooms(), QStringList{QStringLiteral("Boardroom")});
    }

    // Meetings in a deleted room are never left pointing at it: the user picks the room they move
    // to (or none), or keeps the room.
    void deletingARoomInUse_data()
    {
        QTest::addColumn<QString>("moveTo"); // a room's name, "-" for none, empty to keep the room
        QTest::newRow("to another room") << "Boardroom";
        QTest::newRow("to no room") << "-";
        QTest::newRow("kept") << "";
    }

    void deletingARoomInUse()
    {
        QFETCH(QString, moveTo);
        const int moscow = stored(QStringLiteral("RESOURCE_ID"), QStringLiteral("Room Moscow")).toInt();
        const int board = stored(QStringLiteral("RESOURCE_ID"), QStringLiteral("Boardroom")).toInt();
        const int meeting = m_fixture.meeting(QStringLiteral("Budget review"));
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET RESOURCE_ID = ? WHERE ID = ?"), {moscow, meeting}));
        QVERIFY(m_queries->DsetMeetings->reopen());
        select(QStringLiteral("Room Moscow"));
        QList<int> told;
        int confirmations = 0;
        m_list->setDeleteConfirmation([&] {
            ++confirmations;
            return true;
        });
        m_list->setRoomChoice([&](int meetings, const QList<QPair<QVariant, QString>> &rooms) -> std::optional<QVariant> {
            told << meetings;
            if (moveTo.isEmpty())
                return std::nullopt;
            for (const auto &room : rooms)
                if (room.second == moveTo)
                    return room.first;
            return QVariant();
        });
        m_list->btnDeleteClick();
        // One question, the one that names the meetings.
        QCOMPARE(told, QList<int>{1});
        QCOMPARE(confirmations, 0);
        const QVariant room = m_fixture.connection->scalar(QStringLiteral("SELECT RESOURCE_ID FROM MEETING WHERE ID = ?"), {meeting});
        if (moveTo.isEmpty()) {
            QCOMPARE(room.toInt(), moscow);
            QCOMPARE(listed(), QStringList({"Boardroom", "Room Moscow"}));
            return;
        }
        QCOMPARE(listed(), QStringList{QStringLiteral("Boardroom")});
        if (moveTo == QLatin1String("-"))
            QVERIFY(room.isNull());
        else
            QCOMPARE(room.toInt(), board);
        // The calendar shows the meeting in its new place at once.
        QCOMPARE(m_storage->event(meeting).resourceId, moveTo == QLatin1String("-") ? QVariant() : QVariant(board));
    }
};

QTEST_MAIN(ResourceEditorTest)
#include "tst_resourceeditor.moc"
