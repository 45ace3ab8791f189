#include "gui/mainwindow/WindowUserInterface.h"

#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/Notify.h"
#include "gui/settings/FileSelector.h"
#include "gui/widgets/BusyPointer.h"
#include "platform/Shortcuts.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace kelvaro {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case UserInterface::Critical:
        return QMessageBox::Critical;
    case UserInterface::Question:
        return QMessageBox::Question;
    case UserInterface::Exclamation:
        return QMessageBox::Warning;
    case UserInterface::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons in the order they stand, the first being the default unless the style says the
// second.
QList<QMessageBox::StandardButton> buttonsOf(int style)
{
    switch (style & 7) {
    case UserInterface::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case UserInterface::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case UserInterface::RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

UserInterface::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return UserInterface::Answer::Cancel;
    case QMessageBox::Yes:
        return UserInterface::Answer::Yes;
    case QMessageBox::No:
        return UserInterface::Answer::No;
    case QMessageBox::Retry:
        return UserInterface::Answer::Retry;
    default:
        return UserInterface::Answer::Ok;
    }
}

} // namespace

WindowUserInterface::WindowUserInterface(SharedState& state, const Clock& clock,
                                         const DateLocale& locale, Sound& sound)
    : m_state(state), m_clock(clock), m_locale(locale), m_sound(sound)
{
}

void WindowUserInterface::setMainForm(MainForm* form)
{
    m_mainForm = form;
}

QWidget* WindowUserInterface::boxParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // A minimized main window is hidden; a box over it would not be seen.
    if (m_mainForm && m_mainForm->isVisible() && !m_mainForm->isMinimized())
        return m_mainForm;
    return nullptr;
}

UserInterface::Answer WindowUserInterface::messageBox(const QString& text, int style,
                                                      const QString& title)
{
    QMessageBox box(iconOf(style), title.isEmpty() ? QStringLiteral("Kelvaro") : title, text,
                    QMessageBox::NoButton, boxParent());
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(style);
    for (QMessageBox::StandardButton button : buttons)
        box.addButton(button);
    box.setDefaultButton((style & DefaultButton2) && buttons.size() > 1 ? buttons[1]
                                                                        : buttons.first());
    // Closing the box answers like its last button: No, Cancel, or the only OK.
    box.setEscapeButton(buttons.last());
    return answerOf(box.exec());
}

void WindowUserInterface::showNotice(const QString& text)
{
    ShowNotice(text, boxParent());
}

void WindowUserInterface::setBusy(bool busy)
{
    if (busy) {
        m_busySet.push_back(beginBusyPointer(Qt::WaitCursor));
    } else if (!m_busySet.empty()) {
        endBusyPointer(m_busySet.back());
        m_busySet.pop_back();
    }
}

void WindowUserInterface::updateBoard()
{
    if (m_mainForm)
        m_mainForm->UpdateBoard();
}

void WindowUserInterface::closeClockIcon()
{
    // The main window's, which need not be at hand: the settings may go back to their defaults
    // before it is made.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* icon = qobject_cast<IconClock*>(window); icon && icon->isVisible())
            icon->discard();
    }
}

void WindowUserInterface::showFilePicker()
{
    // Guarded: the window it opens over may go away while it waits, taking the picker with it.
    QPointer<FileSelector> picker =
        new FileSelector(m_state, m_clock, m_locale, *this, boxParent());
    picker->exec();
    delete picker;
    // The picker may have opened, named or created another message file.
    if (m_mainForm)
        m_mainForm->watchMessageFile();
}

void WindowUserInterface::getSystemDirs()
{
    GetSystemDirs(m_state, *this, m_folders);
}

void WindowUserInterface::createStartupShortcut()
{
    CreateStartupShortcut(m_state, *this);
}

void WindowUserInterface::createDesktopShortcut()
{
    CreateDesktopShortcut(m_state, *this);
}

int WindowUserInterface::audioOutputCount()
{
    return m_sound.outputDeviceCount();
}

QSize WindowUserInterface::screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace kelvaro
