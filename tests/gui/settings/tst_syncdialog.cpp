// The sync dialog against a Radicale started on 127.0.0.1 for the test (and one over TLS with a
// certificate nobody trusts), a keyring in memory, and the real background sync.
#include "gui/settings/SyncDialog.h"
#include "store/MessageFile.h"
#include "support/CalDavServers.h"
#include "support/CaptionFits.h"
#include "support/Controls.h"
#include "support/FakeKeyring.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"
#include "sync/BackgroundSync.h"
#include "sync/CalendarModule.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSslCertificate>
#include <QTest>
#include <memory>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The password the test servers accept for the user kelvaro, and the default of type(). Tests also
// search saved files and messages for it, so it has to be text that would not turn up there by
// chance.
const QString Secret = QStringLiteral("tiger lily 7");

// A program folder with an empty message file, the keyring, the background sync, and the dialog
// as the main window opens it.
struct DialogFixture : StoreFixture {
    DialogFixture()
    {
        // Set before any dialog opens: the path of the account file is derived from this one
        // through syncAccountPath(), so keep(), stored() and the dialog all meet at the same file
        // in the fixture's folder.
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        QVERIFY(SaveMessages(ctx));
        sync.setMessageFile(state.MessageFile);
    }
    ~DialogFixture()
    {
        // The dialog works with the keyring and the sync, which are members here, so it has to go
        // before they do. If the dialog has already closed and deleted itself, the pointer is null
        // and the delete does nothing.
        delete dialog;
        // Message boxes a test left unanswered would stay among the application's top-level
        // widgets, and shownBox() in a later test could find them. The list is a copy, so deleting
        // boxes does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w))
                delete w;
        }
    }

    // Call it once per fixture: a second call would overwrite the pointer, and the destructor
    // deletes only the last dialog. It ends the program with qFatal on failure because QVERIFY
    // returns without a value and would not compile in a function that returns a pointer.
    SyncDialog* open()
    {
        dialog = new SyncDialog(state, keyring, sync);
        dialog->show();
        // Without an active window QApplication::focusWidget() is null, and every check of the
        // focus would fail or send keys to nothing.
        if (!QTest::qWaitForWindowActive(dialog))
            qFatal("the sync dialog did not become active");
        return dialog;
    }
    // Writes an account to disk as if it had been saved earlier. Call it before open() where the
    // dialog is to start with that account.
    void keep(const SyncAccount& account)
    {
        QString problem;
        if (!writeSyncAccount(state.OptionsFile, account, &problem))
            qFatal("account not written: %s", qPrintable(problem));
    }
    // Reads the file again at each call, so a check sees what was written and not what the dialog
    // or the sync holds in memory.
    SyncAccount stored()
    {
        SyncAccount account;
        readSyncAccount(state.OptionsFile, &account);
        return account;
    }

    // Controls are found by object name, so a changed caption does not break the lookups. The
    // helpers built on this need an open dialog: the pointer is null before open() and again once
    // the dialog has closed.
    template <typename T> T* in(const QString& name) { return controlOf<T>(dialog, name); }
    QLineEdit* field(const QString& name) { return in<QLineEdit>(name); }
    QPushButton* button(const QString& name) { return in<QPushButton>(name); }
    QComboBox* calendars() { return in<QComboBox>(QStringLiteral("Calendar_List")); }
    QString said() { return in<QLabel>(QStringLiteral("Connection_Result"))->text(); }
    QString status() { return in<QLabel>(QStringLiteral("Sync_Status"))->text(); }
    // The test button is disabled while a request is under way, so QTRY_VERIFY(idle()) waits for
    // the answer, whether it is a success or a failure.
    bool idle() { return button(QStringLiteral("Test_Connection"))->isEnabled(); }
    // Fills in the three account fields, with the user name fixed. An empty URL becomes an empty
    // address. setText() emits textChanged but not textEdited, unlike real typing.
    void type(const QUrl& server, const QString& password = Secret)
    {
        field(QStringLiteral("Server_Address"))->setText(server.toString());
        field(QStringLiteral("User_Name"))->setText(QStringLiteral("kelvaro"));
        field(QStringLiteral("Password"))->setText(password);
    }
    // The name of the control with the keyboard focus (a spin box's, not its inner field's).
    static QString focused()
    {
        // Climbs to the nearest ancestor that has a name. With no focus, or no named widget on the
        // way up, the result is an empty string.
        QWidget* w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    // The order of these members matters: the sync is built on the module and so comes after it,
    // and destruction in reverse order ends the sync first.
    FakeKeyring keyring;
    CalendarModule module{{QStringLiteral(KELVARO_BUILT_MODULES)}};
    sync::BackgroundSync sync{clock, module};
    // Becomes null when the dialog is deleted, so QTRY_VERIFY(!f.dialog) is how tests wait for it
    // to close.
    QPointer<SyncDialog> dialog;
};

