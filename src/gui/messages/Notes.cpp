/*
 * Loads the notes file into a plain text box and writes it back when the user asks. Every way of
 * closing ends in closeEvent, which asks about unsaved text as long as NotesChanged is set. Both
 * ways of saving go through saveNotes, which first lets two checks put the existing file aside and
 * writes after both have agreed. m_seen remembers the file's content from the last read or write,
 * so that a change made elsewhere can be told from the window's own. Text has LF breaks in the box
 * and CR LF in the file, converted at each crossing.
 */
#include "gui/messages/Notes.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/FileSafety.h"
#include "store/MessageFile.h"
#include "store/NotesFile.h"
#include "store/PathRoutines.h"
#include "store/StoreEvents.h"
#include "store/TextCodec.h"

#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvaro {

namespace {

// The client area, in twips.
constexpr int ClientWidth = 4965;
constexpr int ClientHeight = 6720;

// The file keeps CR LF line breaks; the text box works with LF.
QString boxText(QString fileText)
{
    return fileText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Expects bare LF breaks, as toPlainText() gives them: "a\nb" becomes "a\r\nb". Text that already
// held CR LF would come out with CR CR LF.
QString fileText(QString boxText)
{
    return boxText.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

Notes::Notes(const StoreContext& ctx, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_state(ctx.state), m_ui(ctx.ui), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Notes"));
    setWindowTitle(QStringLiteral("Notes"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    const Twips twips(logicalDpiY());
    // At 96 dpi a pixel is 15 twips, so 4965 by 6720 twips gives 331 by 448 pixels.
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips.rect(90, 0, 4785, 6075));
    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips.rect(105, 165, 4575, 5805));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the buttons, so that the keyboard reaches them.
    Text1->setTabChangesFocus(true);

    Command2 = new QPushButton(QStringLiteral("&Exit and Save"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips.rect(90, 6180, 2340, 435));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips.rect(2535, 6180, 2340, 435));
    setTabOrder(Text1, Command2);
    setTabOrder(Command2, Command1);
    connect(Command1, &QPushButton::clicked, this, &Notes::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Notes::Command2_Click);

    // The file is loaded before textChanged is connected, so filling the box does not count as an
    // edit by the user.
    Form_Load();
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { NotesChanged = true; });
    Text1->setFocus();
    // The context may come without events; the colour then stays as Form_Load set it.
    if (m_ctx.events)
        connect(m_ctx.events, &StoreEvents::settingsChanged, this, &Notes::applyTextBackColor);
}

void Notes::applyTextBackColor()
{
    setTextBackground({Text1}, m_state.TextBackColor);
}

void Notes::Form_Load()
{
    applyTextBackColor();
    CenterForm(this);

    const QString& path = m_state.NotesFile;
    // The notice follows the creation, so that it never announces a file that was not made.
    if (!FileExists(path) && CreateNotesFile(m_ctx))
        m_ui.showNotice(u'"' + FileNameOf(path) +
                        QStringLiteral("\" not found. New file created."));

    // Tested again because the creation above can fail. Here and after a failed read the window
    // still opens, with an empty box.
    if (!FileExists(path)) {
        m_ui.messageBox(
            QStringLiteral(
                "Exceptional error. Tried to create Notes file but file still not found."),
            UserInterface::Critical);
    } else if (const std::optional<QString> text = readNotes(m_ctx, &m_seen)) {
        Text1->setPlainText(boxText(*text));
    } else {
        m_ui.messageBox(QStringLiteral("The notes file \"%1\" could not be read. It is left as it "
                                       "is: the notes cannot be saved over it.")
                            .arg(path),
                        UserInterface::Critical);
    }
    NotesChanged = false;
}

void Notes::Command1_Click()
{
    close();
}

// Goes through close(), so that Escape meets the same question about unsaved changes as the button
// and the close box.
void Notes::reject()
{
    Command1_Click();
}

// Saves even when nothing was changed. A successful save clears NotesChanged, so the close that
// follows asks nothing; after a failed one the window stays open.
void Notes::Command2_Click()
{
    if (saveNotes())
        close();
}

// The conditions run in order: the question comes up for changed text alone, and the save runs on
// Yes alone. Answering No closes the window and drops the edits.
void Notes::closeEvent(QCloseEvent* event)
{
    // Not QDialog's: it would call reject(), which closes.
    if (NotesChanged &&
        m_ui.messageBox(QStringLiteral("Unloading notes. Save changes?"),
                        UserInterface::YesNo | UserInterface::Exclamation,
                        QStringLiteral("Please confirm")) == UserInterface::Answer::Yes &&
        !saveNotes()) {
        // The failure was reported; the text stays in the window to be saved elsewhere or later.
        event->ignore();
        return;
    }
    event->accept();
}

// The order matters: both checks must have kept what they need before writeNotes replaces the
// file. The first one to fail ends the save, with NotesChanged still set.
bool Notes::saveNotes()
{
    const QString text = fileText(Text1->toPlainText());
    if (!keepOutsideVersion() || !keepHandWrittenFile() || !writeNotes(m_ctx, text))
        return false;
    // Taken from the text in its file format, so the next save does not mistake this one for an
    // outside change.
    m_seen = FileIdentity::of(m_state.NotesFile, formatNotes(text));
    NotesChanged = false;
    return true;
}

bool Notes::keepOutsideVersion()
{
    const QString& path = m_state.NotesFile;
    // A path with nothing seen for it, such as after the notes file setting changed, leaves
    // nothing to compare.
    if (!m_seen.isFor(path))
        return true;
    const FileIdentity now = FileIdentity::current(path);
    // Deleted meanwhile: nothing there to lose.
    if (!now.exists || now.sameContent(m_seen))
        return true;
    return keepWholeFile(
        QStringLiteral("The notes were not saved: the notes file \"%1\" was changed outside "
                       "Kelvaro since the notebook read it, and no copy of that version could be "
                       "kept before saving over it."),
        QStringLiteral("The notes file \"%1\" was changed outside Kelvaro since the notebook "
                       "read it. That version was kept as \"%2\" before your notes were saved."));
}

// Returns at once when keepOutsideVersion has just kept the file in the same save, so one save
// makes one copy and shows one notice.
bool Notes::keepHandWrittenFile()
{
    const QString& path = m_state.NotesFile;
    if (m_originalKept || !FileExists(path))
        return true;
    QFile file(path);
    // A file that cannot be opened counts as not fully read and goes on to be copied. So does a
    // handwritten "milk, eggs", which is read up to its comma.
    if (file.open(QIODevice::ReadOnly) && notesReadWhole(decodeFileText(file.readAll())))
        return true;
    return keepWholeFile(
        QStringLiteral("The notes were not saved: the notes file \"%1\" holds more than the "
                       "notebook could read, and no copy of it could be kept before saving over "
                       "it."),
        QStringLiteral("The notes file \"%1\" holds more than the notebook could read (a file "
                       "written by hand is read up to its first comma or line break). The whole "
                       "file was kept as \"%2\" before the notes were saved over it."));
}

bool Notes::keepWholeFile(const QString& notKept, const QString& kept)
{
    const QString& path = m_state.NotesFile;
    const QString copy = keepCopyAside(path);
    // An empty name means that no copy was made; returning false stops saveNotes before it writes.
    if (copy.isEmpty()) {
        m_ui.messageBox(notKept.arg(path), UserInterface::Critical);
        return false;
    }
    // The whole file is kept: nothing of it is left for a later save to lose.
    m_originalKept = true;
    // Both values go in with one arg() call, so a "%2" inside the path itself is not replaced by
    // the copy's name.
    m_ui.messageBox(kept.arg(path, copy), UserInterface::Information);
    return true;
}

} // namespace kelvaro
