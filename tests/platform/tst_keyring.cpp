// The sync's password in the desktop's keyring: GNOME Keyring's Secret Service, started for the
// test on a session bus of its own with its files in a temporary home, and a bus without any
// keyring (ctest runs that part in processes of its own).
#include "platform/QtKeychainKeyring.h"
#include "store/SyncAccount.h"
#include "support/CalDavServers.h"
#include "support/ProgramCopy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <memory>

using namespace kelvaro;
using Result = Keyring::Result;
using kelvaro::test::CalDavServer;
using namespace Qt::StringLiterals;

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");

QString nameOf(Result result)
{
    switch (result) {
    case Result::Ok:
        return QStringLiteral("Ok");
    case Result::NotFound:
        return QStringLiteral("NotFound");
    case Result::NoKeyring:
        return QStringLiteral("NoKeyring");
    case Result::Failed:
        return QStringLiteral("Failed");
    }
    return QStringLiteral("?");
}

// One answer of the keyring, waited for.
struct Reply {
    bool came = false;
    bool duringTheCall = false; // the answer came before the call returned
    QString result;
    QString password;
};

Reply await(const std::function<void(Keyring::Answer)>& call)
{
    auto reply = std::make_shared<Reply>();
    call([reply](Result result, const QString& password) {
        reply->came = true;
        reply->result = nameOf(result);
        reply->password = password;
    });
    reply->duringTheCall = reply->came;
    // Longer than the bus's own 25 s for a call that gets no answer.
    (void)QTest::qWaitFor([&] { return reply->came; }, 40'000);
    return *reply;
}

Reply read(Keyring& keyring, const QString& account)
{
    return await([&](Keyring::Answer answer) { keyring.readPassword(account, std::move(answer)); });
}

Reply write(Keyring& keyring, const QString& account, const QString& password)
{
    return await([&](Keyring::Answer answer) {
        keyring.writePassword(account, password, std::move(answer));
    });
}

Reply remove(Keyring& keyring, const QString& account)
{
    return await(
        [&](Keyring::Answer answer) { keyring.deletePassword(account, std::move(answer)); });
}

// The files under folder (all the way down) whose bytes hold text, in UTF-8 or UTF-16.
QStringList filesHolding(const QString& folder, const QString& text,
                         QDirIterator::IteratorFlags flags)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, flags);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

QStringList filesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

bool keyringLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsecret-1.so");
}

