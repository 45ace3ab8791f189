/*
 * Checks how PlaySound turns the settings in SharedState into a played file, a beep or silence,
 * and how QtSound takes real files. The table-driven test calls PlaySound twice on one state with
 * a FakeSound that records plays and beeps, so what the first call changes in the state shows in
 * the second. The other two tests write silent wave files into a temporary folder and hand them to
 * a QtSound. One of them needs an output device and skips without one.
 */
#include "platform/QtSound.h"
#include "support/FakeSound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kelvaro;
using kelvaro::test::FakeSound;

namespace {

// A mono 16-bit wave file of silence lasting seconds.
QByteArray waveFile(int seconds)
{
    const quint32 rate = 8000;
    // Two bytes a sample: three seconds make 8000 * 2 * 3 = 48000 bytes.
    const quint32 dataSize = rate * 2 * seconds;
    QByteArray bytes;
    // Numbers in a RIFF file are little-endian, whatever the byte order of the machine.
    auto add32 = [&bytes](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto add16 = [&bytes](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    bytes.append("RIFF");
    // The size of what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's header, then the samples.
    add32(36 + dataSize);
    bytes.append("WAVEfmt ");
    add32(16);
    add16(1); // PCM
    add16(1); // mono
    add32(rate);
    add32(rate * 2);
    // Bytes in one frame, then bits in one sample.
    add16(2);
    add16(16);
    bytes.append("data");
    add32(dataSize);
    bytes.append(QByteArray(dataSize, '\0'));
    return bytes;
}

} // namespace

class TestPlaySound : public QObject {
    Q_OBJECT

private slots:
    void settings_data();
    void settings();
    void qtSoundNeverBlocks();
    void qtSoundPlaysOnADevice();
};

void TestPlaySound::settings_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<bool>("noSound");
    QTest::addColumn<bool>("soundOnce");
    QTest::addColumn<bool>("useSpeaker");
    // What two calls in a row are heard as, and NoSound afterwards.
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("noSoundAfter");

    QTest::addRow("plays the file every time") << 1 << false << false << false << 2 << 0 << false;
    QTest::addRow("speaker beeps instead") << 2 << false << false << true << 0 << 2 << false;
    QTest::addRow("no sound is silent") << 1 << true << false << false << 0 << 0 << true;
    QTest::addRow("no sound silences the speaker") << 1 << true << false << true << 0 << 0 << true;
    // The first call plays and sets NoSound, which silences the second.
    QTest::addRow("once: first plays, second silent")
        << 1 << false << true << false << 1 << 0 << true;
    QTest::addRow("once counts a speaker beep") << 1 << false << true << true << 0 << 1 << true;
    QTest::addRow("no device beeps") << 0 << false << false << false << 0 << 2 << false;
    QTest::addRow("no device, no sound") << 0 << true << false << false << 0 << 0 << true;
    // A beep for want of a device does not use up the one sound: NoSound stays false and the
    // second call beeps again.
    QTest::addRow("no device ignores once") << 0 << false << true << false << 0 << 2 << false;
}

void TestPlaySound::settings()
{
    QFETCH(int, devices);
    QFETCH(bool, noSound);
    QFETCH(bool, soundOnce);
    QFETCH(bool, useSpeaker);
    QFETCH(int, plays);
    QFETCH(int, beeps);
    QFETCH(bool, noSoundAfter);

    SharedState state;
    state.NoSound = noSound;
    state.SoundOnce = soundOnce;
    state.UseSpeaker = useSpeaker;
    FakeSound sound;
    sound.devices = devices;
    const QString path = QStringLiteral("/sounds/pong.wav");

    PlaySound(state, sound, path);
    PlaySound(state, sound, path);

    // The list holds the path as many times as plays says, and is empty for 0.
    QCOMPARE(sound.played, QStringList(plays, path));
    QCOMPARE(sound.beeps, beeps);
    QCOMPARE(state.NoSound, noSoundAfter);
}

void TestPlaySound::qtSoundNeverBlocks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString wave = dir.filePath(QStringLiteral("long.wav"));
    QFile file(wave);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(waveFile(3));
    file.close();
    const QString notWave = dir.filePath(QStringLiteral("text.wav"));
    QFile text(notWave);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a sound");
    text.close();

    QtSound sound([] { QApplication::beep(); });
    QVERIFY(sound.outputDeviceCount() >= 0);
    QElapsedTimer timer;
    timer.start();
    // A three-second file, one that cannot be decoded, one that is missing and a folder: each
    // call returns at once, whatever the machine's sound.
    sound.play(wave);
    sound.play(notWave);
    sound.play(dir.filePath(QStringLiteral("missing.wav")));
    sound.play(dir.path());
    sound.play(wave);
    // Half the length of the wave file, so a call that waited for the sound to end would go over
    // it.
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    // Whatever is still loading finishes or fails in the event loop without harm.
    QCoreApplication::processEvents();
}

void TestPlaySound::qtSoundPlaysOnADevice()
{
    QtSound sound([] { QApplication::beep(); });
    if (sound.outputDeviceCount() < 1)
        QSKIP("No sound output device (a PulseAudio null sink gives one)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString wave = dir.filePath(QStringLiteral("pong.wav"));
    QFile file(wave);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(waveFile(2));
    file.close();

    sound.play(wave);

    // The check is repeated while the event loop runs. The two seconds of silence leave time to
    // see the sound playing.
    QTRY_VERIFY(sound.isPlaying());
}

// The beep callbacks call QApplication::beep, which needs a GUI application, so the guiless main
// would not do.
QTEST_MAIN(TestPlaySound)
#include "tst_playsound.moc"
