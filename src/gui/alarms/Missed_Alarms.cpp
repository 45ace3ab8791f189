/*
 * Builds a fixed-size list window with an OK button and merges batches of missed alarms into it by
 * date and time. The constructor lays out the controls and connects the desktop's signals, so it
 * must run before addAlarms fills the list. m_notice links the two sides: addAlarms stores the
 * current notice's id there, a click is compared with it, and the desktop closing that notice
 * resets it to 0.
 */
#include "gui/alarms/Missed_Alarms.h"

#include "gui/widgets/Controls.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/DesktopNotifications.h"
#include "store/DateLocale.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 6600;
constexpr int ClientHeight = 3615;
constexpr int Margin = 120;
constexpr int ButtonWidth = 1080;
constexpr int ButtonHeight = 420;

enum Column { DateColumn, TimeColumn, TitleColumn };

// The moment an item stands for, kept on it so that a later batch sorts in among the others.
constexpr int MomentRole = Qt::UserRole;

} // namespace

Missed_Alarms::Missed_Alarms(const DateLocale& locale, DesktopNotifications& notifications,
                             QWidget* parent)
    : QWidget(parent, FixedDialogFlags), m_locale(locale), m_notifications(notifications)
{
    setObjectName(QStringLiteral("Missed_Alarms"));
    setWindowTitle(QStringLiteral("Missed alarms"));
    const Twips twips(logicalDpiY());

    // Three margins: above the list, between list and button, and below the button. That leaves
    // 3615 - 360 - 420 = 2835 twips, so the list ends at 2955 and the button starts at 3075.
    const int listHeight = ClientHeight - 3 * Margin - ButtonHeight;
    Alarm_List =
        placed<QTreeWidget>(this, QStringLiteral("Alarm_List"),
                            twips.rect(Margin, Margin, ClientWidth - 2 * Margin, listHeight));
    Alarm_List->setColumnCount(3);
    Alarm_List->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Title")});
    Alarm_List->setRootIsDecorated(false);
    Alarm_List->setUniformRowHeights(true);
    Alarm_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Alarm_List->setSelectionMode(QAbstractItemView::NoSelection);
    // Date and time as wide as the widest text they can hold, the title the rest.
    const QFontMetrics metrics = Alarm_List->fontMetrics();
    const int padding = metrics.horizontalAdvance(QStringLiteral("MM"));
    // Day and month both have two digits here, so a date format without leading zeros is still
    // measured at its full width.
    const QString widestDate = locale.shortDate(QDate(2000, 12, 28));
    Alarm_List->setColumnWidth(DateColumn,
                               std::max(metrics.horizontalAdvance(widestDate),
                                        metrics.horizontalAdvance(QStringLiteral("Date"))) +
                                   padding);
    Alarm_List->setColumnWidth(TimeColumn,
                               metrics.horizontalAdvance(QStringLiteral("00:00")) + padding);
    Alarm_List->header()->setStretchLastSection(true);

    OK_Button = placed<QPushButton>(this, QStringLiteral("OK_Button"),
                                    twips.rect(ClientWidth - Margin - ButtonWidth,
                                               ClientHeight - Margin - ButtonHeight, ButtonWidth,
                                               ButtonHeight),
                                    QStringLiteral("&OK"));
    connect(OK_Button, &QPushButton::clicked, this, &QWidget::close);

    connect(&m_notifications, &DesktopNotifications::actionInvoked, this,
            [this](uint id, const QString& key) {
                // 0 means no notice is up, so an id of 0 must not count as a match while m_notice
                // is 0 too.
                if (id != 0 && id == m_notice && key == DesktopNotifications::Clicked)
                    bringForward(this);
            });
    connect(&m_notifications, &DesktopNotifications::notificationClosed, this, [this](uint id) {
        if (id == m_notice)
            m_notice = 0;
    });

    setTabOrder(OK_Button, Alarm_List);
    setFixedSize(twips.size(ClientWidth, ClientHeight));
    OK_Button->setFocus();
}

Missed_Alarms::~Missed_Alarms()
{
    // The list is read: its notice has nothing more to say.
    m_notifications.withdraw(m_notice);
}

void Missed_Alarms::addAlarms(const QList<MissedAlarm>& alarms)
{
    // Returning before the withdrawal leaves an earlier batch's notice up when there is nothing
    // new to tell.
    if (alarms.isEmpty())
        return;
    // The notice's lines keep the order of the batch; sorting happens only in the list below.
    QStringList lines;
    for (const MissedAlarm& alarm : alarms)
        lines << m_locale.shortDate(alarm.date) + u' ' +
                     alarm.time.toString(QStringLiteral("hh:mm")) + u' ' + alarm.title;
    // One notice for what is in the list: the earlier batch's gives way to the new one.
    m_notifications.withdraw(m_notice);
    m_notice = notifyMissedAlarms(m_notifications, lines);

    for (const MissedAlarm& alarm : alarms) {
        const QDateTime moment(alarm.date, alarm.time);
        auto* item =
            new QTreeWidgetItem({m_locale.shortDate(alarm.date),
                                 alarm.time.toString(QStringLiteral("hh:mm")), alarm.title});
        // The comparison needs the real date and time: the shown date follows the locale, and its
        // text need not sort in time order.
        item->setData(DateColumn, MomentRole, moment);
        item->setToolTip(TitleColumn, alarm.title);
        // After every item of the same moment or earlier: the list stays oldest first and keeps
        // the order alarms of one moment came in.
        int at = Alarm_List->topLevelItemCount();
        // The search runs from the end and stops at the first item that is not later. With 08:00,
        // 09:00 and 10:00 of one day listed, a new 09:00 alarm steps back from 3 to 2 and lands
        // behind the existing 09:00.
        while (at > 0 &&
               Alarm_List->topLevelItem(at - 1)->data(DateColumn, MomentRole).toDateTime() > moment)
            --at;
        // The item was created without a parent; from here on the tree owns and deletes it.
        Alarm_List->insertTopLevelItem(at, item);
    }
}

void Missed_Alarms::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget, unlike QDialog, gives Escape and Enter no meaning of its own, so both are
    // handled here.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kelvaro
