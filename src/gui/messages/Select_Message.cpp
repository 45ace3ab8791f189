#include "gui/messages/Select_Message.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/ListMaintenance.h"
#include "store/MessageFile.h"
#include "store/RecordIdentity.h"
#include "store/StoreEvents.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 4815;
constexpr int ClientHeight = 6330;
// The date is padded to this many characters before the tab.
constexpr int DateColumn = 8;

// Draws a line's text with its tab as a tab stop just past the widest date of the list, so the
// titles line up whatever the dates' widths.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setTabStop(int pixels) { m_tabStop = pixels; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (!style)
            return QStyledItemDelegate::paint(painter, option, index);
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
        const qsizetype tab = text.indexOf(u'\t');
        const QPalette::ColorRole role =
            (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setPen(item.palette.color(QPalette::Active, role));
        painter->setFont(item.font);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(area, flags, text.left(tab < 0 ? text.size() : tab));
        if (tab >= 0) {
            const QRect titleArea = area.adjusted(m_tabStop, 0, 0, 0);
            const QString title =
                item.fontMetrics.elidedText(text.mid(tab + 1), Qt::ElideRight, titleArea.width());
            painter->drawText(titleArea, flags, title);
        }
        painter->restore();
    }

private:
    int m_tabStop = 0;
};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& place)
{
    return placed<QPushButton>(parent, name, place, caption);
}

} // namespace

Select_Message::Select_Message(StoreContext& ctx, Sound& sound, ShowEditor showEditor,
                               std::function<void()> newMessage, QWidget* parent)
    // A fixed size: nothing to enlarge.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_state(ctx.state), m_ctx(ctx), m_sound(sound), m_showEditor(std::move(showEditor)),
      m_newMessage(std::move(newMessage))
{
    setObjectName(QStringLiteral("Select_Message"));
    setWindowTitle(QStringLiteral("Message list"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    buildControls();

    applyTextBackColor();
    CenterForm(this);
    rebuild();

    if (ctx.events) {
        connect(ctx.events, &StoreEvents::settingsChanged, this,
                &Select_Message::applyTextBackColor);
        // Made after the main window, so connected after it: the board is rebuilt first, and
        // that rolls the dates forward and sorts the table the lines are built from.
        connect(ctx.events, &StoreEvents::messagesChanged, this, &Select_Message::rebuild);
    }
}

void Select_Message::buildControls()
{
    const Twips twips(logicalDpiY());
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    auto* listFrame = new QGroupBox(QStringLiteral("Date and title"), this);
    listFrame->setObjectName(QStringLiteral("Frame1"));
    listFrame->setGeometry(twips.rect(120, 60, 4575, 4560));
    Date_List = new QListWidget(listFrame);
    Date_List->setObjectName(QStringLiteral("Date_List"));
    Date_List->setGeometry(twips.rect(120, 300, 4335, 4140));
    Date_List->setSelectionMode(QAbstractItemView::SingleSelection);
    Date_List->setItemDelegate(new TabStopDelegate(Date_List));
    Date_List->setUniformItemSizes(true);
    Date_List->installEventFilter(this);
    connect(Date_List, &QListWidget::itemSelectionChanged, this, &Select_Message::Date_List_Click);
    connect(Date_List, &QListWidget::itemDoubleClicked, this, &Select_Message::Edit_Click);

    auto* selectedFrame = new QGroupBox(QStringLiteral("Message selected"), this);
    selectedFrame->setObjectName(QStringLiteral("Frame2"));
    selectedFrame->setGeometry(twips.rect(120, 4680, 4575, 840));
    Selected_Title = new QLabel(QStringLiteral("..."), selectedFrame);
    Selected_Title->setObjectName(QStringLiteral("Selected_Title"));
    Selected_Title->setTextFormat(Qt::PlainText);
    Selected_Title->setGeometry(twips.rect(120, 330, 4335, 375));
    QFont bold = Selected_Title->font();
    bold.setBold(true);
    Selected_Title->setFont(bold);

    constexpr int top = 5640, width = 1035, height = 495, step = 1180;
    Edit = button(this, QStringLiteral("Edit"), QStringLiteral("&Edit"),
                  twips.rect(120, top, width, height));
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("&New"),
                      twips.rect(120 + step, top, width, height));
    Delete = button(this, QStringLiteral("Delete"), QStringLiteral("&Delete"),
                    twips.rect(120 + 2 * step, top, width, height));
    Cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("E&xit"),
                    twips.rect(120 + 3 * step, top, width, height));
    for (QPushButton* b : {Edit, Command1, Delete, Cancel})
        b->installEventFilter(this);
    connect(Edit, &QPushButton::clicked, this, &Select_Message::Edit_Click);
    connect(Command1, &QPushButton::clicked, this, &Select_Message::Command1_Click);
    connect(Delete, &QPushButton::clicked, this, &Select_Message::Delete_Click);
    connect(Cancel, &QPushButton::clicked, this, &Select_Message::Cancel_Click);

    setTabOrder(Date_List, Edit);
    setTabOrder(Edit, Command1);
    setTabOrder(Command1, Delete);
    setTabOrder(Delete, Cancel);
    Date_List->setFocus();
}

