/*
 * Checks that the options dialog shows what the settings file holds, stores a valid set of choices
 * on OK, and writes nothing when a number is refused or the dialog is cancelled. A test sets the
 * state, writes it to disk with writeSettings, opens the dialog through the fixture's opener,
 * changes controls by name and presses OK or Cancel. The result is compared in two places, the
 * state in memory and the file as read back by stored, because the two may rightly differ. The
 * bytes kept in onDisk serve as proof that the file was not rewritten.
 */
#include "gui/settings/Options.h"
#include "store/PathRoutines.h"
#include "store/Settings.h"
#include "store/StoreEvents.h"
#include "support/Controls.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The options dialog over a settings file written from the state as a test left it, opened as the
// main window opens it.
struct OptionsFixture : StoreFixture {
    OptionsFixture()
    {
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        // No sound files to look for: reading the settings says nothing.
        state.SoundFile.clear();
        state.AlarmSoundFile.clear();
    }

    // Has to be called before open, as the dialog reads the file, and after the test has set the
    // state it wants stored. Changes to the state after this call do not reach the file.
    void writeSettings()
    {
        QVERIFY(WriteOptions(ctx));
        onDisk = readBytes(state.OptionsFile);
    }

    // A later call replaces the dialog pointer with whatever the opener returns, which is the same
    // dialog while one is still open.
    Options* open()
    {
        dialog = openOptions(opener);
        return dialog;
    }

    template <typename T> T* in(const QString& name) { return controlOf<T>(dialog, name); }
    QLineEdit* box(const QString& name) { return in<QLineEdit>(name); }
    // Radio buttons and check boxes are both QAbstractButton, so one helper serves both.
    bool checked(const QString& name) { return in<QAbstractButton>(name)->isChecked(); }
    // Sets the state outright where a click would toggle it, so the result does not depend on how
    // the control stood before.
    void check(const QString& name, bool on = true) { in<QAbstractButton>(name)->setChecked(on); }
    void ok() { in<QPushButton>(QStringLiteral("Command1"))->click(); }

    // The settings as the file holds them now.
    SharedState stored()
    {
        SharedState s;
        QString problem;
        // An unreadable file ends the whole test program here. Callers can therefore use the
        // returned values without a check of their own.
        if (readSettingsFile(state.OptionsFile, s, &problem) != SettingsRead::Read)
            qFatal("settings file unreadable: %s", qPrintable(problem));
        return s;
    }

    // The function captures this fixture and is called by the opener when it needs a new dialog. A
    // fixture must stay where it was built while the opener is in use.
    WindowOpener<Options> opener{[this] { return new Options(ctx); }};
    // Turns null by itself when the dialog is deleted, so tests can ask afterwards whether it is
    // gone without touching freed memory.
    QPointer<Options> dialog;
    // The file's bytes as writeSettings left them, for tests that expect no write at all.
    QByteArray onDisk;
};

const QStringList RepeatOptions{QStringLiteral("Once_Option"), QStringLiteral("Every_Day"),
                                QStringLiteral("Every_Week"), QStringLiteral("Every_Month"),
                                QStringLiteral("Every_Year")};

// The one option of names that is selected, or "" when none is.
QString selected(OptionsFixture& f, const QStringList& names)
{
    // All selected names are collected and joined with "+". Two buttons on at once give a text
    // such as "Every_Day+Every_Week", which equals no expected name, so a broken group fails
    // instead of passing on its first button.
    QStringList on;
    for (const QString& name : names) {
        if (f.checked(name))
            on << name;
    }
    return on.join(u'+');
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void opensFromTheSettingsFile_data();
    void opensFromTheSettingsFile();
    void opensOnceAndComesForward();
    void okStoresEverySetting();
    void okKeepsAnUnknownRepeat();
    void acceptedNumbers_data();
    void acceptedNumbers();
    void refusedNumbersKeepTheDialog_data();
    void refusedNumbersKeepTheDialog();
    void numbersWiderThanTheBox_data();
    void numbersWiderThanTheBox();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
};

// QTest calls this after each test function and each data row, also after a failed one.
void TestOptions::cleanup()
{
    // A dialog left open by a failed test must not be found by the next one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Options*>(w))
            delete w;
    }
}

