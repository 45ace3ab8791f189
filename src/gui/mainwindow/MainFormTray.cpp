// The tray icon: put up and taken down with the minimize mode, and what its mouse events do.
#include "gui/mainwindow/MainForm.h"
#include "gui/widgets/ProgramIcon.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace kelvaro {

namespace {

// The tray's mouse events by the numbers the tray handler and its owner know them by.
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

} // namespace

void MainForm::IconUpdate(bool show)
{
    if (show) {
        if (!m_trayIcon) {
            m_trayIcon = new QSystemTrayIcon(this);
            m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
            connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        TrayIcon_MouseEvent(mouseMessage(reason));
                    });
        }
        m_trayIcon->setIcon(ProgramIcon());
        m_trayIcon->setToolTip(windowTitle());
        // Shown even where no tray is up yet: the icon appears when one starts.
        m_trayIcon->show();
        IconIsOn = true;
        return;
    }
    if (IconIsOn && m_trayIcon)
        m_trayIcon->hide();
    IconIsOn = false;
}

void MainForm::SetCallback(QObject* owner)
{
    Owner = owner;
}

void MainForm::setTrayMenu(QMenu* menu)
{
    m_trayMenu = menu;
}

void MainForm::setSystemTrayAvailable(std::function<bool()> available)
{
    m_trayAvailable = std::move(available);
}

void MainForm::TrayIcon_MouseEvent(int message)
{
    // The menu and the restored window may run events of their own before this returns.
    if (TrayBusy)
        return;
    TrayBusy = true;
    if (message >= 0x201 && message <= 0x206) {
        if (Owner && Owner->metaObject()->indexOfMethod("TrayIconCallback(int)") >= 0)
            QMetaObject::invokeMethod(Owner, "TrayIconCallback", Q_ARG(int, message));
        if (message == LeftDoubleClick) {
            restoreWindow();
        } else if (message == RightButtonDown && m_trayMenu) {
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
