/*
 * Exercises the short notice dialog through its public calls and through child widgets looked up
 * by object name, so renaming Text1, Frame1, Timer1 or FakeButton breaks these checks. Three tests
 * build a Notify on the stack and fill it with setText, covering its fixed geometry, the fitting
 * of long texts and its indifference to keys. The last goes through the blocking ShowNotice call
 * and inspects the dialog from inside that call's event loop. In all of them the timer, not the
 * user, is what ends a notice.
 */
#include "gui/mainwindow/Notify.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace kelvaro;

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the one
// named before the suffix.
class TestNotify : public QObject {
    Q_OBJECT

private slots:
    void window();
    void wholeTextShown_data();
    void wholeTextShown();
    void keysDoNothingTimerCloses_data();
    void keysDoNothingTimerCloses();
    void showNoticeWaitsForTheTimer();
};

// The dialog is never shown here, so size, timer and focus holder must already be in place after
// setText.
void TestNotify::window()
{
    Notify notify;
    notify.setText(QStringLiteral("Option file not found. Creating one..."));

    QCOMPARE(notify.windowTitle(), QStringLiteral("Kelvaro"));
    QVERIFY(notify.isModal());
    const Qt::WindowFlags flags = notify.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Qt::Tool is made of the Dialog and Popup bits together, so the whole type is compared rather
    // than one flag tested.
    QCOMPARE(notify.windowType(), Qt::Tool);
    // 4455 x 945 twips at the screen's resolution, and not to be resized.
    const qreal dpi = notify.screen()->logicalDotsPerInchX();
    QCOMPARE(notify.minimumSize(), notify.maximumSize());
    // There are 1440 twips to an inch: at 96 dpi the width is 4455 * 96 / 1440 = 297 pixels and
    // the height 63.
    QCOMPARE(notify.width(), qRound(4455 * dpi / 1440));
    QCOMPARE(notify.height(), qRound(945 * notify.screen()->logicalDotsPerInchY() / 1440));

    auto* text = notify.findChild<QLabel*>(QStringLiteral("Text1"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Option file not found. Creating one..."));
    QCOMPARE(text->alignment(), Qt::AlignCenter);
    auto* timer = notify.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2000);
    // The focus holder lies below the client area, out of sight.
    auto* fakeButton = notify.findChild<QPushButton*>(QStringLiteral("FakeButton"));
    QVERIFY(fakeButton);
    QVERIFY(fakeButton->y() >= notify.height());
}

void TestNotify::wholeTextShown_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("three lines") << QStringLiteral(
        "Aborting auto-launch. Option 'No auto launch if restart within 15 minutes' is in effect.");
    QTest::newRow("long path") << QStringLiteral(
        "\"/home/someone/Documents/Planning/Family and friends/Birthdays-and-anniversaries_2026"
        ".rmf\" not found. Creating new...");
    QTest::newRow("Windows path") << QStringLiteral(
        "\"C:\\Users\\someone\\AppData\\Roaming\\Kelvaro\\Birthdays and anniversaries.rmf\" "
        "not found. Creating new...");
    // 120 letters without a blank: the line has to be broken inside the word to fit across.
    QTest::newRow("one long word") << QStringLiteral("Notice ") + QString(120, u'x');
    QTest::newRow("own line breaks")
        << QStringLiteral("First line\nSecond line\n\nFourth line\nFifth line\nSixth line");
    // Taller than the screen at the usual width: the notice widens instead.
    QTest::newRow("long text") << QStringLiteral("Something happened. ").repeated(100);
}

