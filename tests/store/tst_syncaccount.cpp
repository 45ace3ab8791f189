// The calendar account's file beside the settings file: written and read back, and what is made of
// a file that is missing, damaged or holds odd values.
#include "store/SyncAccount.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelvaro;
using namespace kelvaro::test;

Q_DECLARE_METATYPE(kelvaro::AccountRead)
Q_DECLARE_METATYPE(kelvaro::SyncAccount)

namespace {

SyncAccount account(const QString& server, const QString& user, const QString& calendar = {},
                    int interval = 15, const QStringList& trusted = {})
{
    SyncAccount a;
    a.server = QUrl(server);
    a.user = user;
    a.calendar = QUrl(calendar);
    a.intervalMinutes = interval;
    a.trustedCertificates = trusted;
    return a;
}

// Every field by name, so that a difference shows which one.
QStringList fieldsOf(const SyncAccount& a)
{
    return {QStringLiteral("server ") + a.server.toString(), QStringLiteral("user ") + a.user,
            QStringLiteral("calendar ") + a.calendar.toString(),
            QStringLiteral("interval %1").arg(a.intervalMinutes),
            QStringLiteral("trust ") + a.trustedCertificates.join(u'|')};
}

} // namespace

class TestSyncAccount : public QObject {
    Q_OBJECT

private slots:
    void init();
    void path();
    void roundTrip_data();
    void roundTrip();
    void read_data();
    void read();
    void unwritableAccounts_data();
    void unwritableAccounts();
    void passwordInTheAddress();
    void removed();
    void keyringNames_data();
    void keyringNames();

private:
    QString optionsFile() const { return m_dir->filePath(QStringLiteral("Kelvaro.dat")); }
    QString accountFile() const { return m_dir->filePath(QStringLiteral("Sync.dat")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSyncAccount::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSyncAccount::path()
{
    QCOMPARE(syncAccountPath(QStringLiteral("/home/anna/.local/share/Kelvaro/Kelvaro.dat")),
             QStringLiteral("/home/anna/.local/share/Kelvaro/Sync.dat"));
}

void TestSyncAccount::roundTrip_data()
{
    QTest::addColumn<SyncAccount>("written");

    QTest::newRow("everything") << account(
        QStringLiteral("https://cloud.example.org/"), QStringLiteral("anna"),
        QStringLiteral("https://cloud.example.org/remote.php/dav/calendars/anna/home/"), 60,
        {QStringLiteral("cloud.example.org:443 AB:CD:EF:01"),
         QStringLiteral("10.0.0.2:5232 01:02:03:04")});
    QTest::newRow("server alone") << account(QStringLiteral("http://127.0.0.1:5232/"), QString());
    // Written as the address reads, read back as the same address.
    QTest::newRow("escapes, IPv6, a name beyond ASCII")
        << account(QStringLiteral("https://[::1]:8443/dav/"), QStringLiteral("Zoë Müller"),
                   QStringLiteral("https://[::1]:8443/dav/zo%C3%AB/my%20calendar/"), 1440);
}

void TestSyncAccount::roundTrip()
{
    QFETCH(SyncAccount, written);
    QString error;
    QVERIFY2(writeSyncAccount(optionsFile(), written, &error), qPrintable(error));
    SyncAccount read;
    read.intervalMinutes = 99;
    read.user = QStringLiteral("left over");
    QCOMPARE(readSyncAccount(optionsFile(), &read), AccountRead::Read);
    QCOMPARE(fieldsOf(read), fieldsOf(written));
    // Written again, the same bytes: nothing drifts from one save to the next.
    const QByteArray first = readBytes(accountFile());
    QVERIFY(writeSyncAccount(optionsFile(), read, &error));
    QCOMPARE(readBytes(accountFile()), first);
}

void TestSyncAccount::read_data()
{
    QTest::addColumn<QByteArray>("bytes"); // a null array: no file
    QTest::addColumn<AccountRead>("result");
    QTest::addColumn<QStringList>("fields");

    const QStringList none = fieldsOf(SyncAccount());
    const auto plain = [](int interval) {
        return fieldsOf(account(QStringLiteral("https://dav.example.org/"), QStringLiteral("anna"),
                                QString(), interval));
    };
    QTest::newRow("missing") << QByteArray() << AccountRead::Missing << none;
    QTest::newRow("edited by hand") << QByteArray("# mine\r\n\r\n  user = anna \r\n"
                                                  "colour=blue\r\nserver=https://dav.example.org/"
                                                  "\r\nsomething new=1=2\r\ninterval=30\r\n")
                                    << AccountRead::Read << plain(30);
    for (const char* interval : {"0", "1441", "-5", "ten", ""}) {
        QTest::addRow("interval \"%s\"", interval)
            << "server=https://dav.example.org/\nuser=anna\ninterval=" + QByteArray(interval)
            << AccountRead::Read << plain(15);
    }
    QTest::newRow("no interval") << QByteArray("server=https://dav.example.org/\nuser=anna\n")
                                 << AccountRead::Read << plain(15);
    QTest::newRow("later line wins")
        << QByteArray("server=https://old.example.org/\nserver=https://dav.example.org/\n"
                      "user=anna\ninterval=1\n")
        << AccountRead::Read << plain(1);

    QTest::newRow("empty") << QByteArray("") << AccountRead::Damaged << none;
    QTest::newRow("no server") << QByteArray("user=anna\ninterval=5\n") << AccountRead::Damaged
                               << none;
    QTest::newRow("a line that is no setting")
        << QByteArray("server=https://dav.example.org/\nanna\n") << AccountRead::Damaged << none;
    QTest::newRow("server not an address")
        << QByteArray("server=https://exa mple.org/\nuser=anna\n") << AccountRead::Damaged << none;
    QTest::newRow("calendar without a host")
        << QByteArray("server=https://dav.example.org/\ncalendar=/anna/home/\n")
        << AccountRead::Damaged << none;
    QTest::newRow("not UTF-8") << QByteArray("server=https://dav.example.org/\nuser=Zo\xeb\n")
                               << AccountRead::Damaged << none;
    QTest::newRow("binary") << QByteArray("server=https://dav.example.org/\n\0\x01\x02", 35)
                            << AccountRead::Damaged << none;
    QTest::newRow("far too large")
        << "server=https://dav.example.org/\n" + QByteArray(70'000, '#') + '\n'
        << AccountRead::Damaged << none;
}

void TestSyncAccount::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(AccountRead, result);
    QFETCH(QStringList, fields);
    if (!bytes.isNull())
        writeBytes(accountFile(), bytes);

    SyncAccount a =
        account(QStringLiteral("https://stale.example.org/"), QStringLiteral("stale"),
                QStringLiteral("https://stale.example.org/cal/"), 7, {QStringLiteral("stale")});
    QString aside = QStringLiteral("stale");
    QCOMPARE(readSyncAccount(optionsFile(), &a, &aside), result);
    QCOMPARE(fieldsOf(a), fields);
    if (result == AccountRead::Damaged) {
        // The damaged file stays for the user to look at, copied aside before anything replaces
        // it.
        QCOMPARE(aside, accountFile() + QStringLiteral(".bak"));
        QCOMPARE(readBytes(aside), bytes);
        QString error;
        QVERIFY(writeSyncAccount(
            optionsFile(),
            account(QStringLiteral("https://new.example.org/"), QStringLiteral("anna")), &error));
        QCOMPARE(readBytes(aside), bytes);
    } else {
        QVERIFY(aside.isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 bytes.isNull() ? QStringList() : QStringList{QStringLiteral("Sync.dat")});
    }
}

void TestSyncAccount::unwritableAccounts_data()
{
    QTest::addColumn<SyncAccount>("written");
    QTest::addColumn<QString>("reason");

    const QString server = QStringLiteral("https://dav.example.org/");
    QTest::newRow("no server") << account(QString(), QStringLiteral("anna"))
                               << QStringLiteral("server");
    QTest::newRow("server without a host")
        << account(QStringLiteral("/anna/"), QStringLiteral("anna")) << QStringLiteral("server");
    QTest::newRow("line break in the user name")
        << account(server, QStringLiteral("anna\ninterval=1")) << QStringLiteral("user name");
    QTest::newRow("line break in a certificate")
        << account(server, QStringLiteral("anna"), QString(), 15,
                   {QStringLiteral("a:1 00\rtrust=b:2 11")})
        << QStringLiteral("certificate");
}

void TestSyncAccount::unwritableAccounts()
{
    QFETCH(SyncAccount, written);
    QFETCH(QString, reason);
    const QByteArray before = "server=https://kept.example.org/\nuser=kept\n";
    writeBytes(accountFile(), before);
    QString error;
    QVERIFY(!writeSyncAccount(optionsFile(), written, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(readBytes(accountFile()), before);
}

void TestSyncAccount::passwordInTheAddress()
{
    // A user name and password typed into the address: the password stays out of the file.
    QString error;
    QVERIFY(writeSyncAccount(optionsFile(),
                             account(QStringLiteral("https://anna:tiger%20lily@dav.example.org/"),
                                     QStringLiteral("anna"),
                                     QStringLiteral("https://anna:tiger@dav.example.org/c/")),
                             &error));
    const QByteArray bytes = readBytes(accountFile());
    QVERIFY2(!bytes.contains("tiger"), bytes.constData());
    SyncAccount a;
    QCOMPARE(readSyncAccount(optionsFile(), &a), AccountRead::Read);
    QCOMPARE(a.server, QUrl(QStringLiteral("https://anna@dav.example.org/")));
}

void TestSyncAccount::removed()
{
    QString error;
    QVERIFY(writeSyncAccount(
        optionsFile(), account(QStringLiteral("https://dav.example.org/"), QStringLiteral("anna")),
        &error));
    QVERIFY(removeSyncAccount(optionsFile(), &error));
    SyncAccount a;
    QCOMPARE(readSyncAccount(optionsFile(), &a), AccountRead::Missing);
    QVERIFY(removeSyncAccount(optionsFile(), &error));
}

void TestSyncAccount::keyringNames_data()
{
    QTest::addColumn<SyncAccount>("account");
    QTest::addColumn<QString>("name");

    QTest::newRow("default port") << account(QStringLiteral("https://cloud.example.org/dav/"),
                                             QStringLiteral("anna"))
                                  << QStringLiteral("anna@cloud.example.org");
    QTest::newRow("a port of its own")
        << account(QStringLiteral("http://127.0.0.1:5232/"), QStringLiteral("anna"))
        << QStringLiteral("anna@127.0.0.1:5232");
    QTest::newRow("a calendar alone")
        << account(QString(), QStringLiteral("bob"), QStringLiteral("https://dav.example.org/c/"))
        << QStringLiteral("bob@dav.example.org");
}

void TestSyncAccount::keyringNames()
{
    QFETCH(SyncAccount, account);
    QFETCH(QString, name);
    QCOMPARE(keyringAccountName(account), name);
}

QTEST_GUILESS_MAIN(TestSyncAccount)
#include "tst_syncaccount.moc"
