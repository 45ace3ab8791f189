// What only some runs need, loaded from its module when first needed: nothing of the library
// before that, the module found past folders without it or with a broken one, and without its
// module a program left with the beep, or with asking for the sync's password.
#include "platform/KeyringModule.h"
#include "platform/SoundModule.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Whether a library whose file name holds name is mapped into this process.
bool mapped(const QString& name)
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// Puts a file by the module's name in folder that is no module.
void writeBrokenModule(const QString& folder, const char* file = kelvaro::SoundModuleFile)
{
    QFile junk(QDir(folder).filePath(QLatin1String(file)));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("\x7f"
               "ELF but nothing more");
}

} // namespace

class TestModules : public QObject {
    Q_OBJECT

private slots:
    void loadsAtTheFirstSound();
    void leavesTheBeepWithoutItsModule_data();
    void leavesTheBeepWithoutItsModule();
    void loadsTheKeyringAtItsFirstCall();
    void answersNoKeyringWithoutItsModule();
};

void TestModules::loadsAtTheFirstSound()
{
    QVERIFY(!mapped(u"libQt6Multimedia"_s));
    int beeps = 0;
    QTemporaryDir empty;
    QTemporaryDir broken;
    QVERIFY(empty.isValid() && broken.isValid());
    writeBrokenModule(broken.path());
    // Looked for in order: a folder without it and one with a broken file are passed over.
    kelvaro::SoundModule sound({empty.path(), broken.path(), QStringLiteral(KELVARO_MODULE_DIR)},
                               [&beeps] { ++beeps; });

    // Made and beeping, it has loaded nothing.
    sound.beep();
    QCOMPARE(beeps, 1);
    QVERIFY(!sound.isLoaded());
    QVERIFY(!mapped(u"libQt6Multimedia"_s));

    QVERIFY(sound.outputDeviceCount() >= 0);
    QVERIFY(sound.isLoaded());
    QVERIFY(mapped(u"kelvaro-sound.so"_s));
    QVERIFY(mapped(u"libQt6Multimedia"_s));
    // Playing goes through the module; a missing file stays silent and the module's sound never
    // beeps in the program's place.
    sound.play(empty.filePath(u"missing.wav"_s));
    QCOMPARE(beeps, 1);
}

void TestModules::leavesTheBeepWithoutItsModule_data()
{
    QTest::addColumn<bool>("brokenFile");
    QTest::newRow("no module") << false;
    QTest::newRow("a file that is no module") << true;
}

void TestModules::leavesTheBeepWithoutItsModule()
{
    QFETCH(bool, brokenFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (brokenFile)
        writeBrokenModule(dir.path());
    int beeps = 0;
    kelvaro::SoundModule sound({dir.path()}, [&beeps] { ++beeps; });
    kelvaro::SharedState state;
    state.NoSound = false;
    state.UseSpeaker = false;

    // As on a machine without a sound card: no output device, so the warning is the beep.
    kelvaro::PlaySound(state, sound, dir.filePath(u"pong.wav"_s));
    QCOMPARE(sound.outputDeviceCount(), 0);
    QVERIFY(!sound.isLoaded());
    QCOMPARE(beeps, 1);
}

void TestModules::loadsTheKeyringAtItsFirstCall()
{
    QVERIFY(!mapped(u"libqt6keychain"_s));
    kelvaro::KeyringModule keyring({QStringLiteral(KELVARO_MODULE_DIR)});
    QVERIFY(!keyring.isLoaded());
    QVERIFY(!mapped(u"libqt6keychain"_s));

    // Whatever this bus's keyring says, the answer comes through the module's QtKeychain.
    bool answered = false;
    keyring.readPassword(u"user@127.0.0.1"_s, [&answered](kelvaro::Keyring::Result,
                                                          const QString&) { answered = true; });
    QVERIFY(keyring.isLoaded());
    QVERIFY(mapped(u"kelvaro-keyring.so"_s));
    QVERIFY(mapped(u"libqt6keychain"_s));
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
}

void TestModules::answersNoKeyringWithoutItsModule()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBrokenModule(dir.path(), kelvaro::KeyringModuleFile);
    kelvaro::KeyringModule keyring({dir.path()});
    QList<kelvaro::Keyring::Result> answers;
    const auto answer = [&answers](kelvaro::Keyring::Result result, const QString& password) {
        QVERIFY(password.isEmpty());
        answers << result;
    };

    keyring.readPassword(u"user@127.0.0.1"_s, answer);
    keyring.writePassword(u"user@127.0.0.1"_s, u"secret"_s, answer);
    keyring.deletePassword(u"user@127.0.0.1"_s, answer);
    // As a keyring answers: later, from the event loop, never at once.
    QVERIFY(answers.isEmpty());
    QTRY_COMPARE(answers, QList<kelvaro::Keyring::Result>(3, kelvaro::Keyring::Result::NoKeyring));
    QVERIFY(!keyring.isLoaded());
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
