#include "support/MainFormFixture.h"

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
