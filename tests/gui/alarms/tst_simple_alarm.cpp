/*
 * Tests the countdown alarm without waiting for real time to pass. AlarmFixture opens the window
 * through its opener, and the tests move it between three looks: idle, counting and rung.
 * Command1_Click acts according to the look the window is in, while tick advances the fake clock
 * and calls the timer's handler by hand. The later tests check that the countdown follows elapsed
 * time, neither the number of ticks nor the time of day. Closed windows are destroyed by a
 * deferred delete, so tests hold a QPointer where they watch one disappear.
 */
#include "gui/alarms/Simple_Alarm.h"
#include "support/CaptionFits.h"
#include "support/Controls.h"
#include "support/FakeDesktopNotifications.h"
#include "support/FakeSound.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The countdown alarm opened as the main window opens it, over a fake clock, scripted boxes and
// recorded sounds.
struct AlarmFixture : StoreFixture {
    // This body runs after the members below are initialised, so the window is already open when
    // the path is set. The tests that compare played sounds rely on the path being read later than
    // that.
    AlarmFixture() { state.AlarmSoundFile = QStringLiteral("/sounds/Bbbbeep.wav"); }

    // Searches whatever window points at now, so a test that opens a second window must reassign
    // window before using these helpers.
    template <typename T> T* child(const char* name)
    {
        return controlOf<T>(window, QLatin1String(name));
    }
    QLineEdit* minutes() { return child<QLineEdit>("M_Entry"); }
    QLineEdit* seconds() { return child<QLineEdit>("S_Entry"); }
    QPushButton* command1() { return child<QPushButton>("Command1"); }
    QPushButton* command2() { return child<QPushButton>("Command2"); }
    QTimer* timer() { return child<QTimer>("S_Alarm_Timer"); }

    // Captions, frame caption and box texts, in that order.
    QStringList looks()
    {
        return {command1()->text(), command2()->text(), child<QGroupBox>("Frame2")->title(),
                minutes()->text(), seconds()->text()};
    }
    // Starts a countdown only while Command1 reads "&Go"; the same click hides a counting window
    // and snoozes one that has rung.
    void go(const QString& m, const QString& s)
    {
        minutes()->setText(m);
        seconds()->setText(s);
        window->Command1_Click();
    }
    // Lets time pass and delivers the timer's tick, as late as a busy machine may deliver it.
    void tick(qint64 ms = 1000)
    {
        // The clock moves first, so that the handler finds the new time. One call may stand for
        // many seconds: tick(5000) ends a five second countdown.
        clock.advanceMSecs(ms);
        window->S_Alarm_Timer_Timer();
    }
    bool topmost() { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    // Both halves are needed: an idle window isn't counting down either, but its button reads
    // "&Go".
    bool rung() { return !window->countingDown() && command1()->text() == u"&Snooze"; }

    // Members are initialised in the order of declaration: the fakes must come before the opener
    // that is given them, and the opener before the window it shows.
    FakeSound sound;
    FakeDesktopNotifications notifications;
    SimpleAlarmOpener opener{state, clock, sound, notifications, ui};
    Simple_Alarm* window = opener.show();
};

// Unused boxes read "00"; once a countdown has run they hold plain numbers, as in Rung.
const QStringList Idle{QStringLiteral("&Go"), QStringLiteral("&Cancel"),
                       QStringLiteral("Set Alarm"), QStringLiteral("00"), QStringLiteral("00")};

// Numbers are passed without leading zeros: one second left is "0" and "1".
QStringList counting(const QString& m, const QString& s)
{
    return {QStringLiteral("&Hide"), QStringLiteral("&Stop"), QStringLiteral("Time left:"), m, s};
}

const QStringList Rung{QStringLiteral("&Snooze"), QStringLiteral("E&xit"),
                       QStringLiteral("Time left:"), QStringLiteral("0"), QStringLiteral("0")};

// Qt holds a deleteLater back until control returns to the event loop, which a test function
// doesn't do by itself. Naming the event type delivers the pending deletes at once, for all
// objects.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSimpleAlarm : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function and each data row, when the fixture has already
    // gone out of scope.
    void cleanup() { flushDeletes(); }
    void opening();
    void keysReachEveryControl();
    void countsDownAndRings();
    void entries_data();
    void entries();
    void snoozeCountsFiveMinutesNotOnTop();
    void typingAfterTheAlarm_data();
    void typingAfterTheAlarm();
    void hiddenCountdownGoesOnAndComesBack();
    void stopEndsTheCountdown();
    void lateTicksRingOnTime_data();
    void lateTicksRingOnTime();
    void clockSetDuringTheCountdown_data();
    void clockSetDuringTheCountdown();
};