// Every message the program logs while it is alive, whatever its kind.
class LogRecorder {
public:
    LogRecorder() { s_previous = qInstallMessageHandler(record); }
    ~LogRecorder() { qInstallMessageHandler(s_previous); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        lines() << text;
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestKeyring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void overwriteAndDelete();
    void neverInPlainText();
    void syncTakesThePassword_data();
    void syncTakesThePassword();
    void withoutASecretService();

private:
    // Points this process's home and data folders into the temporary home, where a plain-text
    // fallback would write.
    void useTemporaryHome();

    QTemporaryDir m_home;
    QProcess m_daemon;
    std::unique_ptr<CalDavServer> m_server;
    bool m_withoutService = qEnvironmentVariable("KELVARO_NO_SECRET_SERVICE") == u"1";
};

void TestKeyring::useTemporaryHome()
{
    QVERIFY(m_home.isValid());
    const QString runtime = m_home.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
}

void TestKeyring::initTestCase()
{
    useTemporaryHome();
    if (m_withoutService)
        return;
    // Never the keyring of whoever runs the tests.
    if (qEnvironmentVariable("KELVARO_PRIVATE_BUS") != u"1")
        QSKIP("needs a session bus of its own: run it through ctest");
    const QString daemon = QStringLiteral(KELVARO_GNOME_KEYRING);
    if (daemon.isEmpty())
        QSKIP("gnome-keyring-daemon is not installed");

    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus != nullptr);
    QVERIFY2(!bus->isServiceRegistered(SecretService), "a keyring is already on the test's bus");
    // The daemon takes the environment set above: its keyring files land in the temporary home.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(daemon, {QStringLiteral("--replace"), QStringLiteral("--foreground"),
                            QStringLiteral("--components=secrets"), QStringLiteral("--unlock")});
    QVERIFY2(m_daemon.waitForStarted(10'000), qPrintable(m_daemon.errorString()));
    // The login keyring is made with this password and left unlocked.
    m_daemon.write("the test's login password");
    m_daemon.closeWriteChannel();
    QVERIFY2(
        QTest::qWaitFor([&] { return bus->isServiceRegistered(SecretService).value(); }, 20'000),
        qPrintable(QString::fromUtf8(m_daemon.readAllStandardOutput())));
}

void TestKeyring::cleanupTestCase()
{
    m_server.reset();
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(10'000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

void TestKeyring::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QStringLiteral("tiger lily 7");
    QTest::newRow("beyond ASCII") << QStringLiteral("Zoë ümlaut 🔑 密码");
    QTest::newRow("quotes, backslash, line break")
        << QStringLiteral("a\"b'c\\d\ne=f;g") + QChar(u'\t');
    QTest::newRow("long") << QString(2000, u'x') + QStringLiteral("end");
}

void TestKeyring::roundTrip()
{
    if (m_withoutService)
        QSKIP("this process has no keyring");
    QFETCH(QString, password);
    QtKeychainKeyring keyring;
    const QString account = QStringLiteral("anna@%1.example.org")
                                .arg(QLatin1StringView(QTest::currentDataTag()))
                                .remove(u' ')
                                .remove(u',');
    const Reply before = read(keyring, account);
    QVERIFY(before.came);
    QCOMPARE(before.result, QStringLiteral("NotFound"));

    const Reply written = write(keyring, account, password);
    QVERIFY(written.came);
    QCOMPARE(written.result, QStringLiteral("Ok"));
    // The keyring may need the user: its answer always comes later, never inside the call.
    QVERIFY(!written.duringTheCall);

    // Another keyring object, as the next start of the program has.
    QtKeychainKeyring later;
    const Reply back = read(later, account);
    QVERIFY(back.came);
    QVERIFY(!back.duringTheCall);
    QCOMPARE(back.result, QStringLiteral("Ok"));
    QCOMPARE(back.password, password);
}

void TestKeyring::overwriteAndDelete()
{
    if (m_withoutService)
        QSKIP("this process has no keyring");
    QtKeychainKeyring keyring;
    const QString anna = QStringLiteral("anna@dav.example.org");
    const QString other = QStringLiteral("anna@dav.example.org:5232");
    QCOMPARE(write(keyring, anna, QStringLiteral("first")).result, QStringLiteral("Ok"));
    QCOMPARE(write(keyring, other, QStringLiteral("other server")).result, QStringLiteral("Ok"));
    QCOMPARE(write(keyring, anna, QStringLiteral("second")).result, QStringLiteral("Ok"));
    QCOMPARE(read(keyring, anna).password, QStringLiteral("second"));
    QCOMPARE(read(keyring, other).password, QStringLiteral("other server"));

    QCOMPARE(remove(keyring, anna).result, QStringLiteral("Ok"));
    const Reply gone = read(keyring, anna);
    QCOMPARE(gone.result, QStringLiteral("NotFound"));
    QVERIFY(gone.password.isEmpty());
    QCOMPARE(read(keyring, other).password, QStringLiteral("other server"));
    // Forgetting a password that is not kept is no failure.
    QCOMPARE(remove(keyring, anna).result, QStringLiteral("Ok"));
}

void TestKeyring::neverInPlainText()
{
    if (m_withoutService)
        QSKIP("this process has no keyring");
    // Made here, so that no file holds it before, this test's own program included.
    const QString password =
        QStringLiteral("Passw0rd-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        LogRecorder log;
        QtKeychainKeyring keyring;
        QCOMPARE(write(keyring, QStringLiteral("bob@dav.example.org"), password).result,
                 QStringLiteral("Ok"));
        QCOMPARE(read(keyring, QStringLiteral("bob@dav.example.org")).password, password);
        QVERIFY(LogRecorder::lines().filter(password).isEmpty());
    }
    // The keyring did keep it on disk, in the temporary home, encrypted.
    const QStringList kept = filesUnder(m_home.filePath(QStringLiteral("data/keyrings")));
    QVERIFY2(!kept.isEmpty(), qPrintable(filesUnder(m_home.path()).join(u'\n')));
    QCOMPARE(filesHolding(m_home.path(), password, QDirIterator::Subdirectories), QStringList());
    // Nor beside the program, where Kelvaro keeps its own files.
    QCOMPARE(filesHolding(QCoreApplication::applicationDirPath(), password,
                          QDirIterator::NoIteratorFlags),
             QStringList());
}

void TestKeyring::syncTakesThePassword_data()
{
    QTest::addColumn<QString>("kept");        // in the keyring; empty: none
    QTest::addColumn<QString>("environment"); // KELVARO_SYNC_PASSWORD
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    CalDavServer probe(CalDavServer::Kind::Radicale);
    QTest::newRow("kept in the keyring") << probe.password() << QString() << 0 << u"Synced"_s;
    QTest::newRow("none kept") << QString() << QString() << 1
                               << u"No password of kelvaro@127.0.0.1:"_s;
    QTest::newRow("the environment's first")
        << u"an old password"_s << probe.password() << 0 << u"Synced"_s;
}

void TestKeyring::syncTakesThePassword()
{
    if (m_withoutService)
        QSKIP("this process has no keyring");
    QFETCH(QString, kept);
    QFETCH(QString, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    if (!m_server) {
        m_server = std::make_unique<CalDavServer>(CalDavServer::Kind::Radicale);
        const QString why = m_server->start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    // The account the program's dialog saved, its password in the keyring, as the program keeps
    // it.
    test::ProgramCopy copy(QStringLiteral(KELVARO_EXECUTABLE));
    SyncAccount account;
    account.server = m_server->serverUrl();
    account.calendar = m_server->calendarUrl();
    account.user = m_server->user();
    QString error;
    QVERIFY2(writeSyncAccount(copy.folder.filePath(u"Kelvaro.dat"_s), account, &error),
             qPrintable(error));
    QtKeychainKeyring keyring;
    const QString name = keyringAccountName(account);
    QCOMPARE(kept.isEmpty() ? remove(keyring, name).result : write(keyring, name, kept).result,
             u"Ok"_s);

    QProcess sync;
    QProcessEnvironment env = copy.environment();
    if (environment.isEmpty())
        env.remove(u"KELVARO_SYNC_PASSWORD"_s);
    else
        env.insert(u"KELVARO_SYNC_PASSWORD"_s, environment);
    copy.start(sync, env, {u"--sync"_s});
    QVERIFY(sync.waitForFinished(60'000));
    const QString out =
        QString::fromUtf8(sync.readAllStandardOutput() + sync.readAllStandardError());
    QCOMPARE(sync.exitStatus(), QProcess::NormalExit);
    QVERIFY2(sync.exitCode() == exitCode, qPrintable(out));
    QVERIFY2(out.contains(said), qPrintable(out));
    QVERIFY(!out.contains(m_server->password()));
}

void TestKeyring::withoutASecretService()
{
    // Runs in processes of their own that ctest starts: on a bus without a keyring, and with a
    // bus address that leads nowhere.
    if (!m_withoutService)
        QSKIP("runs in the processes ctest starts without a keyring");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QVERIFY2(!bus.interface()->isServiceRegistered(SecretService).value() &&
                     !bus.interface()->activatableServiceNames().value().contains(SecretService),
                 "this bus has a keyring: the test would write to it");
    }

    QtKeychainKeyring keyring;
    // Made, it has not reached for the keyring yet: a start-up that does not sync pays nothing.
    QVERIFY(!keyringLibraryLoaded());
    QElapsedTimer took;
    took.start();
    const Reply answers[] = {read(keyring, QStringLiteral("anna@dav.example.org")),
                             write(keyring, QStringLiteral("anna@dav.example.org"),
                                   QStringLiteral("no file may hold this")),
                             remove(keyring, QStringLiteral("anna@dav.example.org"))};
    for (const Reply& reply : answers) {
        QVERIFY(reply.came);
        QVERIFY(!reply.duringTheCall);
        QCOMPARE(reply.result, QStringLiteral("NoKeyring"));
    }
    QVERIFY(keyringLibraryLoaded());
    // Nothing waits for a keyring that is not there.
    QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
    // No plain-text file in its place.
    QCOMPARE(filesUnder(m_home.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