// The visible message box of that name, or none.
QMessageBox* shownBox(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Visibility is part of the test because an answered box may still exist for a while: the
        // certificate test asks twice under the same name and must get the second box, not the
        // first.
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->objectName() == name && box->isVisible())
            return box;
    }
    return nullptr;
}

QStringList itemsOf(QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // Sorted so that tests do not depend on the order in which the server lists its calendars.
    items.sort();
    return items;
}

} // namespace

// Each data row builds its own DialogFixture, but the Radicale server is shared by the whole
// class, so a calendar made on it stays for the tests that follow. Two tests expect exactly 3
// calendars there. statusFollowsTheSync() adds more, which works because Qt Test runs the slots in
// the order declared and it comes last.
class TestSyncDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void tabOrderAndAccessKeys_data();
    void tabOrderAndAccessKeys();
    void focusAtOpening_data();
    void focusAtOpening();
    void connectionTestListsTheCalendars_data();
    void connectionTestListsTheCalendars();
    void newCalendarIsMadeAndChosen();
    void certificateRefusedThenTrusted();
    void plainHttpRefusedBeforeAnythingIsSent_data();
    void plainHttpRefusedBeforeAnythingIsSent();
    void okSavesTheAccountWithoutThePassword();
    void okWithoutAChosenCalendar_data();
    void okWithoutAChosenCalendar();
    void accountNotSavedKeepsTheDialog();
    void changedAccountLeavesNoOldPassword_data();
    void changedAccountLeavesNoOldPassword();
    void statusFollowsTheSync_data();
    void statusFollowsTheSync();

private:
    // Started once in initTestCase() and stopped with the test object. Tests that need another set
    // of calendars, or TLS, start a server of their own.
    std::unique_ptr<CalDavServer> m_radicale;
    QUrl m_work;
    QUrl m_home;
};

void TestSyncDialog::initTestCase()
{
    // If a check fails here, Qt Test runs none of the test functions, so they can rely on the
    // server and both calendars. An empty string from start() means success. With the calendar the
    // server already has, work and home make three.
    m_radicale = std::make_unique<CalDavServer>(CalDavServer::Kind::Radicale);
    const QString why = m_radicale->start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QString problem;
    m_work = m_radicale->makeCalendar(QStringLiteral("work"), &problem);
    QVERIFY2(!m_work.isEmpty(), qPrintable(problem));
    m_home = m_radicale->makeCalendar(QStringLiteral("home"), &problem);
    QVERIFY2(!m_home.isEmpty(), qPrintable(problem));
}

void TestSyncDialog::tabOrderAndAccessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("pressed"); // a button pressed, else a field given the focus
    QTest::newRow("server address") << int(Qt::Key_S) << "Server_Address" << false;
    QTest::newRow("user name") << int(Qt::Key_U) << "User_Name" << false;
    QTest::newRow("password") << int(Qt::Key_P) << "Password" << false;
    QTest::newRow("calendar") << int(Qt::Key_C) << "Calendar_List" << false;
    QTest::newRow("interval") << int(Qt::Key_E) << "Sync_Interval" << false;
    QTest::newRow("test connection") << int(Qt::Key_T) << "Test_Connection" << true;
    QTest::newRow("new calendar") << int(Qt::Key_W) << "New_Calendar" << true;
    QTest::newRow("sync now") << int(Qt::Key_N) << "Sync_Now" << true;
    QTest::newRow("OK") << int(Qt::Key_O) << "OK_Button" << true;
    QTest::newRow("cancel") << int(Qt::Key_A) << "Cancel_Button" << true;
}

