/*
 * Rings the alarm window and the countdown window through the program's real notification class,
 * connected to a test service that records calls and can press a notice's buttons. A test waits
 * until the notice has arrived, sends an answer by the notice's id and then checks the window, the
 * record, the message file and whether the notice was taken back. The service is restarted before
 * each test, so the first notice has id 1. Calls travel asynchronously, so the tests poll for what
 * must happen and let the traffic settle before checking that something did not.
 */
#include "gui/alarms/Alarm.h"
#include "gui/alarms/Simple_Alarm.h"
#include "platform/QtDesktopNotifications.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "support/Controls.h"
#include "support/FakeSound.h"
#include "support/NotificationService.h"
#include "support/StoreFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

const QString Refused = QStringLiteral("Cannot delay because of date change at twelve 'o clock. "
                                       "Please edit message date manually.");

struct Board final : AlarmBoard {
    QString dateCaption(int slot) const override { return captions.at(slot - 1); }
    void setDateCaption(int slot, const QString& caption) override { captions[slot - 1] = caption; }
    // The clock text is dropped because no test here looks at it.
    void setClockText(const QString&) override {}

    QStringList captions{QString(), QString(), QString(), QString()};
};

// The windows that ring, with the program's own notices on a notification service that shows
// buttons.
struct NoticeFixture : StoreFixture {
    explicit NoticeFixture(QTime now = QTime(9, 0)) { clock.set(QDateTime(today(), now)); }

    // The alarm window of an entry due today, open as the clock opens it.
    std::unique_ptr<Alarm> ring(const QString& alarmTime)
    {
        // The lines below write to record 1, so this is meant for a fixture without messages and
        // for one call.
        add(today(), QStringLiteral("Dentist"));
        state.Messages(1, Field::AlarmTime) = alarmTime;
        // QVERIFY cannot be used in a function that returns a value. A null pointer reports the
        // failed save instead, and the callers check for it.
        if (!SaveMessages(ctx))
            return nullptr;
        BuildShownList(ctx);
        state.AlarmRow = 1;
        auto alarm = std::make_unique<Alarm>(state, clock, locale, sound, notifications, ui, board);
        alarm->show();
        return alarm;
    }

    // The entry's alarm time as the message file holds it.
    QString alarmOnDisk()
    {
        SharedState disk;
        disk.MessageFile = state.MessageFile;
        FakeUserInterface quiet;
        StoreContext read{disk, clock, locale, quiet};
        // An empty alarm time is a valid result after OK, so a failed read needs an answer of its
        // own.
        if (readMessageFile(read, ReadMode::ReadOnly) != LoadOutcome::Loaded)
            return QStringLiteral("unreadable");
        return disk.Messages(1, Field::AlarmTime).string();
    }

    FakeSound sound;
    Board board;
    QtDesktopNotifications notifications{QStringLiteral("org.kelvaro.Kelvaro"),
                                         QStringLiteral("org.kelvaro.Kelvaro")};
};

// Summary, body and actions of every notice sent.
QList<QStringList> notices()
{
    // Counted from 0, Notify carries the summary, body and actions as arguments 3, 4 and 5.
    // Joining the actions with a bar lets each notice be compared as three strings.
    QList<QStringList> sent;
    for (const QVariantList& args : NotificationService::calls(QStringLiteral("Notify")))
        sent << QStringList{unwrapped(args[3]).toString(), unwrapped(args[4]).toString(),
                            unwrapped(args[5]).toStringList().join(u'|')};
    return sent;
}

QList<uint> closed()
{
    // Ids are kept in the order the closes were asked for, repeats included, so a notice taken
    // back twice would show.
    QList<uint> ids;
    for (const QVariantList& args : NotificationService::calls(QStringLiteral("CloseNotification")))
        ids << unwrapped(args.at(0)).toUInt();
    return ids;
}

// Actions come as pairs of key and label. "default" stands for a click on the notice itself and
// has an empty label, which leaves the two bars together.
const QString Buttons = QStringLiteral("default||snooze|Snooze (5 minutes)|ok|OK");

} // namespace

