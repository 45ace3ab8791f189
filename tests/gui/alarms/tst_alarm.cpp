/*
 * Opens the alarm window on a row of the display list and checks what each way of answering it
 * does to the records, with the clock, sound, notifications and message boxes replaced by fakes. A
 * test adds records, saves them and fills the board, sets the row and opens the window, in that
 * order, because the window works from the list and row in the shared state. It then clicks, types
 * or closes and compares three places that must agree: the board's date lines, the records in
 * memory and the message file read afresh. Time moves only when a test sets or advances the
 * fixture's clock, so expected times are exact.
 */
#include "gui/alarms/Alarm.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "support/Controls.h"
#include "support/FakeDesktopNotifications.h"
#include "support/FakeSound.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The board the alarm window rings over: the date lines of slots 1 to 4 and the clock.
struct Board final : AlarmBoard {
    // Slots count from 1 and the list from 0, so slot 4 reads index 3. A slot outside 1 to 4 has
    // no element here.
    QString dateCaption(int slot) const override { return captions.at(slot - 1); }
    void setDateCaption(int slot, const QString& caption) override { captions[slot - 1] = caption; }
    void setClockText(const QString& text) override { clockText = text; }

    // The four elements must exist from the start: captions are assigned by index, and a
    // QStringList does not grow that way.
    QStringList captions{QString(), QString(), QString(), QString()};
    QString clockText;
};

// A board's first page with messages due today, and the alarm window opened on one of its rows
// as the clock opens it.
struct AlarmFixture : StoreFixture {
    // Only the time of day is chosen here. The date stays the fixture's own today, so entries
    // added with no days ahead are due.
    explicit AlarmFixture(QTime now = QTime(9, 0)) { clock.set(QDateTime(today(), now)); }

    // The time is stored exactly as given, so a test can enter "9:05" as well as "09:05" and see
    // how each form is handled.
    void addAlarm(const QString& title, const QString& time, int daysAhead = 0)
    {
        // The record must be added first, since the two lines below address it as the last one, by
        // MessageCount. Naming the sound after the title lets a test tell which entry rang:
        // "Dentist" plays "Dentist.wav".
        add(today().addDays(daysAhead), title);
        state.Messages(state.MessageCount, Field::AlarmTime) = time;
        state.Messages(state.MessageCount, Field::AlarmSound) = title + QStringLiteral(".wav");
    }

    // The records saved and the board's first page filled, as the running program has them.
    void showBoard()
    {
        // By default a failed QVERIFY returns only from this helper. The test is marked as failed
        // but carries on with a board that was not filled.
        QVERIFY(SaveMessages(ctx));
        rebuildBoard();
    }
    // The display list built again and its first four rows on the board, as the main window's
    // clock does at midnight.
    void rebuildBoard()
    {
        // The list comes first because the captions are made from its rows. All four slots are
        // written each time, so no line of an earlier board is left standing. Nothing is saved
        // here, which lets a test rebuild the board without touching the file.
        BuildShownList(ctx);
        for (int slot = 1; slot <= 4; ++slot)
            board.captions[slot - 1] = dayLabel(state.Shown.row(slot), today(), locale).caption;
    }
    QString caption(int slot) const { return board.dateCaption(slot); }

    std::unique_ptr<Alarm> open(int row)
    {
        // The row has to be in the shared state before the window is built on it. The caller owns
        // the window and declares it after the fixture, so it is destroyed before the state and
        // fakes it was given.
        state.AlarmRow = static_cast<quint8>(row);
        auto alarm = std::make_unique<Alarm>(state, clock, locale, sound, notifications, ui, board);
        alarm->show();
        return alarm;
    }

    // The head of a date line of an entry due today: weekday and date.
    QString head() const { return locale.dayName(today()) + u' ' + locale.shortDate(today()); }

    // "title date alarm" of every record, in memory or as the message file holds them.
    QStringList alarms(const SharedState& s) const
    {
        // Records are listed in their stored order, so a comparison also catches a change of
        // order. A spent alarm is an empty string and leaves its line ending in the space after
        // the date; entry() builds its lines the same way.
        QStringList list;
        for (int i = 1; i <= s.MessageCount; ++i)
            list << s.Messages(i, Field::Title).string() + u' ' +
                        s.Messages(i, Field::Date).toText(locale) + u' ' +
                        s.Messages(i, Field::AlarmTime).string();
        return list;
    }
    QStringList alarmsOnDisk()
    {
        // A separate state is filled from the file, so a change made only in memory cannot pass
        // for a saved one. The separate user interface keeps anything the read might show out of
        // the boxes the tests count.
        SharedState disk;
        disk.MessageFile = state.MessageFile;
        FakeUserInterface quiet;
        StoreContext read{disk, clock, locale, quiet};
        // A file that cannot be read gives a word no record line matches, so the comparison fails
        // and says why.
        if (readMessageFile(read, ReadMode::ReadOnly) != LoadOutcome::Loaded)
            return {QStringLiteral("unreadable")};
        return alarms(disk);
    }
    QString entry(const QString& title, int daysAhead, const QString& alarm) const
    {
        // The date is worked out when this is called. Once the clock has passed midnight, a record
        // added for the day before is at -1.
        return title + u' ' + locale.shortDate(today().addDays(daysAhead)) + u' ' + alarm;
    }

    template <typename T> static T* control(Alarm& alarm, const char* name)
    {
        return controlOf<T>(&alarm, QLatin1String(name));
    }

    FakeSound sound;
    FakeDesktopNotifications notifications;
    Board board;
};

} // namespace

class TestAlarm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheDueEntry();
    void whileOpen();
    void dismissal_data();
    void dismissal();
    void escapeLeavesTheAlarmUp();
    void snooze_data();
    void snooze();
    void snoozePastMidnightIsRefused();
    void boardRebuiltUnderTheWindow();
};