void TestOptions::opensFromTheSettingsFile_data()
{
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("noSound");
    QTest::addColumn<bool>("soundOnce");
    QTest::addColumn<QString>("repeatShown");
    QTest::addColumn<QString>("colourShown");
    QTest::addColumn<QString>("modeShown");
    QTest::addColumn<QString>("soundShown");

    QTest::newRow("defaults") << "ONCE" << 0xE0E0E0 << "ICON AND TASKBAR" << false << false
                              << "Once_Option"
                              << "LightGrey_Option"
                              << "IconTaskbar_Option"
                              << "Sound_Always_Option";
    QTest::newRow("grey, tray, monthly, no sound")
        << "MONTHLY" << 0xC0C0C0 << "TASKBAR" << true << false << "Every_Month"
        << "Grey_Option"
        << "Taskbar_Option"
        << "No_Sound_Option";
    // With no match, the repeat group shows nothing selected, while colour falls back to
    // White_Option and mode to Icon_Option. The empty repeat matters for okKeepsAnUnknownRepeat.
    QTest::newRow("values the dialog does not know")
        << "FORTNIGHTLY" << 0x123456 << "SIDEWAYS" << false << true << ""
        << "White_Option"
        << "Icon_Option"
        << "Sound_Once_Option";
    // "DAYLY" is the spelling in the settings file that selects Every_Day. Both sound flags are
    // set here, and of the three buttons only Sound_Once_Option may be on.
    QTest::newRow("no sound and sound once: once wins")
        << "DAYLY" << 0xFFFFFF << "ICON" << true << true << "Every_Day"
        << "White_Option"
        << "Icon_Option"
        << "Sound_Once_Option";
}