void TestSimpleAlarm::opening()
{
    AlarmFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Simple Alarm"));
    QVERIFY(captionFits(*f.window));
    QCOMPARE(f.looks(), Idle);
    QVERIFY(!f.timer()->isActive());
    QVERIFY(!f.minutes()->isReadOnly());
    QVERIFY(!f.topmost());
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.window->isModal());
    // Not to be resized: the layout is fixed.
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
    // Nothing is cut off: every control lies inside the frame or window that holds it.
    for (QWidget* control : f.window->findChildren<QWidget*>()) {
        // Widgets without an object name are passed over; the name also serves as the failure
        // message. Geometry is relative to the parent, hence the parent's rect.
        if (!control->objectName().isEmpty())
            QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
    }
}

void TestSimpleAlarm::keysReachEveryControl()
{
    AlarmFixture f;
    // QApplication::focusWidget is null while no window of the program is active, so the window is
    // activated before any key is sent to the focus.
    QApplication::setActiveWindow(f.window);
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QCOMPARE(QApplication::focusWidget(), f.minutes());
    // Tab order: minutes, seconds, Command1, Command2, and round again.
    const QList<QWidget*> order{f.seconds(), f.command1(), f.command2(), f.minutes()};
    // Starts from the minutes box, so the fourth Tab must come back to it.
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Focus by key selects the whole box, so typing replaces it.
    QCOMPARE(f.minutes()->selectedText(), QStringLiteral("00"));
    // With "00" selected, typing 0 leaves "0" and not "000"; the 3 typed below replaces the
    // seconds in the same way.
    QTest::keyClicks(f.minutes(), QStringLiteral("0"));
    QTest::keyClick(f.minutes(), Qt::Key_Tab);
    QTest::keyClicks(f.seconds(), QStringLiteral("3"));

    // Enter starts it, Alt+H hides it, Escape closes it whatever Command2 reads.
    QTest::keyClick(f.seconds(), Qt::Key_Return);
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("3")));
    // An access key presses its button the way a click does, after showing it pressed.
    QTest::keyClick(f.window, Qt::Key_H, Qt::AltModifier);
    // The click follows the key press after a short delay, so the check is repeated while events
    // are processed.
    QTRY_VERIFY(!f.window->isVisible());
    QVERIFY(f.timer()->isActive());
    f.opener.show();
    QTest::keyClick(f.window, Qt::Key_Escape);
    // Closing hides the window and stops the timer at once, but the object lives until its
    // deferred delete is delivered, so it can still be read here. The opener has already let go of
    // it.
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.timer()->isActive());
    QVERIFY(!f.opener.window());

    // Alt+G starts, Alt+S stops.
    AlarmFixture g;
    QApplication::setActiveWindow(g.window);
    QVERIFY(QTest::qWaitForWindowActive(g.window));
    g.minutes()->setText(QStringLiteral("2"));
    QTest::keyClick(g.window, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(g.window->countingDown());
    // Waiting runs the event loop, which may delete the window, so a plain pointer could dangle by
    // the last check.
    QPointer<Simple_Alarm> stopped = g.window;
    QTest::keyClick(g.window, Qt::Key_S, Qt::AltModifier);
    // Closed, and gone while the test waited.
    QTRY_VERIFY(!g.opener.window());
    QTRY_VERIFY(stopped.isNull());
}

