#include "gui/mainwindow/MainForm.h"
#include "platform/SingleInstance.h"
#include "store/MessageFile.h"
#include "store/Settings.h"
#include "support/FakeSound.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// One run of the program on a folder: the main window as the program wires it, its alarm window
// included.
struct Run {
    Run(SharedState& state, const Clock& clock, const DateLocale& locale, FakeSound& sound,
        UserInterface& ui)
        : form(state, clock, locale, sound, ui)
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

    MainForm form;
};

const QStringList Program{QStringLiteral("Kelvaro")};

} // namespace

class TestMainFormAlarm : public QObject {
    Q_OBJECT
private slots:
    void alarmsOfOneMinuteRingOneAfterTheOther();
    void alarmSurvivesRestart_data();
    void alarmSurvivesRestart();
};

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