void TestSyncDialog::tabOrderAndAccessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    QFETCH(bool, pressed);
    DialogFixture f;
    f.open();
    QVERIFY(captionFits(*f.dialog));

    const QStringList order{QStringLiteral("Server_Address"), QStringLiteral("User_Name"),
                            QStringLiteral("Password"),       QStringLiteral("Test_Connection"),
                            QStringLiteral("Calendar_List"),  QStringLiteral("New_Calendar"),
                            QStringLiteral("Sync_Interval"),  QStringLiteral("Sync_Now"),
                            QStringLiteral("OK_Button"),      QStringLiteral("Cancel_Button")};
    f.field(order.first())->setFocus();
    QStringList visited;
    // Goes round once more than there are controls: with ten controls it records eleven names, and
    // the eleventh must be the first again. That proves both the order and that Tab wraps round
    // without stopping anywhere else.
    for (int i = 0; i <= order.size(); ++i) {
        visited << DialogFixture::focused();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order + QStringList{order.first()});

    // Every caption's key is its own.
    QStringList keys;
    // A field's key sits in its label and a button's in its own text, so both kinds are collected.
    // Texts without a marked letter give an empty sequence and are skipped.
    for (const QWidget* w : f.dialog->findChildren<QWidget*>()) {
        QString text;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            text = l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            text = b->text();
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (!mnemonic.isEmpty())
            keys << mnemonic.toString();
    }
    // Compared twice on purpose: first, that exactly as many captions have a key as there are
    // controls; then, with duplicates removed, that the number has not dropped, as it would if two
    // captions shared a letter.
    QCOMPARE(keys.size(), order.size());
    keys.removeDuplicates();
    QCOMPARE(keys.size(), order.size());

    f.field(QStringLiteral("User_Name"))->setFocus();
    auto* target = controlOf<QWidget>(f.dialog, control);
    // A field has no clicked() signal to watch, but a spy needs a signal that exists. For the
    // field rows it is therefore built on the dialog's destroyed(), and its count is not read.
    QSignalSpy clicks(qobject_cast<QAbstractButton*>(target) ? target : f.dialog.data(),
                      pressed ? SIGNAL(clicked()) : SIGNAL(destroyed()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    if (pressed) // a button's key presses it as a click shown, a moment later
        QTRY_COMPARE(clicks.size(), 1);
    else
        QCOMPARE(DialogFixture::focused(), control);
}

// The focus goes to the first thing the user still has to supply: the address, then the password,
// and with both at hand the OK button.
void TestSyncDialog::focusAtOpening_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("passwordKept");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no account yet") << false << false << "Server_Address";
    QTest::newRow("no password kept") << true << false << "Password";
    QTest::newRow("password kept") << true << true << "OK_Button";
}

void TestSyncDialog::focusAtOpening()
{
    QFETCH(bool, account);
    QFETCH(bool, passwordKept);
    QFETCH(QString, focus);
    DialogFixture f;
    // The interval of 45 differs from the 15 shown without an account, so finding 45 in the dialog
    // proves that it came from the file.
    if (account)
        f.keep({m_radicale->serverUrl(), QStringLiteral("kelvaro"), m_work, 45, {}});
    if (passwordKept)
        f.keyring.passwords[QStringLiteral("kelvaro@127.0.0.1:%1").arg(m_radicale->port())] =
            Secret;
    f.open();
    // Without an account there is no name to look up, so the keyring must not be asked at all;
    // with one it is asked once.
    QCOMPARE(f.keyring.calls.size(), account ? 1 : 0);
    QTRY_COMPARE(DialogFixture::focused(), focus);
    QTRY_COMPARE(f.field(QStringLiteral("Password"))->text(), passwordKept ? Secret : QString());
    QCOMPARE(f.field(QStringLiteral("Password"))->echoMode(), QLineEdit::Password);
    // Each entry of the list carries its calendar's URL as data. The saved calendar is chosen at
    // opening, before any connection test; an empty list gives an empty URL.
    QCOMPARE(f.calendars()->currentData().toUrl(), account ? m_work : QUrl());
    QCOMPARE(f.in<QSpinBox>(QStringLiteral("Sync_Interval"))->value(), account ? 45 : 15);
    QCOMPARE(f.status(), QStringLiteral("Not synced yet."));
}

