// Which window system the program asks for, from the session it finds.
#include "app/DisplayPlatform.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The table of choice() pairs a session's environment and arguments with the platform string
// expected, an empty one meaning that the program leaves the choice to Qt. The last test checks
// how such a string gets into argv.
class DisplayPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void argumentsGainThePlatform();
};

void DisplayPlatformTest::choice_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform");

    // Both displays are there, which is what the rows that expect "xcb;wayland" have in common
    // with the rows that add a choice of the user's.
    const QStringList waylandWithX{u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:0"_s};
    QTest::newRow("Wayland with XWayland") << waylandWithX << QStringList() << "xcb;wayland"_ba;
    QTest::newRow("session type only")
        << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"DISPLAY=:1"_s} << QStringList()
        << "xcb;wayland"_ba;
    // No DISPLAY, so there is no X server to prefer and nothing is asked for.
    QTest::newRow("Wayland without XWayland")
        << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s, u"XDG_SESSION_TYPE=wayland"_s}
        << QStringList() << QByteArray();
    QTest::newRow("X11 session") << QStringList{u"DISPLAY=:0"_s, u"XDG_SESSION_TYPE=x11"_s}
                                 << QStringList() << QByteArray();
    QTest::newRow("platform chosen in the environment")
        << (waylandWithX + QStringList{u"QT_QPA_PLATFORM=wayland"_s}) << QStringList()
        << QByteArray();
    QTest::newRow("platform chosen on the command line")
        << waylandWithX << QStringList{u"-platform"_s, u"wayland"_s} << QByteArray();
    QTest::newRow("empty QT_QPA_PLATFORM is no choice")
        << (waylandWithX + QStringList{u"QT_QPA_PLATFORM="_s}) << QStringList() << "xcb;wayland"_ba;
}

void DisplayPlatformTest::choice()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    QProcessEnvironment env;
    // Cuts at the first "=" only: "QT_QPA_PLATFORM=" becomes a variable that is set but empty,
    // which the last row needs.
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QCOMPARE(kelvaro::chosenDisplayPlatform(env, QStringList{u"Kelvaro"_s} + arguments), platform);
}

void DisplayPlatformTest::argumentsGainThePlatform()
{
    // Writable arrays, since argv holds plain char pointers; the list ends with a null pointer as
    // main's does.
    char name[] = "Kelvaro";
    char startup[] = "startup";
    char* argv[] = {name, startup, nullptr};
    kelvaro::PlatformArguments with(2, argv, "xcb;wayland");
    // Two arguments plus "-platform" and its value make four, put right after the program name and
    // before "startup".
    QCOMPARE(with.argc(), 4);
    QCOMPARE(QByteArray(with.argv()[0]), "Kelvaro"_ba);
    QCOMPARE(QByteArray(with.argv()[1]), "-platform"_ba);
    QCOMPARE(QByteArray(with.argv()[2]), "xcb;wayland"_ba);
    QCOMPARE(QByteArray(with.argv()[3]), "startup"_ba);
    QCOMPARE(with.argv()[4], nullptr);

    // An empty platform adds nothing, and the closing null pointer is still in place.
    kelvaro::PlatformArguments without(2, argv, QByteArray());
    QCOMPARE(without.argc(), 2);
    QCOMPARE(QByteArray(without.argv()[1]), "startup"_ba);
    QCOMPARE(without.argv()[2], nullptr);
}

QTEST_GUILESS_MAIN(DisplayPlatformTest)
#include "tst_display_platform.moc"
