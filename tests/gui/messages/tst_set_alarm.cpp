/*
 * Checks which time the alarm dialog opens with, how it turns typed text into a time, what it
 * refuses and what it answers when it closes. The time and the sound go in through the shared
 * state, which has to be filled before the dialog is made. The result comes back twice, as
 * dialog.choice() and in state.EditAlarmTime, and the two must agree when a time is accepted or
 * the alarm disabled. After a cancel there is no choice and the old time stays. The dialog is
 * shown without waiting, so a test can click and check in turn.
 */
#include "gui/messages/Set_Alarm.h"
#include "support/FakeUserInterface.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The alarm time dialog as the editor opens it, shown without waiting.
struct SetAlarmFixture : StoreFixture {
    explicit SetAlarmFixture(const QString& time = QStringLiteral("00:00"))
        : prepared(prepare(time))
    {
        dialog.show();
    }
    // The shared values the dialog reads when it is made.
    bool prepare(const QString& time)
    {
        state.EditAlarmTime = time;
        state.AlarmSoundFile = QStringLiteral("/Sounds/Bbbbeep.WAV");
        return true;
    }
    QComboBox* list(const QString& name) { return dialog.findChild<QComboBox*>(name); }
    QComboBox* hour() { return list(QStringLiteral("Hour_List")); }
    // The name has a small "l", unlike Hour_List. findChild compares names exactly and returns
    // null if the case differs.
    QComboBox* minute() { return list(QStringLiteral("Minute_list")); }
    QLineEdit* soundBox() { return dialog.findChild<QLineEdit*>(QStringLiteral("WAV_Selected")); }
    void click(const QString& name)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void activate()
    {
        dialog.activateWindow();
        // A failed QVERIFY leaves only this function; the calling test is marked as failed but
        // runs on.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    // What the dialog answers the editor with: "time on", "time off", or "none".
    QString chosen() const
    {
        // No choice at all is kept apart from "off": "none" means that nothing was decided, "00:00
        // off" that the alarm was switched off.
        const std::optional<AlarmChoice> choice = dialog.choice();
        if (!choice)
            return QStringLiteral("none");
        return choice->time + (choice->on ? QStringLiteral(" on") : QStringLiteral(" off"));
    }

    // Must stay declared above dialog. Members are made in the order of their declaration, so
    // prepare() has filled the shared state by the time the dialog reads it; the value itself only
    // makes that call possible.
    bool prepared;
    Set_Alarm dialog{ctx};
};

} // namespace

class TestSetAlarm : public QObject {
    Q_OBJECT
private slots:
    void preselection_data();
    void preselection();
    void twoDigitRule_data();
    void twoDigitRule();
    void leavingAList_data();
    void leavingAList();
    void okRefusesATimeOutOfRange();
    void disable();
    void cancelAfterChangingTheSound_data();
    void cancelAfterChangingTheSound();
    void keyboard();
    void typedTime_data();
    void typedTime();
};

void TestSetAlarm::preselection_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::newRow("no alarm") << "00:00"
                              << "00"
                              << "00";
    QTest::newRow("quarter to eight") << "07:45"
                                      << "07"
                                      << "45";
}

void TestSetAlarm::preselection()
{
    QFETCH(QString, time);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    SetAlarmFixture f(time);
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Set Alarm"));
    QCOMPARE(f.hour()->currentText(), hour);
    QCOMPARE(f.minute()->currentText(), minute);
    // The item number equals the hour or minute it shows in two digits, so 24 items run from 00 to
    // 23 and 60 from 00 to 59.
    QCOMPARE(f.hour()->count(), 24);
    QCOMPARE(f.hour()->itemText(0), QStringLiteral("00"));
    QCOMPARE(f.hour()->itemText(23), QStringLiteral("23"));
    QCOMPARE(f.minute()->count(), 60);
    QCOMPARE(f.minute()->itemText(9), QStringLiteral("09"));
    QCOMPARE(f.minute()->itemText(59), QStringLiteral("59"));
    // The sound in lower case, as it is shown.
    QCOMPARE(f.soundBox()->text(), QStringLiteral("/sounds/bbbbeep.wav"));
}

