#pragma once

#include "gui/settings/CalendarTask.h"
#include "platform/Keyring.h"
#include "store/SharedState.h"
#include "store/SyncAccount.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelvaro {

namespace sync {
class BackgroundSync;
}

// The calendar account the running program syncs with: the server's address, the user and the
// password, the calendar (listed by "Test Connection", or made here), how often to sync, and how
// the last sync went. Read from the account file and the keyring when the dialog opens; OK (or
// "Sync Now") writes the account file and the keyring and hands both to the background sync;
// Cancel and Escape keep nothing. The server is asked only in a thread of its own, so the dialog
// never waits for it. The password goes to the keyring and the sync, never to a file or a
// message.
//
// Controls carry object names ("Server_Address", "Calendar_List", "Sync_Status").
//
// No signals or slots of its own (its connections name member functions), so no meta-object: a
// program that links the settings dialogs without opening this one needs none of its code.
class SyncDialog final : public QDialog {
    Q_DISABLE_COPY_MOVE(SyncDialog)
public:
    SyncDialog(SharedState& state, Keyring& keyring, sync::BackgroundSync& sync,
               QWidget* parent = nullptr);
    ~SyncDialog() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class AfterSave { Close, Stay };

    void buildControls();
    void load();
    void placeFocus();
    void showStatus();
    void setBusy(bool busy);
    // Says text on the line under the connection test; focus goes to control when given.
    void say(const QString& text, QWidget* control = nullptr);

    // The account as the fields show it; false with the reason said when it cannot be used.
    bool typedAccount(sync::Account* account);
    void testConnection();
    void newCalendar();
    void ask(const CalendarRequest& request);
    void answered(const CalendarAnswer& answer);
    void offerTrust(const CalendarAnswer& answer);
    void showCalendars(const CalendarAnswer& answer);
    void save(AfterSave after);
    void saved(AfterSave after, const SyncAccount& account, const QString& password,
               Keyring::Result result);

    SharedState& m_state;
    Keyring& m_keyring;
    sync::BackgroundSync& m_sync;
    SyncAccount m_account; // as read, and the certificates accepted since
    CalendarTask m_task;
    bool m_busy = false;
    bool m_saveAfterList = false; // OK without a calendar: list first
    AfterSave m_after = AfterSave::Close;

    QLineEdit* Server_Address = nullptr;
    QLineEdit* User_Name = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* Test_Connection = nullptr;
    QLabel* Connection_Result = nullptr;
    QComboBox* Calendar_List = nullptr;
    QPushButton* New_Calendar = nullptr;
    QSpinBox* Sync_Interval = nullptr;
    QLabel* Sync_Status = nullptr;
    QPushButton* Sync_Now = nullptr;
    QPushButton* OK_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
};

} // namespace kelvaro