void TestAlarm::opensOnTheDueEntry()
{
    AlarmFixture f;
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    f.showBoard();

    f.state.AlarmRow = 1;
    // Built by hand instead of through open(), so that the moment between construction and show()
    // can be checked: the alarm counts as showing only once the window is shown.
    Alarm alarm(f.state, f.clock, f.locale, f.sound, f.notifications, f.ui, f.board);
    QVERIFY(!f.state.AlarmShowing);
    alarm.show();
    // Focus and Alt shortcuts need an active window, so the checks below wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&alarm));

    QVERIFY(f.state.AlarmShowing);
    QCOMPARE(alarm.windowTitle(), QStringLiteral("Alarm!"));
    QVERIFY(alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(AlarmFixture::control<QLineEdit>(alarm, "Alarm_Title")->text(),
             QStringLiteral("Dentist"));
    QCOMPARE(AlarmFixture::control<QPlainTextEdit>(alarm, "Alarm_Message")->toPlainText(),
             QStringLiteral("Body of Dentist"));
    QCOMPARE(AlarmFixture::control<QLineEdit>(alarm, "Alarm_Time_Text")->text(),
             QStringLiteral("09:00"));
    QCOMPARE(AlarmFixture::control<QLineEdit>(alarm, "This_Time")->text(),
             QStringLiteral("09:00:00"));
    QCOMPARE(f.sound.played, QStringList{QStringLiteral("Dentist.wav")});

    // Focus on the snooze button, then OK, then the boxes; the mouse takes it to a button.
    auto* snooze = AlarmFixture::control<QPushButton>(alarm, "Snooze_Button");
    auto* ok = AlarmFixture::control<QPushButton>(alarm, "Command2");
    QCOMPARE(alarm.focusWidget(), snooze);
    QStringList tabOrder;
    // Each name is noted before Tab is pressed, so six rounds record six stops and the sixth Tab
    // must wrap round to the snooze button. That last Tab is pressed in the message box, where it
    // has to move the focus and not type a tab.
    for (int i = 0; i < 6; ++i) {
        tabOrder << alarm.focusWidget()->objectName();
        QTest::keyClick(alarm.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(tabOrder, (QStringList{u"Snooze_Button"_s, u"Command2"_s, u"Alarm_Time_Text"_s,
                                    u"This_Time"_s, u"Alarm_Title"_s, u"Alarm_Message"_s}));
    QCOMPARE(alarm.focusWidget(), snooze);
    // The event is sent straight to the button, so the result does not depend on where the real
    // pointer is. Hovering moves the focus but presses nothing.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(ok, &enter);
    QCOMPARE(alarm.focusWidget(), ok);

    // Both captions answer to Alt and their letter.
    QCOMPARE(snooze->text(), QStringLiteral("&Snooze (5 minutes)"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    // A key's button shows itself pressed for a moment before it acts.
    QTest::keyClick(&alarm, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(alarm.isHidden());
    QVERIFY(alarm.Snoozed);
}

void TestAlarm::whileOpen()
{
    AlarmFixture f;
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    f.showBoard();
    auto alarm = f.open(1);
    QCOMPARE(f.sound.played, QStringList{QStringLiteral("Dentist.wav")});

    // The window's timer keeps both clocks running; the main window's own waits meanwhile.
    auto* timer = alarm->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 100);
    // Moving the clock and emitting the timer's signal by hand avoids waiting: 09:00:00 plus 7
    // seconds must read 09:00:07 in the window and on the board.
    f.clock.advanceSeconds(7);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(AlarmFixture::control<QLineEdit>(*alarm, "This_Time")->text(),
             QStringLiteral("09:00:07"));
    QCOMPARE(f.board.clockText, QStringLiteral("09:00:07"));

    alarm->close();
    QVERIFY(!f.state.AlarmShowing);
}

void TestAlarm::dismissal_data()
{
    // The row's text picks the branch in dismissal(). Whatever is neither "OK" nor "Alt+O" closes
    // the window directly.
    QTest::addColumn<QString>("way");
    QTest::newRow("OK") << QStringLiteral("OK");
    QTest::newRow("Alt+O") << QStringLiteral("Alt+O");
    QTest::newRow("close box") << QStringLiteral("close box");
}

void TestAlarm::dismissal()
{
    QFETCH(QString, way);
    AlarmFixture f;
    // These four records show how far a dismissal reaches. The two alike today must both lose
    // their alarm, while the other title today and the same title tomorrow must keep theirs.
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    f.addAlarm(QStringLiteral("Call Ann"), QStringLiteral("09:30"));
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"), 1);
    f.showBoard();
    const QString withAlarm = f.head() + QStringLiteral(" / 09:00 h  (Today)");
    QCOMPARE(f.caption(1), withAlarm);
    // Taken before the window opens, so the third line is compared with what it really was.
    const QString other = f.caption(3);
    auto alarm = f.open(1);
    QVERIFY(QTest::qWaitForWindowActive(alarm.get()));

    if (way == u"OK")
        QTest::mouseClick(AlarmFixture::control<QPushButton>(*alarm, "Command2"), Qt::LeftButton);
    else if (way == u"Alt+O")
        QTest::keyClick(alarm.get(), Qt::Key_O, Qt::AltModifier);
    else
        alarm->close();

    // Polled because a shortcut hides the window only after the button has shown itself pressed;
    // the checks below need the dismissal to be complete.
    QTRY_VERIFY(alarm->isHidden());
    QVERIFY(!alarm->Snoozed);
    QVERIFY(!f.state.AlarmShowing);
    // Both date lines of the entry lose their alarm, and nothing else.
    QCOMPARE(f.caption(1), f.head() + QStringLiteral("  (Today)"));
    QCOMPARE(f.caption(2), f.head() + QStringLiteral("  (Today)"));
    QCOMPARE(f.caption(3), other);
    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(QString()));
    const QStringList expected{f.entry(QStringLiteral("Dentist"), 0, QString()),
                               f.entry(QStringLiteral("Dentist"), 0, QString()),
                               f.entry(QStringLiteral("Call Ann"), 0, QStringLiteral("09:30")),
                               f.entry(QStringLiteral("Dentist"), 1, QStringLiteral("09:00"))};
    QCOMPARE(f.alarms(f.state), expected);
    QCOMPARE(f.alarmsOnDisk(), expected);
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestAlarm::escapeLeavesTheAlarmUp()
{
    AlarmFixture f;
    f.addAlarm(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    f.showBoard();
    const QString withAlarm = f.head() + QStringLiteral(" / 09:00 h  (Today)");
    const QStringList ringing{f.entry(QStringLiteral("Dentist"), 0, QStringLiteral("09:00"))};
    auto alarm = f.open(1);
    QVERIFY(QTest::qWaitForWindowActive(alarm.get()));

    // Typed for another window as the alarm came up: one stray key spends nothing.
    QVERIFY(QApplication::focusWidget());
    // Escape goes first to the widget with the focus and then to the window itself, so neither
    // route may close it. The queued events are run afterwards, so a delayed close would show
    // before the checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(alarm.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    QVERIFY(alarm->isVisible());
    QVERIFY(f.state.AlarmShowing);
    QCOMPARE(f.caption(1), withAlarm);
    QCOMPARE(f.alarms(f.state), ringing);
    QCOMPARE(f.alarmsOnDisk(), ringing);

    // The close box still dismisses it, and the next start does not ring it again.
    alarm->close();
    QTRY_VERIFY(alarm->isHidden());
    QVERIFY(!f.state.AlarmShowing);
    // An empty state loaded from the same file plays the part of the next start. The entry is
    // still listed, hence a count of 1, but with its alarm time gone no alarm is left for today.
    SharedState next;
    next.MessageFile = f.state.MessageFile;
    FakeUserInterface quiet;
    StoreContext restarted{next, f.clock, f.locale, quiet};
    QCOMPARE(readMessageFile(restarted), LoadOutcome::Loaded);
    BuildShownList(restarted);
    QCOMPARE(next.ShownCount, 1);
    QVERIFY(!next.AlarmToday);
}

void TestAlarm::snooze_data()
{
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("moved");
    // Kept apart from "moved" because the two forms differ before ten o'clock: the record gets
    // "09:05", the display row "9:05".
    QTest::addColumn<QString>("shown"); // the display row's alarm time

    QTest::newRow("on time") << QStringLiteral("09:00") << QTime(9, 0) << QStringLiteral("09:05")
                             << QStringLiteral("9:05");
    // The five minutes count from the clock and not from the alarm time. 12:31:40 becomes 12:36:40
    // and is stored as 12:36, where counting from 12:30 would give 12:35.
    QTest::newRow("a minute late") << QStringLiteral("12:30") << QTime(12, 31, 40)
                                   << QStringLiteral("12:36") << QStringLiteral("12:36");
    // The alarm starts in the short form, without a leading zero, and must still be found and
    // moved.
    QTest::newRow("snoozed before") << QStringLiteral("9:05") << QTime(9, 5)
                                    << QStringLiteral("09:10") << QStringLiteral("9:10");
}

void TestAlarm::snooze()
{
    QFETCH(QString, alarm);
    QFETCH(QTime, now);
    QFETCH(QString, moved);
    QFETCH(QString, shown);
    AlarmFixture f(now);
    // The same entry twice today and once tomorrow: a snooze moves only the first, unlike a
    // dismissal, which clears both of today's.
    f.addAlarm(QStringLiteral("Dentist"), alarm);
    f.addAlarm(QStringLiteral("Dentist"), alarm);
    f.addAlarm(QStringLiteral("Dentist"), alarm, 1);
    f.showBoard();
    const QString second = f.caption(2);
    QCOMPARE(second, f.head() + QStringLiteral(" / ") + alarm + QStringLiteral(" h  (Today)"));
    auto window = f.open(1);

    QTest::mouseClick(AlarmFixture::control<QPushButton>(*window, "Snooze_Button"), Qt::LeftButton);

    QVERIFY(window->isHidden());
    QVERIFY(window->Snoozed);
    QVERIFY(!f.state.AlarmShowing);
    // The date line takes the record's form with the leading zero, even where the display row
    // checked below holds the short one.
    QCOMPARE(f.caption(1),
             f.head() + QStringLiteral(" / ") + moved + QStringLiteral(" h  (Today)"));
    QCOMPARE(f.caption(2), second);
    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(shown));
    // The first record of the entry moves; the file agrees.
    const QStringList expected{f.entry(QStringLiteral("Dentist"), 0, moved),
                               f.entry(QStringLiteral("Dentist"), 0, alarm),
                               f.entry(QStringLiteral("Dentist"), 1, alarm)};
    QCOMPARE(f.alarms(f.state), expected);
    QCOMPARE(f.alarmsOnDisk(), expected);
    QVERIFY(f.ui.boxes.isEmpty());
    QCOMPARE(f.sound.beeps, 0);
}

void TestAlarm::snoozePastMidnightIsRefused()
{
    // Five minutes from 23:57:30 is 00:02:30 on the next day, which an alarm time without a date
    // cannot express.
    AlarmFixture f(QTime(23, 57, 30));
    f.addAlarm(QStringLiteral("Late call"), QStringLiteral("23:57"));
    f.showBoard();
    const QString caption = f.caption(1);
    // The whole file is kept as bytes, so a change to any part of it would be noticed, not just
    // one to the alarm time.
    const QByteArray file = readBytes(f.state.MessageFile);
    auto alarm = f.open(1);

    QTest::mouseClick(AlarmFixture::control<QPushButton>(*alarm, "Snooze_Button"), Qt::LeftButton);

    QCOMPARE(f.sound.beeps, 1);
    QCOMPARE(f.ui.boxTexts(),
             QStringList{QStringLiteral("Cannot delay because of date change at twelve 'o clock. "
                                        "Please edit message date manually.")});
    QCOMPARE(f.ui.boxes.first().style, UserInterface::Ok | UserInterface::Exclamation);
    // Nothing changed, and the window closed as after a snooze.
    QCOMPARE(f.caption(1), caption);
    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(QStringLiteral("23:57")));
    QCOMPARE(f.state.Messages(1, Field::AlarmTime), Value(QStringLiteral("23:57")));
    QCOMPARE(readBytes(f.state.MessageFile), file);
    QVERIFY(alarm->isHidden());
    // Snoozed tells which button answered the alarm, not whether the time moved, so it is set
    // after a refusal too.
    QVERIFY(alarm->Snoozed);
    QVERIFY(!f.state.AlarmShowing);
}

void TestAlarm::boardRebuiltUnderTheWindow()
{
    // Midnight passes while the window is up: the clock rebuilds the board, and row 1 becomes
    // another entry. Dismissing spends the alarm that rang, not that entry's.
    AlarmFixture f(QTime(23, 59, 30));
    // At 23:59:30 only the late call is due today. The train is tomorrow's entry and must take
    // over row 1 once the date changes.
    f.addAlarm(QStringLiteral("Late call"), QStringLiteral("23:59"));
    f.addAlarm(QStringLiteral("Early train"), QStringLiteral("07:00"), 1);
    f.showBoard();
    auto alarm = f.open(1);

    // The clock has to move before the rebuild, since the list is built for its date. Sixty
    // seconds lead to 00:00:30, and the late call drops off the board.
    f.clock.advanceSeconds(60);
    f.rebuildBoard();
    // These two checks make sure row 1 really changed hands; otherwise the dismissal below would
    // prove nothing.
    QCOMPARE(f.state.Shown(1, ShownField::Title), Value(QStringLiteral("Early train")));
    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(QStringLiteral("07:00")));

    alarm->close();

    QCOMPARE(f.state.Shown(1, ShownField::AlarmTime), Value(QStringLiteral("07:00")));
    // Days are counted from the new date, so the late call is now at -1 and the train at 0.
    const QStringList expected{f.entry(QStringLiteral("Late call"), -1, QString()),
                               f.entry(QStringLiteral("Early train"), 0, QStringLiteral("07:00"))};
    QCOMPARE(f.alarms(f.state), expected);
    QCOMPARE(f.alarmsOnDisk(), expected);
}

QTEST_MAIN(TestAlarm)
#include "tst_alarm.moc"
