// What OK and Cancel do in each mode of the file picker.
#include "gui/settings/FileSelector.h"
#include "store/MessageFile.h"
#include "store/PathRoutines.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <QFileInfo>
#include <QLineEdit>

namespace kelvaro {

namespace {

const QString Rmf = QStringLiteral(".rmf");

// A typed name gets ".rmf" unless ".rmf" (in any case) begins within its last five characters,
// so "report.RMF" stays as typed. Names of four characters or fewer always get it: ".rmf" alone
// is no name.
QString withRmfExtension(const QString& name)
{
    if (name.size() <= 4)
        return name + Rmf;
    return name.indexOf(Rmf, name.size() - 5, Qt::CaseInsensitive) >= 0 ? name : name + Rmf;
}

constexpr int ConfirmStyle =
    UserInterface::YesNo | UserInterface::Question | UserInterface::DefaultButton2;
const QString ConfirmTitle = QStringLiteral("Please confirm");

} // namespace

void FileSelector::Command1_Click()
{
    const QString chosen = selectedFile();
    QString path = chosen.isEmpty() ? QString() : inFolder(chosen);

    if (isSaveMode() && !Current_File->text().isEmpty()) {
        if (!saveUnderName(&path))
            return;
    } else if (m_mode == Mode::NewFile) {
        // Leaving without a name would leave the new table with no file for the next save to
        // go to: the same as Cancel.
        reject();
        return;
    } else if (m_mode == Mode::OpenFile && path.toUpper().contains(QStringLiteral(".RMF"))) {
        if (FileExists(path) && !openMessageFile(path))
            return;
    } else if (m_mode == Mode::Sound && path.toUpper().contains(QStringLiteral(".WAV"))) {
        if (FileExists(path))
            m_state.SoundFile = path;
    } else if (m_mode == Mode::AlarmSound && path.toUpper().contains(QStringLiteral(".WAV"))) {
        if (FileExists(path))
            m_state.AlarmSoundFile = path;
    } else {
        m_ui.messageBox(QStringLiteral("No file selected. Nothing changed"), UserInterface::Ok);
        path.clear();
    }

    if (m_mode != Mode::SaveAs && !path.isEmpty() && !FileExists(path))
        m_ui.messageBox(QStringLiteral("Unknown error. File selected not valid. Possibly problem "
                                       "with zero-length file"),
                        UserInterface::Ok);
    accept();
}

bool FileSelector::saveUnderName(QString* path)
{
    if (Current_File->text().contains(u'/')) {
        Current_File_Change();
        return false;
    }
    const QString name = withRmfExtension(Current_File->text());
    Current_File->setText(name);
    if (name.startsWith(u'.')) {
        // Such a file is hidden here: the lists would not show it and the next start would not
        // find it, but make a new file over it.
        m_ui.messageBox(QStringLiteral("\"%1\" would be a hidden file, which Kelvaro cannot find "
                                       "again. Please enter a filename that does not begin with "
                                       "a period.")
                            .arg(name),
                        UserInterface::Exclamation);
        return false;
    }
    const QString target = inFolder(name);
    // Anything of that name counts, hidden or not: it is about to be replaced.
    if (QFileInfo::exists(target) &&
        m_ui.messageBox(QStringLiteral("File ") + target + QStringLiteral(" exists. Overwrite?"),
                        ConfirmStyle, ConfirmTitle) != UserInterface::Answer::Yes)
        return false;

    const QString previous = m_state.MessageFile;
    m_state.MessageFile = target;
    m_ui.showNotice(QStringLiteral("Saving messagefile as: ") + FileNameOf(target));
    // The settings name the new file only once it has been written: after a failed save they
    // still name the old one, and the picker stays open for another folder or name.
    if (!SaveMessages(m_ctx)) {
        m_state.MessageFile = previous;
        return false;
    }
    updateOptions(m_ctx, [&target](SharedState& s) { s.MessageFile = target; });
    *path = target;
    return true;
}

bool FileSelector::openMessageFile(const QString& path)
{
    SharedState& s = m_state;
    // The table in memory is saved before another replaces it. When that fails (the user has
    // been told why), loading would lose what was not saved, so the user decides.
    if (!s.SaveBlocked && !SaveMessages(m_ctx) &&
        m_ui.messageBox(QStringLiteral("The messages in memory could not be saved. Open \"%1\" "
                                       "anyway? What was not saved will be lost.")
                            .arg(FileNameOf(path)),
                        ConfirmStyle, ConfirmTitle) != UserInterface::Answer::Yes)
        return false;

    updateOptions(m_ctx, [&path](SharedState& settings) { settings.MessageFile = path; });
    m_ui.showNotice(QStringLiteral("Reading messagefile: ") + FileNameOf(path));
    // The start-up reader: a file that cannot be read whole is copied aside and the user told.
    LoadMessages(m_ctx);
    s.JustLoaded = true;
    m_ui.updateBoard();
    return true;
}

void FileSelector::returnToOldMessageFile()
{
    // The settings still name the file that was open before the new one was started. Starting a
    // new file was the user's doing, which keeps auto-minimize off for the rest of the run.
    const bool autoClose = m_state.AutoClose;
    ReadOptions(m_ctx);
    m_state.AutoClose = autoClose;
    LoadMessages(m_ctx);
    m_ui.updateBoard();
}

void FileSelector::reject()
{
    if (m_mode == Mode::NewFile) {
        if (m_ui.messageBox(QStringLiteral("A filename must be specified. Return to old "
                                           "messagefile?"),
                            ConfirmStyle, ConfirmTitle) != UserInterface::Answer::Yes)
            return;
        returnToOldMessageFile();
    }
    QDialog::reject();
}

} // namespace kelvaro