void TestSyncDialog::connectionTestListsTheCalendars_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("calendars"); // Radicale names them by their paths
    QTest::newRow("the right password")
        << Secret << "Connected: 3 calendars."
        << QStringList{QStringLiteral("kelvaro/calendar"), QStringLiteral("kelvaro/home"),
                       QStringLiteral("kelvaro/work")};
    // A refused test leaves the list as it was at opening, with the account's own calendar alone.
    // That entry is then called "work", and becomes "kelvaro/work" only when the server has listed
    // it.
    QTest::newRow("a wrong password")
        << "tiger lily 8"
        << "The server refused the user name or password." << QStringList{QStringLiteral("work")};
}

void TestSyncDialog::connectionTestListsTheCalendars()
{
    QFETCH(QString, password);
    QFETCH(QString, said);
    QFETCH(QStringList, calendars);
    DialogFixture f;
    f.keep({m_radicale->serverUrl(), QStringLiteral("kelvaro"), m_work, 15, {}});
    f.open();
    f.field(QStringLiteral("Password"))->setText(password);
    // click() runs the dialog's handler directly and no event loop turns before the checks below,
    // so they see the state while the request is pending.
    f.button(QStringLiteral("Test_Connection"))->click();
    // Under way: no button starts another request, and the pointer says the dialog is busy.
    for (const char* name : {"Test_Connection", "New_Calendar", "Sync_Now", "OK_Button"})
        QVERIFY2(!f.button(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(f.button(QStringLiteral("Cancel_Button"))->isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

    QTRY_VERIFY(f.idle());
    // Null means that no override cursor is left. One that was set twice and restored once would
    // still show here.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.said(), said);
    QCOMPARE(itemsOf(f.calendars()), calendars);
    // The account's calendar stays chosen.
    QCOMPARE(f.calendars()->currentData().toUrl(), m_work);
    QVERIFY(!f.said().contains(password));
}

void TestSyncDialog::newCalendarIsMadeAndChosen()
{
    // A server of its own, because the new calendar would change the counts that other tests
    // expect of the shared one.
    CalDavServer own(CalDavServer::Kind::Radicale);
    const QString why = own.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    DialogFixture f;
    f.open();
    f.type(own.serverUrl());
    f.button(QStringLiteral("New_Calendar"))->click();
    // The prompt can be found right after click() returns, so it must not be run with a blocking
    // exec(): that would hold the test inside click() with nobody to answer.
    auto* name = f.dialog->findChild<QInputDialog*>(QStringLiteral("New_Calendar_Name"));
    QVERIFY(name);
    QTRY_VERIFY(name->isVisible());
    name->setTextValue(QStringLiteral("Trip to Oslo"));
    name->accept();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.said(), QStringLiteral("Made the calendar \"Trip to Oslo\"."));
    QCOMPARE(f.calendars()->currentText(), QStringLiteral("Trip to Oslo"));
    const QUrl made = f.calendars()->currentData().toUrl();
    QVERIFY2(made.path().startsWith(own.homePath()), qPrintable(made.toString()));
    // Asks the server itself, past the dialog. 207 is the WebDAV Multi-Status answer, so the
    // calendar exists there and is not just an entry in the list.
    QCOMPARE(own.request("PROPFIND", made), 207);

    // Listed again, the new calendar keeps its name and stays chosen.
    f.button(QStringLiteral("Test_Connection"))->click();
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.said(), QStringLiteral("Connected: 2 calendars."));
    // The sort goes by character code, so the capital T (84) comes before the small k (107).
    QCOMPARE(itemsOf(f.calendars()),
             (QStringList{QStringLiteral("Trip to Oslo"), QStringLiteral("kelvaro/calendar")}));
    QCOMPARE(f.calendars()->currentData().toUrl(), made);
}

void TestSyncDialog::certificateRefusedThenTrusted()
{
    CalDavServer tls(CalDavServer::Kind::RadicaleTls);
    const QString why = tls.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const auto certificates = QSslCertificate::fromPath(tls.certificatePath());
    QCOMPARE(certificates.size(), 1);
    // Builds the fingerprint in the form the question shows: SHA-256 gives 32 bytes, so 64 capital
    // hex digits with 31 colons between them, 95 characters in all.
    const QString fingerprint = QString::fromLatin1(
        certificates[0].digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    const QString server = QStringLiteral("127.0.0.1:%1").arg(tls.port());

    DialogFixture f;
    f.open();
    f.type(tls.serverUrl());
    f.button(QStringLiteral("Test_Connection"))->click();
    QMessageBox* question = nullptr;
    // The assignment inside the macro is repeated until a box appears, so the pointer is set when
    // the wait ends.
    QTRY_VERIFY((question = shownBox(QStringLiteral("Trust_Certificate"))));
    QVERIFY2(question->text().contains(fingerprint), qPrintable(question->text()));
    QVERIFY2(question->text().contains(QStringLiteral("for %1 alone").arg(server)),
             qPrintable(question->text()));
    question->button(QMessageBox::No)->click();
    QTRY_VERIFY(f.idle());
    QVERIFY2(f.said().startsWith(QStringLiteral("The certificate of 127.0.0.1 cannot be trusted")),
             qPrintable(f.said()));
    QCOMPARE(f.calendars()->count(), 0);

    // Asking again must bring the question back: a No holds for that attempt and is not
    // remembered.
    f.button(QStringLiteral("Test_Connection"))->click();
    QTRY_VERIFY((question = shownBox(QStringLiteral("Trust_Certificate"))));
    question->button(QMessageBox::Yes)->click();
    // Nothing clicks the test button again after Yes, so the dialog has to repeat the connection
    // by itself.
    QTRY_COMPARE(f.said(), QStringLiteral("Connected: 1 calendar."));
    QCOMPARE(f.calendars()->currentData().toUrl(), tls.calendarUrl());

    // Kept with the account, for that server alone.
    f.button(QStringLiteral("OK_Button"))->click();
    QTRY_VERIFY(!f.dialog);
    // One entry per trusted certificate: host:port, a space, the fingerprint. The port is part of
    // it, so another server on the same host is not covered.
    const QStringList trusted{server + u' ' + fingerprint};
    QCOMPARE(f.stored().trustedCertificates, trusted);
    QCOMPARE(f.sync.account().trustedCertificates, trusted);
    QCOMPARE(f.keyring.passwords[QStringLiteral("kelvaro@127.0.0.1:%1").arg(tls.port())], Secret);
}

// One row for each button that would otherwise lead to the password being sent.
void TestSyncDialog::plainHttpRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("test connection") << "Test_Connection";
    QTest::newRow("new calendar") << "New_Calendar";
    QTest::newRow("sync now") << "Sync_Now";
    QTest::newRow("OK") << "OK_Button";
}

void TestSyncDialog::plainHttpRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, button);
    DialogFixture f;
    f.open();
    f.type(QUrl(QStringLiteral("http://example.org/dav/")));
    // For New_Calendar the refusal must also come before the user is asked for a name, which is
    // why no input dialog may exist below.
    f.button(button)->click();
    // Said at once: no request went to another thread, let alone the network.
    QCOMPARE(f.said(), QStringLiteral("Kelvaro sends passwords only over https:// to another "
                                      "computer (example.org)."));
    QVERIFY(f.idle());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(DialogFixture::focused(), QStringLiteral("Server_Address"));
    QVERIFY(!f.dialog->findChild<QInputDialog*>());
    QVERIFY(f.keyring.calls.isEmpty());
    QVERIFY(!QFile::exists(syncAccountPath(f.state.OptionsFile))); // nothing written
    QVERIFY(!f.sync.hasAccount());
}

