#pragma once

#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TickTimer.h"
#include "support/Controls.h"
#include "support/FakeDesktopNotifications.h"
#include "support/FakeSound.h"
#include "support/FakeWindowOpening.h"
#include "support/StoreFixture.h"
#include "sync/CalendarModule.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kelvaro::test {

// A main window over a fresh shared state, with a fake clock (15 March 2026, 10:00), scripted
// boxes, recorded sounds, the other windows recorded instead of opened, and an end of the process
// that only counts.
struct MainFormFixture : StoreFixture {
    MainFormFixture()
    {
        state.SoundFile = QStringLiteral("today.wav");
        form.setEndProcess([this] { ++processEnds; });
        windows.alarm = [this](AlarmBoard&) { alarmsOpened << state.AlarmRow; };
    }

    // count records dated from the day after tomorrow on, one a day, so that none is due today.
    void addEntries(int count)
    {
        for (int i = 0; i < count; ++i)
            add(today().addDays(2 + i), QStringLiteral("Entry %1").arg(i + 1));
    }

    template <typename T> T* child(const QString& name) { return controlOf<T>(&form, name); }
    QString title(int slot) { return child<QLineEdit>(slotName(slot, "Title"))->text(); }
    QString body(int slot) { return child<QPlainTextEdit>(slotName(slot, "Body"))->toPlainText(); }
    QString caption(int slot) { return child<QGroupBox>(slotName(slot, "Date"))->title(); }
    QColor captionColour(int slot)
    {
        return child<QGroupBox>(slotName(slot, "Date"))->palette().color(QPalette::WindowText);
    }
    QString pageNumber() { return child<QLabel>(QStringLiteral("PageNumber"))->text(); }
    QPushButton* back() { return child<QPushButton>(QStringLiteral("Back")); }
    QPushButton* forward() { return child<QPushButton>(QStringLiteral("Forward")); }
    TickTimer* showDelay() { return child<TickTimer>(QStringLiteral("Show_Delay")); }
    TickTimer* klok() { return child<TickTimer>(QStringLiteral("Klok")); }
    QTimer* updateDelay() { return child<QTimer>(QStringLiteral("Update_Delay")); }
    QTimer* autoClose() { return child<QTimer>(QStringLiteral("Auto_Close_Timer")); }
    QLineEdit* datumBox() { return child<QLineEdit>(QStringLiteral("Datum_Box")); }

    // Lets timers that are due as soon as the event loop is idle tick.
    static void runIdleTicks()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QString slotName(int slot, const char* part)
    {
        return QStringLiteral("Message%1_%2").arg(slot).arg(QLatin1String(part));
    }

    FakeSound sound;
    FakeDesktopNotifications notifications;
    FakeWindowOpening windows;
    // The calendar module the build made, loaded at the first iCalendar command.
    CalendarModule calendars{{QStringLiteral(KELVARO_BUILT_MODULES)}};
    MainForm form{ctx, sound, windows, calendars};
    int processEnds = 0;
    QList<int> alarmsOpened;
};

} // namespace kelvaro::test