class TestAlarmNotifications : public QObject {
    Q_OBJECT
private slots:
    void init();
    void alarmNotice();
    void answeredFromTheNotice_data();
    void answeredFromTheNotice();
    void clickBringsTheAlarmForward();
    void closedInTheNotificationList();
    void countdownNotice();

private:
    NotificationService m_service;
};

// Qt Test runs this before each test function and before each data row. Stopping the service first
// clears the recorded calls and starts the ids again at 1, which the tests rely on.
void TestAlarmNotifications::init()
{
    // Without a usable service the test is skipped, not failed.
    if (const QString reason = NotificationService::unavailable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_service.stop();
    QVERIFY(m_service.start(NotificationService::WithActions));
}

void TestAlarmNotifications::alarmNotice()
{
    NoticeFixture f;
    // The alarm is stored as "9:00", and the notice must still read "09:00".
    auto alarm = f.ring(QStringLiteral("9:00"));
    QVERIFY(alarm);

    QTRY_COMPARE(notices(),
                 (QList<QStringList>{{QStringLiteral("Dentist"),
                                      QStringLiteral("09:00\nBody of Dentist"), Buttons}}));
    NotificationService::settle();
    QVERIFY(closed().isEmpty());

    // The close box: the notice goes with the window.
    alarm->close();
    QVERIFY(alarm->isHidden());
    QTRY_COMPARE(closed(), QList<uint>{1});
}

void TestAlarmNotifications::answeredFromTheNotice_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<bool>("snoozed");
    QTest::addColumn<QString>("saved"); // the alarm time the message file holds after
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("snooze") << QStringLiteral("snooze") << QTime(9, 0, 20)
                            << QStringLiteral("09:00") << true << QStringLiteral("09:05")
                            << QStringList();
    QTest::newRow("OK") << QStringLiteral("ok") << QTime(9, 0, 20) << QStringLiteral("09:00")
                        << false << QString() << QStringList();
    // 23:57:30 plus five minutes passes midnight, so the saved time stays 23:57 and one box
    // appears, yet the window still counts as snoozed.
    QTest::newRow("snooze past midnight")
        << QStringLiteral("snooze") << QTime(23, 57, 30) << QStringLiteral("23:57") << true
        << QStringLiteral("23:57") << QStringList{Refused};
}

void TestAlarmNotifications::answeredFromTheNotice()
{
    QFETCH(QString, key);
    QFETCH(QTime, now);
    QFETCH(QString, alarm);
    QFETCH(bool, snoozed);
    QFETCH(QString, saved);
    QFETCH(QStringList, boxes);
    NoticeFixture f(now);
    auto window = f.ring(alarm);
    QVERIFY(window);
    // The answer below names notice 1, so that notice must have reached the service first.
    QTRY_COMPARE(notices().size(), 1);
    NotificationService::settle();

    // Exactly as the window's own button: the same change, saved, the same refusal.
    NotificationService::invoke(1, key);
    NotificationService::settle();

    QVERIFY(window->isHidden());
    QCOMPARE(window->Snoozed, snoozed);
    QVERIFY(!f.state.AlarmShowing);
    QCOMPARE(f.state.Messages(1, Field::AlarmTime).string(), saved);
    QCOMPARE(f.alarmOnDisk(), saved);
    QCOMPARE(f.ui.boxTexts(), boxes);
    // A refusal beeps once for its box; the other rows expect neither.
    QCOMPARE(f.sound.beeps, boxes.size());
    // The notice is taken back after every kind of answer, the refused snooze included.
    QTRY_COMPARE(closed(), QList<uint>{1});
}

