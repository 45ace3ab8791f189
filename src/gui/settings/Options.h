#pragma once

#include "gui/widgets/WindowOpener.h"
#include "store/StoreContext.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvaro {

// The options dialog: every setting the user changes, read afresh from the settings file when the
// dialog opens. "&OK" checks the two number boxes, stores the settings and writes the settings
// file, which the open windows follow at once (the tray icon, the page delay, the text colour);
// "&Cancel", Escape and the close box write nothing. A number the dialog cannot take is named in a
// message box, and the dialog stays open with everything as typed, the focus in the box at fault.
//
// Controls carry the program's names as object names ("Advance_Days", "Taskbar_Option").
class Options final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Options)
public:
    explicit Options(StoreContext& ctx, QWidget* parent = nullptr);

public slots:
    void Form_Activate();
    void Command4_Click();                  // "Change" the today sound
    void SpecialSoundFile_Selected_Click(); // "Change" the default alarm sound
    void Command1_Click();                  // OK
    void Command2_Click();                  // Cancel

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void pickSound(bool alarmSound);
    // Names what is wrong with a box and gives it the focus with its text selected.
    void refuse(QLineEdit* box, const QString& message);

    StoreContext& m_ctx;
    SharedState& m_state;

    QLineEdit* Advance_Days = nullptr;
    QRadioButton* Once_Option = nullptr;
    QRadioButton* Every_Day = nullptr;
    QRadioButton* Every_Week = nullptr;
    QRadioButton* Every_Month = nullptr;
    QRadioButton* Every_Year = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* SoundFile_Selected = nullptr;
    QRadioButton* No_Sound_Option = nullptr;
    QRadioButton* Sound_Once_Option = nullptr;
    QRadioButton* Sound_Always_Option = nullptr;
    QCheckBox* Speaker_Option = nullptr;
    QPushButton* SpecialSoundFile_Selected = nullptr;
    QLineEdit* SpecialSound_Selected = nullptr;
    QCheckBox* Startup_Option = nullptr;
    QLineEdit* Scroll_Delay_txt = nullptr;
    QCheckBox* Remove_Outdated_Option = nullptr;
    QCheckBox* Confirm_Option = nullptr;
    QCheckBox* Auto_Close_Option = nullptr;
    QCheckBox* No_Repeat_Launch_Option = nullptr;
    QRadioButton* LightGrey_Option = nullptr;
    QRadioButton* Grey_Option = nullptr;
    QRadioButton* White_Option = nullptr;
    QRadioButton* Icon_Option = nullptr;
    QRadioButton* IconTaskbar_Option = nullptr;
    QRadioButton* Taskbar_Option = nullptr;
    QCheckBox* Clock_on_top_Option = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// Opens the options dialog centred on the screen, or brings forward the one options keeps open.
Options* openOptions(WindowOpener<Options>& options);

} // namespace kelvaro
