#include "gui/settings/FileSelector.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/PathRoutines.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

namespace kelvaro {

namespace {

// Wider than the lists need, so that the longest caption ("Standard warning sound (.wav)") fits a
// desktop's title bar beside its buttons, and long folder names are readable.
constexpr int Widen = 1500;
constexpr int ClientWidth = 3885 + Widen;
constexpr int ClientHeight = 5115;
const QString CurrentFileCaption = QStringLiteral("Current file:");
const QString EnterNameCaption = QStringLiteral("Enter filename (extension \".rmf\"):");

// The volume a folder lies on: its mount point, the drive of this system.
QString driveOf(const QString& folder)
{
    const QString root = QStorageInfo(folder).rootPath();
    return root.isEmpty() ? QDir::rootPath() : root;
}

bool driveReadable(const QString& root)
{
    const QFileInfo info(root);
    return info.isDir() && info.isReadable() && QStorageInfo(root).isReady();
}

QString parentOf(const QString& folder)
{
    return QFileInfo(folder).absolutePath();
}

} // namespace

FileSelector::FileSelector(SharedState& state, const Clock& clock, const DateLocale& locale,
                           UserInterface& ui, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_state(state), m_ctx{state, clock, locale, ui}, m_ui(ui)
{
    setObjectName(QStringLiteral("FileSelector"));
    setWindowTitle(QStringLiteral("Select file"));
    setModal(true);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);

    buildControls();
    applyTextBackColor();
    fillDrives();
    showFolder(m_state.AppDir);
    CenterForm(this);
}

void FileSelector::buildControls()
{
    const Twips twips(logicalDpiY());
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Box);
    frame1->setFrameShadow(QFrame::Sunken);
    frame1->setGeometry(twips.rect(90, 60, 3705 + Widen, 3780));

    Drive1 = new QComboBox(frame1);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twips.rect(120, 120, 3465 + Widen, 330));
    connect(Drive1, &QComboBox::activated, this, &FileSelector::Drive1_Change);

    Dir1 = new QListWidget(frame1);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips.rect(120, 525, 3465 + Widen, 1575));
    Dir1->installEventFilter(this);
    connect(Dir1, &QListWidget::itemDoubleClicked, this, &FileSelector::Dir1_Open);

    File1 = new QListWidget(frame1);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twips.rect(120, 2175, 3465 + Widen, 1485));
    connect(File1, &QListWidget::itemSelectionChanged, this, &FileSelector::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &FileSelector::Command1_Click);

    Frame2 = new QGroupBox(CurrentFileCaption, this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips.rect(90, 3900, 3705 + Widen, 705));
    Current_File = new QLineEdit(Frame2);
    Current_File->setObjectName(QStringLiteral("Current_File"));
    Current_File->setGeometry(twips.rect(120, 300, 3465 + Widen, 315));
    Current_File->setReadOnly(true);
    connect(Current_File, &QLineEdit::textEdited, this, &FileSelector::Current_File_Change);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips.rect(90, 4680, 1755 + Widen / 2, 375));
    // Enter in the file list or the name box is OK, as a double click on a file is.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips.rect(2040 + Widen / 2, 4680, 1755 + Widen / 2, 375));
    for (QPushButton* button : {Command1, Command2})
        button->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &FileSelector::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FileSelector::reject);

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, Current_File);
    setTabOrder(Current_File, Command1);
    setTabOrder(Command1, Command2);
}

