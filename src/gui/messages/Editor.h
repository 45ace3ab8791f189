#pragma once

#include "store/StoreContext.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kelvaro {

class Sound;
class Twips;

// The message editor: creates a message, or changes or deletes record CurrentMessage. Every
// opening makes a fresh editor; what lasts is written into the shared state on OK and Delete.
// The opener fills it (prepareNewMessage or loadRecord) and shows it modally.
//
// Controls carry the program's names as object names ("Text1", "Message_Title", "Every_Year").
class Editor final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Editor)
public:
    Editor(StoreContext& ctx, Sound& sound, QWidget* parent = nullptr);
    ~Editor() override;

    // A new message: no Delete button, today's date, no alarm, empty title and body.
    void prepareNewMessage();
    // Fills the editor from record CurrentMessage. A daily record's advance warning becomes 0 in
    // the table at once, whatever the editor does next.
    void loadRecord();

    // The date text was typed and not yet replaced by a step button or a rejected date.
    bool Handmatig = false;
    // The message was on the board when the editor became active.
    bool Was_Visible = false;

public slots:
    void Form_Activate();
    void Text1_KeyPress();
    void Text1_Change();
    void Text1_LostFocus();
    void Command1_Click(); // a year back
    void Command4_Click(); // a month back
    void Command5_Click(); // a day back
    void Command6_Click(); // a day forward
    void Command7_Click(); // a month forward
    void Command8_Click(); // a year forward
    void Command2_Click(); // Set Alarm
    void Is_Birthday_Click();
    void Year_Of_Birth_Change();
    void OK_Click();
    void Delete_Button_Click();
    void Cancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUpperFrame(const Twips& twips);
    void buildOptionsFrame(const Twips& twips);
    void buildButtons(const Twips& twips);
    void setTabOrders();
    void applyTextBackColor();
    // Shows days of advance warning whole, however many characters they take.
    void showAdvanceDays(const QString& days);
    void selectRepeat(const QString& keyword);
    void selectOption(QRadioButton* option);
    void repeatSelected(QRadioButton* option);
    QRadioButton* optionFor(const QString& keyword) const;
    QString selectedKeyword() const;
    bool takeTypedDate();
    void stepDate(int days, int months, int years);
    void showEditDate();
    int daysUntilEditDate() const;
    // The year of birth the record gets; a year that cannot be used is named to the user here.
    QString birthYearToSave();
    // The record the edits go to; *appended tells whether it was added for them, *gone that it
    // was added because the record being edited had left the table. Asks nothing, unless there is
    // no room for a new record (then 0).
    int rowToSave(bool* appended, bool* gone);
    // Tells that the record being edited is gone from the table, so Delete has nothing to remove.
    void sayRecordGone();
    int appendRow();
    void writeRecord(int row, const QString& birthYear);

    // The characters of advance warning that can be typed.
    static constexpr int AdvanceDaysTyped = 2;

    SharedState& m_state;
    StoreContext& m_ctx;
    Sound& m_sound;
    // The record as it was when loaded, to find it again if the table is re-sorted meanwhile.
    MessageTable::Row m_loaded;
    bool m_editsRecord = false;

    QLineEdit* Day_Box = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Alarm_Time_Text = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Message_Title = nullptr;
    QPlainTextEdit* Message_Body = nullptr;
    QRadioButton* Once_Option = nullptr;
    QRadioButton* Every_Day = nullptr;
    QRadioButton* Every_Week = nullptr;
    QRadioButton* Every_Month = nullptr;
    QRadioButton* Every_Year = nullptr;
    QLineEdit* Advance_Days = nullptr;
    QGroupBox* Birthday_Frame = nullptr;
    QCheckBox* Is_Birthday = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Year_Of_Birth = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Delete_Button = nullptr;
    QPushButton* Cancel = nullptr;
};

} // namespace kelvaro