void TestSyncDialog::okSavesTheAccountWithoutThePassword()
{
    DialogFixture f;
    // Makes the keyring report that the desktop has none, so the password has nowhere to be kept.
    f.keyring.result = Keyring::Result::NoKeyring;
    f.open();
    f.type(m_radicale->serverUrl());
    f.button(QStringLiteral("Test_Connection"))->click();
    // The list is filled by the answer; searched earlier, findData() would return -1 and
    // setCurrentIndex(-1) would leave no calendar chosen.
    QTRY_VERIFY(f.idle());
    f.calendars()->setCurrentIndex(f.calendars()->findData(m_home));
    f.in<QSpinBox>(QStringLiteral("Sync_Interval"))->setValue(30);
    f.button(QStringLiteral("OK_Button"))->click();

    QMessageBox* told = nullptr;
    // The box is left unanswered: it must not hold back the closing of the dialog. Do not use the
    // pointer after the dialog has gone, as the box may have gone with it.
    QTRY_VERIFY((told = shownBox(QStringLiteral("No_Keyring"))));
    QCOMPARE(told->text(), QStringLiteral("No keyring was found on this desktop; Kelvaro will ask "
                                          "for the password each time it starts."));
    QTRY_VERIFY(!f.dialog);

    const SyncAccount stored = f.stored();
    QCOMPARE(stored.server, m_radicale->serverUrl());
    QCOMPARE(stored.user, QStringLiteral("kelvaro"));
    QCOMPARE(stored.calendar, m_home);
    QCOMPARE(stored.intervalMinutes, 30);
    QVERIFY(stored.trustedCertificates.isEmpty());
    const QByteArray bytes = readBytes(syncAccountPath(f.state.OptionsFile));
    // Finding the user name first proves that the file was really read. On an empty or missing
    // file the next check would pass without saying anything.
    QVERIFY(bytes.contains("kelvaro"));
    QVERIFY(!bytes.contains(Secret.toUtf8()));
    QVERIFY(!readBytes(f.state.OptionsFile).contains(Secret.toUtf8()));

    // The password stays in memory, with the sync.
    QVERIFY(f.keyring.passwords.empty());
    QCOMPARE(f.sync.account().calendar, m_home);
    QCOMPARE(f.sync.account().server, stored.server);
    QCOMPARE(f.sync.account().intervalMinutes, 30);
    // A sync has been tried already, not put off until the first interval of 30 minutes has
    // passed.
    QVERIFY(f.sync.status().lastAttempt.isValid());
}