void TestSimpleAlarm::countsDownAndRings()
{
    AlarmFixture f;
    f.go(QStringLiteral("1"), QStringLiteral("30"));
    QCOMPARE(f.looks(), counting(QStringLiteral("1"), QStringLiteral("30")));
    QVERIFY(f.timer()->isActive());
    QVERIFY(f.minutes()->isReadOnly());
    QVERIFY(f.seconds()->isReadOnly());

    f.tick();
    QCOMPARE(f.looks(), counting(QStringLiteral("1"), QStringLiteral("29")));
    // The tick above was the first; these 88 bring the count to 89 of 90 seconds, which leaves
    // one.
    for (int i = 2; i < 90; ++i)
        f.tick();
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("1")));
    QVERIFY(f.sound.played.isEmpty());
    QVERIFY(!f.topmost());

    f.tick();
    QCOMPARE(f.looks(), Rung);
    QVERIFY(!f.timer()->isActive());
    QVERIFY(!f.window->countingDown());
    // Editable again, since a key typed in a box is one way to start over after the alarm.
    QVERIFY(!f.minutes()->isReadOnly());
    QVERIFY(f.topmost());
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.sound.played, QStringList{f.state.AlarmSoundFile});
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestSimpleAlarm::entries_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("total"); // seconds counted down; -1: no countdown starts
    // Tells entries that bring up an error box from those that are silently left alone.
    QTest::addColumn<bool>("refused");

    QTest::addRow("both zero") << "0"
                               << "0" << -1 << false;
    QTest::addRow("both negative") << "-1"
                                   << "-5" << -1 << false;
    QTest::addRow("letter for minutes") << "a"
                                        << "30" << -1 << true;
    QTest::addRow("letter for seconds") << "1"
                                        << "3x" << -1 << true;
    QTest::addRow("empty box") << ""
                               << "5" << -1 << true;
    QTest::addRow("exponent") << "9e99"
                              << "0" << -1 << true;
    QTest::addRow("both empty") << ""
                                << "" << -1 << true;
    QTest::addRow("seconds over a minute") << "0"
                                           << "90" << 90 << false;
    // Half a minute is 30 seconds; with 1.4 more that makes 31 whole seconds.
    QTest::addRow("fractions") << "0.5"
                               << "1.4" << 31 << false;
    QTest::addRow("blanks around") << " 2 "
                                   << "0" << 120 << false;
    // Only the sum counts: -60 + 90 = 30 seconds.
    QTest::addRow("negative with positive") << "-1"
                                            << "90" << 30 << false;
    // Unlike two zeros, this does start a countdown; with -60 + 60 = 0 seconds to go it rings on
    // the first tick.
    QTest::addRow("sum of zero rings at once") << "-1"
                                               << "60" << 0 << false;
    // 600 × 60 = 36000 seconds, more than a signed 16-bit number holds.
    QTest::addRow("over 32767 seconds") << "600"
                                        << "0" << 36000 << false;
    // 99999 × 60 + 99999 = 6099939 seconds. In milliseconds that no longer fits in 32 bits.
    QTest::addRow("largest the boxes hold") << "99999"
                                            << "99999" << 6099939 << false;
}

void TestSimpleAlarm::entries()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(int, total);
    QFETCH(bool, refused);
    AlarmFixture f;

    f.go(minutes, seconds);

    if (total < 0) {
        QVERIFY(!f.window->countingDown());
        QVERIFY(!f.timer()->isActive());
        QCOMPARE(f.command1()->text(), QStringLiteral("&Go"));
        if (refused) {
            QCOMPARE(f.ui.boxTexts(),
                     QStringList{QStringLiteral("Non numeric value entered, please try again")});
            QCOMPARE(f.ui.boxes.first().style, int(UserInterface::Ok));
            // A refusal resets both boxes, also the one that held a good number: "1" and "3x" both
            // become "0".
            QCOMPARE(f.minutes()->text(), QStringLiteral("0"));
            QCOMPARE(f.seconds()->text(), QStringLiteral("0"));
        } else {
            QVERIFY(f.ui.boxes.isEmpty());
            // Without a refusal the entry stays as typed, such as "-1".
            QCOMPARE(f.minutes()->text(), minutes);
        }
        return;
    }
    QVERIFY(f.ui.boxes.isEmpty());
    QVERIFY(f.window->countingDown());
    f.tick();
    if (total <= 1) {
        QVERIFY(f.rung());
        return;
    }
    // One second has gone with the tick above: of 90 seconds 89 are left, shown as 1 and 29.
    const int left = total - 1;
    QCOMPARE(f.looks(), counting(QString::number(left / 60), QString::number(left % 60)));
    // Jumps to one second before the end, so the next tick must ring. The cast comes before the
    // multiplication because the largest row would overflow an int.
    f.tick(qint64(left - 1) * 1000);
    QVERIFY(!f.rung());
    f.tick();
    QVERIFY(f.rung());
}

