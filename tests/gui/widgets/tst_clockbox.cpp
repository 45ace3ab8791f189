/*
 * Compares ClockBox with a plain QLineEdit by picture: both get the same settings and text, each
 * in its own Twin, and the grabbed images must be equal. Equal pictures cannot tell whether the
 * box painted the text itself, so the tests also ask paintsItsOwnText(). The picture tests wait
 * until both windows are exposed before they compare. The text of a time is checked apart from the
 * widget, through clockText(). Qt Test runs a slot once for each row of the _data slot that
 * carries its name.
 */
#include "gui/widgets/ClockBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace kelvaro;

// A clock box and a plain line edit, each in a frame of its own window and alike in everything
// else, must look the same to the pixel whatever the clock shows.
class TestClockBox : public QObject {
    Q_OBJECT

private slots:
    void looksLikeALineEdit_data();
    void looksLikeALineEdit();
    void selectedOrFocusedLooksLikeALineEdit();
    void timeText_data();
    void timeText();
};

namespace {

// The box comes from the heap and passes to the frame through setParent(), so the frame's
// destructor deletes it. The window is declared before the frame because the frame's initializer
// needs it, and because members are destroyed in reverse order: the frame leaves its parent before
// the window goes.
struct Twin {
    explicit Twin(QLineEdit* edit) : box(edit)
    {
        window.resize(200, 80);
        frame.setTitle(QStringLiteral("time"));
        frame.setGeometry(5, 5, 190, 70);
        // A child added to a window that is already visible stays hidden until it is shown itself,
        // so the box gets its parent before show().
        box->setParent(&frame);
        box->setGeometry(8, 22, 120, 24);
        box->setReadOnly(true);
        // As the main window's clock: a focused box draws its frame in the focus colour.
        box->setFocusPolicy(Qt::NoFocus);
        window.show();
    }

    // Takes in the whole frame, 190 by 70, so a wrong background or paint beyond the box's edge
    // differs too.
    QImage picture() { return window.grab(frame.geometry()).toImage(); }

    QWidget window;
    QGroupBox frame{&window};
    QLineEdit* box;
};

} // namespace

void TestClockBox::looksLikeALineEdit_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QSize>("size");

    QFont condensed;
    condensed.setStretch(QFont::Condensed);
    QFont bold;
    bold.setPointSize(12);
    bold.setBold(true);
    QTest::addRow("main window's clock")
        << condensed << Qt::Alignment(Qt::AlignCenter) << QSize(60, 19);
    QTest::addRow("alarm window's clock")
        << bold << Qt::Alignment(Qt::AlignCenter) << QSize(113, 26);
    QTest::addRow("odd width, left")
        << QFont() << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) << QSize(91, 23);
    QTest::addRow("right") << bold << Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                           << QSize(120, 31);
    // The one row whose text does not fit: eight bold 12 point characters in 40 pixels. The
    // pictures must still match, but paintsItsOwnText() must be false.
    QTest::addRow("too narrow to fit") << bold << Qt::Alignment(Qt::AlignCenter) << QSize(40, 26);
}

void TestClockBox::looksLikeALineEdit()
{
    QFETCH(QFont, font);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QSize, size);
    auto* clock = new ClockBox;
    Twin mine(clock);
    Twin plain(new QLineEdit);
    for (Twin* twin : {&mine, &plain}) {
        twin->box->setFont(font);
        twin->box->setAlignment(alignment);
        twin->box->resize(size);
        QPalette palette = twin->box->palette();
        palette.setColor(QPalette::Base, QColor(192, 224, 255));
        twin->box->setPalette(palette);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&mine.window));
    QVERIFY(QTest::qWaitForWindowExposed(&plain.window));

    // The texts follow one another in the same two boxes, so anything left over from the text
    // before would show. "0:00" and "no time" are not of the form hh:mm:ss.
    for (const QString& time : {u"09:05:07"_qs, u"23:59:59"_qs, u"10:11:11"_qs, u"0:00"_qs,
                                u"no time"_qs, u"00:00:00"_qs}) {
        mine.box->setText(time);
        plain.box->setText(time);
        QCOMPARE(mine.picture(), plain.picture());
    }
    // It paints its own text wherever the text fits: the point of the box.
    QCOMPARE(clock->paintsItsOwnText(), QTest::currentDataTag() != QByteArray("too narrow to fit"));

    // A new palette is a new picture of the empty box.
    for (Twin* twin : {&mine, &plain}) {
        QPalette palette = twin->box->palette();
        palette.setColor(QPalette::Base, Qt::red);
        palette.setColor(QPalette::Text, Qt::white);
        twin->box->setPalette(palette);
        twin->box->setText(u"12:34:56"_qs);
    }
    QCOMPARE(mine.picture(), plain.picture());
}

void TestClockBox::selectedOrFocusedLooksLikeALineEdit()
{
    auto* clock = new ClockBox;
    Twin mine(clock);
    Twin plain(new QLineEdit);
    QVERIFY(QTest::qWaitForWindowExposed(&mine.window));
    QVERIFY(QTest::qWaitForWindowExposed(&plain.window));
    for (Twin* twin : {&mine, &plain}) {
        twin->box->setText(u"09:05:07"_qs);
        // Selects two characters from index 3, the "05" of the minutes.
        twin->box->setSelection(3, 2);
    }
    QCOMPARE(mine.picture(), plain.picture());

    // One window at a time: only the active window's box has the focus.
    QList<QImage> focused;
    // The picture is taken inside the loop because activating the second window takes the focus
    // from the first. Activation is asynchronous, hence QTRY_VERIFY.
    for (Twin* twin : {&mine, &plain}) {
        twin->box->deselect();
        twin->box->setFocusPolicy(Qt::StrongFocus);
        twin->window.activateWindow();
        twin->box->setFocus();
        QTRY_VERIFY(twin->box->hasFocus());
        twin->box->setText(u"09:05:08"_qs);
        focused << twin->picture();
    }
    QCOMPARE(focused.at(0), focused.at(1));

    // And once the focus has gone, its own painting again.
    for (Twin* twin : {&mine, &plain}) {
        twin->box->clearFocus();
        twin->box->setText(u"09:05:09"_qs);
    }
    QCOMPARE(mine.picture(), plain.picture());
    mine.box->setText(u"09:05:10"_qs);
    plain.box->setText(u"09:05:10"_qs);
    QCOMPARE(mine.picture(), plain.picture());
    QVERIFY(clock->paintsItsOwnText());
}

void TestClockBox::timeText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::addRow("midnight") << QTime(0, 0) << u"00:00:00"_qs;
    // Milliseconds are cut off, not rounded: 999 of them still give second 07.
    QTest::addRow("morning") << QTime(9, 5, 7, 999) << u"09:05:07"_qs;
    QTest::addRow("day's last second") << QTime(23, 59, 59) << u"23:59:59"_qs;
    QTest::addRow("tens") << QTime(10, 40, 50) << u"10:40:50"_qs;
    QTest::addRow("invalid") << QTime() << QString();
}

void TestClockBox::timeText()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(clockText(time), text);
    QCOMPARE(clockText(time), time.toString(u"hh:mm:ss"_qs));
}

QTEST_MAIN(TestClockBox)
#include "tst_clockbox.moc"
