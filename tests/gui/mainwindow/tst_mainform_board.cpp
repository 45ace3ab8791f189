#include "gui/mainwindow/Board.h"
#include "support/MainFormFixture.h"

#include <QWindow>

using namespace kelvaro;
using namespace kelvaro::test;

// The main window around its board: what the board's pages do to the window, and what the
// window's state does to the board. The board's own paging, captions and sound are tst_board's.
class TestMainFormBoard : public QObject {
    Q_OBJECT
private slots:
    void todaySoundOnlyWhileUp_data();
    void todaySoundOnlyWhileUp();
    void autoClose_data();
    void autoClose();
    void firstPageBeforeFirstPaint_data();
    void firstPageBeforeFirstPaint();
};

void TestMainFormBoard::todaySoundOnlyWhileUp_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<int>("plays");

    QTest::newRow("up") << false << 2;
    QTest::newRow("minimized") << true << 0;
}

void TestMainFormBoard::todaySoundOnlyWhileUp()
{
    QFETCH(bool, minimized);
    QFETCH(int, plays);
    MainFormFixture f;
    for (int i = 0; i < 2; ++i)
        f.add(f.today(), QStringLiteral("Today %1").arg(i));
    f.addEntries(2);
    if (minimized)
        f.form.setWindowState(Qt::WindowMinimized);

    f.form.UpdateBoard();
    f.form.Show_Delay_Timer();
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.sound.played, QStringList(plays, QStringLiteral("today.wav")));
}

void TestMainFormBoard::autoClose_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("userActs");
    QTest::addColumn<bool>("timerStarts");
    QTest::addColumn<bool>("minimizes");

    QTest::newRow("on, untouched") << true << true << false << true << true;
    QTest::newRow("on, user pressed a button") << true << true << true << true << false;
    QTest::newRow("off") << false << true << false << false << false;
    QTest::newRow("window disabled") << true << false << false << false << false;
}

void TestMainFormBoard::autoClose()
{
    QFETCH(bool, setting);
    QFETCH(bool, enabled);
    QFETCH(bool, userActs);
    QFETCH(bool, timerStarts);
    QFETCH(bool, minimizes);
    MainFormFixture f;
    f.addEntries(4);
    f.state.AutoClose = setting;
    f.form.setEnabled(enabled);

    f.form.UpdateBoard();
    f.form.Show_Delay_Timer();
    QCOMPARE(f.autoClose()->isActive(), timerStarts);
    QCOMPARE(f.autoClose()->interval(), 30000);

    if (userActs)
        f.child<QPushButton>(QStringLiteral("Edit_Notes"))->click();
    if (f.autoClose()->isActive())
        f.form.Auto_Close_Timer_Timer();
    QCOMPARE(f.form.isMinimized(), minimizes);
    QVERIFY(!f.autoClose()->isActive());
}

QTEST_MAIN(TestMainFormBoard)
#include "tst_mainform_board.moc"

void TestMainFormBoard::firstPageBeforeFirstPaint_data()
{
    QTest::addColumn<bool>("painted");
    QTest::addColumn<QString>("pageAfterRebuild");

    // Shown but not yet painted, as at the start: the first paint shows the first page.
    QTest::newRow("not yet painted") << false << QStringLiteral("Page 1 of 2");
    // A window on the screen keeps the page timer's own first tick.
    QTest::newRow("on the screen") << true << QStringLiteral("Page 0 of 0");
}

void TestMainFormBoard::firstPageBeforeFirstPaint()
{
    QFETCH(bool, painted);
    QFETCH(QString, pageAfterRebuild);
    MainFormFixture f;
    f.state.AutoScroll = true;
    f.state.ScrollDelay = 60000;
    f.addEntries(6);
    f.form.show();
    if (painted)
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.windowHandle()->isExposed(), painted);
    int fills = 0;
    connect(f.child<Board>(QStringLiteral("Board")), &Board::pageFilled, [&fills] { ++fills; });

    f.form.Update_Delay_Timer();
    QCOMPARE(f.pageNumber(), pageAfterRebuild);
    QCOMPARE(fills, painted ? 0 : 1);
    // Either way one first page, then the next a whole period on: the tick given early is not
    // given again.
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 1 of 2"));
    QCOMPARE(fills, 1);
    QVERIFY(f.showDelay()->isActive());
    QVERIFY(f.showDelay()->remainingTime() > 50000);
}