void TestSimpleAlarm::snoozeCountsFiveMinutesNotOnTop()
{
    AlarmFixture f;
    f.go(QStringLiteral("0"), QStringLiteral("5"));
    f.tick(5000);
    QVERIFY(f.rung());
    QVERIFY(f.topmost());

    f.window->Command1_Click();
    // The boxes still show the zeros of the alarm; the first tick brings them to 4:59, one second
    // into the 300.
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("0")));
    QVERIFY(!f.topmost());
    f.tick();
    QCOMPARE(f.looks(), counting(QStringLiteral("4"), QStringLiteral("59")));
    f.tick(299000);
    QVERIFY(f.rung());
    QVERIFY(f.topmost());
    QCOMPARE(f.sound.played.size(), 2);
}

void TestSimpleAlarm::typingAfterTheAlarm_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("startsAgain");

    QTest::addRow("digit") << int(Qt::Key_7) << int(Qt::NoModifier) << true;
    QTest::addRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << true;
    // A key that changes no text still ends the rung state.
    QTest::addRow("arrow") << int(Qt::Key_Left) << int(Qt::NoModifier) << true;
    // Alt on its way to Alt+X must leave "E&xit" there to be pressed.
    QTest::addRow("Alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << false;
    // Tab must leave the rung state alone, so that the keyboard can reach "&Snooze".
    QTest::addRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
}

void TestSimpleAlarm::typingAfterTheAlarm()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, startsAgain);
    AlarmFixture f;
    f.go(QStringLiteral("0"), QStringLiteral("2"));
    f.tick(2000);
    QVERIFY(f.rung());

    QTest::keyClick(f.minutes(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (!startsAgain) {
        QCOMPARE(f.command1()->text(), QStringLiteral("&Snooze"));
        QCOMPARE(f.command2()->text(), QStringLiteral("E&xit"));
        return;
    }
    QCOMPARE(f.command1()->text(), QStringLiteral("&Go"));
    QCOMPARE(f.command2()->text(), QStringLiteral("&Cancel"));
    // The caption stays as it was after the alarm, so the window isn't fully back to its idle
    // look.
    QCOMPARE(f.child<QGroupBox>("Frame2")->title(), QStringLiteral("Time left:"));
    // A new countdown from what was typed; only a snooze takes the window off the top.
    f.go(QStringLiteral("0"), QStringLiteral("20"));
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("20")));
    QVERIFY(f.topmost());
    f.tick(20000);
    QVERIFY(f.rung());
}

void TestSimpleAlarm::hiddenCountdownGoesOnAndComesBack()
{
    AlarmFixture f;
    f.go(QStringLiteral("1"), QStringLiteral("30"));
    f.tick();
    f.window->Command1_Click();
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.timer()->isActive());
    f.tick();

    QCOMPARE(f.opener.show(), f.window);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.looks(), counting(QStringLiteral("1"), QStringLiteral("28")));

    // Hidden again, the alarm brings it back by itself.
    f.window->Command1_Click();
    QVERIFY(!f.window->isVisible());
    // Two of the 90 seconds went by before; these 88 are the rest.
    f.tick(88000);
    QVERIFY(f.rung());
    QVERIFY(f.window->isVisible());
    QVERIFY(f.topmost());
}

