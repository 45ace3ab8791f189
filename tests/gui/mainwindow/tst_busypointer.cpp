#include "gui/mainwindow/WindowUserInterface.h"
#include "store/DateLocale.h"
#include "store/SharedState.h"
#include "support/FakeClock.h"
#include "support/FakeSound.h"

#include <QApplication>
#include <QTest>

using namespace kelvaro;

class TestBusyPointer : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void shownOnlyOverAWindowOnTheScreen();
};

void TestBusyPointer::cleanup()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The long operations' busy pointer is set where it can be seen, and each section takes back only
// what it set itself, even when a window came up between its start and its end.
void TestBusyPointer::shownOnlyOverAWindowOnTheScreen()
{
    SharedState state;
    test::FakeClock clock;
    DateLocale locale;
    test::FakeSound sound;
    WindowUserInterface ui(state, clock, locale, sound);

    // Nothing on the screen yet, as before the main window's first paint.
    ui.setBusy(true);
    QVERIFY(!QApplication::overrideCursor());

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ui.setBusy(true);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setBusy(false);
    QVERIFY(!QApplication::overrideCursor());

    // The outer section set nothing: ending it leaves another window's pointer where it is.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    ui.setBusy(false);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);

    // A window that is hidden again shows no pointer either.
    QApplication::restoreOverrideCursor();
    window.hide();
    QTRY_VERIFY(!window.windowHandle()->isExposed());
    ui.setBusy(true);
    QVERIFY(!QApplication::overrideCursor());
    ui.setBusy(false);
}

QTEST_MAIN(TestBusyPointer)
#include "tst_busypointer.moc"
