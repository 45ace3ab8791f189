#include "gui/alarms/Alarm.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/OneWindowEach.h"
#include "platform/SingleInstance.h"
#include "store/MessageFile.h"
#include "store/Settings.h"
#include "support/FakeDesktopNotifications.h"
#include "support/FakeSound.h"
#include "support/MainFormFixture.h"
#include "support/StoreFixture.h"
#include "sync/CalendarModule.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// One run of the program on a folder: the main window as the program wires it, its alarm window
// included.
struct Run {
    Run(SharedState& state, const Clock& clock, const DateLocale& locale, FakeSound& sound,
        UserInterface& ui)
        : ctx{state, clock, locale, ui, &events}, windows(ctx, sound, notifications),
          form(ctx, sound, windows, calendars)
    {
    }

    // The clock's tick, with a person who presses button in any alarm window it opens. Returns
    // the titles of the alarm windows that opened.
    QStringList tickAnswering(const char* button)
    {
        QStringList rang;
        QTimer::singleShot(0, [&rang, button] {
            QWidget* alarm = QApplication::activeModalWidget();
            if (!alarm || alarm->objectName() != u"Alarm")
                return;
            rang << alarm->findChild<QLineEdit*>(QStringLiteral("Alarm_Title"))->text();
            QTest::mouseClick(alarm->findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        });
        form.Klok_Timer();
        // The person's turn comes now when no window opened.
        QCoreApplication::processEvents();
        return rang;
    }

    StoreEvents events;
    StoreContext ctx;
    FakeDesktopNotifications notifications;
    OneWindowEach windows;
    CalendarModule calendars{{}}; // no iCalendar command runs here
    MainForm form;
};

const QStringList Program{QStringLiteral("Kelvaro")};

// The main window's board with messages due today, and an alarm window open over it on one of
// its rows, as the clock opens it.
struct BoardFixture : MainFormFixture {
    explicit BoardFixture(QTime now = QTime(9, 0))
    {
        clock.set(QDateTime(today(), now));
        form.Form_Activate();
    }

    void addAlarm(const QString& title, const QString& time, int daysAhead = 0)
    {
        add(today().addDays(daysAhead), title);
        state.Messages(state.MessageCount, Field::AlarmTime) = time;
        state.Messages(state.MessageCount, Field::AlarmSound) = title + QStringLiteral(".wav");
    }

    // The records saved and the board's first page filled, as the running program has them.
    void showBoard()
    {
        QVERIFY(SaveMessages(ctx));
        form.UpdateBoard();
        form.Show_Delay_Timer();
        sound.played.clear();
    }

    std::unique_ptr<Alarm> open(int row)
    {
        state.AlarmRow = static_cast<quint8>(row);
        auto alarm = std::make_unique<Alarm>(state, clock, locale, sound, notifications, ui, form);
        alarm->show();
        return alarm;
    }

    QString head() const { return locale.dayName(today()) + u' ' + locale.shortDate(today()); }
    QString entry(const QString& title, int daysAhead, const QString& alarm) const
    {
        return title + u' ' + locale.shortDate(today().addDays(daysAhead)) + u' ' + alarm;
    }
    QStringList alarms() const
    {
        QStringList list;
        for (int i = 1; i <= state.MessageCount; ++i)
            list << state.Messages(i, Field::Title).string() + u' ' +
                        state.Messages(i, Field::Date).toText(locale) + u' ' +
                        state.Messages(i, Field::AlarmTime).string();
        return list;
    }
};

} // namespace

class TestMainFormAlarm : public QObject {
    Q_OBJECT
private slots:
    void alarmWindowWritesTheBoard();
    void boardRebuiltUnderTheWindow();
    void alarmsOfOneMinuteRingOneAfterTheOther();
    void alarmSurvivesRestart_data();
    void alarmSurvivesRestart();
};

void TestMainFormAlarm::alarmWindowWritesTheBoard()
{
    BoardFixture f;
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    f.showBoard();
    QCOMPARE(f.caption(1), f.head() + QStringLiteral(" / 09:00 h  (Today)"));
    auto alarm = f.open(1);
    QCOMPARE(f.sound.played, QStringList{QStringLiteral("Dentist.wav")});

    // The board's page turns play no today sound under the window.
    f.form.Show_Delay_Timer();
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.sound.played, QStringList{QStringLiteral("Dentist.wav")});

    // The window's timer keeps the main window's clock running while its own tick waits.
    f.clock.advanceSeconds(7);
    alarm->Timer1_Timer();
    QCOMPARE(f.child<QLineEdit>(QStringLiteral("The_Time"))->text(), QStringLiteral("09:00:07"));

    // Dismissed: the date line on the board loses its alarm.
    alarm->close();
    QVERIFY(!f.state.AlarmShowing);
    QCOMPARE(f.caption(1), f.head() + QStringLiteral("  (Today)"));
    f.form.Show_Delay_Timer();
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.sound.played.last(), f.state.SoundFile);
}

