// Coming up: the load sequence of the main window.
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TickTimer.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/SingleInstance.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <QLineEdit>
#include <QTimer>

namespace kelvaro {

// Returns false when the start is refused, either by a running instance or by the auto-launch
// check; no messages are loaded then. The settings are read early because the later steps depend
// on them.
bool MainForm::Form_Load(const QStringList& arguments, const QString& programFolder,
                         SingleInstance& instance)
{
    if (!instance.tryAcquire()) {
        m_ui.showNotice(SecondInstanceNotice.toString());
        Delay(2000);
        return false;
    }
    CenterForm(this);

    SharedState& s = m_state;
    // The folder is expected without a trailing slash, since one is added here and for the notes
    // file.
    s.AppDir = programFolder + u'/';
    s.OptionsFile = s.AppDir + QStringLiteral("Kelvaro.dat");
    s.NotesFile = programFolder + QStringLiteral("/Notes.dat");
    s.TextBackColor = 0xFFFFFF;
    s.SaveBlocked = false;
    ReadOptions(m_ctx);

    if (AutoLaunchRefused(arguments, s, m_clock.now())) {
        m_ui.showNotice(AutoLaunchAbortNotice.toString());
        return false;
    }
    // Placed after the refusals, so a refused start puts up no tray icon. Only "ICON" goes without
    // one; "ICON AND TASKBAR" gets it.
    if (s.MinimizeMode != u"ICON")
        IconUpdate(true);
    s.FirstUse = false;
    s.AlarmShowing = false;

    const QDateTime now = m_clock.now();
    The_Time->setText(now.time().toString(QStringLiteral("hh:mm:ss")));
    // Activation does this too, but a window started behind another one is not activated.
    Datum_Box->setText(m_locale.shortDate(now.date()));
    applyTextBackColor();
    Klok->start(1000);

    LoadMessages(m_ctx);
    watchMessageFile();
    s.JustLoaded = true;
    Update_Delay->start();
    positionWindow();
    return true;
}

void MainForm::positionWindow()
{
    CenterForm(this);
    // Both at zero counts as no saved place, and the window stays centred. A place of 0 and 300 is
    // still used.
    if (m_state.MainLeft == 0 && m_state.MainTop == 0)
        return;
    // The vertical resolution serves both directions, as it does when the place is saved, so the
    // two conversions match.
    const Twips twips(logicalDpiY());
    move(twips.toPixels(m_state.MainLeft), twips.toPixels(m_state.MainTop));
}

} // namespace kelvaro
