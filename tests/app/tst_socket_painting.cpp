// The window's pixels sent over the X connection: chosen for the program's own connection only,
// and a choice the user made left as it is.
#include "app/SocketPainting.h"

#include <QTest>

using namespace kelvaro;

class SocketPaintingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("QT_XCB_NO_MITSHM"); }

    void choice_data()
    {
        QTest::addColumn<bool>("userSet");
        QTest::addColumn<QByteArray>("userValue");
        QTest::newRow("nothing chosen") << false << QByteArray();
        QTest::newRow("the user's shared memory off") << true << QByteArrayLiteral("1");
        QTest::newRow("set empty by the user") << true << QByteArray();
    }

    void choice()
    {
        QFETCH(bool, userSet);
        QFETCH(QByteArray, userValue);
        if (userSet)
            qputenv("QT_XCB_NO_MITSHM", userValue);

        const bool madeHere = paintOverTheSocket();
        QCOMPARE(madeHere, !userSet);
        // What Qt's X11 connection reads when the application object is made.
        QVERIFY(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), userSet ? userValue : QByteArrayLiteral("1"));

        // A program started afterwards sees the environment the user gave.
        forgetSocketPaintingChoice(madeHere);
        QCOMPARE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"), userSet);
        if (userSet)
            QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), userValue);
    }
};

QTEST_GUILESS_MAIN(SocketPaintingTest)
#include "tst_socket_painting.moc"
