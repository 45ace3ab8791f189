#include "platform/QtDesktopNotifications.h"
#include "support/NotificationService.h"

#include <QDBusArgument>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

using Buttons = DesktopNotifications::Buttons;

const QString Icon = QStringLiteral("org.kelvaro.Kelvaro");
const QString Entry = QStringLiteral("org.kelvaro.Kelvaro");

QStringList snoozeAndOk()
{
    return {QStringLiteral("default"), QString(),
            QStringLiteral("snooze"),  QStringLiteral("Snooze (5 minutes)"),
            QStringLiteral("ok"),      QStringLiteral("OK")};
}

// Notify's arguments as the service received them, one call a row.
QList<QVariantList> notifyCalls()
{
    return NotificationService::calls(QStringLiteral("Notify"));
}

// The ids CloseNotification was called with.
QList<uint> closed()
{
    QList<uint> ids;
    for (const QVariantList& args : NotificationService::calls(QStringLiteral("CloseNotification")))
        ids << unwrapped(args.at(0)).toUInt();
    return ids;
}

} // namespace

class TestDesktopNotifications : public QObject {
    Q_OBJECT
private slots:
    void init();
    void notice_data();
    void notice();
    void capabilitiesAskedOnce();
    void withdraw();
    void serviceSignals();
    void withoutAService();
    void withoutABus();

private:
    NotificationService m_service;
};

