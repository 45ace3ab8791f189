/*
 * Exercises the help contents, the single page window it opens and the About box, through real
 * clicks and key presses. Topics are found by the object names of their labels, and a click leads
 * to help->page(), whose heading, text and place are then checked. Positions are given in twips
 * from the screen's centre and converted with the window's own resolution. The openers are members
 * shared by the tests, so cleanup closes and deletes all windows before the next one starts.
 */
#include "gui/help/About.h"
#include "gui/help/HelpMain.h"
#include "gui/help/HelpPage.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;

using namespace kelvaro;

// Lets QTest keep a HelpTopic in a data column. The macro specialises a Qt template, so it must
// stand at global scope with the full name.
Q_DECLARE_METATYPE(kelvaro::HelpTopic)

namespace {

// Where CenterForm puts window, moved by (right, down) twips.
QPoint centredPlus(const QWidget* window, int right, int down)
{
    // The whole screen, task bar included; the help page is placed within availableGeometry
    // instead, which leaves such areas out.
    const QRect area = window->screen()->geometry();
    const QSize size = window->frameGeometry().size();
    const QPoint centred(area.x() + (area.width() - size.width()) / 2,
                         area.y() + (area.height() - size.height()) / 2);
    // A twip is 1/1440 inch: at 96 dots per inch 1500 twips are 100 pixels. Negative values move
    // left and up.
    return centred + Twips(window->logicalDpiX()).point(right, down);
}

// Whether window lies at the place, give or take the frame the window manager adds once it is
// shown: the place is worked out before that frame is known.
bool placedAt(const QWidget* window, const QPoint& place)
{
    // What the decorations add in width and height is the allowed error. Without decorations both
    // are 0 and the position must match exactly.
    const QSize frame = window->frameGeometry().size() - window->size();
    const QPoint off = window->pos() - place;
    return qAbs(off.x()) <= frame.width() && qAbs(off.y()) <= frame.height();
}

QWidget* topicLabel(const HelpMain* help, const QString& name)
{
    return help->findChild<QLabel*>(name);
}

// The text of a label as the reader sees it, line by line.
QString shownText(const QLabel* label)
{
    // The label holds markup, so it is rendered to plain text before being compared with the
    // page's source text.
    QTextDocument document;
    document.setHtml(label->text());
    QStringList lines = document.toPlainText().split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    return lines.join(u'\n');
}

void makeActive(QWidget* window)
{
    // Focus, and with it pressKey, depends on an active window, so tests call this before sending
    // keys.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void pressKey(Qt::Key key)
{
    // Keys go to whatever has the focus, as they would for a user; with no active window there is
    // no such widget.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void topicOpensItsPage_data();
    void topicOpensItsPage();
    void pagesTellWhatTheProgramDoes_data();
    void pagesTellWhatTheProgramDoes();
    void nextTopicReplacesPageAndPlacesItAgain();
    void pagePlacedRightOfTheCentre_data();
    void pagePlacedRightOfTheCentre();
    void escapeOnPageClosesOnlyThePage();
    void escapeOnContentsClosesBoth();
    void closingContentsClosesThePage();
    void keyboardOpensEveryTopicInOrder();
    void showHelpPlacesAndBringsForward();
    void aboutBox();

private:
    // One of each, kept as the main window keeps them.
    WindowOpener<HelpMain> m_help{[] { return new HelpMain; }};
    // QTest runs the tests on one object, so both openers keep their state from one test to the
    // next.
    WindowOpener<About> m_about{[] { return new About; }};
};

void TestHelp::cleanup()
{
    // The list is a copy, so closing windows doesn't disturb the loop.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    // Windows delete themselves by a deferred delete, which has to be delivered here; the check
    // below then proves that closing really got rid of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestHelp::topicOpensItsPage_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<HelpTopic>("topic");

    const QString ui = QStringLiteral("The user interface: ");
    QTest::addRow("What is") << "What_is"
                             << "What is Kelvaro?" << HelpTopic::WhatIsKelvaro;
    QTest::addRow("heading The user interface")
        << "Label3" << ui + u"general"_s << HelpTopic::General;
    // The group heading above it, Label3, leads to this same page, just as Label2 and Label11
    // share one.
    QTest::addRow("General") << "General" << ui + u"general"_s << HelpTopic::General;
    QTest::addRow("New entry") << "New_Entry" << ui + u"entering a new message"_s
                               << HelpTopic::NewMessage;
    QTest::addRow("List and edit")
        << "Label8" << ui + u"list and edit messages"_s << HelpTopic::ListAndEdit;
    QTest::addRow("Simple Alarm") << "Label9" << ui + u"using \"Simple Alarm\""_s
                                  << HelpTopic::SimpleAlarm;
    QTest::addRow("Notes") << "Label10" << ui + u"using \"Notes\""_s << HelpTopic::Notes;
    QTest::addRow("heading Setting Options")
        << "Label2" << ui + u"setting \"Options\""_s << HelpTopic::MessageDefaults;
    QTest::addRow("Message defaults")
        << "Label11" << ui + u"setting \"Options\""_s << HelpTopic::MessageDefaults;
    QTest::addRow("Program options")
        << "Label7" << ui + u"setting \"Options\" continued"_s << HelpTopic::ProgramOptions;
    QTest::addRow("Menu bar") << "Label12" << ui + u"the menu bar"_s << HelpTopic::MenuBar;
    QTest::addRow("Clock icon") << "ClockIconItem" << ui + u"the clock icon"_s
                                << HelpTopic::ClockIcon;
    QTest::addRow("Sync") << "SyncItem" << ui + u"syncing with a calendar"_s << HelpTopic::Sync;
    QTest::addRow("Contacting") << "Label6"
                                << "Contacting the author" << HelpTopic::ContactingTheAuthor;
}

void TestHelp::topicOpensItsPage()
{
    QFETCH(QString, label);
    QFETCH(QString, heading);
    QFETCH(HelpTopic, topic);
    HelpMain* help = openHelp(m_help);
    // Opening the contents alone shows no page; the page comes with the first click.
    QVERIFY(!help->page());

    QTest::mouseClick(topicLabel(help, label), Qt::LeftButton);

    HelpPage* page = help->page();
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QStringLiteral("Kelvaro Help"));
    auto* kop = page->findChild<QLabel*>(QStringLiteral("Kop"));
    auto* text = page->findChild<QLabel*>(QStringLiteral("HelpText"));
    QCOMPARE(kop->text(), heading);
    // Both sides are plain text here, so the test sees what is lost or added by turning the text
    // into markup.
    QCOMPARE(shownText(text), helpPageText(topic).text);
    // Right of the screen's centre, over the right part of the contents, as far as the screen
    // allows.
    const QRect screen = page->screen()->availableGeometry();
    const Twips twips(page->logicalDpiX());
    // The expected place comes from helpPagePlace itself, so this checks which frame, screen and
    // offset the page uses; the arithmetic is tested with fixed numbers in
    // pagePlacedRightOfTheCentre.
    QCOMPARE(page->pos(),
             helpPagePlace(page->frameGeometry().size(), screen, twips.point(2000, 100)));
    // Follows from the offsets: the contents lie 1500 twips left of the centre, the page 2000
    // right of it, as far as the screen allows.
    QVERIFY(page->x() > help->x());
    QVERIFY(screen.contains(page->frameGeometry()));

    // Read whole: the heading in one line, the text without scrolling.
    QTRY_VERIFY(page->isVisible());
    QVERIFY(kop->fontMetrics().horizontalAdvance(kop->text()) <= kop->contentsRect().width());
    auto* area = page->findChild<QScrollArea*>();
    // Pending layout events are handled first, since they can still change the scroll range. A
    // maximum of 0 means there is nothing to scroll.
    QCoreApplication::processEvents();
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QVERIFY(text->height() <= area->viewport()->height());
}

void TestHelp::pagesTellWhatTheProgramDoes_data()
{
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<QString>("words");
    // False marks words that must be absent: the page may not claim something the program doesn't
    // do.
    QTest::addColumn<bool>("said");

    // When things are saved: the notebook and the options wait for their buttons.
    QTest::addRow("saved at once: untrue") << HelpTopic::WhatIsKelvaro << "saved at once" << false;
    QTest::addRow("messages saved by OK")
        << HelpTopic::WhatIsKelvaro << "OK in the Message Editor" << true;
    QTest::addRow("notes saved by Exit and Save")
        << HelpTopic::WhatIsKelvaro << "Exit and Save in the notebook" << true;
    QTest::addRow("options saved by OK")
        << HelpTopic::WhatIsKelvaro << "OK in the Options window" << true;
    // One item for each of the Options window's program settings, as the window names them.
    for (const char* setting :
         {"\"Today\" warning sound", "Default alarm sound", "Auto-scroll messages",
          "Remove outdated messages", "Confirm delete", "Minimize after 30 seconds if no action",
          "No auto-launch if restart within 15 minutes", "Text background color", "Minimizing",
          "Clock icon always on top"})
        QTest::addRow("program options: %s", setting)
            << HelpTopic::ProgramOptions << QString::fromUtf8(setting) + QStringLiteral(" - ")
            << true;
}

void TestHelp::pagesTellWhatTheProgramDoes()
{
    QFETCH(HelpTopic, topic);
    QFETCH(QString, words);
    QFETCH(bool, said);
    // Case is ignored so that words at the start of a sentence match too. The rows for the program
    // settings include " - ", so a passing mention of a setting's name isn't enough.
    QCOMPARE(helpPageText(topic).text.contains(words, Qt::CaseInsensitive), said);
}

void TestHelp::nextTopicReplacesPageAndPlacesItAgain()
{
    HelpMain* help = openHelp(m_help);
    QTest::mouseClick(topicLabel(help, QStringLiteral("What_is")), Qt::LeftButton);
    QPointer<HelpPage> page = help->page();
    const QPoint place = page->pos();
    // Moved away as a user might do, so that the next click has something to put right.
    page->move(place - QPoint(300, 200));

    QTest::mouseClick(topicLabel(help, QStringLiteral("Label12")), Qt::LeftButton);

    // The same window is filled anew, not replaced by a second one.
    QCOMPARE(help->page(), page.data());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Kop"))->text(),
             QStringLiteral("The user interface: the menu bar"));
    // Compared with some tolerance, as the frame may have been unknown when the place was first
    // worked out.
    QVERIFY(placedAt(page, place));
}

