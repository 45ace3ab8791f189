#pragma once

#include "store/Table.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelvaro {

class DateLocale;

// An alarm whose moment came while the program was not looking: off, asleep, or with the clock
// moved on past it.
struct MissedAlarm {
    QDate date;
    QTime time;
    QString title;

    friend bool operator==(const MissedAlarm&, const MissedAlarm&) = default;
};

// An alarm time as the table holds it ("9:05", "09:05", "09:05:00"), to the minute; invalid when
// the text is no time.
QTime alarmMinute(const QString& text);

// How far back alarms are looked for: a first start, or one after a long absence, does not bring
// up years of old alarms.
QDateTime missedAlarmsSince(const QDateTime& lastCheck, const QDateTime& now);

// The alarms of days before today whose moment lies after lastCheck (invalid: there was none)
// and at most a month before now, oldest first. Each record with an alarm time counts on its own
// date and, when it repeats, on every later repetition, stepped as the board rolls it forward.
// Today's alarms are not among them: the clock rings those. Nothing in the table changes.
QList<MissedAlarm> missedAlarms(const MessageTable& table, const DateLocale& locale,
                                const QDateTime& lastCheck, const QDateTime& now);

// The small file beside the settings that remembers when the program last looked for alarms.
QString alarmCheckFile(const QString& programFolder);
// The moment written in it; invalid when there is no file or it holds no moment.
QDateTime readLastAlarmCheck(const QString& path);
// Replaces the file in one step. False with a reason in *error when it could not be written.
bool writeLastAlarmCheck(const QString& path, const QDateTime& moment, QString* error);

} // namespace kelvaro