QString Select_Message::lineFor(int row) const
{
    const QString date = m_state.Messages(row, Field::Date).toText(m_ctx.locale);
    return date.leftJustified(DateColumn, u' ') + u'\t' +
           m_state.Messages(row, Field::Title).toText(m_ctx.locale);
}

void Select_Message::applyTextBackColor()
{
    setTextBackground({Date_List}, m_state.TextBackColor);
}

void Select_Message::rebuild()
{
    Selected_Title->setText(QStringLiteral("..."));
    // Filling the list moves no selection: no click handler runs while it is rebuilt.
    const QSignalBlocker quiet(Date_List);
    Date_List->clear();
    m_lineRecords.clear();
    QStringList lines;
    // A full table has no empty record after its last one: the count bounds the walk as well.
    for (int i = 1; i <= m_state.MessageCount && i <= MessageTable::rows; ++i) {
        if (m_state.Messages(i, Field::Date).isBlank())
            break;
        lines << lineFor(i);
        m_lineRecords.push_back(m_state.Messages.row(i));
    }
    Date_List->addItems(lines);
    // No line is chosen until the user chooses one, and the first arrow key takes the first line:
    // a list given the focus without a current item would make the first line current unseen.
    Date_List->setCurrentIndex(QModelIndex());

    const QFontMetrics metrics(Date_List->font());
    int widest = 0;
    for (const QString& line : std::as_const(lines))
        widest = qMax(widest, metrics.horizontalAdvance(line.section(u'\t', 0, 0)));
    static_cast<TabStopDelegate*>(Date_List->itemDelegate())
        ->setTabStop(widest + metrics.averageCharWidth());
    Date_List->viewport()->update();
}

void Select_Message::Form_Activate()
{
    ListActive = true;
    // Answering one of this window's own boxes only hands the activation back.
    if (std::exchange(m_leftForBox, false))
        return;
    rebuild();
}

void Select_Message::Form_Deactivate()
{
    ListActive = false;
    if (m_boxesOpen > 0)
        m_leftForBox = true;
}

int Select_Message::selectedLine() const
{
    const QList<QListWidgetItem*> selected = Date_List->selectedItems();
    return selected.isEmpty() ? -1 : Date_List->row(selected.first());
}

void Select_Message::Date_List_Click()
{
    const int line = selectedLine();
    if (line < 0 || line >= int(m_lineRecords.size())) {
        Selected_Title->setText(QStringLiteral("..."));
        return;
    }
    m_state.CurrentMessage = static_cast<qint16>(line + 1);
    Selected_Title->setText(
        m_lineRecords[std::size_t(line)][Field::Title - 1].toText(m_ctx.locale));
}

