#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/TickTimer.h"
#include "store/Recurrence.h"
#include "support/Controls.h"
#include "support/FakeSound.h"
#include "support/StoreFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A board on its own over a fresh shared state (15 March 2026, 10:00), with recorded sounds and
// scripted boxes, its window up unless a test takes it down.
struct BoardFixture : StoreFixture {
    BoardFixture()
    {
        state.SoundFile = QStringLiteral("today.wav");
        board.setWindowUp([this] { return windowUp; });
    }

    // count records dated from the day after tomorrow on, one a day, so that none is due today.
    void addEntries(int count)
    {
        for (int i = 0; i < count; ++i)
            add(today().addDays(2 + i), QStringLiteral("Entry %1").arg(i + 1));
    }

    template <typename T> T* child(const QString& name) { return controlOf<T>(&board, name); }
    QLineEdit* titleBox(int slot) { return child<QLineEdit>(slotName(slot, "Title")); }
    QPlainTextEdit* bodyBox(int slot) { return child<QPlainTextEdit>(slotName(slot, "Body")); }
    QGroupBox* frame(int slot) { return child<QGroupBox>(slotName(slot, "Date")); }
    QString title(int slot) { return titleBox(slot)->text(); }
    QString body(int slot) { return bodyBox(slot)->toPlainText(); }
    QString caption(int slot) { return frame(slot)->title(); }
    QColor captionColour(int slot) { return frame(slot)->palette().color(QPalette::WindowText); }
    QString pageNumber() { return child<QLabel>(QStringLiteral("PageNumber"))->text(); }
    QPushButton* back() { return child<QPushButton>(QStringLiteral("Back")); }
    QPushButton* forward() { return child<QPushButton>(QStringLiteral("Forward")); }
    TickTimer* showDelay() { return child<TickTimer>(QStringLiteral("Show_Delay")); }

    // Lets timers that are due as soon as the event loop is idle tick.
    static void runIdleTicks()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QString slotName(int slot, const char* part)
    {
        return QStringLiteral("Message%1_%2").arg(slot).arg(QLatin1String(part));
    }

    FakeSound sound;
    bool windowUp = true;
    Board board{ctx, sound};
};

// The date line of an entry d days ahead, as a person reads it.
QString expectedCaption(const DateLocale& locale, QDate date, qint64 days)
{
    return locale.dayName(date) + u' ' + locale.shortDate(date) +
           QStringLiteral("  (%1 days)").arg(days);
}

// The index of the first character a title box shows, as last painted.
int firstShownCharacter(QLineEdit* box)
{
    box->grab();
    return box->cursorPositionAt(QPoint(0, box->height() / 2));
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void autoScrollCycle_data();
    void autoScrollCycle();
    void autoScrollOff();
    void rebuildContinuesFromCurrentPage();
    void pagingButtons_data();
    void pagingButtons();
    void captionColours();
    void slotShowsBeginnings();
    void emptySlotFrameKeepsItsPlace();
    void todaySound_data();
    void todaySound();
    void pageOnScreenBeforeWarning();
    void welcomeOnFirstUse();
    void doubleClickNamesTheSlot_data();
    void doubleClickNamesTheSlot();
};

void TestBoard::autoScrollCycle_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QList<int>>("pages"); // the page shown at each tick, until the timer stops
    QTest::addColumn<int>("pageCount");

    QTest::newRow("none") << 0 << QList<int>{1} << 0;
    QTest::newRow("one page") << 4 << QList<int>{1} << 1;
    QTest::newRow("five") << 5 << QList<int>{1, 2, 1} << 2;
    QTest::newRow("nine") << 9 << QList<int>{1, 2, 3, 1} << 3;
}

void TestBoard::autoScrollCycle()
{
    QFETCH(int, entries);
    QFETCH(QList<int>, pages);
    QFETCH(int, pageCount);
    BoardFixture f;
    f.addEntries(entries);
    QSignalSpy ended(&f.board, &Board::scrollEnded);

    f.board.UpdateBoard();
    QCOMPARE(f.child<QLineEdit>(QStringLiteral("Total_Messages"))->text(),
             QString::number(entries));
    QCOMPARE(f.state.PageCount, pageCount);

    for (qsizetype tick = 0; tick < pages.size(); ++tick) {
        // The first tick comes as soon as the window is idle, the others a delay apart.
        if (tick == 0)
            BoardFixture::runIdleTicks();
        else
            f.board.Show_Delay_Timer();
        const int page = pages[tick];
        QCOMPARE(f.pageNumber(), QStringLiteral("Page %1 of %2").arg(page).arg(pageCount));
        QCOMPARE(f.back()->isEnabled(), page > 1);
        QCOMPARE(f.forward()->isEnabled(), page < pageCount);
        for (int slot = 1; slot <= 4; ++slot) {
            const int row = (page - 1) * 4 + slot;
            if (row <= entries) {
                const QDate date = f.today().addDays(1 + row);
                QCOMPARE(f.title(slot), QStringLiteral("Entry %1").arg(row));
                QCOMPARE(f.body(slot), QStringLiteral("Body of Entry %1").arg(row));
                QCOMPARE(f.caption(slot), expectedCaption(f.locale, date, 1 + row));
            } else {
                QCOMPARE(f.title(slot), entries == 0 && slot == 1
                                            ? QStringLiteral("No messages found...")
                                            : QString());
                QCOMPARE(f.body(slot), QString());
                QCOMPARE(f.caption(slot), QString());
            }
        }
        const bool last = tick == pages.size() - 1;
        QCOMPARE(f.showDelay()->isActive(), !last);
        if (!last)
            QCOMPARE(f.showDelay()->interval(), 20000);
        // Shown whole once the turns stop on the last page, and only then.
        QCOMPARE(ended.count(), last ? 1 : 0);
    }
}

void TestBoard::autoScrollOff()
{
    BoardFixture f;
    f.addEntries(9);
    f.state.AutoScroll = false;
    f.state.CurrentPage = 2;
    QSignalSpy ended(&f.board, &Board::scrollEnded);

    f.board.UpdateBoard();
    BoardFixture::runIdleTicks();

    QCOMPARE(f.pageNumber(), QStringLiteral("Page 1 of 3"));
    QCOMPARE(f.title(1), QStringLiteral("Entry 1"));
    QVERIFY(!f.showDelay()->isActive());
    // Pages 2 and 3 were never turned to: not shown whole.
    QCOMPARE(ended.count(), 0);
}

void TestBoard::rebuildContinuesFromCurrentPage()
{
    BoardFixture f;
    f.addEntries(9);
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    f.board.Show_Delay_Timer();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 2 of 3"));

    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 3 of 3"));

    // Rebuilt while the last page shows: back to page 1, and the page turns stop.
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 1 of 3"));
    QVERIFY(!f.showDelay()->isActive());
}

void TestBoard::pagingButtons_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("page");

    QTest::newRow(">> on page 1") << 1 << true << 2;
    QTest::newRow("<< on page 3") << 3 << false << 2;
    // Pressed while the buttons' enabled state is stale: the page wraps around.
    QTest::newRow(">> on the last page") << 3 << true << 1;
    QTest::newRow("<< on page 1") << 1 << false << 3;
    QTest::newRow("<< before the first tick") << 0 << false << 3;
}

void TestBoard::pagingButtons()
{
    QFETCH(int, startPage);
    QFETCH(bool, forward);
    QFETCH(int, page);
    BoardFixture f;
    f.addEntries(9);
    f.state.AutoClose = true;
    f.board.UpdateBoard();
    for (int i = 0; i < startPage; ++i)
        f.board.Show_Delay_Timer();
    QVERIFY(f.showDelay()->isActive());

    // A disabled button cannot be clicked; its handler still runs when pressed before the
    // first tick or after the page count changed.
    QPushButton* button = forward ? f.forward() : f.back();
    if (button->isEnabled())
        button->click();
    else if (forward)
        f.board.Forward_Click();
    else
        f.board.Back_Click();
    QVERIFY(!f.state.AutoClose);
    QVERIFY(!f.state.JustLoaded);
    BoardFixture::runIdleTicks();

    QCOMPARE(f.pageNumber(), QStringLiteral("Page %1 of 3").arg(page));
    QCOMPARE(f.title(1), QStringLiteral("Entry %1").arg((page - 1) * 4 + 1));
    QVERIFY(!f.showDelay()->isActive());
    // Auto-scroll stays off until the next rebuild: a stray tick turns no page.
    f.board.Show_Delay_Timer();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page %1 of 3").arg(page));
}

void TestBoard::captionColours()
{
    BoardFixture f;
    f.add(f.today(), QStringLiteral("Due today"));
    f.add(f.today().addDays(1), QStringLiteral("Tomorrow"));
    f.add(f.today().addDays(3), QStringLiteral("Later"));
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();

    QVERIFY(f.caption(1).endsWith(QStringLiteral("  (Today)")));
    QCOMPARE(f.captionColour(1), QColor(255, 0, 0));
    QVERIFY(f.caption(2).endsWith(QStringLiteral("  (1 day)")));
    QCOMPARE(f.captionColour(2), QColor(0, 0, 255));
    QCOMPARE(f.caption(3), expectedCaption(f.locale, f.today().addDays(3), 3));
    QCOMPARE(f.captionColour(3), QColor(0, 0, 0));
    QCOMPARE(f.caption(4), QString());
    QCOMPARE(f.captionColour(4), QColor(0, 0, 0));
    // The caption's colour stays with the caption: the title under a red date line is black.
    QCOMPARE(f.titleBox(1)->palette().color(QPalette::Text), QColor(0, 0, 0));

    // The colours follow the entries: a day later the blue one is due today and turns red.
    f.clock.advanceDays(1);
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QCOMPARE(f.title(1), QStringLiteral("Tomorrow"));
    QCOMPARE(f.captionColour(1), QColor(255, 0, 0));
    QCOMPARE(f.captionColour(2), QColor(0, 0, 0));
}

void TestBoard::slotShowsBeginnings()
{
    BoardFixture f;
    QStringList bodyLines;
    for (int i = 1; i <= 30; ++i)
        bodyLines << QStringLiteral("Line %1 of a body taller than its box").arg(i);
    const QString longTitle =
        QStringLiteral("Dentist appointment and a rather long title that does not fit its box");
    // First on page 1, and first on page 2 after three more.
    f.add(f.today().addDays(1), longTitle);
    f.add(f.today().addDays(10), longTitle);
    for (int record : {1, 2})
        f.state.Messages(record, Field::Body) = bodyLines.join(u'\n');
    f.addEntries(3);
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QLineEdit* title = f.titleBox(1);
    QPlainTextEdit* body = f.bodyBox(1);
    QCOMPARE(title->text(), longTitle);
    QCOMPARE(firstShownCharacter(title), 0);
    body->grab();
    QCOMPARE(body->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);

    // The reader scrolls both boxes to their ends; the next page shows its slot from the start.
    title->end(false);
    QVERIFY(firstShownCharacter(title) > 0);
    body->moveCursor(QTextCursor::End);
    QVERIFY(body->verticalScrollBar()->value() > 0);
    f.board.Forward_Click();
    BoardFixture::runIdleTicks();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 2 of 2"));
    QCOMPARE(title->text(), longTitle);
    QCOMPARE(firstShownCharacter(title), 0);
    body->grab();
    QCOMPARE(body->verticalScrollBar()->value(), 0);
    QCOMPARE(body->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
}

void TestBoard::emptySlotFrameKeepsItsPlace()
{
    BoardFixture f;
    f.addEntries(3);
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QGroupBox* frame = f.frame(4);
    QCOMPARE(frame->title(), QString());
    const QImage empty = frame->grab().toImage();

    // The same slot under a date line, as the next page may fill it.
    frame->setTitle(f.caption(3));
    const QImage captioned = frame->grab().toImage();

    // Below the caption's line the frame is drawn alike: the border has neither moved nor
    // changed its shape.
    const int below = frame->fontMetrics().height() + 2;
    const QRect rest(0, below, empty.width(), empty.height() - below);
    QCOMPARE(captioned.copy(rest), empty.copy(rest));
}

void TestBoard::todaySound_data()
{
    QTest::addColumn<int>("dueToday");
    QTest::addColumn<bool>("alarmShowing");
    QTest::addColumn<bool>("windowUp");
    QTest::addColumn<int>("plays");

    QTest::newRow("one a slot") << 2 << false << true << 2;
    QTest::newRow("none due") << 0 << false << true << 0;
    QTest::newRow("alarm window open") << 2 << true << true << 0;
    QTest::newRow("window down") << 2 << false << false << 0;
}

void TestBoard::todaySound()
{
    QFETCH(int, dueToday);
    QFETCH(bool, alarmShowing);
    QFETCH(bool, windowUp);
    QFETCH(int, plays);
    BoardFixture f;
    for (int i = 0; i < dueToday; ++i)
        f.add(f.today(), QStringLiteral("Today %1").arg(i));
    f.addEntries(2);
    f.state.AlarmShowing = alarmShowing;
    f.windowUp = windowUp;

    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    BoardFixture::runIdleTicks();
    QCOMPARE(f.sound.played, QStringList(plays, QStringLiteral("today.wav")));

    // Every fill sounds again, a paging button's too.
    f.board.Forward_Click();
    BoardFixture::runIdleTicks();
    QCOMPARE(f.sound.played.size(), 2 * plays);
}

void TestBoard::pageOnScreenBeforeWarning()
{
    BoardFixture f;
    f.add(f.today(), QStringLiteral("Due today"));
    f.addEntries(6);
    f.board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.board));

    // What each box held when it was last painted.
    struct PaintedText : QObject {
        QString text;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                if (auto* line = qobject_cast<QLineEdit*>(watched))
                    text = line->text();
                else if (auto* label = qobject_cast<QLabel*>(watched))
                    text = label->text();
            }
            return false;
        }
    } title, page;
    f.titleBox(1)->installEventFilter(&title);
    f.child<QLabel>(QStringLiteral("PageNumber"))->installEventFilter(&page);
    QStringList seenAtWarning;
    f.sound.onPlay = [&] { seenAtWarning << title.text << page.text; };

    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QVERIFY(f.sound.played.isEmpty());
    BoardFixture::runIdleTicks();
    QCOMPARE(seenAtWarning,
             (QStringList{QStringLiteral("Due today"), QStringLiteral("Page 1 of 2")}));
}

