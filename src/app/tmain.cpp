#include "tmain.h"

#include "db/meetingqueries.h"
#include "db/schemaversion.h"
#include "platform/data/datasetmodel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace quorv::app {

Tmain::Tmain(const QString &database, QWidget *parent) : QMainWindow(parent), m_database(database)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Quorv"));
    resize(1100, 700);
    m_queries = new db::MeetingQueries(m_connection, this);

    auto *meetings = new QTableView(this);
    meetings->setObjectName(QStringLiteral("meetingsView"));
    meetings->setModel(new data::DatasetModel(m_queries->DsetMeetings, meetings));
    setCentralWidget(meetings);
    statusBar()->addWidget(new QLabel(QStringLiteral("v %1").arg(QApplication::applicationVersion()), this));
}

Tmain::~Tmain()
{
    // The queries hold prepared statements of the connection: they go before it closes, not
    // after it, as children of the window otherwise would.
    delete m_queries;
    m_queries = nullptr;
}

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (!connectDatabase()) {
        QMessageBox::critical(this, QStringLiteral("Quorv"), m_startupError);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    }
}

void Tmain::bringForward()
{
    showNormal();
    raise();
    activateWindow();
}

bool Tmain::connectDatabase()
{
    QString error;
    const auto target = data::ConnectionTarget::parse(m_database, &error);
    if (!target) {
        m_startupError = error;
        return false;
    }
    if (!db::openMeetingDatabase(m_connection, *target, data::Connection::OpenMode::CreateIfMissing, &error)
        || !m_queries->openAtStartup(&error)) {
        m_startupError = error;
        return false;
    }
    statusBar()->addPermanentWidget(new QLabel(target->displayName(), this));
    return true;
}

} // namespace quorv::app