void TestSyncDialog::okWithoutAChosenCalendar_data()
{
    QTest::addColumn<QString>("address"); // "work": that calendar's, "server": the server's
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("said");
    // When the typed address is itself a calendar, OK needs no choice from the list and saves it
    // directly.
    QTest::newRow("the address is a calendar") << "work" << true << QString();
    QTest::newRow("the address is the server's")
        << "server" << false << "Choose the calendar to sync with.";
    QTest::newRow("no address") << "" << false << "Type the address of the calendar server.";
}

void TestSyncDialog::okWithoutAChosenCalendar()
{
    QFETCH(QString, address);
    QFETCH(bool, saved);
    QFETCH(QString, said);
    DialogFixture f;
    f.open();
    f.type(address == u"work" ? m_work : address == u"server" ? m_radicale->serverUrl() : QUrl());
    f.button(QStringLiteral("OK_Button"))->click();
    if (saved) {
        QTRY_VERIFY(!f.dialog);
        QCOMPARE(f.stored().calendar, m_work);
        QCOMPARE(f.sync.account().calendar, m_work);
        return;
    }
    QTRY_VERIFY(f.idle());
    QCOMPARE(f.said(), said);
    QCOMPARE(DialogFixture::focused(), address.isEmpty() ? QStringLiteral("Server_Address")
                                                         : QStringLiteral("Calendar_List"));
    // Nobody clicked the test button, so the three entries show that OK fetched the calendars
    // itself and then stopped for the user to choose. Without an address there was nothing to ask.
    QCOMPARE(f.calendars()->count(), address.isEmpty() ? 0 : 3);
    QVERIFY(f.dialog->isVisible());
    QVERIFY(!QFile::exists(syncAccountPath(f.state.OptionsFile)));
    QVERIFY(!f.sync.hasAccount());
}

void TestSyncDialog::accountNotSavedKeepsTheDialog()
{
    DialogFixture f;
    // The folder "gone" is not created, so writing the account fails. The path is changed after
    // the fixture has saved its message file, and before open() hands the state to the dialog.
    f.state.OptionsFile = f.dir.filePath(QStringLiteral("gone/Kelvaro.dat"));
    f.open();
    f.type(m_work);
    f.button(QStringLiteral("OK_Button"))->click();
    QMessageBox* critical = nullptr;
    QTRY_VERIFY((critical = shownBox(QStringLiteral("Account_Not_Saved"))));
    QVERIFY2(critical->text().startsWith(QStringLiteral("The sync account could not be saved: ")),
             qPrintable(critical->text()));
    QVERIFY(!critical->text().contains(Secret));
    critical->button(QMessageBox::Ok)->click();
    // Nothing typed is lost, and nothing went on.
    QVERIFY(f.dialog && f.dialog->isVisible());
    QCOMPARE(f.field(QStringLiteral("Server_Address"))->text(), m_work.toString());
    QCOMPARE(f.field(QStringLiteral("Password"))->text(), Secret);
    QCOMPARE(f.calendars()->currentData().toUrl(), m_work);
    // The account file is written before the keyring and the sync are touched. If that order
    // changed, a failed save could leave a password or a running sync for an account that was not
    // stored.
    QVERIFY(f.keyring.calls.isEmpty());
    QVERIFY(!f.sync.hasAccount());
}