void TestMainFormAlarm::boardRebuiltUnderTheWindow()
{
    // Midnight passes while the window is up: the clock rebuilds the board, and row 1 becomes
    // another entry; no second alarm window opens over the first. Dismissing spends the alarm
    // that rang, not that entry's.
    BoardFixture f(QTime(23, 59, 30));
    f.addAlarm(QStringLiteral("Late call"), QStringLiteral("23:59"));
    f.addAlarm(QStringLiteral("Early train"), QStringLiteral("07:00"), 1);
    f.showBoard();
    auto alarm = f.open(1);

    f.clock.advanceSeconds(60);
    f.form.Klok_Timer();
    QCOMPARE(f.state.Shown(1, ShownField::Title), Value(QStringLiteral("Early train")));
    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(QStringLiteral("07:00")));
    QVERIFY(f.alarmsOpened.isEmpty());

    alarm->close();

    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(QStringLiteral("07:00")));
    QCOMPARE(f.alarms(),
             (QStringList{f.entry(QStringLiteral("Late call"), -1, QString()),
                          f.entry(QStringLiteral("Early train"), 0, QStringLiteral("07:00"))}));
}

void TestMainFormAlarm::alarmsOfOneMinuteRingOneAfterTheOther()
{
    StoreFixture f;
    FakeSound sound;
    f.clock.set(QDateTime(f.today(), QTime(8, 0)));
    for (const char* title : {"Standup", "Coffee"}) {
        f.add(f.today(), QLatin1String(title));
        f.state.Messages(f.state.MessageCount, Field::AlarmTime) = QStringLiteral("08:00");
    }
    Run run(f.state, f.clock, f.locale, sound, f.ui);
    run.form.UpdateBoard();

    QCOMPARE(run.tickAnswering("Command2"), QStringList{QStringLiteral("Standup")});
    QVERIFY(!f.state.AlarmShowing);
    f.clock.advanceSeconds(1);
    QCOMPARE(run.tickAnswering("Command2"), QStringList{QStringLiteral("Coffee")});
    f.clock.advanceSeconds(1);
    QCOMPARE(run.tickAnswering("Command2"), QStringList{});
    // Each window had its notice beside it, and took it back as it closed.
    QStringList noticed;
    for (const FakeDesktopNotifications::Sent& sent : run.notifications.sent)
        noticed << sent.summary;
    QCOMPARE(noticed, (QStringList{QStringLiteral("Standup"), QStringLiteral("Coffee")}));
    QCOMPARE(run.notifications.withdrawn, (QList<uint>{1, 2}));
}

void TestMainFormAlarm::alarmSurvivesRestart_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QTime>("quietAt"); // the next start does not ring at this time
    QTest::addColumn<QTime>("ringsAt"); // it rings at this time; none when invalid
    QTest::addColumn<QString>("saved"); // the alarm time the next start reads

    QTest::newRow("dismissed") << QStringLiteral("Command2") << QTime(9, 0, 30) << QTime()
                               << QString();
    QTest::newRow("snoozed") << QStringLiteral("Snooze_Button") << QTime(9, 4, 59) << QTime(9, 5)
                             << QStringLiteral("09:05");
}

void TestMainFormAlarm::alarmSurvivesRestart()
{
    QFETCH(QString, button);
    QFETCH(QTime, quietAt);
    QFETCH(QTime, ringsAt);
    QFETCH(QString, saved);
    StoreFixture f;
    FakeSound sound;
    f.clock.set(QDateTime(f.today(), QTime(9, 0, 10)));
    f.add(f.today(), QStringLiteral("Dentist"));
    f.state.Messages(1, Field::AlarmTime) = QStringLiteral("09:00");
    f.state.OptionsFile = defaultOptionsFile(f.state);
    QVERIFY(WriteOptions(f.ctx));
    QVERIFY(SaveMessages(f.ctx));

    Run first(f.state, f.clock, f.locale, sound, f.ui);
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));
    QVERIFY(first.form.Form_Load(Program, f.dir.path(), instance));
    first.form.Update_Delay_Timer();
    QCOMPARE(first.tickAnswering(qPrintable(button)), QStringList{QStringLiteral("Dentist")});

    // The program is started again on the same folder, the same day.
    SharedState state;
    FakeUserInterface ui;
    Run next(state, f.clock, f.locale, sound, ui);
    SingleInstance nextInstance(f.dir.filePath(QStringLiteral("lock2")));
    f.clock.set(QDateTime(f.today(), quietAt));
    QVERIFY(next.form.Form_Load(Program, f.dir.path(), nextInstance));
    next.form.Update_Delay_Timer();
    QCOMPARE(state.Messages(1, Field::AlarmTime), Value(saved));
    QCOMPARE(next.tickAnswering("Command2"), QStringList{});
    if (ringsAt.isValid()) {
        f.clock.set(QDateTime(f.today(), ringsAt));
        QCOMPARE(next.tickAnswering("Command2"), QStringList{QStringLiteral("Dentist")});
    }
    QVERIFY(ui.boxes.isEmpty());
}

QTEST_MAIN(TestMainFormAlarm)
#include "tst_mainform_alarm.moc"