// Measures the text again with the label's own font, independently of how setText arrived at the
// size.
void TestNotify::wholeTextShown()
{
    QFETCH(QString, text);
    Notify notify;
    notify.setText(text);

    auto* label = notify.findChild<QLabel*>(QStringLiteral("Text1"));
    auto* frame = notify.findChild<QFrame*>(QStringLiteral("Frame1"));
    const QString shown = label->text();
    // Every character is there; only blanks became line breaks.
    const auto withoutBlanks = [](QString t) { return t.remove(u' ').remove(u'\n'); };
    QCOMPARE(withoutBlanks(shown), withoutBlanks(text));
    // All lines fit down, every line fits across, and nothing sticks out of its container.
    const QFontMetrics metrics = label->fontMetrics();
    // The 100000 leaves the height practically unbounded, so the result is what the wrapped text
    // really needs at the label's width.
    const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000),
                                              int(label->alignment()) | Qt::TextWordWrap, shown);
    QVERIFY2(needed.height() <= label->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(label->height())));
    // Word wrap cannot split a word without blanks, so the height alone would not reveal a line
    // that runs past the sides.
    for (const QString& line : shown.split(u'\n'))
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    QVERIFY(frame->contentsRect().contains(label->geometry()));
    QVERIFY(notify.rect().contains(frame->geometry()));
    // Within the screen, and still not to be resized; the focus holder stays out of sight.
    const QRect screen = notify.screen()->availableGeometry();
    QVERIFY(notify.width() <= screen.width() && notify.height() <= screen.height());
    QCOMPARE(notify.minimumSize(), notify.maximumSize());
    QVERIFY(notify.findChild<QPushButton*>(QStringLiteral("FakeButton"))->y() >= notify.height());
}

void TestNotify::keysDoNothingTimerCloses_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addRow("Enter") << Qt::Key_Return;
    QTest::addRow("keypad Enter") << Qt::Key_Enter;
    QTest::addRow("Space") << Qt::Key_Space;
    QTest::addRow("Escape") << Qt::Key_Escape;
}

void TestNotify::keysDoNothingTimerCloses()
{
    QFETCH(Qt::Key, key);
    Notify notify;
    notify.setText(QStringLiteral("Message file found. Loading..."));
    notify.show();
    // The focus widget is null until the window is active, and the key clicks below depend on it.
    QApplication::setActiveWindow(&notify);
    QVERIFY(QTest::qWaitForWindowActive(&notify));
    auto* fakeButton = notify.findChild<QPushButton*>(QStringLiteral("FakeButton"));
    QCOMPARE(QApplication::focusWidget(), fakeButton);

    // Sent to the focused button and then to the dialog itself, because each has its own key
    // handling: a button reacts to Space, a QDialog to Enter and Escape.
    QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(&notify, key);

    QVERIFY(notify.isVisible());
    // Rejected is also a dialog's starting result, so Escape would be caught by the visibility
    // check above, and an accepting key by either.
    QCOMPARE(notify.result(), int(QDialog::Rejected));
    auto* timer = notify.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());

    // Called directly to spare the two-second wait.
    notify.Timer1_Timer();

    QVERIFY(!notify.isVisible());
    QCOMPARE(notify.result(), int(QDialog::Accepted));
    QVERIFY(!timer->isActive());
}

void TestNotify::showNoticeWaitsForTheTimer()
{
    QString shownText;
    bool wasModal = false;
    QRect frame;
    QSize client;
    QRect screen;
    // Queued before ShowNotice blocks, so it runs in the notice's event loop; the values are
    // copied out for checking after the return.
    QTimer::singleShot(0, qApp, [&] {
        auto* notice = qobject_cast<Notify*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda; shownText then stays empty and the comparison
        // after ShowNotice fails too.
        QVERIFY(notice);
        shownText = notice->findChild<QLabel*>(QStringLiteral("Text1"))->text();
        wasModal = notice->isModal() && notice->isVisible();
        frame = notice->frameGeometry();
        client = notice->size();
        screen = notice->screen()->geometry();
        // The notice's own timer, made short, is what ends it.
        notice->findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(10);
    });
    QElapsedTimer elapsed;
    elapsed.start();

    ShowNotice(QStringLiteral("Shortcut to Startup folder created."));

    // Below the normal 2000 ms, so the shortened timer must have ended the notice.
    QVERIFY(elapsed.elapsed() < 1500);
    QCOMPARE(shownText, QStringLiteral("Shortcut to Startup folder created."));
    QVERIFY(wasModal);
    // Centred before it is shown, when the frame the window manager adds is not known yet.
    QVERIFY(qAbs(frame.x() - (screen.x() + (screen.width() - frame.width()) / 2)) <=
            frame.width() - client.width());
    QVERIFY(qAbs(frame.y() - (screen.y() + (screen.height() - frame.height()) / 2)) <=
            frame.height() - client.height());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(),
                         QApplication::topLevelWidgets().cend(),
                         [](QWidget* w) { return qobject_cast<Notify*>(w); }));
}

QTEST_MAIN(TestNotify)
#include "tst_notify.moc"
