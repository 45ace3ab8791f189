#pragma once

#include "gui/alarms/AlarmBoard.h"
#include "store/AlarmMinutes.h"
#include "store/MissedAlarms.h"
#include "store/StoreContext.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace kelvaro {

class Board;
class CalendarService;
class FileWatch;
class SingleInstance;
class Sound;
class SyncSchedule;
class TickTimer;
class TrayMinimizer;
class Twips;
class WindowOpening;

// The main window: the clock and date, the menus and command buttons, and the board of four
// messages a page (Board); minimizing is left to a TrayMinimizer. Its timers drive what happens
// without the user: the clock (Klok), the deferred rebuild (Update_Delay) and the auto-minimize
// (Auto_Close_Timer); the board's Show_Delay turns the pages.
//
// It follows what the store announces: the settings and the message table it shows. Every other
// window opens through `windows`.
//
// Controls and timers carry the program's names as object names ("Message1_Title", "Show_Delay"),
// so tests find them with findChild().
class MainForm final : public QMainWindow, public AlarmBoard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainForm)
public:
    // ctx carries the store's announcements; calendars write and read the iCalendar files.
    MainForm(const StoreContext& ctx, Sound& sound, WindowOpening& windows,
             CalendarService& calendars, QWidget* parent = nullptr);
    ~MainForm() override;

    // The load sequence: single instance, files, settings, the refused auto-launch, clock,
    // messages and position. False when the program must end instead of showing the window.
    // programFolder holds the settings, notes and default message file; instance is taken for
    // the life of the program.
    bool Form_Load(const QStringList& arguments, const QString& programFolder,
                   SingleInstance& instance);
    // The same in two steps, for a start-up that reads its files before it builds the window
    // (the files need no font, the window waits for the fonts): first the files, which may end
    // the program (false) ...
    static bool loadFiles(StoreContext ctx, const QStringList& arguments,
                          const QString& programFolder, SingleInstance& instance);
    // ... then, in the window built after them, the clock, the missed alarms, the watch on the
    // message file and the position.
    void showLoadedFiles();
    // The exit sequence: other windows closed, outdated messages removed, position saved.
    // False when another window would not close (its work could not be saved): the program
    // then goes on.
    bool Form_Unload();

    // The user's Startup, desktop and applications folders, looked up before a shortcut is made.
    void GetSystemDirs();

    // Rebuilds the board after the records changed: display list, counts, and the page timer
    // restarted from the current page. The message file's watch follows MessageFile.
    void UpdateBoard();

    // Adds (true) or removes (false) the tray icon.
    void IconUpdate(bool show);
    // Brings the window back from minimized (from the tray, its menu or the clock icon), or to
    // the front when it is up; the clock icon closes and the clock ticks every second again.
    void restoreWindow();
    // Gives the text boxes the colour TextBackColor.
    void applyTextBackColor();

    // Ends the process at once, without saving: the clock calls it when the date jumped.
    // Tests put a recorder in its place.
    void setEndProcess(std::function<void()> endProcess);

    // When the program syncs with its calendar account; none: it never syncs.
    void setSyncSchedule(SyncSchedule* schedule);
    // Says in the board's corner how the last sync went.
    void showSyncStatus();

    // The tray icon's pop-up menu, its first item the default.
    QMenu* trayMenu() const;

    // The board the alarm window rings over.
    QString dateCaption(int slot) const override;
    void setDateCaption(int slot, const QString& caption) override;
    void setClockText(const QString& text) override;

    // Shows the messages of a file read again, as opening a file does: the board rebuilt from
    // its first page on. The message list, when open, follows by itself.
    void showLoadedMessages();
    // Watches MessageFile from now on, for changes made outside the program.
    void watchMessageFile();
    // The watch on the message file, for tests.
    FileWatch* messageFileWatch() const { return m_messageWatch; }

    // Reads the system's short date format as it is now; the clock ends the program when it
    // differs from the format read when this is set (at construction: the system's own).
    void setSystemDateFormat(std::function<QString()> systemDateFormat);

    bool FormActive = false;

