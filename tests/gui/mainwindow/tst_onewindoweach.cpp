// The program's own windows as the main window opens them: one of each kind, brought forward when
// it is open; the file picker and the calendar file asked for over the right window.
#include "gui/mainwindow/OneWindowEach.h"
#include "gui/mainwindow/WindowUserInterface.h"
#include "store/MessageFile.h"
#include "store/Settings.h"
#include "support/MainFormFixture.h"

#include <QFileDialog>
#include <QListWidget>
#include <QTreeWidget>

using namespace kelvaro;
using namespace kelvaro::test;

Q_DECLARE_METATYPE(kelvaro::WindowOpening::CalendarFileUse)

namespace {

// A main window with one saved message, and the program's own windows beside it.
struct WindowsFixture : MainFormFixture {
    WindowsFixture()
    {
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        state.NotesFile = dir.filePath(QStringLiteral("Notes.dat"));
        state.SoundFile.clear();
        state.AlarmSoundFile.clear();
        QVERIFY(WriteOptions(ctx));
        add(today().addDays(2), QStringLiteral("Meeting"));
        QVERIFY(SaveMessages(ctx));
    }

    // Opens the window of a kind as the main window's command does.
    void open(const QString& kind)
    {
        if (kind == u"Select_Message")
            real.showMessageList(form);
        else if (kind == u"Options")
            real.showOptions();
        else if (kind == u"Simple_Alarm")
            real.showCountdown();
        else if (kind == u"Notes")
            real.showNotes();
        else if (kind == u"HelpMain")
            real.showHelp();
        else if (kind == u"About")
            real.showAbout();
        else if (kind == u"Missed_Alarms")
            real.showMissedAlarms({{today().addDays(-1), QTime(9, 0), QStringLiteral("Meeting")}});
    }

    // The program's own; declared after the main window, so the windows still open go first.
    OneWindowEach real{ctx, sound, notifications};
};

// The program's windows of a kind, by their object name, open or closed but not yet deleted.
QList<QWidget*> windowsOf(const QString& kind)
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == kind)
            found << window;
    }
    return found;
}

} // namespace

class TestOneWindowEach : public QObject {
    Q_OBJECT
private slots:
    void eachKindOpensOnceAndComesForward_data();
    void eachKindOpensOnceAndComesForward();
    void listIsTheMainWindows();
    void missedAlarmsAddToTheOpenList();
    void filePickerIsTheUserInterfaces();
    void calendarFileBesideTheMessageFile_data();
    void calendarFileBesideTheMessageFile();
};

void TestOneWindowEach::eachKindOpensOnceAndComesForward_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"Select_Message", "Options", "Simple_Alarm", "Notes", "HelpMain",
                             "About", "Missed_Alarms"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestOneWindowEach::eachKindOpensOnceAndComesForward()
{
    QFETCH(QString, kind);
    WindowsFixture f;
    f.open(kind);
    QCOMPARE(windowsOf(kind).size(), 1);
    QPointer<QWidget> first = windowsOf(kind).first();
    QVERIFY(first->isVisible());
    first->showMinimized();

    f.open(kind);

    QCOMPARE(windowsOf(kind), QList<QWidget*>{first});
    QVERIFY(first->isVisible());
    QVERIFY(!first->isMinimized());

    // Closed, it is gone; the next opening makes a new one.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    f.open(kind);
    QCOMPARE(windowsOf(kind).size(), 1);
    QVERIFY(windowsOf(kind).first()->isVisible());
}

void TestOneWindowEach::listIsTheMainWindows()
{
    WindowsFixture f;
    f.real.showMessageList(f.form);
    Select_Message* list = f.real.messageList();
    QVERIFY(list);
    QCOMPARE(list->parent(), &f.form);
    QCOMPARE(list->findChild<QListWidget*>(QStringLiteral("Date_List"))->count(), 1);

    f.real.showMessageList(f.form);
    QCOMPARE(f.real.messageList(), list);
    QCOMPARE(f.form.findChildren<Select_Message*>().size(), 1);

    // The list's New is the main window's New Message, its editor opened as the main window
    // opens it.
    list->Command1_Click();
    QCOMPARE(f.windows.opened, QStringList{QStringLiteral("editor")});
}

