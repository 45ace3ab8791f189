// The machine's sound loaded from its module at the first sound: nothing of Qt Multimedia before
// it, the module found past folders without it or with a broken one, and a program whose module is
// missing left with the beep.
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
void writeBrokenModule(const QString& folder)
{
    QFile junk(QDir(folder).filePath(QLatin1String(kelvaro::SoundModuleFile)));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("\x7f"
               "ELF but nothing more");
}

} // namespace

class TestSoundModule : public QObject {
    Q_OBJECT

private slots:
    void loadsAtTheFirstSound();
    void leavesTheBeepWithoutItsModule_data();
    void leavesTheBeepWithoutItsModule();
};

void TestSoundModule::loadsAtTheFirstSound()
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

void TestSoundModule::leavesTheBeepWithoutItsModule_data()
{
    QTest::addColumn<bool>("brokenFile");
    QTest::newRow("no module") << false;
    QTest::newRow("a file that is no module") << true;
}

void TestSoundModule::leavesTheBeepWithoutItsModule()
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

QTEST_GUILESS_MAIN(TestSoundModule)
#include "tst_soundmodule.moc"