public slots:
    void Show_Delay_Timer();
    void Klok_Timer();
    void Update_Delay_Timer();
    void Auto_Close_Timer_Timer();
    void Command4_Click();
    void Edit_Message_Click();
    void Simple_Click();
    void Edit_Notes_Click();
    void Options_Button_Click();
    void mCheck_Messages_Click();
    void mNew_file_Click();
    void mOpen_file_Click();
    void mSave_As_Click();
    void mImport_ics_Click();
    void mExport_ics_Click();
    void mSync_Click();
    void mSyncNow_Click();
    void mQuit_Click();
    void mSound_Click();
    void mSpecialSound_Click();
    void mShortcut_Click();
    void mHelpMain_Click();
    void mAbout_Click();
    void mTrayOpen_Click();
    void mTrayAboiut_Click();
    void mTrayClose_Click();
    void Form_Activate();
    void Form_Deactivate();
    void New_Message_Click();
    // A double-click on the title or body of board slot 1 to 4: that message in the editor.
    void Message_DblClick(int slot);
    // The message file may have changed on disk: read again when someone else changed it.
    void MessageFile_Changed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PickMode { OpenFile, SaveAs, Sound, AlarmSound };

    void buildLeftColumn(QWidget* client, const Twips& twips);
    void buildMenus();
    void buildTrayMenu();
    void openFilePicker(PickMode mode);
    // What this window follows of a change of the settings: the tray icon for the minimize mode,
    // the page timer's delay when it changed, the text colour.
    void followSettings();
    bool isNormalState() const;
    void checkAlarms(const QDateTime& now);
    // Makes the tray icon the load sequence left for later, once the first page is painted.
    void trayIconOnceIdle();
    void endForChangedDateFormat();
    // When the date box holds another day in the program's own date format, the date moved on
    // (midnight, a resume, a clock set by hand): the box shows today and the board is rebuilt for
    // it. True when it was.
    bool rollOverTo(const QString& today);
    void positionWindow();
    // Looks for the alarms of earlier days that came since the last look (the program off, the
    // computer asleep, the clock moved on) and remembers now as the last look. Runs before the
    // board rolls repeating dates past them; what it finds waits for showMissedAlarms.
    void collectMissedAlarms();
    // Opens the list of the missed alarms collected, when there are any.
    void showMissedAlarms();
    // Writes the moment of the last look for alarms to its file, for the next start.
    void saveAlarmCheck();

    SharedState& m_state;
    const Clock& m_clock;
    const DateLocale& m_locale;
    Sound& m_sound;
    UserInterface& m_ui;
    StoreContext m_ctx;
    WindowOpening& m_windows;
    CalendarService& m_calendars;
    std::function<void()> m_endProcess;
    FileWatch* m_messageWatch = nullptr;
    SyncSchedule* m_syncSchedule = nullptr;
    bool m_unloading = false;
    std::function<QString()> m_systemDateFormat;
    QString m_startDateFormat;
    // When alarms were last looked for; invalid until the load sequence has looked.
    QDateTime m_lastAlarmCheck;
    bool m_alarmCheckUnsaved = false;
    QList<MissedAlarm> m_missedAlarms;
    AlarmMinutes m_alarmMinutes;
    // The load sequence leaves the tray icon to be made once the first page is on the screen:
    // making it reaches the session bus (and starts one where none runs) and draws the icon's
    // sizes, which the first page need not wait for.
    bool m_trayIconDue = false;

    QLineEdit* The_Time = nullptr;
    QLineEdit* Datum_Box = nullptr;
    std::array<QPushButton*, 6> m_commandButtons{};
    Board* m_board = nullptr;
    TrayMinimizer* m_minimizer = nullptr;

    TickTimer* Klok = nullptr;
    QTimer* Update_Delay = nullptr;
    QTimer* Auto_Close_Timer = nullptr;
};

} // namespace kelvaro