void TestOptions::opensFromTheSettingsFile()
{
    QFETCH(QString, repeat);
    QFETCH(int, colour);
    QFETCH(QString, mode);
    QFETCH(bool, noSound);
    QFETCH(bool, soundOnce);
    OptionsFixture f;
    f.state.DefaultRepeat = repeat;
    f.state.TextBackColor = colour;
    f.state.MinimizeMode = mode;
    f.state.NoSound = noSound;
    f.state.SoundOnce = soundOnce;
    f.state.DefaultAdvanceDays = 9;
    f.state.ScrollDelay = 45000;
    f.state.AutoClose = true;
    f.state.UseSpeaker = true;
    f.state.ConfirmRemoval = false;
    // Long and in mixed case on purpose: the dialog has to shorten it to 40 characters and show it
    // in lower case.
    f.state.SoundFile = f.dir.filePath(QStringLiteral("A Rather/Long Folder Name/Of Sounds/"
                                                      "Today Sound.WAV"));
    QDir().mkpath(QFileInfo(f.state.SoundFile).path());
    // The file has to exist, as reading the settings looks for the sound files. A missing one
    // could raise a box, and the test ends by expecting none.
    writeBytes(f.state.SoundFile, "RIFF");
    f.writeSettings();
    // What is in memory now is not what the dialog shows: it reads the file.
    f.state.DefaultAdvanceDays = 3;
    f.state.DefaultRepeat = QStringLiteral("YEARLY");

    f.open();

    QFETCH(QString, repeatShown);
    QFETCH(QString, colourShown);
    QFETCH(QString, modeShown);
    QFETCH(QString, soundShown);
    QCOMPARE(selected(f, RepeatOptions), repeatShown);
    QCOMPARE(selected(f, {QStringLiteral("LightGrey_Option"), QStringLiteral("Grey_Option"),
                          QStringLiteral("White_Option")}),
             colourShown);
    QCOMPARE(selected(f, {QStringLiteral("Icon_Option"), QStringLiteral("IconTaskbar_Option"),
                          QStringLiteral("Taskbar_Option")}),
             modeShown);
    QCOMPARE(selected(f, {QStringLiteral("No_Sound_Option"), QStringLiteral("Sound_Once_Option"),
                          QStringLiteral("Sound_Always_Option")}),
             soundShown);
    QCOMPARE(f.box(QStringLiteral("Advance_Days"))->text(), QStringLiteral("9"));
    // Stored in milliseconds and shown in seconds: 45000 becomes "45".
    QCOMPARE(f.box(QStringLiteral("Scroll_Delay_txt"))->text(), QStringLiteral("45"));
    QVERIFY(f.checked(QStringLiteral("Auto_Close_Option")));
    QVERIFY(f.checked(QStringLiteral("Speaker_Option")));
    // isVisibleTo asks whether the box itself is hidden inside the dialog. It carries the stored
    // value, but the user cannot see it.
    QVERIFY(!f.in<QCheckBox>(QStringLiteral("Speaker_Option"))->isVisibleTo(f.dialog));
    QVERIFY(!f.checked(QStringLiteral("Confirm_Option")));
    // Opening cancels a pending automatic minimize.
    QVERIFY(!f.state.AutoClose);
    const QString sound = f.box(QStringLiteral("SoundFile_Selected"))->text();
    QCOMPARE(sound, ShortenPath(f.state.SoundFile.toLower(), 40));
    QVERIFY(sound.size() <= 40);
    // Shortening has to take from the middle or front of the path, so the file name at the end
    // stays whole.
    QVERIFY(sound.endsWith(QStringLiteral("/today sound.wav")));
    QCOMPARE(f.dialog->focusWidget(), f.box(QStringLiteral("Advance_Days")));
    // The number comes up selected, so typing replaces it.
    QCOMPARE(f.box(QStringLiteral("Advance_Days"))->selectedText(), QStringLiteral("9"));
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestOptions::opensOnceAndComesForward()
{
    OptionsFixture f;
    f.writeSettings();
    Options* first = f.open();
    QVERIFY(first && first->isVisible());
    // An edit that is not stored anywhere but in the box. If the second open made a new dialog or
    // read the file again, it would be lost.
    f.box(QStringLiteral("Advance_Days"))->setText(QStringLiteral("5"));
    first->showMinimized();

    QCOMPARE(f.open(), first);
    QVERIFY(first->isVisible() && !first->isMinimized());
    // Counts the dialogs among all top-level windows, since comparing pointers alone would not
    // show a second one left behind.
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<Options*>(w) != nullptr;
    QCOMPARE(open, 1);
    // Brought forward as it was, not read again.
    QCOMPARE(f.box(QStringLiteral("Advance_Days"))->text(), QStringLiteral("5"));
}

void TestOptions::okStoresEverySetting()
{
    OptionsFixture f;
    // The control for this is hidden, so OK has to carry the value through from the file. Starting
    // with true makes a reset to false show up.
    f.state.UseSpeaker = true;
    f.writeSettings();
    f.open();

    f.box(QStringLiteral("Advance_Days"))->setText(QStringLiteral("7"));
    f.box(QStringLiteral("Scroll_Delay_txt"))->setText(QStringLiteral("45"));
    f.check(QStringLiteral("Every_Month"));
    f.check(QStringLiteral("Taskbar_Option"));
    f.check(QStringLiteral("Grey_Option"));
    f.check(QStringLiteral("Sound_Once_Option"));
    f.check(QStringLiteral("Startup_Option"), false);
    f.check(QStringLiteral("Remove_Outdated_Option"), false);
    f.check(QStringLiteral("Confirm_Option"), false);
    f.check(QStringLiteral("Auto_Close_Option"));
    f.check(QStringLiteral("No_Repeat_Launch_Option"));
    f.check(QStringLiteral("Clock_on_top_Option"));
    // The open windows follow what OK writes, once it is in memory.
    int colourFollowed = -1;
    // The value is read while the signal is being sent. It is the new colour only if the state was
    // updated before the announcement, which is what windows that redraw on the signal rely on.
    connect(&f.events, &StoreEvents::settingsChanged, this,
            [&f, &colourFollowed] { colourFollowed = f.state.TextBackColor; });
    QSignalSpy announced(&f.events, &StoreEvents::settingsChanged);
    f.ok();

    QCOMPARE(announced.size(), 1);
    QCOMPARE(colourFollowed, 0xC0C0C0);
    // Closed counts whether the dialog was deleted, which makes the pointer null, or merely
    // hidden.
    QVERIFY(!f.dialog || !f.dialog->isVisible());
    QVERIFY(f.ui.boxes.isEmpty());
    // The same checks run on two copies, the state in memory and the settings read back from disk,
    // so OK has to update both alike.
    for (const SharedState& s : {SharedState(f.state), f.stored()}) {
        QCOMPARE(int(s.DefaultAdvanceDays), 7);
        // Wider than the 32 seconds a 16-bit count of milliseconds holds.
        QCOMPARE(s.ScrollDelay, 45000);
        QCOMPARE(s.DefaultRepeat, QStringLiteral("MONTHLY"));
        QCOMPARE(s.MinimizeMode, QStringLiteral("TASKBAR"));
        QCOMPARE(s.TextBackColor, 0xC0C0C0);
        // The sound choice is three buttons over two flags. "Sound once" means SoundOnce is set
        // and NoSound is cleared.
        QVERIFY(!s.NoSound);
        QVERIFY(s.SoundOnce);
        QVERIFY(!s.AutoScroll);
        QVERIFY(!s.RemoveOutdatedOption);
        QVERIFY(!s.ConfirmRemoval);
        QVERIFY(s.NoRepeatLaunch);
        QVERIFY(s.ClockOnTop);
        // Not the user's to change here: passed through as it was.
        QVERIFY(s.UseSpeaker);
    }
    // Stored for the next start; for this run nothing minimizes by itself.
    QVERIFY(f.stored().AutoClose);
    QVERIFY(!f.state.AutoClose);
}

void TestOptions::okKeepsAnUnknownRepeat()
{
    OptionsFixture f;
    // No button stands for this value, so none is selected when the dialog opens. OK without a
    // choice must keep the stored word and not write an empty or default one.
    f.state.DefaultRepeat = QStringLiteral("FORTNIGHTLY");
    f.writeSettings();
    f.open();
    f.ok();
    QCOMPARE(f.state.DefaultRepeat, QStringLiteral("FORTNIGHTLY"));
    QCOMPARE(f.stored().DefaultRepeat, QStringLiteral("FORTNIGHTLY"));
}

void TestOptions::acceptedNumbers_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<int>("daysStored");
    QTest::addColumn<int>("delayStored");

    // The delay is typed in seconds and stored in milliseconds, so ".1" gives 100 and "99" gives
    // 99000. Both ends of the days range, 0 and 31, are allowed.
    QTest::newRow("lowest") << "0"
                            << ".1" << 0 << 100;
    QTest::newRow("highest") << "31"
                             << "99" << 31 << 99000;
    // Days are whole numbers, so ".6" is rounded to 1. The delay keeps its fraction, and ".5"
    // becomes 500.
    QTest::newRow("fractions rounded") << ".6"
                                       << ".5" << 1 << 500;
    QTest::newRow("blanks around") << " 3"
                                   << "5 " << 3 << 5000;
}

