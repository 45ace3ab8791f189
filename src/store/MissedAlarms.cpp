#include "store/MissedAlarms.h"

#include "store/DateLocale.h"
#include "store/FileSafety.h"
#include "store/Recurrence.h"

#include <QFile>
#include <algorithm>

namespace kelvaro {

namespace {

// The longest line the file can hold is an ISO date-time; anything far longer is not ours.
constexpr qint64 MaxCheckFileBytes = 256;

// The repetition after date, stepped as the board rolls a record forward; date itself for a
// record that does not repeat.
QDate nextRepetition(QDate date, const QString& repeat)
{
    return rollForward(date, repeat, date.addDays(1));
}

} // namespace

QTime alarmMinute(const QString& text)
{
    for (const QString& format : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        const QTime t = QTime::fromString(text.trimmed(), format);
        if (t.isValid())
            return {t.hour(), t.minute()};
    }
    return {};
}

QDateTime missedAlarmsSince(const QDateTime& lastCheck, const QDateTime& now)
{
    const QDateTime monthAgo = now.addMonths(-1);
    return lastCheck.isValid() && lastCheck > monthAgo ? lastCheck : monthAgo;
}

QList<MissedAlarm> missedAlarms(const MessageTable& table, const DateLocale& locale,
                                const QDateTime& lastCheck, const QDateTime& now)
{
    const QDateTime since = missedAlarmsSince(lastCheck, now);
    const QDate today = now.date();
    QList<MissedAlarm> missed;
    for (int i = 1; i <= MessageTable::rows; ++i) {
        const MessageTable::Row& record = table.row(i);
        const Value& dateCell = record[Field::Date - 1];
        if (dateCell.isBlank() || dateCell.isNull())
            break;
        const Value& alarmCell = record[Field::AlarmTime - 1];
        if (alarmCell.isBlank())
            continue;
        const QTime time = alarmMinute(alarmCell.toText(locale));
        const QDate date = dateCell.toDate(locale);
        if (!time.isValid() || !date.isValid())
            continue;
        const QString repeat = record[Field::Repeat - 1].string();
        // The first repetition on or after the day of the last check; a record that does not
        // repeat stays on its own date.
        QDate at = rollForward(date, repeat, since.date());
        while (at < today) {
            if (QDateTime(at, time) > since)
                missed.append({at, time, record[Field::Title - 1].toText(locale)});
            const QDate next = nextRepetition(at, repeat);
            if (next == at)
                break;
            at = next;
        }
    }
    std::stable_sort(missed.begin(), missed.end(), [](const MissedAlarm& a, const MissedAlarm& b) {
        return QDateTime(a.date, a.time) < QDateTime(b.date, b.time);
    });
    return missed;
}

QString alarmCheckFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("AlarmCheck.dat");
}

QDateTime readLastAlarmCheck(const QString& path)
{
    // Whatever cannot be read counts as no check yet: the file only saves the user seeing the
    // same missed alarm twice, so the next write replaces it without a copy kept aside.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.read(MaxCheckFileBytes).trimmed();
    return QDateTime::fromString(QString::fromLatin1(line), Qt::ISODate);
}

bool writeLastAlarmCheck(const QString& path, const QDateTime& moment, QString* error)
{
    return writeFileAtomically(path, moment.toString(Qt::ISODate).toLatin1() + "\r\n", error);
}

} // namespace kelvaro