int Select_Message::selectedRecord()
{
    const int line = selectedLine();
    if (line < 0 || line >= int(m_lineRecords.size())) {
        say(QStringLiteral("No message selected"));
        return 0;
    }
    const int row = findRecord(m_state, m_ctx.locale, m_lineRecords[std::size_t(line)], line + 1);
    if (row == 0) {
        // Opened from another file, or deleted in the editor meanwhile: the list catches up.
        say(QStringLiteral("The selected message is no longer in the message list."));
        rebuild();
    }
    return row;
}

void Select_Message::Edit_Click()
{
    const int row = selectedRecord();
    if (row == 0)
        return;
    m_state.CurrentMessage = static_cast<qint16>(row);
    m_state.NewMessage = false;
    LoadEditor(m_ctx, m_sound, this, m_showEditor);
    // A message whose date changed is listed at its new place, whether or not the window system
    // hands the activation back to this window.
    rebuild();
    show();
    activateWindow();
}

void Select_Message::Command1_Click()
{
    if (m_newMessage)
        m_newMessage();
    rebuild();
    show();
    activateWindow();
}

void Select_Message::Delete_Click()
{
    const int row = selectedRecord();
    if (row == 0)
        return;
    const MessageTable& m = m_state.Messages;
    const QString question = QStringLiteral("Delete message ") +
                             m(row, Field::Date).toText(m_ctx.locale) + QStringLiteral(", ") +
                             m(row, Field::Title).toText(m_ctx.locale) + u'?';
    if (ask(question,
            UserInterface::YesNo | UserInterface::Question | UserInterface::DefaultButton2,
            QStringLiteral("Please confirm")) != UserInterface::Answer::Yes)
        return;

    const int line = selectedLine();
    // Found again: the clock may have re-sorted the table while the question was up.
    const int again = line >= 0 && line < int(m_lineRecords.size())
                          ? findRecord(m_state, m_ctx.locale, m_lineRecords[std::size_t(line)], row)
                          : 0;
    if (again == 0) {
        say(QStringLiteral("The selected message is no longer in the message list."));
        rebuild();
        return;
    }
    const MessageChange change = MessageChange::remove(m_state.Messages.row(again));
    const int tableReads = m_state.TableReads;
    m_state.CurrentMessage = static_cast<qint16>(again);
    DeleteMessage(m_state);
    ++m_boxesOpen; // a failed save says so in a box
    saveMessageChange(m_ctx, change);
    --m_boxesOpen;
    m_state.MessagesChanged = true;
    if (again == line + 1 && tableReads == m_state.TableReads) {
        // The lines were in step with the rows: the line goes, the ones below move up with
        // their records.
        const QSignalBlocker quiet(Date_List);
        delete Date_List->takeItem(line);
        m_lineRecords.erase(m_lineRecords.begin() + line);
        Date_List->setCurrentIndex(QModelIndex());
        Selected_Title->setText(QStringLiteral("..."));
    } else {
        // The table was re-sorted under the list, or the save found the file changed elsewhere
        // and took that version: the lines are built again from it.
        rebuild();
    }
}

void Select_Message::Cancel_Click()
{
    close();
}

void Select_Message::say(const QString& text)
{
    ask(text, UserInterface::Ok, {});
}

UserInterface::Answer Select_Message::ask(const QString& text, int style, const QString& title)
{
    ++m_boxesOpen;
    const UserInterface::Answer answer = m_ctx.ui.messageBox(text, style, title);
    --m_boxesOpen;
    return answer;
}

void Select_Message::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
    QWidget::changeEvent(event);
}

bool Select_Message::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && ListActive) {
        if (auto* b = qobject_cast<QPushButton*>(watched))
            b->setFocus(Qt::MouseFocusReason);
    } else if (watched == Date_List && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            Delete_Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Select_Message::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel_Click();
        return;
    }
    // Enter presses the button that has the focus, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvaro
