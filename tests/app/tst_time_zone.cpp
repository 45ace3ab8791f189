// The time zone read once for the run: the same local times as the C library's own default, and a
// TZ the user set left alone.
#include "app/TimeZone.h"

#include <QTest>
#include <QTimeZone>
#include <ctime>

using namespace kelvaro;

namespace {

// The offset from UTC of local time at the given moment, as the C library converts it.
long localOffset(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    return local.tm_gmtoff;
}

void setZone(const QByteArray* tz)
{
    if (tz)
        qputenv("TZ", *tz);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace

class TimeZoneTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setZone(nullptr); }

    void userZoneLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::newRow("a zone by name") << QByteArrayLiteral("Asia/Kolkata");
        QTest::newRow("empty: UTC to the C library") << QByteArray("");
        QTest::newRow("a rule") << QByteArrayLiteral("EST5EDT,M3.2.0,M11.1.0");
    }

    void userZoneLeftAlone()
    {
        QFETCH(QByteArray, tz);
        setZone(&tz);
        const long winter = localOffset(1767225600); // 2026-01-01 00:00 UTC
        readTimeZoneOnce();
        QVERIFY(qEnvironmentVariableIsSet("TZ"));
        QCOMPARE(qgetenv("TZ"), tz);
        QCOMPARE(localOffset(1767225600), winter);
    }

    void unsetZoneReadsTheSystemsOwn()
    {
        setZone(nullptr);
        const std::time_t moments[] = {1767225600, 1782864000}; // 1 January and 1 July 2026
        const long before[] = {localOffset(moments[0]), localOffset(moments[1])};
        const QByteArray qtZone = QTimeZone::systemTimeZoneId();

        readTimeZoneOnce();
        QCOMPARE(qgetenv("TZ"), QByteArrayLiteral(":/etc/localtime"));
        QCOMPARE(localOffset(moments[0]), before[0]);
        QCOMPARE(localOffset(moments[1]), before[1]);
        QCOMPARE(QTimeZone::systemTimeZoneId(), qtZone);
    }
};

QTEST_GUILESS_MAIN(TimeZoneTest)
#include "tst_time_zone.moc"
