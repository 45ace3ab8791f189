/*
 * Drives a Missed_Alarms window under QTest and compares what it shows with literal strings. The
 * tests build a DateLocale and a FakeDesktopNotifications first, hand both to the window, feed it
 * batches through addAlarms and find its list and button by object name. Rows are read back as
 * displayed text, so order and date format are checked together. The last test follows the notices
 * instead: the fake records what is sent and withdrawn, and the test emits actionInvoked in the
 * desktop's place.
 */
#include "gui/alarms/Missed_Alarms.h"
#include "store/DateLocale.h"
#include "support/CaptionFits.h"
#include "support/FakeDesktopNotifications.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace kelvaro;

namespace {

// The list's rows as the user reads them: date, time and title.
QList<QStringList> rowsOf(const Missed_Alarms& window)
{
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("Alarm_List"));
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2)};
    }
    return rows;
}

} // namespace

class TestMissedAlarmsWindow : public QObject {
    Q_OBJECT
private slots:
    void listsOldestFirst();
    // QTest runs a slot ending in _data before the test of the same name, then calls that test
    // once per row.
    void okHasTheFocusAndCloses_data();
    void okHasTheFocusAndCloses();
    void captionAndColumnsFit();
    void eachBatchIsToldOnTheDesktop();
};

void TestMissedAlarmsWindow::listsOldestFirst()
{
    // The Dutch locale fixes the expected texts whatever the machine is set to: day first, dashes
    // and leading zeros, so 1 March reads 01-03-2026.
    const DateLocale locale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    test::FakeDesktopNotifications notifications;
    Missed_Alarms window(locale, notifications);

    window.addAlarms({{QDate(2026, 3, 13), QTime(19, 15), QStringLiteral("Dentist")},
                      {QDate(2026, 3, 14), QTime(9, 5), QStringLiteral("Choir")}});
    // A later batch: one of the same moment goes after the earlier one, an older one before all.
    window.addAlarms({{QDate(2026, 3, 14), QTime(9, 5), QStringLiteral("Bins out")},
                      {QDate(2026, 3, 1), QTime(23, 59), QStringLiteral("Rent")}});

    // Choir stays above Bins out although a sort by title would swap them: equal moments keep the
    // order of arrival.
    const QList<QStringList> expected{
        {QStringLiteral("01-03-2026"), QStringLiteral("23:59"), QStringLiteral("Rent")},
        {QStringLiteral("13-03-2026"), QStringLiteral("19:15"), QStringLiteral("Dentist")},
        {QStringLiteral("14-03-2026"), QStringLiteral("09:05"), QStringLiteral("Choir")},
        {QStringLiteral("14-03-2026"), QStringLiteral("09:05"), QStringLiteral("Bins out")},
    };
    QCOMPARE(rowsOf(window), expected);
    QCOMPARE(window.windowTitle(), QStringLiteral("Missed alarms"));
}

void TestMissedAlarmsWindow::okHasTheFocusAndCloses_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestMissedAlarmsWindow::okHasTheFocusAndCloses()
{
    QFETCH(int, key);
    const DateLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    test::FakeDesktopNotifications notifications;
    Missed_Alarms window(locale, notifications);
    window.addAlarms({{QDate(2026, 3, 14), QTime(9, 0), QStringLiteral("Choir")}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.isModal());
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("OK_Button"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(window.focusWidget(), ok);
    // The list is reached by Tab, for a user who reads it with the keyboard.
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("Alarm_List"));
    QVERIFY(list->focusPolicy() & Qt::TabFocus);

    // Keys go to the window and not to the button, so the window itself must turn them into a
    // close.
    if (key == 0)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        QTest::keyClick(&window, static_cast<Qt::Key>(key));

    QVERIFY(!window.isVisible());
}

void TestMissedAlarmsWindow::captionAndColumnsFit()
{
    const DateLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    test::FakeDesktopNotifications notifications;
    Missed_Alarms window(locale, notifications);
    // Month 12 and day 28 take two digits each, so even a format without leading zeros gives its
    // full length here.
    const QString longestDate = locale.shortDate(QDate(2026, 12, 28));
    window.addAlarms({{QDate(2026, 12, 28), QTime(23, 59), QStringLiteral("Year's end")}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(test::captionFits(window));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("Alarm_List"));
    const QFontMetrics metrics = list->fontMetrics();
    QVERIFY(list->columnWidth(0) > metrics.horizontalAdvance(longestDate));
    QVERIFY(list->columnWidth(1) > metrics.horizontalAdvance(QStringLiteral("23:59")));
    // The title keeps at least half the list.
    QVERIFY(list->columnWidth(2) >= list->viewport()->width() / 2);
    QVERIFY(window.rect().contains(list->geometry()));
}

void TestMissedAlarmsWindow::eachBatchIsToldOnTheDesktop()
{
    const DateLocale locale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    test::FakeDesktopNotifications notifications;
    // Declared outside the inner block, so it outlives the window. So do the notifications, which
    // are read once more after the window is destroyed.
    QWidget other;
    {
        Missed_Alarms window(locale, notifications);
        window.addAlarms({{QDate(2026, 3, 13), QTime(19, 15), QStringLiteral("Dentist")},
                          {QDate(2026, 3, 14), QTime(9, 5), QStringLiteral("Choir")}});
        QCOMPARE(notifications.sent.size(), 1);
        QCOMPARE(notifications.sent[0].summary, QStringLiteral("Missed alarms"));
        QCOMPARE(notifications.sent[0].body,
                 QStringLiteral("13-03-2026 19:15 Dentist\n14-03-2026 09:05 Choir"));
        QCOMPARE(notifications.sent[0].buttons, DesktopNotifications::Buttons::None);

        // Nothing new, nothing said; a new batch replaces the notice of the earlier one.
        window.addAlarms({});
        QCOMPARE(notifications.sent.size(), 1);
        window.addAlarms({{QDate(2026, 3, 15), QTime(7, 0), QStringLiteral("Bins out")}});
        QCOMPARE(notifications.sent.size(), 2);
        // Just the new batch: the two alarms told before are not repeated.
        QCOMPARE(notifications.sent[1].body, QStringLiteral("15-03-2026 07:00 Bins out"));
        // Notices are known by number: the first sent is 1, the second 2. The u suffix gives
        // QCOMPARE two operands of the same type.
        QCOMPARE(notifications.withdrawn.last(), 1u);

        // A click on the notice brings the list forward, from behind another window; another
        // program's notice, or a notice already gone, does not.
        window.show();
        other.show();
        other.activateWindow();
        // The other window must really be active first, or the checks after the two clicks would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        emit notifications.actionInvoked(1, DesktopNotifications::Clicked);
        QVERIFY(!window.isActiveWindow());
        emit notifications.actionInvoked(2, DesktopNotifications::Clicked);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // The list gone, its notice is taken back.
    QCOMPARE(notifications.withdrawn.last(), 2u);
}

// QTEST_MAIN supplies main with a QApplication. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMissedAlarmsWindow)
#include "tst_missed_alarms.moc"
