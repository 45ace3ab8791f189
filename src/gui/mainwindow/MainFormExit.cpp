// Going down: the exit sequence, whatever starts it (Exit, the tray's Close, the close box).
#include "gui/mainwindow/MainForm.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/ListMaintenance.h"
#include "store/Settings.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace kelvaro {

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

    const Twips twips(logicalDpiY());
    // pos(), not x(): for a window placed before it was first shown, x() leaves out the frame.
    const QPoint place = pos();
    UpdateOptions(m_ctx, [&](SharedState& s) {
        s.MainLeft = twips.fromPixels(place.x());
        s.MainTop = twips.fromPixels(place.y());
    });

    hide();
    IconUpdate(false);
    // The program lives on without windows once the tray icon is there, so it ends explicitly.
    QCoreApplication::quit();
    return true;
}

} // namespace kelvaro