void FileSelector::applyTextBackColor()
{
    const QColor back = colourFromBgr(m_state.TextBackColor);
    for (QWidget* box : std::initializer_list<QWidget*>{Drive1, Dir1, File1, Current_File}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
}

FileSelector::Mode FileSelector::modeOf(const SharedState& state)
{
    if (state.PickOpenFile)
        return Mode::OpenFile;
    if (state.PickSound)
        return Mode::Sound;
    if (state.PickAlarmSound)
        return Mode::AlarmSound;
    if (state.PickSaveAs)
        return Mode::SaveAs;
    if (state.PickNewFile)
        return Mode::NewFile;
    return Mode::None;
}

void FileSelector::showEvent(QShowEvent* event)
{
    // Once, when the dialog first shows: applied again on every activation, it would undo a name
    // typed before a message box took the focus for a moment.
    if (!m_modeApplied) {
        m_modeApplied = true;
        applyMode();
    }
    QDialog::showEvent(event);
}

void FileSelector::applyMode()
{
    const SharedState& s = m_state;
    m_mode = modeOf(s);
    QString caption = windowTitle();
    QString startFolder = s.AppDir;
    QString current;
    m_pattern = QStringLiteral("*.rmf");
    switch (m_mode) {
    case Mode::OpenFile:
        caption = QStringLiteral("Open message file (.rmf)");
        current = FileNameOf(s.MessageFile);
        startFolder = FolderOf(s.MessageFile, s.AppDir);
        break;
    case Mode::Sound:
        caption = QStringLiteral("Standard warning sound (.wav)");
        m_pattern = QStringLiteral("*.wav");
        current = ShortenPath(s.SoundFile.toLower(), 40);
        startFolder = FolderOf(s.SoundFile, s.AppDir);
        break;
    case Mode::AlarmSound:
        caption = QStringLiteral("Alarm sound (.wav)");
        m_pattern = QStringLiteral("*.wav");
        current = ShortenPath(s.AlarmSoundFile.toLower(), 40);
        startFolder = FolderOf(s.AlarmSoundFile, s.AppDir);
        break;
    case Mode::SaveAs:
        caption = QStringLiteral("Save message file as");
        current = FileNameOf(s.MessageFile);
        startFolder = FolderOf(s.MessageFile, s.AppDir);
        break;
    case Mode::NewFile:
        caption = QStringLiteral("Save new message file as");
        break;
    case Mode::None:
        m_pattern = QStringLiteral("*");
        break;
    }
    setWindowTitle(caption);
    Current_File->setText(current);
    Current_File->setReadOnly(!isSaveMode());
    Frame2->setTitle(isSaveMode() ? EnterNameCaption : CurrentFileCaption);
    showFolder(startFolder);

    if (isSaveMode()) {
        Current_File->setFocus();
        if (m_mode == Mode::SaveAs)
            Current_File->selectAll();
    } else {
        File1->setFocus();
    }
}

void FileSelector::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Files mounted on their own (a container's /etc/hosts) are no place to keep files in.
        if (volume.isValid() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    }
    roots.sort(Qt::CaseInsensitive);
    roots.removeDuplicates();
    Drive1->addItems(roots);
}

void FileSelector::showDrive(const QString& root)
{
    const QSignalBlocker quiet(Drive1);
    int index = Drive1->findText(root);
    if (index < 0) {
        // A volume mounted since the list was made.
        Drive1->addItem(root);
        index = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(index);
}

void FileSelector::showFolder(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder.isEmpty() ? m_state.AppDir : folder).absolutePath());
    while (!QFileInfo(path).isDir() && parentOf(path) != path)
        path = parentOf(path);
    m_folder = path;
    const QString root = driveOf(path);

    // From the volume's root down to the folder, then the folder's own subfolders, each one step
    // further in, as a tree shows them.
    QStringList chain{path};
    while (chain.first() != root && parentOf(chain.first()) != chain.first())
        chain.prepend(parentOf(chain.first()));

    const QSignalBlocker quiet(Dir1);
    Dir1->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon& icon, int depth, const QString& name,
                            const QString& where) {
        auto* item = new QListWidgetItem(icon, QString(qsizetype(depth) * 2, u' ') + name, Dir1);
        item->setData(Qt::UserRole, where);
        return item;
    };
    for (qsizetype i = 0; i < chain.size(); ++i)
        add(open, int(i), i == 0 ? chain[i] : QFileInfo(chain[i]).fileName(), chain[i]);
    Dir1->setCurrentRow(int(chain.size()) - 1);
    const QFileInfoList subfolders =
        QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders)
        add(closed, int(chain.size()), sub.fileName(), sub.absoluteFilePath());

    fillFiles();
    showDrive(root);
}

void FileSelector::fillFiles()
{
    const QSignalBlocker quiet(File1);
    File1->clear();
    // Without QDir::Hidden hidden files stay out; without QDir::CaseSensitive "*.wav" also
    // matches "BELL.WAV".
    File1->addItems(
        QDir(m_folder).entryList({m_pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // No file is chosen until the user chooses one, and the first arrow key takes the first file:
    // a list given the focus without a current item would make the first file current unseen.
    File1->setCurrentIndex(QModelIndex());
}

QString FileSelector::selectedFile() const
{
    const QListWidgetItem* item = File1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QString FileSelector::inFolder(const QString& name) const
{
    return m_folder.endsWith(u'/') ? m_folder + name : m_folder + u'/' + name;
}

void FileSelector::Drive1_Change()
{
    const QString root = Drive1->currentText();
    if (!driveReadable(root)) {
        m_ui.messageBox(QStringLiteral("Uh-oh, trying to access invalid drive"), UserInterface::Ok);
        const QString back = FolderOf(m_state.MessageFile, m_state.AppDir);
        if (driveOf(back) != driveOf(m_folder))
            showFolder(back);
        else
            showDrive(driveOf(m_folder));
        return;
    }
    if (root != driveOf(m_folder))
        showFolder(root);
}

void FileSelector::Dir1_Open()
{
    if (const QListWidgetItem* item = Dir1->currentItem())
        showFolder(item->data(Qt::UserRole).toString());
}

void FileSelector::File1_Click()
{
    const QString name = selectedFile();
    if (m_mode == Mode::SaveAs && !name.isEmpty())
        Current_File->setText(name);
}

void FileSelector::Current_File_Change()
{
    // The name box takes a name only; the folder is the one the lists show. A name with a
    // separator would write somewhere the user never chose, in the new-file mode as well.
    if (isSaveMode() && Current_File->text().contains(u'/')) {
        m_ui.messageBox(QStringLiteral("Please omit pathname when entering a filename"),
                        UserInterface::Ok);
        Current_File->setText(FileNameOf(m_state.MessageFile));
    }
}

bool FileSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && isActiveWindow()) {
        // Focus follows the mouse over the two buttons.
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->setFocus(Qt::MouseFocusReason);
    } else if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        // Enter opens the folder, as a double click does, rather than pressing OK.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Dir1_Open();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvaro
