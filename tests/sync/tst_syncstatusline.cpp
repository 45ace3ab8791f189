// How the last sync is put in words: the main window's corner and the account dialog.
#include "sync/SyncStatusLine.h"

#include <QTest>

using namespace kelvaro;
using namespace kelvaro::sync;

namespace {

// Later on the same day as the "today" rows, which decides whether the brief text can leave out
// the date.
const QDateTime Now(QDate(2026, 12, 13), QTime(15, 30));

} // namespace

// Table-driven: each row gives a status with the short and the long text expected for it.
class TestSyncStatusLine : public QObject {
    Q_OBJECT

private slots:
    void describesTheLastSync_data();
    void describesTheLastSync();
};

void TestSyncStatusLine::describesTheLastSync_data()
{
    QTest::addColumn<SyncStatus>("status");
    QTest::addColumn<QString>("brief");
    QTest::addColumn<QString>("full");

    const QDateTime today(QDate(2026, 12, 13), QTime(10, 42));
    const QDateTime yesterday(QDate(2026, 12, 12), QTime(23, 5));
    // Left at its defaults, with no success, attempt or error. The brief text is then empty, while
    // the full one still says so.
    SyncStatus never;
    QTest::newRow("not yet") << never << QString() << QStringLiteral("Not synced yet.");
    SyncStatus running;
    // The times are set too, to show that a sync in progress takes precedence over the last
    // result.
    running.running = true;
    running.lastSuccess = today;
    running.lastAttempt = today;
    QTest::newRow("running") << running << QStringLiteral("Syncing...")
                             << QStringLiteral("Syncing...");
    SyncStatus synced;
    synced.lastSuccess = today;
    synced.lastAttempt = today;
    QTest::newRow("synced today") << synced << QStringLiteral("Synced 10:42")
                                  << QStringLiteral("Last synced: 13/12/2026 10:42");
    // The same object can be changed and used again, since the earlier row holds its own copy. As
    // the success is now on the day before Now, the brief text has to carry the date: 12/12/2026
    // 23:05 rather than just 23:05.
    synced.lastSuccess = yesterday;
    synced.lastAttempt = yesterday;
    QTest::newRow("synced yesterday") << synced << QStringLiteral("Synced 12/12/2026 23:05")
                                      << QStringLiteral("Last synced: 12/12/2026 23:05");

    // A failure after a success: the failure is what is said, with its reason.
    const auto failed = [&](SyncError::Kind kind, const char* text) {
        SyncStatus s;
        s.lastSuccess = yesterday;
        s.lastAttempt = today;
        s.lastError = SyncError(kind, QString::fromLatin1(text));
        return s;
    };
    QTest::newRow("no connection")
        << failed(SyncError::Kind::NoConnection, "No connection to cloud.example.org.")
        << QStringLiteral("Sync: no connection")
        << QStringLiteral(
               "The last sync failed at 13/12/2026 10:42: No connection to cloud.example.org.");
    // The brief text depends on the kind of error alone; the error's own text appears only in the
    // full one, after the time.
    QTest::newRow("password")
        << failed(SyncError::Kind::Password, "The server refused the user name or password.")
        << QStringLiteral("Sync: password refused")
        << QStringLiteral("The last sync failed at 13/12/2026 10:42: The server refused the user "
                          "name or password.");
    QTest::newRow("calendar gone")
        << failed(SyncError::Kind::NoCalendar, "The calendar no longer exists (work).")
        << QStringLiteral("Sync: calendar gone")
        << QStringLiteral(
               "The last sync failed at 13/12/2026 10:42: The calendar no longer exists (work).");
    QTest::newRow("certificate")
        << failed(SyncError::Kind::Certificate, "The certificate cannot be trusted.")
        << QStringLiteral("Sync: certificate refused")
        << QStringLiteral(
               "The last sync failed at 13/12/2026 10:42: The certificate cannot be trusted.");
    // A server error gets the general wording in brief, so the status code and file name show up
    // only in the full text.
    QTest::newRow("server error")
        << failed(SyncError::Kind::Server, "The server answered 500 to PUT a.ics.")
        << QStringLiteral("Sync failed")
        << QStringLiteral(
               "The last sync failed at 13/12/2026 10:42: The server answered 500 to PUT a.ics.");
}

void TestSyncStatusLine::describesTheLastSync()
{
    QFETCH(SyncStatus, status);
    QFETCH(QString, brief);
    QFETCH(QString, full);
    // Now and the locale are passed in, which keeps the expected day/month/year order and 24-hour
    // times the same on every machine.
    const SyncStatusLine line =
        describeSyncStatus(status, Now, QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(line.brief, brief);
    QCOMPARE(line.full, full);
}

// Only text is checked, so no window or display is needed.
QTEST_GUILESS_MAIN(TestSyncStatusLine)
#include "tst_syncstatusline.moc"
