/*
 * Maps a help topic to the heading and body text of its page, with no state and no side effects.
 * HelpPage calls it in two ways: its constructor goes through AllHelpTopics and measures each
 * heading to fix the window's width, and showTopic fetches one page to display. The heading
 * reaches its label as plain text. The body is split at each line break, and the start and
 * punctuation of a line decide whether it is laid out as a paragraph or as a list item. The line
 * breaks, step numbers and spaced hyphens in these strings therefore control layout as well as
 * wording.
 */
#include "gui/help/HelpTexts.h"

namespace kelvaro {

// Every page has to fit its window without scrolling: tst_help checks it. A page that grows
// past that is better split or shortened than hidden below the window's edge.
HelpPageText helpPageText(HelpTopic topic)
{
    // The order of the cases has no effect on the result. There is no default, so a compiler that
    // warns about unhandled enumerators can point out a topic without a page. A new topic needs
    // its enumerator, a case here and an entry in AllHelpTopics; without that entry its heading is
    // not measured and may be wider than the fixed window.
    switch (topic) {
    // Five paragraphs with an empty line between each pair: the text holds 8 line breaks, so the
    // page splits it into 9 blocks, 4 of them blank. No line starts with a step number or contains
    // a spaced hyphen, so every block gets indent 0. The text ends without a line break, because
    // one there would add a tenth, blank block and use up height.
    case HelpTopic::WhatIsKelvaro:
        // The braces fill HelpPageText in member order, heading first and text second. Both are
        // QString, so swapping them would still compile. The adjacent literals are joined into one
        // string at compile time, which is why a piece that continues a sentence ends with a
        // space; without it two words would run together. QStringLiteral also prepares the
        // character data at compile time, so fetching all the headings just to measure them costs
        // little.
        return {
            QStringLiteral("What is Kelvaro?"),
            QStringLiteral(
                "Kelvaro is not your average reminder. It is a reminder and a day planner in one: "
                "birthdays, appointments, holidays and events that come back every day, week, "
                "month or year are shown on its board up to 31 days before they happen, and an "
                "alarm can sound at the very minute an appointment begins.\n"
                "\n"
                "Keep one message for each event, or use Kelvaro as a day planner with one "
                "message for each day that lists everything you have to do on it.\n"
                "\n"
                "Repeating messages move on to their next date by themselves, and a birthday "
                "message shows the age the person reaches. A short sound tells you when something "
                "is due today.\n"
                "\n"
                "Your messages, settings and notes are kept in plain text files in Kelvaro's own "
                "folder or, when Kelvaro cannot write there (an installed program), in the folder "
                ".local/share/Kelvaro in your home folder. A message is saved when you click OK in "
                "the Message Editor, and a deletion or an alarm ended or snoozed right away; your "
                "notes when you click Exit and Save in the notebook; your options when you click "
                "OK in the Options window. When another program changes the message file (a sync "
                "program, an editor), Kelvaro reads it again and tells you; neither side's changes "
                "are lost. A file Kelvaro cannot read completely is first copied aside whole "
                "(Kelvaro.rmf.bak, for example), and Kelvaro tells you where.\n"
                "\n"
                "Kelvaro: it remembers, so you don't have to."),
        };
    // The button lines are terms with a meaning. The page recognises them by a hyphen with a space
    // on both sides, as in "Options - choose", and indents their wrapped lines by twice the width
    // of an M. "The buttons:" has no such hyphen and stays at the margin. Any line containing a
    // spaced hyphen is treated this way, so a dash written like that in a running sentence would
    // indent the whole paragraph.
    case HelpTopic::General:
        // Characters such as & and << are written as they should appear. The page escapes every
        // line before it builds its HTML, so << is not taken for the start of a tag. An entity
        // typed here would be escaped a second time: &lt; would show as those four characters
        // instead of as a single sign.
        return {
            QStringLiteral("The user interface: general"),
            QStringLiteral(
                "The Kelvaro user interface is designed to be as intuitive and simple as "
                "possible. Every button and menu command can be reached from the keyboard as "
                "well: hold Alt and press the underlined letter. Alt+O opens the Options menu; "
                "the Notes button is reached with Tab, or with Alt+E and then O.\n"
                "\n"
                "The buttons:\n"
                "New Message - write a new message.\n"
                "List & Edit Messages - see all your messages, change them or remove them.\n"
                "Simple Alarm - a kitchen timer that rings after the minutes and seconds you "
                "set.\n"
                "Notes - a notebook for whatever is not tied to a date.\n"
                "Options - choose how Kelvaro looks, sounds and behaves.\n"
                "Minimize - put Kelvaro away as a clock on the desktop and/or an icon in the "
                "system tray.\n"
                "\n"
                "The main screen:\n"
                "Double-click on any message shown in the main screen to edit it.\n"
                "Four messages are shown at a time, each under a line with its weekday, its date "
                "and how far away it is: (Today) in red, (1 day) in blue, or the number of days. "
                "An alarm time and an age are shown on that line too.\n"
                "When there are more than four messages, the pages turn by themselves; << and >> "
                "turn them by hand. Messages tells how many are shown in all."),
        };
    // The steps are recognised by digits, a full stop and a space at the very start of a line. For
    // "4. Type how many days" the matched part is the three characters "4. ", and its width
    // becomes the indent, so wrapped lines align under "Type". The numbers are plain text that
    // nothing renumbers: a step inserted in the middle means editing the ones after it.
    case HelpTopic::NewMessage:
        return {
            QStringLiteral("The user interface: entering a new message"),
            QStringLiteral(
                "Click the New Message button (or choose New Message... in the Edit menu) to open "
                "the Message Editor. Then:\n"
                "\n"
                "1. Set the date. The buttons < and > go back or forward one day, << and >> one "
                "month, <<< and >>> one year. You can also type a date in your computer's "
                "language and date format, for example Feb 14 1999, or the date as Kelvaro shows "
                "it. The weekday is shown beside the date.\n"
                "2. Type a title and the message itself. Either may stay empty, but not both.\n"
                "3. Choose how often the message comes back: for one date, every day, week, month "
                "or year. For a birthday choose Every Year, tick Birthday / anniversary and type "
                "the year of birth: the board then shows the age.\n"
                "4. Type how many days in advance the message should appear on the board, from 0 "
                "(only on the day itself) to 31.\n"
                "5. Click Set Alarm for an alarm on the message's date: choose hour and minute "
                "(24-hour clock) and, with Change, a sound of its own; Disable takes the alarm "
                "away. When the alarm goes off, OK ends it and Snooze (5 minutes) brings it back "
                "five minutes later. Both are saved at once.\n"
                "6. Click OK to save the message, or Cancel (or press Escape) to leave without "
                "saving.\n"
                "\n"
                "The desktop's notifications show an alarm too, with its buttons. Alarms missed "
                "while Kelvaro was closed are listed once at the next start."),
        };
    // Both numbered lists start at 1, which works because each line is laid out on its own,
    // without regard to the lines before it. The terminal example stays an ordinary paragraph
    // although it contains --add and --alarm: a double hyphen with a space only in front does not
    // match the space, hyphen, space that marks a term.
    case HelpTopic::ListAndEdit:
        return {
            QStringLiteral("The user interface: list and edit messages"),
            QStringLiteral(
                "Click the List & Edit Messages button (or choose List & Edit Messages... in the "
                "Edit menu) to see all your messages in order of date, each with its date and "
                "title. The list can stay open while you use the main window; it is brought up to "
                "date whenever you return to it.\n"
                "\n"
                "Editing an existing message:\n"
                "1. Select the message in the list.\n"
                "2. Click Edit, or double-click the message.\n"
                "3. Change it in the Message Editor, just as when you entered it.\n"
                "4. Click OK to save the changes, or Cancel to keep the message as it was. The "
                "editor's Delete button removes the message, after asking you.\n"
                "\n"
                "Removing a message:\n"
                "1. Select the message in the list.\n"
                "2. Click Delete or press the Del key, and answer Yes when you are asked.\n"
                "\n"
                "New opens the Message Editor for a new message, and Exit (or Escape) closes the "
                "list.\n"
                "\n"
                "A message on the main screen can be opened at once: double-click it.\n"
                "\n"
                "From a terminal, Kelvaro --add tomorrow \"Call the garage\" --alarm 09:30 adds "
                "a message without the window; Kelvaro --help tells more."),
        };
    // The quotation marks in the heading need only the C++ escape, since the heading label shows
    // plain text and the HTML step applies to the body alone. Figures such as the 5 minutes of
    // Snooze are fixed wording, not read from any setting, so they have to be edited by hand when
    // the behaviour they describe changes.
    case HelpTopic::SimpleAlarm:
        return {
            QStringLiteral("The user interface: using \"Simple Alarm\""),
            QStringLiteral(
                "Simple Alarm works like a kitchen timer, apart from your messages. Click the "
                "Simple Alarm button (or choose Simple Alarm... in the Edit menu) to open it.\n"
                "\n"
                "1. Type the minutes and the seconds to count down, and click Go. The window "
                "shows the time left.\n"
                "2. Click Hide to put the window away while it counts; the Simple Alarm button "
                "brings it back.\n"
                "3. When the time is up, the window comes back on top of all others and plays the "
                "default alarm sound; the desktop's notifications show it too.\n"
                "4. Click Snooze to count down another 5 minutes, or type a new time and click "
                "Go.\n"
                "5. Stop ends the countdown and closes the window; Exit and Cancel (or Escape) "
                "close it too.\n"
                "\n"
                "Nothing of Simple Alarm is kept: once its window is closed, the countdown is "
                "gone."),
        };
    // "Exit and Save" and "Cancel" are separated by a single line break, so they sit directly
    // below each other, while the doubled breaks around them leave a blank block. That gives 5
    // breaks and 6 blocks. The hyphen in "to-do" has no spaces around it and causes no indent.
    case HelpTopic::Notes:
        return {
            QStringLiteral("The user interface: using \"Notes\""),
            QStringLiteral(
                "Click the Notes button (or choose Notes... in the Edit menu) to open your "
                "notebook: one page of free text for whatever is not tied to a date, such as a "
                "to-do list, addresses or ideas.\n"
                "\n"
                "Exit and Save stores the text and closes the notebook.\n"
                "Cancel (or Escape) closes it; when you have changed the text, Kelvaro first asks "
                "whether to save the changes.\n"
                "\n"
                "When you close Kelvaro while the notebook holds unsaved changes, you are asked "
                "too. The notes are kept in the file Notes.dat in Kelvaro's folder."),
        };
    // Some facts here are repeated on other pages and have to be kept in step. The limit of 31
    // days also appears under WhatIsKelvaro and NewMessage, and the default alarm sound is
    // described again under ProgramOptions.
    case HelpTopic::MessageDefaults:
        return {
            QStringLiteral("The user interface: setting \"Options\""),
            QStringLiteral(
                "Click the Options button (or choose Options... in the Options menu) to open the "
                "Options window. OK stores your choices at once; Cancel (or Escape) closes the "
                "window and changes nothing.\n"
                "\n"
                "Message defaults:\n"
                "Days advance warning - how many days before its date a new message appears on "
                "the board, from 0 to 31.\n"
                "Display messages - how often a new message comes back at first: for one date, "
                "every day, week, month or year.\n"
                "Default alarm sound - the sound of a new alarm and of Simple Alarm. Click Change "
                "to pick another wave file.\n"
                "\n"
                "These are only starting values: in the Message Editor every message can be given "
                "its own.\n"
                "\n"
                "The other settings are explained under Program options."),
        };
    // This page has no empty lines: its ten lines are all terms with a spaced hyphen, so the
    // hanging indent alone sets one item apart from the next. Removing the spaces around one of
    // those hyphens would move that item's wrapped lines back to the margin.
    case HelpTopic::ProgramOptions:
        // At 47 characters this is the longest heading by count. HelpPage compares widths in
        // pixels, and the widest heading, plus margins, sets the window's width once it exceeds
        // the standard one. A longer heading on one page can therefore widen the window for all
        // topics.
        return {
            QStringLiteral("The user interface: setting \"Options\" continued"),
            QStringLiteral(
                "\"Today\" warning sound - played when a message due today is shown; Change picks "
                "another wave file. No sound keeps Kelvaro silent, alarms included; Sound warning "
                "once plays one sound and then keeps quiet; Always sound warning plays it every "
                "time.\n"
                "Default alarm sound - the sound of a new alarm and of Simple Alarm; Change picks "
                "another wave file.\n"
                "Auto-scroll messages - turn the pages of the board by themselves, waiting the "
                "given number of seconds (at most 99) on each page.\n"
                "Remove outdated messages - when Kelvaro closes, remove the messages for one date "
                "whose date has passed.\n"
                "Confirm delete - ask before each of those messages is removed.\n"
                "Minimize after 30 seconds if no action - put Kelvaro away 30 seconds after it has "
                "shown all its pages, unless you have used it in the meantime.\n"
                "No auto-launch if restart within 15 minutes - when Kelvaro is started with your "
                "desktop less than 15 minutes after you last used it, it does not start.\n"
                "Text background color - the colour behind the texts: Light grey, Grey or White. "
                "Light grey needs a display of more than 256 colours (HiColor); White or Grey "
                "suit 256 colours.\n"
                "Minimizing - where Kelvaro goes when it is minimized: to the clock icon, to the "
                "clock icon and the system tray, or to the system tray only.\n"
                "Clock icon always on top - keep the clock icon above all other windows."),
        };
    // A term may be of any length and may contain dots or commas, as in "Set Today Sound..., Set
    // Default Alarm Sound... - choose the wave files.", because the test only looks for the spaced
    // hyphen somewhere in the line. The menu titles and the closing remark in brackets lack one
    // and start at the margin.
    case HelpTopic::MenuBar:
        return {
            QStringLiteral("The user interface: the menu bar"),
            QStringLiteral(
                "The File menu:\n"
                "Update Messages - rebuild the board now.\n"
                "New Message File... - start a new message file and give it a name.\n"
                "Open Message File... - open another message file (.rmf); the one in use is saved "
                "first.\n"
                "Save Message File As... - save your messages under another name and go on with "
                "that file.\n"
                "Import/Export iCalendar File... - add a calendar file's events (.ics) to your "
                "messages, or write your messages as one for other calendars.\n"
                "\n"
                "The Options menu:\n"
                "Set Today Sound..., Set Default Alarm Sound... - choose the wave files.\n"
                "Load Kelvaro on Startup - start Kelvaro whenever you log in. Kelvaro sets this "
                "up on first use; your desktop's autostart settings undo it.\n"
                "\n"
                "The Help menu:\n"
                "Help... - these pages; the F1 key opens them too.\n"
                "About... - Kelvaro's version.\n"
                "\n"
                "In a terminal, Kelvaro --agenda prints today's board as text.\n"
                "\n"
                "(List is not complete, these are only functions not covered in other help "
                "items)"),
        };
    // The line break after "functions:" is needed for the layout as well as the look. A step
    // number counts only at the start of a line, so without the break "1." would fall inside the
    // sentence and lose its indent. The three choices for minimizing are also listed under
    // ProgramOptions, and the two descriptions should agree.
    case HelpTopic::ClockIcon:
        return {
            QStringLiteral("The user interface: the clock icon"),
            QStringLiteral(
                "The Clock Icon has two functions:\n"
                "1. It is a small desktop clock that shows the time, the date and the weekday.\n"
                "2. It keeps Kelvaro running without an entry in the taskbar or the system "
                "tray.\n"
                "\n"
                "When you minimize Kelvaro the clock icon appears, the first time in the bottom "
                "right corner of the screen. Drag it with the mouse to any place you like; "
                "Kelvaro remembers that place. Double-click the Kelvaro icon at its left end to "
                "bring the main window back.\n"
                "\n"
                "Under Minimizing in the Options window you choose whether Kelvaro minimizes to "
                "the clock icon, to the clock icon and the system tray, or to the system tray "
                "only, and whether the clock icon stays on top of other windows.\n"
                "\n"
                "With an icon in the system tray, double-click it to bring Kelvaro back, or click "
                "it with the right mouse button for a menu: Open Kelvaro, About Kelvaro and "
                "Close. In the tray of KDE Plasma, or of GNOME with its AppIndicator extension, "
                "one click brings Kelvaro back.\n"
                "\n"
                "On a Wayland desktop without XWayland the desktop places Kelvaro's windows "
                "itself: the clock icon appears where the desktop puts it, and its place is not "
                "kept."),
        };
    // Four plain paragraphs, 7 blocks with the blank ones. Where a literal ends in the source has
    // no influence on the page: the short piece ending in "the corner " simply runs on into
    // "beside the message count". In "New Calendar...." three dots belong to the button's label
    // and the fourth ends the sentence.
    case HelpTopic::Sync:
        return {
            QStringLiteral("The user interface: syncing with a calendar"),
            QStringLiteral(
                "Kelvaro can keep your messages and one calendar on a CalDAV server (Nextcloud, "
                "Radicale, Fastmail, iCloud and others) in step, both ways, so that your phone and "
                "your other computers show the same messages.\n"
                "\n"
                "Choose Sync... in the File menu. Type the address of the server or of the "
                "calendar, your user name and your password, click Test Connection and choose the "
                "calendar, or make a new one with New Calendar.... The password is kept in your "
                "desktop's keyring, never in Kelvaro's files.\n"
                "\n"
                "Kelvaro then syncs in the background: when it starts, a few seconds after you "
                "save a change, every so many minutes (Sync every), after the computer wakes and "
                "with Sync Now in the File menu. Without a connection you work on as usual; your "
                "changes go with the next sync. A failed sync is said once; the corner "
                "beside the message count says when the last sync was, or why it failed.\n"
                "\n"
                "A new message, a change, a deletion and a dismissed or snoozed alarm go to the "
                "other side. The first sync deletes nothing. When a message was changed on both "
                "sides, both versions are kept."),
        };
    // "- Special Note -" is not taken for a list item. Its first hyphen has no space before it and
    // its last has none after it, so the line gets indent 0 and reads as a small heading. A
    // trailing space would complete the pattern and indent it.
    case HelpTopic::ContactingTheAuthor:
        return {
            QStringLiteral("Contacting the author"),
            QStringLiteral(
                "Your opinion matters. If you like Kelvaro, if something does not work as you "
                "expect, or if you have an idea that would make it better, please let us know.\n"
                "\n"
                "Report errors and send your suggestions through the issue tracker of the Kelvaro "
                "project, where the program is made. Please say which version you use (About... "
                "in the Help menu), what you did, what you expected and what happened instead. "
                "When a message file is involved, a copy of it helps a great deal; leave out "
                "anything private.\n"
                "\n"
                "- Special Note -\n"
                "This is a beta version, so errors are possible, especially with international "
                "date formats. Kelvaro follows your computer's language and date format. When the "
                "date format changes while Kelvaro runs, Kelvaro closes without saving, to keep "
                "your messages safe: just start it again. A date that jumps (after the computer "
                "wakes from sleep, or when its clock is set) moves the board on, as midnight "
                "does."),
        };
    }
    // Reached only for a value outside the twelve enumerators, such as one made by a cast, since
    // every enumerator returns above. It also keeps such a call from running off the end of a
    // function that must return a value. Both strings are then empty: the heading measures 0
    // pixels wide, and the body splits into one empty line, so the page shows blank.
    return {};
}

} // namespace kelvaro
