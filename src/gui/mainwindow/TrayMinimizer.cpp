#include "gui/mainwindow/TrayMinimizer.h"

#include "gui/mainwindow/IconClock.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/StatusNotifierTray.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace kelvaro {

namespace {

// The tray's mouse events by the numbers the tray handler and its listeners know them by.
constexpr int LeftButtonUp = 0x202;
constexpr int LeftDoubleClick = 0x203;
constexpr int RightButtonDown = 0x204;
constexpr int MiddleButtonUp = 0x208;

int mouseMessage(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return LeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return LeftDoubleClick;
    case QSystemTrayIcon::Context:
        return RightButtonDown;
    case QSystemTrayIcon::MiddleClick:
        return MiddleButtonUp;
    default:
        return 0;
    }
}

const QString NoTrayNotice = QStringLiteral(
    "This desktop has no system tray. Kelvaro is minimized to the clock icon instead.");

} // namespace

TrayMinimizer::TrayMinimizer(const StoreContext& ctx, QWidget* window)
    : QObject(window), m_ctx(ctx), m_window(window)
{
    setObjectName(QStringLiteral("TrayMinimizer"));
    m_window->installEventFilter(this);
}

TrayMinimizer::~TrayMinimizer()
{
    // A top-level window of its own, so that hiding the main window leaves it up.
    delete m_iconClock;
}

bool TrayMinimizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        Form_Resize();
    return QObject::eventFilter(watched, event);
}

bool TrayMinimizer::trayAvailable() const
{
    return m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayMinimizer::setSystemTrayAvailable(std::function<bool()> available)
{
    m_trayAvailable = std::move(available);
}

void TrayMinimizer::Form_Resize()
{
    if (m_window->windowState() & Qt::WindowMinimized) {
        const QString& mode = m_ctx.state.MinimizeMode;
        const bool toTray = mode == u"TASKBAR";
        const bool toIcon = mode == u"ICON" || mode == u"ICON AND TASKBAR";
        // Any other mode: minimized like any window, to the taskbar.
        if (!toTray && !toIcon)
            return;
        const bool trayHere = trayAvailable();
        m_hiddenByMinimize = true;
        m_window->hide();
        // Never into a tray that is not there: the window would be out of reach.
        if (toIcon || !trayHere)
            showClockIcon();
        if (!toIcon && !trayHere)
            sayNoTray();
        return;
    }
    m_hiddenByMinimize = false;
    if (IconClock* icon = clockIcon())
        icon->close();
    emit restored();
}

void TrayMinimizer::restoreWindow()
{
    if (m_window->windowState() & Qt::WindowMinimized)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    else if (m_hiddenByMinimize)
        // The window system put the hidden window back to normal by itself: still hidden, so
        // come back as from minimized.
        Form_Resize();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool TrayMinimizer::windowUp() const
{
    return !(m_window->windowState() & Qt::WindowMinimized) && !m_hiddenByMinimize;
}

IconClock* TrayMinimizer::clockIcon() const
{
    return m_iconClock && m_iconClock->isVisible() ? m_iconClock.data() : nullptr;
}

void TrayMinimizer::showClockIcon()
{
    if (!m_iconClock)
        m_iconClock = new IconClock(m_ctx, [this] { restoreWindow(); });
    m_iconClock->show();
}

void TrayMinimizer::sayNoTray()
{
    if (m_noTraySaid)
        return;
    m_noTraySaid = true;
    // Once the window has gone: the notice stays two seconds, and minimizing should not wait.
    QTimer::singleShot(0, this, [this] { m_ctx.ui.showNotice(NoTrayNotice); });
}

void TrayMinimizer::applyOptions()
{
    IconUpdate(m_ctx.state.MinimizeMode != u"ICON");
    // Hidden in the tray that the new mode just took away: the clock icon is the way back.
    if (m_hiddenByMinimize && !clockIcon() && !(IconIsOn && trayAvailable()))
        showClockIcon();
    // A clock icon on the screen now keeps to "Clock icon always on top" as it is now.
    if (IconClock* icon = clockIcon())
        SetOnTop(icon, m_ctx.state.ClockOnTop);
}

void TrayMinimizer::IconUpdate(bool show)
{
    if (show) {
        if (!m_trayIcon) {
            m_trayIcon = new QSystemTrayIcon(this);
            m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
            connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        // A StatusNotifierItem host knows no double-click: its click is the
                        // activation that brings the window back.
                        if (m_notifierTray && reason == QSystemTrayIcon::Trigger)
                            reason = QSystemTrayIcon::DoubleClick;
                        TrayIcon_MouseEvent(mouseMessage(reason));
                    });
            // Asked as Qt's tray icon asks, at the same moment: once, when the icon is made.
            m_notifierTray = statusNotifierTray();
            offerMenuToTray();
        }
        m_trayIcon->setIcon(WindowIcon());
        m_trayIcon->setToolTip(m_window->windowTitle());
        // Shown even where no tray is up yet: the icon appears when one starts.
        m_trayIcon->show();
        IconIsOn = true;
        return;
    }
    if (IconIsOn && m_trayIcon)
        m_trayIcon->hide();
    IconIsOn = false;
}

void TrayMinimizer::setTrayMenu(QMenu* menu)
{
    m_trayMenu = menu;
    offerMenuToTray();
}

void TrayMinimizer::offerMenuToTray()
{
    // A StatusNotifierItem host draws the menu itself, from the one the icon exports; an X11 tray
    // only reports the click, and the menu pops up below.
    if (m_notifierTray && m_trayIcon && m_trayMenu)
        m_trayIcon->setContextMenu(m_trayMenu);
}

QMenu* TrayMinimizer::trayMenu() const
{
    return m_trayMenu;
}

void TrayMinimizer::TrayIcon_MouseEvent(int message)
{
    // The menu, the restored window and the listeners may run events of their own before this
    // returns.
    if (TrayBusy)
        return;
    TrayBusy = true;
    if (message >= 0x201 && message <= 0x206) {
        emit trayMouseEvent(message);
        if (message == LeftDoubleClick) {
            restoreWindow();
        } else if (message == RightButtonDown && m_trayMenu && !m_notifierTray) {
            const QList<QAction*> actions = m_trayMenu->actions();
            for (QAction* action : actions) {
                if (action->objectName() == u"mTrayOpen")
                    m_trayMenu->setDefaultAction(action);
            }
            m_trayMenu->popup(QCursor::pos());
        }
    }
    TrayBusy = false;
}

} // namespace kelvaro