void TestHelp::pagePlacedRightOfTheCentre_data()
{
    QTest::addColumn<QRect>("screen");
    // For the first row: (1280 - 450) / 2 + 133 = 548 across and (1024 - 420) / 2 + 7 = 309 down.
    QTest::addColumn<QPoint>("place");

    // A page frame of 450 × 420 pixels, 2000 × 100 twips being 133 × 7 pixels.
    QTest::addRow("room on the screen") << QRect(0, 0, 1280, 1024) << QPoint(548, 309);
    // The same place, moved by the screen's own left edge: 1280 + 548 = 1828.
    QTest::addRow("screen not at 0,0") << QRect(1280, 0, 1280, 1024) << QPoint(1828, 309);
    // Centre plus offset would be 125 + 133 = 258, but the page must end at 700, so it starts at
    // 700 - 450 = 250.
    QTest::addRow("right edge reached") << QRect(0, 0, 700, 1024) << QPoint(250, 309);
    // The page can't fit, so its top left corner is kept on the screen and the rest runs over.
    QTest::addRow("screen smaller than the page") << QRect(0, 0, 400, 300) << QPoint(0, 0);
}

void TestHelp::pagePlacedRightOfTheCentre()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    // Plain arithmetic without a window, so the result doesn't depend on the screen the test runs
    // on.
    QCOMPARE(helpPagePlace(QSize(450, 420), screen, QPoint(133, 7)), place);
}