// After OK exactly one entry may remain. For another user, anna's entry is removed and kelvaro's
// added; for the same account the two names are equal, so the entry must be overwritten and not
// then deleted as old.
void TestSyncDialog::changedAccountLeavesNoOldPassword_data()
{
    QTest::addColumn<QString>("oldUser");
    QTest::addColumn<QStringList>("kept");
    const QString host = QStringLiteral("@127.0.0.1:%1").arg(m_work.port());
    QTest::newRow("another user") << QStringLiteral("anna")
                                  << QStringList{QStringLiteral("kelvaro") + host};
    QTest::newRow("the same account")
        << QStringLiteral("kelvaro") << QStringList{QStringLiteral("kelvaro") + host};
}

void TestSyncDialog::changedAccountLeavesNoOldPassword()
{
    QFETCH(QString, oldUser);
    QFETCH(QStringList, kept);
    DialogFixture f;
    SyncAccount old;
    // The same address as type() enters below, so the two rows differ in nothing but the old user
    // name.
    old.server = m_work;
    old.calendar = m_work;
    old.user = oldUser;
    f.keep(old);
    f.keyring.passwords[keyringAccountName(old)] = QStringLiteral("old password");
    f.open();
    f.type(m_work);
    f.button(QStringLiteral("OK_Button"))->click();
    QTRY_VERIFY(!f.dialog);
    // The keyring may still be at work when the dialog closes, hence the wait. It also guarantees
    // that begin() below points at an entry. The cast gives QCOMPARE two operands of the same
    // type.
    QTRY_COMPARE(static_cast<int>(f.keyring.passwords.size()), 1);
    QCOMPARE(QStringList{f.keyring.passwords.begin()->first}, kept);
    QCOMPARE(f.keyring.passwords.begin()->second, Secret);
}

void TestSyncDialog::statusFollowsTheSync_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("outcome"); // %1: the time of the sync
    QTest::newRow("synced") << Secret << "Last synced: %1";
    QTest::newRow("refused") << "tiger lily 8"
                             << "The last sync failed at %1: The server refused the user name "
                                "or password.";
}

void TestSyncDialog::statusFollowsTheSync()
{
    QFETCH(QString, password);
    QFETCH(QString, outcome);
    QString problem;
    // Each row syncs a calendar that no other test has used, so nothing left by them can affect
    // the outcome.
    const QUrl calendar = m_radicale->makeCalendar({}, &problem);
    QVERIFY2(!calendar.isEmpty(), qPrintable(problem));
    DialogFixture f;
    f.keep({m_radicale->serverUrl(), QStringLiteral("kelvaro"), calendar, 15, {}});
    f.keyring.passwords[QStringLiteral("kelvaro@127.0.0.1:%1").arg(m_radicale->port())] = Secret;
    f.open();
    // Wait for the kept password before typing over it: an answer from the keyring that came later
    // could replace the one under test.
    QTRY_COMPARE(f.field(QStringLiteral("Password"))->text(), Secret);
    f.field(QStringLiteral("Password"))->setText(password);
    QStringList shown;
    // Qt calls slots in the order they were connected. This one is added after the dialog was
    // built, so it reads the label once the dialog has updated it. With the dialog as context, the
    // connection ends when the dialog does.
    connect(&f.sync, &sync::BackgroundSync::statusChanged, f.dialog, [&] { shown << f.status(); });
    f.button(QStringLiteral("Sync_Now"))->click();
    // The sync was built on the same fixture clock, so the expected text can carry the exact time,
    // in the short format of the default locale.
    const QString done = outcome.arg(QLocale().toString(f.clock.now(), QLocale::ShortFormat));
    // The whole list is compared, so a missing, repeated or extra change of status fails as well
    // as a wrong text.
    QTRY_COMPARE(shown, (QStringList{QStringLiteral("Syncing..."), done}));
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.stored().calendar, calendar);
}

// Creates the QApplication that the widgets need and runs the slots. The .moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSyncDialog)
#include "tst_syncdialog.moc"
