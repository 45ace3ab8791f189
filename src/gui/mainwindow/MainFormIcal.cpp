// The iCalendar commands of the File menu: every message out to a calendar file, and the events
// of a calendar file in as messages.
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/WindowOpening.h"
#include "ical/ImportMerge.h"
#include "store/FileSafety.h"
#include "sync/CalendarService.h"

#include <QFileInfo>

namespace kelvaro {

// Imports a calendar file the user picks. The board is rebuilt only when importCalendarFile
// returns true.
void MainForm::mImport_ics_Click()
{
    m_state.AutoClose = false;
    const QString path = m_windows.askCalendarFile(WindowOpening::CalendarFileUse::Import, this);
    // An empty path ends the command with nothing read, but AutoClose stays cleared.
    if (path.isEmpty())
        return;
    // Passed on as a callback: importCalendarFile supplies the bytes and the defaults, and
    // m_calendars turns them into messages.
    const auto read = [this](const QByteArray& bytes, const ImportDefaults& defaults) {
        return m_calendars.readCalendar(bytes, defaults);
    };
    if (importCalendarFile(m_ctx, path, read))
        UpdateBoard();
}

void MainForm::mExport_ics_Click()
{
    m_state.AutoClose = false;
    QString path = m_windows.askCalendarFile(WindowOpening::CalendarFileUse::Export, this);
    if (path.isEmpty())
        return;
    // Only a name without a suffix gets one: "plan" becomes "plan.ics", while "plan.txt" stays as
    // chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ics");
    const CalendarExport calendar = m_calendars.exportCalendar(m_state, m_locale, m_clock.now());
    // Checked before the file is written, so a failed export leaves a file already at that path as
    // it was.
    if (!calendar.error.isEmpty()) {
        m_ui.messageBox(calendar.error + QStringLiteral(" Nothing was exported."),
                        UserInterface::Critical);
        return;
    }
    QString error;
    if (!writeFileAtomically(path, calendar.text, &error)) {
        m_ui.messageBox(QStringLiteral("Error: the file \"%1\" could not be written (%2). "
                                       "Nothing was exported.")
                            .arg(path, error),
                        UserInterface::Critical);
        return;
    }
    // Both values go into one arg() call, so a "%1" inside the file name is not taken for a
    // placeholder. One event gives "1 message", none gives "0 messages".
    QString notice =
        QStringLiteral("%1 exported to \"%2\".")
            .arg(calendar.events == 1 ? QStringLiteral("1 message")
                                      : QStringLiteral("%1 messages").arg(calendar.events),
                 QFileInfo(path).fileName());
    if (calendar.undated > 0)
        notice += QStringLiteral(" %1 without a readable date left out.").arg(calendar.undated);
    m_ui.showNotice(notice);
}

} // namespace kelvaro
