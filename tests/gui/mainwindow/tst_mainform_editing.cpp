/*
 * Opens the message editor from the main window, by button, by double-click and by direct call,
 * and checks what it shows and what is left in the shared state. The replaced opening callback
 * shows the editor and returns at once, so each test goes on in the same call chain without a
 * modal wait. Values in the state are first set to the opposite of what is expected, so a check
 * cannot pass on a leftover.
 */
#include "gui/messages/Editor.h"
#include "store/Settings.h"
#include "support/MainFormFixture.h"

#include <QRadioButton>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A main window whose editor is filled but not waited on: the test gets to look at it.
struct EditingFixture : MainFormFixture {
    EditingFixture()
    {
        // newMessageButton saves its settings to this path through WriteOptions and expects the
        // command to read them back.
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        windows.editor = [this](Editor& editor) {
            editor.show(); // shown, not waited on
            ++editorsShown;
            // Taken before onShow runs, so a hook that edits the title does not change what is
            // recorded as shown.
            titleShown = editor.findChild<QLineEdit*>(QStringLiteral("Message_Title"))->text();
            deleteShown =
                !editor.findChild<QPushButton*>(QStringLiteral("Delete_Button"))->isHidden();
            if (onShow)
                onShow(editor);
        };
    }

    int editorsShown = 0;
    QString titleShown;
    bool deleteShown = false;
    std::function<void(Editor&)> onShow;
};

} // namespace

class TestMainFormEditing : public QObject {
    Q_OBJECT
private slots:
    void newMessageButton();
    void doubleClickOpensTheSlotsMessage_data();
    void doubleClickOpensTheSlotsMessage();
    void savedEditRebuildsTheBoardOnActivation();
};

void TestMainFormEditing::newMessageButton()
{
    EditingFixture f;
    // Saved with auto-close on: the command reads the settings first, then clears it.
    applyDefaultSettings(f.state);
    f.state.AutoClose = true;
    f.state.DefaultRepeat = QStringLiteral("WEEKLY");
    QVERIFY(WriteOptions(f.ctx));
    // WEEKLY is now on disk and ONCE in memory. The weekly button checked in the editor therefore
    // proves that the settings were read again from the file.
    f.state.DefaultRepeat = QStringLiteral("ONCE");
    f.state.EditAlarmTime = QStringLiteral("14:35");
    f.state.NewMessage = false;

    // A failed check in here returns from the lambda only; the test is marked as failed but
    // carries on below.
    f.onShow = [&f](Editor& editor) {
        QVERIFY(editor.findChild<QRadioButton*>(QStringLiteral("Every_Week"))->isChecked());
        QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("Alarm_Time_Text"))->text(),
                 QStringLiteral("00:00"));
        QCOMPARE(f.state.EditDate, f.today());
    };
    QTest::mouseClick(f.child<QPushButton>(QStringLiteral("New_Message")), Qt::LeftButton);

    QCOMPARE(f.editorsShown, 1);
    QVERIFY(f.state.NewMessage);
    QCOMPARE(f.state.EditAlarmTime, QStringLiteral("00:00"));
    QVERIFY(!f.state.AutoClose);
    QVERIFY(!f.deleteShown);
    QCOMPARE(f.titleShown, QString());
}

void TestMainFormEditing::doubleClickOpensTheSlotsMessage_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("onBody");
    QTest::addColumn<int>("record"); // 0: nothing opens
    // Records 1 and 2 share a title on different dates; slot 2 shows record 2.
    QTest::newRow("title of slot 1") << 1 << false << 1;
    QTest::newRow("body of slot 2, same title") << 2 << true << 2;
    QTest::newRow("title of slot 3") << 3 << false << 3;
    // Three messages are added, so slot 4 has none.
    QTest::newRow("empty slot") << 4 << false << 0;
}

void TestMainFormEditing::doubleClickOpensTheSlotsMessage()
{
    QFETCH(int, slot);
    QFETCH(bool, onBody);
    QFETCH(int, record);
    EditingFixture f;
    // Added in date order, so slot and record numbers agree: the third message is record 3 in slot
    // 3.
    f.add(f.today().addDays(2), QStringLiteral("Meeting"));
    f.add(f.today().addDays(3), QStringLiteral("Meeting"));
    f.add(f.today().addDays(4), QStringLiteral("Dentist"));
    f.form.UpdateBoard();
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.title(3), QStringLiteral("Dentist"));
    f.state.AutoClose = true;
    f.state.CurrentMessage = 0;
    f.state.NewMessage = true;

    // Mouse events of a text edit arrive at its viewport, not at the edit itself. The cast gives
    // both branches one pointer type.
    QWidget* target =
        onBody
            ? f.child<QPlainTextEdit>(MainFormFixture::slotName(slot, "Body"))->viewport()
            : static_cast<QWidget*>(f.child<QLineEdit>(MainFormFixture::slotName(slot, "Title")));
    QTest::mouseDClick(target, Qt::LeftButton);

    // Checked before the early return: a double-click on an empty slot clears auto-close too.
    QVERIFY(!f.state.AutoClose);
    QCOMPARE(f.editorsShown, record == 0 ? 0 : 1);
    if (record == 0)
        return;
    QCOMPARE(f.state.CurrentMessage, qint16(record));
    QVERIFY(!f.state.NewMessage);
    QCOMPARE(f.titleShown, f.titleOf(record));
    QVERIFY(f.deleteShown);
    // Tells records 1 and 2 apart where the title cannot: slot 2 must give today plus 3 days, not
    // plus 2.
    QCOMPARE(f.state.EditDate, f.dateOf(record));
}

void TestMainFormEditing::savedEditRebuildsTheBoardOnActivation()
{
    EditingFixture f;
    f.add(f.today().addDays(2), QStringLiteral("Meeting"));
    f.form.UpdateBoard();
    MainFormFixture::runIdleTicks();
    // The edit is confirmed inside the opening callback, so the message is already saved when
    // Message_DblClick returns.
    f.onShow = [](Editor& editor) {
        editor.findChild<QLineEdit*>(QStringLiteral("Message_Title"))
            ->setText(QStringLiteral("Meeting moved"));
        editor.OK_Click();
    };
    f.form.Message_DblClick(1);
    QVERIFY(f.state.MessagesChanged);

    // The main window active again: the board is rebuilt as soon as it is idle.
    f.form.Form_Activate();
    // Activation only starts the delay. The handler is called directly below, so the test need not
    // wait for the timer to run out.
    QVERIFY(f.updateDelay()->isActive());
    f.form.Update_Delay_Timer();
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.title(1), QStringLiteral("Meeting moved"));
    QVERIFY(!f.state.MessagesChanged);
}

QTEST_MAIN(TestMainFormEditing)
#include "tst_mainform_editing.moc"
