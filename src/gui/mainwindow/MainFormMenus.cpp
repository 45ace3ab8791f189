// The menu bar of the main window and the tray icon's pop-up menu. Items carry the program's
// names as object names ("mOpen_file", "mTrayClose"), so tests find them with findChild().
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TrayMinimizer.h"

#include <QMenu>
#include <QMenuBar>

namespace kelvaro {

namespace {

// The bar owns the menu it creates, so callers may use the pointer without deleting it.
QMenu* menu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* m = bar->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// Adds one command to a menu. A template, so that any MainForm member function can be passed as
// the handler. The menu owns the action, which is returned for callers that go on to give it a
// shortcut or make it the default.
template <typename Handler>
QAction* item(QMenu* menu, const char* name, const char* caption, MainForm* form, Handler handler)
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    // With the form as receiver, the connection ends when the form is destroyed. The handlers take
    // no argument, so the checked flag that triggered() sends is dropped.
    QObject::connect(action, &QAction::triggered, form, handler);
    return action;
}

} // namespace

// Items appear in the order they are added here. The letter after each ampersand is the access
// key, and within one menu no two items share a letter: "Ex&port" and "E&xit" take p and x for
// that reason. A new item needs a letter still free in its menu.
void MainForm::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* mFile = menu(bar, "mFile", "&File");
    item(mFile, "mCheck_Messages", "&Update Messages", this, &MainForm::mCheck_Messages_Click);
    mFile->addSeparator();
    item(mFile, "mNew_file", "&New Message File...", this, &MainForm::mNew_file_Click);
    item(mFile, "mOpen_file", "&Open Message File...", this, &MainForm::mOpen_file_Click);
    mFile->addSeparator();
    item(mFile, "mSave_As", "&Save Message File As...", this, &MainForm::mSave_As_Click);
    mFile->addSeparator();
    item(mFile, "mImport_ics", "&Import iCalendar File...", this, &MainForm::mImport_ics_Click);
    item(mFile, "mExport_ics", "Ex&port iCalendar File...", this, &MainForm::mExport_ics_Click);
    mFile->addSeparator();
    item(mFile, "mSync", "S&ync...", this, &MainForm::mSync_Click);
    // Needs no account to be enabled: the handler opens the sync dialog when there is none.
    item(mFile, "mSyncNow", "Sync No&w", this, &MainForm::mSyncNow_Click);
    mFile->addSeparator();
    item(mFile, "mQuit", "E&xit", this, &MainForm::mQuit_Click);

    QMenu* mEdit = menu(bar, "mEdit", "&Edit");
    item(mEdit, "mNew_Message", "&New Message...", this, &MainForm::New_Message_Click);
    // The doubled ampersand shows as a single one, so the caption reads "List & Edit Messages..."
    // with L as its key.
    item(mEdit, "mEdit_Message", "&List && Edit Messages...", this, &MainForm::Edit_Message_Click);
    mEdit->addSeparator();
    item(mEdit, "mSimple_Alarm", "&Simple Alarm...", this, &MainForm::Simple_Click);
    mEdit->addSeparator();
    item(mEdit, "mNotes", "N&otes...", this, &MainForm::Edit_Notes_Click);

    QMenu* mOptions = menu(bar, "mOptions", "&Options");
    item(mOptions, "mOptions_Sub", "&Options...", this, &MainForm::Options_Button_Click);
    mOptions->addSeparator();
    item(mOptions, "mSound", "&Set Today Sound...", this, &MainForm::mSound_Click);
    item(mOptions, "mSpecialSound", "Set Default &Alarm Sound...", this,
         &MainForm::mSpecialSound_Click);
    mOptions->addSeparator();
    item(mOptions, "mShortcut", "&Load Kelvaro on Startup", this, &MainForm::mShortcut_Click);

    QMenu* mHelp = menu(bar, "mHelp", "&Help");
    QAction* help = item(mHelp, "mHelpMain", "&Help...", this, &MainForm::mHelpMain_Click);
    // The key works while the menu is closed too, as long as the main window is active.
    help->setShortcut(Qt::Key_F1);
    mHelp->addSeparator();
    item(mHelp, "mAbout", "&About...", this, &MainForm::mAbout_Click);
}

// Builds the tray menu with the same helper as the menu bar and hands it to m_minimizer, which
// must exist by then.
void MainForm::buildTrayMenu()
{
    // Not on the menu bar: the tray icon pops it up.
    auto* mnuTray = new QMenu(QStringLiteral("Tray"), this);
    mnuTray->setObjectName(QStringLiteral("mnuTray"));
    QAction* open = item(mnuTray, "mTrayOpen", "&Open Kelvaro", this, &MainForm::mTrayOpen_Click);
    // Has a handler of its own because the one behind the Help menu's About clears AutoClose.
    item(mnuTray, "mTrayAboiut", "&About Kelvaro", this, &MainForm::mTrayAboiut_Click);
    mnuTray->addSeparator();
    item(mnuTray, "mTrayClose", "&Close", this, &MainForm::mTrayClose_Click);
    // The default item, in bold.
    mnuTray->setDefaultAction(open);
    m_minimizer->setTrayMenu(mnuTray);
}

} // namespace kelvaro
