#include "gui/alarms/Missed_Alarms.h"
#include "store/DateLocale.h"
#include "support/CaptionFits.h"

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
    void okHasTheFocusAndCloses_data();
    void okHasTheFocusAndCloses();
    void captionAndColumnsFit();
};

void TestMissedAlarmsWindow::listsOldestFirst()
{
    const DateLocale locale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    Missed_Alarms window(locale);

    window.addAlarms({{QDate(2026, 3, 13), QTime(19, 15), QStringLiteral("Dentist")},
                      {QDate(2026, 3, 14), QTime(9, 5), QStringLiteral("Choir")}});
    // A later batch: one of the same moment goes after the earlier one, an older one before all.
    window.addAlarms({{QDate(2026, 3, 14), QTime(9, 5), QStringLiteral("Bins out")},
                      {QDate(2026, 3, 1), QTime(23, 59), QStringLiteral("Rent")}});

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
    Missed_Alarms window(locale);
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

    if (key == 0)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        QTest::keyClick(&window, static_cast<Qt::Key>(key));

    QVERIFY(!window.isVisible());
}

void TestMissedAlarmsWindow::captionAndColumnsFit()
{
    const DateLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    Missed_Alarms window(locale);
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

QTEST_MAIN(TestMissedAlarmsWindow)
#include "tst_missed_alarms.moc"