void TestSetAlarm::twoDigitRule_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("time");
    QTest::newRow("7 and 5") << "7"
                             << "5"
                             << "07:05";
    QTest::newRow("two digits already") << "07"
                                        << "07"
                                        << "07:07";
    // Midnight is a real alarm time: OK answers "00:00 on", while Disable answers "00:00 off". The
    // time alone does not tell the two apart.
    QTest::newRow("midnight") << "00"
                              << "00"
                              << "00:00";
    QTest::newRow("last minute") << "23"
                                 << "59"
                                 << "23:59";
    // Text that is no number, and an empty box, count as 0 and are accepted without a message.
    QTest::newRow("no number") << "ab"
                               << ""
                               << "00:00";
    // The fraction is cut off, not rounded: 9.7 gives 09, where rounding would give 10.
    QTest::newRow("fraction") << "9.7"
                              << "30"
                              << "09:30";
}

void TestSetAlarm::twoDigitRule()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, time);
    // No row expects 12:30, so a time that was never taken over from the boxes would be noticed.
    SetAlarmFixture f(QStringLiteral("12:30"));
    f.hour()->setEditText(hour);
    f.minute()->setEditText(minute);
    f.click(QStringLiteral("Command1"));

    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.state.EditAlarmTime, time);
    QCOMPARE(f.chosen(), time + QStringLiteral(" on"));
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestSetAlarm::leavingAList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("hour 24") << "Hour_List"
                             << "24"
                             << "Invalid hour entry";
    QTest::newRow("hour 23") << "Hour_List"
                             << "23"
                             << "";
    // The lower bound is checked as well; the minus sign is neither dropped nor refused while
    // typing.
    QTest::newRow("hour -1") << "Hour_List"
                             << "-1"
                             << "Invalid hour entry";
    QTest::newRow("minute 75") << "Minute_list"
                               << "75"
                               << "Invalid minute entry";
    QTest::newRow("minute 59") << "Minute_list"
                               << "59"
                               << "";
    // "xx" counts as 0, which is within the range, so the list may be left.
    QTest::newRow("minute not a number") << "Minute_list"
                                         << "xx"
                                         << "";
}

void TestSetAlarm::leavingAList()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    SetAlarmFixture f;
    f.activate();
    QComboBox* box = f.list(list);
    box->setFocus();
    // Selects the preset "00" so that the typed text replaces it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
    // Lets anything the dialog put off until the event loop runs happen before the checks.
    QCoreApplication::processEvents();

    QCOMPARE(f.ui.boxTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused entry keeps the focus in its list so it can be corrected; an accepted one lets Tab
    // move on.
    QCOMPARE(QApplication::focusWidget() == box, !message.isEmpty());
    // Leaving a list neither pads nor restores the text. The two digits are made only when OK
    // builds the time.
    QCOMPARE(box->currentText(), typed);
    QVERIFY(f.dialog.isVisible());
}

void TestSetAlarm::okRefusesATimeOutOfRange()
{
    SetAlarmFixture f(QStringLiteral("08:15"));
    // Written without typing or leaving the list, so the check made by OK itself has to catch it.
    f.hour()->setEditText(QStringLiteral("24"));
    f.click(QStringLiteral("Command1"));

    QVERIFY(f.dialog.isVisible());
    // Compared with a list of exactly one text, so complaining twice about the same entry would
    // fail too.
    QCOMPARE(f.ui.boxTexts(), QStringList{QStringLiteral("Invalid hour entry")});
    QCOMPARE(f.state.EditAlarmTime, QStringLiteral("08:15"));
    QCOMPARE(f.chosen(), QStringLiteral("none"));
}

void TestSetAlarm::disable()
{
    SetAlarmFixture f(QStringLiteral("14:35"));
    f.click(QStringLiteral("Disable"));

    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.state.EditAlarmTime, QStringLiteral("00:00"));
    QCOMPARE(f.chosen(), QStringLiteral("00:00 off"));
}