void TestOneWindowEach::missedAlarmsAddToTheOpenList()
{
    WindowsFixture f;
    const QDate yesterday = f.today().addDays(-1);
    f.real.showMissedAlarms({{yesterday, QTime(9, 0), QStringLiteral("Standup")}});
    Missed_Alarms* window = f.real.missedAlarms();
    QVERIFY(window);
    QVERIFY(window->isVisible());

    // Asleep again, across another night: the list still up takes the new ones.
    f.real.showMissedAlarms({{yesterday.addDays(-1), QTime(22, 0), QStringLiteral("Late call")},
                             {yesterday, QTime(23, 0), QStringLiteral("Lights out")}});

    QCOMPARE(f.real.missedAlarms(), window);
    QCOMPARE(windowsOf(QStringLiteral("Missed_Alarms")).size(), 1);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("Alarm_List"));
    QStringList titles;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        titles << list->topLevelItem(i)->text(2);
    QCOMPARE(titles, (QStringList{QStringLiteral("Late call"), QStringLiteral("Standup"),
                                  QStringLiteral("Lights out")}));
}

void TestOneWindowEach::filePickerIsTheUserInterfaces()
{
    StoreFixture f;
    FakeSound sound;
    FakeDesktopNotifications notifications;
    WindowUserInterface ui(f.state, f.clock, f.locale, sound);
    // The store's user interface of the running program, which opens the picker for every asker.
    OneWindowEach windows({f.state, f.clock, f.locale, ui, &f.events}, sound, notifications);
    f.state.PickAlarmSound = true;
    QString caption;
    QTimer::singleShot(0, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            caption = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });

    windows.showFilePicker();

    QCOMPARE(caption, QStringLiteral("Alarm sound (.wav)"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.state.PickAlarmSound);
}

void TestOneWindowEach::calendarFileBesideTheMessageFile_data()
{
    QTest::addColumn<WindowOpening::CalendarFileUse>("use");
    QTest::addColumn<QString>("messageFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suggested"); // the file named at opening; none for an import

    QTest::newRow("import") << WindowOpening::CalendarFileUse::Import << "Plans.rmf"
                            << "Import iCalendar File"
                            << "";
    QTest::newRow("export") << WindowOpening::CalendarFileUse::Export << "Plans.rmf"
                            << "Export iCalendar File"
                            << "Plans.ics";
    QTest::newRow("export before a file is named") << WindowOpening::CalendarFileUse::Export << ""
                                                   << "Export iCalendar File"
                                                   << "Kelvaro.ics";
}

void TestOneWindowEach::calendarFileBesideTheMessageFile()
{
    QFETCH(WindowOpening::CalendarFileUse, use);
    QFETCH(QString, messageFile);
    WindowsFixture f;
    f.state.MessageFile = messageFile.isEmpty() ? QString() : f.dir.filePath(messageFile);
    QString shownTitle;
    QString shownFolder;
    QStringList named;
    QTimer::singleShot(0, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownTitle = dialog->windowTitle();
            shownFolder = dialog->directory().canonicalPath();
            named = dialog->selectedFiles();
            dialog->reject();
        }
    });

    // Cancelled: no name.
    QCOMPARE(f.real.askCalendarFile(use, &f.form), QString());

    QFETCH(QString, title);
    QFETCH(QString, suggested);
    QCOMPARE(shownTitle, title);
    if (!messageFile.isEmpty())
        QCOMPARE(shownFolder, QDir(f.dir.path()).canonicalPath());
    if (!suggested.isEmpty())
        QCOMPARE(QFileInfo(named.value(0)).fileName(), suggested);
}

QTEST_MAIN(TestOneWindowEach)
#include "tst_onewindoweach.moc"
