/*
 * Fills the sync dialog from the account file and the keyring, turns the typed fields into an
 * account, and sends list and make requests through one CalendarTask, whose done signal comes back
 * to answered. OK and Sync Now both go through save; without a chosen calendar it asks for the
 * list first, and answered resumes the save when the address is a calendar itself. A save writes
 * the account file, then the keyring, whose callback leads to saved and so to the background sync.
 * m_account holds the account last read or saved plus certificates accepted since, and setBusy
 * brackets the server requests and the keyring write.
 */
#include "gui/settings/SyncDialog.h"

#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/WindowRoutines.h"
#include "sync/BackgroundSync.h"
#include "sync/SyncStatusLine.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace kelvaro {

namespace {

// In minutes: 1440, one day, the top of the range of the interval box.
constexpr int LongestInterval = 24 * 60;
// The address box shows about this many characters.
constexpr int AddressWidth = 48;

// Told once a run: the password then stays in memory, and the next start asks for it.
bool noKeyringTold = false;

// Names a calendar of which only the address is known, by the last segment of its path. Trailing
// slashes go first, or section would return empty text: "/cal/home/" gives "home". A path with no
// segment left shows the whole address.
QString calendarName(const QUrl& url)
{
    // Decoded, so that "My%20Tasks" shows as "My Tasks".
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString last = path.section(u'/', -1);
    return last.isEmpty() ? url.toDisplayString() : last;
}

QString calendarCount(size_t n)
{
    return n == 1 ? QStringLiteral("Connected: 1 calendar.")
                  : QStringLiteral("Connected: %1 calendars.").arg(n);
}

// A box that does not hold up the dialog: it answers through its finished signal.
QMessageBox* box(QWidget* parent, QMessageBox::Icon icon, const QString& name, const QString& text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    auto* b = new QMessageBox(icon, QStringLiteral("Sync"), text, buttons, parent);
    b->setObjectName(name);
    // The box frees itself when closed, so callers open or show it and keep no pointer to it.
    b->setAttribute(Qt::WA_DeleteOnClose);
    return b;
}

} // namespace