void TestHelp::escapeOnPageClosesOnlyThePage()
{
    HelpMain* help = openHelp(m_help);
    QTest::mouseClick(topicLabel(help, QStringLiteral("Label9")), Qt::LeftButton);
    QPointer<HelpPage> page = help->page();
    makeActive(page);

    pressKey(Qt::Key_Escape);

    // The page may be deleted already or just hidden and waiting for it; either will do.
    QVERIFY(!page || !page->isVisible());
    // The contents must forget the page at once, before it is destroyed, or the next click could
    // reuse a closed window.
    QVERIFY(!help->page());
    QVERIFY(help->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page);

    // A page closed by Escape opens again on the next click.
    QTest::mouseClick(topicLabel(help, QStringLiteral("Label10")), Qt::LeftButton);
    QVERIFY(help->page());
    QVERIFY(help->page()->isVisible());
}

void TestHelp::escapeOnContentsClosesBoth()
{
    QPointer<HelpMain> help = openHelp(m_help);
    QTest::mouseClick(topicLabel(help, QStringLiteral("Label7")), Qt::LeftButton);
    QPointer<HelpPage> page = help->page();
    // The page is open as well, so the contents are made active to be the window that gets the
    // Escape.
    makeActive(help);

    pressKey(Qt::Key_Escape);

    QVERIFY(!help->isVisible());
    // The page can still be read, since its deferred delete is delivered on the next line.
    QVERIFY(!page->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!help);
    QVERIFY(!page);
}

void TestHelp::closingContentsClosesThePage()
{
    HelpMain* help = openHelp(m_help);
    QTest::mouseClick(topicLabel(help, QStringLiteral("General")), Qt::LeftButton);
    QPointer<HelpPage> page = help->page();

    // The title bar's close button.
    help->close();

    // Closing without the Escape key must take the page along too.
    QVERIFY(!page->isVisible());
}