void TestOptions::acceptedNumbers()
{
    QFETCH(QString, days);
    QFETCH(QString, delay);
    OptionsFixture f;
    f.writeSettings();
    f.open();
    f.box(QStringLiteral("Advance_Days"))->setText(days);
    f.box(QStringLiteral("Scroll_Delay_txt"))->setText(delay);
    f.ok();
    QVERIFY(f.ui.boxes.isEmpty());
    QFETCH(int, daysStored);
    QFETCH(int, delayStored);
    QCOMPARE(int(f.stored().DefaultAdvanceDays), daysStored);
    QCOMPARE(f.stored().ScrollDelay, delayStored);

    // Opened again and left with OK, the dialog keeps what it shows: half a second is no 0.
    f.open();
    // Nothing is typed this time, so the text the dialog itself made from the stored value must be
    // accepted and give the same number again. Half a second was typed as ".5" but is shown as
    // "0,5", so both decimal signs have to be read.
    f.ok();
    QVERIFY(f.ui.boxes.isEmpty());
    QCOMPARE(f.stored().ScrollDelay, delayStored);
}

void TestOptions::refusedNumbersKeepTheDialog_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("atFault");

    const QString daysMessage =
        QStringLiteral("Days advance warning must be a valid number between 0 and 31");
    const QString delayMessage =
        QStringLiteral("Scroll delay must be a valid number, no greater than 99 seconds");
    const QString daysBox = QStringLiteral("Advance_Days");
    const QString delayBox = QStringLiteral("Scroll_Delay_txt");
    // One above the highest number of days; 31 is accepted in acceptedNumbers.
    QTest::newRow("32 days") << "32"
                             << "20" << daysMessage << daysBox;
    QTest::newRow("-1 days") << "-1"
                             << "20" << daysMessage << daysBox;
    QTest::newRow("days not a number") << "ab"
                                       << "20" << daysMessage << daysBox;
    QTest::newRow("days empty") << ""
                                << "20" << daysMessage << daysBox;
    QTest::newRow("delay not a number") << "14"
                                        << "x1" << delayMessage << delayBox;
    // With both boxes wrong there is still a single message, and it is the one for the delay. This
    // fixes the order of the checks.
    QTest::newRow("both not numbers: the delay is named") << "a"
                                                          << "b" << delayMessage << delayBox;
    QTest::newRow("negative delay") << "14"
                                    << "-5" << delayMessage << delayBox;
    // No time between pages would stop them after the first.
    QTest::newRow("no delay") << "14"
                              << "0" << delayMessage << delayBox;
}