// The controls must exist before load fills them, and the signals are connected before a request
// can be sent. State, keyring and sync are held by reference and must outlive the dialog.
SyncDialog::SyncDialog(SharedState& state, Keyring& keyring, sync::BackgroundSync& sync,
                       QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_state(state), m_keyring(keyring), m_sync(sync),
      m_task(sync.calendars())
{
    setObjectName(QStringLiteral("SyncDialog"));
    setWindowTitle(QStringLiteral("Sync"));
    // The dialog deletes itself when closed, so it must be created with new, and keyring
    // callbacks, which may come later, hold it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    buildControls();
    connect(&m_task, &CalendarTask::done, this, &SyncDialog::answered);
    connect(&m_sync, &sync::BackgroundSync::statusChanged, this, &SyncDialog::showStatus);
    load();
}

SyncDialog::~SyncDialog()
{
    // The override cursor belongs to the application: without this, Cancel during a request would
    // leave the busy pointer on. The buttons setBusy touches still exist here, as QWidget deletes
    // its children later.
    setBusy(false);
}

void SyncDialog::buildControls()
{
    const auto named = [this](auto* control, const QString& name) {
        control->setObjectName(name);
        return control;
    };
    // The buddy gets the focus when Alt and the letter after "&" are pressed, so a control has to
    // be created before its label.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    Server_Address = named(new QLineEdit(this), QStringLiteral("Server_Address"));
    Server_Address->setMinimumWidth(
        Server_Address->fontMetrics().averageCharWidth() * AddressWidth + 12);
    Server_Address->setPlaceholderText(QStringLiteral("https://calendar.example.org/"));
    User_Name = named(new QLineEdit(this), QStringLiteral("User_Name"));
    Password = named(new QLineEdit(this), QStringLiteral("Password"));
    Password->setEchoMode(QLineEdit::Password);
    Test_Connection = named(new QPushButton(QStringLiteral("&Test Connection"), this),
                            QStringLiteral("Test_Connection"));
    Connection_Result = named(new QLabel(this), QStringLiteral("Connection_Result"));
    Connection_Result->setWordWrap(true);
    Connection_Result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Calendar_List = named(new QComboBox(this), QStringLiteral("Calendar_List"));
    New_Calendar = named(new QPushButton(QStringLiteral("Ne&w Calendar..."), this),
                         QStringLiteral("New_Calendar"));
    Sync_Interval = named(new QSpinBox(this), QStringLiteral("Sync_Interval"));
    Sync_Interval->setRange(1, LongestInterval);
    Sync_Status = named(new QLabel(this), QStringLiteral("Sync_Status"));
    Sync_Status->setWordWrap(true);
    Sync_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Sync_Now =
        named(new QPushButton(QStringLiteral("Sync &Now"), this), QStringLiteral("Sync_Now"));
    OK_Button = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("OK_Button"));
    // "C" opens the calendar list.
    Cancel_Button =
        named(new QPushButton(QStringLiteral("C&ancel"), this), QStringLiteral("Cancel_Button"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label(QStringLiteral("&Server address:"), Server_Address), 0, 0);
    layout->addWidget(Server_Address, 0, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("&User name:"), User_Name), 1, 0);
    layout->addWidget(User_Name, 1, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("&Password:"), Password), 2, 0);
    layout->addWidget(Password, 2, 1, 1, 2);
    layout->addWidget(Test_Connection, 3, 1, Qt::AlignLeft);
    layout->addWidget(Connection_Result, 4, 1, 1, 2);
    layout->addWidget(label(QStringLiteral("&Calendar:"), Calendar_List), 5, 0);
    layout->addWidget(Calendar_List, 5, 1);
    layout->addWidget(New_Calendar, 5, 2);
    auto* every = new QHBoxLayout;
    every->addWidget(Sync_Interval);
    every->addWidget(new QLabel(QStringLiteral("minutes"), this));
    every->addStretch(1);
    layout->addWidget(label(QStringLiteral("Sync &every"), Sync_Interval), 6, 0);
    layout->addLayout(every, 6, 1, 1, 2);
    layout->addWidget(Sync_Status, 7, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Sync_Now);
    buttons->addStretch(1);
    buttons->addWidget(OK_Button);
    buttons->addWidget(Cancel_Button);
    layout->addLayout(buttons, 8, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // Holds the dialog at the size its layout asks for: it follows the wrapped result and status
    // texts, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* const order[] = {Server_Address, User_Name,    Password,      Test_Connection,
                              Calendar_List,  New_Calendar, Sync_Interval, Sync_Now,
                              OK_Button,      Cancel_Button};
    // Links each control to the next, nine links for the ten controls; a new control takes its
    // place in the tab order by its place in the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    withoutDefaultButton(this);
    for (QPushButton* b : {Test_Connection, New_Calendar, Sync_Now, OK_Button, Cancel_Button})
        focusFollowsMouse(b);

    // Calendars listed belong to the server and user they were listed for.
    for (QLineEdit* field : {Server_Address, User_Name}) {
        // textEdited comes from the user's typing and not from setText, so filling the fields in
        // load clears nothing. With the list empty, the next save asks the server for calendars
        // again.
        connect(field, &QLineEdit::textEdited, this, [this] {
            Calendar_List->clear();
            Connection_Result->clear();
        });
    }
    connect(Test_Connection, &QPushButton::clicked, this, &SyncDialog::testConnection);
    connect(New_Calendar, &QPushButton::clicked, this, &SyncDialog::newCalendar);
    connect(Sync_Now, &QPushButton::clicked, this, [this] { save(AfterSave::Stay); });
    connect(OK_Button, &QPushButton::clicked, this, [this] { save(AfterSave::Close); });
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void SyncDialog::load()
{
    if (readSyncAccount(m_state.OptionsFile, &m_account) == AccountRead::Damaged) {
        // Drops whatever the failed read left behind, so that the fields start from the defaults.
        m_account = {};
        say(QStringLiteral("The sync account file could not be read; a copy of it was kept "
                           "beside it."));
    }
    Server_Address->setText(m_account.server.toString());
    User_Name->setText(m_account.user);
    // Only the saved calendar is listed at first, named after its address. The address is the
    // item's data, which save and showCalendars read back.
    if (!m_account.calendar.isEmpty())
        Calendar_List->addItem(calendarName(m_account.calendar), m_account.calendar);
    Sync_Interval->setValue(m_account.intervalMinutes);
    showStatus();
    CenterForm(this);

    if (!m_account.server.isEmpty() && !m_account.user.isEmpty()) {
        // The keyring may ask the user to unlock it first: the field fills when it answers.
        QPointer<SyncDialog> self(this);
        m_keyring.readPassword(
            keyringAccountName(m_account), [self](Keyring::Result result, const QString& password) {
                // The answer is dropped when the dialog is gone, when the keyring gave no
                // password, or when the user has typed one meanwhile, which must not be
                // overwritten.
                if (!self || result != Keyring::Result::Ok || !self->Password->text().isEmpty())
                    return;
                // The focus moves on only from the password box, so a user who has gone to another
                // field is not pulled away.
                const bool waiting = self->focusWidget() == self->Password;
                self->Password->setText(password);
                if (waiting)
                    self->placeFocus();
            });
    }
    placeFocus();
}

