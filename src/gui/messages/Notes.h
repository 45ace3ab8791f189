#pragma once

#include "gui/widgets/WindowOpener.h"
#include "store/FileIdentity.h"
#include "store/StoreContext.h"

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace kelvaro {

// The notebook: one free text kept in the notes file, read again at every opening and saved only
// when the user says so: "&Exit and Save", or Yes to the question when it closes with changes
// (Cancel, Escape, the close box or the program's exit). A save that fails is reported and the
// window stays open with the text, so nothing typed is lost. A notes file changed elsewhere since
// the window read it is kept aside, and the user told where, before the text is saved over it.
//
// Controls carry the program's names as object names ("Frame1", "Text1", "Command1",
// "Command2").
class Notes final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Notes)
public:
    // The text box takes TextBackColor again: the settings changed.
    void applyTextBackColor();
    // Reads the notes file, creating it first when it is missing.
    explicit Notes(const StoreContext& ctx, QWidget* parent = nullptr);

    // The text was changed since it was read or saved.
    bool NotesChanged = false;

public slots:
    void Command1_Click();
    void Command2_Click();
    // Escape presses Command1.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    bool saveNotes();
    bool keepHandWrittenFile();
    bool keepOutsideVersion();
    // Copies the notes file aside before it is saved over and tells the user where (kept, with
    // the file and the copy), or that the notes were not saved (notKept, with the file).
    bool keepWholeFile(const QString& notKept, const QString& kept);

    SharedState& m_state;
    UserInterface& m_ui;
    StoreContext m_ctx;
    // The notes file as it was before this window first saved over it has been kept aside.
    bool m_originalKept = false;
    // What the notes file held when this window read or last wrote it.
    FileIdentity m_seen;

    QGroupBox* Frame1;
    QPlainTextEdit* Text1;
    QPushButton* Command2;
    QPushButton* Command1;
};

// How the main window opens the notebook from its "N&otes" button and menu entry: keep one opener
// for the life of the program and call show(). The first call makes the window and reads the
// notes file; while it is open a call only brings it to the front.
//
//     NotesOpener m_notes{m_ctx};
//     m_notes.show();
class NotesOpener final : public WindowOpener<Notes> {
public:
    explicit NotesOpener(const StoreContext& ctx) : WindowOpener([ctx] { return new Notes(ctx); })
    {
    }
};

} // namespace kelvaro
