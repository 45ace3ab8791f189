// What only some runs need, loaded from its module when first needed: nothing of the library
// before that, the module found past folders without it or with a broken one, and without its
// module a program left with the beep, with asking for the sync's password, or with a sentence
// that says why it cannot sync or read or write a calendar file.
#include "ical/ImportMerge.h"
#include "platform/KeyringModule.h"
#include "platform/SoundModule.h"
#include "support/StoreFixture.h"
#include "sync/CalendarModule.h"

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
    // First: Qt Multimedia, loaded by the sound, maps Qt Network too.
    void loadsTheCalendarsAtTheFirstCall();
    void loadsAtTheFirstSound();
    void leavesTheBeepWithoutItsModule_data();
    void leavesTheBeepWithoutItsModule();
    void loadsTheKeyringAtItsFirstCall();
    void answersNoKeyringWithoutItsModule();
    void saysWhyWithoutTheCalendarModule_data();
    void saysWhyWithoutTheCalendarModule();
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

void TestModules::loadsTheCalendarsAtTheFirstCall()
{
    QVERIFY(!mapped(u"libical"_s));
    QVERIFY(!mapped(u"libQt6Network"_s));
    kelvaro::test::StoreFixture f;
    f.add(QDate(2026, 12, 24), u"Christmas Eve"_s, u"YEARLY"_s);
    kelvaro::CalendarModule calendars({QStringLiteral(KELVARO_MODULE_DIR)});
    QVERIFY(!calendars.isLoaded());

    // The events written and read back through the module: the values cross it both ways.
    const kelvaro::CalendarExport exported =
        calendars.exportCalendar(f.state, f.locale, f.clock.now());
    QVERIFY(calendars.isLoaded());
    QVERIFY(mapped(u"kelvaro-calendar.so"_s));
    QVERIFY(mapped(u"libical"_s));
    QVERIFY(mapped(u"libQt6Network"_s));
    QVERIFY(exported.error.isEmpty());
    QCOMPARE(exported.events, 1);
    const kelvaro::CalendarReading reading =
        calendars.readCalendar(exported.text, {f.clock.today(), 14, QString()});
    QCOMPARE(reading.problem, kelvaro::CalendarReading::Problem::None);
    QCOMPARE(reading.messages.size(), size_t(1));
    QCOMPARE(reading.messages[0].record[kelvaro::Field::Title - 1].string(), u"Christmas Eve"_s);

    // A connection from the module refuses what the program would refuse, before any request.
    const auto connection =
        calendars.connect({QUrl(u"http://calendar.example/"_s), u"a"_s, u"b"_s});
    std::vector<kelvaro::sync::CalendarInfo> found;
    QCOMPARE(connection->listCalendars(&found).kind, kelvaro::sync::SyncError::Kind::Refused);
    QVERIFY(found.empty());
}

void TestModules::saysWhyWithoutTheCalendarModule_data()
{
    QTest::addColumn<bool>("brokenFile");
    QTest::newRow("no module") << false;
    QTest::newRow("a file that is no module") << true;
}

void TestModules::saysWhyWithoutTheCalendarModule()
{
    QFETCH(bool, brokenFile);
    kelvaro::test::StoreFixture f;
    f.add(QDate(2026, 12, 24), u"Christmas Eve"_s);
    if (brokenFile)
        writeBrokenModule(f.dir.path(), kelvaro::CalendarModuleFile);
    kelvaro::CalendarModule calendars({f.dir.path()});
    const QString why = kelvaro::CalendarModule::missingText();

    const kelvaro::CalendarExport exported =
        calendars.exportCalendar(f.state, f.locale, f.clock.now());
    QCOMPARE(exported.error, why);
    QVERIFY(exported.text.isEmpty());

    // A sync fails saying why, and leaves the message file alone.
    const auto connection = calendars.connect({QUrl(u"https://calendar.example/"_s), {}, {}});
    const kelvaro::sync::SyncOutcome outcome = connection->syncMessages(f.ctx);
    QCOMPARE(outcome.error.text, why);
    std::vector<kelvaro::sync::CalendarInfo> found;
    QCOMPARE(connection->listCalendars(&found).text, why);
    QObject context;
    QVERIFY(!calendars.followNetwork(&context, [] {}));

    // An import reads nothing, says so and adds nothing.
    const QString file = f.dir.filePath(u"calendar.ics"_s);
    QFile ics(file);
    QVERIFY(ics.open(QIODevice::WriteOnly));
    ics.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    ics.close();
    const auto read = [&calendars](const QByteArray& bytes,
                                   const kelvaro::ImportDefaults& defaults) {
        return calendars.readCalendar(bytes, defaults);
    };
    QVERIFY(!kelvaro::importCalendarFile(f.ctx, file, read));
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY(f.ui.boxes[0].text.startsWith(u"Kelvaro cannot read calendar files"_s));
    QCOMPARE(f.state.MessageCount, 1);
    QVERIFY(!calendars.isLoaded());
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