void TestOptions::refusedNumbersKeepTheDialog()
{
    QFETCH(QString, days);
    QFETCH(QString, delay);
    QFETCH(QString, message);
    QFETCH(QString, atFault);
    OptionsFixture f;
    f.writeSettings();
    // A copy from before the dialog opened, for comparing with the state after the refusal.
    const SharedState before = f.state;
    f.open();
    f.box(QStringLiteral("Advance_Days"))->setText(days);
    f.box(QStringLiteral("Scroll_Delay_txt"))->setText(delay);
    // Two valid changes beside the bad number. A refusal must store neither of them, in memory or
    // on disk, so all checks have to be done before the first value is taken over.
    f.check(QStringLiteral("Every_Year"));
    f.check(QStringLiteral("Clock_on_top_Option"));

    f.ok();

    QCOMPARE(f.ui.boxTexts(), QStringList{message});
    QCOMPARE(f.ui.boxes.first().style, int(UserInterface::Ok));
    QCOMPARE(readBytes(f.state.OptionsFile), f.onDisk);
    QCOMPARE(f.state.DefaultRepeat, before.DefaultRepeat);
    QCOMPARE(f.state.ClockOnTop, before.ClockOnTop);
    // Still open with everything the user did, the box at fault ready to be typed over.
    QVERIFY(f.dialog && f.dialog->isVisible());
    QVERIFY(f.checked(QStringLiteral("Every_Year")));
    QVERIFY(f.checked(QStringLiteral("Clock_on_top_Option")));
    QCOMPARE(f.box(QStringLiteral("Advance_Days"))->text(), days);
    QCOMPARE(f.box(QStringLiteral("Scroll_Delay_txt"))->text(), delay);
    QCOMPARE(f.dialog->focusWidget(), f.box(atFault));
    // The whole text is selected. For the row with empty days both sides are empty.
    QCOMPARE(f.box(atFault)->selectedText(), f.box(atFault)->text());

    // Mended, OK goes through.
    f.box(QStringLiteral("Advance_Days"))->setText(QStringLiteral("10"));
    f.box(QStringLiteral("Scroll_Delay_txt"))->setText(QStringLiteral("30"));
    f.ok();
    // Still the one box from the refusal, so the second OK raised none.
    QCOMPARE(f.ui.boxes.size(), 1);
    // "YEARLY" comes from the button checked before the refusal. The earlier choices are stored
    // without the user making them again.
    QCOMPARE(f.stored().DefaultRepeat, QStringLiteral("YEARLY"));
    QVERIFY(f.stored().ClockOnTop);
}

void TestOptions::numbersWiderThanTheBox_data()
{
    QTest::addColumn<int>("days");    // as stored
    QTest::addColumn<int>("delayMs"); // as stored
    QTest::addColumn<QString>("shownDays");
    QTest::addColumn<QString>("shownDelay");
    QTest::addColumn<QString>("typeInto"); // the box typed over; empty: nothing typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    const QString daysMessage =
        QStringLiteral("Days advance warning must be a valid number between 0 and 31");
    const QString delayMessage =
        QStringLiteral("Scroll delay must be a valid number, no greater than 99 seconds");
    const QString daysBox = QStringLiteral("Advance_Days");
    const QString delayBox = QStringLiteral("Scroll_Delay_txt");
    // A settings file edited by hand: shown whole and named, never cut to "10" and stored.
    QTest::newRow("days of three digits") << 100 << 20000 << "100"
                                          << "20" << QString() << QString() << daysMessage;
    // A box widened to show what is stored takes that many characters: a word that reads as a
    // number is none.
    QTest::newRow("nan typed over 100 days") << 100 << 20000 << "100"
                                             << "20" << daysBox << "nan" << daysMessage;
    // The box widened for a stored half second ("0,5": Dutch dates and numbers) takes three
    // characters.
    QTest::newRow("500 typed over half a second") << 14 << 500 << "14"
                                                  << "0,5" << delayBox << "500" << delayMessage;
    QTest::newRow("inf typed over half a second") << 14 << 500 << "14"
                                                  << "0,5" << delayBox << "inf" << delayMessage;
    // Half a second over the limit. Nothing is typed: pressing OK on the stored value is refused,
    // not rounded down to 99.
    QTest::newRow("99.5 seconds stored") << 14 << 99500 << "14"
                                         << "99,5" << QString() << QString() << delayMessage;
}