void TestDesktopNotifications::init()
{
    // Nothing is reported when there is no service: not a word on the log either.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    if (QTest::currentTestFunction() == QByteArrayLiteral("withoutABus"))
        return;
    if (const QString reason = NotificationService::unavailable(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_service.stop();
}

void TestDesktopNotifications::notice_data()
{
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("actions");

    const QString title = QStringLiteral("Dentist");
    const QString text = QStringLiteral("09:00\nBring the card");
    QTest::newRow("buttons offered")
        << QStringLiteral("body actions") << Buttons::SnoozeAndOk << title << text << snoozeAndOk();
    QTest::newRow("click only") << QStringLiteral("body actions") << Buttons::None << title << text
                                << QStringList{QStringLiteral("default"), QString()};
    QTest::newRow("no actions offered")
        << QStringLiteral("body") << Buttons::SnoozeAndOk << title << text << QStringList();
    // The time must not be lost on a service that shows no body.
    QTest::newRow("no body offered")
        << QStringLiteral("actions") << Buttons::SnoozeAndOk << QStringLiteral("Dentist: 09:00")
        << QString() << snoozeAndOk();
}

void TestDesktopNotifications::notice()
{
    QFETCH(QString, capabilities);
    QFETCH(Buttons, buttons);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(QStringList, actions);
    QVERIFY(m_service.start(qPrintable(capabilities)));
    QtDesktopNotifications notifications(Icon, Entry);

    const uint id = notifications.notify(QStringLiteral("Dentist"),
                                         QStringLiteral("09:00\nBring the card"), buttons);

    QVERIFY(id != 0);
    QTRY_COMPARE(notifyCalls().size(), 1);
    const QVariantList args = notifyCalls().first();
    QCOMPARE(args.size(), 8);
    QCOMPARE(unwrapped(args[0]).toString(), QStringLiteral("Kelvaro"));
    QCOMPARE(unwrapped(args[1]).toUInt(), 0u); // a new notice, replacing none
    QCOMPARE(unwrapped(args[2]).toString(), Icon);
    QCOMPARE(unwrapped(args[3]).toString(), summary);
    QCOMPARE(unwrapped(args[4]).toString(), body);
    QCOMPARE(unwrapped(args[5]).toStringList(), actions);
    const auto hints = qdbus_cast<QVariantMap>(unwrapped(args[6]).value<QDBusArgument>());
    const QVariant urgency = unwrapped(hints.value(QStringLiteral("urgency")));
    // Services take the urgency only as a byte.
    QCOMPARE(urgency.typeId(), QMetaType::UChar);
    QCOMPARE(urgency.toUInt(), 2u);
    QCOMPARE(unwrapped(hints.value(QStringLiteral("desktop-entry"))).toString(), Entry);
    QCOMPARE(unwrapped(args[7]).toInt(), 0); // stays until answered
}

void TestDesktopNotifications::capabilitiesAskedOnce()
{
    QVERIFY(m_service.start(NotificationService::WithActions));
    QtDesktopNotifications notifications(Icon, Entry);

    // Two notices before the first answer, and one after: one question, three notices, in order.
    const uint first = notifications.notify(QStringLiteral("One"), QString(), Buttons::None);
    const uint second = notifications.notify(QStringLiteral("Two"), QString(), Buttons::None);
    QTRY_COMPARE(notifyCalls().size(), 2);
    const uint third = notifications.notify(QStringLiteral("Three"), QString(), Buttons::None);
    QTRY_COMPARE(notifyCalls().size(), 3);

    QCOMPARE(NotificationService::calls(QStringLiteral("GetCapabilities")).size(), 1);
    QStringList summaries;
    for (const QVariantList& args : notifyCalls())
        summaries << unwrapped(args[3]).toString();
    QCOMPARE(summaries,
             (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    QCOMPARE(QSet<uint>({first, second, third}).size(), 3);
}

void TestDesktopNotifications::withdraw()
{
    QVERIFY(m_service.start(NotificationService::WithActions));
    QtDesktopNotifications notifications(Icon, Entry);

    // Up on the desktop, then taken back: closed by the number the service gave it.
    const uint shown = notifications.notify(QStringLiteral("Shown"), QString(), Buttons::None);
    QTRY_COMPARE(notifyCalls().size(), 1);
    NotificationService::settle();
    notifications.withdraw(shown);
    QTRY_COMPARE(closed(), QList<uint>{1});

    // Taken back before the service answered: closed as soon as it does.
    NotificationService::clearCalls();
    const uint early = notifications.notify(QStringLiteral("Early"), QString(), Buttons::None);
    notifications.withdraw(early);
    QTRY_COMPARE(closed(), QList<uint>{2});

    // Taken back twice, or never sent: nothing more is asked of the service. The calls reach it
    // in the order they leave, so asking it now sees any that went.
    notifications.withdraw(early);
    notifications.withdraw(0);
    notifications.withdraw(99);
    QCOMPARE(closed(), QList<uint>{2});
}

void TestDesktopNotifications::serviceSignals()
{
    QVERIFY(m_service.start(NotificationService::WithActions));
    QtDesktopNotifications notifications(Icon, Entry);
    QSignalSpy actions(&notifications, &DesktopNotifications::actionInvoked);
    QSignalSpy gone(&notifications, &DesktopNotifications::notificationClosed);
    const uint id =
        notifications.notify(QStringLiteral("Dentist"), QString(), Buttons::SnoozeAndOk);
    const uint other = notifications.notify(QStringLiteral("Other"), QString(), Buttons::None);
    QTRY_COMPARE(notifyCalls().size(), 2);
    NotificationService::settle();

    // Another program's notice (the service's number 7) is none of ours.
    NotificationService::invoke(7, QStringLiteral("ok"));
    NotificationService::invoke(1, QStringLiteral("snooze"));
    NotificationService::settle();
    QCOMPARE(actions, (QList<QVariantList>{{id, QStringLiteral("snooze")}}));

    NotificationService::closedByUser(7);
    NotificationService::closedByUser(1);
    NotificationService::settle();
    QCOMPARE(gone, QList<QVariantList>{{id}});

    // Gone is gone: a late button of it does nothing, and withdrawing it asks nothing of the
    // service; the other notice still answers.
    actions.clear();
    NotificationService::invoke(1, QStringLiteral("ok"));
    NotificationService::invoke(2, QStringLiteral("default"));
    NotificationService::settle();
    QCOMPARE(actions, (QList<QVariantList>{{other, QStringLiteral("default")}}));
    notifications.withdraw(id);
    QVERIFY(closed().isEmpty());
}

void TestDesktopNotifications::withoutAService()
{
    QtDesktopNotifications notifications(Icon, Entry);
    QCOMPARE(notifications.notify(QStringLiteral("Dentist"), QString(), Buttons::SnoozeAndOk), 0u);
    notifications.withdraw(0);

    // A service that comes later is found by the next notice.
    QVERIFY(m_service.start(NotificationService::WithActions));
    QVERIFY(notifications.notify(QStringLiteral("Dentist"), QString(), Buttons::None) != 0);
    QTRY_COMPARE(notifyCalls().size(), 1);
}

void TestDesktopNotifications::withoutABus()
{
    // Runs as a test of its own, started with a session bus address that leads nowhere.
    if (qEnvironmentVariable("KELVARO_NO_SESSION_BUS") != u"1")
        QSKIP("runs in the process ctest starts without a session bus");
    QtDesktopNotifications notifications(Icon, Entry);
    QCOMPARE(notifications.notify(QStringLiteral("Dentist"), QString(), Buttons::SnoozeAndOk), 0u);
    QCOMPARE(notifyMissedAlarms(notifications, {QStringLiteral("09:00 Dentist")}), 0u);
    notifications.withdraw(1);
}

QTEST_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