void TestSetAlarm::cancelAfterChangingTheSound_data()
{
    QTest::addColumn<bool>("closeBox"); // closed by the window's close box, not Cancel
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestSetAlarm::cancelAfterChangingTheSound()
{
    QFETCH(bool, closeBox);
    SetAlarmFixture f(QStringLiteral("06:30"));
    // Two flags left over from other uses of the picker. The dialog has to clear them, or the
    // picker would be asked for more than one thing at once.
    f.state.PickOpenFile = true;
    f.state.PickSound = true;
    // At 62 characters the path is well over the limit of 40, while its last part, "/gentle wake
    // up.wav", has 19 and has to survive the shortening whole.
    const QString picked =
        QStringLiteral("/home/User/Music/Collections/Morning Alarms/Gentle Wake Up.wav");
    // Called while the click on Change_Special_Sound is being handled, and acts as the user
    // picking a file.
    f.ui.filePicker = [&f, picked] {
        // The picker is opened for an alarm sound and nothing else.
        QVERIFY(f.state.PickAlarmSound);
        QVERIFY(!f.state.PickOpenFile && !f.state.PickSound && !f.state.PickSaveAs &&
                !f.state.PickNewFile);
        f.state.AlarmSoundFile = picked;
    };
    // Gives the cancel something to drop: the hour is changed to 09, yet 06:30 has to remain.
    f.hour()->setEditText(QStringLiteral("09"));
    f.click(QStringLiteral("Change_Special_Sound"));
    QCOMPARE(f.ui.calls, QStringList{QStringLiteral("showFilePicker")});
    // Shown again at once, in lower case and shortened to 40 characters.
    const QString shown = f.soundBox()->text();
    QVERIFY2(shown.size() <= 40, qPrintable(shown));
    QVERIFY(shown.endsWith(QStringLiteral("/gentle wake up.wav")));
    QCOMPARE(shown, shown.toLower());

    if (closeBox)
        f.dialog.close();
    else
        f.click(QStringLiteral("Command2"));
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.state.EditAlarmTime, QStringLiteral("06:30"));
    QCOMPARE(f.chosen(), QStringLiteral("none"));
    // Cancel takes back the time but not the sound, and the shared path keeps its full length and
    // its capitals; only the box shows it shortened.
    QCOMPARE(f.state.AlarmSoundFile, picked);
}

void TestSetAlarm::keyboard()
{
    SetAlarmFixture f(QStringLiteral("14:35"));
    f.activate();
    QCOMPARE(QApplication::focusWidget(), f.hour()); // the hour list has the focus at opening

    // Escape is no way out of this dialog, and Enter in a list presses nothing.
    QTest::keyClick(f.hour(), Qt::Key_Escape);
    QTest::keyClick(f.hour(), Qt::Key_Return);
    QVERIFY(f.dialog.isVisible());

    // The key goes to the window and not to the button, so it reaches Disable only as its access
    // key.
    QTest::keyClick(f.dialog.windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!f.dialog.isVisible()); // an access key presses its button a moment later
    QCOMPARE(f.chosen(), QStringLiteral("00:00 off"));
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestSetAlarm::typedTime_data()
{
    QTest::addColumn<QString>("opened"); // the time the dialog opens with
    QTest::addColumn<QString>("hourKeys");
    QTest::addColumn<QString>("minuteKeys");
    QTest::addColumn<QString>("stored");
    // One digit is taken as it stands: the lists complete nothing from their items.
    QTest::newRow("one digit each") << "00:00"
                                    << "7"
                                    << "5"
                                    << "07:05";
    // "2" begins 20 and "1" begins 10, so a list that completed the typing would give 20:10
    // instead of 02:01.
    QTest::newRow("digits that begin items") << "00:00"
                                             << "2"
                                             << "1"
                                             << "02:01";
    // Typing replaces the preselected hour instead of adding to it ("12" and "9" is no "129").
    QTest::newRow("over a preselection") << "12:30"
                                         << "9"
                                         << "45"
                                         << "09:45";
}

void TestSetAlarm::typedTime()
{
    QFETCH(QString, opened);
    QFETCH(QString, hourKeys);
    QFETCH(QString, minuteKeys);
    QFETCH(QString, stored);
    SetAlarmFixture f(opened);
    f.activate();

    // Sent to whatever has the focus, as real typing would be, so the test also covers that the
    // dialog opens in the hour list.
    QTest::keyClicks(QApplication::focusWidget(), hourKeys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // One Tab leads from the hours straight to the minutes, so a time can be typed without the
    // mouse.
    QCOMPARE(QApplication::focusWidget(), f.minute());
    QTest::keyClicks(QApplication::focusWidget(), minuteKeys);
    f.click(QStringLiteral("Command1"));

    QCOMPARE(f.chosen(), stored + QStringLiteral(" on"));
    QCOMPARE(f.state.EditAlarmTime, stored);
    QVERIFY(f.ui.boxes.isEmpty());
}

QTEST_MAIN(TestSetAlarm)
#include "tst_set_alarm.moc"
