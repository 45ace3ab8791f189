/*
 * Tests that a lock file lets one process through at a time, mostly with real child processes,
 * because a holder that dies can't be shown from inside the test. start launches a holder on a
 * lock path and answer reads the word it prints, "locked" or "refused". A holder that got the lock
 * runs on until the test closes its standard input or kills it. The lock files share one temporary
 * folder, so the tests that take a lock use file names of their own.
 */
#include "platform/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using kelvaro::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondProcessIsRefused();
    void killedHolderDoesNotBlockTheNextStart();
    void releasedWhenTheHolderEnds();
    void defaultLockPathIsUsable();
    void twoCopiesStartedTogetherLeaveOneRunning_data();
    void twoCopiesStartedTogetherLeaveOneRunning();

private:
    std::unique_ptr<QProcess> start(const QString& lockPath);
    static QByteArray answer(QProcess& process);

    QTemporaryDir m_dir;
};

namespace {

const QString HolderProgram = QStringLiteral(KELVARO_LOCK_HOLDER);

} // namespace

std::unique_ptr<QProcess> TestSingleInstance::start(const QString& lockPath)
{
    // The caller owns the process: when a failed check returns early, destroying the QProcess
    // kills a holder still running. Starting isn't waited for here; answer does that.
    auto process = std::make_unique<QProcess>();
    process->start(HolderProgram, {lockPath});
    return process;
}

QByteArray TestSingleInstance::answer(QProcess& process)
{
    // The line may already be buffered, and waiting for more would then only run into the timeout.
    // After ten silent seconds readLine gives an empty array, so the comparison fails instead of
    // hanging.
    if (!process.canReadLine())
        process.waitForReadyRead(10000);
    return process.readLine().trimmed();
}

void TestSingleInstance::secondProcessIsRefused()
{
    const QString lock = m_dir.filePath(QStringLiteral("refused.lock"));
    auto first = start(lock);
    QCOMPARE(answer(*first), QByteArray("locked"));

    // A lock older than QLockFile's default stale time must still count while its holder runs.
    QFile lockFile(lock);
    // ReadWrite keeps what the holder wrote in the lock file, where WriteOnly would empty it. The
    // time set below lies an hour back, far past the default of 30 seconds.
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    lockFile.close();

    auto second = start(lock);
    QCOMPARE(answer(*second), QByteArray("refused"));
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 1);

    SingleInstance here(lock);
    QVERIFY(!here.tryAcquire());
    QVERIFY(!here.isHeld());

    first->closeWriteChannel();
    QVERIFY(first->waitForFinished(10000));
}

void TestSingleInstance::killedHolderDoesNotBlockTheNextStart()
{
    const QString lock = m_dir.filePath(QStringLiteral("killed.lock"));
    auto first = start(lock);
    QCOMPARE(answer(*first), QByteArray("locked"));
    first->kill(); // SIGKILL: no chance to remove the lock file
    // Waiting also reaps the child; until then its process id still exists and the lock could look
    // held.
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(QFile::exists(lock));

    auto next = start(lock);
    QCOMPARE(answer(*next), QByteArray("locked"));
    auto another = start(lock);
    QCOMPARE(answer(*another), QByteArray("refused"));
    QVERIFY(another->waitForFinished(10000));

    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(10000));
}

void TestSingleInstance::releasedWhenTheHolderEnds()
{
    const QString lock = m_dir.filePath(QStringLiteral("released.lock"));
    {
        SingleInstance here(lock);
        QVERIFY(here.tryAcquire());
        QVERIFY(here.tryAcquire()); // asking again keeps it
        auto other = start(lock);
        QCOMPARE(answer(*other), QByteArray("refused"));
        QVERIFY(other->waitForFinished(10000));
    }
    // The block has destroyed the holding object, and its file must be gone, not merely stale.
    QVERIFY(!QFile::exists(lock));
    auto next = start(lock);
    QCOMPARE(answer(*next), QByteArray("locked"));
    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(10000));
}

void TestSingleInstance::defaultLockPathIsUsable()
{
    const QString path = SingleInstance::defaultLockPath();
    QVERIFY(QFileInfo(path).isAbsolute());
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isWritable());
    QCOMPARE(SingleInstance().lockPath(), path);
}

void TestSingleInstance::twoCopiesStartedTogetherLeaveOneRunning_data()
{
    QTest::addColumn<bool>("staleLock");
    QTest::addRow("no lock yet") << false;
    // Both copies find the lock of a dead one and may both try to take it over.
    QTest::addRow("lock left by a killed copy") << true;
}

void TestSingleInstance::twoCopiesStartedTogetherLeaveOneRunning()
{
    QFETCH(bool, staleLock);
    const QString lock =
        m_dir.filePath(staleLock ? QStringLiteral("race-stale.lock") : QStringLiteral("race.lock"));
    // Who wins depends on timing, so one round proves little. The stale case needs a newly killed
    // holder each round, because the winner's file is gone when a round ends.
    for (int round = 1; round <= 20; ++round) {
        if (staleLock) {
            auto killed = start(lock);
            QCOMPARE(answer(*killed), QByteArray("locked"));
            killed->kill();
            QVERIFY(killed->waitForFinished(10000));
        }
        auto first = start(lock);
        auto second = start(lock);
        // Both answers are read before either channel is closed: a winner released early would let
        // the slower copy lock as well.
        const QByteArray answers[] = {answer(*first), answer(*second)};
        QVERIFY2(
            (answers[0] == "locked" && answers[1] == "refused") ||
                (answers[0] == "refused" && answers[1] == "locked"),
            qPrintable(QStringLiteral("round %1: \"%2\" and \"%3\"")
                           .arg(round)
                           .arg(QString::fromLatin1(answers[0]), QString::fromLatin1(answers[1]))));
        for (QProcess* process : {first.get(), second.get()}) {
            process->closeWriteChannel();
            QVERIFY(process->waitForFinished(10000));
        }
        QVERIFY(!QFile::exists(lock));
    }
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
