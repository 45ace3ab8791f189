#pragma once

#include "store/StoreContext.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvaro {

// What the alarm time dialog was closed with: the time in "hh:mm", and whether the message has an
// alarm at all (Disable: "00:00" and none).
struct AlarmChoice {
    QString time;
    bool on = false;
};

// The alarm time dialog: the alarm time of the message open in the editor, in 24-hour form, and
// the sound it plays; or no alarm at all. It starts from EditAlarmTime and AlarmSoundFile and
// answers through them and through choice(), which the editor writes into its alarm box.
//
// Controls carry the program's names as object names ("Hour_List", "Disable").
class Set_Alarm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Set_Alarm)
public:
    explicit Set_Alarm(StoreContext& ctx, QWidget* parent = nullptr);

    // What OK or Disable chose; nothing while the dialog is open, or after Cancel or the close
    // box, which leave the message's alarm as it was.
    std::optional<AlarmChoice> choice() const { return m_choice; }

public slots:
    void Form_Activate();
    void Hour_List_LostFocus();
    void Minute_list_LostFocus();
    void Change_Special_Sound_Click();
    void Command1_Click(); // OK
    void Disable_Click();
    void Command2_Click(); // Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool checkList(QComboBox* list, int highest, const QString& message);

    SharedState& m_state;
    StoreContext& m_ctx;
    std::optional<AlarmChoice> m_choice;
    bool m_returningFocus = false;
    bool m_saying = false;

    QGroupBox* Frame1 = nullptr;
    QComboBox* Hour_List = nullptr;
    QComboBox* Minute_list = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* WAV_Selected = nullptr;
    QPushButton* Change_Special_Sound = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Disable = nullptr;
};

} // namespace kelvaro