void TestOptions::numbersWiderThanTheBox()
{
    QFETCH(int, days);
    QFETCH(int, delayMs);
    QFETCH(QString, shownDays);
    QFETCH(QString, shownDelay);
    QFETCH(QString, typeInto);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    OptionsFixture f;
    // The field is one byte wide. The 100 used in the rows fits, so the cast does not change it.
    f.state.DefaultAdvanceDays = static_cast<quint8>(days);
    f.state.ScrollDelay = delayMs;
    f.writeSettings();
    f.open();
    QCOMPARE(f.box(QStringLiteral("Advance_Days"))->text(), shownDays);
    QCOMPARE(f.box(QStringLiteral("Scroll_Delay_txt"))->text(), shownDelay);
    if (!typeInto.isEmpty()) {
        QLineEdit* box = f.box(typeInto);
        box->setFocus();
        // Selecting first makes the typed characters replace the old text. Otherwise the box would
        // already be full and take none of them.
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Makes sure that all three characters arrived. A shortened "na" would be refused as well
        // and would hide whether the box had really widened.
        QCOMPARE(box->text(), typed);
    }

    f.ok();

    QCOMPARE(f.ui.boxTexts(), QStringList{message});
    QCOMPARE(readBytes(f.state.OptionsFile), f.onDisk);
    QVERIFY(f.dialog && f.dialog->isVisible());
}

void TestOptions::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestOptions::cancelWritesNothing()
{
    QFETCH(bool, byEscape);
    OptionsFixture f;
    // Stored as true so that the check at the end means something: after opening and cancelling,
    // the value in memory must be false.
    f.state.AutoClose = true;
    f.writeSettings();
    const QString chosen = f.dir.filePath(QStringLiteral("Chosen.wav"));
    writeBytes(chosen, "RIFF");
    QStringList pickModes;
    // Stands in for the file picker when the dialog asks for a sound. It notes which Pick flags
    // are set and, as the real picker does on OK, puts the chosen path straight into the matching
    // field of the state.
    f.ui.filePicker = [&] {
        const SharedState& s = f.state;
        // The five flags as digits, in the order listed. "00010" means PickSound alone is set and
        // "00001" PickAlarmSound alone, so a flag left over from the first button would show up in
        // the second entry.
        pickModes << QStringLiteral("%1%2%3%4%5")
                         .arg(s.PickOpenFile)
                         .arg(s.PickSaveAs)
                         .arg(s.PickNewFile)
                         .arg(s.PickSound)
                         .arg(s.PickAlarmSound);
        (s.PickSound ? f.state.SoundFile : f.state.AlarmSoundFile) = chosen;
    };
    f.open();
    f.in<QPushButton>(QStringLiteral("Command4"))->click();
    f.in<QPushButton>(QStringLiteral("SpecialSoundFile_Selected"))->click();
    QCOMPARE(pickModes, (QStringList{QStringLiteral("00010"), QStringLiteral("00001")}));
    // Shown at once, lower case.
    QCOMPARE(f.box(QStringLiteral("SoundFile_Selected"))->text(),
             ShortenPath(chosen.toLower(), 40));
    QCOMPARE(f.box(QStringLiteral("SpecialSound_Selected"))->text(),
             ShortenPath(chosen.toLower(), 40));
    f.box(QStringLiteral("Advance_Days"))->setText(QStringLiteral("3"));
    f.check(QStringLiteral("Grey_Option"));

    // Created after the edits and before the dialog is closed, so it counts announcements made by
    // cancelling.
    QSignalSpy announced(&f.events, &StoreEvents::settingsChanged);
    if (byEscape)
        QTest::keyClick(f.dialog, Qt::Key_Escape);
    else
        f.in<QPushButton>(QStringLiteral("Command2"))->click();

    QVERIFY(!f.dialog || !f.dialog->isVisible());
    // The bytes are compared, so even a rewrite with equal values but another layout would count
    // as a write.
    QCOMPARE(readBytes(f.state.OptionsFile), f.onDisk);
    QCOMPARE(announced.size(), 0);
    QVERIFY(f.ui.boxes.isEmpty());
    // These are the values the fixture started with. The typed 3 and the grey colour stayed in the
    // controls and went away with them.
    QCOMPARE(int(f.state.DefaultAdvanceDays), 14);
    QCOMPARE(f.state.TextBackColor, 0xE0E0E0);
    QVERIFY(!f.state.AutoClose);
    // A chosen sound stays in memory until the settings are read again.
    QCOMPARE(f.state.SoundFile, chosen);
}

// Supplies main with a QApplication, which the dialog's widgets need. The moc output of
// TestOptions is included after it because the class is declared in this source file.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