void TestHelp::keyboardOpensEveryTopicInOrder()
{
    // The order of the contents, top to bottom, and the key that opens each.
    const QList<std::pair<QString, Qt::Key>> topics = {
        {QStringLiteral("What_is"), Qt::Key_Return},
        {QStringLiteral("Label3"), Qt::Key_Space},
        {QStringLiteral("General"), Qt::Key_Enter},
        {QStringLiteral("New_Entry"), Qt::Key_Return},
        {QStringLiteral("Label8"), Qt::Key_Space},
        {QStringLiteral("Label9"), Qt::Key_Return},
        {QStringLiteral("Label10"), Qt::Key_Return},
        {QStringLiteral("Label2"), Qt::Key_Return},
        {QStringLiteral("Label11"), Qt::Key_Space},
        {QStringLiteral("Label7"), Qt::Key_Return},
        {QStringLiteral("Label12"), Qt::Key_Return},
        {QStringLiteral("ClockIconItem"), Qt::Key_Return},
        {QStringLiteral("SyncItem"), Qt::Key_Enter},
        {QStringLiteral("Label6"), Qt::Key_Space},
    };
    HelpMain* help = openHelp(m_help);
    makeActive(help);

    for (qsizetype i = 0; i < topics.size(); ++i) {
        const auto& [name, key] = topics[i];
        // On the first pass this also proves that the contents open with the focus on the top
        // topic.
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        pressKey(key);
        HelpPage* page = help->page();
        QVERIFY2(page, qPrintable(name));
        // Escape on the page returns to the contents, where the focus waits on the same topic.
        makeActive(page);
        // The page was made active just before, so this Escape closes the page and leaves the
        // contents open.
        pressKey(Qt::Key_Escape);
        QVERIFY(!help->page());
        makeActive(help);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        // Down and Tab take turns, and both must move one topic on. The last of the 14 topics has
        // index 13, so the step round to the first is made with Tab.
        pressKey(i % 2 ? Qt::Key_Tab : Qt::Key_Down);
    }
    // Past the last topic the focus comes round to the first; Up goes back to the last.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("What_is"));
    pressKey(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Label6"));
}

void TestHelp::showHelpPlacesAndBringsForward()
{
    QPointer<HelpMain> help = openHelp(m_help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Kelvaro Help"));
    QVERIFY(placedAt(help, centredPlus(help, -1500, -100)));

    // Moved and minimized, so that the next openHelp has to restore the window and put it back in
    // place.
    help->move(help->pos() + QPoint(40, 40));
    help->showMinimized();
    // The same object comes back: there is no second contents window while one exists.
    QCOMPARE(openHelp(m_help), help.data());
    QVERIFY(!help->isMinimized());
    QVERIFY(placedAt(help, centredPlus(help, -1500, -100)));

    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once it is destroyed the opener must not hand out the old pointer, but make a new window.
    QVERIFY(!help);
    QVERIFY(openHelp(m_help));
}

void TestHelp::aboutBox()
{
    QPointer<About> about = openAbout(m_about);

    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Kelvaro"));
    QVERIFY(placedAt(about, centredPlus(about, 0, 0)));
    QVERIFY(!about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    auto* label = about->findChild<QLabel*>(QStringLiteral("Label1"));
    QCOMPARE(label->text(), QStringLiteral("Kelvaro version 1.0 Beta"));
    QVERIFY(label->font().bold());
    // At least the size hint, so the bold text isn't cut off.
    QVERIFY(label->width() >= label->sizeHint().width());
    // QRect::bottom is the last row inside, top + height - 1, so strictly less than the height
    // means fully inside.
    QVERIFY(label->geometry().bottom() < about->height());

    // The program's icon, from the resources, at the top left.
    const QIcon icon = ProgramIcon();
    for (int size : {16, 32, 48, 64, 128, 256})
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
    // The windows' own icon: the sizes a frame, a task bar or a switcher draws, no more.
    const QList<QSize> windowSizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    // An exact comparison, order included: an extra size fails as much as a missing one.
    QCOMPARE(WindowIcon().availableSizes(), windowSizes);
    auto* image = about->findChild<QLabel*>(QStringLiteral("Image1"));
    // Compared as images, which QImage does by content. 48 × 48 is the size the box must show.
    QCOMPARE(image->pixmap().toImage(), icon.pixmap(48, 48).toImage());
    QVERIFY(image->x() < label->x());

    about->move(about->pos() + QPoint(50, 50));
    // Opening it again gives the same window, centred once more after the move.
    QCOMPARE(openAbout(m_about), about.data());
    QVERIFY(placedAt(about, centredPlus(about, 0, 0)));

    // Without buttons, Escape is the keyboard's way to close it.
    QTest::keyClick(about, Qt::Key_Escape);
    // Delivers the delete that closing scheduled, so the check below sees whether the window is
    // really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