// Goes to the address when it is missing, then to the password, otherwise to OK. An empty user
// name does not hold the focus.
void SyncDialog::placeFocus()
{
    if (Server_Address->text().trimmed().isEmpty())
        Server_Address->setFocus();
    else if (Password->text().isEmpty())
        Password->setFocus();
    else
        OK_Button->setFocus();
}

void SyncDialog::showStatus()
{
    Sync_Status->setText(
        sync::describeSyncStatus(m_sync.status(), QDateTime::currentDateTime(), QLocale()).full);
}

// Qt keeps override cursors on a stack, so the early return matters: two calls with true push one
// cursor, which a single call with false takes back. Cancel stays enabled, so that the user can
// leave while a server is slow to answer.
void SyncDialog::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    for (QPushButton* b : {Test_Connection, New_Calendar, Sync_Now, OK_Button})
        b->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void SyncDialog::say(const QString& text, QWidget* control)
{
    Connection_Result->setText(text);
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// Writes *account only after every check has passed; an empty user name or password is let
// through. Each refusal puts the focus back in the address box.
bool SyncDialog::typedAccount(sync::Account* account)
{
    QString text = Server_Address->text().trimmed();
    if (text.isEmpty()) {
        say(QStringLiteral("Type the address of the calendar server."), Server_Address);
        return false;
    }
    // QUrl would find no host in a bare name, so https is put in front. A text with a scheme of
    // its own keeps it, for addressRefusal to judge.
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    // Strict parsing turns down a malformed address, where the tolerant mode would quietly correct
    // it into something the user did not type.
    const QUrl server(text, QUrl::StrictMode);
    if (!server.isValid() || server.host().isEmpty()) {
        say(QStringLiteral("\"%1\" is not an address Kelvaro can use.").arg(Server_Address->text()),
            Server_Address);
        return false;
    }
    if (const sync::SyncError refused = sync::addressRefusal(server)) {
        say(refused.text, Server_Address);
        return false;
    }
    *account = {server, User_Name->text().trimmed(), Password->text()};
    return true;
}

void SyncDialog::testConnection()
{
    CalendarRequest request;
    if (!typedAccount(&request.account))
        return;
    // Keeps an earlier save that was waiting for a list from being resumed by this answer.
    m_saveAfterList = false;
    ask(request);
}

void SyncDialog::newCalendar()
{
    CalendarRequest request;
    if (!typedAccount(&request.account))
        return;
    auto* name = new QInputDialog(this);
    name->setObjectName(QStringLiteral("New_Calendar_Name"));
    name->setAttribute(Qt::WA_DeleteOnClose);
    name->setWindowTitle(QStringLiteral("New Calendar"));
    name->setLabelText(QStringLiteral("Name of the new calendar:"));
    name->setTextValue(QStringLiteral("Kelvaro"));
    // The signal comes only when the name is accepted, so cancelling sends nothing. The request is
    // captured by value and keeps the account as it was checked when the button was pressed.
    connect(name, &QInputDialog::textValueSelected, this, [this, request](const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        CalendarRequest make = request;
        make.what = CalendarRequest::What::Make;
        make.name = text.trimmed();
        m_saveAfterList = false;
        ask(make);
    });
    // Returns at once; the work goes on in the lambda above.
    name->open();
}

void SyncDialog::ask(const CalendarRequest& request)
{
    // Copied so that the certificates can be added here, in the one place requests are started: a
    // retry after offerTrust thus carries the certificate just accepted.
    CalendarRequest sent = request;
    sent.trusted = m_account.trustedCertificates;
    setBusy(true);
    say(request.what == CalendarRequest::What::List
            ? QStringLiteral("Connecting to %1...").arg(request.account.server.host())
            : QStringLiteral("Making the calendar \"%1\"...").arg(request.name));
    m_task.start(sent);
}

void SyncDialog::answered(const CalendarAnswer& answer)
{
    setBusy(false);
    // Tested before the general error because the user can get past this one. m_saveAfterList is
    // left as it is, so a waiting save goes on after a successful retry. Without a fingerprint
    // there is nothing to accept, and the error is only shown.
    if (answer.error.kind == sync::SyncError::Kind::Certificate &&
        !answer.error.fingerprint.isEmpty()) {
        offerTrust(answer);
        return;
    }
    if (answer.error) {
        m_saveAfterList = false;
        say(answer.error.text);
        return;
    }
    if (answer.request.what == CalendarRequest::What::Make) {
        // A calendar already listed under this address is selected instead of being added twice.
        // The choice is stored only by a later save.
        int index = Calendar_List->findData(answer.chosen);
        if (index < 0) {
            Calendar_List->addItem(answer.request.name, answer.chosen);
            index = Calendar_List->count() - 1;
        }
        Calendar_List->setCurrentIndex(index);
        say(QStringLiteral("Made the calendar \"%1\".").arg(answer.request.name));
        return;
    }
    showCalendars(answer);
    // Read and cleared in one step, so the flag serves one answer, and before save runs, which may
    // set it again. A single listed calendar is still left for the user to choose; m_after
    // remembers whether OK or Sync Now began the save.
    if (std::exchange(m_saveAfterList, false)) {
        if (answer.addressIsCalendar)
            save(m_after);
        else
            say(QStringLiteral("Choose the calendar to sync with."), Calendar_List);
    }
}

void SyncDialog::showCalendars(const CalendarAnswer& answer)
{
    // The one chosen before stays chosen when the server still has it.
    QUrl keep = Calendar_List->currentData().toUrl();
    // An empty list has no current data and so gives an empty address; the answer's own choice
    // then takes over.
    if (keep.isEmpty())
        keep = answer.chosen;
    Calendar_List->clear();
    for (const sync::CalendarInfo& c : answer.calendars)
        Calendar_List->addItem(c.name, c.url);
    const int index = Calendar_List->findData(keep);
    // When neither address is listed, findData gives -1 and nothing is selected, which save treats
    // as no calendar chosen.
    Calendar_List->setCurrentIndex(index >= 0 ? index : Calendar_List->findData(answer.chosen));
    say(calendarCount(answer.calendars.size()));
}

void SyncDialog::offerTrust(const CalendarAnswer& answer)
{
    // Copied, since the answer is only a reference and the box is answered after this method has
    // returned.
    const sync::SyncError error = answer.error;
    QMessageBox* question =
        box(this, QMessageBox::Question, QStringLiteral("Trust_Certificate"),
            QStringLiteral("%1\n\nTrust this certificate for %2 alone? Do so only when the "
                           "server's administrator gave you this fingerprint.")
                .arg(error.text, error.server),
            QMessageBox::Yes | QMessageBox::No);
    // Enter pressed without reading must not accept a certificate.
    question->setDefaultButton(QMessageBox::No);
    CalendarRequest again = answer.request;
    connect(question, &QMessageBox::finished, this, [this, error, again](int result) {
        if (result != QMessageBox::Yes) {
            m_saveAfterList = false;
            say(error.text);
            return;
        }
        // Stored as server, space, fingerprint. It counts from the retry on, but reaches the
        // account file only when a save copies m_account; Cancel drops it.
        m_account.trustedCertificates << error.server + u' ' + error.fingerprint;
        m_account.trustedCertificates.removeDuplicates();
        CalendarRequest retry = again;
        // The keyring may have filled the password box while the question was open; server and
        // user stay those of the first request.
        retry.account.password = Password->text();
        ask(retry);
    });
    question->open();
}

void SyncDialog::save(AfterSave after)
{
    sync::Account typed;
    if (!typedAccount(&typed))
        return;
    // Kept for answered, which calls save again with it once the list has come.
    m_after = after;
    if (Calendar_List->currentData().toUrl().isEmpty()) {
        // Which calendar? The address may be one itself; otherwise the user chooses.
        m_saveAfterList = true;
        ask({CalendarRequest::What::List, typed, {}, {}});
        return;
    }
    // Starting from a copy carries the accepted certificates along, and a failed write leaves
    // m_account and the keyring as they were.
    SyncAccount account = m_account;
    account.server = typed.server;
    account.user = typed.user;
    account.calendar = Calendar_List->currentData().toUrl();
    account.intervalMinutes = Sync_Interval->value();
    QString problem;
    if (!writeSyncAccount(m_state.OptionsFile, account, &problem)) {
        box(this, QMessageBox::Critical, QStringLiteral("Account_Not_Saved"),
            QStringLiteral("The sync account could not be saved: %1").arg(problem))
            ->open();
        return;
    }
    // The password of an account the user left (another user or server) is of no use any more.
    const QString previous = m_account.server.isEmpty() && m_account.calendar.isEmpty()
                                 ? QString()
                                 : keyringAccountName(m_account);
    // Replaced only now, as previous had to be named after the old account. It is empty when there
    // was none.
    m_account = account;
    setBusy(true);
    QPointer<SyncDialog> self(this);
    const QString password = typed.password;
    const QString name = keyringAccountName(account);
    // Captured apart from the dialog, so that the old password is still removed if the dialog
    // closes while the keyring works.
    Keyring* keyring = &m_keyring;
    m_keyring.writePassword(
        name, password,
        [self, after, account, password, previous, name, keyring](Keyring::Result result,
                                                                  const QString&) {
            // The old entry goes only once the new one is kept. With an unchanged name, as when
            // only the password or the interval changed, deleting it would remove the password
            // just written.
            if (result == Keyring::Result::Ok && !previous.isEmpty() && previous != name)
                keyring->deletePassword(previous, [](Keyring::Result, const QString&) {});
            if (self)
                self->saved(after, account, password, result);
        });
}

// A keyring that fails does not undo the save: the sync gets the password from memory for this
// run. The missing keyring is told once a run, a refusal each time.
void SyncDialog::saved(AfterSave after, const SyncAccount& account, const QString& password,
                       Keyring::Result result)
{
    setBusy(false);
    // After OK the dialog is gone: a box about the keyring stands on its own.
    QWidget* owner = after == AfterSave::Close ? parentWidget() : this;
    if (result == Keyring::Result::NoKeyring && !noKeyringTold) {
        noKeyringTold = true;
        box(owner, QMessageBox::Information, QStringLiteral("No_Keyring"),
            QStringLiteral("No keyring was found on this desktop; Kelvaro will ask for the "
                           "password each time it starts."))
            ->show();
    } else if (result == Keyring::Result::Failed) {
        box(owner, QMessageBox::Warning, QStringLiteral("Keyring_Refused"),
            QStringLiteral("The keyring did not keep the password; Kelvaro will ask for it "
                           "each time it starts."))
            ->show();
    }
    // The account goes first, so that the sync started next uses it.
    m_sync.setAccount(account, password);
    m_sync.syncNow();
    if (after == AfterSave::Close)
        accept();
    else
        showStatus();
}

void SyncDialog::keyPressEvent(QKeyEvent* event)
{
    if (pressFocusedButton(this, event))
        return;
    // Escape presses Cancel.
    QDialog::keyPressEvent(event);
}

} // namespace kelvaro
