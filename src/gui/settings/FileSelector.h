#pragma once

#include "store/StoreContext.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvaro {

// The program's own file picker: a drive list, a folder list, a file list filtered by a pattern
// and the current-file box. Its opener sets exactly one of the Pick flags of the shared state;
// the picker does the work of that mode itself on OK (opens or saves the message file, or takes
// a sound) and hands the result back only through the shared state.
//
// The controls carry the program's names as object names ("Drive1", "Dir1", "File1",
// "Current_File", "Frame2", "Command1", "Command2"), so tests find them with findChild().
class FileSelector final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileSelector)
public:
    enum class Mode { None, OpenFile, Sound, AlarmSound, SaveAs, NewFile };

    FileSelector(SharedState& state, const Clock& clock, const DateLocale& locale,
                 UserInterface& ui, QWidget* parent = nullptr);

    // The mode the Pick flags name, in the order open, sound, alarm sound, save as, new file.
    static Mode modeOf(const SharedState& state);

    // The folder the file list shows, without a trailing separator (the root keeps its one).
    QString folder() const { return m_folder; }
    // Shows folder in the folder and file lists and its volume in the drive list. A folder that
    // has gone is replaced by its nearest existing parent.
    void showFolder(const QString& folder);

public slots:
    void Drive1_Change();
    void Dir1_Open();
    void File1_Click();
    void Current_File_Change();
    void Command1_Click();
    // Cancel, Escape and the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyMode();
    void applyTextBackColor();
    void fillDrives();
    void fillFiles();
    void showDrive(const QString& root);
    QString selectedFile() const;
    QString inFolder(const QString& name) const;
    bool isSaveMode() const { return m_mode == Mode::SaveAs || m_mode == Mode::NewFile; }

    // The steps of OK for each kind of mode. False when the dialog is to stay open.
    bool saveUnderName(QString* path);
    bool openMessageFile(const QString& path);
    void returnToOldMessageFile();

    SharedState& m_state;
    StoreContext m_ctx;
    UserInterface& m_ui;
    Mode m_mode = Mode::None;
    QString m_pattern;
    QString m_folder;
    bool m_modeApplied = false;

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Current_File = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace kelvaro