void TestBoard::welcomeOnFirstUse()
{
    BoardFixture f;
    f.addEntries(6);
    f.state.FirstUse = true;
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();

    QCOMPARE(f.ui.boxes.size(), 1);
    const FakeUserInterface::Box& box = f.ui.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Welcome to Kelvaro!"));
    QCOMPARE(box.style, UserInterface::Ok | UserInterface::Information);
    QCOMPARE(box.text,
             QStringLiteral("Thank you for trying Kelvaro! In order to give you a good impression "
                            "of what Kelvaro can do a few example messages have been created.\n\n"
                            "The examples can, of course, be easily removed from the message "
                            "list."));
    // The board is filled before the greeting.
    QCOMPARE(f.title(1), QStringLiteral("Entry 1"));
    QVERIFY(!f.state.FirstUse);

    f.board.Show_Delay_Timer();
    QCOMPARE(f.ui.boxes.size(), 1);
}

void TestBoard::doubleClickNamesTheSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("onBody");

    QTest::newRow("title of slot 1") << 1 << false;
    QTest::newRow("body of slot 2") << 2 << true;
    QTest::newRow("title of slot 4") << 4 << false;
}

void TestBoard::doubleClickNamesTheSlot()
{
    QFETCH(int, slot);
    QFETCH(bool, onBody);
    BoardFixture f;
    f.addEntries(4);
    f.board.UpdateBoard();
    f.board.Show_Delay_Timer();
    QSignalSpy clicked(&f.board, &Board::messageDoubleClicked);

    QWidget* target =
        onBody ? f.bodyBox(slot)->viewport() : static_cast<QWidget*>(f.titleBox(slot));
    QTest::mouseDClick(target, Qt::LeftButton);

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toInt(), slot);
    // Taken by the board: the box does not select the word under the pointer as well.
    QVERIFY(!f.titleBox(slot)->hasSelectedText());
    QVERIFY(!f.bodyBox(slot)->textCursor().hasSelection());
    // A click on the frame around them is no message's.
    QTest::mouseDClick(f.frame(slot), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
