// Coming up and going down: the load sequence of the main window, and its exit sequence whatever
// starts it (Exit, the tray's Close, the close box).
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/SyncSchedule.h"
#include "gui/mainwindow/TickTimer.h"
#include "gui/widgets/ClockBox.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/SingleInstance.h"
#include "store/ListMaintenance.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

namespace kelvaro {

bool MainForm::loadFiles(StoreContext ctx, const QStringList& arguments,
                         const QString& programFolder, SingleInstance& instance)
{
    if (!instance.tryAcquire()) {
        ctx.ui.showNotice(SecondInstanceNotice.toString());
        Delay(2000);
        return false;
    }

    SharedState& s = ctx.state;
    s.AppDir = programFolder + u'/';
    s.OptionsFile = s.AppDir + QStringLiteral("Kelvaro.dat");
    s.NotesFile = programFolder + QStringLiteral("/Notes.dat");
    s.TextBackColor = 0xFFFFFF;
    s.SaveBlocked = false;
    // No window follows the store's announcements or its board updates yet: the main window,
    // built next, shows what was read.
    ReadOptions(ctx);

    if (autoLaunchRefused(arguments, s, ctx.clock.now())) {
        ctx.ui.showNotice(AutoLaunchAbortNotice.toString());
        return false;
    }
    s.FirstUse = false;
    s.AlarmShowing = false;
    LoadMessages(ctx);
    return true;
}

bool MainForm::Form_Load(const QStringList& arguments, const QString& programFolder,
                         SingleInstance& instance)
{
    if (!loadFiles(m_ctx, arguments, programFolder, instance))
        return false;
    showLoadedFiles();
    return true;
}

void MainForm::showLoadedFiles()
{
    CenterForm(this);
    m_trayIconDue = true;
    const QDateTime now = m_clock.now();
    The_Time->setText(clockText(now.time()));
    // Activation does this too, but a window started behind another one is not activated.
    Datum_Box->setText(m_locale.shortDate(now.date()));
    applyTextBackColor();
    Klok->start(1000);

    m_lastAlarmCheck = readLastAlarmCheck(alarmCheckFile(m_state.AppDir));
    collectMissedAlarms();
    watchMessageFile();
    m_state.JustLoaded = true;
    Update_Delay->start();
    positionWindow();
}

void MainForm::positionWindow()
{
    CenterForm(this);
    if (m_state.MainLeft == 0 && m_state.MainTop == 0)
        return;
    const Twips twips(logicalDpiY());
    move(twips.toPixels(m_state.MainLeft), twips.toPixels(m_state.MainTop));
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool MainForm::Form_Unload()
{
    // Once is enough: closing the other windows, or the end of the program, may bring another
    // close request while the first one is still at work.
    if (m_unloading)
        return true;
    m_unloading = true;

    // A window that stays open (notes whose saving failed) keeps the program running, so that
    // what it holds is not lost.
    if (!UnloadAllForms(this)) {
        m_unloading = false;
        return false;
    }
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (m_state.RemoveOutdatedOption)
        RemoveOutdated(m_ctx);
    // A sync under way gets a few seconds; what it did not send goes next time.
    if (m_syncSchedule)
        m_syncSchedule->finish();
    // Only a program that looked for missed alarms at its start may say it has seen them all: a
    // refused launch that comes here would otherwise hide them from the next start.
    if (m_lastAlarmCheck.isValid()) {
        m_lastAlarmCheck = m_clock.now();
        saveAlarmCheck();
    }

    if (windowPlacesKnown()) {
        const Twips twips(logicalDpiY());
        // pos(), not x(): for a window placed before it was first shown, x() leaves out the
        // frame.
        const QPoint place = pos();
        updateOptions(m_ctx, [&](SharedState& s) {
            s.MainLeft = twips.fromPixels(place.x());
            s.MainTop = twips.fromPixels(place.y());
        });
    }

    hide();
    IconUpdate(false);
    // The program lives on without windows once the tray icon is there, so it ends explicitly.
    QCoreApplication::quit();
    return true;
}

} // namespace kelvaro