void TestSimpleAlarm::stopEndsTheCountdown()
{
    AlarmFixture f;
    QPointer<Simple_Alarm> first = f.window;
    f.go(QStringLiteral("3"), QStringLiteral("0"));
    f.tick();
    f.window->Command2_Click();
    // Still readable, as the deferred delete has not been delivered yet.
    QVERIFY(!first->isVisible());
    QVERIFY(!first->countingDown());
    QVERIFY(!f.timer()->isActive());

    // Opened again before the closed one is gone: a fresh window, idle.
    f.window = f.opener.show();
    QVERIFY(f.window != first);
    QCOMPARE(f.looks(), Idle);
    flushDeletes();
    QVERIFY(first.isNull());
    // Destroying the old window must not make the opener forget the new one.
    QCOMPARE(f.opener.show(), f.window);
    QVERIFY(f.sound.played.isEmpty());
}

void TestSimpleAlarm::lateTicksRingOnTime_data()
{
    QTest::addColumn<int>("tickMs");
    QTest::addRow("on time") << 1000;
    QTest::addRow("1.3 s apart") << 1300;
    QTest::addRow("2.5 s apart") << 2500;
    QTest::addRow("just early") << 999;
}

void TestSimpleAlarm::lateTicksRingOnTime()
{
    QFETCH(int, tickMs);
    AlarmFixture f;
    const QDateTime start = f.clock.now();
    f.go(QStringLiteral("1"), QStringLiteral("0"));

    int lastShown = 60;
    while (!f.rung()) {
        f.tick(tickMs);
        const qint64 elapsed = start.msecsTo(f.clock.now());
        // Tested before the loop is left, so it covers the ringing tick too: the first tick at or
        // past 60 seconds must ring. At 1300 ms that is the 47th, at 61100 ms.
        QVERIFY2(elapsed < 60000 + tickMs, "the alarm rang late");
        if (f.rung())
            break;
        // The seconds still to go, rounded up, counting down; the next tick is timed for the
        // moment the shown second runs out.
        const int shown = f.minutes()->text().toInt() * 60 + f.seconds()->text().toInt();
        // Adding 999 before the division rounds up: after 1300 ms, 58700 ms remain and 59 is
        // shown.
        QCOMPARE(shown, int((60000 - elapsed + 999) / 1000));
        // Equal is allowed: a tick after 999 ms leaves 59001 ms, which still shows as 60.
        QVERIFY(shown <= lastShown);
        lastShown = shown;
        // With 58700 ms to go the next tick is due in 700 ms; on an exact second it is a full
        // 1000.
        const int toNextSecond = int((60000 - elapsed) % 1000);
        QCOMPARE(f.timer()->interval(), toNextSecond == 0 ? 1000 : toNextSecond);
    }
    // Nor may it ring early: at 999 ms a tick, the 60th comes at 59940 ms and must stay silent.
    QVERIFY(start.msecsTo(f.clock.now()) >= 60000);
}

void TestSimpleAlarm::clockSetDuringTheCountdown_data()
{
    QTest::addColumn<int>("setBy"); // seconds the time of day jumps
    QTest::addRow("an hour ahead") << 3600;
    QTest::addRow("an hour back") << -3600;
    QTest::addRow("a day back") << -86400;
}

void TestSimpleAlarm::clockSetDuringTheCountdown()
{
    QFETCH(int, setBy);
    AlarmFixture f;
    f.go(QStringLiteral("1"), QStringLiteral("0"));
    for (int i = 0; i < 10; ++i)
        f.tick();
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("50")));

    // Set by hand or by a time sync: the minute still takes a minute.
    f.clock.set(f.clock.now().addSecs(setBy));
    // A single second has passed since the jump, whatever the time of day now says, so 50 becomes
    // 49.
    f.tick();
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("49")));
    // Ticks 12 to 59 are 48 more, from 49 seconds left down to 1.
    for (int second = 12; second < 60; ++second)
        f.tick();
    QCOMPARE(f.looks(), counting(QStringLiteral("0"), QStringLiteral("1")));
    QVERIFY(f.sound.played.isEmpty());

    f.tick();
    QCOMPARE(f.looks(), Rung);
    QCOMPARE(f.sound.played, QStringList{f.state.AlarmSoundFile});
}

QTEST_MAIN(TestSimpleAlarm)
#include "tst_simple_alarm.moc"