void TestAlarmNotifications::clickBringsTheAlarmForward()
{
    NoticeFixture f;
    auto alarm = f.ring(QStringLiteral("09:00"));
    QVERIFY(alarm);
    QVERIFY(QTest::qWaitForWindowActive(alarm.get()));
    QTRY_COMPARE(notices().size(), 1);
    NotificationService::settle();
    // Another window takes the activation first. Otherwise the alarm would be active already, and
    // the click would prove nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    NotificationService::invoke(1, QStringLiteral("default"));

    QTRY_VERIFY(alarm->isActiveWindow());
    // Brought forward, not answered.
    QVERIFY(alarm->isVisible());
    QVERIFY(f.state.AlarmShowing);
    QCOMPARE(f.alarmOnDisk(), QStringLiteral("09:00"));
    QVERIFY(closed().isEmpty());
}

void TestAlarmNotifications::closedInTheNotificationList()
{
    NoticeFixture f;
    auto alarm = f.ring(QStringLiteral("09:00"));
    QVERIFY(alarm);
    QTRY_COMPARE(notices().size(), 1);
    NotificationService::settle();

    NotificationService::closedByUser(1);
    NotificationService::settle();

    // The window rings on; its own OK still spends the alarm, and takes back no notice that is
    // gone already.
    QVERIFY(alarm->isVisible());
    QVERIFY(f.state.AlarmShowing);
    QCOMPARE(f.alarmOnDisk(), QStringLiteral("09:00"));
    QTest::mouseClick(controlOf<QPushButton>(alarm.get(), QStringLiteral("Command2")),
                      Qt::LeftButton);
    QVERIFY(alarm->isHidden());
    QCOMPARE(f.alarmOnDisk(), QString());
    // A close request still on its way must have time to arrive before the list can be called
    // empty.
    NotificationService::settle();
    QVERIFY(closed().isEmpty());
}

void TestAlarmNotifications::countdownNotice()
{
    StoreFixture f;
    FakeSound sound;
    QtDesktopNotifications notifications(QStringLiteral("org.kelvaro.Kelvaro"),
                                         QStringLiteral("org.kelvaro.Kelvaro"));
    SimpleAlarmOpener opener{f.state, f.clock, sound, notifications, f.ui};
    Simple_Alarm* window = opener.show();
    auto* minutes = controlOf<QLineEdit>(window, QStringLiteral("M_Entry"));
    auto* seconds = controlOf<QLineEdit>(window, QStringLiteral("S_Entry"));
    // Moves the clock and runs the timer's handler by hand, so five minutes pass without waiting.
    auto runOut = [&](int secondsToGo) {
        f.clock.advanceMSecs(qint64(secondsToGo) * 1000);
        window->S_Alarm_Timer_Timer();
    };
    minutes->setText(QStringLiteral("0"));
    seconds->setText(QStringLiteral("2"));
    window->Command1_Click();
    // With the window hidden, the notice must still appear when the two seconds run out.
    window->hide();
    runOut(2);

    const QStringList rang{QStringLiteral("Simple Alarm"),
                           QStringLiteral("Time left: 0 min. 0 sec."), Buttons};
    QTRY_COMPARE(notices(), QList<QStringList>{rang});
    NotificationService::settle();

    // The notice's snooze is the window's: five minutes more, and the notice goes.
    NotificationService::invoke(1, QStringLiteral("snooze"));
    NotificationService::settle();
    QVERIFY(window->countingDown());
    QTRY_COMPARE(closed(), QList<uint>{1});
    // Five minutes are 300 seconds: after 299 the countdown must still run, and one more second
    // ends it.
    runOut(299);
    QVERIFY(window->countingDown());
    runOut(1);
    QVERIFY(!window->countingDown());
    // The second ring sends a new notice with the same text. It gets id 2, which the OK below
    // answers.
    QTRY_COMPARE(notices(), (QList<QStringList>{rang, rang}));
    NotificationService::settle();

    // Its OK is the window's Exit.
    NotificationService::invoke(2, QStringLiteral("ok"));
    NotificationService::settle();
    QVERIFY(window->isHidden());
    // The list keeps growing through the test: 1 was closed by the snooze and 2 by the OK.
    QTRY_COMPARE(closed(), (QList<uint>{1, 2}));
}

QTEST_MAIN(TestAlarmNotifications)
#include "tst_alarm_notifications.moc"
